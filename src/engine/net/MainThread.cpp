/*
 * Keeps one locked queue of jobs that any thread may fill and the main thread empties a batch at a
 * time, with an optional hook to wake it.
 */
#include "engine/net/MainThread.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/base/Log.h"

namespace {
std::mutex g_lock;
std::deque<std::function<void()>> g_jobs;
std::thread::id g_main = std::this_thread::get_id();
std::atomic<void (*)()> g_wake{nullptr};
}  // namespace

void MainThread::Post(std::function<void()> job) {
    if (!job) return;
    {
        std::lock_guard lock(g_lock);
        g_jobs.push_back(std::move(job));
    }
    // Called with the lock released, so the hook may itself use the queue.
    if (auto wake = g_wake.load()) wake();
}

bool MainThread::hasPending() {
    std::lock_guard lock(g_lock);
    return !g_jobs.empty();
}

void MainThread::SetWakeHook(void (*wake)()) { g_wake = wake; }

int MainThread::RunPending() {
    std::deque<std::function<void()>> now;
    {
        std::lock_guard lock(g_lock);
        // Jobs run without the lock, so a job can post another without a deadlock.
        now.swap(g_jobs);
    }
    int ran = 0;
    for (auto& job : now) {
        Guarded("MainThread job", job);
        ++ran;
    }
    return ran;
}

void MainThread::SetMainThread() { g_main = std::this_thread::get_id(); }
bool MainThread::IsMainThread() { return std::this_thread::get_id() == g_main; }

void MainThread::Clear() {
    std::lock_guard lock(g_lock);
    g_jobs.clear();
}
