/*
 * Owns the daily goal set: it rolls goals for each slot, replaces them when the refresh time comes
 * or the player skips one, and saves and loads them with their counters. currentGoals and oldGoals
 * are parallel lists indexed by slot; a refresh moves the current set into the old one, and the
 * set that was there is destroyed. DoUpdate counts down to _nextGoalRefreshTime with frame time
 * and corrects itself from the clock, while the refresh makes the final decision. OnCreated must
 * run before LoadMyData, because it sizes and empties both lists.
 */
#include "goals/daily/KivoGoalsManager.h"

#include <algorithm>
#include "goals/screens/KivoGoalsController.h"

#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/deals/KivoStatistics.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "goals/progression/KivoProgressionManager.h"
#include "services/notifications/KivoNotificationManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoToastManager.h"
#include "util/localization/KivoLocalization.h"

namespace {
constexpr LocKey::Kivo PROGRESS_TOAST_TEXT = LocKey::KivoKey("GOALS_PROGRESS_TOAST");
// Used by ResetToFTUE as a timer value that no real countdown reaches.
constexpr float MAX_FLOAT = std::numeric_limits<float>::max();

// Saving and loading both build their keys from these helpers, so changing a format loses the
// goals in existing saves. The type key holds the goal's name, which is needed to create the
// object before its own data can be read from under the prefix.
std::string CurrentPrefix(int slot) { return Format("KivoGoalsManager.CurrentGoals.Slot{0}.", slot); }
std::string CurrentTypeKey(int slot) { return Format("KivoGoalsManager.CurrentGoals.Slot{0}.TypeID", slot); }
std::string OldPrefix(int slot) { return Format("KivoGoalsManager.OldGoals.Slot{0}.", slot); }
std::string OldTypeKey(int slot) { return Format("KivoGoalsManager.OldGoals.Slot{0}.TypeID", slot); }

// Looks at the next starter goal without using it up. No list or an index past the end gives null,
// which IsTemplateInCurrentSlot treats as not held.
const KivoGoal* PeekStarter(const std::vector<Shared<KivoGoal>>* list, int index) {
    return list && index >= 0 && index < int(list->size()) ? (*list)[size_t(index)].get() : nullptr;
}
}  // namespace

REFLECT(KivoGoalsManager) {
    r.Field("bonusExperience", &KivoGoalsManager::_bonusExperience);
    r.Field("goalLibrary", &KivoGoalsManager::_goalLibrary);
    r.Field("extraGoalEnabled", &KivoGoalsManager::extraGoalEnabled);
    r.Field("notificationHour", &KivoGoalsManager::notificationHour);
    r.Field("goalsProgressToastText", &KivoGoalsManager::goalsProgressToastText);
    r.Field("isNewGoalsButtonFeatureEnabled", &KivoGoalsManager::isNewGoalsButtonFeatureEnabled);
    r.Op("RefreshGoalsFromNewGoalsButton", &KivoGoalsManager::RefreshGoalsFromNewGoalsButton);
    r.Op("ShowGoals", &KivoGoalsManager::ShowGoals);
}

// ---- creation and ticking

void KivoGoalsManager::OnCreated() {
    KivoSingletonManagerBehaviour<KivoGoalsManager>::OnCreated();
    // Both lists get the same size because a refresh moves goals between them by index. LoadGoals
    // also loops over these sizes, so lists left empty here would load nothing.
    currentGoals.assign(size_t(numGoalSlots()), nullptr);
    oldGoals.assign(size_t(numGoalSlots()), nullptr);
    starterGoals = std::make_unique<KivoStarterGoalsController>(_goalLibrary ? _goalLibrary->starterGoals : nullptr);
    // These two subscriptions connect the logic to the toasts: a finished refresh leads to the new
    // goals toast, an achieved goal to the progress toast.
    onNewGoalsReady.Subscribe({this, &KivoGoalsManager::AttemptShowNewGoalsToast});
    onGoalWasAchieved.Subscribe({this, &KivoGoalsManager::ShowGoalsProgressToast});
    if (goalsProgressToastText.empty()) goalsProgressToastText = KivoLocalization::Get(PROGRESS_TOAST_TEXT);
    // Answers the flag that the reminders carry. ViewDismissed is among the contexts, which suits
    // AttemptHandleLink, as it answers Wait while another view is on top.
    KivoLinkManager::RegisterLinkHandler(
        this, LinkType::Notification, NOTIFICATION_FLAG,
        HandlingContext(int32_t(HandlingContext::LinkReceived) | int32_t(HandlingContext::ViewDismissed) |
                        int32_t(HandlingContext::InterruptStartupPrompts)),
        LinkUsageLimit::Unlimited);
}

