#pragma once
#include <functional>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/tweens/KivoTweenerBase.h"

class AnimationCurve;
class ClipPlayer;
class KivoGenericTweener;
class KivoTweenSequenceController;
class Node;
class RectTransform;
class TavoLeaguesBadge;
class TavoLeaguesSeasonsMonthArchive;

/// A copy of a badge that pops up over one place on screen and then flies to another.
class TavoLeaguesTravelAnimationBadge : public Behaviour {
    CORVANE_OBJECT(TavoLeaguesTravelAnimationBadge, Behaviour)
  public:
    using TweenEasing = KivoTweenerBase::TweenEasing;
    using Action = std::function<void()>;

    float initialScaleModifier = 1.5f;
    float initialScaleAnimationTime = 0.65f;
    TweenEasing initialScaleEasing = TweenEasing::CubeOut;
    Shared<AnimationCurve> initialScaleCurve;
    float beforeTransitionDelayTime = 1;
    float transitionTravelAnimationTime = 0.75f;
    TweenEasing transitionTravelEasing = TweenEasing::CubeOut;
    Shared<AnimationCurve> transitionTravelCurve;
    float transitionScaleAnimationTime = 0.75f;
    TweenEasing transitionScaleEasing = TweenEasing::CubeOut;
    Shared<AnimationCurve> transitionScaleCurve;
    float endDelayTime = 0;
    Ref<ClipPlayer> endScaleAnimationObject;
    float endScaleModifier = 1;
    float endScaleAnimationTime = 0;
    TweenEasing endScaleEasing = TweenEasing::CubeOut;
    Shared<AnimationCurve> endScaleCurve;

    Shared<KivoTweenSequenceController> initialSequence;
    Shared<KivoTweenSequenceController> travelSequence;
    bool isTransitioning = false;

    /// What the pop and the flight place and move; none here, so only the variants animate.
    virtual Node* headAnimatedObject() const { return nullptr; }

    void CancelTransitionAnimation();
    float GetTotalAnimationTimeForTransition() const;
    float GetTotalAnimationTimeWithoutInitialStep() const;
    void SetBadgeActive(bool active);
    void ForceBadgeToTop();

  protected:
    void InitiateBadgeTransitionWithOriginTransform(const RectTransform* origin);
    void SetBadgeToTravelToDestinationTransform(const RectTransform* destination, Action onComplete);
    Shared<KivoGenericTweener> CreateSimpleAnimation(float duration, float delay, TweenEasing easing,
                                                     const Shared<AnimationCurve>& curve,
                                                     std::function<void(float)> step);
    void OnDestroyed() override;
};

/// A travel badge that moves itself.
class TavoLeaguesGenericTravelAnimationBadge : public TavoLeaguesTravelAnimationBadge {
    CORVANE_OBJECT(TavoLeaguesGenericTravelAnimationBadge, TavoLeaguesTravelAnimationBadge)
  public:
    Node* headAnimatedObject() const override;
    void InitiateBadgeTransition();
    void SetBadgeToTravelToDestination(const RectTransform* destination, Action onComplete);
};

/// A travel badge that carries a league badge.
class TavoLeaguesTravelAnimationLeaguesBadge : public TavoLeaguesTravelAnimationBadge {
    CORVANE_OBJECT(TavoLeaguesTravelAnimationLeaguesBadge, TavoLeaguesTravelAnimationBadge)
  public:
    Ref<TavoLeaguesBadge> badge;

    Node* headAnimatedObject() const override;
    /// Draws the month's season badge and pops it up over the origin badge; nothing without one.
    void InitiateBadgeTransitionWithOriginBadge(const TavoLeaguesBadge* originBadge,
                                                const TavoLeaguesSeasonsMonthArchive& month);
    void SetBadgeToTravelToDestinationBadge(const TavoLeaguesBadge* destination, Action onComplete);
};
