/*
 * Holds two static action queues that threads append to and the main thread empties, one from
 * DoUpdate and one from OnUpdate. Posting compares the calling thread with the id stored in
 * OnCreated and either runs the action on the spot or queues it. The queues belong to no instance,
 * so work posted before a manager exists waits for the first drain.
 */
#include "core/threading/KivoThreadManager.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/base/StaticReset.h"
#include "engine/scene/Reflect.h"

REFLECT(KivoThreadManager) {}

namespace {

// Recursive, so that an action run during a drain can queue more work that the same drain runs.
struct ActionQueue {
    std::recursive_mutex lock;
    std::deque<KivoThreadManager::Action> actions;

    void Append(KivoThreadManager::Action action) {
        std::lock_guard guard(lock);
        actions.push_back(std::move(action));
    }

    // The lock is held for the whole drain, so another thread that posts meanwhile waits until the
    // queue is empty.
    void Drain(std::string_view failureFormat) {
        std::lock_guard guard(lock);
        while (!actions.empty()) {
            // Taken off the queue before it runs, so an action that throws is not run again and
            // one that drains or clears the queue itself does not touch the running one.
            KivoThreadManager::Action action = std::move(actions.front());
            actions.pop_front();
            try {
                action();
            } catch (const std::exception& e) {
                KivoLogger::LogErrorFormat(failureFormat, KivoLogger::TypeNameOf(e) + ": " + e.what());
            } catch (...) {
                KivoLogger::LogErrorFormat(failureFormat, std::string_view("unknown error"));
            }
        }
    }

    void Clear() {
        std::lock_guard guard(lock);
        actions.clear();
    }
};

ActionQueue& onKivoUpdateExecutionQueue() {
    static ActionQueue q;
    return q;
}
ActionQueue& onEngineUpdateExecutionQueue() {
    static ActionQueue q;
    return q;
}

// Written once when the manager is created, read from any thread.
std::atomic<std::thread::id>& mainThread() {
    static std::atomic<std::thread::id> id{};
    return id;
}

// With the id cleared, IsMainThread answers false on every thread until OnCreated stores one
// again.
StaticReset::Registration resetQueues{[] {
    onKivoUpdateExecutionQueue().Clear();
    onEngineUpdateExecutionQueue().Clear();
    mainThread().store(std::thread::id{});
}};

}  // namespace

bool KivoThreadManager::IsMainThread() {
    std::thread::id main = mainThread().load();
    return main != std::thread::id{} && main == std::this_thread::get_id();
}

void KivoThreadManager::ExecuteOnMainThread(Action action) {
    if (!action) return;
    // An action run at once overtakes those already waiting in the queue.
    if (IsMainThread())
        action();
    else
        onKivoUpdateExecutionQueue().Append(std::move(action));
}

// Waits for a drain even on the main thread. Called from an action of the framework queue, it adds
// to the drain in progress, which runs it too.
void KivoThreadManager::ExecuteOnNextDoUpdateRegardlessOfCurrentThread(Action action) {
    if (!action) return;
    onKivoUpdateExecutionQueue().Append(std::move(action));
}

void KivoThreadManager::ExecuteOnMainThreadThroughEngineUpdateLoop(Action action) {
    if (!action) return;
    if (IsMainThread())
        action();
    else
        onEngineUpdateExecutionQueue().Append(std::move(action));
}

void KivoThreadManager::DrainKivoUpdateQueue() {
    onKivoUpdateExecutionQueue().Drain("Error when executing Kivo.DoUpdate callback. Reason:\n{0}");
}

void KivoThreadManager::DrainEngineUpdateQueue() {
    onEngineUpdateExecutionQueue().Drain("Error when executing Engine.Update callback. Reason:\n{0}");
}

void KivoThreadManager::OnCreated() {
    KivoSingletonManagerBehaviour::OnCreated();
    // The thread that creates the manager counts as the main one from here on.
    mainThread().store(std::this_thread::get_id());
}

void KivoThreadManager::DoUpdate(KivoTimeVals) { DrainKivoUpdateQueue(); }

void KivoThreadManager::OnUpdate() { DrainEngineUpdateQueue(); }