void KivoGoalsManager::DoFirstUpdate() {
    if (IsGoalsEnabled()) {
        // The refresh comes first so that EvaluateGoals works on today's set and not on goals that
        // are about to be replaced.
        RefreshGoalsIfNeeded(false);
        EvaluateGoals();
    }
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance())
        notifications->RegisterNotificationProvider(this);
    VerifyNotificationsEligibility();
    MarkAllAwardedGoalsAsShown();
}

// The countdown is only an estimate built from frame times, so it is set again from the clock
// after more than 10 seconds or when it runs out. If it runs out 0.3 seconds early, the refresh
// finds nothing due, the countdown is set back to 0.3 and the attempt is repeated.
void KivoGoalsManager::DoUpdate(KivoTimeVals timeVals) {
    float d = timeVals.deltaRealTime();
    approxSecondsToRefreshTime -= d;
    secondsSinceLastTimeSync += d;
    bool due = approxSecondsToRefreshTime <= 0;
    // Comes before the new countdown is computed, because a refresh moves _nextGoalRefreshTime.
    if (due) RefreshGoalsIfNeeded(false);
    if (secondsSinceLastTimeSync > 10 || due) {
        approxSecondsToRefreshTime = float(KivoDateTime::RealTimeUntil(_nextGoalRefreshTime).totalSeconds());
        // A refresh time beyond the next one today's clock can give was stored by a clock set
        // ahead (in this run or an earlier one): the refresh's own check starts over from today.
        if (_nextGoalRefreshTime > GetNextRefreshDate()) approxSecondsToRefreshTime = 0;
        secondsSinceLastTimeSync = 0;
    }
}

// The frame countdown cannot be relied on across time in the background, so it is computed afresh.
// The permission is checked first because the player may have changed it in the system settings
// meanwhile.
void KivoGoalsManager::OnAppResume() {
    VerifyNotificationsEligibility();
    RefreshGoalsIfNeeded(false);
    approxSecondsToRefreshTime = float(KivoDateTime::RealTimeUntil(_nextGoalRefreshTime).totalSeconds());
    secondsSinceLastTimeSync = 0;
}

// ---- queries

bool KivoGoalsManager::IsGoalsEnabled() {
    // Goes through the instance, so it answers false rather than failing before the manager exists
    // or after it has gone.
    Ref<KivoGoalsManager> manager = instance();
    return manager && manager->AreGoalsAvailable();
}

bool KivoGoalsManager::hasOldGoals() const {
    return std::any_of(oldGoals.begin(), oldGoals.end(), [](const Shared<KivoGoal>& g) { return bool(g); });
}

KivoGoal* KivoGoalsManager::GetActiveGoalAtIndex(int index) const {
    return index >= 0 && index < int(currentGoals.size()) ? currentGoals[size_t(index)].get() : nullptr;
}

KivoGoal* KivoGoalsManager::GetOldGoalAtIndex(int index) const {
    return index >= 0 && index < int(oldGoals.size()) ? oldGoals[size_t(index)].get() : nullptr;
}

// Empty slots are left out, so a position in the result is not a slot number; ForEachDailyGoal
// passes the slot. The pointers are borrowed, and a skip or a refresh can end the life of the
// goals behind them.
std::vector<KivoGoal*> KivoGoalsManager::GetActiveGoals() const {
    std::vector<KivoGoal*> out;
    for (const auto& g : currentGoals)
        if (g) out.push_back(g.get());
    return out;
}

void KivoGoalsManager::ForEachDailyGoal(const std::function<void(KivoGoal&, int)>& action) const {
    // The local copy of the shared pointer keeps the goal alive if the action replaces that very
    // slot.
    for (size_t i = 0; i < currentGoals.size(); ++i)
        if (Shared<KivoGoal> g = currentGoals[i]) action(*g, int(i));
}

// Tests for Awarded alone, so it is true only while an award has not been marked as seen.
// MarkAllAwardedGoalsAsShown makes it false.
bool KivoGoalsManager::IsAnyCurrentGoalAwarded() const {
    return std::any_of(currentGoals.begin(), currentGoals.end(), [](const Shared<KivoGoal>& g) {
        return g && g->currentGoalState() == KivoGoal::GoalState::Awarded;
    });
}

bool KivoGoalsManager::IsAnyOldGoalAwarded() const {
    return std::any_of(oldGoals.begin(), oldGoals.end(), [](const Shared<KivoGoal>& g) {
        return g && g->currentGoalState() == KivoGoal::GoalState::Awarded;
    });
}

// The extra goal and empty slots do not count, so the result is also true when no normal goal
// exists.
bool KivoGoalsManager::AreAllNormalGoalsAwarded() const {
    for (const auto& g : currentGoals)
        if (g && !g->isExtraGoal() && g->currentGoalState() < KivoGoal::GoalState::Awarded) return false;
    return true;
}

KivoGameLogic* KivoGoalsManager::CurrentGameLogic() const {
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    return manager ? manager->gameLogicBase() : nullptr;
}

