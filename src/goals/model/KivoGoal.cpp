/*
 * Turns a goal's state and stats into the values that saves and screens read, and applies the
 * card-game layer's resets. Later state changes go through setCurrentGoalState, which tells
 * listeners, while loading fills the field directly. Saving and loading handle the goal's own keys
 * first and then pass the stats to the base's SaveStats and LoadStats. TavoGoal wraps this with a
 * round count and, while a goal is InProgress, answers new games, new rounds and league
 * suspensions by resetting the stats or setting their progress aside.
 */
#include "goals/model/KivoGoal.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "goals/daily/KivoGoalsManager.h"
#include "leagues/ladder/TavoLeaguesManager.h"

// Template settings are registered here; the state, the eased flag, the game count and the extra
// and starter flags travel through SaveMyData instead.
REFLECT(KivoGoal) {
    r.Field("difficulty", &KivoGoal::difficulty);
    r.Field("gamesUntilAvailable", &KivoGoal::gamesUntilAvailable);
    r.Field("minExpRequired", &KivoGoal::minExpRequired);
    r.Field("maxExpRequired", &KivoGoal::maxExpRequired);
    r.Field("weight", &KivoGoal::_weight);
    r.Field("xpAwarded", &KivoGoal::_xpAwarded);
    r.Field("extraXpBonus", &KivoGoal::_extraXpBonus);
    r.Field("showProgressBar", &KivoGoal::showProgressBar);
    r.Field("canBeExtraGoal", &KivoGoal::canBeExtraGoal);
    r.Field("requiresCompleteAGameInDescription", &KivoGoal::requiresCompleteAGameInDescription);
}
REFLECT(TavoGoal) {
    r.Field("resetProgressOnNewGame", &TavoGoal::resetProgressOnNewGame);
    r.Field("resetProgressOnNewRound", &TavoGoal::resetProgressOnNewRound);
    r.Field("excludeDuringLeaguesGame", &TavoGoal::excludeDuringLeaguesGame);
}
REFLECT(CorvaneGoal) {}

void KivoGoal::setCurrentGoalState(GoalState state) {
    if (state == currentGoalState_) return;
    // Stored before the event fires, so a listener that reads the state back sees the new one.
    currentGoalState_ = state;
    onGoalStateChanged.Trigger(this);
}

void KivoGoal::SaveMyData(KivoIStorageWriter& writer) {
    if (!CheckRuntimeForStorage("SaveMyData")) return;
    writer.SetInt(STATUS_KEY, int(currentGoalState_));
    writer.SetBool(GOAL_EASED_KEY, isEased);
    writer.SetInt(NUM_GAMES_KEY, numGamesCompletedWhileInProgress);
    writer.SetBool(IS_EXTRA_GOAL_KEY, _isExtraGoal);
    writer.SetBool(IS_STARTER_GOAL_KEY, _isStarterGoal);
    SaveStats(writer);
}

// Raises no state event, since the field is written without the setter. A saved status of 4 loads
// as AwardedAndSeen, while 5 or -1 loads as InProgress, and so does a missing key.
void KivoGoal::LoadMyData(KivoIStorageReader& reader) {
    if (!CheckRuntimeForStorage("LoadMyData")) return;
    int status = reader.GetInt(STATUS_KEY, int(GoalState::InProgress));
    // Saved data is outside input: an unknown state reads as a goal still in play.
    currentGoalState_ =
        status >= 0 && status <= int(GoalState::AwardedAndSeen) ? GoalState(status) : GoalState::InProgress;
    isEased = reader.GetBool(GOAL_EASED_KEY, false);
    numGamesCompletedWhileInProgress = reader.GetInt(NUM_GAMES_KEY, 0);
    _isExtraGoal = reader.GetBool(IS_EXTRA_GOAL_KEY, false);
    _isStarterGoal = reader.GetBool(IS_STARTER_GOAL_KEY, false);
    LoadStats(reader);
}

// The first stat in list order that volunteers wins; later ones are not asked.
KivoGoalStatBase* KivoGoal::ProgressStat() const {
    for (const auto& s : stats)
        if (s && s->ShouldUseForGoalProgress()) return s.get();
    return nullptr;
}

// With a progress stat at 3 of 5, a running goal returns 3 and an achieved one returns 5, so its
// bar stays full; alwaysReturnCurValue returns 3 in both cases.
int KivoGoal::GetProgressCurValue(bool alwaysReturnCurValue) {
    if (KivoGoalStatBase* stat = ProgressStat()) {
        bool running = currentGoalState_ == GoalState::New || currentGoalState_ == GoalState::InProgress;
        return running || alwaysReturnCurValue ? stat->GetGoalStatCurrentProgress() : stat->GetGoalStatMaxProgress();
    }
    // Without a progress stat the goal counts as 0 or 1 out of 1. The comparison relies on the
    // enum order: Achieved and both awarded states give 1.
    if (currentGoalState_ >= GoalState::Achieved) return 1;
    for (const auto& s : stats)
        if (s && !s->IsAchieved()) return 0;
    return 1;
}

