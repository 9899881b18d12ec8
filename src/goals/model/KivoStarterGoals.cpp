/*
 * Hands out goals in list order from four lists, keeping one index per list. A request checks the
 * list's bound, takes the entry at the index, moves the index on and returns a runtime goal made
 * from that entry. The difficulty lookups go through matching switches, which answer an unknown
 * value with a logged error and a result that reads as an exhausted list. Only the indexes are
 * saved, so a player's progress is a position: reordering a list changes which goal comes next.
 */
#include "goals/model/KivoStarterGoals.h"

#include <algorithm>

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "goals/model/KivoGoalLibrary.h"

REFLECT(KivoStarterGoalLibrary) {
    r.Field("easyGoals", &KivoStarterGoalLibrary::easyGoals);
    r.Field("mediumGoals", &KivoStarterGoalLibrary::mediumGoals);
    r.Field("hardGoals", &KivoStarterGoalLibrary::hardGoals);
    r.Field("extraGoals", &KivoStarterGoalLibrary::extraGoals);
}

int KivoStarterGoalsController::NextGoalForDifficulty(KivoGoal::GoalDifficulty difficulty) {
    switch (difficulty) {
        case KivoGoal::GoalDifficulty::Easy:
            return nextEasyGoal;
        case KivoGoal::GoalDifficulty::Medium:
            return nextMediumGoal;
        case KivoGoal::GoalDifficulty::Hard:
            return nextHardGoal;
    }
    Log::Error("KivoStarterGoalLibrary.nextGoalForDifficulty passed invalid difficulty");
    // The largest int fails every "next < size" test, so an unknown difficulty can never be used
    // to index a list.
    return std::numeric_limits<int>::max();
}

int KivoStarterGoalsController::NextGoalForExtra() {
    if (!isStarterExtraGoalsAvailable()) {
        Log::Error(
            "KivoStarterGoalLibrary.nextGoalForDifficulty passed invalid \n- Reason - Extra starter goal list is "
            "empty");
        return std::numeric_limits<int>::max();
    }
    // This may equal the list's size once the extras are used up; check
    // HasMoreGoalsAvailableForExtra before indexing with it.
    return nextExtraGoal;
}

const std::vector<Shared<KivoGoal>>* KivoStarterGoalsController::GetDataArrayForDifficulty(
    KivoGoal::GoalDifficulty difficulty) {
    switch (difficulty) {
        case KivoGoal::GoalDifficulty::Easy:
            return easyGoals();
        case KivoGoal::GoalDifficulty::Medium:
            return mediumGoals();
        case KivoGoal::GoalDifficulty::Hard:
            return hardGoals();
    }
    Log::Error("KivoStarterGoalLibrary.GetDataArrayForDifficulty passed invalid difficulty");
    // Null covers both an unknown difficulty and, through the accessors above, a controller
    // without a library, so callers must test it before use.
    return nullptr;
}

const std::vector<Shared<KivoGoal>>* KivoStarterGoalsController::GetDataArrayForExtra() {
    if (!isStarterExtraGoalsAvailable()) {
        Log::Error(
            "KivoStarterGoalLibrary.GetDataArrayForExtra passed invalid \n- Reason - Extra starter goal list is empty");
        return nullptr;
    }
    return extraGoals();
}

void KivoStarterGoalsController::IncrementNextGoalForDifficulty(KivoGoal::GoalDifficulty difficulty) {
    switch (difficulty) {
        case KivoGoal::GoalDifficulty::Easy:
            ++nextEasyGoal;
            return;
        case KivoGoal::GoalDifficulty::Medium:
            ++nextMediumGoal;
            return;
        case KivoGoal::GoalDifficulty::Hard:
            ++nextHardGoal;
            return;
    }
    Log::Error("KivoStarterGoalLibrary.GetNextGoal passed invalid difficulty");
}

void KivoStarterGoalsController::IncrementNextGoalForExtra() {
    if (!isStarterExtraGoalsAvailable())
        Log::Error("KivoStarterGoalLibrary.GetNextGoal passed invalid \n- Reason - Extra starter goal list is empty");
    ++nextExtraGoal;
}