// False for a goal that is no longer InProgress, even if the deal would match. The goal's deal
// descriptions are combined into one before the comparison, just as DealGameForGoal does when it
// deals.
bool KivoGoalsManager::IsCurrentGameValidForGoalAtIndex(int index) {
    KivoGameLogic* logic = CurrentGameLogic();
    KivoGoal* goal = GetActiveGoalAtIndex(index);
    if (!logic || !logic->IsGameInProgress() || !goal || goal->currentGoalState() != KivoGoal::GoalState::InProgress)
        return false;
    return logic->DealMatchesDescription(
        logic->currDealBase(), KivoDealDescription::GetCombinedDealDescription(goal->GetRequiredDealDescriptions()));
}

bool KivoGoalsManager::IsSpecificDealRequiredForGoalAtIndex(int index) {
    KivoGoal* goal = GetActiveGoalAtIndex(index);
    if (!goal || goal->currentGoalState() != KivoGoal::GoalState::InProgress) return false;
    KivoDealDescription d = KivoDealDescription::GetCombinedDealDescription(goal->GetRequiredDealDescriptions());
    // A type other than Random is not enough; the description must also carry deal information.
    return d.dealType != KivoDealBase::Type::Random && !d.dealInfo.empty();
}

bool KivoGoalsManager::ShouldShowForfeitPromptForGoal(int) {
    KivoGameLogic* logic = CurrentGameLogic();
    return logic && logic->IsGameInProgress();
}

int KivoGoalsManager::GetNumberOfGamesWon() const {
    KivoGameLogic* logic = CurrentGameLogic();
    KivoStatistics* stats = logic ? logic->statisticsBase() : nullptr;
    return stats ? stats->GetNumGamesEverWon() : 0;
}

uint32_t KivoGoalsManager::GetPlayerExperience() const {
    if (!KivoProgressionManager::IsInitialized()) return 0;
    // The total is cut to the largest 32-bit value before the cast, as plain narrowing would wrap:
    // 4294967296 would turn into 0 and the rolls would see a new player.
    return uint32_t(std::min<uint64_t>(KivoProgressionManager::instance()->GetTotalPlayerExp(), UINT32_MAX));
}

KivoGoal::GoalDifficulty KivoGoalsManager::GetDefaultDifficultyForSlot(int slot) {
    // The slot number doubles as the enum value, so the enum must keep Easy, Medium and Hard in
    // slot order. Slots other than 0 and 1, including the extra one, give Hard.
    return slot == 0 || slot == 1 ? KivoGoal::GoalDifficulty(slot) : KivoGoal::GoalDifficulty::Hard;
}

bool KivoGoalsManager::ShouldUseStarterGoal(KivoGoal::GoalDifficulty difficulty) {
    return starterGoals && starterGoals->HasMoreGoalsAvailableForDifficulty(difficulty);
}

bool KivoGoalsManager::ShouldUseStarterExtraGoal() {
    return starterGoals && starterGoals->HasMoreGoalsAvailableForExtra();
}

bool KivoGoalsManager::IsTemplateInCurrentSlot(const KivoGoal* goalTemplate) const {
    if (!goalTemplate) return false;
    return std::any_of(currentGoals.begin(), currentGoals.end(), [goalTemplate](const Shared<KivoGoal>& g) {
        return g && g->goalID() == goalTemplate->goalID();
    });
}

// Keeps a roll from repeating a recently skipped goal or one held by another slot. Zero marks an
// unused skip entry: with skipped entries 12 and 0 and current goals 5 and 7, the list is 12, 5,
// 7. IDs can appear twice.
std::vector<int> KivoGoalsManager::GetExcludedGoalsList() const {
    std::vector<int> out;
    for (int id : skippedGoals)
        if (id != 0) out.push_back(id);
    for (const auto& g : currentGoals)
        if (g) out.push_back(g->goalID());
    return out;
}

// A fresh install waits 1.5 seconds before the toast, other starts 0.1.
float KivoGoalsManager::GetNewGoalsToastDelay() {
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    return manager && manager->isFreshInstall ? 1.5f : 0.1f;
}

void KivoGoalsManager::PopulatePlayerData(std::map<std::string, std::string>* playerData) const {
    if (!playerData) return;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // The value is reported as text: 9 stays 9, while 10 and above become 9+. Without a UI manager
    // the count is 0.
    int count = ui ? ui->GetAmountShouldShowOnGoalsBadge() : 0;
    (*playerData)["parameter_badge_num_showed_toolbar"] = count >= 10 ? std::string("9+") : Format("{0}", count);
}

// ---- refresh and rolls

