/*
 * Declares a keyed store of statistics and the kinds of record it holds. One branch of kinds keeps
 * a single int and differs in how Update folds a value in: overwrite, add, or keep the largest or
 * smallest. The others keep a sum with a count, or a list of recent values. Interfaces beside the
 * base let a record be linked without its exact class being known. The store holds each record in
 * a map for lookup and in a list for order, and passes loading, saving and resetting on to the
 * records.
 */
#pragma once
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "core/app/KivoISaveable.h"
#include "engine/base/Shared.h"

class KivoDealBase;
class KivoGameLogicState;
class KivoGameWonResult;
struct KivoSocialAchievementDefinition;
class KivoListViewEntryModelBase;

/// Marks state that the cloud copy of the save carries.
class KivoICloudSaveable {
  public:
    virtual ~KivoICloudSaveable() = default;
};

/// The player's statistics: named typed records plus four plain game counters. The game derives
/// its own, registers its records at construction and updates them at the end of rounds and games.
class KivoStatistics : public KivoISaveable, public KivoICloudSaveable {
  public:
    static constexpr int32_t INT_MIN_SENTINEL = std::numeric_limits<int32_t>::min();
    static constexpr int32_t INT_MAX_SENTINEL = std::numeric_limits<int32_t>::max();

    // ---- record kinds

    class Record : public KivoISaveable {
      public:
        // Serves as the map key and as part of the storage key, so changing it after registration
        // would break lookups and detach the saved value.
        std::string key;
        // Tells a real value from the empty state; a stored 0 alone could mean either.
        bool hasValidData = false;

        explicit Record(std::string recordKey) : key(std::move(recordKey)) {}
        ~Record() override = default;
        virtual void Reset() = 0;
        virtual std::string ValueString() const = 0;
        /// Takes over a record of the same family; anything else is ignored.
        virtual void Copy(const Record& source) = 0;
        // For example "KivoStat.LifetimeRVWatched". Some kinds append a suffix, so an average with
        // key "X" uses "KivoStat.XSum", and a single-int record must not be named "XSum" beside
        // it.
        std::string GetStorageKey() const { return "KivoStat." + key; }
    };

    // What a record needs to be a link target. CumulativeRecord does not implement it, as its
    // Update returns the new total instead of a bool, so it can have links but not be one.
    class IUpdatableSingleIntRecord {
      public:
        virtual ~IUpdatableSingleIntRecord() = default;
        virtual bool Update(int v) = 0;
    };

    class IIntegerValueRecord {
      public:
        virtual ~IIntegerValueRecord() = default;
        virtual int GetValue() const = 0;
    };

    // R is the record class itself, so a record merges only with its own kind or one derived from
    // it.
    template <class R>
    class ICombinableRecord {
      public:
        virtual ~ICombinableRecord() = default;
        virtual void Combine(const R& other) = 0;
    };

    class SingleIntRecord : public Record, public IIntegerValueRecord {
      public:
        // The empty value is a parameter because a virtual call to EmptyValue here would not reach
        // the derived class. A subclass must pass the same value that its EmptyValue returns, or a
        // new record and a reset one would differ.
        explicit SingleIntRecord(std::string recordKey, int32_t emptyValue = 0)
            : Record(std::move(recordKey)), raw_(emptyValue) {}
        /// Reads 0 for the sentinels of an empty best record.
        int GetValue() const override;
        int value() const { return GetValue(); }
        // Shows the sentinel of an empty best record, where value() shows 0.
        int32_t rawValue() const { return raw_; }
        // Stores v without comparing it with the old value and without telling linked records;
        // Update does those things.
        void SetValue(int v) {
            raw_ = v;
            hasValidData = true;
        }
        void Reset() override;
        void SaveMyData(KivoIStorageWriter& writer) override;
        void LoadMyData(KivoIStorageReader& reader) override;
        std::string ValueString() const override;
        void Copy(const Record& source) override;
        std::string ToString() const;

      protected:
        // The state that Reset returns to; kinds for which 0 could be a real best override it.
        virtual int32_t EmptyValue() const { return 0; }
        int32_t raw_;
    };

    /// Records that pass every update on to linked records.
    class LinkedRecords {
      public:
        // The link shares ownership of the target. Links are not part of the save, so they have to
        // be set up again each time the records are built.
        void AddLinkedIntRecord(Shared<IUpdatableSingleIntRecord> record) {
            linkedRecords.push_back(std::move(record));
        }
        std::vector<Shared<IUpdatableSingleIntRecord>> linkedRecords;

      protected:
        void UpdateLinked(int v);
    };

    // Holds the latest value given, and can both forward updates and be linked to.
    class IntRecord : public SingleIntRecord, public IUpdatableSingleIntRecord, public LinkedRecords {
      public:
        explicit IntRecord(std::string recordKey) : SingleIntRecord(std::move(recordKey)) {}
        bool Update(int v) override;
    };

