#include "analytics/conversion/KivoConversionValueAnalytics.h"

#include "analytics/KivoAnalyticsManager.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "util/core/KivoUtil.h"

namespace {
std::shared_ptr<std::set<int>> Range(int from, int to) {
    auto s = std::make_shared<std::set<int>>();
    for (int i = from; i <= to; ++i) s->insert(i);
    return s;
}
bool AlsoToEventData(KivoConversionEventType type) {
    using T = KivoConversionEventType;
    return type == T::PaidInterstitialAndRVImpression || type == T::LevelUp || type == T::GamesWon ||
           type == T::EventsBadgeEarned;
}
}  // namespace

KivoConversionValueAnalytics::ConversionEvent::ConversionEvent(KivoConversionEventType type, std::string prefix,
                                                               std::string format,
                                                               std::shared_ptr<std::set<int>> valueSet)
    : conversionEventType(type),
      storagePrefix(std::move(prefix)),
      eventNameFormatString(std::move(format)),
      values(std::move(valueSet)) {}

void KivoConversionValueAnalytics::ConversionEvent::LogEvent(int value, const std::string& nameOverride) {
    if (!values->contains(value) || loggedValues.contains(value)) return;
    std::string name = nameOverride.empty() ? Format(eventNameFormatString, value) : nameOverride;
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FirebaseAndAppsFlyer, name);
    if (AlsoToEventData(conversionEventType)) KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, name);
    loggedValues.insert(value);
}

void KivoConversionValueAnalytics::ConversionEvent::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetString("_LoggedValues", KivoUtil::SerializeIntArrayToString(
                                          std::vector<int32_t>(loggedValues.begin(), loggedValues.end())));
}

void KivoConversionValueAnalytics::ConversionEvent::LoadMyData(KivoIStorageReader& reader) {
    auto read = KivoUtil::DeserializeStringToIntArray(reader.GetString("_LoggedValues", ""));
    loggedValues = std::set<int>(read.begin(), read.end());
}

KivoConversionValueAnalytics::KivoConversionValueAnalytics() {
    using T = KivoConversionEventType;
    auto add = [this](T type, const char* prefix, const char* format, std::shared_ptr<std::set<int>> values) {
        _events.emplace(type, ConversionEvent(type, prefix, format, std::move(values)));
    };
    auto impressions = Range(1, 20);
    add(T::InterstitialImpression, "InterstitialImpression", "imp_{0}", impressions);
    add(T::PaidInterstitialAndRVImpression, "PaidInterstitialAndRVImpression", "paid_imp_{0}", impressions);
    add(T::BonusCompleted, "BonusCompleted", "bonus_completed_{0}", Range(1, 5));
    add(T::GoalCompleted, "GoalCompleted", "goal_completed_{0}", Range(1, 10));
    add(T::DailyChallengeCompleted, "DailyChallengeCompleted", "dailychallenge_completed_{0}", Range(1, 8));
    auto dealt = Range(1, 10);
    for (int v : {12, 14, 16, 18, 20, 25, 30, 35, 40, 45, 50, 75, 100}) dealt->insert(v);
    add(T::GamesDealt, "gamesDealt", "games_dealt_{0}", dealt);
    add(T::LevelUp, "LevelUp", "Level_{0}", Range(1, 0));
    add(T::LeaguesTierReached, "LeaguesTierReached", "LeaguesTier_{0}", Range(1, 0));
    add(T::GamesWon, "GamesWon", "games_won_{0}", Range(1, 0));
    add(T::Sessions, "Sessions", "sessions_{0}", Range(1, 0));
    add(T::EventsBadgeEarned, "EventsBadgeEarned", "badge_collected_{0}", Range(1, 30));
}

void KivoConversionValueAnalytics::AddValuesToEvent(KivoConversionEventType type, const std::vector<int>& values) {
    if (auto it = _events.find(type); it != _events.end()) it->second.values->insert(values.begin(), values.end());
}

void KivoConversionValueAnalytics::LogEvent(KivoConversionEventType type, int value) {
    LogEventWithNameOverride(type, value, "");
}

void KivoConversionValueAnalytics::LogEventWithNameOverride(KivoConversionEventType type, int value,
                                                            const std::string& name) {
    if (auto it = _events.find(type); it != _events.end()) it->second.LogEvent(value, name);
}

const KivoConversionValueAnalytics::ConversionEvent* KivoConversionValueAnalytics::Find(
    KivoConversionEventType type) const {
    auto it = _events.find(type);
    return it == _events.end() ? nullptr : &it->second;
}

void KivoConversionValueAnalytics::SaveMyData(KivoIStorageWriter& writer) {
    for (auto& [type, event] : _events) writer.SaveMyDataWithPrefix(event, "CVA_" + event.storagePrefix);
}

void KivoConversionValueAnalytics::LoadMyData(KivoIStorageReader& reader) {
    for (auto& [type, event] : _events) reader.LoadMyDataWithPrefix(event, "CVA_" + event.storagePrefix);
}
