#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cardtable/deals/KivoLeaderboardEntry.h"
#include "core/app/KivoISaveable.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Shared.h"

class KivoGameWonResult;

/// One player's result on a server deal's board; the name is kept free of line breaks and tabs.
class KivoWinDealLeaderboardEntry : public KivoLeaderboardEntry {
  public:
    static constexpr const char* NAME_KEY = "Name";
    static constexpr std::array<std::string_view, 3> INVALID_ALIAS_CHARS = {"\n", "\t", "\r"};
    static constexpr const char* ENTRY_STRING_FORMAT = "<[Name]: {0} | [Score]: {1} | [Time]: {2} | [Moves]: {3}>";

    std::string name;

    KivoWinDealLeaderboardEntry() = default;
    KivoWinDealLeaderboardEntry(const std::string& entryName, int score, int time, int moves);

    /// Removes every line feed, tab and carriage return; nothing else changes.
    static std::string GetSanitizedNicknameString(const std::string& nickname);
    void UpdateName(const std::string& newName) { name = GetSanitizedNicknameString(newName); }
    void Update(const std::string& newName, int score, int time, int moves);

    std::string ToString() const override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
};

/// A small board of other players' results on one server deal, best first. It may hold more
/// entries than it has slots; only the slots count as ranks.
class KivoWinDealLeaderboard : public KivoISaveable {
  public:
    enum class SortedValue : int32_t { Score = 0, Time = 1, Moves = 2 };
    enum class SortedDir : int32_t { Descending = 0, Ascending = 1 };
    enum class LeaderboardType : int32_t { BestScore = 0, BestMoves = 1, FirstPlay = 2 };

    static constexpr int INVALID_RANK = -1;
    static constexpr const char* NUM_SLOTS_KEY = "NumSlots";
    static constexpr const char* SORTED_VALUE_KEY = "SortedValue";
    static constexpr const char* SORTED_DIR_KEY = "SortedDir";
    static constexpr const char* LEADERBOARD_TYPE_KEY = "LeaderboardType";
    static constexpr const char* NUM_ENTRIES_KEY = "NumEntries";
    static constexpr const char* ENTRY_PREFIX_KEY_FORMAT = "{0}.";
    static constexpr const char* LEADERBOARD_STRING_FORMAT =
        "<[Sorted Value]: {0} | [Sorted Direction]: {1} | [Num Slots]: {2}>\nEntries:\n";

    SortedValue sortedValue = SortedValue::Score;
    SortedDir sortedDir = SortedDir::Descending;
    LeaderboardType leaderboardType = LeaderboardType::BestScore;
    std::vector<KivoWinDealLeaderboardEntry> entries;
    int numSlots = 10;

    explicit KivoWinDealLeaderboard(LeaderboardType type);
    virtual ~KivoWinDealLeaderboard() = default;

    /// Enters a won game under the first alias; the new 1-based rank, or -1.
    int UpdateWithResults(const KivoGameWonResult* result, const std::vector<std::string>& aliases);
    /// The player's 1-based place with the board ordered by time, or -1.
    int GetTimeRank(const std::vector<std::string>& aliases) const;
    int GetPlayerEntryIndex(const std::vector<std::string>& aliases) const;
    const KivoWinDealLeaderboardEntry* GetPlayerEntry(const std::vector<std::string>& aliases) const;
    /// Null out of range.
    const KivoWinDealLeaderboardEntry* Item(int index) const;
    void SetSorting(SortedValue value, SortedDir dir) {
        sortedValue = value;
        sortedDir = dir;
    }
    int GetBestValue(SortedValue value, SortedDir dir) const;
    std::vector<std::string> GetAllUserAliases() const;

    virtual std::string ToString() const;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

  private:
    static int ValueOf(const KivoLeaderboardEntry& entry, SortedValue value);
};

/// The ranks one won game reached on a deal's three boards (-1 for none).
class KivoWinningDealLeaderboardResults {
  public:
    int bestScoreRank = -1;
    int bestTimeRank = -1;
    int bestMovesRank = -1;
    int firstPlayRank = -1;
    bool newBestScore = false;
    bool newBestMoves = false;
    bool newBestFirstPlay = false;
    int numRankedLeaderboards = 0;
    bool newBestOnLeaderboards = false;

    KivoWinningDealLeaderboardResults(int scoreRank, int timeRank, int movesRank, int firstRank);
};

/// One rank reached on the local leaderboards for a won deal.
class KivoLocalLeaderboardResult {
  public:
    enum class TimeScope : int32_t { Week = 0, Month = 1, AllTime = 2 };
    int rank = -1;
    int leaderboardType = 0;
    TimeScope timeScope = TimeScope::Week;
};

/// What the deal server's reply gave: the deal, its solution and its boards.
class KivoWinDealParserResult {
  public:
    /// -1 until the reply names one, so that a reply without an id is no game.
    int gameId = -1;
    std::string deck;
    int layout = 0;
    std::string solution;
    Shared<KivoWinDealLeaderboard> scoreLeaderboard =
        MakeShared<KivoWinDealLeaderboard>(KivoWinDealLeaderboard::LeaderboardType::BestScore);
    Shared<KivoWinDealLeaderboard> movesLeaderboard =
        MakeShared<KivoWinDealLeaderboard>(KivoWinDealLeaderboard::LeaderboardType::BestMoves);
    Shared<KivoWinDealLeaderboard> firstPlayLeaderboard =
        MakeShared<KivoWinDealLeaderboard>(KivoWinDealLeaderboard::LeaderboardType::FirstPlay);
    std::map<std::string, std::string> extraKeyValues;
    /// The deal-type index the requester asked for; -1 until it sets one.
    int gameTypeId = -1;

    virtual ~KivoWinDealParserResult() = default;
    virtual std::string ToString() const;
    /// "id" and "layout" read as decimal numbers (0 when not one), "deck" and "solution" as text;
    /// any other key lands in extraKeyValues.
    virtual void UpdateWithKeyValue(const std::string& key, const std::string& value);
    /// The board a reply's key names ("scores", "bestmoves", "firstplayscores"); none for another key.
    Shared<KivoWinDealLeaderboard> GetLeaderboardForKey(std::string_view key) const;
};

ENUM_NAMES(KivoWinDealLeaderboard::SortedValue, Score, Time, Moves)
ENUM_NAMES(KivoWinDealLeaderboard::SortedDir, Descending, Ascending)
ENUM_NAMES(KivoWinDealLeaderboard::LeaderboardType, BestScore, BestMoves, FirstPlay)
