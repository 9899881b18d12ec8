/*
 * Runs the goals popup: it queues the animations owed to the player when the popup opens, keeps
 * the countdown current, and handles play, skip and close. ViewWillBeShown fills sequencesQueue
 * with award, flip, scroll or tutorial steps, ViewWasShown starts it, and DoUpdate advances it
 * frame by frame. Steps look up the displayed layout when they run, while lasting changes go to
 * all layouts through ForEachLayout. Award steps also use up the manager's pending progression
 * deltas from the front, so step order and delta order have to match. Buttons stay locked until
 * the queue completes or a fail-safe timer in DoUpdate frees them, and ViewWillBeDismissed settles
 * whatever was not shown.
 */
#include "goals/screens/KivoGoalsController.h"

#include <cmath>

#include "cardtable/end/KivoWinningSequenceQueue.h"
#include "celebrations/banners/KivoLevelUpSequence.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/time/KivoDateTime.h"
#include "core/timers/KivoTimerBase.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"
#include "goals/daily/KivoDailyGoalsNotificationPrompt.h"
#include "goals/daily/KivoGoalsManager.h"
#include "goals/model/KivoGoal.h"
#include "goals/progression/KivoProgressionDelta.h"
#include "goals/progression/KivoProgressionManager.h"
#include "goals/screens/KivoGoalView.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/progression/KivoProgressionController.h"
#include "ui/tweens/KivoSequenceSteps.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/extensions/GeometryExtensions.h"
#include "util/localization/KivoLocalization.h"
#include "util/ui/RectTransformExtensions.h"

namespace {
constexpr auto TIME_LEFT_LABEL = LocKey::KivoKey("GOALS_TIME_LEFT_LABEL");
constexpr auto SKIP_INFO_TITLE = LocKey::KivoKey("GOALS_SKIP_INFO_TITLE");
constexpr auto SKIP_INFO_TEXT = LocKey::KivoKey("GOALS_SKIP_INFO_TEXT");
constexpr auto SKIP_INFO_CONFIRM = LocKey::KivoKey("GOALS_SKIP_INFO_CONFIRM");
constexpr auto SKIP_IN_PROGRESS_TITLE = LocKey::KivoKey("GOALS_SKIP_IN_PROGRESS_TITLE");
constexpr auto SKIP_IN_PROGRESS_TEXT = LocKey::KivoKey("GOALS_SKIP_IN_PROGRESS_TEXT");
constexpr auto SKIP_IN_PROGRESS_CONFIRM = LocKey::KivoKey("GOALS_SKIP_IN_PROGRESS_CONFIRM");
// The red button of both skip boxes says what the deal-forfeit box's red button says.
constexpr auto CANCEL = LocKey::KivoKey("CANCEL");
constexpr const char* SKIP_INFO_IMAGE = "Message Box Images/img_messagebox_skip";
constexpr const char* SKIP_IN_PROGRESS_IMAGE = "Message Box Images/Img_Popup_Icon_MessageBox_Warning_";

using State = KivoGoal::GoalState;
using Done = Delegate<void()>;
using SequencedAction = KivoSequenceableAction::SequencedAction;
using CleanupAction = KivoSequenceableAction::CleanupAction;

// Builds one queue step. The action receives a Done to call when it has finished; the optional
// cleanup is told whether the step was interrupted, so work that must happen either way belongs
// there.
Shared<KivoSequenceableAction> Step(SequencedAction action, CleanupAction cleanup, bool canBeSkipped) {
    return MakeShared<KivoSequenceableAction>(std::move(action), std::move(cleanup), canBeSkipped, false);
}

// An index outside the set gives null instead of an out-of-range read: with three goals, both -1
// and 3 return null.
Shared<KivoGoal> SharedGoal(const std::vector<Shared<KivoGoal>>& set, int index) {
    return index >= 0 && index < static_cast<int>(set.size()) ? set[static_cast<size_t>(index)] : nullptr;
}

/// The oldest pending goal delta, or none.
Shared<KivoProgressionDelta> FirstDelta() {
    // Only looks at the front entry. The returned shared pointer stays valid even if the entry is
    // consumed while its animation is running.
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    if (!goals || goals->goalsProgressionDeltas.empty()) return nullptr;
    return goals->goalsProgressionDeltas.front();
}

/// Takes the oldest pending goal delta off both queues; nothing when none is pending.
void ConsumeFirstDelta() {
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    if (!goals || goals->goalsProgressionDeltas.empty()) return;
    // The goals list and the progression manager's queue lose one entry together. Removing from
    // only one would leave later steps paired with the wrong delta.
    goals->goalsProgressionDeltas.erase(goals->goalsProgressionDeltas.begin());
    if (Ref<KivoProgressionManager> progression = KivoProgressionManager::instance())
        progression->DequeueProgressionDeltaQueue();
}
}  // namespace

REFLECT(KivoGoalsController) {
    using C = KivoGoalsController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("_dimmer", &C::_dimmer);
    r.Field("_onlyDimTablet", &C::_onlyDimTablet);
}

// The queue exists from construction on, so most methods use sequencesQueue without a null check.
KivoGoalsController::KivoGoalsController() : sequencesQueue(std::make_unique<KivoWinningSequenceQueue>()) {}

// Defined here because unique_ptr needs the complete KivoWinningSequenceQueue type to delete it,
// and this file includes its header.
KivoGoalsController::~KivoGoalsController() = default;

int KivoGoalsController::NumGoalSlots() const {
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    // Falls back to three slots when there is no goals manager, so the slot loops still have a
    // bound.
    return goals ? goals->numGoalSlots() : 3;
}

// Returns a raw pointer from a temporary shared one. It lives only as long as the manager's set
// holds the goal, so use it at once; code that waits for a timer or animation needs SharedGoalAt.
KivoGoal* KivoGoalsController::GoalAt(bool old, int slot) const { return SharedGoalAt(old, slot).get(); }

// Null means no manager, no such slot or an empty slot; callers treat the three alike.
Shared<KivoGoal> KivoGoalsController::SharedGoalAt(bool old, int slot) const {
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    if (!goals) return nullptr;
    return SharedGoal(old ? goals->oldGoals : goals->currentGoals, slot);
}

// ---- set-up

