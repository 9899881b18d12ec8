#pragma once
#include <concepts>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/base/Exception.h"

template <class T>
class WeakShared;

/// Shared ownership of what is really shared (tweeners, timers, sequences, data assets, textures,
/// deals). Dereferencing an empty one throws NullReferenceException. Back-pointers are WeakShared.
template <class T>
class Shared {
  public:
    Shared() = default;
    Shared(std::nullptr_t) {}
    explicit Shared(std::shared_ptr<T> p) : p_(std::move(p)) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Shared(const Shared<U>& o) : p_(o.std()) {}

    explicit operator bool() const { return static_cast<bool>(p_); }
    T* get() const { return p_.get(); }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    void reset() { p_.reset(); }
    long useCount() const { return p_.use_count(); }
    const std::shared_ptr<T>& std() const { return p_; }

    /// Checked downcast: empty when the object is not a U.
    template <class U>
    Shared<U> As() const {
        return Shared<U>(std::dynamic_pointer_cast<U>(p_));
    }

    /// Related types compare as pointers do (a base that is not the first sits elsewhere in the
    /// object); unrelated ones by address.
    template <class U>
    bool operator==(const Shared<U>& o) const {
        if constexpr (std::equality_comparable_with<T*, U*>)
            return get() == o.get();
        else
            return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
    }
    bool operator==(std::nullptr_t) const { return !p_; }

  private:
    T& Checked() const {
        if (!p_) throw NullReferenceException("Object reference not set to an instance of an object");
        return *p_;
    }
    std::shared_ptr<T> p_;
};

template <class T, class... Args>
Shared<T> MakeShared(Args&&... args) {
    return Shared<T>(std::make_shared<T>(std::forward<Args>(args)...));
}

/// A non-owning back-pointer to a Shared object.
template <class T>
class WeakShared {
  public:
    WeakShared() = default;
    WeakShared(const Shared<T>& s) : w_(s.std()) {}
    Shared<T> lock() const { return Shared<T>(w_.lock()); }
    bool expired() const { return w_.expired(); }
    void reset() { w_.reset(); }

  private:
    std::weak_ptr<T> w_;
};

template <class T>
struct std::hash<Shared<T>> {
    size_t operator()(const Shared<T>& r) const noexcept { return std::hash<const void*>()(r.get()); }
};
