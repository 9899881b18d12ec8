#pragma once
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "goals/objective/KivoObjectiveHeaderElements.h"
#include "ui/tweens/KivoTweenerBase.h"

class AnimationCurve;
class Graphic;
class KivoBackgroundDimmer;
class KivoTweenSequenceController;
class Label;
class ParticleSystem;
class RectTransform;
class Transform;

/// Timings and curves of an objective header's two animations: the intro that flies the
/// objective to the middle of the screen and back up into the header, and the completion that
/// brings it down again with a banner, a gleam, a swell and particles. Each header layout works
/// on a runtime copy bound to its own objects. Every tween runs on game time.
class KivoObjectiveHeaderAnimations : public DataAsset {
    CORVANE_OBJECT(KivoObjectiveHeaderAnimations, DataAsset)
  public:
    using PlayStyle = KivoTweenerBase::PlayStyle;
    static constexpr Color TRANSPARENT{1, 1, 1, 0};

    float objectiveTransitionInDuration = 1.5f;
    float objectiveTransitionInDelay = 0.05f;
    Shared<AnimationCurve> objectiveTransitionInCurve;
    float objectiveRiseAnimDuration = 1.0f;
    float objectiveRiseAnimDelay = 2.5f;
    Shared<AnimationCurve> objectiveRiseAnimCurve;
    float objectiveCompleteAnimDuration = 1.5f;
    float objectiveCompleteAnimDelay = 0.05f;
    Shared<AnimationCurve> objectiveCompleteAnimCurve;
    float completedMessageDuration = 0;
    float completedMessageDelay = 0;
    Shared<AnimationCurve> completedMessageCurve;
    float gleamAnimationDuration = 0.5f;
    float gleamAnimationDelay = 0.1f;
    Shared<AnimationCurve> gleamAnimationCurve;
    float objectiveContainerScaleUpDuration = 0;
    float objectiveContainerScaleUpDelay = 0;
    Shared<AnimationCurve> objectiveContainerScaleUpCurve;
    float objectiveChallengeTextInDuration = 1.5f;
    float objectiveChallengeTextInDelay = 0.05f;
    Shared<AnimationCurve> objectiveChallengeTextInCurve;
    float objectiveChallengeTextOutDuration = 1.5f;
    float objectiveChallengeTextOutDelay = 0.05f;
    Shared<AnimationCurve> objectiveChallengeTextOutCurve;
    Vector2 objectiveContainerScaleUp{1, 1};
    PlayStyle scaleUpPlayStyle = PlayStyle::Once;
    float extraDelayAtEnd = 1.0f;
    float fastForwardTimeScale = 4.0f;

    // Bound at run time.
    Ref<RectTransform> objectiveContainer;
    Ref<Transform> objectiveContainerParent;
    Ref<RectTransform> objectiveHeaderBar;
    Ref<RectTransform> objectiveChallengeHeaderBar;
    Ref<RectTransform> objectiveGleamContainer;
    Ref<RectTransform> objectiveCompletedContainer;
    Ref<ParticleSystem> objectiveCompleteParticles;
    Ref<ParticleSystem> objectiveChallengeCompleteParticles;
    Ref<Label> objectiveChallengeTitleTextContainer;
    Vector3 objectiveContainerStartingAnchoredPosition;
    Vector2 startingPositionObjectiveCompleteContainer;

    void SetElements(RectTransform* container, RectTransform* headerBar, RectTransform* challengeHeaderBar,
                     RectTransform* gleamContainer, RectTransform* completedContainer,
                     ParticleSystem* completeParticles, ParticleSystem* challengeCompleteParticles,
                     Label* challengeTitleText);
    void ResetObjectiveContainerState();
    void PrepareForObjectiveIntroAnimation();
    void PrepareForObjectiveCompleteAnimation();
    /// `reduction` shortens the fly-in, the rise and the title fades; outside (0, 1] it is logged and 1 is used.
    Shared<KivoTweenSequenceController> GetIntroTweenSequenceController(
        KivoBackgroundDimmer* dimmer, float reduction, KivoObjectiveHeaderElements::ObjectiveHeaderType headerType);
    Shared<KivoTweenSequenceController> GetObjectiveCompleteTweenSequenceController(
        KivoBackgroundDimmer* dimmer, KivoObjectiveHeaderElements::ObjectiveHeaderType headerType);

    Vector3 GetScreenToWorldCenterPosition() const;
    float GetOffscreenPositionX() const;
    Shared<KivoTweenerBase> GetGleamPositionTweener(float delayOffset);
    Shared<KivoTweenerBase> PlayScaleUpAnimation(float delay,
                                                 KivoObjectiveHeaderElements::ObjectiveHeaderType headerType);
    Shared<KivoTweenerBase> ShowCompletedMessage(float offset);
    Shared<KivoTweenerBase> PlayCompletedParticles(float offset,
                                                   KivoObjectiveHeaderElements::ObjectiveHeaderType headerType);
    void PlayObjectiveHeaderIntroInAudio();
    void PlayObjectiveHeaderIntroUpAudio();

  private:
    /// The screen centre in the container parent's local space.
    Vector2 CentreInParentSpace() const;
    /// A tweener that moves nothing: it marks a moment in a sequence.
    Shared<KivoTweenerBase> Wait(float seconds, float delay, Delegate<void()> onComplete = nullptr);
};
