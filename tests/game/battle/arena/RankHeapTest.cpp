#include "game/battle/arena/RankHeap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <queue>
#include <vector>

namespace {

// Rows pushed with the given scores and the indices n-1 .. 0, as the board
// fills them; the indices in the order they are popped.
std::vector<int> popOrder(const std::vector<int>& scores) {
    RankHeap heap;
    const int n = int(scores.size());
    for (int k = 0; k < n; ++k) heap.push({"f", scores[std::size_t(k)], n - 1 - k, 0});
    std::vector<int> order;
    while (!heap.empty()) {
        order.push_back(heap.top().index);
        heap.pop();
    }
    return order;
}

// The tie order is the heap's, whichever standard library builds the game.
TEST(RankHeapTest, TiedRowsLeaveInTheHeapsOwnOrder) {
    struct Case {
        std::vector<int> scores, order;
    };
    const Case cases[] = {
        {{100, 100, 100, 100, 100, 100, 100, 100, 100}, {8, 6, 2, 0, 3, 1, 4, 7, 5}},
        {{5, 5, 7, 7, 5, 7, 5, 7, 5}, {6, 3, 5, 1, 2, 8, 0, 4, 7}},
        {{1, 2, 3, 3, 2, 1, 3, 2, 1}, {6, 2, 5, 7, 4, 1, 3, 0, 8}},
        {{9, 9, 9, 9, 1, 1, 1, 1, 1}, {8, 6, 7, 5, 2, 3, 0, 4, 1}},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {11, 9, 5, 0, 1, 2, 3, 6, 4, 7, 10, 8}},
        {{3}, {0}},
        {{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(popOrder(c.scores), c.order) << c.scores.size();
}

#ifdef __GLIBCXX__
// The rules are those of the GNU library's heap: on it, std::priority_queue
// pops every row in the same order, ties and all, however rows arrive and
// leave in between.
TEST(RankHeapTest, PopsAsTheGnuLibrarysPriorityQueueDoes) {
    srand48(19);
    for (int round = 0; round < 200; ++round) {
        RankHeap heap;
        std::priority_queue<RankData, std::vector<RankData>, CompareRank> queue;
        for (int step = 0; step < 40; ++step) {
            if (queue.empty() || lrand48() % 3 != 0) {
                RankData row{"f", int32_t(lrand48() % 4), step, 0};
                heap.push(row);
                queue.push(row);
            } else {
                ASSERT_EQ(heap.top().index, queue.top().index) << round << " " << step;
                heap.pop();
                queue.pop();
            }
            ASSERT_EQ(heap.size(), queue.size());
        }
        for (; !queue.empty(); queue.pop(), heap.pop())
            ASSERT_EQ(heap.top().index, queue.top().index) << round;
        EXPECT_TRUE(heap.empty());
    }
}
#endif

}  // namespace
