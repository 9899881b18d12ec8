/*
 * Feeds game events to the current goals, pays experience when a won game completes them, and
 * turns the results into analytics events, toasts and deals. Each goal judges the moves and wins
 * handed to it, and one that reaches Achieved triggers an event that leads to a progress toast.
 * Payment waits for GameWon, which moves Achieved goals to Awarded and queues the resulting
 * progression deltas in goalsProgressionDeltas. The game event handlers also notify the
 * achievement manager, whether or not daily goals are available. Toast callbacks can run later, so
 * those that use this object check a life token first.
 */
#include "goals/daily/KivoGoalsManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/conversion/KivoConversionValueAnalytics.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "connected/gameservices/KivoSocialAchievementManager.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "goals/progression/KivoProgressionManager.h"
#include "goals/screens/KivoGoalsController.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoPlayMenuController.h"
#include "ui/views/KivoToastManager.h"
#include "ui/views/KivoToastVariants.h"
#include "ui/views/KivoViewInterfaces.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/localization/KivoLocalization.h"

namespace {
constexpr LocKey::Kivo NEW_GOALS_TOAST_TEXT = LocKey::KivoKey("GOALS_NEW_GOALS_TOAST");
constexpr LocKey::Kivo COMPLETE_A_GAME_FORMAT = LocKey::KivoKey("GOALS_COMPLETE_A_GAME_FORMAT");
constexpr float GOAL_TOAST_SECONDS = 4.0f;

std::string TrueFalse(bool value) { return value ? "True" : "False"; }
}  // namespace

// ---- game events

bool KivoGoalsManager::ShouldGoalsProcessCurrentGameState() const {
    // Moves shown by a replay must not count toward goals. A true result also proves that the game
    // logic exists, so callers use CurrentGameLogic() afterwards without a null check.
    KivoGameLogic* logic = CurrentGameLogic();
    return logic && logic->IsGameInProgress() && !logic->IsGameBeingReplayed();
}

// Passes true as the flag to the goals, as SkipGoalAtIndex does for a replacement goal, while the
// two move handlers pass false. DoFirstUpdate calls this straight after its refresh, so goals just
// rolled are tested against a game already running.
void KivoGoalsManager::EvaluateGoals() {
    if (AreDailyGoalsAvailable() && ShouldGoalsProcessCurrentGameState()) {
        KivoGameLogic* logic = CurrentGameLogic();
        for (const auto& g : currentGoals)
            if (g) g->ProcessCurrentGameState(logic, true);
    }
    if (Ref<KivoSocialAchievementManager> achievements = KivoSocialManager::achievementInstance())
        achievements->EvaluateAchievements();
}

// MoveRecorded and MovePerformed split the goals between them by onlyEvaluatePostMovePerformed(),
// so a goal is processed in exactly one of the two. Dropping the test from either would process
// some goals twice when a move raises both events.
void KivoGoalsManager::MoveRecorded() {
    if (AreDailyGoalsAvailable() && ShouldGoalsProcessCurrentGameState()) {
        KivoGameLogic* logic = CurrentGameLogic();
        for (const auto& g : currentGoals)
            if (g && !g->onlyEvaluatePostMovePerformed()) g->ProcessCurrentGameState(logic, false);
    }
    if (Ref<KivoSocialAchievementManager> achievements = KivoSocialManager::achievementInstance())
        achievements->MoveRecorded();
}

void KivoGoalsManager::MovePerformed() {
    if (AreDailyGoalsAvailable() && ShouldGoalsProcessCurrentGameState()) {
        KivoGameLogic* logic = CurrentGameLogic();
        for (const auto& g : currentGoals)
            if (g && g->onlyEvaluatePostMovePerformed()) g->ProcessCurrentGameState(logic, false);
    }
    if (Ref<KivoSocialAchievementManager> achievements = KivoSocialManager::achievementInstance())
        achievements->MovePerformed();
}

void KivoGoalsManager::GameDealt() {
    if (AreDailyGoalsAvailable()) {
        // _isCurrDealFromGoals has to survive the deal that DealGameForGoal starts, but not a
        // later one. wasDealStartedFromGoals is a one-shot mark for this: it spares the flag once
        // and is cleared here, so the next deal made another way resets the flag.
        if (!wasDealStartedFromGoals) _isCurrDealFromGoals = false;
        wasDealStartedFromGoals = false;
        for (const auto& g : currentGoals)
            if (g) g->ProcessGameDealt();
    }
    if (Ref<KivoSocialAchievementManager> achievements = KivoSocialManager::achievementInstance())
        achievements->GameDealt();
}

