#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class CanvasGroup;
class KivoBackgroundDimmer;
class KivoCountdownTimer;
class KivoCanvasGroupAlphaTweener;
class KivoScaleTweener;
class KivoTweenSequenceController;
class Label;
class Node;
class RectTransform;

/// One layout of the cans-earned popup: the can images that fly to the events button, the caption
/// and the doubling label.
class KivoRoyalGardenWateringCansEarnedElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoRoyalGardenWateringCansEarnedElements, KivoMultiLayoutElementBase)
  public:
    using Action = Delegate<void()>;

    static constexpr float SHOW_VIEW_DURATION = 0.3f;
    static constexpr float DOUBLE_OFFSET_FROM_POSITION = 200;
    static constexpr float DOUBLE_OFFSET_TO_POSITION = 600;
    static constexpr float DOUBLE_TEXT_DURATION = 1.0f;

    Ref<CanvasGroup> doubleTextCanvasGroup;
    Ref<Label> doubleText;
    Ref<Node> cansEarnedText;
    Ref<Node> wateringCansContainer;
    std::vector<Ref<Node>> wateringCanObjects;
    Shared<KivoScaleTweener> viewScaleUpTweener;
    Shared<KivoCanvasGroupAlphaTweener> doubleFadeTweener;
    Shared<KivoTweenSequenceController> wateringCansToButtonSequenceController;
    Shared<KivoTweenSequenceController> double2XSequenceController;
    int32_t wateringCanCount = 0;

    void AnimateShowView(Action onTransitionInCompleted);
    void OnCollectDoubleCans(int32_t awardedCans, int32_t extraCans, Action onDone);
    void OnCollectSingleCans(int32_t awardedCans, Action onDone);
    void StartWateringCansAnimation(int32_t count, int32_t extraAfter, Action onDone);
    void Show2XTextAnimation();
    void CancelAnimationTweeners();
    bool IsCollectionAnimationPlaying() const;
    /// The in-game events button's root in its current layout, or none.
    static RectTransform* GetEventButtonRectTransform();

  private:
    bool stopped_ = false;
};

/// After a won garden deal: the cans just earned fly one by one into the events button, whose
/// badge counts up as each lands; then the extra cans follow under a doubling label.
class KivoRoyalGardenWateringCansEarnedController : public KivoMultiLayoutUI<KivoRoyalGardenWateringCansEarnedElements>,
                                                    public KivoIPresentableUIView,
                                                    public KivoIDimmableView {
    CORVANE_OBJECT(KivoRoyalGardenWateringCansEarnedController, Behaviour)
  public:
    using Action = Delegate<void()>;

    static constexpr float FINISH_DELAY = 0.3f;

    bool isTransitioning = false;
    /// Run at most once.
    std::function<void()> viewDismissCallback;
    int32_t numberOfAwardedWateringCans = 0;
    int32_t extraWateringCans = 0;
    Ref<KivoBackgroundDimmer> _dimmer;
    bool _onlyDimTablet = false;
    bool _clickingDimmerDismissesView = false;

    void Configure(std::function<void()> onDismiss);
    void HandleCansCollected(int32_t awarded, int32_t extra, bool isDouble);
    void OnCollectedFinished();

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    void HandleScreenSizeChanged(const KivoLayout& layout) override;
    void ViewWillBeShown() override;
    void ViewWasShown() override;
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override { return false; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override { return _onlyDimTablet; }
    bool clickingDimmerDismissesView() override { return _clickingDimmerDismissesView; }
    void ViewDismissedByClickingDimmer() override {}

  private:
    void OnShowTransitionEnded();
    void OnFinishDelayEnded();
    /// Once dismissed, no batch starts and landings no longer move the badges.
    bool dismissed_ = false;
    Shared<KivoCountdownTimer> finishTimer_;
};
