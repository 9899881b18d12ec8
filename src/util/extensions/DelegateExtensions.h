#pragma once
#include <exception>
#include <functional>

#include "engine/base/Delegate.h"

/// The framework raises its callbacks through InvokeNullCheck: a missing callback is skipped, and a
/// failure is logged and stops at this call. With several listeners the first that throws ends it.
class DelegateExtensions {
  public:
    template <class R, class... P, class... A>
    static void InvokeNullCheck(const Delegate<R(P...)>& callback, A&&... args) {
        if (!callback.isSet()) return;
        Guard([&] { callback(std::forward<A>(args)...); });
    }
    template <class... P, class... A>
    static void InvokeNullCheck(Multicast<void(P...)>& callback, A&&... args) {
        if (callback.empty()) return;
        Guard([&] { callback(std::forward<A>(args)...); });
    }
    template <class R, class... P, class... A>
    static void InvokeNullCheck(const std::function<R(P...)>& callback, A&&... args) {
        if (!callback) return;
        Guard([&] { callback(std::forward<A>(args)...); });
    }

  private:
    template <class F>
    static void Guard(F&& call) {
        try {
            call();
        } catch (const std::exception& e) {
            LogFailure(&e);
        } catch (...) {
            LogFailure(nullptr);
        }
    }
    static void LogFailure(const std::exception* error);
};