    // Holds a running total and forwards each increment, not the total, to its links.
    class CumulativeRecord : public SingleIntRecord, public ICombinableRecord<CumulativeRecord>, public LinkedRecords {
      public:
        explicit CumulativeRecord(std::string recordKey) : SingleIntRecord(std::move(recordKey)) {}
        /// The new total.
        int Update(int v);
        void Combine(const CumulativeRecord& other) override;
    };

    // Adds up like its base and differs only in printing the total as a time.
    class CumulativeTimeRecord : public CumulativeRecord {
      public:
        using CumulativeRecord::CumulativeRecord;
        std::string ValueString() const override;
    };

    // Common base of the best records, so that code can update one without knowing whether high or
    // low wins.
    class MinMaxRecord : public SingleIntRecord, public IUpdatableSingleIntRecord {
      public:
        using SingleIntRecord::SingleIntRecord;
        /// Whether v became the record.
        bool Update(int v) override = 0;
    };

    class MaximumRecord : public MinMaxRecord, public ICombinableRecord<MaximumRecord>, public LinkedRecords {
      public:
        explicit MaximumRecord(std::string recordKey) : MinMaxRecord(std::move(recordKey), INT_MIN_SENTINEL) {}
        bool Update(int v) override;
        void Combine(const MaximumRecord& other) override;

      protected:
        // Any int above the sentinel beats it, and it must match the value passed to the
        // constructor.
        int32_t EmptyValue() const override { return INT_MIN_SENTINEL; }
    };

    // Has no LinkedRecords base: it can be the target of a link but forwards nothing itself.
    class MinimumRecord : public MinMaxRecord, public ICombinableRecord<MinimumRecord> {
      public:
        explicit MinimumRecord(std::string recordKey) : MinMaxRecord(std::move(recordKey), INT_MAX_SENTINEL) {}
        bool Update(int v) override;
        void Combine(const MinimumRecord& other) override;

      protected:
        // The highest int, the counterpart of the maximum's sentinel, and likewise equal to the
        // constructor's value.
        int32_t EmptyValue() const override { return INT_MAX_SENTINEL; }
    };

    class MaximumTimeRecord : public MaximumRecord {
      public:
        using MaximumRecord::MaximumRecord;
        std::string ValueString() const override;
    };

    class MinimumTimeRecord : public MinimumRecord {
      public:
        using MinimumRecord::MinimumRecord;
        std::string ValueString() const override;
    };

    // Stores the sum and the count, not the average, so that values can be added and records
    // merged without rounding building up.
    class AverageRecord : public Record, public ICombinableRecord<AverageRecord> {
      public:
        // Wider than the values added to it, so a long run of large ints still fits.
        int64_t sum = 0;
        int count = 0;

        explicit AverageRecord(std::string recordKey) : Record(std::move(recordKey)) {}
        float value() const;
        /// Rounded half to even.
        int intValue() const;
        int GetCount() const { return count; }
        /// The new average.
        float Update(int v);
        // Merges figures that are not held in a record; the overload below ends up here as well.
        void Combine(int64_t otherSum, int otherCount);
        void Combine(const AverageRecord& other) override;
        std::string DecimalValueString() const;
        virtual std::string IntValueString() const;
        void Reset() override;
        void SaveMyData(KivoIStorageWriter& writer) override;
        void LoadMyData(KivoIStorageReader& reader) override;
        std::string ValueString() const override;
        void Copy(const Record& source) override;
        std::string ToString() const;
    };

    class AverageTimeRecord : public AverageRecord {
      public:
        using AverageRecord::AverageRecord;
        std::string ValueString() const override;
    };

    // Keeps the newest values up to a limit and works out sum and average from them on demand.
    class RecentValuesRecord : public Record {
      public:
        // Oldest first: new values go to the back and trimming cuts from the front.
        std::vector<int> values;
        // The constructor and the setter take positive limits only; Copy takes over the source's
        // limit as it is.
        int maxValuesAllowed = 0;

        RecentValuesRecord(std::string recordKey, int maxValues);
        void SetMaxValuesAllowed(int maxValues);
        // Called by both readers and by the limit setter, so an override changes what all of them
        // see. Loading checks the stored count against maxValuesAllowed without calling this.
        virtual void UpdateValuesToLimit();
        /// The sum of the kept values (trims first).
        int value();
        float averageValue();
        /// The new sum.
        int Update(int v);
        void RemoveLast();
        void UpdateAverageByAmount(int delta);
        void Reset() override;
        void SaveMyData(KivoIStorageWriter& writer) override;
        void LoadMyData(KivoIStorageReader& reader) override;
        std::string ValueString() const override;
        void Copy(const Record& source) override;
    };

    // ---- keys

