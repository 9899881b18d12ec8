#pragma once
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/TypeInfo.h"

/// The part of an event that content binds: calls of registered operations on scene objects.
/// These bindings are copied (and remapped) by cloning and survive RemoveAllListeners, which
/// clears only the listeners added at run time.
class EventBase {
  public:
    struct Binding {
        Ref<Object> target;
        const OpInfo* op = nullptr;
        /// A fixed argument given in content; when empty the event's own argument is passed (if the
        /// operation takes one of that type).
        BoxedValue argument;
    };

    EventBase() = default;
    EventBase(const EventBase&) = default;
    EventBase& operator=(const EventBase&) = default;
    virtual ~EventBase() = default;

    /// The event's argument type, or null for an event without one.
    virtual const ValueType* argumentType() const = 0;

    const std::vector<Binding>& bindings() const { return bindings_; }
    std::vector<Binding>& bindings() { return bindings_; }
    void AddBinding(Binding b) { bindings_.push_back(std::move(b)); }
    size_t bindingCount() const { return bindings_.size(); }

  protected:
    /// Calls every bound operation whose target lives; a throwing one is logged and the rest run.
    void InvokeBindings(const void* eventArg) const;
    std::vector<Binding> bindings_;
};

template <class... A>
class Event;

/// An event with no argument (a button's click).
template <>
class Event<> : public EventBase {
  public:
    using Listener = Delegate<void()>;

    const ValueType* argumentType() const override { return nullptr; }
    void AddListener(Listener l) { listeners_.Add(std::move(l)); }
    bool RemoveListener(const Listener& l) { return listeners_.Remove(l); }
    /// Removes the listeners added at run time; the bindings from content stay.
    void RemoveAllListeners() { listeners_.RemoveAll(); }
    size_t listenerCount() const { return listeners_.count(); }

    /// Bindings first, then listeners in the order added.
    void Invoke() {
        InvokeBindings(nullptr);
        listeners_();
    }
    /// Copies the bindings only (cloning); run-time listeners belong to the original.
    void CopyBindingsFrom(const Event& o) { bindings_ = o.bindings_; }

  private:
    Multicast<void()> listeners_;
};

/// An event with one argument (a toggle's value, a slider's position).
template <class T>
class Event<T> : public EventBase {
  public:
    using Listener = Delegate<void(T)>;

    const ValueType* argumentType() const override { return &ValueTypeOf<std::remove_cvref_t<T>>(); }
    void AddListener(Listener l) { listeners_.Add(std::move(l)); }
    bool RemoveListener(const Listener& l) { return listeners_.Remove(l); }
    void RemoveAllListeners() { listeners_.RemoveAll(); }
    size_t listenerCount() const { return listeners_.count(); }

    void Invoke(T value) {
        InvokeBindings(&value);
        listeners_(value);
    }
    void CopyBindingsFrom(const Event& o) { bindings_ = o.bindings_; }

  private:
    Multicast<void(T)> listeners_;
};
