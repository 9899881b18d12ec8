#pragma once
#include "core/app/KivoISaveable.h"
#include "core/app/KivoIUpdatable.h"
#include "core/app/KivoSingletonBehaviour.h"

/// Base of every manager: a singleton that the game manager drives through its hooks, in its own
/// order: LoadMyData, then DoFirstUpdate, then DoUpdate every frame, SaveMyData at any time after.
template <class T>
class KivoSingletonManagerBehaviour : public KivoSingletonBehaviour<T>, public KivoIUpdatable, public KivoISaveable {
  public:
    void DoFirstUpdate() override = 0;
    void DoUpdate(KivoTimeVals timeVals) override = 0;
    void LoadMyData(KivoIStorageReader& reader) override = 0;
    void SaveMyData(KivoIStorageWriter& writer) override = 0;
};
