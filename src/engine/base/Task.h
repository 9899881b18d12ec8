#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Lifetime.h"

// Waiting routines as C++20 coroutines:
//     Task FadeOut(float seconds) {
//         co_await Seconds(seconds);
//         co_await NextFrame{};
//         co_await SlideAway();      // another Task, run to its end
//     }
// A Task runs only inside a TaskScheduler, which owns it from Start on, runs the first step inside
// Start, resumes it in the frame phase its await names, and destroys it when stopped or when its
// owner dies. A routine that throws is logged and ends.
// Parameters are copied into the routine; a lambda's captures are not (they stay in the lambda
// object), so a routine written as a lambda takes what it needs as parameters.

class TaskScheduler;
namespace task_detail {
struct Routine;
}

class Task {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };
    struct promise_type {
        task_detail::Routine* routine = nullptr;
        std::coroutine_handle<> parent;  // the task awaiting this one
        std::exception_ptr error;
        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Task() = default;
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool valid() const { return static_cast<bool>(h_); }

    // Awaiting a Task runs it to its end inside the awaiting routine; its exception rethrows there.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
    void await_resume();

  private:
    friend class TaskScheduler;
    explicit Task(Handle h) : h_(h) {}
    Handle Release() { return std::exchange(h_, {}); }
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

/// Identifies a started routine; stays valid (and harmless) after the routine ends.
struct TaskHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TaskHandle&) const = default;
};

/// Resumes in the routine phase of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes at the end of the current frame, after drawing (the next frame's end when already there).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};

enum class TimeBase { Game, Real };

/// Resumes in the first routine phase at which the seconds have passed on game (scaled) or real time;
/// at least one frame later.
struct Seconds {
    float seconds;
    TimeBase base;
    explicit Seconds(float s, TimeBase b = TimeBase::Game) : seconds(s), base(b) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};

/// Checks the predicate in each routine phase from the next frame on and resumes once it holds.
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h);
    void await_resume() const noexcept {}
};
/// Resumes once the predicate no longer holds.
struct WaitWhile {
    std::function<bool()> predicate;
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h);
    void await_resume() const noexcept {}
};

/// Runs routines. The scene embeds one and drives it each frame:
///     BeginFrame(frame, gameTime, realTime) at the start of the frame,
///     RunRoutines() in the routine phase, RunEndOfFrame() after drawing.
/// Not thread-safe: main thread only.
class TaskScheduler {
  public:
    TaskScheduler() = default;
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;
    ~TaskScheduler();

    /// Takes the task, runs its first step now and answers its handle. When `owner` dies the routine
    /// is dropped without being resumed again. `name` shows in the log when it throws.
    TaskHandle Start(Task task, const Lifetime* owner = nullptr, std::string name = {});
    /// Destroys the routine (at once, or when its current step returns if it is running). False when
    /// it had already ended.
    bool Stop(TaskHandle handle);
    /// Stops every routine of the owner.
    void StopOwner(const Lifetime* owner);
    void StopAll();
    bool IsRunning(TaskHandle handle) const;
    size_t count() const;

    /// Real seconds until a routine is due: 0 when one waits for a frame or its end, else the
    /// nearest timed wait (game time at `timeScale`); infinity when none is timed. Waits on a
    /// condition are left out.
    double SecondsUntilDue(float timeScale) const;

    void BeginFrame(uint64_t frame, double gameTime, double realTime);
    void RunRoutines();
    void RunEndOfFrame();

    uint64_t frame() const { return frame_; }
    double gameTime() const { return gameTime_; }
    double realTime() const { return realTime_; }

  private:
    friend struct NextFrame;
    friend struct EndOfFrame;
    friend struct Seconds;
    friend struct WaitUntil;
    friend struct WaitWhile;
    void Resume(task_detail::Routine& r);
    void Finish(task_detail::Routine& r);
    void Compact();

    std::vector<std::unique_ptr<task_detail::Routine>> routines_;
    uint64_t nextId_ = 1;
    uint64_t frame_ = 0;
    double gameTime_ = 0;
    double realTime_ = 0;
    bool inEndOfFrame_ = false;
    int depth_ = 0;
};

namespace task_detail {
enum class Wait { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Until, While };
struct Routine {
    uint64_t id = 0;
    TaskScheduler* scheduler = nullptr;
    const Lifetime* owner = nullptr;
    std::shared_ptr<LifeToken> life;
    std::string name;
    Task::Handle root;
    std::coroutine_handle<> current;  // innermost suspended task
    Wait wait = Wait::None;
    uint64_t sinceFrame = 0;
    bool sameFrame = false;  // end of frame: this frame's end still counts
    double until = 0;
    std::function<bool()> predicate;
    bool running = false;
    bool stopRequested = false;
    bool ended = false;
    bool ownerDead() const { return life && !life->alive; }
};
}  // namespace task_detail