void KivoGoalsManager::GameWon() {
    if (AreDailyGoalsAvailable()) {
        // The counter goes up before the award pass because the GoalCompleted event reports it: a
        // goal at 2 before this win is reported with 3 games. Achieved goals are included because
        // move processing can complete a goal before the game itself is won.
        for (const auto& g : currentGoals)
            if (g && (g->currentGoalState() == KivoGoal::GoalState::InProgress ||
                      g->currentGoalState() == KivoGoal::GoalState::Achieved))
                ++g->numGamesCompletedWhileInProgress;
        KivoGameLogic* logic = CurrentGameLogic();
        // Runs before the award pass so that a goal which becomes Achieved only through this win
        // is paid for it at once.
        for (const auto& g : currentGoals)
            if (g) g->ProcessGameWon(logic);
        ProcessCompletedGoalsOnGameWon();
        _isCurrDealFromGoals = false;
    }
    if (Ref<KivoSocialAchievementManager> achievements = KivoSocialManager::achievementInstance())
        achievements->GameWon();
}

// Pays nothing: the award pass runs only from GameWon, so a goal still Achieved after a loss waits
// for a later win.
void KivoGoalsManager::GameLost(bool isReplayingSameDeal) {
    if (AreDailyGoalsAvailable()) {
        KivoGameLogic* logic = CurrentGameLogic();
        for (const auto& g : currentGoals)
            if (g) g->ProcessGameLost(logic, isReplayingSameDeal);
        _isCurrDealFromGoals = false;
    }
    if (Ref<KivoSocialAchievementManager> achievements = KivoSocialManager::achievementInstance())
        achievements->GameLost(false);
}

// ---- awards

void KivoGoalsManager::ProcessCompletedGoalsOnGameWon() {
    // AwardGoal uses the progression manager without a null check, so this return protects it too.
    // Goals then keep their Achieved state and can be paid after a later win.
    Ref<KivoProgressionManager> progression = KivoProgressionManager::instance();
    if (!progression) return;
    int alreadyAwarded = 0, awardedNow = 0;
    Shared<KivoGoal> extra;
    for (const auto& g : currentGoals) {
        if (!g) continue;
        // The extra goal is set aside because it does not count toward the three-goal bonus.
        // Paying it after the loop also puts its delta behind those of the normal goals.
        if (g->isExtraGoal()) {
            extra = g;
            continue;
        }
        // The comparison depends on the enum order: AwardedAndSeen has to stay after Awarded, or
        // goals paid and shown earlier would drop out of the bonus count.
        if (g->currentGoalState() >= KivoGoal::GoalState::Awarded) {
            ++alreadyAwarded;
        } else if (g->currentGoalState() == KivoGoal::GoalState::Achieved) {
            AwardGoal(*g, g->xpAwarded());
            ++awardedNow;
        }
    }
    if (extra && extra->currentGoalState() == KivoGoal::GoalState::Achieved)
        AwardGoal(*extra, extra->xpAwarded() + extra->extraXpBonus());
    // The bonus needs at least one award from this win, so it is not paid again on later wins of
    // the same day. With two goals paid earlier and one now, 2 + 1 reaches 3 and pays; with three
    // paid earlier and none now, nothing happens.
    if (awardedNow > 0 && alreadyAwarded + awardedNow >= 3) {
        // The clamp comes before the cast because a negative int turned into uint32_t wraps to a
        // huge award: -1 would become 4294967295.
        if (Shared<KivoProgressionDelta> delta =
                progression->AddExpToPlayer(uint32_t(std::max(0, _bonusExperience)), true, true))
            goalsProgressionDeltas.push_back(delta);
        totalXPEarnedFromGoals += _bonusExperience;
        ++numTimesBonusEarned;
        KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "BonusCompleted",
                                       "progression_goalscompletedbonus", Format("{0}", numTimesBonusEarned));
        if (Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance())
            analytics->conversionAnalytics()->LogEvent(KivoConversionEventType::BonusCompleted, numTimesBonusEarned);
    }
}

