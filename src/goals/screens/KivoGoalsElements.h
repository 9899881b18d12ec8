/*
 * Holds the view state of a daily-goals layout: references to its widgets, its colours and
 * timings, the tweeners and timers in use, and the events by which button presses leave the class.
 * Requests come in through the Set, Animate and Scroll methods, several of which take an Action
 * for the caller's follow-up step. Presses travel the other way, from the Handle methods to the
 * KivoEvent members that listeners subscribe to. Rows and progress cells are addressed by integer
 * index, so the order of the lists is part of the contract with callers.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "util/events/KivoEvent.h"

// These types appear below only through pointers, Ref and Shared, so forward declarations are
// enough and the header stays light. A source file that calls into one of them needs its full
// header.
class Button;
class CanvasGroup;
class Image;
class KivoAnchoredPositionTweener;
class KivoCanvasGroupAlphaTweener;
class KivoCountdownTimer;
class KivoGoal;
class KivoGoalView;
class KivoScaleTweener;
class KivoTMPButton;
class KivoUIGraphicColorTweener;
class Label;
class Node;
class ScrollView;
class SpriteSheet;
class Transform;

/// One layout of the daily-goals screen: the goal rows, the strip of progress cells that makes
/// the all-goals bonus, the bonus display, the refresh countdown and the buttons. It draws and
/// animates what the screen's controller decides.
class KivoGoalsElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoGoalsElements, KivoMultiLayoutElementBase)
  public:
    using Action = Delegate<void()>;

    static constexpr float CELL_FADE_DURATION = 1.083f;
    static constexpr float BONUS_FADE_DURATION = 1.083f;
    static constexpr float COMPLETE_FADE_DURATION = 0.33f;
    static constexpr float CHECKMARK_SCALE_DURATION = 0.16f;
    // Equal to COMPLETE_FADE_DURATION, so a delay counted from the start of that fade runs out
    // just as the fade ends. The constants are independent: lengthening only the fade would make
    // the two steps overlap.
    static constexpr float CHECKMARK_SCALE_UP_DELAY = 0.33f;
    static constexpr float BONUS_CHECKMARK_STAGGER = 0.16f;
    static constexpr float BONUS_CHECKMARK_DELAY = 0.083f;
    static constexpr float SLOT_GLOW_LENGTH = 0.5f;
    static constexpr float BONUS_GLOW_LENGTH = 0.66f;
    // Together with BONUS_GLOW_LENGTH, a glow with this delay ends 0.916 + 0.66 = 1.576 after it
    // is requested.
    static constexpr float BONUS_GLOW_DELAY = 0.916f;
    static constexpr float BONUS_CROSSFADE_DELAY = 0.66f;
    static constexpr float SCROLL_DURATION = 0.25f;

    Ref<Label> textCountdownTimer;
    Color bonusCompleteTimerTextAndProgressBarColor{1, 1, 1, 1};
    Color bonusIncompleteTimerTextColor{1, 1, 1, 1};
    Ref<CanvasGroup> bonusIncompleteBackground;
    Ref<Image> goalProgressBarBackground;
    Color goalProgressBarBackgroundColor{1, 1, 1, 1};
    Ref<ScrollView> goalScrollRect;
    // The per-cell lists are separate vectors matched by position, so entry 2 of each has to
    // belong to the same cell. Nothing in the types keeps their lengths equal, and a range check
    // on one says nothing about another.
    std::vector<Ref<Node>> goalIncompleteParents;
    std::vector<Ref<CanvasGroup>> goalCompleteParents;
    std::vector<Ref<Transform>> goalCompleteCheckmarks;
    std::vector<Ref<Image>> goalCompleteRadialGlows;
    std::vector<Ref<Image>> goalCompleteStarGlows;
    Ref<Node> bonusIncompleteParent;
    Ref<Label> bonusIncompleteAmountText;
    Ref<CanvasGroup> bonusCompleteParent;
    Ref<Label> bonusCompleteAmountText;
    Ref<Transform> _bonusCoinIconTransform;
    Ref<Image> bonusCompleteRadialGlow;
    Ref<Image> bonusCompleteStarGlow;
    std::vector<Ref<KivoGoalView>> goalViews;
    Ref<KivoGoalView> extraGoalView;
    Ref<KivoTMPButton> buttonDone;
    Ref<Button> infoButton;
    Ref<KivoTMPButton> buttonNewGoals;
    KivoEvent<> onButtonDoneClicked;
    KivoEvent<> onInfoButtonClicked;
    KivoEvent<> onNewGoalsButtonClicked;
    // Carries an int instead of the row, whereas the matching handler receives a KivoGoalView
    // pointer, so listeners need no knowledge of the row class.
    KivoEvent<int> onPlayClicked;
    KivoEvent<int> onSkipClicked;
    float originalSizeDeltaY = -1;
    Shared<KivoCanvasGroupAlphaTweener> completeFadeTweener;
    Shared<KivoScaleTweener> checkmarkScaleUpTweener;
    Shared<KivoScaleTweener> checkmarkScaleDownTweener;
    // Lists instead of single pointers, because several bonus tweeners can be held at once;
    // cancelling has to cover whole lists, not just one entry.
    std::vector<Shared<KivoScaleTweener>> bonusCheckmarkScaleUpTweeners;
    std::vector<Shared<KivoScaleTweener>> bonusCheckmarkScaleDownTweeners;
    std::vector<Shared<KivoScaleTweener>> bonusGlowScaleTweeners;
    std::vector<Shared<KivoUIGraphicColorTweener>> bonusGlowGraphicColorTweeners;
    Shared<KivoCountdownTimer> bonusFadeTimer;
    Shared<KivoAnchoredPositionTweener> scrollTweener;

    KivoGoalsElements();

    Transform* bonusCoinIconTransform() const;

    void Init();
    void RefreshDailyGoals();
    void SetGoalChecked(int goalIndex, bool achieved, bool animated);
    void SetBonusAchieved(bool achieved, bool animated, Action onComplete);
    void AnimateGoalCompletion(int goalIndex, Action onComplete);
    void CancelAnimateGoalCompletion(int goalIndex, bool performCallback);
    void AnimateBonusAchieved(Action onComplete);
    void CancelAnimateBonusAchieved(bool useOnCompleteCallback);
    void AnimateGlowFX(Image* radialGlow, Image* starGlow, float animLength, float delay);
    void ScrollToGoalAtIndex(int goalIndex, bool animated, Action onCompleted, bool alwaysDelay);
    void CancelScrollToGoalAtIndex(int goalIndex, bool performCallback);
    bool IsScrolling() const;
    void AnimateFlipToGoal(int goalIndex, const Shared<KivoGoal>& newGoal, Action onComplete);
    void StopAllGoalFlipTweeners();
    void ReloadGoalView();
    KivoGoalView* GetGoalViewAtIndex(int index) const;
    void SetTimeLeftSB(const std::string& builder);

    void SetAllButtonsInteractable(bool interactable);
    void SetDoneButtonInteractable(bool interactable);
    void SetInfoButtonInteractable(bool interactable);
    void SetNewGoalsButtonInteractable(bool interactable);
    void SetViewButtonsInteractable(bool interactable);
    void SetViewPlayButtonsInteractable(bool interactable);
    void SetViewSkipButtonsInteractable(bool interactable);
    bool GetDoneButtonInteractable() const;
    void SetSkipButtonsVisible(bool visible);
    void SetPlayButtonsVisible(bool visible);
    void SetNewGoalsButtonsVisible(bool visible);
    void SetTMPSpriteAssetForDescText(const Shared<SpriteSheet>& spriteAsset);

    void HandleDoneButtonClicked();
    void HandleInfoButtonClicked();
    void HandleNewGoalsButtonClicked();
    void HandleGoalViewPlayClicked(KivoGoalView* view);
    void HandleGoalViewSkipClicked(KivoGoalView* view);

  protected:
    void OnDestroyed() override;

  private:
    bool IsExtraRow(const KivoGoalView* view) const;
    template <class T>
    static T* At(const std::vector<Ref<T>>& list, int index) {
        // Turns a bad index into nullptr instead of undefined behaviour. With three entries, index
        // 2 gives the last one, while -1 and 3 give nullptr. An empty Ref inside the range also
        // comes out as null, so callers need one null test for both cases. The result is a plain
        // pointer and does not keep the object alive.
        return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].get() : nullptr;
    }
    int scrollGeneration_ = 0;
};
