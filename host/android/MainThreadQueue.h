#pragma once

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Work handed to the game's thread by calls that may arrive on any thread (the
// host's callbacks). The game's thread runs it at the start of its next frame,
// in arrival order. The game's thread is the one the renderer's init entry
// runs on (the host's GL thread).
class MainThreadQueue {
public:
    static MainThreadQueue& instance();

    // The calling thread becomes the game's thread; false when another one was
    // (the host made a new GL thread).
    bool adoptCurrentThread();
    // True on the game's thread, and before there is one (nothing runs yet).
    bool onGameThread() const;
    // Runs `task` now on the game's thread, else posts it.
    void runOrPost(std::function<void()> task);
    void post(std::function<void()> task);
    // Runs everything posted so far; tasks posted meanwhile wait for the next call.
    void drain();
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::thread::id gameThread_;
    std::vector<std::function<void()>> tasks_;
};