// Precondition: the progression manager exists, which the award pass has checked. The state moves
// to Awarded first, so another award pass will not pay the same goal again.
void KivoGoalsManager::AwardGoal(KivoGoal& goal, int experience) {
    goal.setCurrentGoalState(KivoGoal::GoalState::Awarded);
    if (Shared<KivoProgressionDelta> delta =
            KivoProgressionManager::instance()->AddExpToPlayer(uint32_t(std::max(0, experience)), true, true))
        goalsProgressionDeltas.push_back(delta);
    // The statistics are updated before the conversion event below, whose value is
    // numTotalGoalsWon(); that total then includes this goal.
    UpdateGoalCompletedStatistics(goal);
    ReportGoalCompletedFromGameWon(goal);
    if (Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance())
        analytics->conversionAnalytics()->LogEvent(KivoConversionEventType::GoalCompleted, numTotalGoalsWon());
}

void KivoGoalsManager::ReportGoalCompletedFromGameWon(const KivoGoal& goal) {
    LogGoalAnalyticEvent("GoalCompleted", goal, AddParamsToDictionaryForGoalCompletedEvent(goal));
}

void KivoGoalsManager::UpdateGoalCompletedStatistics(const KivoGoal& goal) {
    // Has to add up to the experience that the award pass gives AwardGoal. An extra goal worth 100
    // with a bonus of 50 is paid as 150 and counted here as 100, then 50.
    totalXPEarnedFromGoals += goal.xpAwarded();
    if (goal.isExtraGoal()) {
        ++numExtraGoalsWon;
        totalXPEarnedFromGoals += goal.extraXpBonus();
        return;
    }
    // Wins are counted by the goal's own difficulty, not by its slot: a Medium goal in the third
    // slot raises the medium count. HandleGoalWasSkipped counts skips by slot instead.
    switch (goal.difficulty) {
        case KivoGoal::GoalDifficulty::Easy:
            ++numEasyGoalsWon;
            break;
        case KivoGoal::GoalDifficulty::Medium:
            ++numMediumGoalsWon;
            break;
        case KivoGoal::GoalDifficulty::Hard:
            ++numHardGoalsWon;
            break;
    }
}

// Returns true only if the queued deltas, taken from first to last, end on a higher level than
// they began. A true result has a side effect: the first delta is replaced by one that starts at
// startingLevel.
bool KivoGoalsManager::ShouldSkipFirstSequenceIfGoalsWillLevelUp(uint32_t startingLevel) {
    if (!IsGoalsEnabled() || !AreGoalsAvailable() || !allowSkipFirstLevelUpIfGoalsWillLevel()) return false;
    if (goalsProgressionDeltas.empty()) return false;
    const auto& first = goalsProgressionDeltas.front();
    const auto& last = goalsProgressionDeltas.back();
    if (!first || !last || first->startingLevel >= last->endingLevel) return false;
    // The delta is shared, so it is copied and the copy changed; other holders of the original
    // keep the starting level they were given.
    auto copy = MakeShared<KivoProgressionDelta>(*first);
    copy->startingLevel = startingLevel;
    goalsProgressionDeltas.front() = copy;
    return true;
}

void KivoGoalsManager::AwardAndUpdateGoalsDuringSimpleSkipOfGoalsAnimationSequence() {
    Ref<KivoProgressionManager> progression = KivoProgressionManager::instance();
    // Each delta dropped here is matched by one dequeue in the progression manager, which keeps
    // the two queues in step.
    while (!goalsProgressionDeltas.empty()) {
        goalsProgressionDeltas.erase(goalsProgressionDeltas.begin());
        if (progression) progression->DequeueProgressionDeltaQueue();
    }
    isSkippingGoalAwardSequence = true;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) {
        if (ui->goalController) ui->goalController->CancelGoalFlipTweens();
        ui->HideProgressionUI();
    }
    // With no deltas left to animate, goals still Awarded are moved to AwardedAndSeen so that
    // their award does not count as unseen.
    MarkAllAwardedGoalsAsShown();
}

// ---- analytics

void KivoGoalsManager::LogGoalAnalyticEvent(const std::string& eventName, const KivoGoal& goal,
                                            std::map<std::string, std::string> parameters) {
    AnalyticsParams params;
    for (auto& [k, v] : parameters) params.Set(k, v);
    params.Set("Goal ID", Format("{0}", goal.goalID()));
    params.Set("Difficulty", std::string(EnumName(goal.difficulty)));
    params.Set("progression_goaleasetype", goal.isEased ? "eased" : "uneased");
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, eventName, params);
}

