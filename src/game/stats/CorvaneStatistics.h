#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "cardtable/deals/TavoStatistics.h"

class CorvaneDeal;
class CorvaneModelInput;
class CorvaneGameLogicState;

/// The game's statistics: every record exists once without a prefix, once for the deal type and
/// once per play mode, and every update for a deal touches all three of its keys.
class CorvaneStatistics : public TavoStatistics {
  public:
    static constexpr const char* GAMES_WON_KEY = "gamesWon";
    static constexpr const char* GAMES_LOST_KEY = "gamesLost";
    static constexpr const char* ROUNDS_COMPLETED_KEY = "roundsCompleted";
    static constexpr const char* HIGH_SCORE_KEY = "highScore";
    static constexpr const char* AVERAGE_SCORE_KEY = "averageScore";
    static constexpr const char* CURRENT_WINNING_STREAK_KEY = "currentWinningStreak";
    static constexpr const char* LONGEST_WINNING_STREAK_KEY = "longestWinningStreak";
    static constexpr const char* TEAM_BIDS_MET_KEY = "teamBidsMet";
    static constexpr const char* OPPONENT_BIDS_MET_KEY = "opponentBidsMet";
    static constexpr const char* NIL_SUCCESSES_KEY = "nilSuccesses";
    static constexpr const char* PARTNER_NIL_SUCCESSES_KEY = "partnerNilSuccesses";
    static constexpr const char* OPPONENT_NIL_SUCCESSES_KEY = "opponentNilSuccesses";
    static constexpr const char* SHUTOUTS_KEY = "shutouts";
    static constexpr const char* MOST_ROUNDS_PER_GAME_KEY = "mostRoundsPerGame";
    static constexpr const char* AVERAGE_ROUNDS_PER_GAME_KEY = "averageRoundsPerGame";
    static constexpr const char* NIL_ATTEMPTS_KEY = "nilAttempts";
    static constexpr const char* PARTNER_NIL_ATTEMPTS_KEY = "partnerNilAttempts";
    static constexpr const char* OPPONENT_NIL_ATTEMPTS_KEY = "opponentNilAttempts";
    static constexpr const char* TURN_CARD_PLAY_TIMERS_EXPIRED_KEY = "turnCardPlayTimersExpired";
    static constexpr const char* TURN_BIDDING_TIMERS_EXPIRED_KEY = "turnBiddingTimersExpired";
    static constexpr const char* WINS_NO_HINTS_KEY = "winsNoHints";
    static constexpr const char* WINS_NO_UNDO_KEY = "winsNoUndo";
    static constexpr const char* TOTAL_TIME_KEY = "totalTime";
    static constexpr const char* BEST_ROUND_TIME_KEY = "bestRoundTime";
    static constexpr const char* WORST_ROUND_TIME_KEY = "worstRoundTime";
    static constexpr const char* AVG_ROUND_TIME_KEY = "avgRoundTime";
    static constexpr const char* AVG_TURN_BIDDING_TIME_KEY = "avgTurnBiddingTime";
    static constexpr const char* AVG_TURN_CARD_PLAY_TIME_KEY = "avgTurnCardPlayTime";
    static constexpr const char* AVG_ROUND_SCORE_KEY = "avgRoundScore";

    static constexpr const char* GAME_MODE_KEY_FORMAT = "{0}_mode";
    static constexpr const char* NORMAL_MODE = "normal";
    static constexpr const char* HARD_MODE = "hard";
    static constexpr const char* LEAGUES_MODE = "leagues";
    static constexpr const char* ONLINE_MODE = "online";
    static constexpr const char* PERCENT_STAT_FORMAT = "{0} ({1})";
    static constexpr int ROLLING_TWO_WEEK_DAYS = 14;

    static const std::vector<std::string> DEAL_TYPES;
    static const std::vector<std::string> GAME_MODES;

    explicit CorvaneStatistics(const std::vector<Shared<Record>>& recordList);
    // The analytics figures hold this object's own records.
    CorvaneStatistics(const CorvaneStatistics&) = delete;
    CorvaneStatistics& operator=(const CorvaneStatistics&) = delete;

    static Shared<CorvaneStatistics> CreateStatisticsManager();
    /// The report card's records, when the profile keeps one.
    static void AddReportCardRecords(std::vector<Shared<Record>>& records);
    /// "{0}", then one per deal type, then one per mode: a record's key puts its base key in for {0}.
    static std::vector<std::string> GetStatisticsPrefixes();

    // ---- overrides, in the framework's order