void KivoGoalsController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI::Init(currentLayout, supportedLayouts);
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    // Read once at set-up. Turning the feature on later does not subscribe the button on layouts
    // that were initialised before.
    const bool newGoalsButton = goals && goals->isNewGoalsButtonFeatureEnabled;
    ForEachLayout([this, newGoalsButton](KivoGoalsElements& e) {
        e.Init();
        e.onButtonDoneClicked.Subscribe({this, &KivoGoalsController::HandleDoneButtonClicked});
        e.onPlayClicked.Subscribe({this, &KivoGoalsController::HandlePlayButtonClicked});
        e.onSkipClicked.Subscribe({this, &KivoGoalsController::HandleSkipButtonClicked});
        e.onInfoButtonClicked.Subscribe({this, [this] { HandleInfoButtonClicked(); }});
        if (newGoalsButton)
            e.onNewGoalsButtonClicked.Subscribe({this, &KivoGoalsController::HandleNewGoalsButtonClicked});
    });
    // The translated prefix is looked up once and kept with its trailing space, so that each
    // countdown refresh only has to append the time.
    timeLeftLabelString = KivoLocalization::Get(TIME_LEFT_LABEL) + " ";
    timeLeftSB.reserve(timeLeftLabelString.size() + 9);
    if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance()) {
        gm->AddFrameRateLimiterBlocker({this, &KivoGoalsController::GoalsFramerateBlocker});
        // Remembers that the blocker was added, since there may be no game manager at this point;
        // RemoveBlocker relies on it.
        blockerRegistered_ = true;
    }
}

void KivoGoalsController::RemoveBlocker() {
    // Runs on dismissal and again on destruction. The flag makes the second call do nothing, and
    // also covers a view destroyed without having been dismissed.
    if (!blockerRegistered_) return;
    blockerRegistered_ = false;
    if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance())
        gm->RemoveFrameRateLimiterBlocker({this, &KivoGoalsController::GoalsFramerateBlocker});
}

void KivoGoalsController::OnDestroyed() {
    RemoveBlocker();
    // The callbacks of these timers capture this controller, so those still pending are stopped
    // before it goes away.
    for (auto* timer : {&fitTimer_, &bonusTimer_, &interruptTimer_})
        if (*timer) (*timer)->Stop();
    if (flipGoalAnimCountdownTimers)
        for (auto& t : *flipGoalAnimCountdownTimers)
            if (t) t->Stop();
    // Needed when the view is destroyed without ViewWillBeDismissed, which otherwise unsubscribes
    // and clears the flag.
    if (newGoalsSubscribed_)
        if (Ref<KivoGoalsManager> goals = KivoGoalsManager::instance())
            goals->onNewGoalsReady.Unsubscribe({this, &KivoGoalsController::OnNewGoalsReady});
    if (sequencesQueue) sequencesQueue->CancelAllSequences(false);
}

// ---- showing

bool KivoGoalsController::WillShowGoalAnimations() const {
    // Looks only at the current set. An award still owed for the old set does not make this true,
    // although ViewWillBeShown queues that one as well.
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    return goals && goals->IsAnyCurrentGoalAwarded() && shouldAwardGoalsIfNeeded;
}

// Plans everything the popup will play, in the order it is enqueued: the old set's award, the flip
// to the new set, then the current set's award, or else a scroll or the tutorial. The old award
// has to come before the flip, because the flip clears the old goals and puts new ones on the
// rows.
void KivoGoalsController::ViewWillBeShown() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    if (ui) {
        ui->DismissToastsOfType(KivoUIManager::ToastType::NewGoals);
        ui->DismissToastsOfType(KivoUIManager::ToastType::GoalProgress);
    }
    FitPopupOnScreenIfNeeded();
    SetButtonsInteractable(false);
    // Drops steps left from an earlier plan so that the new ones start from an empty queue.
    sequencesQueue->CancelAllSequences(false);
    const bool tapToSkip = ui && ui->IsTapToSkipWinAnimEnabled();
    if (tapToSkip) ui->DismissWinAnimationCollectionPopup();

    awardQueuedForOldGoals_ = false;
    if (goals && goals->IsAnyOldGoalAwarded() && shouldAwardGoalsIfNeeded) {
        AddGoalAwardAnimationToSequences(true);
        awardQueuedForOldGoals_ = true;
    }
    if (goals && goals->hasOldGoals()) {
        // The flip is one step and ends when its last row has turned over in the layouts present
        // at the start.
        auto flip = Step([this](Done done) { FlipToNextGoals(done); }, nullptr, true);
        if (tapToSkip) {
            // Only the tap-to-skip mode needs this cleanup. The step is remembered in
            // flipAnimSequence so that OnFlipCleanup can tell whether it was already running when
            // it was cut.
            flip->cleanupAction = [this](bool interrupted) { OnFlipCleanup(interrupted); };
            flipAnimSequence = flip;
        }
        sequencesQueue->Enqueue({flip});
    }
    float failsafe = FAILSAFE_BUTTON_INTERACTABLE_TIMEOUT_DEFAULT;
    // The last part of the plan depends on what is owed. Any award, old or current, hides the skip
    // buttons and selects the award time-out. For example, with an old award and nothing awarded
    // today, the plan is award then flip, with neither scroll nor tutorial.
    if (goals && goals->IsAnyCurrentGoalAwarded() && shouldAwardGoalsIfNeeded) {
        AddGoalAwardAnimationToSequences(false);
        SetSkipButtonsVisible(false);
        failsafe = FAILSAFE_BUTTON_INTERACTABLE_TIMEOUT_AWARD;
    } else if (awardQueuedForOldGoals_) {
        SetSkipButtonsVisible(false);
        failsafe = FAILSAFE_BUTTON_INTERACTABLE_TIMEOUT_AWARD;
    } else if (goals && goals->hasEverShownGoalsTutorial()) {
        sequencesQueue->Enqueue({Step([this](Done done) { ScrollToNextRelevantGoal(done); }, nullptr, true)});
    } else {
        // Without an award, a player who has not yet seen the tutorial gets it here in place of
        // the scroll.
        sequencesQueue->Enqueue({Step(
            [](Done done) {
                if (Ref<KivoUIManager> u = KivoUIManager::instance()) u->ShowGoalsTutorialPopup([done] { done(); });
            },
            nullptr, true)});
    }
    SetNewGoalsButtonsVisible(goals && goals->ShouldShowNewGoalsButton());
    // Guards against a second subscription if the view is shown again before it is dismissed,
    // which would queue two flips for each new set.
    if (goals && !newGoalsSubscribed_) {
        goals->onNewGoalsReady.Subscribe({this, &KivoGoalsController::OnNewGoalsReady});
        newGoalsSubscribed_ = true;
    }
    timeToFailsafeRefresh = failsafe;
    // Zero starts the fail-safe clock in DoUpdate; a negative value means that it is off.
    timeSinceShown = 0;
}

