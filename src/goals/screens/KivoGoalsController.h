/*
 * Holds the state of one opening of the goals screen and declares the steps that act on it. An
 * opener first hands over its callbacks and flags through small setters, which only store them for
 * later. Award and flip work is then tracked in members: a sequence queue, a flip sequence, timers
 * and a completion counter. This state sits in the controller and not in a layout, so it is kept
 * once however many layouts are in use.
 */
#pragma once
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "goals/screens/KivoGoalsElements.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

// Names alone suffice, as nothing in this class body needs the size or members of these types.
// Code that calls into them has to include their headers.
class KivoBackgroundDimmer;
class KivoCountdownTimer;
class KivoGoalsManager;
class KivoProgressionManager;
class KivoSequenceableAction;
class KivoWinningSequenceQueue;

/// The daily-goals screen: the slots of the goals manager, the countdown to the next refresh,
/// the bonus strip and the buttons. Opened after a won round it plays the award: each newly
/// awarded goal is ticked off and its experience flies to the progression bar, then the bonus
/// and a level-up; after a new day yesterday's rows flip over to today's. It decides the order;
/// its layouts draw. One instance per opening: it destroys itself once dismissed.
class KivoGoalsController : public KivoMultiLayoutUI<KivoGoalsElements>,
                            public KivoIPresentableUIView,
                            public KivoIDimmableView,
                            public KivoIPopup {
    CORVANE_OBJECT(KivoGoalsController, Behaviour)
  public:
    using Action = std::function<void()>;
    /// Shows the game's own leave-this-game dialog; runs the action once the user agrees.
    using DelCreateCustomForfeitDialog = std::function<void(Action)>;

    static constexpr float FAILSAFE_BUTTON_INTERACTABLE_TIMEOUT_AWARD = 15;
    static constexpr float FAILSAFE_BUTTON_INTERACTABLE_TIMEOUT_DEFAULT = 6;
    static constexpr float FLIP_STAGGER_SECONDS = 0.5f;
    static constexpr float BONUS_EXPERIENCE_DELAY = 1.25f;
    static constexpr float TIME_SYNC_SECONDS = 10;

    Multicast<void()> onCloseToDealGoalGame;
    Action onGoalGameDealt;
    // Starts true, so an instance that has queued no award counts as finished.
    bool goalAwardSequenceDone = true;
    Action delOnDoneButtonPressed;
    DelCreateCustomForfeitDialog delCreateCustomForfeitDialog;
    // The start value of -1 differs from every non-negative number of seconds left.
    int prevTimeLeftSeconds = -1;
    std::string timeLeftSB;
    std::string timeLeftLabelString;
    bool shouldAwardGoalsIfNeeded = false;
    bool awardSequenceRunning = false;
    // Starts at the largest float, so it already exceeds TIME_SYNC_SECONDS before any time has
    // been added.
    float secondsSinceLastTimeSync = std::numeric_limits<float>::max();
    float approxSecondsToRefreshTime = std::numeric_limits<float>::max();
    float timeSinceShown = -1;
    // Begins with the shorter of the two failsafe timeouts, 6 and not 15.
    float timeToFailsafeRefresh = FAILSAFE_BUTTON_INTERACTABLE_TIMEOUT_DEFAULT;
    // Sole owner of the queue. GetWinningSequenceQueue lends the bare pointer, which is null while
    // there is no queue and must be neither deleted nor kept past the queue's life.
    std::unique_ptr<KivoWinningSequenceQueue> sequencesQueue;
    // The list sits behind a pointer, so having no list at all (null) can be told apart from an
    // empty one; test the pointer before walking it.
    std::unique_ptr<std::vector<Shared<KivoCountdownTimer>>> flipGoalAnimCountdownTimers;
    Shared<KivoSequenceableAction> flipAnimSequence;
    bool _onlyDimTablet = true;
    Ref<KivoBackgroundDimmer> _dimmer;

    KivoGoalsController();
    // Defined out of line because destroying the unique_ptr to the queue needs the complete
    // KivoWinningSequenceQueue type, which is only forward-declared here.
    ~KivoGoalsController() override;

    // ---- multi-layout and view stack, in slot order
    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void DoFirstUpdate() override {}
    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override { return _onlyDimTablet; }
    // A click on the dimmer never closes this screen, which is why the matching notification below
    // has nothing to do.
    bool clickingDimmerDismissesView() override { return false; }
    void ViewDismissedByClickingDimmer() override {}
    void ViewWillBeShown() override;
    void ViewWasShown() override;
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    virtual void SetButtonsInteractable(bool interactable);
    virtual void HandleInfoButtonClicked();

    // ---- openers
    bool WillShowGoalAnimations() const;
    // Holds a single callback: a second call replaces the first. AddActionToOnCloseToDealGoalGame
    // instead adds to a multicast, so its listeners accumulate.
    void SetDoneButtonCallback(Action action) { delOnDoneButtonPressed = std::move(action); }
    void SetCreateCustomForfeitDialogDelegate(DelCreateCustomForfeitDialog del) {
        delCreateCustomForfeitDialog = std::move(del);
    }
    // Off by default, so an opener that wants the award played has to ask for it.
    void SetShouldAwardGoalsIfNeeded(bool award) { shouldAwardGoalsIfNeeded = award; }
    void AddActionToOnCloseToDealGoalGame(const Delegate<void()>& action) { onCloseToDealGoalGame.Add(action); }
    void AssignActionToOnGoalGameDealt(Action action) { onGoalGameDealt = std::move(action); }
    KivoWinningSequenceQueue* GetWinningSequenceQueue() const { return sequencesQueue.get(); }
    // Returns a reference to the member itself, so a caller that needs the sequence after the
    // member changes must copy the Shared handle.
    const Shared<KivoSequenceableAction>& GetFlipAnimSequence() const { return flipAnimSequence; }

    // ---- fan-out to every layout
    void SetSkipButtonsVisible(bool visible);
    void SetPlayButtonsVisible(bool visible);
    void SetNewGoalsButtonsVisible(bool visible);
    void SetTMPSpriteAssetForDescText(const Shared<SpriteSheet>& spriteAsset);
    void ReloadGoalView();
    void EnableGoalViews();
    void CancelGoalFlipTweens();

    // ---- sequences
    void AddGoalAwardAnimationToSequences(bool isAwardingOldGoals);
    void FlipToNextGoals(Delegate<void()> onComplete);
    void ScrollToNextRelevantGoal(Delegate<void()> onComplete);
    void OnNewGoalsReady();
    void OnSequencesComplete();
    void HandleAwardAnimationSequenceInterrupted();
    void DoSimpleSkipOfGoalsAnimationsSequence();

    // ---- buttons
    void HandleDoneButtonClicked();
    void CloseGoalsDialog();
    void HandleNewGoalsButtonClicked();
    void HandlePlayButtonClicked(int goalIndex);
    void DealGoalGame(int goalIndex);
    void HandleSkipButtonClicked(int goalIndex);
    bool ShouldShowSkipInfoPrompt() const;
    void ShowSkipInfoPrompt(int goalIndex);
    bool ShouldShowSkipInProgressGoalPrompt(int goalIndex) const;
    void ShowSkipInProgressGoalPrompt(int goalIndex);
    void SkipGoal(int goalIndex);

    // ---- layout
    void FitPopupOnScreenIfNeeded();
    void UpdateTimeLeftLabel(bool forceUpdate);
    bool GoalsFramerateBlocker() { return false; }

  protected:
    void OnDestroyed() override;

  private:
    // Only named here; its definition stays with the implementation, so its layout can change
    // without touching users of this header.
    struct AwardContext;
    int NumGoalSlots() const;
    KivoGoal* GoalAt(bool old, int slot) const;
    // Same lookup arguments as GoalAt, but the result shares ownership, for callers that must keep
    // the goal alive beyond the call.
    Shared<KivoGoal> SharedGoalAt(bool old, int slot) const;
    void QueueAwardSteps(bool isAwardingOldGoals);
    void FlipTimerEnded(int slot, bool countCompletions, int layoutsAtCall, Delegate<void()> onComplete);
    void OnFlipCleanup(bool interrupted);
    void StopAndRunFlipTimers();
    void BeginQueue();
    void RemoveBlocker();
    void ShowSkipPrompt(int goalIndex, bool inProgress);
    void ScrollAndFlipRow(int goalIndex);

    bool blockerRegistered_ = false;
    bool newGoalsSubscribed_ = false;
    bool awardQueuedForOldGoals_ = false;
    Shared<KivoCountdownTimer> fitTimer_;
    Shared<KivoCountdownTimer> bonusTimer_;
    Shared<KivoCountdownTimer> interruptTimer_;
    // The count lives on the heap behind a shared_ptr, so whoever copied the pointer keeps its own
    // counter alive and unchanged when this member is pointed at a new one.
    std::shared_ptr<int> flipCompletions_;
};
