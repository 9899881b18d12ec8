#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class JsonValue;

/// Where the desktop stand-ins of the analytics services put what would leave a phone: one JSON
/// object a line in the data folder, nothing sent anywhere. Each file is kept under a size bound by
/// moving the full file to "<name>.1" (dropping the older one) before it would grow past it.
class DesktopAnalyticsLog {
  public:
    static constexpr const char* EVENTS_FILE = "analytics.jsonl";
    static constexpr const char* CRASHES_FILE = "crashes.jsonl";
    static constexpr int64_t MAX_FILE_BYTES = 4 * 1024 * 1024;

    /// Appends `line` (an object; written compact, with a newline) to `file`. False when there is no
    /// data folder (plain tests) or the write failed.
    static bool Append(std::string_view file, const JsonValue& line);
    /// One analytics record: {"service", "event", then the members of `body`}.
    static bool AppendEvent(std::string_view service, std::string_view eventName, const JsonValue& body);
    static bool AppendEvent(std::string_view service, std::string_view eventName, JsonValue&& body);
    /// Deletes the events and crash files and their older halves: what the services hold about
    /// the user, gone when the user has their data deleted.
    static void DeleteLogs();
    /// The records of `file`, its older half first, each line read back as its object (a line that
    /// does not read is left out): what the services hold about the user, for the user's copy.
    static JsonValue ReadLog(std::string_view file);

    /// Tests read what was written without a data folder.
    static void CaptureForTests(bool capture);
    static const std::string& captured();
};

/// The desktop event-data client: sessions, the device UUID and the upload of queued events,
/// with the same surface as the phone library the envelope talks to. An upload writes each queued
/// event to the events file under the service "treasuredata".
class DesktopEventDataClient {
  public:
    static DesktopEventDataClient& shared();
    /// Between runs of the app in one process.
    static void Reset();

    void InitializeWithApiKey(std::string_view apiKey);
    bool initialized() const { return initialized_; }
    /// Stable per data folder (kept in the preference store).
    std::string GetUUID();

    void EnableAutoAppendAppInformation() { appendAppInfo_ = true; }
    void EnableAutoAppendRecordUUID() { appendRecordUUID_ = true; }
    void EnableAutoAppendUniqId() { appendUniqId_ = true; }
    void EnableAutoAppendModelInformation() { appendModel_ = true; }
    void EnableAutoAppendLocaleInformation() { appendLocale_ = true; }
    void EnableServerSideUploadTimestamp(std::string column) { uploadTimeColumn_ = std::move(column); }
    void EnableRetryUploading() { retry_ = true; }
    void EnableAutoTracking() { autoTracking_ = true; }

    void StartSession(std::string_view table);
    void EndSession(std::string_view table);
    /// Empty while no session runs.
    const std::string& GetSessionId() const { return sessionId_; }

    /// Queues an event (a JSON object), taken over as it is handed in. `onSuccess` runs when it is
    /// written, `onError` (code and message) when that fails.
    void AddEvent(std::string_view database, std::string_view table, JsonValue record,
                  std::function<void()> onSuccess = {},
                  std::function<void(const std::string&, const std::string&)> onError = {});
    /// Writes the queue out; the count written.
    int UploadEvents();
    size_t queuedCount() const;

  private:
    struct Impl;
    DesktopEventDataClient();
    ~DesktopEventDataClient();
    Impl* impl_;
    bool initialized_ = false;
    bool appendAppInfo_ = false, appendRecordUUID_ = false, appendUniqId_ = false, appendModel_ = false,
         appendLocale_ = false, retry_ = false, autoTracking_ = false;
    std::string uploadTimeColumn_;
    std::string sessionId_;
};

/// Registers the desktop stand-ins of the analytics plug-ins on the bridge: the advertising-id
/// answer of the utility plug-in (answered later, through the "KivoAnalyticsManager" receiver)
/// and the in-house event-tracking controller, which also posts to its endpoint when the release
/// configures one (`services.tracking`).
class DesktopAnalyticsPlugins {
  public:
    static constexpr const char* QNES_CLASS = "com.quenby.qnes.QNESController";
    static constexpr const char* UTILS_CLASS = "com.quenby.kivonativeandroidutils.KivoUtils";
    static constexpr const char* ADVERTISING_ID_RECEIVER = "KivoAnalyticsManager";
    static constexpr const char* ADVERTISING_ID_METHOD = "OnDeviceAdvertisingId";
    static void Install();
};
