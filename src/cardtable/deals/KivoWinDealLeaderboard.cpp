/*
 * Keeps a ranked list of results, places a player's new result in it, and saves and loads it. The
 * list is never sorted as a whole: each result is inserted at its place, which relies on the order
 * left by earlier insertions and by the load. A player may go by several aliases and is matched by
 * any of them. The remaining code turns ranks into new-best flags and collects parsed key and
 * value pairs next to three boards.
 */
#include "cardtable/deals/KivoWinDealLeaderboard.h"

#include <algorithm>

#include "cardtable/deals/KivoGameWonResult.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "engine/base/Parse.h"

// ---- entry

KivoWinDealLeaderboardEntry::KivoWinDealLeaderboardEntry(const std::string& entryName, int score, int time, int moves)
    : KivoLeaderboardEntry(score, time, moves), name(GetSanitizedNicknameString(entryName)) {}

std::string KivoWinDealLeaderboardEntry::GetSanitizedNicknameString(const std::string& nickname) {
    std::string out = nickname;
    // The search resumes where the last piece was cut out, so repeats that stand side by side all
    // go: with "x" unwanted, "axxb" becomes "axb" and then "ab".
    for (std::string_view bad : INVALID_ALIAS_CHARS)
        for (auto at = out.find(bad); at != std::string::npos; at = out.find(bad, at)) out.erase(at, bad.size());
    return out;
}

void KivoWinDealLeaderboardEntry::Update(const std::string& newName, int score, int time, int moves) {
    KivoLeaderboardEntry::Update(score, time, moves);
    UpdateName(newName);
}

std::string KivoWinDealLeaderboardEntry::ToString() const {
    return Format(ENTRY_STRING_FORMAT, name, score(), time(), moves());
}

void KivoWinDealLeaderboardEntry::SaveMyData(KivoIStorageWriter& writer) {
    KivoLeaderboardEntry::SaveMyData(writer);
    writer.SetString(NAME_KEY, name);
}

void KivoWinDealLeaderboardEntry::LoadMyData(KivoIStorageReader& reader) {
    KivoLeaderboardEntry::LoadMyData(reader);
    // The stored name is taken as it is, without the cleaning that the constructor does.
    name = reader.GetString(NAME_KEY, "");
}

// ---- board

namespace {
// Far more than a server hands out or a player adds on one deal.
constexpr int MAX_STORED_ENTRIES = 10000;
}  // namespace

KivoWinDealLeaderboard::KivoWinDealLeaderboard(LeaderboardType type) : leaderboardType(type) {
    // Fewer moves are better, so that board ascends; the other types rank by score, highest first.
    if (type == LeaderboardType::BestMoves) {
        sortedValue = SortedValue::Moves;
        sortedDir = SortedDir::Ascending;
    } else {
        sortedValue = SortedValue::Score;
        sortedDir = SortedDir::Descending;
    }
    entries.reserve(10);
}

int KivoWinDealLeaderboard::ValueOf(const KivoLeaderboardEntry& entry, SortedValue value) {
    switch (value) {
        case SortedValue::Time:
            return entry.time();
        case SortedValue::Moves:
            return entry.moves();
        // Also catches numbers that match no enumerator, which can occur because loading casts
        // stored ints to SortedValue.
        default:
            return entry.score();
    }
}

