#pragma once
#include <optional>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/tweens/KivoBezierPath.h"
#include "ui/tweens/KivoTweenerBase.h"

class KivoSagaMapLevelNode;
class Sprite;
class SpriteRenderer;

/// The weekly map's marker, the twin of the holiday map's: set up with the picture it is given.
class KivoSagaMapLevelMarker : public Behaviour {
    CORVANE_OBJECT(KivoSagaMapLevelMarker, Behaviour)
  public:
    using TweenEasing = KivoTweenerBase::TweenEasing;
    using OnCompleteCallback = Delegate<void()>;

    Ref<SpriteRenderer> markerSprite;
    float scaleTime = 0.5f;
    TweenEasing easingOut = TweenEasing::Linear;
    TweenEasing easingIn = TweenEasing::Linear;
    float additionalPathTime = 0;
    /// Shrunk away because it stands on the blocker level.
    bool isBlocked = true;
    /// A move runs: refreshes leave the marker where the move puts it.
    bool animationInProgress = false;
    Vector3 pathStartOffset;
    Vector3 pathOffsetDiff;

    /// Hidden and counted as blocked until its first refresh.
    void Configure(const Shared<Sprite>& sprite);
    /// A missing sprite keeps the present one.
    void SetSprite(const Shared<Sprite>& sprite);
    void MoveToNode(KivoSagaMapLevelNode* nextNode, int blockerLevel,
                    const std::optional<KivoBezierPath>& animationPath, float animationDuration,
                    TweenEasing animationEasing, float animationDelay, OnCompleteCallback onComplete);
    void AppearAtNode(KivoSagaMapLevelNode* nextNode, int blockerLevel, bool animate, OnCompleteCallback onComplete);
    void LeaveNode(bool animate, OnCompleteCallback onComplete);
    void OnSegmentUpdated(KivoSagaMapLevelNode* markedNode, int blockerLevel);

  private:
    void ScaleTo(float scale, TweenEasing easing, OnCompleteCallback onComplete);
};
