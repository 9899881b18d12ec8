#pragma once
#include <string>

#include "engine/base/DateTime.h"
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/tweens/KivoTweenerBase.h"

class AnimationClip;
class ClipPlayer;
class KivoEventsHubSagaMapLevelNode;
class KivoSagaMapBlockerTheme;
class KivoSagaMapLevelNode;
class Node;
class TextMesh;

/// The barrier over the blocked level of the weekly map, the twin of the events-hub blocker:
/// its break ends by calling back before it stands whole again.
class KivoSagaMapBlocker : public Behaviour {
    CORVANE_OBJECT(KivoSagaMapBlocker, Behaviour)
  public:
    using BlockerTimerEvent = Delegate<void()>;
    using TweenEasing = KivoTweenerBase::TweenEasing;

    Ref<TextMesh> timerText;
    /// Reused for the countdown's text every frame.
    std::string timerStringBuilder;
    Ref<Node> timerObjectContainer;
    Ref<ClipPlayer> blockerAnimation;
    /// Breaks the barrier; at time 0 it stands whole.
    Shared<AnimationClip> blockerDisappearAnimationClip;
    TweenEasing blockAnimationEasing = TweenEasing::BackOut;
    float blockAnimationDuration = 0.3f;
    /// Raised every frame the shown countdown stands at zero.
    BlockerTimerEvent onBlockerTimerReachedZero;
    DateTime unblockTime;
    /// The scale it grows back to, taken when it is configured.
    Vector3 blockerScale = Vector3::one();

    void ConfigureBlocker(BlockerTimerEvent onBlockerTimerFinished);
    void SetUnblockTime(const DateTime& time);
    void CancelUnblockTimer();
    void SetBlockedNode(KivoSagaMapLevelNode* node) { OnSegmentUpdated(node); }
    void SetBlockedNode(KivoEventsHubSagaMapLevelNode* node) { OnSegmentUpdated(node); }
    /// Each frame from the scroller: the countdown, while it shows.
    void UpdateTimer();

    virtual void UpdateBlockerTheme(const Shared<KivoSagaMapBlockerTheme>& theme) {}
    void PlayUnblockAnimation(Delegate<void()> onComplete);
    void PlayBlockAnimation(Delegate<void()> onComplete);
    /// Stands over the node, or hides without one.
    void OnSegmentUpdated(KivoSagaMapLevelNode* blockedNode);
    void OnSegmentUpdated(KivoEventsHubSagaMapLevelNode* blockedNode);

  protected:
    void ResetBlocker();

  private:
    void StandOver(Behaviour* blockedNode);
};