bool KivoStarterGoalsController::HasMoreGoalsAvailableForDifficulty(KivoGoal::GoalDifficulty difficulty) {
    // The list is null without a library, and the test below checks that before reading its size.
    const auto* list = GetDataArrayForDifficulty(difficulty);
    int next = NextGoalForDifficulty(difficulty);
    // Each list is bounded by its own length too, so a shorter list is never read past its end.
    return list && next < numGoalsPerDifficulty() && next < int(list->size());
}

Shared<KivoGoal> KivoStarterGoalsController::GetNextGoal(KivoGoal::GoalDifficulty difficulty) {
    // This check is what makes the unchecked indexing below valid; keep it first.
    if (!HasMoreGoalsAvailableForDifficulty(difficulty)) return nullptr;
    int index = NextGoalForDifficulty(difficulty);
    Shared<KivoGoal> entry = (*GetDataArrayForDifficulty(difficulty))[size_t(index)];
    // The index moves on before the entry is tested, so an empty slot is used up rather than
    // blocking the list. With a gap at element 2, one call logs it and returns null, and the next
    // call reads element 3.
    IncrementNextGoalForDifficulty(difficulty);
    if (!entry) {
        Log::Error(
            Format("Starter Goal is missing for {0} Goals at Element {1} - please make sure the starter goal "
                   "list is configured correctly and is not missing any references.",
                   difficulty, index));
        return nullptr;
    }
    return KivoGoalLibrary::CreateRuntimeGoalFromTemplate(entry);
}

bool KivoStarterGoalsController::HasMoreGoalsAvailableForExtra() {
    // Extras are bounded by their own length alone; the shared per-difficulty count does not apply
    // to them.
    return isStarterExtraGoalsAvailable() && nextExtraGoal < int(data->extraGoals.size());
}

Shared<KivoGoal> KivoStarterGoalsController::GetNextExtraGoal() {
    if (!HasMoreGoalsAvailableForExtra()) return nullptr;
    int index = nextExtraGoal;
    Shared<KivoGoal> entry = data->extraGoals[size_t(index)];
    // As with the difficulties, the step comes before the null test so that an empty slot is
    // passed over on the next call.
    IncrementNextGoalForExtra();
    if (!entry) {
        Log::Error(
            Format("Starter Goal is missing for {0} Goals at Element {1} - please make sure the starter goal "
                   "list is configured correctly and is not missing any references.",
                   "Extra", index));
        return nullptr;
    }
    return KivoGoalLibrary::CreateRuntimeGoalFromTemplate(entry);
}

// Extras are left out: this can be false while GetNextExtraGoal still has goals to give.
bool KivoStarterGoalsController::HasAnyRemainingGoals() {
    return HasMoreGoalsAvailableForDifficulty(KivoGoal::GoalDifficulty::Easy) ||
           HasMoreGoalsAvailableForDifficulty(KivoGoal::GoalDifficulty::Medium) ||
           HasMoreGoalsAvailableForDifficulty(KivoGoal::GoalDifficulty::Hard);
}

// These keys must match those in LoadMyData; a key that differs would load as 0 and start its list
// again.
void KivoStarterGoalsController::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt("NextEasyGoalIndex", nextEasyGoal);
    writer.SetInt("NextMediumGoalIndex", nextMediumGoal);
    writer.SetInt("NextHardGoalIndex", nextHardGoal);
    writer.SetInt("NextExtraGoalIndex", nextExtraGoal);
}

void KivoStarterGoalsController::LoadMyData(KivoIStorageReader& reader) {
    // The indexes only grow from 0: a negative one is damage, and would index before a list's start.
    auto index = [&reader](const char* key) { return std::max(0, reader.GetInt(key, 0)); };
    // No upper limit is needed here. If a list has become shorter than the saved index, the
    // availability checks report it as exhausted.
    nextEasyGoal = index("NextEasyGoalIndex");
    nextMediumGoal = index("NextMediumGoalIndex");
    nextHardGoal = index("NextHardGoalIndex");
    nextExtraGoal = index("NextExtraGoalIndex");
}
