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
class KivoSagaMapBlockerTheme;
class Node;
class TextMesh;

/// The barrier over a blocked level with its countdown, as both maps have it: made once per map by
/// the scroller, hidden until the blocked level is laid out, grown in at the next blocker level and
/// broken when the level opens.
class KivoSagaMapBlockerBase : public Behaviour {
    CORVANE_OBJECT(KivoSagaMapBlockerBase, Behaviour)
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
    /// Each frame from the scroller: the countdown, while it shows.
    void UpdateTimer();

    virtual void UpdateBlockerTheme(const Shared<KivoSagaMapBlockerTheme>& theme) {}
    virtual void PlayUnblockAnimation(Delegate<void()> onComplete);
    virtual void PlayBlockAnimation(Delegate<void()> onComplete);

  protected:
    virtual void ResetBlocker();
    /// Stands over the node, or hides without one.
    void StandOver(Behaviour* blockedNode);
    /// Whether the break calls back before the barrier is made whole again, or after.
    virtual bool CallsBackBeforeReset() const = 0;
};
