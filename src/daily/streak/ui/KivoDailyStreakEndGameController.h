#pragma once
#include <functional>
#include <string>

#include "engine/animation/AnimationCurve.h"
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "ui/tweens/KivoTweenerBase.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class ClipPlayer;
class KivoBackgroundDimmer;
class KivoDailyStreakCalendar;
class KivoDailyStreakCalendarDay;
class KivoDailyStreakManager;
class KivoDailyStreakUITracker;
class KivoTimerBase;
class KivoTweenSequenceController;
class Label;
class Node;

/// One layout of the streak's end-of-game screen: the streak number rising by one, today ticked
/// on the week and, when today's win earned a freeze, the gift box opening and the freeze flying
/// to the streak tracker on the progression bar.
class KivoDailyStreakEndGameElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoDailyStreakEndGameElements, KivoMultiLayoutElementBase)
  public:
    using Action = Delegate<void()>;
    /// Runs its continuation when the box is closed.
    using AwardPrompt = std::function<void(Action continuation)>;
    using Easing = KivoITweener::TweenEasing;

    static constexpr float CONFETTI_DELAY = 0.85f;
    static constexpr float DISMISS_DELAY = 0.2f;
    static constexpr float CHECKMARK_DELAY = 2.9f;

    Ref<Label> dayStreakCollectedText;
    Ref<Label> dayStreakUncollectedText;
    Ref<ClipPlayer> dailyStreakEndGameRewardAnimation;
    Ref<KivoDailyStreakCalendar> dailyStreakCalendar;
    Ref<Label> previousStreakNumber;
    Ref<Label> newStreakNumber;
    Ref<Node> dailyStreakMedal;
    Ref<KivoDailyStreakManager> dailyStreakManager;
    Ref<KivoDailyStreakUITracker> uiTracker;
    Shared<KivoTweenerBase> animationTweener;
    Shared<KivoTweenSequenceController> awardSequenceController;
    Shared<KivoTimerBase> markCurrentCheckmarkTimer;
    Shared<KivoTimerBase> dismissDelayTimer;
    Shared<KivoTweenerBase> medalTweener;
    Shared<KivoTweenerBase> postDunkDelayTweener;
    /// The earned freeze that flies to the tracker; it fades out through its canvas group.
    Ref<Node> freezeAward;
    Ref<Node> earnedReward;
    Ref<Node> parentDailyStreakBodyTextfield;
    Ref<Label> dailyStreakBodyTextfield;

    Vector3 scaleUpEnd{1.4f, 1.4f, 1};
    float scaleUpDelay = 0;
    float scaleUpDuration = 0.3f;
    Shared<AnimationCurve> scaleUpCurve;
    /// Where the freeze dips to before it flies, from its cell, in this layout's units.
    Vector3 downPosition{0, -120, 0};
    float positionDownTweenDuration = 0.3f;
    float positionDownTweenDelay = 0.1f;
    Easing positionDownEasing = Easing::SineOut;
    float positionUpTweenDuration = 0.55f;
    float positionUpTweenDelay = 0.45f;
    Easing positionUpEasing = Easing::SineInOut;
    Vector3 scaleDownScale{0.5f, 0.5f, 1};
    float scaleDownDuration = 0.4f;
    float scaleDownDelay = 0.6f;
    float fadeOutDuration = 0.2f;
    float fadeOutDelay = 0.9f;
    bool useDunkingAnimation = false;
    float medalToProgressBarDuration = 1.0f;
    /// Share of the way to the tracker, sideways swing (times the offset value) and scale, over the flight.
    AnimationCurve medalPositionCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    AnimationCurve medalPositionOffsetCurve = AnimationCurve::Parse("0,0;0.45,1;1,0");
    AnimationCurve medalScaleCurve = AnimationCurve::Parse("0,1;0.3,1.2;1,0.35");
    float medalPositionOffsetValue = 300;
    float postDunkDelay = 0.5f;
    Ref<Node> bannerAdsContainer;
    Ref<Label> bannerAdsContainerText;
    Ref<Node> bannerAdsPresentIconOpen;
    Ref<Node> bannerAdsPresentIconClosed;

    void Configure();
    void StartAnimations(Action done);
    void PlayDailyStreakAudio();
    /// The named clip of the animation over its length; a missing clip completes at once.
    void PlayDailyStreakRewardAnimations(const Ref<ClipPlayer>& animation, const std::string& clipName,
                                         Action completion);
    std::string GetBadgeAnimationName();
    bool ShouldPlayCalendarAwardAnimations();
    void StartOpenGiftAnimation(Action finalAction);
    void StartAwardToProgressionBarAnimations(KivoDailyStreakCalendarDay& cell, Node& target, Action finalAction,
                                              AwardPrompt awardPrompt);
    void AnimateMedalToProgressBar(Action completion);
    void OnAwardAnimationsFinished(Action finalAction);
    void CancelTweeners(bool screenSizeChanged);
    void SetBannerAdsContainerText(const std::string& text);
    void SetBannerAdsPresentIconState(bool open);
    void SetBannerAdsContainerVisibility(bool visible);

  protected:
    void OnDestroyed() override;

  private:
    void OnTransitionEnded(Action done);
    void OnFreezeArrived(Action finalAction, AwardPrompt awardPrompt);
    void HideProgressionBarWhenAllowed();
    static void RefreshProgressionTracker();
    KivoDailyStreakCalendarDay* TodayCell() const;
    /// Fades the screen this layout belongs to (its canvas group) to `alpha`, then runs `done`.
    void FadeScreen(float alpha, Action done);
    static constexpr float SCREEN_FADE_DURATION = 0.25f;
    Shared<KivoTweenerBase> cellTweener_;
    Shared<KivoTweenerBase> screenFade_;
    Shared<KivoTimerBase> confettiTimer_;
};

/// The streak's end-of-game screen over the table. Made for its step, shown at once, and
/// destroyed once dismissed; neither the back key nor the dimmer closes it.
class KivoDailyStreakEndGameController : public KivoMultiLayoutUI<KivoDailyStreakEndGameElements>,
                                         public KivoIPresentableUIView,
                                         public KivoIDimmableView {
    CORVANE_OBJECT(KivoDailyStreakEndGameController, Behaviour)
  public:
    using Action = Delegate<void()>;

    Action viewDismissCallback;
    Ref<KivoBackgroundDimmer> bgDim;

    void Configure(Action dismissCallback);
    void CancelAnimationTweeners(bool screenSizeChanged);
    void SetBannerAdsContainerText(const std::string& text);
    void SetBannerAdsPresentIconState(bool open);
    void SetBannerAdsContainerVisibility(bool visible);

    void ViewWillBeShown() override;
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override { return false; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}

    KivoBackgroundDimmer* dimmer() override { return bgDim.get(); }
    bool onlyDimTablet() override { return false; }
    bool clickingDimmerDismissesView() override { return false; }
    void ViewDismissedByClickingDimmer() override {}

  private:
    void RunDismissCallback();
};
