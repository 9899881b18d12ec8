#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cardtable/deals/TavoStatistics.h"
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "util/localization/LocString.h"

class KivoStatistics;
class TavoSkeletonDataAsset;

enum class TavoReportCardTimeframe : int {
    Lifetime = 0,
    BestWeek = 1,
    BestEver = 2,
    ThisWeek = 3,
    CurrentStreak = 4,
    ThisGame = 5,
    BestThisWeek = 6,
};
ENUM_NAMES(TavoReportCardTimeframe, Lifetime, BestWeek, BestEver, ThisWeek, CurrentStreak, ThisGame, BestThisWeek)

struct TavoReportCardStatisticLink {
    CORVANE_STRUCT(TavoReportCardStatisticLink)
  public:
    TavoReportCardTimeframe timeframeType = TavoReportCardTimeframe::Lifetime;
};

struct TavoReportCardStatisticRecord {
    TavoReportCardTimeframe timeframe = TavoReportCardTimeframe::Lifetime;
    Shared<KivoStatistics::Record> record;
};

/// One statistic of the report card: which time frames it keeps, how its records link, how it
/// migrates older per-mode values, and the texts of its card. Reads the game's statistics unless
/// handed others.
class TavoReportCardStatisticDefinition : public DataAsset {
    CORVANE_OBJECT(TavoReportCardStatisticDefinition, DataAsset)
  public:
    using Timeframe = TavoReportCardTimeframe;
    using Record = KivoStatistics::Record;
    using LinkedStats = std::map<std::string, std::vector<Shared<KivoStatistics::CumulativeRecord>>>;

    static constexpr const char* DEFAULT_SERIALIZATION_PREFIX = "rc";

    Shared<TavoSkeletonDataAsset> statisticIcon;
    LocString titleText;
    LocString descriptionText;
    LocString descriptionSingularText;
    Timeframe descriptionTimeframe = Timeframe::ThisGame;
    std::vector<TavoReportCardStatisticLink> statisticCriteria;
    int emphasisAwardRequirement = 0;
    std::vector<Timeframe> allowedComparisonAwards;
    bool allowedOnHighlights = true;
    int reportCardPriority = 0;
    int highlightsValueRequirement = 0;
    int profilePagePriority = 0;
    std::string statisticId;
    std::string linkedLifetimeId;
    std::vector<std::string> linkedPercentageValueId;
    std::vector<std::string> linkedPercentageDivisorId;
    std::string migrationRecordForLifetimeId;
    std::string migrationRecordForBestEverId;
    std::string migrationRecordForCurrentStreakId;
    bool runtimeHasUpdatedWeeklyBest = false;
    bool runtimeHasUpdatedLifetime = false;
    std::string runtimeCachedBadgeText;

    virtual int GetValueForDescriptionForTimeframe(Timeframe timeframe);
    virtual void DoFirstUpdate(TavoStatistics& statistics);
    virtual void UpdateGameStatistics() {}
    virtual Shared<Record> GenerateModelRecord(const std::string& serializationKey);

    /// The records of the criteria that the statistics hold, in criterion order.
    std::vector<TavoReportCardStatisticRecord> GetRecords(bool includeThisGameStats);
    std::vector<TavoReportCardStatisticRecord> GetRecords(const KivoStatistics* statistics, bool includeThisGameStats);
    Shared<Record> GetRecordByTimeframe(Timeframe timeframe);
    Shared<Record> GetRecordByTimeframe(const KivoStatistics* statistics, Timeframe timeframe);
    std::string MakeStatisticSerializableKeyForTimeframe(Timeframe timeframe) const;
    static std::string GetDefaultSerializationIdByTimeframe(Timeframe timeframe);
    Shared<Record> MakeRecordByTimeframe(Timeframe timeframe, const LinkedStats& availableLinkedStats);
    std::vector<Shared<Record>> GenerateRequiredStatisticsForDefinition(const LinkedStats& availableLinkedStats);

    bool DidAchieveStatThisGame();
    std::optional<std::string> GetDescriptionText();
    std::optional<std::string> GetComparisonAwardText();
    bool HasComparisonAward(Timeframe timeframe);
    std::optional<std::string> GetEmphasisAwardText();
    bool HasRecentlyIncreasedWeeklyBestRecords();
    void MarkAsSeenIncreasedRecords();
    void ClearRuntimeCachedBadgeText() { runtimeCachedBadgeText.clear(); }

    /// The statistics that the report card reads when none are handed over: the game logic's.
    static KivoStatistics* GameStatistics();
    /// The integer value of a record, or none when it has no integer value.
    static std::optional<int> IntValueOf(const Record* record);

  protected:
    bool HasCriterion(Timeframe timeframe) const;
};

/// A statistic whose this-game value is read from a live model of the app.
template <class T>
class TavoReportCardModelStatisticDefinition : public TavoReportCardStatisticDefinition {
  public:
    virtual int GetModelValueForStatistic(T& model) = 0;
    virtual T* GetAppModel() = 0;

    Shared<Record> GenerateModelRecord(const std::string& serializationKey) override {
        // The asset outlives the statistics that hold this record.
        auto* self = this;
        return MakeShared<TavoStatistics::ModelRecord<T>>(
            serializationKey, [self] { return self->GetAppModel(); },
            [self](T& model) { return self->GetModelValueForStatistic(model); });
    }
};
