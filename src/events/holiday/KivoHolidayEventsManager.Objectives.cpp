// Which objective each level plays, its remote replacement, and judging it during the deal.
#include <cstdlib>

#include "ads/KivoAdManager.h"
#include "cardtable/cards/KivoCard.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/KivoGameLogicState.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/Format.h"
#include "engine/base/Json.h"
#include "engine/base/Random.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "goals/objective/KivoObjectiveGoal.h"
#include "goals/objective/KivoObjectiveHeaderTheme.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoHeaderController.h"

namespace {
using Info = HolidayEventObjectiveInfo;
using Objectives = std::vector<KivoHolidayEventDealObjective>;

// Null when there is no UI manager or it holds no header, so callers check the result before using
// it.
KivoHeaderController* Header() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    return ui ? ui->inGameHeader.get() : nullptr;
}

// Passes null through at each step, so a missing logic or logic state reads as having no current
// deal.
Shared<KivoDealBase> CurrentDeal(KivoGameLogic* logic) {
    KivoGameLogicState* state = logic ? logic->logicStateBase() : nullptr;
    return state ? state->currDealBase() : nullptr;
}

// The list must not be empty, since there would be no element to refer to. The result points into
// the list and lasts only as long as the list does.
const KivoHolidayEventDealObjective& RandomElement(const Objectives& list) {
    return list[size_t(Random::shared().Range(0, int(list.size())))];
}
}  // namespace

// Clears before loading, so a repeated call rebuilds the sets instead of appending to them.
// Without event data the list stays empty, and GetActiveObjectives() then returns null for every
// index.
void KivoHolidayEventsManager::LoadDealObjectives() {
    dealObjectivesSets.clear();
    if (!_holidayEventsData) return;
    const KivoHolidayEventsData& data = *_holidayEventsData;
    // A type without a given list gets an empty one, so later code tests only for emptiness and
    // not for null.
    auto copy = [](const Objectives* list) { return list ? *list : Objectives{}; };
    // Sets are pushed in type order, so one index selects both the set and, through
    // GetObjectiveTypeName(), its name.
    for (int32_t i = 0; i < data.GetObjectiveTypeCount(); ++i) {
        DealObjectiveSet set;
        set.maxObjectivesPerWeek = data.GetMaxObjectivesPerWeek(i);
        set.tutorialDealObjectives = copy(data.GetTutorialDealObjectives(i));
        set.allDealObjectives = copy(data.GetAllDealObjectives(i));
        set.easyDealObjectives = copy(data.GetEasyDealObjectives(i));
        set.challengeObjectives = data.GetChallengeDealObjectives(i);
        dealObjectivesSets.push_back(std::move(set));
    }
    // A mismatch is only logged, and the sets stay loaded. Equal sizes matter because
    // GetWeekOffset() wraps by the active set's own count: an absolute offset of 195 stays 195 in
    // a list of 200 but becomes 5 in a list of 190, so the types would drift apart.
    for (const DealObjectiveSet& set : dealObjectivesSets)
        if (set.allDealObjectives.size() != dealObjectivesSets[0].allDealObjectives.size() ||
            set.tutorialDealObjectives.size() != dealObjectivesSets[0].tutorialDealObjectives.size())
            KivoLogger::LogError("Holiday Events Data Error: Data sets contain different number of objectives");
}

const KivoHolidayEventsManager::DealObjectiveSet* KivoHolidayEventsManager::GetActiveObjectives() const {
    // A saved index that names no loaded set gives no objectives rather than another set's.
    if (activeDealObjectiveSetIndex_ < 0 || size_t(activeDealObjectiveSetIndex_) >= dealObjectivesSets.size())
        return nullptr;
    // Points into dealObjectivesSets, so the pointer must not be kept across LoadDealObjectives(),
    // which clears that vector.
    return &dealObjectivesSets[size_t(activeDealObjectiveSetIndex_)];
}