std::map<std::string, std::string> KivoGoalsManager::AddParamsToDictionaryForGoalCompletedEvent(const KivoGoal& goal) {
    return {{"parameter_ftue_goals", TrueFalse(goal.isStarterGoal())},
            {"goal_games", Format("{0}", goal.numGamesCompletedWhileInProgress)}};
}

void KivoGoalsManager::AddGoalsParameters(std::map<std::string, std::string>& parameters) {
    // The progress figures are added only while daily goals are available, whereas the two
    // settings below are reported in either case.
    if (AreDailyGoalsAvailable()) {
        parameters["progression_goalscompletedeasy"] = Format("{0}", numEasyGoalsWon);
        parameters["progression_goalscompletedmedium"] = Format("{0}", numMediumGoalsWon);
        parameters["progression_goalscompletedhard"] = Format("{0}", numHardGoalsWon);
        parameters["progression_goalscompletedextra"] = Format("{0}", numExtraGoalsWon);
        parameters["progression_goalsreplaced"] = Format("{0}", numTotalGoalsSkipped());
        parameters["progression_goalscompletedtotal"] = Format("{0}", numTotalGoalsWon());
        parameters["progression_goalsxp"] = Format("{0}", totalXPEarnedFromGoals);
        parameters["progression_goalscompletedbonus"] = Format("{0}", numTimesBonusEarned);
    }
    parameters["setting_goalanimations"] = TrueFalse(_goalAnimationsEnabled);
    parameters["setting_goalnotifications"] = TrueFalse(_goalNotificationsEnabled);
}

std::string KivoGoalsManager::GetCompleteAGameDescriptionFormat() {
    return KivoLocalization::Get(COMPLETE_A_GAME_FORMAT);
}

// ---- toasts

void KivoGoalsManager::AttemptShowNewGoalsToast() {
    // Runs on onNewGoalsReady, inside the refresh, so both suppressing flags still hold the values
    // set for that refresh.
    if (_goalAnimationsEnabled && !_goalsRefreshedFromNewGoalsButton && !suppressToastsThisRefresh_) {
        if (Ref<KivoTimerManager> timers = KivoTimerManager::instance()) {
            timers->StartCountdownTimer(GetNewGoalsToastDelay(),
                                        {this, [this](KivoTimerBase&) { ShowNewGoalsToast({}); }});
            // Marked as queued only once a timer has been started; ShowNewGoalsToast clears it
            // again when the toast appears or when there is no toast manager.
            _isNewGoalsToastQueued = true;
        }
    }
    // Cleared on every call, toast or not, so that a refresh made with the button silences only
    // its own toast and not the next daily one.
    _goalsRefreshedFromNewGoalsButton = false;
}

void KivoGoalsManager::ShowNewGoalsToast(std::function<void()> onDismissed) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoToastManager* toasts = ui ? ui->toastManager() : nullptr;
    if (!toasts) {
        _isNewGoalsToastQueued = false;
        return;
    }
    // The toast can outlast this manager. The token is captured by value, so the callbacks can
    // test it before they touch the object.
    auto life = lifeToken();
    auto tapped = [life] {
        if (!life->alive) return;
        KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "goalToastTap");
        if (Ref<KivoGoalsManager> m = instance()) m->ShowGoals();
    };
    // Uses neither this nor the token, so the badge update and the caller's callback still run if
    // the manager has gone by the time the toast closes.
    auto dismissed = [onDismissed = std::move(onDismissed)] {
        if (Ref<KivoUIManager> u = KivoUIManager::instance()) u->UpdateGoalsButtonBadgeIfNeeded();
        if (onDismissed) Guarded("KivoGoalsManager.NewGoalsToastDismissed", onDismissed);
    };
    auto showing = [life, this] {
        if (life->alive) _isNewGoalsToastQueued = false;
    };
    // The dedicated goal toast view has no tap action of its own.
    KivoToastConfig::Action onTap;
    if (!ui->UsesNewGoalToastView()) onTap = tapped;
    auto config = std::make_shared<KivoToastConfig>(KivoLocalization::Get(NEW_GOALS_TOAST_TEXT), ToastImages::None,
                                                    GOAL_TOAST_SECONDS, onTap, dismissed, true, showing);
    config->canBeDismissedEarly = false;
    toasts->EnqueueToast(KivoToastManager::ToastType::NewGoals, config);
}

