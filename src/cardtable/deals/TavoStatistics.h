#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cardtable/deals/KivoStatistics.h"
#include "engine/base/DateTime.h"

/// The card-game layer's statistics: the base's records plus rounds ever won, sums and bests over
/// the game's play modes, a daily rolling record, weekly records and records computed from others.
class TavoStatistics : public KivoStatistics {
  public:
    static constexpr const char* NUM_ROUNDS_EVER_WON_KEY = "NumRoundsEverWon";
    static constexpr const char* STAT_GLOBAL_ROLLING_TWO_WEEK_GAMES_COMPLETED = "rollingTwoWeekGamesCompleted";
    static constexpr const char* ROLLING_TWO_WEEK_GAMES_COMPLETED_KEY = STAT_GLOBAL_ROLLING_TWO_WEEK_GAMES_COMPLETED;
    static constexpr const char* CURRENT_DATE_KEY = "CURRENT_DATE";
    static constexpr const char* LAST_ROLLOVER_DATE_KEY = "LAST_ROLLOVER_DATE";
    static constexpr const char* INCREASED_KEY = "INCREASED";

    /// Records whose value is read from a live model.
    class TavoIModelRecord {
      public:
        virtual ~TavoIModelRecord() = default;
    };

    /// Records that remember having grown until the growth has been shown.
    class TavoIMarkIncreasedRecord {
      public:
        virtual ~TavoIMarkIncreasedRecord() = default;
        virtual bool HasBeenIncreased() const = 0;
        virtual void MarkHasSeenIncrease() = 0;
    };

    /// One value per calendar day, oldest first: an update adds to today's entry, skipped days
    /// count as zeros, and a clock set back drops the days after it.
    class DatedRollingValuesRecord : public RecentValuesRecord {
      public:
        /// The last update; unset (min) before the first.
        DateTime currentDate = DateTime::MinValue;

        DatedRollingValuesRecord(std::string recordKey, int maxValues);
        /// The sum of the kept entries.
        int Update(int v);
        void UpdateValuesToLimit() override;
        void Reset() override;
        void SaveMyData(KivoIStorageWriter& writer) override;
        void LoadMyData(KivoIStorageReader& reader) override;
        void Copy(const Record& source) override;
    };

    /// A value for the current week that rolls over at a weekday and hour, offering the finished
    /// week to its best-week records first.
    class TrackableMaximumRecord;
    class ThisWeekRecord : public IntRecord, public TavoIMarkIncreasedRecord {
      public:
        bool isAMaximumRecord = false;
        DayOfWeek rolloverDay = DayOfWeek::Sunday;
        int rolloverHour = 0;
        DateTime lastRolloverDate = DateTime::MinValue;
        bool hasBeenIncreased = false;
        std::vector<Shared<MaximumRecord>> linkedBestWeekRecords;
        bool tracksUpdates = false;

        ThisWeekRecord(std::string recordKey, DayOfWeek day, int hour, std::vector<Shared<MaximumRecord>> bestWeek,
                       bool isAMaximum, bool tracks);
        void LinkBestWeekRecords(std::vector<Shared<MaximumRecord>> bestWeek) {
            linkedBestWeekRecords = std::move(bestWeek);
        }
        bool Update(int v) override;
        void UpdateRolloverDate();
        bool HasBeenIncreased() const override { return hasBeenIncreased; }
        void MarkHasSeenIncrease() override { hasBeenIncreased = false; }
        void Reset() override;
        void SaveMyData(KivoIStorageWriter& writer) override;
        void LoadMyData(KivoIStorageReader& reader) override;
        /// The day's date at `hour`, that many days on from `time` to the next `day` (7 when it is today).
        static DateTime GetEndDateForEventTimeWithinSchedule(const DateTime& time, DayOfWeek day, int hour);

      private:
        void OfferToBestWeek(int v);
    };

    class TrackableMaximumRecord : public MaximumRecord, public TavoIMarkIncreasedRecord {
      public:
        bool hasBeenIncreased = false;
        explicit TrackableMaximumRecord(std::string recordKey) : MaximumRecord(std::move(recordKey)) {}
        bool Update(int v) override;
        bool HasBeenIncreased() const override { return hasBeenIncreased; }
        void MarkHasSeenIncrease() override { hasBeenIncreased = false; }
        void Reset() override;
        void SaveMyData(KivoIStorageWriter& writer) override;
        void LoadMyData(KivoIStorageReader& reader) override;
    };

    /// The records it reads are owned elsewhere; it stores nothing and computes on every read.
    class ComputedRecord : public Record {
      public:
        using Record::Record;
        void Reset() override {}
        void SaveMyData(KivoIStorageWriter&) override {}
        void LoadMyData(KivoIStorageReader&) override {}
        void Copy(const Record&) override {}
    };

    class CombinedAllModesCumulativeRecord : public ComputedRecord, public IIntegerValueRecord {
      public:
        std::vector<Shared<CumulativeRecord>> cumulativeRecords;
        CombinedAllModesCumulativeRecord(std::string recordKey, std::vector<Shared<CumulativeRecord>> records)
            : ComputedRecord(std::move(recordKey)), cumulativeRecords(std::move(records)) {}
        int value() const;
        int GetValue() const override { return value(); }
        std::string ValueString() const override;
    };

    class CalculatedPercentageRecord : public ComputedRecord {
      public:
        std::vector<Shared<CumulativeRecord>> valueRecords;
        std::vector<Shared<CumulativeRecord>> dividerRecords;
        CalculatedPercentageRecord(std::string recordKey, std::vector<Shared<CumulativeRecord>> values,
                                   std::vector<Shared<CumulativeRecord>> dividers)
            : ComputedRecord(std::move(recordKey)),
              valueRecords(std::move(values)),
              dividerRecords(std::move(dividers)) {}
        /// 0 when either list is missing or the dividers add up to 0.
        float value() const;
        std::string ValueString() const override;
    };

    template <class T>
    class ModelRecord : public ComputedRecord, public TavoIModelRecord, public IIntegerValueRecord {
      public:
        std::function<T*()> getModel;
        std::function<int(T&)> getValue;
        ModelRecord(std::string recordKey, std::function<T*()> model, std::function<int(T&)> valueOf)
            : ComputedRecord(std::move(recordKey)), getModel(std::move(model)), getValue(std::move(valueOf)) {}
        int value() const {
            if (!getModel || !getValue) return 0;
            T* model = getModel();
            return model ? getValue(*model) : 0;
        }
        int GetValue() const override { return value(); }
        std::string ValueString() const override { return FormatN0(value()); }
    };

    int numRoundsEverWon = 0;

    using KivoStatistics::KivoStatistics;

    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;

    int GetNumRoundsEverWon() const { return numRoundsEverWon; }
    void UpdateTotalNumberRoundsEverWon() { numRoundsEverWon += 1; }
    /// The rolling record's average; 0 without it.
    virtual float GetRollingTwoWeekCompletedGameAvg();
    virtual std::vector<std::string> GetListOfModeKeys() const { return {}; }
    virtual std::string BuildStatKeyForMode(const std::string& modeWord, const std::string& baseKey) const;
    int GetSumRecordValueFromAllModes(const std::string& baseKey) const;
    /// Never below 0.
    int GetHighestRecordValueFromAllModes(const std::string& baseKey) const;
    void UpdateAllThisWeekRolloverDates();

    /// Grouped, no decimals, in the current culture.
    static std::string FormatN0(int value);
};