// The key uses the deal number of the objective passed in. For type name "X" and deal 42 it is
// "replaceObjectiveDealJSONX_42". Once an objective has been given another deal number, later
// lookups use the new number.
std::string KivoHolidayEventsManager::GetReplacementKeyForObjectiveJSON(const Objective& objective,
                                                                        const std::string& typeName) {
    return Format("replaceObjectiveDealJSON{0}_{1}", typeName, objective.dealNumber);
}

std::string KivoHolidayEventsManager::GetReplacementKeyForObjectiveDealNumber(const Objective& objective,
                                                                              const std::string& typeName) {
    return Format("replaceObjectiveDealNumber{0}_{1}", typeName, objective.dealNumber);
}

// Turns the weeks between dateFeatureIntroduced and latestDateTimeEver into a starting position in
// the full objective list. With 52 weeks in a year, two years' difference, week index 10 and 7
// objectives a week, weeks is 2 * 52 + 10 - 1 = 113 and the product is 791; a list of 210 gives
// 791 % 210 = 161. When the list size is a multiple of the weekly count, the offset falls on the
// start of a week and the whole week fits.
int32_t KivoHolidayEventsManager::GetWeekOffset() const {
    const DealObjectiveSet* set = GetActiveObjectives();
    const int64_t perWeek = set ? set->maxObjectivesPerWeek : 0;
    const int64_t count = set ? int64_t(set->allDealObjectives.size()) : 0;
    const int64_t weeks = int64_t(latestDateTimeEver.year() - dateFeatureIntroduced.year()) * NUM_WEEKS_IN_YEAR +
                          GetWeekIndexForDate(latestDateTimeEver) - 1;
    // Wraps as a 32-bit product would.
    const int64_t absolute = std::llabs(int64_t(int32_t(uint32_t(perWeek * weeks))));
    // An empty list skips the remainder, which would divide by zero. Otherwise the result lies
    // between 0 and count - 1.
    return int32_t(count == 0 ? absolute : absolute % count);
}

// Tries a challenge, then the tutorial list, then the weekly list. The result is a fresh copy
// owned by the caller, or null when no objective fits the index.
KivoHolidayEventsManager::ObjectivePtr KivoHolidayEventsManager::GetDealObjective(int32_t levelIndex) {
    // Levels are counted from one here and indexes from zero, so index 4 asks about level 5. If no
    // challenge can be made, the level falls through to its ordinary objective.
    if (IsChallengeLevel(levelIndex + 1))
        if (ObjectivePtr challenge = GetChallengeObjective(levelIndex)) return challenge;
    // Read only after the challenge attempt, because that attempt calls
    // UpdateActiveObjectiveType().
    const DealObjectiveSet* set = GetActiveObjectives();
    if (!set) return nullptr;
    const Objective* chosen = nullptr;
    // The size is cast to signed so that a negative index enters this branch and is reported,
    // instead of comparing as a huge unsigned number. Levels beyond the tutorial list use the
    // weekly list even while the tutorial is active.
    if (IsTutorialActive() && levelIndex < int32_t(set->tutorialDealObjectives.size())) {
        if (levelIndex < 0) {
            KivoLogger::LogError("GetDealObjective() produced an invalid tutorial deal objective index: " +
                                 std::to_string(levelIndex));
            return nullptr;
        }
        chosen = &set->tutorialDealObjectives[size_t(levelIndex)];
    } else {
        const int64_t position = int64_t(levelIndex) + GetWeekOffset();
        if (position < 0 || position >= int64_t(set->allDealObjectives.size())) {
            KivoLogger::LogError("GetDealObjective() produced an invalid deal objective index: " +
                                 std::to_string(position));
            return nullptr;
        }
        chosen = &set->allDealObjectives[size_t(position)];
    }
    bool replaced = false;
    ObjectivePtr objective = ReplaceDealObjectiveIfNeeded(*chosen, replaced);
    // ReplaceDealObjectiveIfNeeded() never returns null, and it returns a copy, so this mark does
    // not reach the loaded set.
    objective->objectiveInfo = Info::Normal;
    return objective;
}

