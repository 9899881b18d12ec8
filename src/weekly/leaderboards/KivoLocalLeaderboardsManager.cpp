/*
 * Holds one board per pair of leaderboard type and time scope and passes each won game to the
 * three boards of its type. Registration decides which boards exist, and saving, loading and
 * updating touch only those. Boards must therefore be registered before loading, or their saved
 * entries are not read.
 */
#include "weekly/leaderboards/KivoLocalLeaderboardsManager.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"

REFLECT(KivoLocalLeaderboardsManager) {}

void KivoLocalLeaderboardsManager::RegisterLeaderboard(int leaderboardType) {
    for (TimeScope scope : {TimeScope::Week, TimeScope::Month, TimeScope::AllTime})
        RegisterLeaderboard(leaderboardType, scope);
}

// Registering a pair again leaves the existing board and its entries as they are.
void KivoLocalLeaderboardsManager::RegisterLeaderboard(int leaderboardType, TimeScope scope) {
    Key key(leaderboardType, scope);
    if (!leaderboards.ContainsKey(key)) leaderboards.Add(key, KivoLocalLeaderboard(scope));
}

KivoLocalLeaderboard* KivoLocalLeaderboardsManager::GetLeaderboard(int leaderboardType, TimeScope scope) {
    return leaderboards.TryGet(Key(leaderboardType, scope));
}

std::vector<KivoLocalLeaderboardResult> KivoLocalLeaderboardsManager::UpdateLeaderboardsForGameWonResult(
    int leaderboardType, const KivoGameWonResult* result) {
    std::vector<KivoLocalLeaderboardResult> results;
    for (TimeScope scope : {TimeScope::Week, TimeScope::Month, TimeScope::AllTime}) {
        KivoLocalLeaderboard* board = GetLeaderboard(leaderboardType, scope);
        if (!board) continue;
        // The size has to be read before OnGameWon adds the win. With 9 entries a new win is
        // stored but not reported, even at rank 1; with 10 it is reported if it ranks in the top
        // ten. A null game result yields no rank and so no report.
        size_t before = board->entries().size();
        int rank = board->OnGameWon(result);
        if (before >= static_cast<size_t>(KivoLocalLeaderboard::NUM_LEADERBOARD_RANKS) &&
            rank != KivoLocalLeaderboard::INVALID_RANK) {
            hasUnviewedEntries = true;
            results.push_back(KivoLocalLeaderboardResult{rank, leaderboardType, scope});
        }
    }
    return results;
}

void KivoLocalLeaderboardsManager::ClearAllEntries() {
    for (auto& [key, board] : leaderboards) board.ClearAllEntries();
}

// Type 3 in the week scope gives "WeeklyLeaderboard_3_". Saving and loading share this method, so
// changing a format cuts off data stored under the old prefix.
std::string KivoLocalLeaderboardsManager::GetSerializationKeyPrefix(int leaderboardType, TimeScope scope) {
    const char* format = scope == TimeScope::Week    ? WEEKLY_LEADERBOARD_PREFIX_FORMAT
                         : scope == TimeScope::Month ? MONTHLY_LEADERBOARD_PREFIX_FORMAT
                                                     : ALL_TIME_LEADERBOARD_PREFIX_FORMAT;
    return Format(format, leaderboardType);
}

void KivoLocalLeaderboardsManager::SaveMyData(KivoIStorageWriter& writer) {
    for (auto& [key, board] : leaderboards)
        writer.SaveMyDataWithPrefix(board, GetSerializationKeyPrefix(key.item1, key.item2));
    writer.SetBool(HAS_UNVIEWED_ENTRIES_KEY, hasUnviewedEntries);
}

// Loading merges into each board's current entries, whereas the unviewed flag is overwritten,
// becoming false when its key is missing.
void KivoLocalLeaderboardsManager::LoadMyData(KivoIStorageReader& reader) {
    for (auto& [key, board] : leaderboards)
        reader.LoadMyDataWithPrefix(board, GetSerializationKeyPrefix(key.item1, key.item2));
    hasUnviewedEntries = reader.GetBool(HAS_UNVIEWED_ENTRIES_KEY, false);
}
