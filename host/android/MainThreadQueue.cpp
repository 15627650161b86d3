#include "host/android/MainThreadQueue.h"

MainThreadQueue& MainThreadQueue::instance() {
    static MainThreadQueue queue;
    return queue;
}

bool MainThreadQueue::adoptCurrentThread() {
    std::lock_guard<std::mutex> lock(mutex_);
    const bool same = gameThread_ == std::thread::id() || gameThread_ == std::this_thread::get_id();
    gameThread_ = std::this_thread::get_id();
    return same;
}

bool MainThreadQueue::onGameThread() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return gameThread_ == std::thread::id() || gameThread_ == std::this_thread::get_id();
}

void MainThreadQueue::runOrPost(std::function<void()> task) {
    if (onGameThread())
        task();
    else
        post(std::move(task));
}

void MainThreadQueue::post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
}

void MainThreadQueue::drain() {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ready.swap(tasks_);
    }
    // Runs unlocked, so a task may call post without deadlocking.
    for (auto& task : ready) task();
}

bool MainThreadQueue::empty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.empty();
}
