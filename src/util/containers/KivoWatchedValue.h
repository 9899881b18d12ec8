#pragma once
#include <memory>

#include "util/events/KivoEvent.h"

/// A value that announces every assignment, equal or not, through its change event. Copies share
/// the event only when it existed at the copy.
template <class T>
class KivoWatchedValue {
  public:
    KivoWatchedValue() = default;
    explicit KivoWatchedValue(T argValue)
        : _value(std::move(argValue)), _onValueChanged(std::make_shared<KivoEvent<T>>()) {}

    const T& value() const { return _value; }
    void setValue(T newValue) {
        _value = std::move(newValue);
        if (_onValueChanged) _onValueChanged->Trigger(_value);
    }
    KivoWatchedValue& operator=(T newValue) {
        setValue(std::move(newValue));
        return *this;
    }

    /// Made on first access when absent.
    KivoEvent<T>& onValueChanged() {
        if (!_onValueChanged) _onValueChanged = std::make_shared<KivoEvent<T>>();
        return *_onValueChanged;
    }

    operator const T&() const { return _value; }

  private:
    T _value{};
    std::shared_ptr<KivoEvent<T>> _onValueChanged;
};