// The queue starts only now, so nothing plays while the popup is still on its way in.
void KivoGoalsController::ViewWasShown() { BeginQueue(); }

void KivoGoalsController::BeginQueue() {
    sequencesQueue->BeginSequences({this, &KivoGoalsController::OnSequencesComplete});
}

void KivoGoalsController::OnSequencesComplete() {
    // Normal end of the lock set in ViewWillBeShown or OnNewGoalsReady.
    SetButtonsInteractable(true);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (ui && ui->IsTapToSkipWinAnimEnabled()) ui->SetTapToSkipVisibility(false, false, 0);
}

// ---- the award

void KivoGoalsController::AddGoalAwardAnimationToSequences(bool isAwardingOldGoals) {
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    if (!goals || !goals->IsAnyGoalAwarded()) return;
    // Marks an award as outstanding from the moment it is queued, not from when it plays. A
    // dismissal before the first step therefore still settles the awards.
    goalAwardSequenceDone = false;
    QueueAwardSteps(isAwardingOldGoals);
}

// Lays out a whole award in advance: show the progression UI, three steps per awarded slot
// (scroll, completion, experience), the bonus, hide the progression UI, level-up, notification
// prompt, and restoring the rows. Two awarded slots with a bonus and no level-up make 1 + 6 + 1 +
// 1 + 1 + 1 = 11 steps.
void KivoGoalsController::QueueAwardSteps(bool old) {
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    const bool tapToSkip = ui && ui->IsTapToSkipWinAnimEnabled();
    const int slots = NumGoalSlots();

    std::vector<int> awarded, unawarded;
    int awardedNormal = 0, seenNormal = 0;
    bool anyNormalInProgress = false;
    // The goals as they stand now: a new day can replace the slots' goals while the award plays.
    std::vector<Shared<KivoGoal>> set;
    for (int slot = 0; slot < slots; ++slot) set.push_back(SharedGoalAt(old, slot));
    for (int slot = 0; slot < slots; ++slot) {
        KivoGoal* goal = set[static_cast<size_t>(slot)].get();
        // An empty slot counts as New, so it lands in the unawarded list and blocks neither the
        // loop nor the bonus by being in progress.
        const State state = goal ? goal->currentGoalState() : State::New;
        (state == State::Awarded ? awarded : unawarded).push_back(slot);
        // Extra goals play their own award steps but don't count towards the bonus.
        if (!goal || goal->isExtraGoal()) continue;
        awardedNormal += state == State::Awarded;
        seenNormal += state == State::AwardedAndSeen;
        anyNormalInProgress = anyNormalInProgress || state == State::InProgress;
    }
    // Dims the other rows straight away, before the queue has begun, so that they don't appear lit
    // at first.
    if (KivoGoalsElements* shown = currentlyDisplayedElement())
        for (int slot : unawarded)
            if (KivoGoalView* row = shown->GetGoalViewAtIndex(slot)) row->SetViewEnabled(false, false);
    // The bonus needs a normal goal awarded now, none in progress, and at least three awarded or
    // already seen. One awarded and two seen gives 1 + 2 = 3, so it plays. Three seen and none
    // awarded does not, because that set has nothing new to celebrate.
    const bool bonus = awardedNormal >= 1 && !anyNormalInProgress && awardedNormal + seenNormal >= 3;

    std::vector<Shared<KivoIWinningSequence>> steps;
    steps.push_back(Step(
        [this, unawarded](Done done) {
            // Set when the step starts, not when it is queued, so that a resize during an earlier
            // flip does not skip that flip.
            awardSequenceRunning = true;
            // Dims the rows again because, when both sets award, the old set's closing step has
            // enabled every row since this plan was made.
            if (KivoGoalsElements* shown = currentlyDisplayedElement())
                for (int slot : unawarded)
                    if (KivoGoalView* row = shown->GetGoalViewAtIndex(slot)) row->SetViewEnabled(false, false);
            Ref<KivoUIManager> u = KivoUIManager::instance();
            if (!u) {
                done();
                return;
            }
            // The step lasts until the progression UI has been shown, since the experience steps
            // need it in place.
            u->ShowProgressionUI(false, [done] { done(); });
        },
        nullptr, false));

    for (int slot : awarded) {
        // First step of a slot: bring its row into view. The scroll receives done directly, so
        // completion waits for it.
        steps.push_back(Step(
            [this, slot](Done done) {
                KivoGoalsElements* shown = currentlyDisplayedElement();
                if (!shown) {
                    done();
                    return;
                }
                shown->ScrollToGoalAtIndex(slot, true, done, false);
            },
            [this, slot](bool interrupted) {
                if (!interrupted) return;
                // The scroll is cancelled on all layouts, as the displayed one may have changed
                // since the step began. The row is then requested again on the layout shown now,
                // without a callback, because the interrupted step no longer needs its done.
                ForEachLayout([slot](KivoGoalsElements& e) { e.CancelScrollToGoalAtIndex(slot, false); });
                if (KivoGoalsElements* shown = currentlyDisplayedElement())
                    shown->ScrollToGoalAtIndex(slot, false, nullptr, false);
            },
            true));

        // Second step of a slot: the row's completion animation, played on the displayed layout
        // only.
        steps.push_back(Step(
            [this, slot](Done done) {
                KivoGoalsElements* shown = currentlyDisplayedElement();
                if (!shown) {
                    done();
                    return;
                }
                shown->AnimateGoalCompletion(slot, done);
                shown->ScrollToGoalAtIndex(slot, false, nullptr, false);
            },
            [this, slot](bool interrupted) {
                if (interrupted)
                    ForEachLayout([slot](KivoGoalsElements& e) { e.CancelAnimateGoalCompletion(slot, false); });
                // Runs after a normal end too. The hidden layouts did not animate, so this is
                // where they get the checked state and stay in line with the visible one.
                ForEachLayout([slot](KivoGoalsElements& e) {
                    if (KivoGoalView* row = e.GetGoalViewAtIndex(slot)) row->SetViewChecked(true);
                    e.SetGoalChecked(slot, true, false);
                });
            },
            true));

        // Third step of a slot: fly its experience to the progression bar. Here the delta is only
        // read; the cleanup removes it, so it is used up once whether the step ends or is cut.
        steps.push_back(Step(
            [this, slot](Done done) {
                KivoGoalsElements* shown = currentlyDisplayedElement();
                if (shown) shown->ScrollToGoalAtIndex(slot, false, nullptr, false);
                Ref<KivoUIManager> u = KivoUIManager::instance();
                Shared<KivoProgressionDelta> delta = FirstDelta();
                KivoGoalView* row = shown ? shown->GetGoalViewAtIndex(slot) : nullptr;
                // Goals awarded before a restart have no pending experience: nothing flies then.
                if (!u || !u->progressionBarController || !delta || !row) {
                    done();
                    return;
                }
                // Clears any earlier progression animation before starting this one, so that two
                // don't run on the bar together.
                u->CancelProgressionAnimations(false, false);
                u->StartProgressionAnimation(
                    row->coinIconTransform() ? row->coinIconTransform() : &row->node().transform(), delta->expAdded,
                    [done] { done(); });
            },
            [this, slot, set, tapToSkip](bool interrupted) {
                // The captured tapToSkip value is the one from planning time, so the whole
                // sequence keeps to one mode.
                if (interrupted)
                    if (Ref<KivoUIManager> u = KivoUIManager::instance())
                        u->CancelProgressionAnimations(false, tapToSkip);
                // Advances the queue for the next slot. The bonus delta is read after those of the
                // slots, so leaving this out would give each later step the amount of the one
                // before it.
                ConsumeFirstDelta();
                // Works on the captured set, not on the manager's. If a new day replaced the goals
                // meanwhile, indexing the manager would mark a fresh goal as seen.
                if (KivoGoal* goal = set[static_cast<size_t>(slot)].get())
                    goal->setCurrentGoalState(State::AwardedAndSeen);
                bool anyStillAwarded = false;
                for (const Shared<KivoGoal>& g : set)
                    if (g) anyStillAwarded |= g->currentGoalState() == State::Awarded;
                // A finished row dims only while another goal in the set still waits. With slots 0
                // and 2 awarded, row 0 dims after its experience step, while row 2 is left lit
                // because none remains.
                if (!anyStillAwarded) return;
                KivoGoalsElements* shown = currentlyDisplayedElement();
                ForEachLayout([slot, shown](KivoGoalsElements& e) {
                    // Only the displayed layout animates the dimming; the hidden ones change at
                    // once.
                    if (KivoGoalView* row = e.GetGoalViewAtIndex(slot)) row->SetViewEnabled(false, &e == shown);
                });
            },
            true));
    }

    // The bonus comes after all slots have been handled, so the front delta should now be the
    // bonus one.
    if (bonus) {
        steps.push_back(Step(
            [this](Done done) {
                KivoGoalsElements* shown = currentlyDisplayedElement();
                if (!shown) {
                    done();
                    return;
                }
                for (const auto& row : shown->goalViews)
                    if (row) row->SetViewEnabled(false, true);
                shown->AnimateBonusAchieved(nullptr);
                // The layout can disappear during the delay. This reference then tests false and
                // the callback ends the step instead of using it.
                Ref<KivoGoalsElements> shownRef(shown);
                if (bonusTimer_) bonusTimer_->Stop();
                // The bonus look gets a head start before its experience flies. The timer is kept
                // in a member so that an interruption or the destruction of the view can stop it.
                bonusTimer_ = KivoTimerManager::instance()->StartCountdownTimer(
                    BONUS_EXPERIENCE_DELAY, {this, [this, shownRef, done](KivoTimerBase&) {
                                                 bonusTimer_ = nullptr;
                                                 Ref<KivoUIManager> u = KivoUIManager::instance();
                                                 Shared<KivoProgressionDelta> delta = FirstDelta();
                                                 if (!u || !u->progressionBarController || !delta || !shownRef) {
                                                     done();
                                                     return;
                                                 }
                                                 u->CancelProgressionAnimations(false, false);
                                                 Transform* from = shownRef->bonusCoinIconTransform();
                                                 u->StartProgressionAnimation(
                                                     from ? from : &shownRef->node().transform(), delta->expAdded,
                                                     [done] { done(); });
                                             }});
            },
            [this](bool interrupted) {
                if (interrupted) {
                    ForEachLayout([](KivoGoalsElements& e) { e.CancelAnimateBonusAchieved(false); });
                    if (Ref<KivoUIManager> u = KivoUIManager::instance()) u->CancelProgressionAnimations(false, false);
                    // Without the stop, the timer would fire after the step was cut and start an
                    // experience animation in the middle of a later step.
                    if (bonusTimer_) bonusTimer_->Stop();
                    bonusTimer_ = nullptr;
                }
                // Fixes the final bonus look on every layout, including those that never animated,
                // and then uses up the bonus delta in both the finished and the interrupted case.
                ForEachLayout([](KivoGoalsElements& e) { e.SetBonusAchieved(true, false, nullptr); });
                ConsumeFirstDelta();
            },
            true));
    }

    steps.push_back(Step(
        [this](Done done) {
            // Set before the progression UI begins to hide. From here on,
            // DoSimpleSkipOfGoalsAnimationsSequence returns early and a dismissal no longer drains
            // the deltas.
            goalAwardSequenceDone = true;
            Ref<KivoUIManager> u = KivoUIManager::instance();
            if (!u) {
                done();
                return;
            }
            u->HideProgressionUI([done] { done(); });
        },
        nullptr, tapToSkip));

    // The level reached is read from the deltas as they stand now. When yesterday's and today's
    // sets both award, only the later sequence shows it, so the rise is announced once.
    const bool levelUpBelongsToLaterSequence =
        old && goals && goals->IsAnyCurrentGoalAwarded() && shouldAwardGoalsIfNeeded;
    if (goals && !goals->goalsProgressionDeltas.empty() && !levelUpBelongsToLaterSequence) {
        // No step has run yet, so front and back span all the pending deltas. If the first starts
        // at level 4 and the last ends at 5, one sequence from 4 to 5 is added; equal levels add
        // none.
        const auto& first = goals->goalsProgressionDeltas.front();
        const auto& last = goals->goalsProgressionDeltas.back();
        if (first && last && first->startingLevel < last->endingLevel)
            steps.push_back(MakeShared<KivoLevelUpSequence>(last->endingLevel, first->startingLevel));
    }

    if (bonus) {
        steps.push_back(Step(
            [](Done done) {
                Ref<KivoGoalsManager> g = KivoGoalsManager::instance();
                KivoDailyGoalsNotificationPrompt* prompt = g ? g->notificationPrompt() : nullptr;
                // AttemptToShow takes over the completion when it returns true. With no prompt, or
                // on a false result, the step ends itself so that the queue is not left waiting.
                if (!prompt || !prompt->AttemptToShow([done] { done(); })) done();
            },
            nullptr, false));
    }

    // Always the last step, and not skippable: it lights the rows again on all layouts and ends
    // the running state that HandleScreenSizeChanged checks.
    steps.push_back(Step(
        [this](Done done) {
            ForEachLayout([](KivoGoalsElements& e) {
                for (const auto& row : e.goalViews)
                    if (row) row->SetViewEnabled(true, true);
            });
            awardSequenceRunning = false;
            goalAwardSequenceDone = true;
            done();
        },
        nullptr, false));
    sequencesQueue->Enqueue(steps);
}

