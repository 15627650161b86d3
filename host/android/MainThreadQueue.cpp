/*
 * Collects tasks under a mutex and runs them on the thread that calls drain, in the order they
 * were posted.
 */
#include "host/android/MainThreadQueue.h"

MainThreadQueue& MainThreadQueue::instance() {
    static MainThreadQueue queue;
    return queue;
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
