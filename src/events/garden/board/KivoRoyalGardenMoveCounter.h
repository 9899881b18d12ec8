#pragma once
#include <cstdint>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"

class ClipPlayer;
class KivoEngineAnimationTweener;
class KivoWorldSpaceButton2D;
class TextMesh;

/// The cans left, on the board screen; it wiggles when a tap finds none and explains itself.
class KivoRoyalGardenMoveCounter : public Behaviour {
    CORVANE_OBJECT(KivoRoyalGardenMoveCounter, Behaviour)
  public:
    Ref<TextMesh> moveCounter;
    /// Its default clip is the wiggle.
    Ref<ClipPlayer> animationController;
    Ref<KivoWorldSpaceButton2D> moveCounterButton;
    int32_t currentlyDisplayedMoveCount = 0;

    void Init();
    void SetMoveCount(int32_t count);
    /// Answered unstarted.
    Shared<KivoEngineAnimationTweener> GetMoveCounterWiggle(float delay, Delegate<void()> onComplete);
    void OnMoveCounterButtonPressed(Vector2 pressPosition);
    bool DoesMoveCounterButtonContainScreenPoint(Vector2 screenPoint);
};
