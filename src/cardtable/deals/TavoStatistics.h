#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cardtable/deals/KivoStatistics.h"

/// The card-game layer's statistics: the base's records and counters plus rounds ever won, a
/// daily rolling record, and sums and bests over the game's play modes.
class TavoStatistics : public KivoStatistics {
  public:
    static constexpr const char* NUM_ROUNDS_EVER_WON_KEY = "NumRoundsEverWon";
    static constexpr const char* ROLLING_TWO_WEEK_GAMES_COMPLETED_KEY = "rollingTwoWeekGamesCompleted";

    /// One value per calendar day: an update adds to today's entry, skipped days count as zeros.
    class DatedRollingValuesRecord : public RecentValuesRecord {
      public:
        /// Day number (days since year 1) of the last entry; negative while there is none.
        int64_t currentDay = -1;

        DatedRollingValuesRecord(std::string recordKey, int maxValues);
        /// The new sum.
        int Update(int v);
        void Reset() override;
        void SaveMyData(KivoIStorageWriter& writer) override;
        void LoadMyData(KivoIStorageReader& reader) override;
        void Copy(const Record& source) override;

      private:
        void Trim();
    };

    int numRoundsEverWon = 0;

    using KivoStatistics::KivoStatistics;

    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;

    /// The average daily count of completed games over the rolling record; 0 without it.
    virtual float GetRollingTwoWeekCompletedGameAvg();
    int GetSumRecordValueFromAllModes(const std::string& baseKey) const;
    int GetHighestRecordValueFromAllModes(const std::string& baseKey) const;

    virtual std::vector<std::string> GetListOfModeKeys() const { return {}; }
    virtual std::string BuildStatKeyForMode(const std::string& modeWord, const std::string& baseKey) const;
};