int KivoGoal::GetProgressMaxValue() {
    KivoGoalStatBase* stat = ProgressStat();
    return stat ? stat->GetGoalStatMaxProgress() : 1;
}

bool KivoGoal::HasActiveProgress() {
    return GetProgressCurValue(false) > 0 || currentGoalState_ == GoalState::Achieved;
}

// The base text becomes the single argument of the manager's format. With no manager, or when
// formatting throws, the plain base text is returned.
std::string KivoGoal::GetGoalDisplayDescription(bool getDescriptionForAnalytics) {
    std::string description = KivoGoalBase::GetGoalDisplayDescription(getDescriptionForAnalytics);
    if (!requiresCompleteAGameInDescription) return description;
    Ref<KivoGoalsManager> manager = KivoGoalsManager::instance();
    if (!manager) return description;
    try {
        return FormatArgs(KivoLocalization::cultureOrInvariant(), manager->GetCompleteAGameDescriptionFormat(),
                          std::span<const FormatArg>(std::vector<FormatArg>{MakeFormatArg(description)}));
    } catch (const std::exception& e) {
        Log::Exception(e, "KivoGoal.GetGoalDisplayDescription");
        return description;
    }
}

// A stat that returns false adds nothing, so the result can be shorter than the stat list and
// positions do not match.
std::vector<KivoDealDescription> KivoGoal::GetRequiredDealDescriptions() {
    std::vector<KivoDealDescription> out;
    for (const auto& s : stats) {
        KivoDealDescription description;
        if (s && s->GetRequiredDealDescription(description)) out.push_back(description);
    }
    return out;
}

bool KivoGoal::AreAnyStatsFailed() {
    for (const auto& s : stats)
        if (s && s->IsFailed()) return true;
    return false;
}

// Returns whether the goal qualifies; one that does not keeps its flag as it was.
bool KivoGoal::MarkGoalAsExtra() {
    if (canBeExtraGoal) _isExtraGoal = true;
    return canBeExtraGoal;
}

std::string KivoGoal::ToString() const {
    return Format("KivoGoal Name: {0} RuntimeInstance: {1} Status: {2}", name(), runtimeInstance, currentGoalState_);
}

// ---- card-game goal

bool TavoGoal::IsGoalValidForSettings() {
    // The order of the tests matters: the manager's instance is used only once leagues are known
    // to be enabled.
    if (excludeDuringLeaguesGame && TavoLeaguesManager::IsLeaguesEnabled() &&
        TavoLeaguesManager::Instance()->IsCurrentDealLeaguesGame())
        return false;
    return KivoGoal::IsGoalValidForSettings();
}

void TavoGoal::LoadMyData(KivoIStorageReader& reader) {
    // Checked here as well as in KivoGoal, because the round count is read before the base method
    // gets to its own check.
    if (!CheckRuntimeForStorage("LoadMyData")) return;
    numRoundsCompletedWhileInProgress = reader.GetInt(NUM_ROUNDS_COMPLETED_WHILE_IN_PROGRESS_KEY, 1);
    KivoGoal::LoadMyData(reader);
}

void TavoGoal::SaveMyData(KivoIStorageWriter& writer) {
    if (!CheckRuntimeForStorage("SaveMyData")) return;
    writer.SetInt(NUM_ROUNDS_COMPLETED_WHILE_IN_PROGRESS_KEY, numRoundsCompletedWhileInProgress);
    KivoGoal::SaveMyData(writer);
}

// A new game clears every non-progressive goal in progress, but a progressive one only when
// resetProgressOnNewGame is set.
void TavoGoal::OnNewGameStart() {
    if (currentGoalState_ == GoalState::InProgress && (!isProgressive() || resetProgressOnNewGame)) ResetGoalStats();
}

// A new round clears a non-progressive goal only when the flag asks for it; progressive goals keep
// their progress here.
void TavoGoal::OnRoundStart() {
    if (currentGoalState_ == GoalState::InProgress && !isProgressive() && resetProgressOnNewRound) ResetGoalStats();
}

// Only progress meant to outlive games and rounds is set aside; a goal with either reset flag, or
// without a progressive stat, starts over.
void TavoGoal::OnLeaguesGameSuspended() {
    if (currentGoalState_ != GoalState::InProgress) return;
    if (isProgressive() && !resetProgressOnNewGame && !resetProgressOnNewRound) {
        for (const auto& s : stats)
            if (s) s->SuspendGoalProgressIfNeeded();
    } else {
        ResetGoalStats();
    }
}

// Tests the same condition as the suspension, so the goals that were set aside are the ones
// resumed. The others are reset again, which drops what they gathered in between.
void TavoGoal::OnLeaguesGameResumed() {
    if (currentGoalState_ != GoalState::InProgress) return;
    if (isProgressive() && !resetProgressOnNewGame && !resetProgressOnNewRound) {
        for (const auto& s : stats)
            if (s) s->ResumeSuspendedGoalProgressIfNeeded();
    } else {
        ResetGoalStats();
    }
}

void TavoGoal::ResetIncompleteGoal() {
    if (currentGoalState_ == GoalState::InProgress) ResetGoalStats();
}
