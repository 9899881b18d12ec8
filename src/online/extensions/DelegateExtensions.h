#pragma once
// The online layer's way to raise a callback: a missing one is skipped, and unlike the
// framework's call of the same name, what the callback throws reaches the caller, so that a
// failing step can stop the steps after it.
#include <functional>
#include <utility>

#include "engine/base/Delegate.h"

namespace online {
class DelegateExtensions {
  public:
    template <class R, class... P, class... A>
    static void InvokeNullCheck(const Delegate<R(P...)>& callback, A&&... args) {
        if (callback.isSet()) callback(std::forward<A>(args)...);
    }
    template <class... P, class... A>
    static void InvokeNullCheck(Multicast<void(P...)>& callback, A&&... args) {
        if (!callback.empty()) callback(std::forward<A>(args)...);
    }
    template <class R, class... P, class... A>
    static void InvokeNullCheck(const std::function<R(P...)>& callback, A&&... args) {
        if (callback) callback(std::forward<A>(args)...);
    }
};
}  // namespace online