// ---- flip and scroll

void KivoGoalsController::FlipToNextGoals(Delegate<void()> onComplete) {
    // Replaces the displayed goals by the manager's current set, row by row. With no old goals
    // there is nothing to flip and the callback runs at once, which also makes a repeated call
    // harmless after ClearOldGoals.
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    if (!goals || !goals->hasOldGoals()) {
        if (onComplete.isSet()) onComplete();
        return;
    }
    const int slots = NumGoalSlots();
    bool allSeen = true;
    for (int slot = 0; slot < slots; ++slot) {
        KivoGoal* goal = GoalAt(false, slot);
        const bool seen = goal && goal->currentGoalState() == State::AwardedAndSeen;
        // An empty slot counts as not seen and so keeps the bonus off, whereas an extra goal is
        // left out whatever its state.
        if (!goal || !goal->isExtraGoal()) allSeen = allSeen && seen;
        ForEachLayout([slot, seen](KivoGoalsElements& e) { e.SetGoalChecked(slot, seen, true); });
    }
    ForEachLayout([allSeen](KivoGoalsElements& e) { e.SetBonusAchieved(allSeen, true, nullptr); });

    Ref<KivoUIManager> ui = KivoUIManager::instance();
    const bool tapToSkip = ui && ui->IsTapToSkipWinAnimEnabled();
    // Number of layouts expected to report back. It is fixed here so that the count compared later
    // does not shift if layouts are added during the flip.
    const int layoutsAtCall = static_cast<int>(GetInstancedLayouts().size());
    flipCompletions_ = std::make_shared<int>(0);
    for (int slot = 0; slot < slots; ++slot) {
        // Only the last slot reports completion, since its timer is the last to end.
        const bool last = slot == slots - 1;
        // Rows start one after another: slot 0 after zero seconds, slot 1 after one
        // FLIP_STAGGER_SECONDS, slot 2 after two.
        auto timer = KivoTimerManager::instance()->StartCountdownTimer(
            FLIP_STAGGER_SECONDS * static_cast<float>(slot),
            {this, [this, slot, last, layoutsAtCall, onComplete](KivoTimerBase&) {
                 FlipTimerEnded(slot, last, layoutsAtCall, onComplete);
             }});
        // Timers are collected only for tap-to-skip, where OnFlipCleanup has to be able to finish
        // them early.
        if (tapToSkip) {
            if (!flipGoalAnimCountdownTimers)
                flipGoalAnimCountdownTimers = std::make_unique<std::vector<Shared<KivoCountdownTimer>>>();
            flipGoalAnimCountdownTimers->push_back(timer);
        }
    }
    // Old goals can go now because the timer callbacks read only the current set. Clearing them
    // also stops the next showing from queuing this flip again.
    goals->ClearOldGoals();
    if (ui) {
        ui->UpdateGoalsButtonBadgeIfNeeded();
        ui->DismissToastsOfType(KivoUIManager::ToastType::NewGoals);
    }
}

