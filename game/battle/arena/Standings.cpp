#include "game/battle/arena/Standings.h"

#include "game/battle/arena/GameLayer.h"
#include "game/battle/arena/RankHeap.h"
#include "game/battle/fighters/PlayerBase.h"

std::vector<RankData> Standings::rankOrder(const std::vector<RankData>& rows) {
    RankHeap queue;
    for (const RankData& row : rows) queue.push(row);
    std::vector<RankData> order;
    while (!queue.empty()) {
        order.push_back(queue.top());
        queue.pop();
    }
    return order;
}

std::array<int, 3> Standings::groupPlaces(const std::array<int, 3>& sums) {
    std::array<int, 3> places{};
    for (int g = 0; g < 3; ++g) {
        for (int other = 0; other < 3; ++other) {
            if (sums[other] > sums[g] || (sums[other] == sums[g] && other < g)) ++places[g];
        }
    }
    return places;
}

std::vector<RankData> Standings::ranking(const GameLayer& arena) {
    std::vector<RankData> rows;
    for (int i = FIGHTER_COUNT - 1; i >= 0; --i) {
        const PlayerBase* f = arena.fighters[i];
        if (f) rows.push_back({f->getName(), f->weight, i, f->getGroup()});
    }
    return rankOrder(rows);
}

std::array<int, 3> Standings::groupSums(const GameLayer& arena) {
    std::array<int, 3> sums{};
    for (const PlayerBase* f : arena.fighters)
        if (f) sums[unsigned(f->getGroup()) % 3] += f->weight;
    return sums;
}

std::vector<RankData> Standings::update(GameLayer& arena, int32_t& leaderIndex) {
    std::vector<RankData> order = ranking(arena);
    if (!order.empty()) leaderIndex = order.front().index;
    arena.becomeFirst(leaderIndex);
    return order;
}