// Has a side effect: when the objective type changes, currentDealObjective is dropped. Anyone
// calling this, directly or through GetDealObjective(), must not hold on to the current objective
// or its goal across the call.
KivoHolidayEventsManager::ObjectivePtr KivoHolidayEventsManager::GetChallengeObjective(int32_t levelIndex) {
    if (UpdateActiveObjectiveType()) currentDealObjective.reset();
    const DealObjectiveSet* set = GetActiveObjectives();
    const std::string typeName = GetObjectiveTypeName(activeDealObjectiveSetIndex_);
    if (!set || set->challengeObjectives.empty()) {
        KivoLogger::LogError("No challenge objectives available for deal type " + typeName);
        return nullptr;
    }
    const Objectives& pool = set->challengeObjectives;
    const Objectives& normal = set->allDealObjectives;
    // The same sum as in GetDealObjective(), so the challenge takes the slot the ordinary
    // objective would have had, and its neighbours in the list are the ones to avoid repeating.
    const int64_t position = int64_t(levelIndex) + GetWeekOffset();
    if (position < 0 || position >= int64_t(normal.size())) {
        KivoLogger::LogError("GetChallengeObjective() produced an invalid deal objective index: " +
                             std::to_string(position));
        return nullptr;
    }
    // Seeded by the place, so the same week and level always give the same challenge.
    Random random{uint64_t(position)};
    const int64_t distance = _holidayEventsData ? _holidayEventsData->GetMinObjectivesBetweenDuplicates() : 0;
    // The window is clamped to the list. With position 10, distance 3 and 12 entries it runs from
    // 7 to 11, and the loop skips 10 itself because the challenge takes that place.
    const int64_t first = std::max<int64_t>(position - distance, 0);
    const int64_t last = std::min<int64_t>(position + distance, int64_t(normal.size()) - 1);
    // Each call advances the seeded generator, so adding, removing or reordering draws changes
    // which challenge a week shows. Replacement happens before the duplicate check, so a replaced
    // goal is the one compared.
    auto draw = [&]() {
        bool replaced = false;
        return ReplaceDealObjectiveIfNeeded(pool[size_t(random.Range(0, int(pool.size())))], replaced);
    };
    ObjectivePtr answer;
    // The number of attempts is capped at the pool size. Draws are independent and can repeat, so
    // the loop can end without having tried every entry.
    for (size_t attempt = 0; attempt < pool.size() && !answer; ++attempt) {
        ObjectivePtr candidate = draw();
        const KivoHolidayEventsObjectiveGroup* group =
            _holidayEventsData ? _holidayEventsData->GetGroupForObjective(candidate->goalId) : nullptr;
        bool conflict = false;
        for (int64_t i = first; i <= last && !conflict; ++i) {
            if (i == position) continue;
            const int32_t goal = normal[size_t(i)].goalId;
            // A neighbour conflicts if it has the same goal or one from the candidate's group,
            // which keeps similar goals apart as well as identical ones.
            conflict = goal == candidate->goalId || (group && group->ContainsGoalID(goal));
        }
        if (!conflict) answer = std::move(candidate);
    }
    if (!answer) {
        KivoLogger::LogError("No valid challenge objective candidates found for deal type " + typeName);
        // A repeated goal is preferred to no challenge at all, so the last draw is taken
        // unchecked.
        answer = draw();
    }
    answer->objectiveInfo = Info::Challenge;
    return answer;
}

