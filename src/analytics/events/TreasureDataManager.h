#pragma once
#include <deque>
#include <functional>
#include <string>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "engine/base/DateTime.h"
#include "engine/scene/Behaviour.h"

/// Adds the player columns to an event in place.
using PopulatePlayerDataDictionaryDel = std::function<void(AnalyticsEvent&)>;
using TDSuccessCallback = std::function<void()>;
using TDErrorCallback = std::function<void(const std::string& errorCode, const std::string& message)>;

/// An event held back until initialisation.
struct TDEvent {
    std::string dbName;
    std::string tableName;
    AnalyticsEventRef eventParams;
    TDSuccessCallback onSuccessCB;
    TDErrorCallback onErrorCB;
};

/// The envelope every event-data event leaves in: the tracking-service copy of the name, a sync id
/// shared by both copies, the data-source marker; then the player columns, and the hand-off to the
/// event-data client and the in-house tracking service. Also runs the event-data sessions and the
/// periodic upload of both queues.
class TreasureDataManager : public Behaviour {
    CORVANE_OBJECT(TreasureDataManager, Behaviour)
  public:
    static constexpr const char* TREASURE_DATA_FIRST_SESSION_DATE_KEY = "treasureDataFirstSessionDate";
    static constexpr const char* TREASURE_DATA_PREVIOUS_SESSION_ID_KEY = "treasureDataPreviousSessionID";
    static constexpr const char* TREASURE_DATA_PREVIOUS_SESSION_DATE_KEY = "treasureDataPreviousSessionDate";
    static constexpr const char* SERVER_UPLOAD_TIME_STAMP_COLUMN_NAME = "server_upload_time";
    static constexpr float START_FLUSH_INTERVAL = 3.0f;

    std::string treasureDataAPIKey;
    float eventFlushInterval = 15.0f;
    float eventFlushTimer = 0.0f;
    /// Stands for running inside the editor: events are enveloped but never delivered.
    bool simulateEditor = false;

    void Initialize(const std::string& defaultDatabase, const std::string& defaultTable,
                    PopulatePlayerDataDictionaryDel populator, bool autoAppendModelInformation,
                    bool autoAppendLocaleInformation);
    /// Throws KeyNotFoundException for an event without "td_session_event", before any change.
    void LogEvent(const std::string& database, const std::string& table, AnalyticsEventRef event,
                  TDSuccessCallback onSuccess = {}, TDErrorCallback onError = {});
    void SendQueuedEvents();
    void StartSession(const std::string& database, const std::string& table);
    void EndSession(const std::string& database, const std::string& table);
    void RestartFlushTimer() { eventFlushTimer = eventFlushInterval; }
    void ResetFlushTimeTo(float seconds);
    bool IsInitialized() const { return isInitialized_; }
    void SetAnalyticsTrafficEnabled(bool enabled) { tdAnalyticsTrafficEnabledForSession = enabled; }
    bool GetAnalyticsTrafficEnabled() const { return tdAnalyticsTrafficEnabledForSession; }
    void LoadData();
    void SaveData();

    std::string treasureDataUUID();
    const std::string& currentSessionID() const { return currentSessionID_; }
    DateTime currentSessionDate() const { return currentSessionDate_; }
    const std::string& previousSessionID() const { return previousSessionID_; }
    DateTime previousSessionDate() const { return previousSessionDate_; }
    DateTime firstSessionDate() const { return firstSessionDate_; }
    size_t cachedEventCount() const { return cachedEvents.size(); }

    static void RemoveNullValues(AnalyticsEvent& event);
    static void CheckForInvalidParameterValueTypes(const AnalyticsEvent&) {}

  protected:
    void OnUpdate() override;

  private:
    void EnsureClient();
    bool isInitialized_ = false;
    bool tdAnalyticsTrafficEnabledForSession = true;
    bool clientObtained_ = false;
    PopulatePlayerDataDictionaryDel dataPopulator;
    std::deque<TDEvent> cachedEvents;
    std::string treasureDataUUID_;
    DateTime firstSessionDate_ = DateTime::MinValue;
    std::string currentSessionID_;
    DateTime currentSessionDate_ = DateTime::MinValue;
    std::string previousSessionID_;
    DateTime previousSessionDate_ = DateTime::MinValue;
};
