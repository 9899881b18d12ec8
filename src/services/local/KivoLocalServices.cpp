#include "services/local/KivoLocalServices.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <set>

#include "core/storage/KivoStorageManager.h"
#include "daily/challenges/service/KivoDailyChallengesLocalService.h"
#include "engine/base/Clock.h"
#include "engine/base/DateTime.h"
#include "engine/base/Format.h"
#include "engine/base/Guid.h"
#include "engine/base/Json.h"
#include "engine/base/StaticReset.h"
#include "engine/base/StringUtil.h"
#include "engine/base/Url.h"
#include "engine/host/Files.h"
#include "engine/host/PreferenceStore.h"
#include "engine/net/Http.h"
#include "engine/net/MainThread.h"
#include "engine/scene/Time.h"
#include "liveops/community/KivoCommunityEventLocalService.h"
#include "online/standin/TavoOnlineLocalLobbyServices.h"
#include "platform/PlatformSettings.h"
#include "platform/analytics/DesktopAnalyticsLog.h"
#include "services/net/KivoNetworkAppToken.h"
#include "util/core/KivoUtil.h"
#include "weekly/ghosts/KivoGhostMatchesLocalService.h"
#include "weekly/winningdeals/KivoWinningDealsLocalService.h"

namespace {

struct State {
    std::string identitySecret;
    std::set<std::string> issuedTokens;
    // Empty unless SetClock has put one in; NowUnixSeconds then reads the system time.
    std::function<int64_t()> clock;
    // Keeps claim codes apart within one second: two requests at second 1000 get local-1000-1 and
    // local-1000-2.
    int claimCounter = 0;
};

State& state() {
    static State s;
    // The initialiser of a local static runs once, so the reset is registered a single time, at
    // first use. The reset assigns a fresh State, which drops the secret, the tokens, the clock
    // and the counter together.
    static const bool resets = (StaticReset::Register([] { s = State(); }), true);
    (void)resets;
    return s;
}

// Service name ("all" for every one) to its fault and value. It outlives a restart of the app, as a
// server that is down stays down.
std::map<std::string, std::pair<KivoLocalServices::Fault, double>>& FaultTable() {
    static std::map<std::string, std::pair<KivoLocalServices::Fault, double>> faults;
    return faults;
}

struct LocalUrl {
    std::string service;
    std::string path;  // without the leading "/"
    std::map<std::string, std::string> query;
};

// Expects an address IsLocalUrl accepts: the scheme is cut off by length without being compared,
// and remove_prefix is undefined on a text shorter than that.
LocalUrl Split(std::string_view url) {
    LocalUrl out;
    url.remove_prefix(KivoLocalServices::SCHEME.size());
    // The fragment goes before the query is looked for, so that a "?" behind a "#" does not start
    // one.
    if (size_t hash = url.find('#'); hash != std::string_view::npos) url = url.substr(0, hash);
    std::string_view query;
    if (size_t q = url.find('?'); q != std::string_view::npos) {
        query = url.substr(q + 1);
        url = url.substr(0, q);
    }
    size_t slash = url.find('/');
    // With no slash the position is npos, so substr takes all that is left as the service and the
    // path stays empty.
    out.service = std::string(url.substr(0, slash));
    if (slash != std::string_view::npos) out.path = std::string(Str::Trim(url.substr(slash + 1), "/"));
    for (const auto& pair : Str::Split(query, '&')) {
        if (pair.empty()) continue;
        // The cut is at the first "=" and comes before unescaping, so a Base64 signature that ends
        // in "=" stays whole and an escaped "&" or "=" does not split a value. A part without "="
        // is a name with an empty value.
        size_t eq = pair.find('=');
        auto name = Url::Unescape(pair.substr(0, eq));
        auto value = Url::Unescape(eq == std::string::npos ? std::string() : pair.substr(eq + 1));
        // A part that cannot be unescaped is dropped, and a repeated name keeps its last value.
        if (name && value) out.query[*name] = *value;
    }
    return out;
}

HttpResponse Reply(long status, std::string body, std::string contentType = "application/json") {
    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    response.headers.emplace_back("Content-Type", std::move(contentType));
    return response;
}

// The first header of that name wins, compared without case as HTTP names are. A missing header
// reads as empty text, which matches no issued token.
std::string HeaderOf(const HttpRequest& request, std::string_view name) {
    for (const auto& [key, value] : request.headers)
        if (Str::EqualsIgnoreCase(key, name)) return value;
    return {};
}

// The body is one XML element holding the Unix seconds in decimal, from the same clock that dates
// the tokens.
HttpResponse TimeService() {
    return Reply(200, Format("<string>{0}</string>", KivoLocalServices::NowUnixSeconds()), "application/xml");
}

// Issues a token for a request signed with this run's identity secret.
HttpResponse TokenService(const LocalUrl& url) {
    auto& s = state();
    auto get = [&](const char* name) {
        auto it = url.query.find(name);
        return it == url.query.end() ? std::string() : it->second;
    };
    std::string nonce = get("nonce");
    // No secret is held before SetIdentitySecret has run, or after a static reset, and every token
    // request is refused until one is.
    if (s.identitySecret.empty() || nonce.empty()) return Reply(401, R"({"error":"unauthorized"})");
    // The four values must stand in the order AppTokenContext::GetTokenAsync signs them in,
    // because they are joined into one text before the hash. A parameter the request left out
    // counts as empty text.
    std::string expected = KivoNetworkAppToken::AppTokenContext::GenerateIdentitySignature(
        s.identitySecret, {get("applicationId"), get("semanticVersion"), get("sharedKey"), nonce});
    if (get("signature") != expected) return Reply(401, R"({"error":"bad signature"})");
    std::string token = Guid::NewGuid().ToString("N");
    // Remembered so that DataRightsService knows the token again when it comes back in the
    // ApplicationToken header.
    s.issuedTokens.insert(token);
    // A token issued at second 1000 expires at 4600. The app takes a further minute off, so it
    // asks for a new one from 4540 on.
    DateTime expires =
        DateTime::FromUnixTimeSeconds(KivoLocalServices::NowUnixSeconds() + KivoLocalServices::TOKEN_LIFETIME_SECONDS);
    JsonValue body = JsonValue::MakeObject();
    body.Set("token", token);
    body.Set("expiresAt", expires.ToIsoString());
    return Reply(200, body.Dump());
}

// Relative to the data folder. A revoke request deletes this folder whole, so nothing but the
// exported copies may be kept in it.
constexpr std::string_view EXPORT_FOLDER = "data-rights";

// Lets a code from a URL become part of a file name: letters, digits and hyphens can form neither
// a slash nor a dot, so the name stays inside the export folder. local-1000-1 passes, while ../x
// and an empty code do not. The cast is needed because isalnum is undefined for negative char
// values.
bool IsClaimCode(std::string_view code) {
    if (code.empty() || code.size() > 64) return false;
    for (char c : code)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-')) return false;
    return true;
}

// Writing, the status request and ResultsPageFile all take the name from here, so they look for
// the same file: local-5-1 gives data-rights/corvane-data-local-5-1.json.
std::string ExportFileName(std::string_view code) { return Format("{0}/corvane-data-{1}.json", EXPORT_FOLDER, code); }

// The copy of the user's data: the identifiers the request named, every saved value and preference,
// and the records the analytics and crash stand-ins keep of the user's play.
bool WriteExport(const std::string& code, const HttpRequest& request) {
    Files* files = Files::current();
    // The folder is asked for at each export, since a revoke request may have deleted it in the
    // meantime.
    if (!files || !files->CreateFolder(EXPORT_FOLDER)) return false;
    JsonValue copy = JsonValue::MakeObject();
    copy.Set("claimCode", code);
    copy.Set("requestedAt", DateTime::FromUnixTimeSeconds(KivoLocalServices::NowUnixSeconds()).ToIsoString());
    auto body = JsonValue::TryParse(request.body);
    // A body that is not a JSON object does not stop the export; the copy then lists no
    // identifiers.
    copy.Set("identifiers", body && body->isObject() ? (*body)["identifiers"] : JsonValue::MakeArray());
    JsonValue saved = JsonValue::MakeObject();
    // Without a storage manager or its preferences, savedData is written as an empty object.
    if (Ref<KivoStorageManager> storage = KivoStorageManager::instance())
        if (KivoPlayerPrefs* prefs = storage->thePlayerPrefs())
            for (const auto& [key, value] : prefs->GetDictionary()) saved.Set(key, KivoPlayerPrefs::ValueText(value));
    copy.Set("savedData", std::move(saved));
    auto preferences = JsonValue::TryParse(files->Read(PreferenceStore::kFileName).value_or(""));
    copy.Set("preferences", preferences && preferences->isObject() ? *preferences : JsonValue::MakeObject());
    copy.Set("events", DesktopAnalyticsLog::ReadLog(DesktopAnalyticsLog::EVENTS_FILE));
    copy.Set("crashes", DesktopAnalyticsLog::ReadLog(DesktopAnalyticsLog::CRASHES_FILE));
    // Past the folder check the write alone decides the result, as the parts that could not be
    // read were replaced by empty ones above.
    return files->Write(ExportFileName(code), copy.Dump(2));
}

// Everything the app holds about the user stays on this machine, so each request succeeds at
// once: a copy of the data is written to the data folder as soon as it is asked for.
HttpResponse DataRightsService(const HttpRequest& request, const LocalUrl& url) {
    auto& s = state();
    // Answered before the token check, so the version can be asked for without a token.
    if (url.path == "version") return Reply(200, R"({"version":1})");
    // SetIdentitySecret and a static reset empty this set, so a token from before either of them
    // gets 401 and the app has to fetch a new one.
    if (!s.issuedTokens.count(HeaderOf(request, "ApplicationToken"))) return Reply(401, R"({"error":"unauthorized"})");
    if (request.method == "POST" && url.path == "consent") return Reply(200, "{}");
    // Asking for the data to be deleted deletes the copies this service wrote of it too.
    if (request.method == "POST" && url.path == "revoke") {
        Files* files = Files::current();
        // Having no folder counts as deleted; only a folder that is there and cannot be removed
        // gives an error.
        if (files && files->Exists(EXPORT_FOLDER) && !files->Delete(EXPORT_FOLDER))
            return Reply(500, R"({"error":"the copies could not be deleted"})");
        return Reply(200, "{}");
    }
    if (request.method == "POST" && url.path == "portability") {
        // The code is made first because it names the file. The counter moves on even when the
        // write fails, so a second try within the same second gets a code of its own.
        std::string code = Format("local-{0}-{1}", KivoLocalServices::NowUnixSeconds(), ++s.claimCounter);
        if (!WriteExport(code, request)) return Reply(500, R"({"error":"the copy could not be written"})");
        JsonValue body = JsonValue::MakeObject();
        body.Set("claimCode", code);
        body.Set("requestStatus", "Completed");
        return Reply(200, body.Dump());
    }
    if (request.method == "GET" && url.path.starts_with("portability/")) {
        std::string code = url.path.substr(std::string_view("portability/").size());
        Files* files = Files::current();
        // The state is read from the disk and not from memory, so a copy written in an earlier run
        // is still reported as completed. The code is checked before it is made into a path.
        const bool ready = IsClaimCode(code) && files && files->Exists(ExportFileName(code));
        JsonValue body = JsonValue::MakeObject();
        body.Set("claimCode", code);
        // A copy that is gone (the data folder was cleared) was never completed here.
        body.Set("requestStatus", ready ? "Completed" : "Unknown");
        return Reply(200, body.Dump());
    }
    return Reply(404, R"({"error":"not found"})");
}

// No other player shares this machine's names, so any name is free; only an empty one is refused.
HttpResponse AliasService(const LocalUrl& url) {
    // A refusal has status 200 as well, so the caller must read the text to tell the two answers
    // apart.
    auto name = url.query.find("a");
    if (name == url.query.end() || Str::IsNullOrWhiteSpace(name->second)) return Reply(200, "ERR 1", "text/plain");
    return Reply(200, "OK", "text/plain");
}

// Each name is its own player here, so the id is the name's and the same at every ask. Only a request
// signed with the player-id salt is answered; without the salt none can be told from a forged one.
HttpResponse PlayerIdService(const LocalUrl& url) {
    const std::string salt = PlatformSettings::current().salt("playerIdHash");
    auto param = [&url](const std::string& key) {
        auto it = url.query.find(key);
        return it == url.query.end() ? std::string() : it->second;
    };
    // The signature covers every query parameter but itself, so it is left out of the set it is
    // checked against.
    KivoUtil::RequestParameters signedPart;
    for (const auto& [key, value] : url.query)
        if (key != "signature") signedPart.Set(key, value);
    if (salt.empty() || param("signature").empty() ||
        KivoUtil::CalcServerSignatureFromDictionary(signedPart, false, salt) != param("signature"))
        return Reply(200, "ERR bad signature", "text/plain");
    const std::string name = param("u");
    if (Str::IsNullOrWhiteSpace(name)) return Reply(200, "ERR no name", "text/plain");
    // A 32-bit FNV-1a hash over the name's bytes, relying on unsigned overflow to wrap. Another
    // hash or start value would give every name a new id.
    uint32_t hash = 2166136261u;
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    // The mask keeps the id within a signed 32-bit integer and the maximum lifts 0 to 1, so ids
    // run from 1 to 2147483647. A hash of 0x80000000 masks to 0 and becomes 1.
    return Reply(200, std::to_string(std::max<uint32_t>(hash & 0x7FFFFFFFu, 1u)), "text/plain");
}

// A service's own entry goes before "all": with "all" down and "time" slow, the time service is
// slow and the others are down. The pointer leads into the table and holds only until that entry
// is erased.
const std::pair<KivoLocalServices::Fault, double>* FaultOf(const std::string& service) {
    const auto& faults = FaultTable();
    if (faults.empty()) return nullptr;
    auto it = faults.find(service);
    if (it == faults.end()) it = faults.find("all");
    return it == faults.end() ? nullptr : &it->second;
}

// Runs `job` on the main thread at the first tick at or after `due` (seconds since start-up).
void PostWhenDue(double due, std::function<void()> job) {
    // A run that comes too early posts itself again, so the wait blocks no thread. The lambda is
    // mutable so that the job can be moved on from one post to the next.
    MainThread::Post([due, job = std::move(job)]() mutable {
        if (Time::realtimeSinceStartup() >= due)
            job();
        else
            PostWhenDue(due, std::move(job));
    });
}

}  // namespace