// Draws from the shared generator, not a seeded one, so repeated calls can give different
// objectives. Returns null only when there is no easy pool.
KivoHolidayEventsManager::ObjectivePtr KivoHolidayEventsManager::GetEasyDealObjective() {
    if (UpdateActiveObjectiveType()) currentDealObjective.reset();
    const DealObjectiveSet* set = GetActiveObjectives();
    // No easy pool: nothing to draw, and the caller keeps the objective it has.
    if (!set || set->easyDealObjectives.empty()) return nullptr;
    // This reference reaches into dealObjectivesSets, so nothing called in the loop below may
    // rebuild that vector.
    const Objectives& pool = set->easyDealObjectives;
    Shared<KivoHolidayEventInstance> active = activeEvent();
    const int32_t levels = active ? active->GetNumberOfLevelsInEvent() : 0;
    bool replaced = false;
    ObjectivePtr answer;
    for (size_t attempt = 0; attempt < pool.size() && !answer; ++attempt) {
        ObjectivePtr candidate = ReplaceDealObjectiveIfNeeded(RandomElement(pool), replaced);
        bool conflict = false;
        // Compares deal numbers, not goals, with each level of the event, so an eased deal does
        // not repeat one of them. Without an active event there are no levels to compare and the
        // first draw is accepted.
        for (int32_t level = 0; level < levels && !conflict; ++level) {
            ObjectivePtr week = GetDealObjective(level);
            conflict = week && week->dealNumber == candidate->dealNumber;
        }
        if (!conflict) answer = std::move(candidate);
    }
    if (!answer) {
        KivoLogger::LogError("No unique easy deals found! Make sure the objective lists contain unique deals.");
        answer = ReplaceDealObjectiveIfNeeded(RandomElement(pool), replaced);
    }
    answer->objectiveInfo = Info::Eased;
    return answer;
}

// Either picks the objective for the next level or restarts the unfinished one with its progress
// cleared. Both paths leave the goal in progress and the header refreshed.
void KivoHolidayEventsManager::AssignNextDealObjective() {
    if (UpdateActiveObjectiveType()) currentDealObjective.reset();
    // Completed means awarded. A goal that is achieved but not yet awarded keeps its objective.
    if (!currentDealObjective || HasCompletedCurrentEventDeal()) {
        Shared<KivoHolidayEventInstance> active = activeEvent();
        // The event's progress serves as the zero-based level index, so a progress of 3 selects
        // the fourth level.
        currentDealObjective = GetDealObjective(active ? active->GetEventProgress() : 0);
        if (currentDealObjective) currentDealObjective->RetrieveBackingGoal(true);
        numReplaysOfCurrentObjective = 0;
    } else {
        bool replaced = false;
        // A replacement that became available since the objective was assigned is picked up here.
        // The replay count is kept, unlike when a new level is assigned.
        ObjectivePtr replacement = ReplaceDealObjectiveIfNeeded(*currentDealObjective, replaced);
        if (replaced) {
            replacement->RetrieveBackingGoal(true);
            currentDealObjective = std::move(replacement);
        }
        ResetDealObjectiveProgress();
    }
    // ReplayOrEaseDealObjective() and EvaluateDealObjectiveOnGameWon() act on the goal only in
    // this state.
    if (KivoObjectiveGoal* goal = currentGoal()) goal->setCurrentGoalState(KivoGoal::GoalState::InProgress);
    InitializeUIForCurrentDealObjective();
}

