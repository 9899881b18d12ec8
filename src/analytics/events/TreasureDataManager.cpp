#include "analytics/events/TreasureDataManager.h"

#include "analytics/qnes/QNESManager.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/Format.h"
#include "engine/base/Guid.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/Parse.h"
#include "engine/host/PreferenceStore.h"
#include "engine/scene/Time.h"
#include "platform/PlatformSettings.h"
#include "platform/analytics/DesktopAnalyticsLog.h"

REFLECT(TreasureDataManager) {
    r.Field("treasureDataAPIKey", &TreasureDataManager::treasureDataAPIKey);
    r.Field("eventFlushInterval", &TreasureDataManager::eventFlushInterval);
}

std::string AnalyticsValueToText(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, std::string>)
                return v;
            else
                return Format("{0}", v);
        },
        value);
}

namespace {
JsonValue EventToJson(const AnalyticsEvent& event) {
    JsonValue::Object members;
    // Room for the few columns the client appends too: an event of two hundred columns is not
    // moved again and again as it grows.
    members.reserve(event.size() + 8);
    // Each value is made in its member's place, not made apart and moved in.
    for (auto& [key, value] : event)
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::monostate>)
                    members.emplace_back(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple());
                else
                    members.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                                         std::forward_as_tuple(v));
            },
            value);
    return JsonValue(std::move(members));
}

std::string DataSourceName(bool eventData, bool tracking) {
    if (eventData) return tracking ? "BOTH_TD_QNES_ON" : "TD";
    return tracking ? "QNES" : "BOTH_TD_QNES_OFF";
}
}  // namespace

void TreasureDataManager::EnsureClient() {
    if (clientObtained_) return;
    clientObtained_ = true;
    if (treasureDataAPIKey.empty())
        treasureDataAPIKey = PlatformSettings::current().root()["analytics"]["eventDataApiKey"].AsString();
    if (treasureDataAPIKey.empty()) Log::Error("Treasure Data API key is not set!");
    auto& client = DesktopEventDataClient::shared();
    client.InitializeWithApiKey(treasureDataAPIKey);
    treasureDataUUID_ = client.GetUUID();
}

std::string TreasureDataManager::treasureDataUUID() {
    EnsureClient();
    if (treasureDataUUID_.empty()) treasureDataUUID_ = DesktopEventDataClient::shared().GetUUID();
    return treasureDataUUID_;
}

void TreasureDataManager::Initialize(const std::string& defaultDatabase, const std::string& defaultTable,
                                     PopulatePlayerDataDictionaryDel populator, bool autoAppendModelInformation,
                                     bool autoAppendLocaleInformation) {
    dataPopulator = std::move(populator);
    EnsureClient();
    auto& client = DesktopEventDataClient::shared();
    client.EnableAutoAppendAppInformation();
    client.EnableAutoAppendRecordUUID();
    client.EnableAutoAppendUniqId();
    client.EnableServerSideUploadTimestamp(SERVER_UPLOAD_TIME_STAMP_COLUMN_NAME);
    client.EnableRetryUploading();
    if (autoAppendModelInformation) client.EnableAutoAppendModelInformation();
    if (autoAppendLocaleInformation) client.EnableAutoAppendLocaleInformation();
    isInitialized_ = true;
    StartSession(defaultDatabase, defaultTable);
    client.EnableAutoTracking();
    auto cached = std::move(cachedEvents);
    cachedEvents.clear();
    // One event that fails on its way must not keep the others, or the start, from going on.
    for (auto& e : cached) {
        try {
            LogEvent(e.dbName, e.tableName, e.eventParams, e.onSuccessCB, e.onErrorCB);
        } catch (const std::exception& error) {
            KivoLogger::LogException(error);
        }
    }
    SendQueuedEvents();
    eventFlushTimer = START_FLUSH_INTERVAL;
}