void KivoGoalsManager::HandleGoalStateChanged(KivoGoalBase* goal) {
    // The event carries the base type, so the cast filters out anything that is not a KivoGoal; a
    // null pointer also ends here. Other state changes, such as Awarded, are ignored.
    auto* g = dynamic_cast<KivoGoal*>(goal);
    if (g && g->currentGoalState() == KivoGoal::GoalState::Achieved) onGoalWasAchieved.Trigger(g);
}

// Goals judged only at game over get no progress toast, and neither do goals completed during a
// multiplayer match. With no game logic the match test is passed over and the toast is allowed.
bool KivoGoalsManager::ShouldShowGoalsProgressToast(const KivoGoal& goal) const {
    if (suppressToastsThisRefresh_ || goal.onlyEvaluateOnGameOver() || !_goalAnimationsEnabled) return false;
    KivoGameLogic* logic = CurrentGameLogic();
    return !(logic && logic->IsPlayingMultiplayerMatch());
}

void KivoGoalsManager::ShowGoalsProgressToast(KivoGoal* goal) {
    if (!goal || !ShouldShowGoalsProgressToast(*goal)) return;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoToastManager* toasts = ui ? ui->toastManager() : nullptr;
    if (!toasts) return;
    // The toast is given a slot number that starts at 1: the goal at index 2 gets 3. It stays 0
    // for a goal that is not among the current ones.
    int slot = 0;
    for (size_t i = 0; i < currentGoals.size(); ++i)
        if (currentGoals[i].get() == goal) slot = int(i) + 1;
    auto config = std::make_shared<KivoGoalProgressToastConfig>(goalsProgressToastText, slot, goal, GOAL_TOAST_SECONDS,
                                                                KivoToastConfig::Action{}, KivoToastConfig::Action{},
                                                                [] { OnShowingGoalsToast(); });
    config->canBeDismissedEarly = false;
    toasts->EnqueueToast(KivoToastManager::ToastType::GoalProgress, config);
}

void KivoGoalsManager::OnShowingGoalsToast() {
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    if (audio && audio->coreAudioHooks())
        KivoAudioHookExtensions::PlayNullCheck(&audio->coreAudioHooks()->goalProgressToast);
}

// ---- deals for goals and the reminder link

void KivoGoalsManager::DealGameForGoalAtIndex(int index) {
    if (index < 0 || index >= numGoalSlots()) return;
    DealGameForGoal(GetActiveGoalAtIndex(index));
}

void KivoGoalsManager::DealGameForGoal(KivoGoal* goal) {
    KivoGameLogic* logic = CurrentGameLogic();
    if (!goal || !logic) return;
    std::vector<KivoDealDescription> descriptions = goal->GetRequiredDealDescriptions();
    logic->SetLastKnownEntryPoint("Goal");
    // A goal that asks for no particular deal leaves the choice to the topmost screen with deal
    // preferences. If that screen deals, the method ends before the two flags are set, so the game
    // is not marked as dealt from goals.
    if (descriptions.empty())
        if (Ref<KivoUIManager> ui = KivoUIManager::instance())
            if (KivoIDealPreferenceUI* screen = ui->GetTopmostDealPreferenceUI();
                screen && screen->DealDefaultGameForScreen())
                return;
    // Both flags are set before the deal, because GameDealt reads them and would otherwise clear
    // _isCurrDealFromGoals.
    _isCurrDealFromGoals = true;
    wasDealStartedFromGoals = true;
    logic->DealGameForDealDescription(KivoDealDescription::GetCombinedDealDescription(descriptions));
}

// Wait is returned for a state that can still change, such as no UI yet or another view on top.
// Cancel is returned where opening the screen has no point: goals are off or the goals screen is
// already on top.
LinkStatus KivoGoalsManager::AttemptHandleLink(const PendingLink&, HandlingContext) {
    if (!IsGoalsEnabled()) return LinkStatus::Cancel;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) return LinkStatus::Wait;
    if (KivoIPresentableUIView* top = ui->GetTopDisplayedView()) {
        if (dynamic_cast<KivoGoalsController*>(top)) return LinkStatus::Cancel;
        // The play menu is the one view that does not hold the link back; it is dismissed below
        // once the UI has agreed to the move.
        if (!dynamic_cast<KivoPlayMenuController*>(top)) return LinkStatus::Wait;
    }
    LinkStatus gate = ui->CanDeepLinkToView();
    if (gate != LinkStatus::Handle) return gate;
    ui->DismissPlayMenu();
    ShowGoals();
    return LinkStatus::Handle;
}
