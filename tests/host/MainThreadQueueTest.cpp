#include "host/android/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Work from the game's thread runs at once; from any other thread it waits for
// the game's next drain, in order.
TEST(MainThreadQueueTest, OtherThreadsHandTheirWorkToTheGamesThread) {
    MainThreadQueue& queue = MainThreadQueue::instance();
    queue.drain();
    std::vector<int> ran;
    queue.adoptCurrentThread();
    queue.runOrPost([&] { ran.push_back(1); });
    EXPECT_EQ(ran, std::vector<int>{1}) << "on the game's thread: at once";
    std::thread([&] {
        EXPECT_FALSE(queue.onGameThread());
        queue.runOrPost([&] { ran.push_back(2); });
        queue.runOrPost([&] { ran.push_back(3); });
    }).join();
    EXPECT_EQ(ran, std::vector<int>{1}) << "from another thread: not yet";
    queue.drain();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(MainThreadQueueTest, ANewRendererThreadBecomesTheGamesThread) {
    MainThreadQueue& queue = MainThreadQueue::instance();
    queue.adoptCurrentThread();
    EXPECT_TRUE(queue.adoptCurrentThread()) << "the same thread again";
    bool adopted = true, there = false;
    std::thread([&] {
        adopted = queue.adoptCurrentThread();
        there = queue.onGameThread();
    }).join();
    EXPECT_FALSE(adopted) << "another thread took over";
    EXPECT_TRUE(there);
    EXPECT_FALSE(queue.onGameThread());
    queue.adoptCurrentThread();  // back to this one for the other tests
}

}  // namespace
