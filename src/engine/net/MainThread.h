#pragma once
#include <functional>

/// Work handed to the main thread by other threads (HTTP completions, outside callbacks). Posted
/// jobs run in posting order at the engine loop's tick, each guarded so that one failure does
/// not drop the rest.
class MainThread {
  public:
    /// Callable from any thread.
    static void Post(std::function<void()> job);
    /// Runs what was posted before the call (jobs posted while running wait for the next one).
    /// Main thread only; answers how many ran.
    static int RunPending();
    /// Marks the calling thread as the main thread (the host does it at start).
    static void SetMainThread();
    static bool IsMainThread();
    /// Drops queued jobs without running them (between runs of the app in one process).
    static void Clear();
    /// Jobs are waiting.
    static bool hasPending();
    /// Called (on the posting thread) after each post, so that a loop asleep until its next
    /// frame wakes for the job. Null for none.
    static void SetWakeHook(void (*wake)());
};