// Starts one row on every layout: scroll to it first, then flip it once the scroll calls back.
void KivoGoalsController::FlipTimerEnded(int slot, bool countCompletions, int layoutsAtCall,
                                         Delegate<void()> onComplete) {
    std::shared_ptr<int> completions = flipCompletions_;
    ForEachLayout([this, slot, countCompletions, layoutsAtCall, onComplete, completions](KivoGoalsElements& e) {
        Ref<KivoGoalsElements> layout(&e);
        e.ScrollToGoalAtIndex(slot, true,
                              {this,
                               [this, layout, slot, countCompletions, layoutsAtCall, onComplete, completions] {
                                   // The layout may have gone while it was scrolling, in which
                                   // case there is no row left to flip.
                                   if (!layout) return;
                                   Done flipped;
                                   if (countCompletions)
                                       flipped = {this, [layoutsAtCall, onComplete, completions] {
                                                      // Counts finished layouts and fires on an exact
                                                      // match, so onComplete runs once. With two layouts,
                                                      // the first brings the counter to 1 and the second
                                                      // to 2, which ends the step.
                                                      if (++*completions == layoutsAtCall && onComplete.isSet())
                                                          onComplete();
                                                  }};
                                   // The goal is fetched when the flip starts, not when the timer
                                   // was set, so the row turns to whatever the slot holds by then.
                                   layout->AnimateFlipToGoal(slot, SharedGoalAt(false, slot), flipped);
                               }},
                              true);
    });
}

void KivoGoalsController::OnFlipCleanup(bool interrupted) {
    if (interrupted) {
        // If the flip is the running step, its timers already exist and only need finishing.
        // Otherwise they have to be created first, and the call below then completes them as well.
        if (sequencesQueue->currWinningSequence().get() != flipAnimSequence.get()) {
            // Cut before it began: nothing will ever run the flip, so run it now.
            SetButtonsInteractable(true);
            FlipToNextGoals(nullptr);
        }
        // Runs the timers' completion now, so an interrupted flip still brings every row to its
        // new goal without the stagger.
        StopAndRunFlipTimers();
    }
    // The timers are finished with, whichever way the step ended. Dropping the list keeps the next
    // flip from running old ones again.
    flipGoalAnimCountdownTimers = nullptr;
}