void KivoGoalsManager::RefreshGoalsIfNeeded(bool forceRefreshGoals) {
    // Force skips only the time check further down; it does not override these availability tests.
    if (IsGoalsEnabled() && AreDailyGoalsAvailable()) RefreshDailyGoalsIfNeeded(forceRefreshGoals);
}

void KivoGoalsManager::RefreshGoalsIfNeededAndSuppressGoalsToast(bool forceRefreshGoals) {
    suppressGoalToastDuringNextRefreshOnly = true;
    // Works because the toast checks run inside the refresh call. The flag is cleared right after
    // it, so a toast attempt put off until later would no longer be held back.
    suppressToastsThisRefresh_ = true;
    RefreshGoalsIfNeeded(forceRefreshGoals);
    suppressToastsThisRefresh_ = false;
    suppressGoalToastDuringNextRefreshOnly = false;
}

void KivoGoalsManager::HideNewGoalsButtonsOfGoalsScreen() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (ui && ui->goalController) ui->goalController->SetNewGoalsButtonsVisible(false);
}

void KivoGoalsManager::RefreshGoalsFromNewGoalsButton() {
    // Set before the refresh because AttemptShowNewGoalsToast reads it during that call. It also
    // clears it, so the flag covers one refresh.
    _goalsRefreshedFromNewGoalsButton = true;
    RefreshGoalsIfNeeded(true);
    HideNewGoalsButtonsOfGoalsScreen();
}

// The result always lies after the present moment. With a refresh hour of 0, Monday 15:00 gives
// Tuesday 00:00. With an hour of 4, Monday 02:00 gives Monday 04:00, and Monday 04:00 exactly
// already gives Tuesday 04:00.
DateTime KivoGoalsManager::GetNextRefreshDate() {
    DateTime now = DateTime::Now();
    DateTime today = now.date().AddHours(DAILY_GOAL_REFRESH_HOUR);
    return now.hour() < DAILY_GOAL_REFRESH_HOUR ? today : today.AddDays(1);
}

void KivoGoalsManager::DismissGoalToasts() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (KivoToastManager* toasts = ui ? ui->toastManager() : nullptr) {
        toasts->DismissToastsOfType(KivoToastManager::ToastType::NewGoals);
        toasts->DismissToastsOfType(KivoToastManager::ToastType::GoalProgress);
    }
}

// Does nothing unless the time has come, the stored time is too far ahead or force is set.
// Otherwise it swaps the whole set, and the order of the steps below matters.
void KivoGoalsManager::RefreshDailyGoalsIfNeeded(bool force) {
    DateTime next = GetNextRefreshDate();
    // A refresh time beyond the next midnight means the clock was set back: start over from today.
    if (!(_nextGoalRefreshTime > next || DateTime::Now() >= _nextGoalRefreshTime || force)) return;
    // A progress toast is given a raw pointer to its goal, so the toasts go before goals are
    // destroyed.
    DismissGoalToasts();
    // Only one earlier set is kept. Clearing all old slots also means that a slot empty today does
    // not keep a goal from two days ago.
    if (hasOldGoals()) ClearOldGoals();
    int completed = 0;
    for (size_t i = 0; i < currentGoals.size(); ++i) {
        if (!currentGoals[i]) continue;
        if (currentGoals[i]->currentGoalState() >= KivoGoal::GoalState::Awarded) ++completed;
        oldGoals[i] = std::move(currentGoals[i]);
        // The current slots have to be empty before the roll, since GetExcludedGoalsList reads
        // them and would shut out the goals of the day just ended.
        currentGoals[i] = nullptr;
        // Goals in the old set no longer report to the manager, so later state changes on them
        // cannot start a progress toast.
        oldGoals[i]->onGoalStateChanged.Unsubscribe({this, &KivoGoalsManager::HandleGoalStateChanged});
    }
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, Format("GoalsResetWith{0}Completed", completed));
    // Both resets come before the roll. With the skip counts at 0, no new goal is eased because of
    // yesterday's skips, and goals skipped yesterday can be rolled again.
    ResetGoalSkipTracking();
    ClearSkippedGoals();
    RollNextGoals();
    for (const auto& goal : currentGoals) {
        if (!goal) continue;
        // The state is set before the manager subscribes, so the assignment itself does not come
        // back through HandleGoalStateChanged.
        goal->setCurrentGoalState(KivoGoal::GoalState::InProgress);
        SubscribeToGoalNotifications(*goal);
        LogGoalAnalyticEvent("GoalAssigned", *goal);
    }
    // Stored before the event is triggered, so a listener that asks for an unforced refresh finds
    // nothing due.
    _nextGoalRefreshTime = GetNextRefreshDate();
    onNewGoalsReady.Trigger();
    HideNewGoalsButtonsOfGoalsScreen();
}

void KivoGoalsManager::RollNextGoals() {
    // The slots are filled in order, and each finished one is visible to the next roll: slot 2
    // cannot repeat what slots 0 and 1 have just received.
    for (int i = 0; i < int(currentGoals.size()); ++i) currentGoals[size_t(i)] = RollGoalForIndex(i);
}