bool KivoLocalServices::IsLocalUrl(std::string_view url) { return Str::StartsWithIgnoreCase(url, SCHEME); }

HttpResponse KivoLocalServices::Answer(const HttpRequest& request) {
    LocalUrl url = Split(request.url);
    HttpResponse response;
    const auto* fault = FaultOf(url.service);
    // Down and Status return before the dispatch, so the service does not run: no token is issued
    // and no copy is written. Empty and Half let it run and cut only the body afterwards.
    if (fault && fault->first == Fault::Down) {
        response.error = HttpError::Connection;
        response.errorText = "Could not connect to server";
        return response;
    }
    if (fault && fault->first == Fault::Status)
        return Reply(static_cast<long>(fault->second), R"({"error":"service unavailable"})");
    if (url.service == "time")
        response = TimeService();
    else if (url.service == "token")
        response = TokenService(url);
    else if (url.service == "data-rights")
        response = DataRightsService(request, url);
    else if (url.service == "alias")
        response = AliasService(url);
    else if (url.service == "player-id")
        response = PlayerIdService(url);
    else if (url.service == KivoDailyChallengesLocalService::SERVICE_NAME) {
        KivoDailyChallengesLocalService::Answer answer = KivoDailyChallengesLocalService::Reply(url.query, url.path);
        response = Reply(answer.status, std::move(answer.body), "application/xml");
    } else if (url.service == KivoCommunityEventLocalService::SERVICE_NAME) {
        KivoCommunityEventLocalService::Answer answer = KivoCommunityEventLocalService::Reply(url.query);
        response = Reply(answer.status, std::move(answer.body), "application/json");
    } else if (TavoOnlineLocalLobbyServices::Serves(url.service)) {
        TavoOnlineLocalLobbyServices::Answer answer =
            TavoOnlineLocalLobbyServices::Reply(url.service, url.path, request);
        response = Reply(answer.status, std::move(answer.body), "application/json");
    } else if (url.service == KivoWinningDealsLocalService::SERVICE_NAME) {
        KivoWinningDealsLocalService::Answer answer = KivoWinningDealsLocalService::Reply(url.path, url.query);
        response = Reply(answer.status, std::move(answer.body), "application/xml");
    } else if (url.service == KivoGhostMatchesLocalService::SERVICE_NAME) {
        KivoGhostMatchesLocalService::Answer answer =
            KivoGhostMatchesLocalService::Reply(request.method, url.path, url.query);
        response = Reply(answer.status, std::move(answer.body), "application/json");
    } else
        response = Reply(404, R"({"error":"no such service"})");
    // An answer to HEAD carries headers only; clearing it here, after the dispatch, covers
    // whichever service replied.
    if (request.method == "HEAD") response.body.clear();
    if (fault && fault->first == Fault::Empty) response.body.clear();
    // The length rounds down, so 15 bytes leave 7. Status and headers stay as they were, and the
    // caller sees only a body that breaks off.
    if (fault && fault->first == Fault::Half) response.body.resize(response.body.size() / 2);
    return response;
}