void KivoGoalsController::StopAndRunFlipTimers() {
    if (!flipGoalAnimCountdownTimers) return;
    // Iterates over a copy, because the completion delegates run inside the loop and may lead to
    // code that changes or resets the member.
    std::vector<Shared<KivoCountdownTimer>> timers = *flipGoalAnimCountdownTimers;
    // Timers that have already stopped are passed over, so a row whose flip has started is not
    // started twice.
    for (auto& t : timers)
        if (t && t->currentState() != KivoTimerBase::States::Stop) t->StopAndCallCompleteDelegate();
}

void KivoGoalsController::ScrollToNextRelevantGoal(Delegate<void()> onComplete) {
    const int slots = NumGoalSlots();
    int target = -1;
    // State comes before position: every slot is tried for InProgress before any is tried for
    // Achieved. With Achieved, New and InProgress in slots 0 to 2, the target is 2.
    for (State wanted : {State::InProgress, State::Achieved}) {
        for (int slot = 0; slot < slots && target < 0; ++slot)
            if (KivoGoal* goal = GoalAt(false, slot); goal && goal->currentGoalState() == wanted) target = slot;
        if (target >= 0) break;
    }
    // Slot 0 needs no scroll, and -1 means that nothing matched.
    if (target > 0)
        ForEachLayout([target](KivoGoalsElements& e) { e.ScrollToGoalAtIndex(target, true, nullptr, false); });
    // Completion does not wait for the scroll, so the buttons can be freed while the list is still
    // moving.
    if (onComplete.isSet()) onComplete();
}

void KivoGoalsController::OnNewGoalsReady() {
    // When a sequence is already playing, the flip just waits its turn in the queue. Otherwise the
    // buttons are locked and the queue restarted; OnSequencesComplete unlocks them again.
    sequencesQueue->Enqueue({Step([this](Done done) { FlipToNextGoals(done); }, nullptr, true)});
    if (sequencesQueue->IsSequencePlaying()) return;
    SetButtonsInteractable(false);
    BeginQueue();
}

// ---- interruptions

void KivoGoalsController::HandleAwardAnimationSequenceInterrupted() {
    // A step that only waits for a zero-second timer. It makes the step after it start from a
    // timer callback and not from inside the resize handling.
    auto wait = MakeShared<KivoSequenceableAction>(
        [this](Done done) {
            if (interruptTimer_) interruptTimer_->Stop();
            interruptTimer_ = KivoTimerManager::instance()->StartCountdownTimer(0, {this, [this, done](KivoTimerBase&) {
                                                                                        interruptTimer_ = nullptr;
                                                                                        done();
                                                                                    }});
        },
        nullptr, false, false);
    // Inserted before the skip, so that the wait is what the queue moves on to when the current
    // step is cut.
    sequencesQueue->InsertAtFront(wait);
    sequencesQueue->SkipSequence();
}

// Ends the award without playing it: cancel the queue, let the manager settle the awards, then
// close the dialog. The cancel comes first so that no step goes on animating goals the manager is
// updating.
void KivoGoalsController::DoSimpleSkipOfGoalsAnimationsSequence() {
    if (goalAwardSequenceDone) return;
    sequencesQueue->CancelAllSequences(true);
    if (Ref<KivoGoalsManager> goals = KivoGoalsManager::instance())
        goals->AwardAndUpdateGoalsDuringSimpleSkipOfGoalsAnimationSequence();
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) {
        // The dialog to close is the one the UI manager holds, which may be another instance than
        // this one.
        if (ui->goalController.get() == this) {
            CloseGoalsDialog();
            return;
        }
        if (ui->goalController) ui->goalController->CloseGoalsDialog();
    }
}

void KivoGoalsController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoMultiLayoutUI::HandleScreenSizeChanged(currentLayout);
    // Restarting the timer folds several resizes in a row into one fit, done from the timer
    // callback and not in the middle of the base class's resize work.
    if (fitTimer_) fitTimer_->Stop();
    fitTimer_ = KivoTimerManager::instance()->StartCountdownTimer(0, {this, [this](KivoTimerBase&) {
                                                                          fitTimer_ = nullptr;
                                                                          FitPopupOnScreenIfNeeded();
                                                                      }});
    if (!awardSequenceRunning) return;
    // The progression bar adapts before the current step is skipped, so that the next experience
    // animation works with the new layout.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance(); ui && ui->progressionBarController)
        ui->progressionBarController->HandleScreenSizeChanged(currentLayout);
    HandleAwardAnimationSequenceInterrupted();
}

// ---- every frame

void KivoGoalsController::DoUpdate(KivoTimeVals timeVals) {
    // The countdown uses real time, so slowing or pausing game time does not hold it back; the
    // fail-safe below uses game time.
    secondsSinceLastTimeSync += timeVals.deltaRealTime();
    approxSecondsToRefreshTime -= timeVals.deltaRealTime();
    // Between syncs the remaining time is estimated by subtracting frame times. It is read again
    // after TIME_SYNC_SECONDS, and also in every frame where the estimate has run out, which picks
    // up the next refresh time as soon as the manager has one.
    if (secondsSinceLastTimeSync > TIME_SYNC_SECONDS || approxSecondsToRefreshTime <= 0) {
        if (Ref<KivoGoalsManager> goals = KivoGoalsManager::instance())
            approxSecondsToRefreshTime =
                static_cast<float>(KivoDateTime::RealTimeUntil(goals->nextGoalRefreshTime()).totalSeconds());
        secondsSinceLastTimeSync = 0;
    }
    UpdateTimeLeftLabel(false);
    sequencesQueue->DoUpdate(timeVals);
    if (timeSinceShown >= 0) {
        timeSinceShown += timeVals.deltaGameTime();
        // Frees the buttons even if a sequence hangs, then goes to -1 so that it acts once per
        // showing. The queue itself keeps running, so the player can close the popup in mid-award.
        if (timeSinceShown >= timeToFailsafeRefresh) {
            SetButtonsInteractable(true);
            timeSinceShown = -1;
        }
    }
}