void KivoHolidayEventsManager::ReplayOrEaseDealObjective() {
    KivoGameLogic* logic = GameLogic();
    if (!logic) return;
    KivoObjectiveGoal* goal = currentGoal();
    Shared<KivoHolidayEventInstance> active = activeEvent();
    if (!goal || goal->currentGoalState() != KivoGoal::GoalState::InProgress || !active ||
        !active->HasEventBeenAttempted()) {
        // Outside the event the deal goes on as an ordinary one.
        Shared<KivoDealBase> deal = CurrentDeal(logic);
        // Changes the shared deal itself, before it is dealt, so every holder of this deal sees
        // the new type.
        if (deal) deal->type = KivoDealBase::Type::Random;
        logic->DealGame(deal, true);
        return;
    }
    // Copied now because GetEasyDealObjective() can reset currentDealObjective.
    const Info failed = currentDealObjective->objectiveInfo;
    // The count is tested before it rises. If easing required 2 replays, the first two calls would
    // replay the level at counts 0 and 1, and the third would ease it.
    if (numReplaysOfCurrentObjective < REPLAYS_REQUIRED_FOR_EASING) {
        // A successful replacement has already dealt its own game, so the level is dealt again
        // only when this returns false.
        if (!AttemptReplaceDealObjectiveInProgress()) DealLevelAgain();
        ++numReplaysOfCurrentObjective;
    } else if (ObjectivePtr easy = GetEasyDealObjective()) {
        // Keeps the kind of the failed objective beside the eased mark. A failed challenge becomes
        // eased and challenge, so InitializeUIForCurrentDealObjective() still gives it the
        // challenge header.
        if (failed != Info::Unknown) easy->objectiveInfo = easy->objectiveInfo | failed;
        easy->RetrieveBackingGoal(true);
        // Must come before the deal below, which is made for the current objective.
        currentDealObjective = std::move(easy);
        logic->DealHolidayEventGame();
        numReplaysOfCurrentObjective = 0;
    } else {
        // Without an easy pool the failed objective is played again.
        DealLevelAgain();
        numReplaysOfCurrentObjective = 0;
    }
    // The goal is fetched again because the objective may have been exchanged above, which leaves
    // the earlier pointer stale.
    if (KivoObjectiveGoal* now = currentGoal())
        if (KivoHeaderController* header = Header()) header->UpdateObjectiveProgressDisplay(*now);
    OnEventGameDealt();
}

// On true, the replacement is current and already dealt. On false nothing has changed, and the
// caller still has to deal.
bool KivoHolidayEventsManager::AttemptReplaceDealObjectiveInProgress() {
    if (!currentDealObjective) return false;
    bool replaced = false;
    ObjectivePtr replacement = ReplaceDealObjectiveIfNeeded(*currentDealObjective, replaced);
    if (!replaced) return false;
    replacement->RetrieveBackingGoal(true);
    // The goal state is carried over while the old objective still exists. Without it the new goal
    // would not be known to be in progress.
    if (replacement->backingGoal() && currentDealObjective->backingGoal())
        replacement->backingGoal()->setCurrentGoalState(currentDealObjective->backingGoal()->currentGoalState());
    currentDealObjective = std::move(replacement);
    if (KivoGameLogic* logic = GameLogic()) logic->DealHolidayEventGame();
    OnEventGameDealt();
    return true;
}

// Always returns an objective of its own, never null, and replacementFound tells whether it
// differs from the one passed in. A JSON replacement takes precedence; the plain deal number
// override is read only when there is no JSON.
KivoHolidayEventsManager::ObjectivePtr KivoHolidayEventsManager::ReplaceDealObjectiveIfNeeded(
    const Objective& objective, bool& replacementFound) {
    replacementFound = false;
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    const std::string typeName = GetObjectiveTypeName(activeDealObjectiveSetIndex_);
    const std::string json =
        ads ? ads->GetAdParamString(GetReplacementKeyForObjectiveJSON(objective, typeName), "") : std::string();
    if (json.empty()) {
        auto copy = std::make_unique<Objective>(objective);
        replacementFound = ReplaceDealNumberIfNeeded(*copy);
        return copy;
    }
    std::optional<JsonValue> value = JsonValue::TryParse(json);
    // Malformed JSON keeps the original objective, and the deal number override is not tried
    // either.
    if (!value || !value->isObject()) {
        KivoLogger::LogError("Attempted to parse invalid deal objective from adparams");
        return std::make_unique<Objective>(objective);
    }
    // JSON replaces the objective as a whole. Fields it leaves out become 0 or empty and are not
    // taken from the original, so {"dealNumber": 7} yields goalId 0.
    auto parsed = std::make_unique<Objective>();
    parsed->name = value->GetString("name", "");
    parsed->dealNumber = value->GetInt("dealNumber", 0);
    parsed->goalId = value->GetInt("goalId", 0);
    parsed->statValue = value->GetInt("statValue", 0);
    parsed->statSecondaryValue = value->GetInt("statSecondaryValue", 0);
    parsed->statStringValue = value->GetString("statStringValue", "");
    // A replacement equal to the original counts as none, so callers do not deal again for
    // nothing.
    if (parsed->Equals(objective)) return std::make_unique<Objective>(objective);
    replacementFound = true;
    // The JSON does not carry the kind of objective, so it is taken from the original.
    parsed->objectiveInfo = objective.objectiveInfo;
    return parsed;
}

