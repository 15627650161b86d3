#pragma once

#include <functional>
#include <mutex>
#include <vector>

// Work handed to the game's thread by calls that may arrive on any thread (the
// host's callbacks). The game's thread runs it at the start of its next frame,
// in arrival order.
class MainThreadQueue {
public:
    static MainThreadQueue& instance();

    void post(std::function<void()> task);
    // Runs everything posted so far; tasks posted meanwhile wait for the next call.
    void drain();
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};
