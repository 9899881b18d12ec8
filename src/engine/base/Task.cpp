/*
 * Runs coroutines cooperatively, one step at a time, driven by frames. Start takes over a task's
 * frame and runs it to its first wait; the awaiters record in the Routine which coroutine to
 * resume and on what condition. BeginFrame sets the frame number and clocks, against which
 * RunRoutines and RunEndOfFrame then test those conditions. Nested tasks share one Routine, whose
 * `current` moves down to the child and back to the parent. Finish destroys the frames at once,
 * but entries leave routines_ only when depth_ is back to zero, so that loops over it keep valid
 * indices.
 */
#include "engine/base/Task.h"

#include <algorithm>
#include <limits>

#include "engine/base/Exception.h"
#include "engine/base/Log.h"

using task_detail::Routine;
using task_detail::Wait;

// A finished child hands control straight to its parent by symmetric transfer, without growing the
// stack. At the root it only marks the end: the frame is destroyed in Finish, after resume() has
// returned.
std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.parent) {
        if (p.routine) p.routine->current = p.parent;
        return p.parent;
    }
    if (p.routine) p.routine->ended = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Task::await_suspend(Handle awaiting) noexcept {
    auto& child = h_.promise();
    child.parent = awaiting;
    // The child inherits the routine, so a wait at any nesting depth reaches the scheduler and
    // Resume continues the innermost coroutine.
    child.routine = awaiting.promise().routine;
    if (child.routine) child.routine->current = h_;
    return h_;
}

void Task::await_resume() {
    // Rethrowing in the awaiting coroutine lets an error climb parent by parent; one that nobody
    // catches ends up in the root's promise, where Finish logs it.
    if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
}

namespace {
Routine& RoutineOf(Task::Handle h) {
    Routine* r = h.promise().routine;
    if (!r) throw InvalidOperationException("A task awaited outside a scheduler");
    return *r;
}
}  // namespace

void NextFrame::await_suspend(Task::Handle h) const {
    Routine& r = RoutineOf(h);
    r.current = h;
    r.wait = Wait::NextFrame;
    r.sinceFrame = r.scheduler->frame();
}

void EndOfFrame::await_suspend(Task::Handle h) const {
    Routine& r = RoutineOf(h);
    r.current = h;
    r.wait = Wait::EndOfFrame;
    // Awaited during the end-of-frame pass itself: the next frame's end.
    r.sinceFrame = r.scheduler->frame();
    // Awaited in frame 7 outside the pass, it resumes at the end of frame 7; awaited inside that
    // pass, at the end of frame 8.
    r.sameFrame = !r.scheduler->inEndOfFrame_;
}

void Seconds::await_suspend(Task::Handle h) const {
    Routine& r = RoutineOf(h);
    r.current = h;
    // Even a wait of zero seconds lasts until a later frame, because RunRoutines also requires the
    // frame number to have grown.
    r.sinceFrame = r.scheduler->frame();
    if (base == TimeBase::Real) {
        r.wait = Wait::RealSeconds;
        r.until = r.scheduler->realTime() + seconds;
    } else {
        r.wait = Wait::GameSeconds;
        r.until = r.scheduler->gameTime() + seconds;
    }
}

void WaitUntil::await_suspend(Task::Handle h) {
    Routine& r = RoutineOf(h);
    r.current = h;
    r.sinceFrame = r.scheduler->frame();
    r.wait = Wait::Until;
    r.predicate = std::move(predicate);
}

void WaitWhile::await_suspend(Task::Handle h) {
    Routine& r = RoutineOf(h);
    r.current = h;
    r.sinceFrame = r.scheduler->frame();
    r.wait = Wait::While;
    r.predicate = std::move(predicate);
}

TaskScheduler::~TaskScheduler() {
    ++depth_;  // frames' destructors may call back in; nothing is compacted under them
    // The size is read anew each round, as a destructor may start another routine; root is emptied
    // before destroy() so that calls coming back see this one as gone.
    for (size_t i = 0; i < routines_.size(); ++i) {
        if (auto root = std::exchange(routines_[i]->root, {})) root.destroy();
    }
}

TaskHandle TaskScheduler::Start(Task task, const Lifetime* owner, std::string name) {
    if (!task.valid()) return {};
    auto routine = std::make_unique<Routine>();
    Routine& r = *routine;
    r.id = nextId_++;
    r.scheduler = this;
    r.owner = owner;
    if (owner) r.life = owner->lifeToken();
    r.name = std::move(name);
    r.root = task.Release();
    r.root.promise().routine = &r;
    r.current = r.root;
    // The promise holds a pointer to the Routine; it stays valid when the vector grows because
    // just the unique_ptr moves.
    routines_.push_back(std::move(routine));
    // Taken before Resume: the routine may finish in its first step and be compacted away, leaving
    // `r` dangling.
    TaskHandle handle{r.id};
    Resume(r);
    return handle;
}

void TaskScheduler::Resume(Routine& r) {
    // The old wait is cleared before resuming, since the next awaiter writes its own during the
    // step.
    r.wait = Wait::None;
    r.predicate = nullptr;
    // While this is set, Stop merely leaves a request, because a coroutine's frame must not be
    // destroyed while it executes.
    r.running = true;
    ++depth_;
    r.current.resume();
    --depth_;
    r.running = false;
    if (r.ended || r.stopRequested) Finish(r);
}