void KivoLocalServices::SetFault(std::string_view service, Fault fault, double value) {
    auto& faults = FaultTable();
    // None for "all" also drops the entries of single services. None for one name removes just
    // that entry, so a fault still set for "all" then applies to it again.
    if (fault == Fault::None && service == "all")
        faults.clear();
    else if (fault == Fault::None)
        faults.erase(std::string(service));
    else
        faults[std::string(service)] = {fault, value};
}

std::vector<std::pair<std::string, std::string>> KivoLocalServices::Faults() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [service, fault] : FaultTable()) {
        // Indexed by the enum's number, so the order must follow Fault: Status is 3 and reads
        // "status". A new fault needs its name at the same place.
        static constexpr const char* NAMES[] = {"none", "down", "slow", "status", "empty", "half"};
        std::string text = NAMES[static_cast<int>(fault.first)];
        if (fault.first == Fault::Slow || fault.first == Fault::Status) text += Format(" {0}", fault.second);
        out.emplace_back(service, std::move(text));
    }
    return out;
}

void KivoLocalServices::Send(const HttpRequest& request, std::function<void(const HttpResponse&)> done) {
    // The service runs now, with all its effects, even when the answer is delivered late or ends
    // as a time-out. It is held by a shared pointer so that it outlives this call and can still be
    // replaced below.
    auto answer = std::make_shared<HttpResponse>(Answer(request));
    const auto* fault = FaultTable().empty() ? nullptr : FaultOf(Split(request.url).service);
    double delay = fault && fault->first == Fault::Slow ? std::max(fault->second, 0.0) : 0;
    if (delay <= 0) {
        MainThread::Post([answer, done = std::move(done)] { done(*answer); });
        return;
    }
    // A delay equal to the time-out already counts as timed out. With a time-out of 10, a delay of
    // 30 delivers the error after 10 seconds and a delay of 5 delivers the answer after 5. A
    // time-out of zero or less sets no limit.
    if (request.timeoutSeconds > 0 && delay >= request.timeoutSeconds) {
        delay = request.timeoutSeconds;
        *answer = HttpResponse{};
        answer->error = HttpError::Timeout;
        answer->errorText = "Operation timed out";
    }
    PostWhenDue(Time::realtimeSinceStartup() + delay, [answer, done = std::move(done)] { done(*answer); });
}

// Tokens issued under the former secret are forgotten with it.
void KivoLocalServices::SetIdentitySecret(std::string secretKey) {
    state().identitySecret = std::move(secretKey);
    state().issuedTokens.clear();
}

std::string KivoLocalServices::ExportFolder() {
    Files* files = Files::current();
    return files ? files->PathOf(EXPORT_FOLDER) : std::string();
}

std::string KivoLocalServices::ResultsPageFile(std::string_view claimCode) {
    Files* files = Files::current();
    if (!files || !IsClaimCode(claimCode)) return {};
    std::string name = ExportFileName(claimCode);
    if (!files->Exists(name)) return {};
    return "file://" + files->PathOf(name);
}

// An empty function gives the system clock back.
void KivoLocalServices::SetClock(std::function<int64_t()> unixSeconds) { state().clock = std::move(unixSeconds); }

// Token expiry, claim codes and the date inside an export all read this clock, so a replaced one
// moves them together.
int64_t KivoLocalServices::NowUnixSeconds() {
    if (state().clock) return state().clock();
    return DateTime::UtcNow().ToUnixTimeSeconds();
}
