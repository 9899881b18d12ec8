#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "core/app/KivoTimeVals.h"
#include "engine/base/DateTime.h"
#include "engine/base/Delegate.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Shared.h"
#include "engine/scene/Reflect.h"

class KivoCommunityEventData;
class KivoCommunityEventDefinition;
class KivoPlatformStrings;
struct KivoRESTResponse;

/// Where the community totals are kept and how often they are asked. The address is the setting
/// `services.communityEvents` before the asset's; the salt is only the setting `salts.communityEvents`.
struct KivoCommunityEventServerConfiguration {
    CORVANE_STRUCT(KivoCommunityEventServerConfiguration)
  public:
    static constexpr const char* SERVICE_SETTING = "communityEvents";
    static constexpr const char* SALT_SETTING = "communityEvents";

    Shared<KivoPlatformStrings> baseURL;
    Shared<KivoPlatformStrings> requestUrl;
    /// Never in content: read from the settings, never logged.
    std::string salt;
    int gameId = 1;
    int timeOutSeconds = 5;
    int requestFailureRetrySeconds = 300;
    int minimumRequestCycleSeconds = 3600;

    std::string BaseAddress() const;
    std::string RequestPath() const;
};

/// One event's community values as the server last gave them.
class KivoCommunityEventServerData {
  public:
    static constexpr std::string_view EVENT_SERVER_LAST_SEEN = "ServerLastSeen";
    static constexpr std::string_view EVENT_SERVER_LAST_RECORDED = "ServerLastRecorded";
    static constexpr std::string_view EVENT_SERVER_LAST_REQUEST_TIME = "ServerLastRequestTime";

    int cachedCommunityProgress = 0;
    int lastViewedCommunityProgress = 0;
    DateTime lastRequestTime = DateTime::MinValue;
    Shared<KivoCommunityEventDefinition> definition;

    int GetCommunityValue() const { return cachedCommunityProgress; }
    void SetCommunityValue(int value) { cachedCommunityProgress = value; }
    int GetLastViewedCommunityValue() const { return lastViewedCommunityProgress; }
    void DidViewLatestCommunityValue() { lastViewedCommunityProgress = cachedCommunityProgress; }
    void SetEventDefinition(Shared<KivoCommunityEventDefinition> argDefinition) {
        definition = std::move(argDefinition);
    }
    int GetServerEventId() const;
    double GetSecondsSinceLastRequest() const;
    void DidMakeServerRequest();
    void LoadEventData(KivoIStorageReader& reader);
    void SaveEventData(KivoIStorageWriter& writer);
};

/// The members of the server's answers that are read.
struct ServerResponseStat {
    int id = 0;
    int stat_id = 0;
    int value = 0;
};
struct ServerResponseEvent {
    std::string id, platform, description, start_date, end_date, created_date;
    std::vector<ServerResponseStat> stats;
};
struct ServerResponsePayload {
    std::optional<ServerResponseEvent> event_obj;
    int game_id = 0;
    int event_id = 0;
    std::string platform;
};
struct ServerResponseContent {
    bool success = false;
    std::optional<ServerResponsePayload> payload;

    /// The value of the first stat with that id; -1 when there is none.
    int GetStatValue(int statId) const;
    /// None when the text is not an answer of this form; throws when it is not JSON at all.
    static std::optional<ServerResponseContent> Read(std::string_view text);
};
struct ServerResponseError {
    bool success = false;
    std::string payload;
    static std::optional<ServerResponseError> Read(std::string_view text);
};

/// Posts the user's won games and asks for the community total, on a cycle while an event is
/// active. Recreated at every load; keeps nothing of its own.
class KivoCommunityEventServerManager : public Lifetime, public KivoISaveable {
  public:
    enum class RequestType { UpdateValuesAtStartup = 0, UpdateValuesEveryCycle = 1, PostStats = 2 };
    using EventQuery = std::function<Shared<KivoCommunityEventData>()>;
    using EventsQuery = std::function<std::vector<Shared<KivoCommunityEventData>>()>;
    using Callback = std::function<void(bool)>;
    using Stats = std::vector<std::pair<int, int>>;

    static constexpr const char* REQUEST_PARAM_SIGNATURE = "signature";
    static constexpr const char* REQUEST_PARAM_VERSION = "v";
    static constexpr const char* REQUEST_PARAM_GAME = "g";
    static constexpr const char* REQUEST_PARAM_EVENT_ID = "e";
    static constexpr const char* REQUEST_PARAM_PLATFORM = "p";
    static constexpr const char* REQUEST_PARAM_STAT_ID = "s";
    static constexpr const char* REQUEST_PARAM_STAT_VALUE = "sv";
    static constexpr const char* REQUEST_PARAM_START_DATE = "sd";
    static constexpr const char* REQUEST_PARAM_END_DATE = "ed";

    EventQuery getActiveEvent;
    EventsQuery getAllEvents;
    KivoCommunityEventServerConfiguration configuration;
    bool didMakeAtLeastOneUpdateValuesRequest = false;
    bool didLastUpdateValuesTimeout = false;
    bool isUpdateValuesRequestActive = false;

    KivoCommunityEventServerManager(KivoCommunityEventServerConfiguration config, EventQuery activeEvent,
                                    EventsQuery allEvents);

    void DoUpdate(KivoTimeVals timeVals);
    void PostStatsToCommunity(const Shared<KivoCommunityEventData>& event, int statIncrease, Callback callback);
    void LoadMyData(KivoIStorageReader&) override {}
    void SaveMyData(KivoIStorageWriter&) override {}
    bool IsServerEnabled() const { return true; }

    static bool IsUpdateValuesRequest(RequestType type) { return static_cast<int>(type) < 2; }
    static std::string FormatDate(const DateTime& date);
    static std::string FormatStat(std::string_view name, int index);
    /// The request's parameters in the order sent, the signature last; empty without stats.
    std::vector<std::pair<std::string, std::string>> GetRequestParams(const KivoCommunityEventData& event,
                                                                      const Stats& stats) const;
    /// Raises the cached total to the answer's; false when the answer is lower or has no such stat.
    static bool UpdateCachedServerValues(const ServerResponseContent& response, KivoCommunityEventData& event,
                                         int statId);

  private:
    using AnswerHandler = std::function<void(const std::string& error, const std::optional<ServerResponseContent>&)>;
    void DoUpdateCycleServerRequest(KivoTimeVals timeVals);
    void AttemptServerRequest(RequestType type, const Shared<KivoCommunityEventData>& event, int statIncrease,
                              Callback callback);
    bool CheckIfShouldMakeRequest(RequestType type, const Shared<KivoCommunityEventData>& event) const;
    bool CheckIfEventStillExistsValid(const Shared<KivoCommunityEventData>& event) const;
    /// Whether an update of the values of `event` is due by its state and the cycle's wait alone.
    bool IsUpdateValuesRequestDue(RequestType type, const KivoCommunityEventData& event) const;
    void SendRequestToServer(RequestType type, const Shared<KivoCommunityEventData>& event, const Stats& stats,
                             AnswerHandler handler);
    void ParseResponse(RequestType type, const KivoRESTResponse& response, bool timedOut, const AnswerHandler& handler);

    bool warnedNoSalt_ = false;
};
