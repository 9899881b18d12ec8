#pragma once
#include "analytics/abtests/KivoABTestManager.h"
#include "engine/base/Ref.h"

/// The game's A/B test manager. It adds nothing: the tests come from their assets.
class CorvaneABTestManager final : public KivoABTestManager {
    CORVANE_OBJECT(CorvaneABTestManager, KivoABTestManager)
  public:
    /// The scene's A/B test manager when it is the game's own; none for the framework's.
    static Ref<CorvaneABTestManager> gameInstance();
};