// Slots 0 to 2 use their number as the difficulty, slot 3 is the extra goal, and higher slots
// count as Hard. Starter goals are used before library rolls. The result can be null, which leaves
// the slot empty, and the caller has to set the state and subscribe.
Shared<KivoGoal> KivoGoalsManager::RollGoalForIndex(int slot) {
    if (!_goalLibrary) return nullptr;
    std::vector<int> excluded = GetExcludedGoalsList();
    if (slot == 3) {
        if (!extraGoalEnabled) return nullptr;
        // A starter goal that another slot already holds waits for a later day: one template never
        // fills two slots, and the list keeps its place.
        if (ShouldUseStarterExtraGoal() &&
            !IsTemplateInCurrentSlot(PeekStarter(starterGoals->extraGoals(), starterGoals->nextExtraGoal))) {
            if (Shared<KivoGoal> goal = starterGoals->GetNextExtraGoal()) {
                goal->MarkGoalAsExtra();
                goal->setIsStarterGoal(true);
                return goal;
            }
        }
        Shared<KivoGoal> goal = _goalLibrary->RollExtraGoal(GetNumberOfGamesWon(), GetPlayerExperience(), &excluded);
        if (goal) {
            goal->MarkGoalAsExtra();
            goal->setIsStarterGoal(false);
        }
        return goal;
    }
    KivoGoal::GoalDifficulty difficulty = slot > 3 ? KivoGoal::GoalDifficulty::Hard : KivoGoal::GoalDifficulty(slot);
    if (ShouldUseStarterGoal(difficulty) &&
        !IsTemplateInCurrentSlot(PeekStarter(starterGoals->GetDataArrayForDifficulty(difficulty),
                                             starterGoals->NextGoalForDifficulty(difficulty)))) {
        if (Shared<KivoGoal> goal = starterGoals->GetNextGoal(difficulty)) {
            goal->setIsStarterGoal(true);
            return goal;
        }
    }
    // Easing applies to library rolls only; starter goals keep the difficulty of their slot.
    KivoGoal::GoalDifficulty eased = EaseDifficultyIfAppropriate(difficulty);
    Shared<KivoGoal> goal = _goalLibrary->RollGoal(eased, GetNumberOfGamesWon(), GetPlayerExperience(), &excluded);
    if (goal) {
        // Compares the difficulty asked for with the one used, and the analytics events report the
        // result as eased or uneased.
        goal->isEased = eased != difficulty;
        goal->setIsStarterGoal(false);
    }
    return goal;
}

// Lowers the difficulty by the skips counted since the last refresh. A hard slot stays Hard at 0
// skips, rolls Medium at 1 to 3 and Easy from 4; a medium slot stays Medium up to 2 and rolls Easy
// from 3. SkipGoalAtIndex counts the skip before it rolls, so the first hard skip already brings a
// Medium goal.
KivoGoal::GoalDifficulty KivoGoalsManager::EaseDifficultyIfAppropriate(KivoGoal::GoalDifficulty difficulty) {
    KivoGoal::GoalDifficulty result = difficulty;
    if (difficulty == KivoGoal::GoalDifficulty::Hard)
        result = numHardGoalsSkipped == 0   ? KivoGoal::GoalDifficulty::Hard
                 : numHardGoalsSkipped <= 3 ? KivoGoal::GoalDifficulty::Medium
                                            : KivoGoal::GoalDifficulty::Easy;
    else if (difficulty == KivoGoal::GoalDifficulty::Medium)
        result = numMediumGoalsSkipped <= 2 ? KivoGoal::GoalDifficulty::Medium : KivoGoal::GoalDifficulty::Easy;
    if (result != difficulty)
        KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "GoalEased", "progression_goaleasetype",
                                       std::string(EnumName(result)));
    return result;
}

// ---- skips

void KivoGoalsManager::HandleGoalWasSkipped(int slot) {
    _hasEverSkippedGoal = true;
    // Counts by slot, not by the difficulty of the goal in it: skipping a Medium goal in slot 2
    // still raises the hard count, so the easing of that slot keeps building up.
    switch (slot) {
        case 0:
            ++numEasyGoalsSkipped;
            break;
        case 1:
            ++numMediumGoalsSkipped;
            break;
        case 2:
            ++numHardGoalsSkipped;
            break;
        case 3:
            ++numExtraGoalsSkipped;
            break;
        default:
            Log::Error("Index out of Range for HandleGoalWasSkipped(int).");
    }
}

void KivoGoalsManager::ResetGoalSkipTracking() {
    numEasyGoalsSkipped = numMediumGoalsSkipped = numHardGoalsSkipped = numExtraGoalsSkipped = 0;
}

