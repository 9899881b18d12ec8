/*
 * Keeps, merges and stores the outcome of a single day's challenge. A record starts with no score,
 * time or moves and with a zeroed attempts array sized by the manager's deal types; that size then
 * sets how many counts a merge or a load handles. The three status tests decide what counts as
 * attempted, completed or jeweled for the month's crown counts. Loading reads the status first,
 * because missing attempt counts are filled in from it.
 */
#include "daily/challenges/archives/KivoDailyChallengesDayArchive.h"

#include <algorithm>
#include <string>

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"

using Status = KivoDailyChallengeStatus;

namespace {

// The check relies on these two statuses being the lowest and highest numbers. A new status
// numbered above CompletedOnTimePerfect would be read back as NeverAttempted until the bound is
// moved.
Status StatusFromStore(int32_t value) {
    // A damaged save may hold any number; none of ours means no record.
    if (value < int32_t(Status::NeverAttempted) || value > int32_t(Status::CompletedOnTimePerfect))
        return Status::NeverAttempted;
    return Status(value);
}

}  // namespace

// The lower bound of 1 also covers a manager that reports no deal types, so a new record has at
// least one attempts entry.
int32_t KivoDailyChallengesDayArchive::NumDealTypes() {
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    return manager ? std::max(1, manager->GetNumDailyChallengeDealTypes()) : 1;
}

KivoDailyChallengesDayArchive::KivoDailyChallengesDayArchive()
    : attemptedGameTypes(MakeShared<std::vector<int32_t>>(size_t(NumDealTypes()), 0)) {}

// The array is taken over, not duplicated. An empty pointer becomes an empty array, because
// AddAttempt and SaveMyData dereference it without a check.
KivoDailyChallengesDayArchive::KivoDailyChallengesDayArchive(int32_t argScore, int32_t argTime, int32_t argMoves,
                                                             Shared<std::vector<int32_t>> attempts,
                                                             KivoDailyChallengeStatus argStatus)
    : score(argScore),
      time(argTime),
      moves(argMoves),
      attemptedGameTypes(attempts ? std::move(attempts) : MakeShared<std::vector<int32_t>>()),
      status(argStatus) {}

bool KivoDailyChallengesDayArchive::IsCompleted(Status s) {
    return s == Status::CompletedLate || s == Status::CompletedOnTime || s == Status::CompletedLatePerfect ||
           s == Status::CompletedOnTimePerfect;
}

// Only on-time completions qualify; a late one does not, even when it is perfect.
bool KivoDailyChallengesDayArchive::IsJeweled(Status s) {
    return s == Status::CompletedOnTime || s == Status::CompletedOnTimePerfect;
}

// Viewed is left out: opening a day is not yet an attempt.
bool KivoDailyChallengesDayArchive::IsAttempted(Status s) { return s == Status::Attempted || IsCompleted(s); }

// A later AddAttempt on the copy or the original shows in both, while score, time, moves and
// status go separate ways.
Shared<KivoDailyChallengesDayArchive> KivoDailyChallengesDayArchive::GetCopy() const {
    return MakeShared<KivoDailyChallengesDayArchive>(score, time, moves, attemptedGameTypes, status);
}

// A plain minimum would let the -1 of an unrecorded value win. Here -1 and 90 give 90, 120 and 90
// give 90, and -1 with -1 stays -1.
int32_t KivoDailyChallengesDayArchive::SmallerRecorded(int32_t stored, int32_t given) {
    if (stored < 0) return given;
    if (given < 0) return stored;
    return std::min(stored, given);
}

Shared<KivoDailyChallengesDayArchive> KivoDailyChallengesDayArchive::Merge(const KivoDailyChallengesDayArchive& a,
                                                                           const KivoDailyChallengesDayArchive& b) {
    auto merged = MakeShared<KivoDailyChallengesDayArchive>();
    // Viewed gives way to every status except NeverAttempted, whatever its number: Viewed with
    // Attempted gives Attempted. The other pairs take the higher number, so the order of the
    // status values matters here.
    if (a.status == Status::Viewed && b.status != Status::NeverAttempted)
        merged->status = b.status;
    else if (b.status == Status::Viewed && a.status != Status::NeverAttempted)
        merged->status = a.status;
    else
        merged->status = std::max(a.status, b.status);
    merged->score = std::max(a.score, b.score);
    merged->time = SmallerRecorded(a.time, b.time);
    merged->moves = SmallerRecorded(a.moves, b.moves);
    std::vector<int32_t>& sum = *merged->attemptedGameTypes;
    // A source with fewer entries adds 0 for those it lacks: with three deal types, {2, 1} and {1,
    // 0, 4} give {3, 1, 4}.
    for (size_t i = 0; i < sum.size(); ++i) {
        int32_t total = 0;
        if (a.attemptedGameTypes && i < a.attemptedGameTypes->size()) total += (*a.attemptedGameTypes)[i];
        if (b.attemptedGameTypes && i < b.attemptedGameTypes->size()) total += (*b.attemptedGameTypes)[i];
        sum[i] = total;
    }
    return merged;
}

int32_t KivoDailyChallengesDayArchive::attemptsFor(int32_t dealTypeIndex) const {
    if (!attemptedGameTypes || dealTypeIndex < 0 || size_t(dealTypeIndex) >= attemptedGameTypes->size()) return 0;
    return (*attemptedGameTypes)[size_t(dealTypeIndex)];
}

// The array grows on demand and new entries before the index start at 0: index 2 on {5} gives {5,
// 0, 1}. A negative index is ignored.
void KivoDailyChallengesDayArchive::AddAttempt(int32_t dealTypeIndex) {
    if (dealTypeIndex < 0) return;
    if (size_t(dealTypeIndex) >= attemptedGameTypes->size()) attemptedGameTypes->resize(size_t(dealTypeIndex) + 1, 0);
    ++(*attemptedGameTypes)[size_t(dealTypeIndex)];
}

void KivoDailyChallengesDayArchive::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(SCORE_KEY, score);
    writer.SetInt(TIME_KEY, time);
    writer.SetInt(MOVES_KEY, moves);
    writer.SetInt(STATUS_KEY, int32_t(status));
    for (size_t i = 0; i < attemptedGameTypes->size(); ++i)
        writer.SetInt(GAME_TYPE_KEY + std::to_string(i), (*attemptedGameTypes)[i]);
}

void KivoDailyChallengesDayArchive::LoadMyData(KivoIStorageReader& reader) {
    score = reader.GetInt(SCORE_KEY, 0);
    time = reader.GetInt(TIME_KEY, 0);
    moves = reader.GetInt(MOVES_KEY, 0);
    status = StatusFromStore(reader.GetInt(STATUS_KEY, 0));
    // Tells whether the day was really played, which decides the value of attempt counts that are
    // missing below.
    const bool counts = status != Status::NeverAttempted && status != Status::Viewed;
    for (size_t i = 0; i < attemptedGameTypes->size(); ++i) {
        // The default of -1 separates a missing count from a stored 0. A completed day without
        // counts gets 1 for each deal type, a viewed one gets 0.
        int32_t attempts = reader.GetInt(GAME_TYPE_KEY + std::to_string(i), -1);
        if (attempts < 0) attempts = counts ? 1 : 0;
        (*attemptedGameTypes)[i] = attempts;
    }
}