// Adds the result or moves the player's entry up, and returns the 1-based rank. Take scores A 900,
// Me 700, B 500. A new 950 gives p = 0 and q = 1, so Me moves to the top with rank 1. With 800, p
// and q are both 1 and the entry is replaced in place, rank 2. With 600, p = 2 lies below q = 1,
// so nothing changes and INVALID_RANK is returned.
int KivoWinDealLeaderboard::UpdateWithResults(const KivoGameWonResult* result,
                                              const std::vector<std::string>& aliases) {
    // Without a usable name there is nothing to file the result under, so a single empty alias
    // counts as none.
    if (!result || aliases.empty() || (aliases.size() == 1 && aliases[0].empty())) return INVALID_RANK;
    KivoLeaderboardEntry incoming(result->score(), result->time(), result->moves());
    const int v = ValueOf(incoming, sortedValue);
    auto isAlias = [&](const std::string& n) { return std::find(aliases.begin(), aliases.end(), n) != aliases.end(); };
    auto better = [&](int a, int b) { return sortedDir == SortedDir::Descending ? a > b : a < b; };

    // p is where the new result belongs and q is where the player already stands; -1 means not
    // found yet.
    int p = -1, q = -1;
    for (int i = 0; i < int(entries.size()); ++i) {
        // Set before the comparison below, which needs to know whether this entry is the player's
        // own.
        if (isAlias(entries[i].name)) q = i;
        if (p < 0) {
            const int e = ValueOf(entries[i], sortedValue);
            // A new result goes above other players' equal results, never above the player's own.
            if (i == q ? better(v, e) : (better(v, e) || v == e)) {
                p = i;
                // Stopping is possible only once the player's entry is known. If p is found first,
                // the scan goes on to look for an older entry further down.
                if (q >= 0) break;
            }
        }
    }
    // Nothing on the board is beaten, so the result belongs at the end.
    if (p < 0) p = int(entries.size());
    if (q < 0) {
        entries.insert(entries.begin() + p,
                       KivoWinDealLeaderboardEntry(aliases[0], result->score(), result->time(), result->moves()));
    } else if (q < p) {
        // The player's standing entry is as good or better, and it stays untouched.
        return INVALID_RANK;
    } else {
        // Copied out before the erase destroys it. Since q is not above p, removing it leaves the
        // position p correct.
        KivoWinDealLeaderboardEntry moved = entries[q];
        entries.erase(entries.begin() + q);
        moved.Update(aliases[0], result->score(), result->time(), result->moves());
        entries.insert(entries.begin() + p, std::move(moved));
    }
    // Entries beyond the visible slots stay in the list but earn no rank: with 10 slots, p = 9 is
    // rank 10 and p = 10 is INVALID_RANK.
    return p < numSlots ? p + 1 : INVALID_RANK;
}

int KivoWinDealLeaderboard::GetTimeRank(const std::vector<std::string>& aliases) const {
    std::vector<const KivoWinDealLeaderboardEntry*> byTime;
    for (auto& e : entries) byTime.push_back(&e);
    // Sorts pointers, so the board keeps its own order. Entries with equal times may come out in
    // either order.
    std::sort(byTime.begin(), byTime.end(), [](auto* a, auto* b) { return a->time() < b->time(); });
    for (int i = 0; i < int(byTime.size()); ++i)
        if (std::find(aliases.begin(), aliases.end(), byTime[i]->name) != aliases.end()) return i + 1;
    return INVALID_RANK;
}

int KivoWinDealLeaderboard::GetPlayerEntryIndex(const std::vector<std::string>& aliases) const {
    for (int i = 0; i < int(entries.size()); ++i)
        if (std::find(aliases.begin(), aliases.end(), entries[i].name) != aliases.end()) return i;
    return -1;
}

const KivoWinDealLeaderboardEntry* KivoWinDealLeaderboard::GetPlayerEntry(
    const std::vector<std::string>& aliases) const {
    // An index of -1 for an unknown player becomes null in Item. The pointer is valid only until
    // the entries change.
    return Item(GetPlayerEntryIndex(aliases));
}

const KivoWinDealLeaderboardEntry* KivoWinDealLeaderboard::Item(int index) const {
    return index >= 0 && index < int(entries.size()) ? &entries[index] : nullptr;
}

int KivoWinDealLeaderboard::GetBestValue(SortedValue value, SortedDir dir) const {
    int best = dir == SortedDir::Descending ? 2147483647 : -2147483647 - 1;
    for (auto& e : entries) {
        const int v = ValueOf(e, value);
        best = dir == SortedDir::Descending ? std::min(best, v) : std::max(best, v);
    }
    return best;
}

std::vector<std::string> KivoWinDealLeaderboard::GetAllUserAliases() const {
    std::vector<std::string> out;
    // Cleaned again here because names that came from a save were not cleaned on loading.
    for (auto& e : entries) out.push_back(KivoWinDealLeaderboardEntry::GetSanitizedNicknameString(e.name));
    return out;
}

std::string KivoWinDealLeaderboard::ToString() const {
    std::string text = Format(LEADERBOARD_STRING_FORMAT, sortedValue, sortedDir, numSlots);
    for (auto& e : entries) text += e.ToString() + "\n";
    return text;
}

void KivoWinDealLeaderboard::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(NUM_SLOTS_KEY, numSlots);
    writer.SetInt(SORTED_VALUE_KEY, int(sortedValue));
    writer.SetInt(SORTED_DIR_KEY, int(sortedDir));
    writer.SetInt(LEADERBOARD_TYPE_KEY, int(leaderboardType));
    // The count is written so that loading knows how many numbered prefixes to read. The prefixes
    // keep the entries' equal field keys apart.
    writer.SetInt(NUM_ENTRIES_KEY, int(entries.size()));
    for (int i = 0; i < int(entries.size()); ++i)
        writer.SaveMyDataWithPrefix(entries[i], Format(ENTRY_PREFIX_KEY_FORMAT, i));
}