    static constexpr const char* KEY_SUFFIX_FORMAT = "{0}_{1}";
    // Filled in first and then joined to a base key through the suffix format, giving for example
    // "Score_deal_random".
    static constexpr const char* DEAL_KEY_FORMAT = "deal_{0}";
    static constexpr const char* LAYOUT_KEY_FORMAT = "layout_{0}";
    static constexpr const char* WINNING_KEY = "winning";
    static constexpr const char* RANDOM_KEY = "random";
    // Holds numGamesEverStarted. The four counter keys are written as they stand, without the
    // "KivoStat." prefix, and renaming one would leave the saved figure behind.
    static constexpr const char* NUM_GAMES_EVER_PLAYED_KEY = "NumGamesEverPlayed";
    static constexpr const char* NUM_GAMES_EVER_WON_KEY = "NumGamesEverWon";
    static constexpr const char* NUM_GAMES_EVER_LOST_KEY = "NumGamesEverLost";
    static constexpr const char* NUM_GAMES_REPLAYED_KEY = "NumGamesReplayed";
    // The constructor registers a record under this key itself, so it is not free for others.
    static constexpr const char* LIFETIME_RV_WATCHED_KEY = "LifetimeRVWatched";

    int numGamesEverStarted = 0;
    int numGamesEverWon = 0;
    int numGamesEverLost = 0;
    int64_t numGamesReplayed = 0;
    /// By key; `recordOrder` keeps registration order for saving.
    std::unordered_map<std::string, Shared<Record>> records;
    // Shares its records with the map, and both must hold the same set: a record missing here
    // would be found by key but never saved, loaded or reset.
    std::vector<Shared<Record>> recordOrder;

    /// Keys must be unique (a duplicate throws ArgumentException); adds "LifetimeRVWatched".
    explicit KivoStatistics(const std::vector<Shared<Record>>& recordList);
    ~KivoStatistics() override = default;

    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    /// A null set resets every record.
    virtual void ResetAllRecordsWithExceptions(const std::set<std::string>* exceptions);
    virtual void CopyRecord(const std::string& fromKey, const std::string& toKey);
    virtual std::vector<std::string> GetKeysForDeal(const KivoDealBase& deal, const std::string& baseKey);
    /// The rows of the statistics screen: none here.
    virtual std::vector<Shared<KivoListViewEntryModelBase>> GetEntriesForStatisticsMenu();
    virtual int GetNumGamesEverWon() const { return numGamesEverWon; }
    virtual void UpdateGameStartedStatistics(KivoDealBase* deal, bool isReplay);
    virtual void UpdateGameLostStatistics(KivoDealBase* deal, KivoGameLogicState* state);
    virtual Shared<KivoGameWonResult> UpdateGameWonStatistics(KivoDealBase* deal, KivoGameLogicState* state);
    virtual void AddPlayerStatsToDictionary(std::map<std::string, std::string>& playerData);
    /// The same figures set on an event, in the dictionary's order, counts as numbers.
    virtual void AddPlayerStatsToEvent(AnalyticsEvent& event);
    // Clears the started counter alone; wins, losses and replays stay.
    virtual void ResetGamesPlayed() { numGamesEverStarted = 0; }

    int GetNumGamesEverStarted() const { return numGamesEverStarted; }
    // The step lies at 5000: 4999 games give 2 and 5000 give 4.
    static int GetWinPercentagePrecisionForGames(int totalGames) { return totalGames < 5000 ? 2 : 4; }
    void ResetAllRecords() { ResetAllRecordsWithExceptions(nullptr); }

    // This and the typed getters below return borrowed pointers, valid while the store keeps the
    // record, and null when no record fits.
    Record* GetRecord(const std::string& key) const;
    CumulativeRecord* GetCumulativeRecord(const std::string& key) const;
    MaximumRecord* GetMaximumRecord(const std::string& key) const;
    MinimumRecord* GetMinimumRecord(const std::string& key) const;
    AverageRecord* GetAverageRecord(const std::string& key) const;
    IntRecord* GetIntRecord(const std::string& key) const;
    SingleIntRecord* GetSingleIntRecord(const std::string& key) const;
    RecentValuesRecord* GetRecentValuesRecord(const std::string& key) const;

    // The batch updates that return a list give one result per key, in the order of the keys.
    std::vector<int> UpdateCumulativeRecord(int v, const std::vector<std::string>& keys);
    std::vector<bool> UpdateMinMaxRecord(int v, const std::vector<std::string>& keys);
    std::vector<float> UpdateAverageRecord(int v, const std::vector<std::string>& keys);
    void UpdateIntRecord(int v, const std::vector<std::string>& keys);
    std::vector<int> UpdateRecentValuesRecord(int v, const std::vector<std::string>& keys);
    void IncrementAllRecentValuesRecord(int delta, const std::vector<std::string>& keys);
    void RemoveLastRecentValuesRecord(const std::vector<std::string>& keys);
    void PrintLastRecentValuesRecord(const std::vector<std::string>& keys);

    void SetIntStatisticAchievementCompleted(const std::string& key,
                                             const std::vector<KivoSocialAchievementDefinition>& definitions);
    void SetIntStatisticAchievementProgress(const std::string& key,
                                            const std::vector<KivoSocialAchievementDefinition>& definitions);

  private:
    // Private, so a derived class hands its records to the constructor.
    void AddRecord(Shared<Record> record);
};
