#pragma once
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "ui/views/paged/KivoPaginatedPopup.h"

class CanvasGroup;
class KivoCanvasGroupAlphaTweener;
class KivoCountdownTimer;
class KivoGoalView;
class KivoScaleTweener;
class Node;
class Transform;

/// One layout of the goals tutorial: its pages and a silent demonstration that ticks a cell of
/// a small progress strip and completes a sample row, over and over while the popup shows.
class KivoGoalsTutorialElements : public KivoPaginatedPopupElements {
    CORVANE_OBJECT(KivoGoalsTutorialElements, KivoPaginatedPopupElements)
  public:
    using Done = Delegate<void()>;

    static constexpr float RESTART_DELAY_TIME = 1.0f;
    static constexpr float RESET_DELAY_TIME = 1.5f;
    static constexpr float CHECKMARK_FADE_DURATION = 0.33f;
    static constexpr float CHECKMARK_SCALEUP_DURATION = 0.16f;
    static constexpr float CHECKMARK_SCALEUP_DELAY = 0.33f;
    static constexpr float CHECKMARK_SCALEDOWN_DURATION = 0.16f;

    Ref<KivoGoalView> goalView;
    std::vector<Ref<Node>> goalIncompleteParents;
    std::vector<Ref<CanvasGroup>> goalCompleteParents;
    std::vector<Ref<Transform>> goalCompleteCheckmarks;
    int ANIMATED_GOAL_INDEX = 0;
    Shared<KivoCanvasGroupAlphaTweener> completeFadeTweener;
    Shared<KivoScaleTweener> checkmarkScaleUpTweener;
    Shared<KivoScaleTweener> checkmarkScaleDownTweener;
    Shared<KivoCountdownTimer> restartDelayTimer;
    Shared<KivoCountdownTimer> resetDelayTimer;

    void Init(Action argOnClose, Action argOnNext, Action argOnPrevious) override;
    void StartAnimation();
    void StopAnimation();
    void SetGoalDescText(const std::string& text);
    void SetGoalBarChecked(int cellIndex, bool achieved, bool animated, Done onAnimated);
    void AnimateCheckmarkScaleUpAndDown();
    void AnimateReset();
    void RestartAnimation();
    void FinishTweeners();
    void ResetCheckmarkScale();

  protected:
    void OnDestroyed() override;

  private:
    bool HasAnimatedCell() const;
    void OnRowCompleted();
};

/// The goals tutorial popup. Showing it marks the tutorial as seen; the demonstration runs on
/// the displayed layout from shown to dismissed.
class KivoGoalsTutorialController : public KivoPaginatedPopupController {
    CORVANE_OBJECT(KivoGoalsTutorialController, KivoPaginatedPopupController)
  public:
    KivoGoalsTutorialElements* currentGoalsTutorialElement() const;

    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void ViewWasShown() override;
    void ViewWasDismissed() override;

    void SetGoalDescText(const std::string& text);
    void StartTutorialAnimation();
    void StopTutorialAnimation();
};

/// One layout of the achievements tutorial: pages only.
class KivoAchievementsTutorialElements : public KivoPaginatedPopupElements {
    CORVANE_OBJECT(KivoAchievementsTutorialElements, KivoPaginatedPopupElements)
};

/// The achievements tutorial popup; showing it marks it as seen.
class KivoAchievementsTutorialController : public KivoPaginatedPopupController {
    CORVANE_OBJECT(KivoAchievementsTutorialController, KivoPaginatedPopupController)
  public:
    void ViewWasShown() override;
};
