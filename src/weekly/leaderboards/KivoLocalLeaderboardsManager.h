#pragma once
#include <string>
#include <vector>

#include "core/app/KivoSingletonManagerBehaviour.h"
#include "engine/base/OrderedMap.h"
#include "util/containers/KivoTuple.h"
#include "weekly/leaderboards/KivoLocalLeaderboard.h"

/// Ranks the user's own won games on this device, per leaderboard type and time scope, and
/// remembers that a won game entered a full board since the user last looked. A game registers its
/// types before the saved data loads; this game registers none, so only the unviewed flag is saved.
class KivoLocalLeaderboardsManager : public KivoSingletonManagerBehaviour<KivoLocalLeaderboardsManager> {
    CORVANE_OBJECT(KivoLocalLeaderboardsManager, KivoSingletonManagerBehaviour<KivoLocalLeaderboardsManager>)
  public:
    using TimeScope = KivoLocalLeaderboard::TimeScope;
    using Key = KivoTuple<int, TimeScope>;

    static constexpr const char* WEEKLY_LEADERBOARD_PREFIX_FORMAT = "WeeklyLeaderboard_{0}_";
    static constexpr const char* MONTHLY_LEADERBOARD_PREFIX_FORMAT = "MonthlyLeaderboard_{0}_";
    static constexpr const char* ALL_TIME_LEADERBOARD_PREFIX_FORMAT = "AllTimeLeaderboard_{0}_";
    static constexpr const char* HAS_UNVIEWED_ENTRIES_KEY = "HasUnviewedLocalLeaderboardEntries";

    bool hasUnviewedEntries = false;

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

    /// The type in every scope: week, month, all time.
    void RegisterLeaderboard(int leaderboardType);
    /// A new empty board, unless the pair is registered already.
    void RegisterLeaderboard(int leaderboardType, TimeScope scope);
    /// Null for a pair never registered. Valid until the next registration.
    KivoLocalLeaderboard* GetLeaderboard(int leaderboardType, TimeScope scope);
    /// Enters the game on every registered board of the type; answers the ranks it took on boards
    /// that already held ten games.
    std::vector<KivoLocalLeaderboardResult> UpdateLeaderboardsForGameWonResult(int leaderboardType,
                                                                               const KivoGameWonResult* result);
    void MarkAllEntriesAsViewed() { hasUnviewedEntries = false; }
    /// Empties every board; registrations and the unviewed flag stay.
    void ClearAllEntries();
    static std::string GetSerializationKeyPrefix(int leaderboardType, TimeScope scope);

  private:
    OrderedMap<Key, KivoLocalLeaderboard> leaderboards;
};