void TaskScheduler::Finish(Routine& r) {
    if (!r.root) return;
    // Destroying the frame runs destructors that may start or stop routines: no compaction meanwhile.
    ++depth_;
    // The error lives in the promise and so must be fetched before the frame is destroyed. A
    // stopped routine has `ended` false and reports nothing.
    std::exception_ptr error = r.ended ? r.root.promise().error : nullptr;
    std::string where = r.name.empty() ? std::string("Task") : "Task " + r.name;
    auto root = std::exchange(r.root, {});
    r.current = {};
    r.ended = true;
    root.destroy();
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Log::Exception(e, where);
        } catch (...) {
            Log::CurrentException(where);
        }
    }
    --depth_;
    if (depth_ == 0) Compact();
}

void TaskScheduler::Compact() {
    std::erase_if(routines_, [](const std::unique_ptr<Routine>& r) { return !r->root && !r->running; });
}

bool TaskScheduler::Stop(TaskHandle handle) {
    for (auto& r : routines_) {
        if (r->id != handle.id || !r->root) continue;
        if (r->running) {
            // Takes effect when the current step suspends or ends, as Resume then calls Finish.
            r->stopRequested = true;
        } else {
            r->ended = false;  // a stop is not an end: nothing to report
            Finish(*r);
        }
        return true;
    }
    return false;
}

void TaskScheduler::StopOwner(const Lifetime* owner) {
    if (!owner) return;
    // Handles are collected first because Stop can compact routines_ and invalidate the iteration.
    // One that has gone by its turn is simply not found.
    std::vector<TaskHandle> handles;
    for (auto& r : routines_)
        if (r->owner == owner && r->root) handles.push_back({r->id});
    for (auto h : handles) Stop(h);
}

void TaskScheduler::StopAll() {
    std::vector<TaskHandle> handles;
    for (auto& r : routines_)
        if (r->root) handles.push_back({r->id});
    for (auto h : handles) Stop(h);
}

bool TaskScheduler::IsRunning(TaskHandle handle) const {
    for (auto& r : routines_)
        if (r->id == handle.id) return static_cast<bool>(r->root) && !r->stopRequested;
    return false;
}

size_t TaskScheduler::count() const {
    size_t n = 0;
    for (auto& r : routines_)
        if (r->root && !r->stopRequested) ++n;
    return n;
}

void TaskScheduler::BeginFrame(uint64_t frame, double gameTime, double realTime) {
    frame_ = frame;
    gameTime_ = gameTime;
    realTime_ = realTime;
}

double TaskScheduler::SecondsUntilDue(float timeScale) const {
    double next = std::numeric_limits<double>::infinity();
    for (const auto& r : routines_) {
        if (!r->root || r->running) continue;
        switch (r->wait) {
            case Wait::NextFrame:
            case Wait::EndOfFrame:
                return 0;
            case Wait::GameSeconds:
                // Game time is converted to real time: 2 seconds left at scale 0.5 are due in 4.
                // At scale 0 the wait can't come due and is left out; with no timed wait at all
                // the result is infinity.
                if (timeScale > 0) next = std::min(next, std::max(0.0, (r->until - gameTime_) / timeScale));
                break;
            case Wait::RealSeconds:
                next = std::min(next, std::max(0.0, r->until - realTime_));
                break;
            default:
                break;
        }
    }
    return next;
}

void TaskScheduler::RunRoutines() {
    // Routines started during this pass already ran their first step; they wait for the next pass.
    size_t n = routines_.size();
    ++depth_;
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        Routine& r = *routines_[i];
        if (!r.root || r.running) continue;
        // Tested before the wait, so neither the predicate nor the coroutine runs again once the
        // owner is reported dead.
        if (r.ownerDead()) {
            r.ended = false;
            Finish(r);
            continue;
        }
        bool ready = false;
        // Strictly later, so a routine resumed in this frame that waits again isn't resumed twice
        // in it.
        bool later = frame_ > r.sinceFrame;
        switch (r.wait) {
            case Wait::NextFrame:
                ready = later;
                break;
            case Wait::GameSeconds:
                ready = later && gameTime_ >= r.until;
                break;
            case Wait::RealSeconds:
                ready = later && realTime_ >= r.until;
                break;
            case Wait::Until:
            case Wait::While:
                if (later) {
                    // An empty predicate counts as false: While goes on, Until keeps waiting.
                    bool holds = false;
                    bool ok = Guarded(r.name.empty() ? "Task predicate" : "Task " + r.name,
                                      [&] { holds = r.predicate && r.predicate(); });
                    // A predicate that fails ends its routine instead of being called again every
                    // frame.
                    if (!ok) {
                        r.ended = false;
                        Finish(r);
                        continue;
                    }
                    ready = r.wait == Wait::Until ? holds : !holds;
                }
                break;
            default:
                break;
        }
        if (ready) Resume(r);
    }
    --depth_;
    if (depth_ == 0) Compact();
}

void TaskScheduler::RunEndOfFrame() {
    // The count is fixed up front, so routines started by this pass are not visited in it.
    size_t n = routines_.size();
    ++depth_;
    inEndOfFrame_ = true;
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        Routine& r = *routines_[i];
        if (!r.root || r.running || r.wait != Wait::EndOfFrame) continue;
        if (r.ownerDead()) {
            r.ended = false;
            Finish(r);
            continue;
        }
        if (frame_ > r.sinceFrame || (frame_ == r.sinceFrame && r.sameFrame)) Resume(r);
    }
    inEndOfFrame_ = false;
    --depth_;
    if (depth_ == 0) Compact();
}
