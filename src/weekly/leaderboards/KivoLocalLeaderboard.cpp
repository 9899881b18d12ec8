/*
 * Keeps won games sorted best first, so an entry's position in the list is its rank. New wins and
 * loaded entries both go through InsertNewEntry, which relies on CompareTo for the order. The list
 * may grow beyond the ranks shown, because pruning waits until the board is saved.
 */
#include "weekly/leaderboards/KivoLocalLeaderboard.h"

#include <algorithm>
#include <climits>

#include "cardtable/deals/KivoGameWonResult.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Format.h"
#include "events/framework/model/KivoSavedRecords.h"

void KivoLocalLeaderboardEntry::Update(const DateTime& date, int score, int time, int moves) {
    KivoLeaderboardEntry::Update(score, time, moves);
    date_ = date;
}

// Time and moves never decide the order. The result is 0 only when score and date ticks both
// match, which is the same condition Equals uses.
int KivoLocalLeaderboardEntry::CompareTo(const KivoLocalLeaderboardEntry& other) const {
    if (score() != other.score()) return score() > other.score() ? -1 : 1;
    if (date_.ticks() != other.date_.ticks()) return date_.ticks() > other.date_.ticks() ? -1 : 1;
    return 0;
}

bool KivoLocalLeaderboardEntry::Equals(const KivoLocalLeaderboardEntry& other) const {
    return date_.ticks() == other.date_.ticks() && score() == other.score();
}

std::string KivoLocalLeaderboardEntry::ToString() const {
    return Format("<[Date]: {0} | [Score]: {1} | [Time]: {2} | [Moves]: {3}>", date_, score(), time(), moves());
}

void KivoLocalLeaderboardEntry::SaveMyData(KivoIStorageWriter& writer) {
    KivoLeaderboardEntry::SaveMyData(writer);
    writer.SetDateTime(DATE_KEY, date_);
}

void KivoLocalLeaderboardEntry::LoadMyData(KivoIStorageReader& reader) {
    KivoLeaderboardEntry::LoadMyData(reader);
    date_ = reader.GetDateTime(DATE_KEY, DateTime::MinValue);
}

const KivoLocalLeaderboardEntry* KivoLocalLeaderboard::operator[](int index) const {
    if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return nullptr;
    return &entries_[static_cast<size_t>(index)];
}

// Indexes 0 to 9 become ranks 1 to 10. A win at index 10 or later answers INVALID_RANK but still
// stays in the list, where it may move up once better games expire. A null result adds nothing.
int KivoLocalLeaderboard::OnGameWon(const KivoGameWonResult* result) {
    if (!result) return INVALID_RANK;
    int index = InsertNewEntry({KivoDateTime::Now(), result->score(), result->time(), result->moves()});
    return index < NUM_LEADERBOARD_RANKS ? index + 1 : INVALID_RANK;
}

// The binary search needs the list to be sorted already. With scores 900, 700 and 500, a newer 700
// goes in at index 1, ahead of the older one.
int KivoLocalLeaderboard::InsertNewEntry(const KivoLocalLeaderboardEntry& entry) {
    auto at = std::lower_bound(entries_.begin(), entries_.end(), entry,
                               [](const auto& a, const auto& b) { return a.CompareTo(b) < 0; });
    // Taken before the insert, since inserting invalidates the iterator.
    auto index = at - entries_.begin();
    entries_.insert(at, entry);
    return static_cast<int>(index);
}

int KivoLocalLeaderboard::GetMaxDaysForTimeScope(TimeScope scope) {
    switch (scope) {
        case TimeScope::Week:
            return 7;
        case TimeScope::Month:
            return 30;
        default:
            return INT_MAX;
    }
}

// An all-time board is simply cut to its ten best, as age never frees a place there. The other
// scopes first drop games that have reached the age limit, so on a week board a game exactly 7
// days old goes.
void KivoLocalLeaderboard::ClearExtraEntries() {
    if (timeScope_ == TimeScope::AllTime) {
        if (entries_.size() > static_cast<size_t>(NUM_LEADERBOARD_RANKS)) entries_.resize(NUM_LEADERBOARD_RANKS);
        return;
    }
    double maxDays = GetMaxDaysForTimeScope(timeScope_);
    // The real age: a summer-time change within the week would put the clock faces an hour out.
    std::erase_if(entries_,
                  [&](const auto& e) { return -KivoDateTime::RealTimeUntil(e.date()).totalDays() >= maxDays; });
    if (entries_.size() < static_cast<size_t>(NUM_LEADERBOARD_RANKS)) return;
    // An entry older than all of the top ten expires before any of them and so can never climb
    // into their ranks. If the oldest of the ten is from day 3, an eleventh entry from day 2 is
    // dropped while a twelfth from day 5 stays, as it may outlast some of them.
    int64_t oldestOfTopTen = entries_.front().date().ticks();
    for (int i = 0; i < NUM_LEADERBOARD_RANKS; ++i)
        oldestOfTopTen = std::min(oldestOfTopTen, entries_[static_cast<size_t>(i)].date().ticks());
    std::erase_if(entries_, [&](const auto& e) { return e.date().ticks() < oldestOfTopTen; });
}

std::string KivoLocalLeaderboard::ToString() const {
    std::string text = Format(LEADERBOARD_STRING_FORMAT, static_cast<int>(timeScope_));
    for (const auto& e : entries_) text += e.ToString() + "\n";
    return text;
}

// Pruning must come first so that the count matches the entries written after it.
void KivoLocalLeaderboard::SaveMyData(KivoIStorageWriter& writer) {
    ClearExtraEntries();
    writer.SetInt(NUM_ENTRIES_KEY, static_cast<int32_t>(entries_.size()));
    for (size_t i = 0; i < entries_.size(); ++i)
        writer.SaveMyDataWithPrefix(entries_[i], Format(ENTRY_PREFIX_KEY_FORMAT, i));
}

void KivoLocalLeaderboard::LoadMyData(KivoIStorageReader& reader) {
    // Missing keys read as 0 and the earliest date, as the entry's own defaults say; only a count
    // no board could hold is refused.
    KivoSavedRecords::Load(
        reader, "Local leaderboard", NUM_ENTRIES_KEY, [](int i) { return Format(ENTRY_PREFIX_KEY_FORMAT, i); }, {},
        [&](int i) {
            KivoLocalLeaderboardEntry entry;
            reader.LoadMyDataWithPrefix(entry, Format(ENTRY_PREFIX_KEY_FORMAT, i));
            // Skipping entries with the same date and score keeps a repeated load from doubling
            // the list. Inserting by rank means the saved order need not be trusted.
            bool held = std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) { return e.Equals(entry); });
            if (!held) InsertNewEntry(entry);
            return true;
        });
}