void TreasureDataManager::LogEvent(const std::string& database, const std::string& table, AnalyticsEventRef event,
                                   TDSuccessCallback onSuccess, TDErrorCallback onError) {
    const AnalyticsValue* name = event->TryGet("td_session_event");
    if (!name) throw KeyNotFoundException("The event has no \"td_session_event\"");
    event->Set("qnes_session_event", AnalyticsValue(*name));
    event->Set("td_qnes_sync_id", Guid::NewGuid().ToString());
    auto& qnes = QNESManager::instance();
    event->Set("DataSource_Name",
               DataSourceName(tdAnalyticsTrafficEnabledForSession, qnes.AnalyticsCurrentlyEnabled()));
    if (!isInitialized_) {
        cachedEvents.push_back({database, table, std::move(event), std::move(onSuccess), std::move(onError)});
        return;
    }
    if (dataPopulator) dataPopulator(*event);
    RemoveNullValues(*event);
    if (simulateEditor) return;
    if (tdAnalyticsTrafficEnabledForSession) {
        EnsureClient();
        DesktopEventDataClient::shared().AddEvent(database, table, EventToJson(*event), std::move(onSuccess),
                                                  std::move(onError));
    }
    qnes.AddEvent(*event);
}

void TreasureDataManager::RemoveNullValues(AnalyticsEvent& event) {
    std::vector<std::string> nulls;
    for (auto& [key, value] : event)
        if (std::holds_alternative<std::monostate>(value)) nulls.push_back(key);
    for (auto& key : nulls) event.Remove(key);
}

void TreasureDataManager::SendQueuedEvents() {
    if (!simulateEditor) {
        EnsureClient();
        DesktopEventDataClient::shared().UploadEvents();
        QNESManager::instance().UploadEvents();
    }
    eventFlushTimer = eventFlushInterval;
}

void TreasureDataManager::StartSession(const std::string&, const std::string& table) {
    EnsureClient();
    auto& client = DesktopEventDataClient::shared();
    client.StartSession(table);
    std::string id = client.GetSessionId();
    if (!currentSessionID_.empty() && currentSessionID_ != id) {
        previousSessionID_ = currentSessionID_;
        previousSessionDate_ = currentSessionDate_;
    }
    currentSessionID_ = id;
    currentSessionDate_ = DateTime::Now();
    if (firstSessionDate_ == DateTime::MinValue) firstSessionDate_ = currentSessionDate_;
}

void TreasureDataManager::EndSession(const std::string&, const std::string& table) {
    EnsureClient();
    DesktopEventDataClient::shared().EndSession(table);
}

void TreasureDataManager::ResetFlushTimeTo(float seconds) { eventFlushTimer = std::max(eventFlushTimer, seconds); }

void TreasureDataManager::OnUpdate() {
    if (eventFlushTimer <= 0.0f) return;
    eventFlushTimer -= Time::deltaTime();
    if (eventFlushTimer <= 0.0f) SendQueuedEvents();
}

void TreasureDataManager::SaveData() {
    auto& prefs = PreferenceStore::instance();
    prefs.SetString(TREASURE_DATA_FIRST_SESSION_DATE_KEY, Format("{0}", firstSessionDate_.ticks()));
    // Before the first session of a run there is nothing to move into "previous": keep what is stored.
    if (!currentSessionID_.empty()) {
        prefs.SetString(TREASURE_DATA_PREVIOUS_SESSION_DATE_KEY, Format("{0}", currentSessionDate_.ticks()));
        prefs.SetString(TREASURE_DATA_PREVIOUS_SESSION_ID_KEY, currentSessionID_);
    }
    prefs.Save();
}

void TreasureDataManager::LoadData() {
    auto& prefs = PreferenceStore::instance();
    auto readDate = [&](const char* key, DateTime& into) {
        auto ticks = ParseLong(prefs.GetString(key, "0"));
        if (!ticks || *ticks < 0 || *ticks > DateTime::MaxTicks) return;
        into = DateTime(*ticks);
    };
    readDate(TREASURE_DATA_FIRST_SESSION_DATE_KEY, firstSessionDate_);
    readDate(TREASURE_DATA_PREVIOUS_SESSION_DATE_KEY, previousSessionDate_);
    previousSessionID_ = prefs.GetString(TREASURE_DATA_PREVIOUS_SESSION_ID_KEY, "");
}
