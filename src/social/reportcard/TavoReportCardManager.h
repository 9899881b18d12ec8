#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/base/Shared.h"
#include "social/reportcard/TavoReportCardStatisticDefinition.h"

class KivoIStorageReader;
class KivoIStorageWriter;
class TavoReportCardConfiguration;
class TavoStatistics;

/// Builds the report card's records, migrates older values into them, rolls the weeks over and
/// picks the cards of a game's highlights. Saves nothing itself: the statistics hold the records.
class TavoReportCardManager {
  public:
    using Definitions = std::vector<Shared<TavoReportCardStatisticDefinition>>;
    static constexpr const char* KEY_FIREBASE_REPORT_CARD_IN_FLOW = "player_profile_highlights_viewable";

    Shared<TavoReportCardConfiguration> configuration;
    bool firebaseAppShowHighlights = false;

    explicit TavoReportCardManager(Shared<TavoReportCardConfiguration> config) : configuration(std::move(config)) {}
    virtual ~TavoReportCardManager() = default;

    virtual void SaveMyData(KivoIStorageWriter&) {}
    virtual void LoadMyData(KivoIStorageReader&) {}
    virtual void DoUpdate() {}
    virtual void DoFirstUpdate();
    virtual bool isReportCardHighlightsShownInGameFlow() const { return firebaseAppShowHighlights; }
    virtual bool defaultInAppReportCardInFlowValue() const { return false; }

    /// Every record of every definition, for the statistics' owner to register with its others.
    std::vector<Shared<KivoStatistics::Record>> GenerateAllRequiredStatistics(
        const TavoReportCardStatisticDefinition::LinkedStats& availableLinkedStats);
    void OnLoadStatistics(TavoStatistics& statistics);
    Definitions GetAllAcceptableDefinitionsForPlayerProfile();
    Definitions CalculateStatisticsToShowOnReportCard();
    void MarkAsSeenIncreasedRecords();
    void UpdateGameStatisticsOnGameCompleted();
    void LoadFirebaseRemoteCallback(bool isFirstRun);

    /// Non-zero priorities ascending, zeros last.
    static void SortByPriority(Definitions& list, int TavoReportCardStatisticDefinition::*priority);

  private:
    void ApplyWeeklyRollover();
};
