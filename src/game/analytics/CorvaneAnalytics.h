#pragma once
#include <memory>
#include <string>

#include "analytics/conversion/KivoConversionValueAnalytics.h"
#include "cardtable/ui/TavoAnalyticsManager.h"
#include "engine/base/DateTime.h"
#include "game/logic/CorvaneGameLogic.h"

class CorvaneGameManager;
class CorvaneUserSettings;

/// The framework's milestone events with the game's own milestones added.
class CorvaneConversionValueAnalytics : public KivoConversionValueAnalytics {
  public:
    CorvaneConversionValueAnalytics();
};

/// The game's analytics manager: its start and daily settings events, its user properties, the
/// player columns every event-data event carries, and its names for the kinds of deal.
class CorvaneAnalytics : public TavoAnalyticsManager {
    CORVANE_OBJECT(CorvaneAnalytics, TavoAnalyticsManager)
  public:
    static constexpr const char* LAST_TIME_SETTINGS_SENT_KEY = "SettingsLastDateSent";

    /// The scene's analytics manager when it is the game's, else null.
    static CorvaneAnalytics* gameInstance();

    /// When the settings events last went out (UTC).
    DateTime lastTimeSettingsSent;

    static CorvaneGameManager* gm();
    static CorvaneGameLogic* gl();
    static CorvaneUserSettings* userSettings();

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    void ReportFirebaseUserProperties() override;
    void PopulatePlayerData(AnalyticsEvent& playerData) override;
    std::unique_ptr<KivoConversionValueAnalytics> CreateConversionAnalytics() override;
    std::string GetCurrentDealTypeAnalyticsName() override;

    /// The game-start events, once at the end of the first update.
    void SendCorvaneStartEvents();
    /// The settings events, at most once a day.
    void SendStartupUserSettings();
    static std::string GetAnalyticDescOfGameFlowState(CorvaneGameLogic::GameFlowState state);

  protected:
    void OnCreated() override;
    void OnDestroyed() override;
};