void KivoGoalsController::UpdateTimeLeftLabel(bool forceUpdate) {
    // Past the refresh the countdown holds at zero until the new set arrives.
    const float left = std::isfinite(approxSecondsToRefreshTime) ? std::max(0.0f, approxSecondsToRefreshTime) : 0.0f;
    // The cap keeps the text at 99 h 59 min 59 s or less (99 × 3600 + 59 × 60 + 59 = 359999) and
    // the float within the range of int.
    const int seconds = static_cast<int>(std::min(left, 359999.0f));
    // Runs every frame but rebuilds the text only when the whole second changes: 12.9 and 12.1
    // both give 12, so the second one returns here.
    if (seconds == prevTimeLeftSeconds && !forceUpdate) return;
    prevTimeLeftSeconds = seconds;
    // assign reuses the buffer reserved in Init, which saves an allocation on each tick.
    timeLeftSB.assign(timeLeftLabelString);
    KivoLocalization::AppendTimeStringHours(seconds, timeLeftSB);
    ForEachLayout([this](KivoGoalsElements& e) { e.SetTimeLeftSB(timeLeftSB); });
}

// ---- buttons

void KivoGoalsController::SetButtonsInteractable(bool interactable) {
    ForEachLayout([interactable](KivoGoalsElements& e) { e.SetAllButtonsInteractable(interactable); });
}

bool KivoGoalsController::HandleBackButtonPressed() {
    KivoGoalsElements* shown = currentlyDisplayedElement();
    // The back key follows the same lock as the done button, so it can't close the popup while
    // that is disabled.
    if (shown && shown->GetDoneButtonInteractable()) CloseGoalsDialog();
    // Reported as handled even when nothing closed, so the press is not passed on.
    return true;
}

void KivoGoalsController::HandleDoneButtonClicked() { CloseGoalsDialog(); }

void KivoGoalsController::CloseGoalsDialog() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissView(this);
    // Calls a copy, because the handler may replace the member or bring about the destruction of
    // this controller while it runs.
    Action done = delOnDoneButtonPressed;
    if (done) done();
}

void KivoGoalsController::HandleInfoButtonClicked() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowGoalsTutorialPopup(nullptr);
}

void KivoGoalsController::HandleNewGoalsButtonClicked() {
    if (Ref<KivoAudioManager> audio = KivoAudioManager::instance(); audio && audio->coreAudioHooks())
        KivoAudioHookExtensions::PlayNullCheck(&audio->coreAudioHooks()->uiButtonRV);
    if (Ref<KivoGoalsManager> goals = KivoGoalsManager::instance()) goals->RefreshGoalsFromNewGoalsButton();
}

void KivoGoalsController::HandlePlayButtonClicked(int goalIndex) {
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    if (!goals) return;
    // No game worth asking about: deal at once. Otherwise the deal is wrapped in an action and
    // handed to a dialog.
    if (!goals->ShouldShowForfeitPromptForGoal(goalIndex)) {
        DealGoalGame(goalIndex);
        return;
    }
    // The dialog can outlive this screen. The reference then tests false and a late confirmation
    // does nothing.
    Action deal = [self = Ref<KivoGoalsController>(this), goalIndex] {
        if (self) self->DealGoalGame(goalIndex);
    };
    // A custom dialog, when one is set, replaces the standard forfeit popup entirely.
    if (delCreateCustomForfeitDialog) {
        delCreateCustomForfeitDialog(deal);
        return;
    }
    // True only when the goal demands a specific deal and the game being played already is a valid
    // one for it; the popup gets this as its second argument.
    const bool redeal =
        goals->IsSpecificDealRequiredForGoalAtIndex(goalIndex) && goals->IsCurrentGameValidForGoalAtIndex(goalIndex);
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowDealForfeitPopup(deal, redeal);
}

// Closes the popup before dealing, so that the new game does not start underneath it. Without a
// goals manager the view still closes, but nothing is dealt and onGoalGameDealt does not run.
void KivoGoalsController::DealGoalGame(int goalIndex) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    if (ui) ui->DismissView(this);
    onCloseToDealGoalGame();
    if (ui) ui->DismissWinAnimationCollectionPopup();
    if (!goals) return;
    // Logged before the deal, while the goal is still in the state in which the player chose it.
    if (KivoGoal* goal = goals->GetActiveGoalAtIndex(goalIndex)) goals->LogGoalAnalyticEvent("GoalScreenStart", *goal);
    goals->DealGameForGoalAtIndex(goalIndex);
    Action dealt = onGoalGameDealt;
    if (dealt) dealt();
}

void KivoGoalsController::HandleSkipButtonClicked(int goalIndex) {
    // The first-skip explanation takes precedence, and one confirmation is enough: a first skip of
    // a goal with progress shows only the information box, whose blue button skips directly.
    if (ShouldShowSkipInfoPrompt())
        ShowSkipInfoPrompt(goalIndex);
    else if (ShouldShowSkipInProgressGoalPrompt(goalIndex))
        ShowSkipInProgressGoalPrompt(goalIndex);
    else
        SkipGoal(goalIndex);
}

bool KivoGoalsController::ShouldShowSkipInfoPrompt() const {
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    // Without a manager this is false, as is the check below, and SkipGoal then returns without
    // doing anything.
    return goals && !goals->hasEverSkippedGoal();
}

bool KivoGoalsController::ShouldShowSkipInProgressGoalPrompt(int goalIndex) const {
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    KivoGoal* goal = goals ? goals->GetActiveGoalAtIndex(goalIndex) : nullptr;
    return goal && goal->HasActiveProgress();
}

void KivoGoalsController::ShowSkipInfoPrompt(int goalIndex) { ShowSkipPrompt(goalIndex, false); }

void KivoGoalsController::ShowSkipInProgressGoalPrompt(int goalIndex) { ShowSkipPrompt(goalIndex, true); }

void KivoGoalsController::ShowSkipPrompt(int goalIndex, bool inProgress) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return;
    using BoxColor = KivoMessageBoxController::ButtonColor;
    // Held by the confirm button's callback, which may run after the screen has gone.
    Ref<KivoGoalsController> self(this);
    // One flag picks image and texts together, so the two variants can't get mixed. The red button
    // has an empty callback: cancelling leaves the goal untouched.
    box->SetTitle(KivoLocalization::Get(inProgress ? SKIP_IN_PROGRESS_TITLE : SKIP_INFO_TITLE))
        .SetImage(inProgress ? SKIP_IN_PROGRESS_IMAGE : SKIP_INFO_IMAGE)
        .SetMainText(KivoLocalization::Get(inProgress ? SKIP_IN_PROGRESS_TEXT : SKIP_INFO_TEXT))
        .SetButton1(KivoLocalization::Get(CANCEL), {}, BoxColor::Red)
        .SetButton2(
            KivoLocalization::Get(inProgress ? SKIP_IN_PROGRESS_CONFIRM : SKIP_INFO_CONFIRM),
            [self, goalIndex] {
                if (self) self->SkipGoal(goalIndex);
            },
            BoxColor::Blue);
    ui->ShowMessageBox(box);
}

