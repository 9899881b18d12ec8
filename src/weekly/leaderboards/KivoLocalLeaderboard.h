#pragma once
#include <string>
#include <vector>

#include "cardtable/deals/KivoLeaderboardEntry.h"
#include "cardtable/deals/KivoWinDealLeaderboard.h"
#include "engine/base/DateTime.h"

class KivoGameWonResult;

/// One won game on a local leaderboard: its score, time and moves, and when it was won.
class KivoLocalLeaderboardEntry : public KivoLeaderboardEntry {
  public:
    static constexpr const char* DATE_KEY = "Date";

    KivoLocalLeaderboardEntry() = default;
    KivoLocalLeaderboardEntry(const DateTime& date, int score, int time, int moves)
        : KivoLeaderboardEntry(score, time, moves), date_(date) {}

    const DateTime& date() const { return date_; }
    void Update(const DateTime& date, int score, int time, int moves);
    void UpdateDate(const DateTime& date) { date_ = date; }

    /// Below 0 when this entry ranks above the other: the higher score, then the later date.
    int CompareTo(const KivoLocalLeaderboardEntry& other) const;
    /// The same date and score.
    bool Equals(const KivoLocalLeaderboardEntry& other) const;

    std::string ToString() const override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

  private:
    DateTime date_ = DateTime::MinValue;
};

/// The best won games of one leaderboard type within one time scope, best first. Week and month
/// boards forget games older than their scope, every board keeps at least its ten best.
class KivoLocalLeaderboard : public KivoISaveable {
  public:
    using TimeScope = KivoLocalLeaderboardResult::TimeScope;

    static constexpr int NUM_LEADERBOARD_RANKS = 10;
    static constexpr int INVALID_RANK = -1;
    static constexpr const char* NUM_ENTRIES_KEY = "NumEntries";
    static constexpr const char* ENTRY_PREFIX_KEY_FORMAT = "{0}.";
    static constexpr const char* LEADERBOARD_STRING_FORMAT = "<[Time Scope]: {0}>\nEntries:\n";

    explicit KivoLocalLeaderboard(TimeScope scope) : timeScope_(scope) {}

    TimeScope timeScope() const { return timeScope_; }
    const std::vector<KivoLocalLeaderboardEntry>& entries() const { return entries_; }
    /// The entry at that rank from 0, or null outside the list.
    const KivoLocalLeaderboardEntry* operator[](int index) const;

    /// Enters the game won now; answers its rank from 1 when within the ten shown, else -1.
    /// Nothing is pruned first.
    int OnGameWon(const KivoGameWonResult* result);
    /// Inserts in rank order (before an equal entry); answers the index used.
    int InsertNewEntry(const KivoLocalLeaderboardEntry& entry);
    /// Drops what the scope no longer holds, keeping every entry as recent as the oldest of the top ten.
    void ClearExtraEntries();
    void ClearAllEntries() { entries_.clear(); }
    /// In days: 7 for a week, 30 for a month, the largest 32-bit number otherwise.
    static int GetMaxDaysForTimeScope(TimeScope scope);

    std::string ToString() const;
    /// Prunes, then writes the count and each entry under its index.
    void SaveMyData(KivoIStorageWriter& writer) override;
    /// Merges the saved entries in rank order, skipping those already held.
    void LoadMyData(KivoIStorageReader& reader) override;

  private:
    TimeScope timeScope_;
    std::vector<KivoLocalLeaderboardEntry> entries_;
};