    std::vector<std::string> GetKeysForDeal(const KivoDealBase& deal, const std::string& baseKey) override;
    std::vector<Shared<KivoListViewEntryModelBase>> GetEntriesForStatisticsMenu() override;
    int GetNumGamesEverWon() const override { return numGamesEverWon; }
    void UpdateGameLostStatistics(KivoDealBase* deal, KivoGameLogicState* state) override;
    Shared<KivoGameWonResult> UpdateGameWonStatistics(KivoDealBase* deal, KivoGameLogicState* state) override;
    void AddPlayerStatsToDictionary(std::map<std::string, std::string>& playerData) override;
    void AddPlayerStatsToEvent(AnalyticsEvent& event) override;
    void ResetGamesPlayed() override;
    std::vector<std::string> GetListOfModeKeys() const override { return GAME_MODES; }
    std::string BuildStatKeyForMode(const std::string& modeWord, const std::string& baseKey) const override;

    // ---- updates

    /// What the statistics read of a finished round from the table's partnerships.
    struct RoundOutcome {
        int allyRoundScore = 0;
        int allyTricksTaken = 0;
        int allyTotalScore = 0;
        bool allyMetBid = false;
        bool opponentsMetBid = false;
        bool gameCompleted = false;
        /// 0 when the user's side leads or ties, else 1.
        int placement = 0;
    };
    /// The round's records, and the game's when it is over.
    void UpdateStatisticsOfRound(const KivoDealBase& deal, const KivoGameLogicState* state,
                                 const RoundOutcome& outcome);

    void UpdateRoundStatistics(const KivoDealBase& deal);
    void UpdateCumulativeRecord(const KivoDealBase& deal, int value, const std::string& baseKey);
    void UpdateIntRecord(const KivoDealBase& deal, int value, const std::string& baseKey);
    void UpdateMinMaxRecord(const KivoDealBase& deal, int value, const std::string& baseKey);
    void UpdateAverageRecord(const KivoDealBase& deal, int value, const std::string& baseKey);
    /// Nil bids do not exist in this game.
    void UpdateNilBidRecords(const KivoDealBase&, int, const std::string&, const std::string&) {}
    void UpdateOnlineMoveMadeStatisticsForAppUser(const CorvaneModelInput& input, float timePassedInSeconds,
                                                  bool isAutoMove);

    // ---- queries

    int GetTotalNumCorvaneRoundsCompleted() const;
    int GetTotalNumCorvaneGamesCompleted(bool includeLeaguesGames, bool includeOnlineGames) const;
    int GetNumGamesWonByMode(const std::vector<std::string>& modeWords) const;
    int GetNumGamesEverLost() const { return numGamesEverLost; }
    int GetNumGamesEverReplayed() const { return int(numGamesReplayed); }
    static int GetPercentAsInteger(int value, int denominator);

    /// The mode word of a deal; empty for a difficulty that has no mode.
    static std::string GetGameModeWord(const CorvaneDeal& deal);
    static std::string GetDealTypeWord(const KivoDealBase& deal);
    static std::string GetStatKeyForGameMode(const std::string& modeWord, const std::string& baseKey);
    static std::string GetStatKeyForDealType(const std::string& word, const std::string& baseKey);

    /// "{0} ({1})": the value and its share of the denominator as a whole percentage.
    static std::string FormatStatValueStringWithPercent(int value, int denominator);
    std::string GetCumulativeRecordValueStringWithPercent(const std::string& valueKey,
                                                          const std::string& denominatorKey) const;

  private:
    using KeyCache = std::unordered_map<std::string, std::string>;
    static KeyCache keysForNormalModeCache;
    static KeyCache keysForHardModeCache;
    static KeyCache keysForLeaguesModeCache;
    static KeyCache keysForOnlineModeCache;
    static KeyCache keysForRandomCache;
    static KeyCache* GetKeyDictionaryForGameMode(const std::string& modeWord);
    static KeyCache* GetKeyDictionaryForDealType(const std::string& word);

    int RecordValue(const std::string& key) const;

    /// One analytics figure: its column and the records it reads. Records are only ever added by
    /// the constructor, so they are found once there; the values are read at every event.
    struct PlayerStat {
        enum class Kind { Value, Sum, Percent, Average };
        std::string column;
        Kind kind = Kind::Value;
        const SingleIntRecord* value = nullptr;
        const SingleIntRecord* other = nullptr;
        const AverageRecord* average = nullptr;
        /// An int, or a float for an average.
        AnalyticsValue Value() const;
        std::string Text() const;
    };
    /// By column, each column once.
    std::vector<PlayerStat> playerStats;
    void TDAddStatValueToDictionary(const std::string& title, const std::string& suffix, PlayerStat::Kind kind,
                                    const std::string& valueKey, const std::string& otherKey = {});
    void TDAddPlayerStatsByGameModeToDictionary(const std::string& modeWord, const std::string& suffix);
    void AddStatisticsMenuSection(std::vector<Shared<KivoListViewEntryModelBase>>& rows, const std::string& modeWord,
                                  bool withTierPoints);
};
