#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/base/Exception.h"
#include "engine/base/Lifetime.h"

/// A weak reference to a Lifetime object (scene nodes, components, managers). It is false once
/// the target is destroyed, and dereferencing it then throws NullReferenceException. Raw
/// pointers never outlive a call; anything kept is a Ref.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) life_ = TokenOf(target);
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), life_(other.life_) {}

    explicit operator bool() const { return ptr_ && life_ && life_->alive; }
    /// The target, or nullptr once destroyed.
    T* get() const { return *this ? ptr_ : nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    /// Checked downcast: an empty Ref when the target is not a U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    // A destroyed target equals null, as users of a weak handle expect.
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
    }
    bool operator==(std::nullptr_t) const { return !*this; }
    bool operator==(const T* p) const { return get() == p; }

  private:
    template <class U>
    friend class Ref;

    static std::shared_ptr<LifeToken> TokenOf(T* target) {
        if constexpr (std::is_base_of_v<Lifetime, T>) {
            return static_cast<const Lifetime*>(target)->lifeToken();
        } else {
            auto* life = dynamic_cast<const Lifetime*>(target);
            if (!life) throw InvalidCastException("Ref target does not derive from Lifetime");
            return life->lifeToken();
        }
    }
    T& Checked() const {
        if (!*this) throw NullReferenceException("Object reference not set to an instance of an object");
        return *ptr_;
    }

    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

template <class T>
struct std::hash<Ref<T>> {
    size_t operator()(const Ref<T>& r) const noexcept { return std::hash<const void*>()(r.get()); }
};
