/*
 * Keeps a mutex-guarded list of reset callbacks and runs a snapshot of it in registration order.
 */
#include "engine/base/StaticReset.h"

#include <mutex>
#include <vector>

#include "engine/base/Log.h"

namespace {
std::vector<std::function<void()>>& Resets() {
    static auto* list = new std::vector<std::function<void()>>;  // registrations run during static init
    return *list;
}
std::mutex& ResetMutex() {
    static std::mutex m;
    return m;
}
}  // namespace

void StaticReset::Register(std::function<void()> reset) {
    std::lock_guard lock(ResetMutex());
    Resets().push_back(std::move(reset));
}

void StaticReset::RunAll() {
    std::vector<std::function<void()>> copy;
    {
        // The list is copied under the lock but run outside it, so a reset may itself call
        // Register without deadlocking.
        std::lock_guard lock(ResetMutex());
        copy = Resets();
    }
    for (auto& reset : copy) Guarded("StaticReset", reset);
}
