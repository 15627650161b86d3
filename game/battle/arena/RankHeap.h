#pragma once

#include <cstddef>
#include <vector>

#include "game/battle/arena/Standings.h"

// The priority queue behind the leaderboard: a binary max-heap of rows by
// score, held in an array, with the sift rules written out here so that the
// order of tied rows is the same with every standard library (the C++
// standard leaves std::priority_queue's order of equal elements open).
//   push: the row goes last and moves up while its parent's score is lower.
//   pop:  the top leaves; the hole it leaves goes down to a leaf, each time
//         taking the larger child (the right one when both are equal); the
//         row that was last fills the hole and moves up as in push.
// These are the rules of the GNU C++ library's heap, which the game's tie
// order was defined by.
class RankHeap {
public:
    void push(const RankData& row);
    const RankData& top() const { return rows_.front(); }
    void pop();
    bool empty() const { return rows_.empty(); }
    std::size_t size() const { return rows_.size(); }

private:
    // Moves `row` up from `hole` while its parent scores lower, then puts it there.
    void siftUp(std::size_t hole, RankData row);

    std::vector<RankData> rows_;
};