bool KivoHolidayEventsManager::ReplaceDealNumberIfNeeded(Objective& objective) {
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    if (!ads) return false;
    const std::string key =
        GetReplacementKeyForObjectiveDealNumber(objective, GetObjectiveTypeName(activeDealObjectiveSetIndex_));
    // -1 stands for no override, and any negative value is ignored. For deal 42, a value of 57
    // changes the number and returns true, while 42 returns false; 0 is accepted as a deal number.
    const int32_t deal = ads->GetAdParamInt(key, -1);
    if (deal < 0 || deal == objective.dealNumber) return false;
    objective.dealNumber = deal;
    return true;
}

// True only between achieving the goal and its award. Once the state is Awarded this is false and
// HasCompletedCurrentEventDeal() is true instead.
bool KivoHolidayEventsManager::HasCompletedDealObjective() const {
    KivoObjectiveGoal* goal = currentGoal();
    return goal && goal->currentGoalState() == KivoGoal::GoalState::Achieved;
}

bool KivoHolidayEventsManager::HasCompletedCurrentEventDeal() const {
    KivoObjectiveGoal* goal = currentGoal();
    return goal && goal->currentGoalState() == KivoGoal::GoalState::Awarded;
}

// Clears the stats but not the goal state, so callers that restart an objective also set the goal
// to InProgress.
void KivoHolidayEventsManager::ResetDealObjectiveProgress() {
    if (KivoObjectiveGoal* goal = currentGoal())
        for (const Shared<KivoGoalStatBase>& stat : goal->stats)
            if (stat) stat->ResetGoalStatProgress();
}

// Returns -1 when there is no objective, so the result must be checked before it is used as a deal
// number.
int32_t KivoHolidayEventsManager::GetCurrentDealNumber() const {
    if (currentDealObjective) return currentDealObjective->dealNumber;
    KivoLogger::LogError("Error: KivoHolidayEventsManager returned an invalid deal number.");
    return -1;
}

// The layout is stored as text in statStringValue.
int32_t KivoHolidayEventsManager::GetCurrentDealLayout() const {
    const std::string text = currentDealObjective ? currentDealObjective->statStringValue : std::string();
    char* end = nullptr;
    const long layout = text.empty() ? 0 : std::strtol(text.c_str(), &end, 10);
    // The whole text must be a number that fits 32 bits: "12" gives 12, while "12a", "abc" and
    // empty text give -1. The emptiness test comes first because end is still null in that case.
    if (text.empty() || !end || *end != '\0' || layout < INT32_MIN || layout > INT32_MAX) {
        KivoLogger::LogError("Error: KivoHolidayEventsManager returned an invalid layout ID.");
        return -1;
    }
    return int32_t(layout);
}