void KivoGoalsManager::SkipGoalAtIndex(int index) {
    if (index < 0 || index >= int(currentGoals.size()) || !currentGoals[size_t(index)]) {
        HandleGoalWasSkipped(index);
        return;
    }
    // Holds its own reference, because the slot is overwritten below while the old goal is still
    // needed for the event.
    Shared<KivoGoal> skipped = currentGoals[size_t(index)];
    HandleGoalWasSkipped(index);
    // The old goal is still in its slot at this point, so the exclusion list contains it and the
    // roll is told not to return the same goal.
    Shared<KivoGoal> replacement = RollGoalForIndex(index);
    int total = numTotalGoalsSkipped();
    // The skip list is a ring indexed by the total count, so the oldest entry is overwritten once
    // it is full. If it had 3 places, the first skip would go to 0 and the fourth to (4 - 1) % 3 =
    // 0 again.
    skippedGoals[size_t((total - 1) % NUM_SKIPPED_GOALS)] = skipped->goalID();
    // If nothing could be rolled, the old goal stays in its slot and remains subscribed.
    if (!replacement) return;
    currentGoals[size_t(index)] = replacement;
    replacement->setCurrentGoalState(KivoGoal::GoalState::InProgress);
    // Subscribed before the game state is processed: if the running game already fulfils the new
    // goal, the Achieved change is noticed and can show its toast.
    SubscribeToGoalNotifications(*replacement);
    if (ShouldGoalsProcessCurrentGameState()) replacement->ProcessCurrentGameState(CurrentGameLogic(), true);
    std::string id = Format("{0}", skipped->goalID());
    LogGoalAnalyticEvent("GoalReplaced", *replacement,
                         {{"skipped_goal_id", id},
                          {"parameter_goal_replaced", id},
                          {"parameter_ftue_goals", Format("{0}", skipped->isStarterGoal())}});
    // Last, because the event above still reads the old goal's ID and starter flag.
    DestroyGoal(skipped);
}

// ---- state of the sets

// The goals outlive the manager where a screen still holds them: an award cut short as the app
// closes marks its goal seen after the manager has gone.
void KivoGoalsManager::OnDestroyed() {
    KivoSingletonManagerBehaviour<KivoGoalsManager>::OnDestroyed();
    for (const auto* set : {&currentGoals, &oldGoals})
        for (const auto& goal : *set)
            if (goal) goal->onGoalStateChanged.Unsubscribe({this, &KivoGoalsManager::HandleGoalStateChanged});
}

void KivoGoalsManager::SubscribeToGoalNotifications(KivoGoal& goal) {
    goal.onGoalStateChanged.logMultipleSubscribes = false;
    goal.onGoalStateChanged.Subscribe({this, &KivoGoalsManager::HandleGoalStateChanged});
}

// Tells the goal that it is finished and drops this reference. Anyone else holding the shared
// pointer keeps the object in memory, but after its OnDestroy(). An empty slot is accepted.
void KivoGoalsManager::DestroyGoal(Shared<KivoGoal>& goal) {
    if (!goal) return;
    goal->OnDestroy();
    goal = nullptr;
}

void KivoGoalsManager::MarkAllAwardedGoalsAsShown() {
    for (auto* set : {&currentGoals, &oldGoals})
        for (const auto& g : *set)
            if (g && g->currentGoalState() == KivoGoal::GoalState::Awarded)
                g->setCurrentGoalState(KivoGoal::GoalState::AwardedAndSeen);
}

void KivoGoalsManager::ClearOldGoals() {
    for (auto& g : oldGoals) DestroyGoal(g);
}

void KivoGoalsManager::ResetToStarterGoals() {
    // The positions go back to the start before the forced roll, so that the roll begins with the
    // first starter goals again.
    if (starterGoals) starterGoals->ResetNextGoalIndexes();
    RefreshGoalsIfNeeded(true);
}

void KivoGoalsManager::ResetToFTUE() {
    for (auto& g : oldGoals) g = nullptr;
    ClearSkippedGoals();
    ResetGoalSkipTracking();
    numEasyGoalsWon = numMediumGoalsWon = numHardGoalsWon = numExtraGoalsWon = 0;
    _hasEverSkippedGoal = _hasEverShownGoalsTutorial = _hasEverShownGoalsAchievementsTutorial = false;
    totalXPEarnedFromGoals = numTimesBonusEarned = 0;
    _goalAnimationsEnabled = true;
    _goalNotificationsEnabled = false;
    // The huge countdown keeps the next DoUpdate from treating the refresh as due, and the huge
    // sync time exceeds 10 seconds, so that same update computes the real countdown from the
    // clock.
    secondsSinceLastTimeSync = approxSecondsToRefreshTime = MAX_FLOAT;
    ResetToStarterGoals();
}

