#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "engine/base/EnumNames.h"

enum class KivoConversionEventType : int {
    InterstitialImpression = 0,
    PaidInterstitialAndRVImpression = 1,
    BonusCompleted = 2,
    GoalCompleted = 3,
    DailyChallengeCompleted = 4,
    GamesDealt = 5,
    LevelUp = 6,
    LeaguesTierReached = 7,
    GamesWon = 8,
    Sessions = 9,
    EventsBadgeEarned = 10,
};
ENUM_NAMES(KivoConversionEventType, InterstitialImpression, PaidInterstitialAndRVImpression, BonusCompleted,
           GoalCompleted, DailyChallengeCompleted, GamesDealt, LevelUp, LeaguesTierReached, GamesWon, Sessions,
           EventsBadgeEarned)

/// One-time milestone events: the first report of a counter value in a kind's set sends an event
/// named after the kind and the value. Each value is reported once per install.
class KivoConversionValueAnalytics : public KivoISaveable {
  public:
    class ConversionEvent : public KivoISaveable {
      public:
        ConversionEvent(KivoConversionEventType type, std::string prefix, std::string format,
                        std::shared_ptr<std::set<int>> values);
        KivoConversionEventType conversionEventType;
        std::string storagePrefix;
        std::string eventNameFormatString;
        /// Shared: two kinds may report from one set.
        std::shared_ptr<std::set<int>> values;
        std::set<int> loggedValues;

        void LogEvent(int value, const std::string& nameOverride);
        void SaveMyData(KivoIStorageWriter& writer) override;
        void LoadMyData(KivoIStorageReader& reader) override;
    };

    KivoConversionValueAnalytics();

    void AddValuesToEvent(KivoConversionEventType type, const std::vector<int>& values);
    void LogEvent(KivoConversionEventType type, int value);
    void LogEventWithNameOverride(KivoConversionEventType type, int value, const std::string& name);
    bool ShouldLogEvent() const { return true; }
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    const ConversionEvent* Find(KivoConversionEventType type) const;

  protected:
    std::map<KivoConversionEventType, ConversionEvent> _events;
};