// Without a goal there is nothing auto-completion could spoil, so it is allowed. It is refused
// while the goal cannot be achieved in this deal, and for goals listed as excluded, matched by ID.
bool KivoHolidayEventsManager::ShouldAutoCompleteForCurrDealObjective() {
    KivoObjectiveGoal* goal = currentGoal();
    if (!goal) return true;
    if (!goal->CanBeAchievedThisDeal(GameLogic())) return false;
    if (_holidayEventsData)
        for (const Shared<KivoObjectiveGoal>& without : _holidayEventsData->objectiveGoalsWithoutAutoComplete)
            if (without && without->goalID() == goal->goalID()) return false;
    return true;
}

bool KivoHolidayEventsManager::ShouldQuickPlayForCurrDealObjective(KivoGameLogic* gameLogic, KivoCard* nextCard) {
    KivoObjectiveGoal* goal = currentGoal();
    // No goal means no restriction on quick play.
    return goal ? goal->IsCardEligibleForQuickPlay(gameLogic, nextCard) : true;
}

void KivoHolidayEventsManager::OnCardFlipped(KivoCard& card) {
    KivoObjectiveGoal* goal = currentGoal();
    // Only cards turned face up during an event deal count; turning a card back is ignored.
    if (!goal || !IsPlayingEventDeal() || card.sideShown() != KivoCard::Side::Front) return;
    goal->OnCardRevealed(GameLogic(), &card);
}

// Replayed games are left out so that watching one does not move the goal's progress.
bool KivoHolidayEventsManager::ShouldEvaluateDealObjective() const {
    KivoGameLogic* logic = GameLogic();
    return currentDealObjective && IsPlayingEventDeal() && logic && logic->IsGameInProgress() &&
           !logic->IsGameBeingReplayed();
}

// Updates the goal first, then the header, and only then looks for failure, so the display shows
// the state that decided the outcome.
void KivoHolidayEventsManager::EvaluateDealObjective(bool notTriggeredByMove) {
    if (!ShouldEvaluateDealObjective()) return;
    KivoObjectiveGoal* goal = currentGoal();
    // A goal without a template is never judged.
    if (!goal) return;
    KivoGameLogic* logic = GameLogic();
    goal->ProcessCurrentGameState(logic, notTriggeredByMove);
    if (KivoHeaderController* header = Header()) header->UpdateObjectiveProgressDisplay(*goal);
    // A failed stat ends the game at once, and returning here keeps the softer popup below from
    // appearing over a lost game.
    if (goal->AreAnyStatsFailed()) {
        logic->LoseGame(false);
        return;
    }
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // The goal is out of reach but no stat has failed, so the game goes on and the player is only
    // told. The message is held back while another view is displayed.
    if (!goal->CanBeAchievedThisDeal(logic) && ui && !ui->IsViewDisplayed()) {
        if (KivoMessageBoxController* box =
                ShowEventSoftFailPopup(Format("{0}{1}", "HolidayEvent", "TryAgain_ObjectiveIncomplete")))
            ui->ShowMessageBox(box);
    }
}

bool KivoHolidayEventsManager::EvaluateDealObjectiveOnGameWon() {
    KivoObjectiveGoal* goal = currentGoal();
    // Without its goal's template the objective asks nothing beyond the win.
    if (!goal) return true;
    KivoGameLogic* logic = GameLogic();
    // A goal met earlier in the game stays met; one judged only at the game's end is judged now.
    if (logic && !logic->IsGameBeingReplayed() && goal->currentGoalState() == KivoGoal::GoalState::InProgress) {
        goal->ProcessGameWon(logic);
        if (KivoHeaderController* header = Header()) header->UpdateObjectiveProgressDisplay(*goal);
    }
    // Read again after ProcessGameWon(), which may just have changed the state. In a replayed game
    // this only reports the state already reached.
    return HasCompletedDealObjective();
}

