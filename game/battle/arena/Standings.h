#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class GameLayer;

// One leaderboard row: a fighter's name, weight (the score), index and group.
struct RankData {
    std::string name;
    int32_t score = 0;
    int32_t index = 0;
    int32_t group = 0;
};

// Orders rows by score only, so a priority queue pops the heaviest first.
struct CompareRank {
    bool operator()(const RankData& a, const RankData& b) const { return a.score < b.score; }
};

// The standings of a match: the leaderboard, the leader the computer fighters
// chase, and the places of the three groups. Every path that plays a match
// (the battle screen, the headless match runner) runs update() once when the
// screen is built and on every whole clock second, so they all play by the
// same rules; the result report reads the same functions.
class Standings {
public:
    // The rows in leaderboard order: the binary-heap priority queue filled
    // from `rows` in the given order, popped to the end.
    static std::vector<RankData> rankOrder(const std::vector<RankData>& rows);
    // Place 0..2 of each group: the higher weight sum first, the lower group
    // number first on equal sums.
    static std::array<int, 3> groupPlaces(const std::array<int, 3>& sums);

    // The arena's fighters in leaderboard order (queued from index 8 down to 0).
    static std::vector<RankData> ranking(const GameLayer& arena);
    // Weight sums of groups 0, 1 and 2.
    static std::array<int, 3> groupSums(const GameLayer& arena);

    // The leaderboard step: the top row becomes `leaderIndex` (-1 before the
    // first step; kept while no fighter is listed) and the arena's leader
    // (becomeFirst, every step, so the boss icon follows the leader's weight).
    // Returns the ranking it used.
    static std::vector<RankData> update(GameLayer& arena, int32_t& leaderIndex);
};
