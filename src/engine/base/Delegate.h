#pragma once
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Lifetime.h"

namespace delegate_detail {
// Identity of what a delegate calls, for equality: a member-function pointer's bytes, or a
// unique number per lambda delegate (its copies share it).
struct Identity {
    alignas(8) unsigned char bytes[24] = {};
    bool operator==(const Identity& o) const { return std::memcmp(bytes, o.bytes, sizeof bytes) == 0; }
};
template <class M>
Identity IdentityOf(M member) {
    static_assert(sizeof(M) + 1 <= sizeof(Identity::bytes));
    Identity id;
    id.bytes[0] = 1;
    std::memcpy(id.bytes + 1, &member, sizeof(M));
    return id;
}
inline Identity NextLambdaIdentity() {
    static std::atomic<uint64_t> counter{0};
    Identity id;
    id.bytes[0] = 2;
    uint64_t n = ++counter;
    std::memcpy(id.bytes + 8, &n, sizeof n);
    return id;
}
}  // namespace delegate_detail

template <class Signature>
class Delegate;

/// An owner plus a member function or lambda. Equal to another with the same owner and member
/// (a lambda delegate equals only its own copies). Once the owner is gone, calling it does
/// nothing and answers a default value. Owners derive from Lifetime; there is no kept callback
/// with a bare `this`.
template <class R, class... A>
class Delegate<R(A...)> {
  public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    /// `{this, &Class::Method}`
    template <class C, class M>
        requires std::is_base_of_v<M, C>
    Delegate(C* owner, R (M::*method)(A...))
        : owner_(AsLifetime(owner)),
          life_(owner_ ? owner_->lifeToken() : nullptr),
          identity_(delegate_detail::IdentityOf(method)) {
        call_ = Wrap([owner, method](A... a) -> R { return (owner->*method)(std::forward<A>(a)...); });
    }
    template <class C, class M>
        requires std::is_base_of_v<M, C>
    Delegate(C* owner, R (M::*method)(A...) const)
        : owner_(AsLifetime(owner)),
          life_(owner_ ? owner_->lifeToken() : nullptr),
          identity_(delegate_detail::IdentityOf(method)) {
        call_ = Wrap([owner, method](A... a) -> R { return (owner->*method)(std::forward<A>(a)...); });
    }
    /// `{this, [this] { ... }}`: a lambda that lives only as long as its owner.
    template <class C, class F>
        requires std::is_base_of_v<Lifetime, C> && std::is_invocable_r_v<R, F, A...> &&
                     (!std::is_member_function_pointer_v<std::decay_t<F>>)
    Delegate(C* owner, F&& fn)
        : owner_(owner),
          life_(owner ? owner->lifeToken() : nullptr),
          identity_(delegate_detail::NextLambdaIdentity()),
          call_(Wrap(std::forward<F>(fn))) {}
    /// A free function.
    Delegate(R (*fn)(A...))
        : identity_(delegate_detail::IdentityOf(fn)), call_(fn ? Wrap(fn) : nullptr), unowned_(true) {}

    /// A lambda with no owner. Only for lambdas that capture nothing that can die.
    template <class F>
        requires std::is_invocable_r_v<R, F, A...>
    static Delegate Unowned(F&& fn) {
        Delegate d;
        d.identity_ = delegate_detail::NextLambdaIdentity();
        d.call_ = Wrap(std::forward<F>(fn));
        d.unowned_ = true;
        return d;
    }

    /// Set, and its owner (if any) still alive.
    explicit operator bool() const { return isSet() && (unowned_ || (life_ && life_->alive)); }
    bool isSet() const { return call_ && static_cast<bool>(*call_); }

    R operator()(A... a) const {
        if (!*this) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        auto call = call_;  // the callee may reassign the field that holds this delegate
        return (*call)(std::forward<A>(a)...);
    }
    R Invoke(A... a) const { return (*this)(std::forward<A>(a)...); }

    bool operator==(const Delegate& o) const {
        return owner_ == o.owner_ && identity_ == o.identity_ && isSet() == o.isSet();
    }
    bool operator==(std::nullptr_t) const { return !isSet(); }

    const Lifetime* owner() const { return owner_; }
    bool ownerAlive() const { return unowned_ || (life_ && life_->alive); }

  private:
    template <class F>
    static std::shared_ptr<const std::function<R(A...)>> Wrap(F&& fn) {
        return std::make_shared<const std::function<R(A...)>>(std::forward<F>(fn));
    }
    template <class C>
    static const Lifetime* AsLifetime(C* owner) {
        if constexpr (std::is_base_of_v<Lifetime, C>)
            return owner;
        else
            return dynamic_cast<const Lifetime*>(owner);
    }

    const Lifetime* owner_ = nullptr;  // compared only, never dereferenced
    std::shared_ptr<LifeToken> life_;
    delegate_detail::Identity identity_;
    // Shared, so that calling (which keeps the callable alive across the call) copies a pointer,
    // not the callable.
    std::shared_ptr<const std::function<R(A...)>> call_;
    bool unowned_ = false;
};

template <class Signature>
class Multicast;

/// Many delegates called in the order added. Calling walks a copy, so listeners may add or
/// remove listeners (themselves too); delegates whose owners are gone are skipped and pruned.
/// A listener's exception propagates to the caller; the engine's hooks catch and log it.
template <class... A>
class Multicast<void(A...)> {
  public:
    using Listener = Delegate<void(A...)>;

    void Add(Listener d) {
        if (d.isSet()) list_.push_back(std::move(d));
    }
    /// Adds only when no equal listener is present; answers whether it was added.
    bool AddUnique(Listener d) {
        if (!d.isSet() || Contains(d)) return false;
        list_.push_back(std::move(d));
        return true;
    }
    /// Removes the last equal listener; answers whether one was found.
    bool Remove(const Listener& d) {
        for (size_t i = list_.size(); i-- > 0;) {
            if (list_[i] == d) {
                list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }
    void RemoveAll() { list_.clear(); }
    /// Removes every listener owned by `owner`.
    void RemoveOwner(const Lifetime* owner) {
        std::erase_if(list_, [owner](const Listener& l) { return l.owner() == owner; });
    }
    bool Contains(const Listener& d) const {
        for (auto& l : list_)
            if (l == d) return true;
        return false;
    }
    size_t count() const { return list_.size(); }
    bool empty() const { return list_.empty(); }

    void operator()(A... a) {
        std::erase_if(list_, [](const Listener& l) { return !l.ownerAlive(); });
        auto copy = list_;
        for (auto& l : copy) l(a...);
    }
    void Invoke(A... a) { (*this)(a...); }

    Multicast& operator+=(Listener d) {
        Add(std::move(d));
        return *this;
    }
    Multicast& operator-=(const Listener& d) {
        Remove(d);
        return *this;
    }

  private:
    std::vector<Listener> list_;
};