// numReplaysOfCurrentObjective is left alone, so failed tries keep counting towards easing.
void KivoHolidayEventsManager::OnDealObjectiveNotMetAtGameEnd() {
    // The next try starts from nothing: neither a win a progressive stat locked in nor a goal met in a
    // lost game carries over, and the retry needs the goal in progress.
    ResetDealObjectiveProgress();
    if (KivoObjectiveGoal* goal = currentGoal()) goal->setCurrentGoalState(KivoGoal::GoalState::InProgress);
    ClearCurrDeal();
    ShowEventFailedPopup();
}

// Prefers the remembered level deal, then a fresh deal from the current objective, and last the
// deal on the table.
void KivoHolidayEventsManager::DealLevelAgain() {
    KivoGameLogic* logic = GameLogic();
    if (!logic) return;
    if (levelDeal) {
        logic->DealGame(levelDeal, true);
        return;
    }
    // The level was dealt before the app last started, and the table holds the deal of the game's last
    // round: the objective, saved, names the level's deal, which the game deals afresh.
    if (holidayDealDealer && currentDealObjective) {
        logic->DealHolidayEventGame();
        return;
    }
    logic->DealGame(CurrentDeal(logic), true);
}

// Run after the objective changes and after each event deal, so it must be harmless to repeat. The
// goal display needs a backing goal, but the decorations are set without one.
void KivoHolidayEventsManager::InitializeUIForCurrentDealObjective() {
    Shared<KivoHolidayEventInstance> active = activeEvent();
    if (!currentDealObjective || !active) return;
    KivoHeaderController* header = Header();
    if (KivoObjectiveGoal* goal = currentGoal(); goal && header) {
        using HeaderType = KivoObjectiveHeaderElements::ObjectiveHeaderType;
        const bool challenge = HasFlag(currentDealObjective->objectiveInfo, Info::Challenge);
        header->ConfigureObjectiveDisplay(*goal, challenge ? HeaderType::Challenge : HeaderType::Normal,
                                          HasCompletedDealObjective());
        header->UpdateObjectiveProgressDisplay(*goal);
    }
    Shared<KivoHolidayEventDefinition> definition = active->eventDefinition();
    // A theme on the event's definition takes precedence over the manager's default.
    Shared<KivoObjectiveHeaderTheme> theme =
        definition && definition->GetHeaderTheme() ? definition->GetHeaderTheme() : defaultHeaderTheme;
    if (!theme) {
        KivoLogger::LogError(
            "No header theme assigned for active event.One can be assigned per-event on the corresponding event "
            "definition or a single theme can be applied to all events on the holiday events manager.");
        return;
    }
    // Checked after the theme, so a missing theme is logged even when there is no header.
    if (!header) return;
    header->SetObjectiveDecorationImages(theme->headerDecorationLeft(), theme->headerDecorationRight());
    header->SetObjectiveDecorationColors(theme->leftHeaderDecorationColor, theme->rightHeaderDecorationColor);
}

bool KivoHolidayEventsManager::IsPlayingChallengeLevel() const {
    KivoGameLogic* logic = GameLogic();
    if (!logic || !activeEvent() || !logic->IsGameInProgress()) return false;
    Shared<KivoDealBase> deal = CurrentDeal(logic);
    // highestUnlockedLevel() is passed without the + 1 used in GetDealObjective(), so it is taken
    // as already counted from one.
    return IsEventDeal(deal) && IsChallengeLevel(highestUnlockedLevel());
}

void KivoHolidayEventsManager::OnEventGameDealt() {
    if (Shared<KivoHolidayEventInstance> active = activeEvent()) {
        // ReplayOrEaseDealObjective() treats an event that was never attempted as an ordinary
        // deal, so each event deal sets this mark.
        active->MarkEventAttempted();
        // -1 means none recorded yet. Only the first event dealt is stored, and later events do
        // not overwrite it.
        if (tutorialStartedDefinitionID == -1) tutorialStartedDefinitionID = active->eventDefinitionId();
    }
    InitializeUIForCurrentDealObjective();
    // The header chose its content while the game before was still current.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowDealBasedHeaderContent();
}
