/*
 * Asks a time service for Unix seconds and keeps the answer together with the real-time counter's
 * reading at its arrival. The current time is that answer plus what the counter has gained since.
 * A failed request clears the success and trust flags but keeps the last good time, so the clock
 * runs on from it.
 */
#include "core/time/KivoServerTimeManager.h"

#include <charconv>
#include <cmath>

#include "core/env/KivoPlatformStrings.h"
#include "core/time/KivoDateTime.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "platform/PlatformSettings.h"
#include "services/net/KivoNetworkingManager.h"

REFLECT(KivoServerTimeManager) {
    r.Field("baseURL", &KivoServerTimeManager::baseURL);
    r.Field("getTimeURL", &KivoServerTimeManager::getTimeURL);
}

namespace {

float RealtimeNow() { return static_cast<float>(Time::realtimeSinceStartup()); }

// std::from_chars accepts neither leading spaces nor a plus sign, so both are removed first. The
// whole rest must be digits with an optional minus: " +1700000000" is read, while "12.5", an empty
// text or a number beyond 64 bits gives no value.
std::optional<int64_t> ReadWholeNumber(std::string_view text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

void KivoServerTimeManager::OnCreated() {
    KivoSingletonManagerBehaviour::OnCreated();
    if (!lastRequestSucceeded_) FetchLatestTime();
}

DateTime KivoServerTimeManager::currentTime() const {
    if (!hasEverReceivedServerTime()) return KivoDateTime::Now();
    // Converted at each call rather than taken from serverTime_, which keeps the offset that
    // applied at the fetch.
    return currentTimeUtc().ToLocalTime();
}

DateTime KivoServerTimeManager::currentTimeUtc() const {
    if (!hasEverReceivedServerTime()) return KivoDateTime::UtcNow();
    // An answer that arrived at counter 100 and is read at 160 is moved on by 60 seconds.
    return serverTimeUtc_.AddSeconds(static_cast<double>(RealtimeNow() - lastServerRequestTime_));
}

bool KivoServerTimeManager::hasEverReceivedServerTime() const { return serverTime_.ticks() != 0; }

// Counts from the start of the last request, whether it succeeded or not, and answers false while
// one is under way. With 5 minutes and a request begun at counter 30, it turns true at 330.
bool KivoServerTimeManager::HasEnoughTimePassedSinceLastServerTimeRequest(int minutes) const {
    if (areThereActiveRequestForServerTime_) return false;
    return std::fabs(RealtimeNow() - lastKnownServerTimeRequestTimeThisSession_) / 60.0f >= static_cast<float>(minutes);
}

// The response is taken in and the active flag cleared before the callback runs, so the callback
// sees the new state. After a failure it still receives the last good time, so it must look at the
// flag passed with it.
void KivoServerTimeManager::FetchLatestTime(TimeRequestCompleted onCompleted) {
    areThereActiveRequestForServerTime_ = true;
    lastKnownServerTimeRequestTimeThisSession_ = RealtimeNow();
    // Without an address asset, the service named in the settings answers (by default in-process).
    std::string base = baseURL ? baseURL->platformValue() : PlatformSettings::current().service("time");
    std::string path = getTimeURL ? getTimeURL->platformValue() : std::string();
    if (base.empty()) {
        // No time service configured: the request fails at once, so callers still hear back.
        HandleTimeResponse(false, {});
        areThereActiveRequestForServerTime_ = false;
        onCompleted(serverTime_, lastRequestSucceeded_);
        return;
    }
    KivoNetworkingManager::ExecuteAsyncRESTRequest(KivoRESTMethod::GET, base, path,
                                                   {this,
                                                    [this, onCompleted](const KivoRESTResponse& response) {
                                                        HandleTimeResponse(response.succeeded(), response.content);
                                                        areThereActiveRequestForServerTime_ = false;
                                                        onCompleted(serverTime_, lastRequestSucceeded_);
                                                    }},
                                                   std::vector<KivoRESTParameter>{},
                                                   KivoNetworkingManager::DEFAULT_TIME_OUT_SECONDS);
}

void KivoServerTimeManager::HandleTimeResponse(bool completed, std::string_view content) {
    if (completed) {
        constexpr std::string_view open = "<string>", close = "</string>";
        size_t start = content.find(open), end = content.find(close);
        // A closing tag before the end of the opening one is refused, as the unsigned length below
        // would wrap around.
        if (start != std::string_view::npos && end != std::string_view::npos && end >= start + open.size()) {
            if (auto seconds = ReadWholeNumber(content.substr(start + open.size(), end - start - open.size()))) {
                try {
                    // Converted before any member is written, so a time that throws leaves the
                    // previous one whole.
                    const DateTime utc = DateTime::FromUnixTimeSeconds(*seconds);
                    serverTime_ = utc.ToLocalTime();
                    serverTimeUtc_ = utc;
                    // Read at arrival: the time the answer spent on its way is not added.
                    lastServerRequestTime_ = RealtimeNow();
                    setLastRequestSucceeded(true);
                    return;
                } catch (const ArgumentException&) {
                    // A time outside the calendar counts as a bad answer.
                }
            }
        }
    }
    setLastRequestSucceeded(false);
}

// Looks at success alone, so lost trust does not start a request here.
void KivoServerTimeManager::FetchLatestTimeIfNeeded() {
    if (!lastRequestSucceeded_) FetchLatestTime();
}

// After an earlier success the action runs at once with the time as it was received, not carried
// forward. Otherwise it waits for a fetch, and a failure hands it an empty time instead of the
// last good one.
void KivoServerTimeManager::PerformTimeDependentAction(TimeRequestCompleted action) {
    if (lastRequestSucceeded_) {
        action(serverTime_, true);
        return;
    }
    FetchLatestTime({this, [action](const DateTime& time, bool succeeded) {
                         if (succeeded)
                             action(time, true);
                         else
                             action(DateTime(), false);
                     }});
}

void KivoServerTimeManager::OnResume() {
    // Dropped before the request, so the old time is not reported as trusted while the answer is
    // pending. The success flag stays as it was until then.
    lastRequestTrusted_ = false;
    FetchLatestTime();
}
