#include "game/battle/arena/RankHeap.h"

#include <utility>

void RankHeap::siftUp(std::size_t hole, RankData row) {
    const CompareRank below;
    while (hole > 0) {
        const std::size_t parent = (hole - 1) / 2;
        if (!below(rows_[parent], row)) break;
        rows_[hole] = std::move(rows_[parent]);
        hole = parent;
    }
    rows_[hole] = std::move(row);
}

void RankHeap::push(const RankData& row) {
    rows_.emplace_back();  // the hole siftUp fills
    siftUp(rows_.size() - 1, row);
}

void RankHeap::pop() {
    if (rows_.size() <= 1) {
        rows_.clear();
        return;
    }
    RankData last = std::move(rows_.back());
    rows_.pop_back();
    const std::size_t n = rows_.size();
    const CompareRank below;
    std::size_t hole = 0;
    // Down to a leaf through the larger child; on a tie the right one.
    while (2 * hole + 2 < n) {
        std::size_t child = 2 * hole + 2;
        if (below(rows_[child], rows_[child - 1])) --child;
        rows_[hole] = std::move(rows_[child]);
        hole = child;
    }
    if (2 * hole + 1 < n) {  // an only child, on the last level
        rows_[hole] = std::move(rows_[2 * hole + 1]);
        hole = 2 * hole + 1;
    }
    siftUp(hole, std::move(last));
}
