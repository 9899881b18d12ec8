// Stats that hang on optional features: the daily challenges' trophies, the puzzle, and the weekly
// and holiday events. Each answers false (or the base's evaluation) when its manager is absent.

#include "goals/model/KivoGoalStats.h"
#include "cardtable/deals/KivoDealDescription.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "engine/base/EnumNames.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "goals/daily/KivoGoalsManager.h"
#include "goals/model/KivoGoal.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"
#include "weekly/puzzles/KivoPuzzleManager.h"
#include "weekly/puzzles/KivoPuzzleProgress.h"

REFLECT(KivoGoalStatEarnTrophy) { r.Field("trophyToEarn", &KivoGoalStatEarnTrophy::trophyToEarn); }
REFLECT(KivoGoalStatCompletePuzzle) {}
REFLECT(KivoGoalStatWinEventGameBase) {}
REFLECT(KivoGoalStatWinWeeklyEventGame) {
    r.Field("hasGivenWeeklyEventGoal", &KivoGoalStatWinWeeklyEventGame::hasGivenWeeklyEventGoal);
}
REFLECT(KivoGoalStatWinHolidayEventGame) {
    r.Field("hasGivenHolidayEventGoal", &KivoGoalStatWinHolidayEventGame::hasGivenHolidayEventGoal);
}

namespace {
// Lets callers test one pointer: a missing game logic and a logic without a deal both come back
// null.
Shared<KivoDealBase> CurrentDeal(KivoGameLogic* gameLogic) { return gameLogic ? gameLogic->currDealBase() : nullptr; }
}  // namespace

// ---- trophy

bool KivoGoalStatEarnTrophy::EvaluateGameWin(KivoGameLogic* gameLogic) {
    Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance();
    Shared<KivoDealBase> deal = CurrentDeal(gameLogic);
    // Without the manager or a daily deal there is no challenge month to count crowns for, so the
    // general evaluation answers.
    if (!daily || !deal || deal->type != KivoDealBase::Type::Daily) return Evaluate(gameLogic);
    // The win's own crown has to be recorded before this runs. RequirementsForAllowingGoalMet
    // allows the goal one crown short, while this test wants the full count: with 10 needed, it is
    // allowed at 9 and met at 10.
    KivoDailyChallengesArchives& archives = daily->archives();
    // Exactly the trophy's count: a month already past it has earned this trophy before.
    return archives.GetNumEarnedCrownsForMonth(deal->date, false) ==
           KivoDailyChallengesArchives::GetNumCrownsNeededForTrophy(trophyToEarn, deal->date);
}

void KivoGoalStatEarnTrophy::GetStringEditorDisplayParameters(std::vector<std::string>& parameters) {
    parameters.push_back("Trophy to Earn");
}

void KivoGoalStatEarnTrophy::GetDescriptionFormatParams(std::vector<std::string>& parameters) {
    parameters.push_back(EnumName(trophyToEarn));
}

bool KivoGoalStatEarnTrophy::GetRequiredDealDescription(KivoDealDescription& description) {
    description = KivoDealDescription(KivoDealBase::Type::Daily, "");
    return true;
}

// Allows the goal only while a single win could finish it: this month must still have a playable
// daily challenge, and the crowns earned must be exactly one short of the trophy.
bool KivoGoalStatEarnTrophy::RequirementsForAllowingGoalMet() {
    Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance();
    if (!daily) return false;
    // One reading of the clock feeds both ends of the range, so first and last stay in the same
    // month even around midnight.
    const DateTime now = KivoDateTime::Now();
    const DateTime first(now.year(), now.month(), 1);
    const DateTime last(now.year(), now.month(), DateTime::DaysInMonth(now.year(), now.month()));
    KivoDailyChallengesArchives& archives = daily->archives();
    std::vector<DateTime> dates = archives.GetNextAvailableDailyChallengeDates(first, last, 1, nullptr);
    // The empty check has to come first, as front() on an empty vector is undefined.
    if (dates.empty() || !KivoDailyChallengesArchives::CheckIfDateIsPlayable(dates.front())) return false;
    return archives.GetNumEarnedCrownsForMonth(now, false) + 1 ==
           KivoDailyChallengesArchives::GetNumCrownsNeededForTrophy(trophyToEarn, now);
}

// ---- puzzle

bool KivoGoalStatCompletePuzzle::EvaluateGameWin(KivoGameLogic* gameLogic) {
    Shared<KivoDealBase> deal = CurrentDeal(gameLogic);
    // Daily deals are left to the general evaluation; any other deal is judged by the state of the
    // puzzle.
    if (!deal || deal->type == KivoDealBase::Type::Daily) return Evaluate(gameLogic);
    return CanCompletePuzzle();
}