void KivoGoalsManager::SetGoalAnimationsEnabled(bool enabled) {
    _goalAnimationsEnabled = enabled;
    // Turning animations on needs nothing more; turning them off also updates the badge and
    // removes goal toasts already queued or shown.
    if (enabled) return;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->UpdateGoalsButtonBadgeIfNeeded();
    DismissGoalToasts();
}

void KivoGoalsManager::ShowGoals() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowGoalsUI({}, false);
}

// ---- storage

void KivoGoalsManager::SaveMyData(KivoIStorageWriter& writer) {
    // The key strings are repeated in LoadMyData and LoadGoals, and both places must change
    // together. Some keys carry no class prefix, so they have to stay unique among everything else
    // written to the same storage.
    writer.SetBool("KivoGoalsManager.GoalNotificationsEnabled", _goalNotificationsEnabled);
    writer.SetBool("KivoGoalsManager.GoalAnimationsEnabled", _goalAnimationsEnabled);
    writer.SetBool("KivoGoalsManager.HasEverSkippedGoal", _hasEverSkippedGoal);
    writer.SetInt("numEasyGoalsSkipped", numEasyGoalsSkipped);
    writer.SetInt("numMediumGoalsSkipped", numMediumGoalsSkipped);
    writer.SetInt("numHardGoalsSkipped", numHardGoalsSkipped);
    writer.SetInt("numExtraGoalsSkipped", numExtraGoalsSkipped);
    writer.SetInt("numEasyGoalsWon", numEasyGoalsWon);
    writer.SetInt("numMediumGoalsWon", numMediumGoalsWon);
    writer.SetInt("numHardGoalsWon", numHardGoalsWon);
    writer.SetInt("numExtraGoalsWon", numExtraGoalsWon);
    writer.SetInt("numTimesBonusEarned", numTimesBonusEarned);
    writer.SetInt("totalXPEarnedFromGoals", totalXPEarnedFromGoals);
    writer.SetBool("HasEverShownGoalsTutorial", _hasEverShownGoalsTutorial);
    writer.SetBool("HasEverShownGoalsAchievementsTutorial", _hasEverShownGoalsAchievementsTutorial);
    writer.SetBool("KivoGoalsManager.IsCurrDealFromGoals", _isCurrDealFromGoals);
    writer.SetLong("KivoGoalsManager.RefreshDate", _nextGoalRefreshTime.ticks());
    if (starterGoals) writer.SaveMyDataWithPrefix(*starterGoals, "KivoGoalsManager.StarterGoals.");
    if (_notificationPrompt) writer.SaveMyDataWithPrefix(*_notificationPrompt, NOTIFICATION_PROMPT_PREFIX);
    for (size_t i = 0; i < currentGoals.size(); ++i) {
        // An empty slot writes nothing, and LoadGoals rolls a new goal for a slot whose type name
        // it cannot find.
        if (!currentGoals[i]) continue;
        writer.SetString(CurrentTypeKey(int(i)), currentGoals[i]->name());
        writer.SaveMyDataWithPrefix(*currentGoals[i], CurrentPrefix(int(i)));
    }
    bool old = hasOldGoals();
    writer.SetBool("KivoGoalsManager.HasOldGoals", old);
    if (old) {
        for (size_t i = 0; i < oldGoals.size(); ++i) {
            if (!oldGoals[i]) {
                Log::Error(Format("The previous day's goal set has no goal in slot {0}", i));
                continue;
            }
            writer.SetString(OldTypeKey(int(i)), oldGoals[i]->name());
            writer.SaveMyDataWithPrefix(*oldGoals[i], OldPrefix(int(i)));
        }
    }
    // Written under the same condition that LoadGoals uses for reading: with no skips counted, the
    // entries are neither saved nor expected.
    if (numTotalGoalsSkipped() >= 1)
        for (int i = 0; i < NUM_SKIPPED_GOALS; ++i)
            writer.SetInt(Format("KivoGoalsManager.SkippedGoals.Skip{0}", i), skippedGoals[size_t(i)]);
}

