#pragma once
#include "core/app/KivoTimeVals.h"

/// Per-frame hooks that the game manager calls in its own fixed order; the engine never does.
class KivoIUpdatable {
  public:
    virtual ~KivoIUpdatable() = default;
    /// One frame of work.
    virtual void DoUpdate(KivoTimeVals timeVals) = 0;
    /// Once, after the saved data was loaded and before the first DoUpdate.
    virtual void DoFirstUpdate() = 0;
};
