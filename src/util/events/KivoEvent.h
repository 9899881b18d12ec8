#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/OrderedSet.h"

namespace kivo_event_detail {
// Listeners are kept behind shared handles, so that filling the snapshot copies no callable.
// Equal delegates share their owner, so the owner alone is a sound hash.
template <class L>
struct EntryHash {
    size_t operator()(const std::shared_ptr<const L>& e) const noexcept { return std::hash<const void*>()(e->owner()); }
};
template <class L>
struct EntryEqual {
    bool operator()(const std::shared_ptr<const L>& a, const std::shared_ptr<const L>& b) const { return *a == *b; }
};
void WarnAlreadyAdded();
void WarnNullDelegate(size_t index);
void WarnNullTarget();
}  // namespace kivo_event_detail

/// The common part of the framework's events: a set of listeners without duplicates, called from
/// a snapshot. A listener is a Delegate; one whose owner has died is "bound to no object" and is
/// dropped at the next trigger. An unset Delegate is the null listener.
template <class Listener>
class KivoEventBase {
  public:
    bool logMultipleSubscribes = true;

    void Subscribe(const Listener& listener) {
        if (!registeredDelegates) registeredDelegates.emplace();
        if (!registeredDelegates->Add(Entry(std::make_shared<const Listener>(listener))) && logMultipleSubscribes)
            kivo_event_detail::WarnAlreadyAdded();
    }
    void Unsubscribe(const Listener& listener) {
        if (registeredDelegates) Remove(std::make_shared<const Listener>(listener));
    }
    void ClearAll() {
        if (registeredDelegates) registeredDelegates->Clear();
    }
    bool IsSubscribed(const Listener& listener) const {
        return registeredDelegates && registeredDelegates->Contains(std::make_shared<const Listener>(listener));
    }
    size_t listenerCount() const { return registeredDelegates ? registeredDelegates->size() : 0; }
    /// Whether a trigger ever filled the snapshot.
    bool hasSnapshot() const { return delegatesToCall.has_value(); }

  protected:
    KivoEventBase() = default;
    ~KivoEventBase() = default;

    using Entry = std::shared_ptr<const Listener>;

    bool PrepareForCall() {
        if (!registeredDelegates || registeredDelegates->empty()) return false;
        if (!delegatesToCall) delegatesToCall.emplace();
        delegatesToCall->clear();
        for (const Entry& e : *registeredDelegates) delegatesToCall->push_back(e);
        return true;
    }

    template <class... A>
    void Call(A&&... args) {
        if (!PrepareForCall()) return;
        // Re-read the length at every step: a nested trigger refills the same list.
        for (size_t i = 0; i < delegatesToCall->size(); ++i) {
            Entry entry = (*delegatesToCall)[i];
            if (!entry->isSet()) {
                kivo_event_detail::WarnNullDelegate(i);
                continue;
            }
            if (!entry->ownerAlive()) {
                kivo_event_detail::WarnNullTarget();
                Remove(entry);
                continue;
            }
            if (!registeredDelegates->Contains(entry)) continue;
            (*entry)(args...);
        }
    }

    void Remove(const Entry& entry) {
        // Once empty, positions start again at the first.
        if (registeredDelegates->Remove(entry) && registeredDelegates->empty()) registeredDelegates->Clear();
    }

    using ListenerSet =
        OrderedSet<Entry, kivo_event_detail::EntryHash<Listener>, kivo_event_detail::EntryEqual<Listener>>;
    std::optional<ListenerSet> registeredDelegates;
    std::optional<std::vector<Entry>> delegatesToCall;
};

/// A multicast event with zero to three arguments. Listeners are held once; a trigger calls them
/// in subscription order (a new one takes the place freed last) from a snapshot, so they may
/// subscribe and unsubscribe while it runs. A listener's exception ends the trigger and reaches
/// the caller.
template <class... A>
class KivoEvent : public KivoEventBase<Delegate<void(A...)>> {
    static_assert(sizeof...(A) <= 3, "a KivoEvent takes at most three arguments");

  public:
    using Listener = Delegate<void(A...)>;

    void Trigger(A... args) { this->Call(args...); }

    KivoEvent& operator+=(const Listener& newListener) {
        this->Subscribe(newListener);
        return *this;
    }
    KivoEvent& operator-=(const Listener& removeListener) {
        this->Unsubscribe(removeListener);
        return *this;
    }
};