void KivoGoalsController::SkipGoal(int goalIndex) {
    bool scrolling = false;
    // A skip asked for while any layout scrolls is dropped, not postponed, so that two
    // scroll-and-flip runs don't overlap.
    ForEachLayout([&scrolling](KivoGoalsElements& e) { scrolling = scrolling || e.IsScrolling(); });
    if (scrolling) return;
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    if (!goals) return;
    // The manager has to replace the goal first, because ScrollAndFlipRow reads the current set
    // when its scroll ends.
    goals->SkipGoalAtIndex(goalIndex);
    ScrollAndFlipRow(goalIndex);
}

// Single-row counterpart of FlipTimerEnded. It needs no stagger and no completion count, since
// nothing in the queue waits for it.
void KivoGoalsController::ScrollAndFlipRow(int goalIndex) {
    ForEachLayout([this, goalIndex](KivoGoalsElements& e) {
        Ref<KivoGoalsElements> layout(&e);
        e.ScrollToGoalAtIndex(goalIndex, true,
                              {this,
                               [this, layout, goalIndex] {
                                   if (layout)
                                       layout->AnimateFlipToGoal(goalIndex, SharedGoalAt(false, goalIndex), nullptr);
                               }},
                              false);
    });
}

// ---- fan-out

void KivoGoalsController::SetSkipButtonsVisible(bool visible) {
    // Like the setters below, goes to every layout and not just the displayed one, so that the
    // state is already right when the screen size brings up another.
    ForEachLayout([visible](KivoGoalsElements& e) { e.SetSkipButtonsVisible(visible); });
}

void KivoGoalsController::SetPlayButtonsVisible(bool visible) {
    ForEachLayout([visible](KivoGoalsElements& e) { e.SetPlayButtonsVisible(visible); });
}

void KivoGoalsController::SetNewGoalsButtonsVisible(bool visible) {
    ForEachLayout([visible](KivoGoalsElements& e) { e.SetNewGoalsButtonsVisible(visible); });
}

void KivoGoalsController::SetTMPSpriteAssetForDescText(const Shared<SpriteSheet>& spriteAsset) {
    ForEachLayout([&spriteAsset](KivoGoalsElements& e) { e.SetTMPSpriteAssetForDescText(spriteAsset); });
}

void KivoGoalsController::ReloadGoalView() {
    ForEachLayout([](KivoGoalsElements& e) { e.ReloadGoalView(); });
}

void KivoGoalsController::EnableGoalViews() {
    ForEachLayout([](KivoGoalsElements& e) {
        // Lights the rows at once, unlike the award's closing step, which animates them.
        for (const auto& row : e.goalViews)
            if (row) row->SetViewEnabled(true, false);
    });
}

void KivoGoalsController::CancelGoalFlipTweens() {
    ForEachLayout([](KivoGoalsElements& e) { e.StopAllGoalFlipTweeners(); });
}

// ---- dismissal

void KivoGoalsController::ViewWillBeDismissed() {
    // Settles the view before it leaves: it detaches from the managers, empties the queue, marks
    // unshown awards as seen and locks the buttons. The badge update comes last so that it
    // reflects those marks.
    RemoveBlocker();
    if (newGoalsSubscribed_) {
        if (Ref<KivoGoalsManager> goals = KivoGoalsManager::instance())
            goals->onNewGoalsReady.Unsubscribe({this, &KivoGoalsController::OnNewGoalsReady});
        newGoalsSubscribed_ = false;
    }
    // Cancelled before the deltas are drained, so that no step is left to read one that has been
    // removed.
    sequencesQueue->CancelAllSequences(false);
    if (!goalAwardSequenceDone) {
        // Closed before the award ended (the fail-safe frees Done): what it had still to show counts as
        // seen, so that no stale delta is read by the next award.
        if (Ref<KivoGoalsManager> goals = KivoGoalsManager::instance()) {
            while (!goals->goalsProgressionDeltas.empty()) ConsumeFirstDelta();
            goals->MarkAllAwardedGoalsAsShown();
        }
        // Leaves the flags as a finished award would, so a later resize or simple skip finds
        // nothing to interrupt.
        goalAwardSequenceDone = true;
        awardSequenceRunning = false;
    }
    // Prevents a second press on done or play while the popup is on its way out.
    SetButtonsInteractable(false);
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->UpdateGoalsButtonBadgeIfNeeded();
}

// The popup is not reused: its node is destroyed once it has left the screen, and OnDestroyed
// stops what is still pending.
void KivoGoalsController::ViewWasDismissed() { Destroy(&node()); }

// ---- layout

KivoPresentationParams* KivoGoalsController::GetPresentationParams() {
    // Presentation is decided by the displayed layout; null when none is displayed.
    KivoGoalsElements* shown = currentlyDisplayedElement();
    return shown ? shown->GetPresentationParams() : nullptr;
}

Transform* KivoGoalsController::GetPresentationTarget() {
    KivoGoalsElements* shown = currentlyDisplayedElement();
    return shown ? shown->GetPresentationTarget() : nullptr;
}

void KivoGoalsController::FitPopupOnScreenIfNeeded() {
    KivoGoalsElements* shown = currentlyDisplayedElement();
    auto* screen = node().transformAs<RectTransform>();
    auto* target = shown && shown->GetPresentationTarget()
                       ? dynamic_cast<RectTransform*>(shown->GetPresentationTarget())
                       : nullptr;
    if (!screen || !target) return;
    // Puts back the height saved by an earlier shrink before measuring, so that a screen which has
    // grown gets the full popup again. A value of zero or less means that nothing has been saved.
    if (shown->originalSizeDeltaY > 0) RectTransformExtensions::SetSizeDeltaY(*target, shown->originalSizeDeltaY);
    if (!RectExtensions::Contains(screen->rect(), target->rect())) {
        // The original height is saved before it is overwritten. A popup of 900 on a screen of 800
        // stores 900 and becomes 800; when the screen grows to 1000, it returns to 900 and is left
        // alone.
        shown->originalSizeDeltaY = target->sizeDelta().y;
        RectTransformExtensions::SetSizeDeltaY(*target, screen->rect().height);
    }
}
