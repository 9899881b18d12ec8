#pragma once
#include "engine/animation/AnimationCurve.h"
#include "engine/scene/DataAsset.h"

/// Tunes hold-to-undo: how fast undos repeat while the control is held, when the tip is offered
/// and how long a released control stays locked.
class KivoHoldUndoBehavior : public DataAsset {
    CORVANE_OBJECT(KivoHoldUndoBehavior, DataAsset)
  public:
    /// Seconds until the next repeated undo, by seconds held.
    AnimationCurve delayUntilNextTrigger;
    int individualUndoThreshold = 0;
    int numPromptsToUser = 0;
    float timeInSecUntilNextUndoClick = 0.2f;

    float GetTimeUntilNextTrigger(float currentHoldTime) const {
        return delayUntilNextTrigger.Evaluate(currentHoldTime);
    }
};