void KivoWinDealLeaderboard::LoadMyData(KivoIStorageReader& reader) {
    // The current settings serve as fallbacks, so missing keys keep what the constructor chose for
    // the board type.
    numSlots = reader.GetInt(NUM_SLOTS_KEY, numSlots);
    sortedValue = SortedValue(reader.GetInt(SORTED_VALUE_KEY, int(sortedValue)));
    sortedDir = SortedDir(reader.GetInt(SORTED_DIR_KEY, int(sortedDir)));
    leaderboardType = LeaderboardType(reader.GetInt(LEADERBOARD_TYPE_KEY, int(leaderboardType)));
    const int n = reader.GetInt(NUM_ENTRIES_KEY, 0);
    // A count no board reaches is damage: believed, it would fill memory with empty entries.
    if (n > MAX_STORED_ENTRIES) {
        // The settings read above stay in force; just the entries are given up.
        KivoLogger::LogErrorFormat("A deal leaderboard's saved count {0} is damaged; no entry was read", n);
        return;
    }
    // A negative count runs no round. Entries are appended in stored order and not sorted again,
    // so the saved order is the ranking.
    for (int i = 0; i < n; ++i) {
        KivoWinDealLeaderboardEntry entry;
        reader.LoadMyDataWithPrefix(entry, Format(ENTRY_PREFIX_KEY_FORMAT, i));
        entries.push_back(std::move(entry));
    }
}

// ---- results

KivoWinningDealLeaderboardResults::KivoWinningDealLeaderboardResults(int scoreRank, int timeRank, int movesRank,
                                                                     int firstRank)
    : bestScoreRank(scoreRank),
      bestTimeRank(scoreRank == -1 ? -1 : timeRank),
      bestMovesRank(movesRank),
      firstPlayRank(firstRank) {
    // A rank of -1 means the result did not place. The time rank has no flag of its own and is
    // dropped when the score did not place.
    newBestScore = bestScoreRank != -1;
    newBestMoves = bestMovesRank != -1;
    newBestFirstPlay = firstPlayRank != -1;
    // Ranks of 3 for score, -1 for moves and 1 for first play count as 2 boards.
    numRankedLeaderboards = int(newBestScore) + int(newBestMoves) + int(newBestFirstPlay);
    newBestOnLeaderboards = numRankedLeaderboards > 0;
}

// ---- parse result

std::string KivoWinDealParserResult::ToString() const {
    std::string text = "[KivoWinDealParserResult";
    text += "\n  Id = " + std::to_string(gameId);
    text += "\n  Deck = " + deck;
    text += "\n  Solution = " + solution;
    auto board = [&text](const char* title, const Shared<KivoWinDealLeaderboard>& leaderboard) {
        text += title;
        // A missing board still shows its title, with no lines below it.
        if (!leaderboard) return;
        for (const auto& e : leaderboard->entries)
            text += Format("\n    Name:{0} Score:{1} Time:{2} Moves:{3}", e.name, e.score(), e.time(), e.moves());
    };
    board("\n  Best scores", scoreLeaderboard);
    board("\n  Best moves", movesLeaderboard);
    board("\n  Best firstplays", firstPlayLeaderboard);
    text += "\n  Extras =";
    for (const auto& [key, value] : extraKeyValues) text += Format("\n    {0} = {1}", key, value);
    return text + "]";
}

// Numbers that cannot be parsed become 0. Unknown keys are kept as extras, where a repeated key
// replaces the earlier value.
void KivoWinDealParserResult::UpdateWithKeyValue(const std::string& key, const std::string& value) {
    if (key == "id")
        gameId = ParseInt(value).value_or(0);
    else if (key == "layout")
        layout = ParseInt(value).value_or(0);
    else if (key == "deck")
        deck = value;
    else if (key == "solution")
        solution = value;
    else
        extraKeyValues[key] = value;
}

// Null can mean an unknown key or a board that was not set, so callers have to check the result
// either way.
Shared<KivoWinDealLeaderboard> KivoWinDealParserResult::GetLeaderboardForKey(std::string_view key) const {
    if (key == "scores") return scoreLeaderboard;
    if (key == "bestmoves") return movesLeaderboard;
    if (key == "firstplayscores") return firstPlayLeaderboard;
    return nullptr;
}