// Answers no unless the managers, the feature, a puzzle in progress with a shape and the right to
// a new piece are all there. Each pointer is tested before the next step reads through it.
bool KivoGoalStatCompletePuzzle::CanCompletePuzzle() {
    Ref<KivoPuzzleManager> puzzles = KivoPuzzleManager::instance();
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    if (!puzzles || !game || !game->PuzzleFeaturesEnabled()) return false;
    Shared<KivoPuzzleProgress> progress = puzzles->currPuzzleProgress;
    Shared<KivoPuzzleShape> shape = progress ? progress->puzzleShape() : nullptr;
    if (!shape || !puzzles->CanAwardNewPieceNow()) return false;
    return progress->GetNumPiecesCompleted() + 2 >= shape->numPieces();
}

// ---- weekly and holiday events

bool KivoGoalStatWinEventGameBase::EvaluateGameWin(KivoGameLogic* gameLogic) {
    // A goal already handed out is earned by its event's deal even once the feature has been
    // switched off for the day: only the offer of a new one waits on the feature.
    Shared<KivoDealBase> deal = CurrentDeal(gameLogic);
    return EventManagerExists() && deal && deal->type == EventDealType();
}

bool KivoGoalStatWinEventGameBase::GetRequiredDealDescription(KivoDealDescription& description) {
    description = KivoDealDescription(EventDealType(), "");
    return true;
}

bool KivoGoalStatWinEventGameBase::RequirementsForAllowingGoalMet() {
    // A reference to the subclass's own flag, so assigning to given changes the value that
    // SaveEventGoal writes.
    bool& given = hasGivenEventGoal();
    // Switching the feature off forgets the week, and -1 then marks that no earlier event is
    // known.
    if (!EventFeatureAvailable()) {
        eventIdWhenGivenGoal = -1;
        given = false;
        return false;
    }
    const int32_t weekIndex = CurrentEventWeekIndex();
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    KivoGoal* slotGoal = goals ? goals->GetActiveGoalAtIndex(EVENT_GOAL_SLOT_INDEX) : nullptr;
    // Compared by name because a goal in play holds runtime copies, which can be different objects
    // from this stat. Only the first stat of the goal in the event slot is looked at.
    const bool active =
        slotGoal && !slotGoal->stats.empty() && slotGoal->stats.front() && slotGoal->stats.front()->name() == name();
    // A change of week allows a goal at once. Going from week 11 to 12 with last week's goal still
    // in the slot stores 12, clears given and sets existingGoalFromPreviousEvent, so the next
    // check doesn't take that leftover for this week's goal.
    if (weekIndex != eventIdWhenGivenGoal) {
        if (active && eventIdWhenGivenGoal != -1) existingGoalFromPreviousEvent = true;
        eventIdWhenGivenGoal = weekIndex;
        given = false;
        return true;
    }
    // Finding the goal in the slot marks this week's as given. The flag stays true after the goal
    // leaves the slot, so later checks in the same week refuse another. The leftover mark is spent
    // here after one check.
    if (active && !existingGoalFromPreviousEvent)
        given = true;
    else
        existingGoalFromPreviousEvent = false;
    return !given;
}

// The given flag is stored under the subclass's own key, while the week index goes under a key
// shared by the event stats.
void KivoGoalStatWinEventGameBase::SaveEventGoal(KivoIStorageWriter& writer, const char* givenKey) {
    writer.SetBool(givenKey, hasGivenEventGoal());
    writer.SetInt(EVENT_INDEX_WHEN_GIVEN_GOAL_KEY, eventIdWhenGivenGoal);
}

void KivoGoalStatWinEventGameBase::LoadEventGoal(KivoIStorageReader& reader, const char* givenKey) {
    hasGivenEventGoal() = reader.GetBool(givenKey, false);
    eventIdWhenGivenGoal = reader.GetInt(EVENT_INDEX_WHEN_GIVEN_GOAL_KEY, 0);
}

bool KivoGoalStatWinWeeklyEventGame::EventFeatureAvailable() const {
    return KivoWeeklyEventsManager::IsFeatureAvailable();
}

bool KivoGoalStatWinWeeklyEventGame::EventManagerExists() const {
    return KivoWeeklyEventsManager::current() != nullptr;
}

// Returns -1 without a manager, the same value the base class uses for no known event.
int32_t KivoGoalStatWinWeeklyEventGame::CurrentEventWeekIndex() const {
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    return weekly ? weekly->GetCurrentWeekIndex() : -1;
}

bool KivoGoalStatWinHolidayEventGame::EventFeatureAvailable() const {
    return KivoHolidayEventsManager::IsFeatureAvailable();
}

bool KivoGoalStatWinHolidayEventGame::EventManagerExists() const {
    return KivoHolidayEventsManager::current() != nullptr;
}

int32_t KivoGoalStatWinHolidayEventGame::CurrentEventWeekIndex() const {
    Ref<KivoHolidayEventsManager> holiday = KivoHolidayEventsManager::instance();
    return holiday ? holiday->GetCurrentWeekIndex() : -1;
}