void KivoGoalsManager::LoadMyData(KivoIStorageReader& reader) {
    _goalNotificationsEnabled = reader.GetBool("KivoGoalsManager.GoalNotificationsEnabled", false);
    _goalAnimationsEnabled = reader.GetBool("KivoGoalsManager.GoalAnimationsEnabled", true);
    _hasEverSkippedGoal = reader.GetBool("KivoGoalsManager.HasEverSkippedGoal", false);
    // Counts are never negative, and four of them are added together: a saved one outside that
    // range is damage and is brought into it.
    auto count = [&reader](std::string_view key) { return std::clamp(reader.GetInt(key, 0), 0, INT32_MAX / 4); };
    numEasyGoalsSkipped = count("numEasyGoalsSkipped");
    numMediumGoalsSkipped = count("numMediumGoalsSkipped");
    numHardGoalsSkipped = count("numHardGoalsSkipped");
    numExtraGoalsSkipped = count("numExtraGoalsSkipped");
    numEasyGoalsWon = count("numEasyGoalsWon");
    numMediumGoalsWon = count("numMediumGoalsWon");
    numHardGoalsWon = count("numHardGoalsWon");
    numExtraGoalsWon = count("numExtraGoalsWon");
    numTimesBonusEarned = count("numTimesBonusEarned");
    totalXPEarnedFromGoals = count("totalXPEarnedFromGoals");
    _hasEverShownGoalsTutorial = reader.GetBool("HasEverShownGoalsTutorial", false);
    _hasEverShownGoalsAchievementsTutorial = reader.GetBool("HasEverShownGoalsAchievementsTutorial", false);
    _isCurrDealFromGoals = reader.GetBool("KivoGoalsManager.IsCurrDealFromGoals", false);
    // LoadGoals can roll a goal for an empty slot, so the starter goals and their saved positions
    // must be in place before it runs. The skip counts loaded above are needed there too, for
    // easing and for the skip list.
    if (!starterGoals)
        starterGoals =
            std::make_unique<KivoStarterGoalsController>(_goalLibrary ? _goalLibrary->starterGoals : nullptr);
    reader.LoadMyDataWithPrefix(*starterGoals, "KivoGoalsManager.StarterGoals.");
    _notificationPrompt = std::make_unique<KivoDailyGoalsNotificationPrompt>();
    reader.LoadMyDataWithPrefix(*_notificationPrompt, NOTIFICATION_PROMPT_PREFIX);
    LoadGoals(reader);
    // Awards shown before a quit are never replayed: their experience deltas were not saved.
    MarkAllAwardedGoalsAsShown();
}

void KivoGoalsManager::LoadGoals(KivoIStorageReader& reader) {
    const char* refreshKey = "KivoGoalsManager.RefreshDate";
    bool hasRefresh = reader.HasKey(refreshKey);
    // The fallback makes the goals due at once: without a usable saved time, the next check finds
    // that the present moment has been reached and rolls a new set.
    _nextGoalRefreshTime = DateTime::Now();
    if (hasRefresh) {
        int64_t ticks = reader.GetLong(refreshKey, 0);
        // Ticks outside the range of DateTime are never turned into a date; the fallback stays,
        // while the saved goals below are still loaded.
        if (ticks >= DateTime::MinValue.ticks() && ticks <= DateTime::MaxValue.ticks()) {
            DateTime stored(ticks, DateTimeKind::Local);
            // A refresh time stored at a later hour moves back to that day's refresh hour.
            if (stored.hour() > 0) stored = stored.AddHours(-stored.hour());
            _nextGoalRefreshTime = stored;
        }
    }
    if (numTotalGoalsSkipped() > 0)
        for (int i = 0; i < NUM_SKIPPED_GOALS; ++i)
            skippedGoals[size_t(i)] = reader.GetInt(Format("KivoGoalsManager.SkippedGoals.Skip{0}", i), 0);
    // The old set is restored as a whole or not at all. If one slot cannot be created, the goals
    // restored before it are destroyed and the loop ends.
    if (reader.GetBool("KivoGoalsManager.HasOldGoals", false) && _goalLibrary) {
        for (size_t i = 0; i < oldGoals.size(); ++i) {
            std::string name = reader.GetString(OldTypeKey(int(i)), "");
            Shared<KivoGoal> goal = _goalLibrary->CreateGoalInstanceForName(name);
            if (!goal) {
                for (auto& g : oldGoals) DestroyGoal(g);
                break;
            }
            reader.LoadMyDataWithPrefix(*goal, OldPrefix(int(i)));
            oldGoals[i] = goal;
        }
    }
    // No refresh time means there is no saved set to restore; the current slots stay as they are
    // and the first refresh fills them.
    if (!hasRefresh) return;
    for (size_t i = 0; i < currentGoals.size(); ++i) {
        std::string name = reader.GetString(CurrentTypeKey(int(i)), "");
        Shared<KivoGoal> goal = _goalLibrary && !name.empty() ? _goalLibrary->CreateGoalInstanceForName(name) : nullptr;
        if (goal) {
            reader.LoadMyDataWithPrefix(*goal, CurrentPrefix(int(i)));
        } else {
            goal = RollGoalForIndex(int(i));
            // A goal rolled here did not pass through the refresh, which normally sets this state,
            // so it is set by hand.
            if (goal) goal->setCurrentGoalState(KivoGoal::GoalState::InProgress);
        }
        currentGoals[i] = goal;
        // Subscribed only after the saved data is in, so state changes made while loading do not
        // reach the manager and show toasts for old progress.
        if (goal) SubscribeToGoalNotifications(*goal);
    }
}
