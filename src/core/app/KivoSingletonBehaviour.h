#pragma once
#include "core/logging/KivoLogger.h"
#include "engine/base/Ref.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Behaviour.h"

/// A scene component of which one instance is reachable from anywhere through `instance()`.
/// The first one created registers itself; a second one logs an error, lives on, and is not
/// reachable. A destroyed instance counts as none.
template <class T>
class KivoSingletonBehaviour : public Behaviour {
  public:
    static Ref<T> instance() { return Slot(); }
    /// The same, as a plain pointer for the call (null when none or destroyed): asked every frame,
    /// it copies no handle.
    static T* current() { return Slot().get(); }

  protected:
    /// Managers with creation steps of their own call this first.
    void OnCreated() override { RegisterSingleton(); }

    /// False (logged) when another live instance is already registered.
    bool RegisterSingleton() {
        if (Slot()) {
            KivoLogger::LogError("Singleton object already exists!");
            return false;
        }
        Slot() = Ref<T>(static_cast<T*>(this));
        return true;
    }

  private:
    static Ref<T>& Slot() {
        static Ref<T> slot;
        static const bool resets = (StaticReset::Register([] { Slot().reset(); }), true);
        (void)resets;
        return slot;
    }
};
