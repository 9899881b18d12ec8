/*
 * Turns launch links, notification taps and install referrers into calls on the feature managers.
 * A deep link is decoded, tested and given to LaunchUrl, which reads pairs of a code and a hash
 * from its parameters. A restore whose target is not ready is parked in pending string fields of
 * the manager, and AttemptPendingRestore replays what was parked; it does not test _isInitialized,
 * so its caller has to pick a moment after initialisation. Multi restores have their hash checked
 * here, against a salted digest, before their values reach the events hub. Notification data goes
 * to the link manager, the smart scheduler and analytics.
 */
#include "core/app/KivoGameManagerBase.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/abtests/KivoABTestManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/logging/KivoLogger.h"
#include "core/time/KivoDateTime.h"
#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "daily/challenges/restore/KivoDailyChallengesCrownRestore.h"
#include "daily/streak/KivoDailyStreakManager.h"
#include "engine/base/Digest.h"
#include "engine/base/Regex.h"
#include "engine/base/StringUtil.h"
#include "engine/base/Url.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "goals/progression/KivoProgressionManager.h"
#include "goals/rewards/KivoVisualCustomizationUnlockableRewards.h"
#include "platform/JavaBridge.h"
#include "services/notifications/KivoSmartNotificationScheduler.h"
#include "util/core/KivoUtil.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"
#include "weekly/puzzles/KivoPuzzleManager.h"

namespace {

// Folds a missing parameter into an empty string, so callers treat "absent" and "present but
// empty" alike and need no optional.
std::string GetUrlParamByName(const std::string& url, std::string_view name) {
    return KivoUtil::GetUrlParamByName(name, url).value_or(std::string());
}

// One restore request as it travels in a link: the payload and the hash that vouches for it. A
// half-filled pair counts as no request at all.
struct RestorePair {
    std::string code, hash;
    bool valid() const { return !code.empty() && !hash.empty(); }
};

// A key that is not in the link leaves its half empty, which makes valid() false, so LaunchUrl can
// ask for a pair without first testing that the link has it.
RestorePair ReadPair(const std::string& url, std::string_view codeKey, std::string_view hashKey) {
    return {GetUrlParamByName(url, codeKey), GetUrlParamByName(url, hashKey)};
}

}  // namespace

// Entry point for links. If unescaping fails, the raw link is used instead, so a link with a
// broken escape still gets its chance at the checks below.
void KivoGameManagerBase::OnDeepLinkActivated(const std::string& link) {
    // A link is outside input: whatever it holds, it must not stop the start-up or the frame.
    try {
        // Decoded once, here, and a plus stays a plus: restore codes are Base64, where "+" is a
        // letter, and no reader of the link decodes its values again.
        std::string decoded = Url::Unescape(link, false).value_or(link);
        // The test runs on the decoded text, because an escaped "://" would not match the
        // patterns.
        if (!IsValidLaunchUrl(decoded)) return;
        LaunchUrl(decoded);
        // The link manager hears of the link after the restores have been attempted or parked, and
        // it gets the same decoded text that they were read from.
        if (Ref<KivoLinkManager> links = KivoLinkManager::instance()) links->OnDeepLinkReceived(decoded);
    } catch (const std::exception& e) {
        KivoLogger::LogException("DeepLinkFailed", "A launch link could not be handled and was dropped", &e, false);
    }
}

bool KivoGameManagerBase::IsValidLaunchUrl(std::string_view argUrl) {
    static const Regex launch{"^[a-zA-Z0-9].*://launch", RegexOptions::None};
    static const Regex parameters{"^[a-zA-Z0-9].*://parameters", RegexOptions::None};
    return !argUrl.empty() && (launch.IsMatch(argUrl) || parameters.IsMatch(argUrl));
}

// Reads the pairs one after another, without else between them, so a single link may carry several
// restores. For example, a link with dccr, dccrh, mrst and mrsth restores crowns and then handles
// the multi restore. The method tests the link itself and so does not depend on the caller having
// done it.
void KivoGameManagerBase::LaunchUrl(const std::string& launchUrl) {
    if (!IsValidLaunchUrl(launchUrl)) return;
    // The test assignment and the crowns below have no pending fields: they are applied now if
    // their manager exists and otherwise passed over.
    if (RestorePair ab = ReadPair(launchUrl, "abtest", "abbucket"); ab.valid()) {
        if (Ref<KivoABTestManager> tests = KivoABTestManager::instance()) tests->HandleLaunchUrl(ab.code, ab.hash);
    }
    if (RestorePair crowns = ReadPair(launchUrl, "dccr", "dccrh"); crowns.valid()) {
        if (Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance())
            KivoDailyChallengesCrownRestore::RestoreCrowns(daily->archives(), crowns.code, crowns.hash);
    }
    if (RestorePair p = ReadPair(launchUrl, "prgrst", "prgrsth"); p.valid()) {
        // This gate is the progression manager's own state, not _isInitialized, and
        // AttemptPendingRestore uses the same one.
        if (KivoProgressionManager::IsInitialized()) {
            KivoProgressionManager::instance()->AttemptRestoreFromUrl(p.code, p.hash);
        } else {
            // There is one pending slot per kind of restore, so a second link that arrives before
            // the replay overwrites the first.
            pendingProgressionRestoreCode = p.code;
            pendingProgressionRestoreHash = p.hash;
        }
    }
    if (RestorePair p = ReadPair(launchUrl, "pzlr", "pzlrh"); p.valid()) {
        // A pair is parked here when the puzzle manager exists but the game manager is not
        // initialised yet. With no puzzle manager it is not kept.
        if (Ref<KivoPuzzleManager> puzzles = KivoPuzzleManager::instance()) {
            if (_isInitialized) {
                puzzles->AttemptPuzzleRestoreFromUrl(p.code, p.hash);
            } else {
                pendingPuzzleRestoreCode = p.code;
                pendingPuzzleRestoreHash = p.hash;
            }
        }
    }
    if (RestorePair p = ReadPair(launchUrl, "lrst", "lrsth"); p.valid()) {
        // The pack restore applies to game logics that collect winning animations. For others the
        // pair is ignored, not parked, since a replay would meet the same condition.
        if (KivoGameLogic* logic = gameLogicBase(); logic && logic->IsCollectingWinningAnimations()) {
            if (_isInitialized) {
                logic->AttemptWinningAnimPackRestoreFromUrl(p.code, p.hash);
            } else {
                pendingWinningAnimPackRestoreCode = p.code;
                pendingWinningAnimPackRestoreHash = p.hash;
            }
        }
    }
    if (RestorePair p = ReadPair(launchUrl, "mrst", "mrsth"); p.valid()) {
        if (_isInitialized) {
            AttemptMultiRestoreFromUrl(p.code, p.hash);
        } else {
            pendingMultiRestoreCode = p.code;
            pendingMultiRestoreHash = p.hash;
        }
    }
    if (RestorePair p = ReadPair(launchUrl, "brst", "brsth"); p.valid()) {
        // Availability is asked first because the result of instance() is used without a null
        // test. If either condition fails the pair is parked, so a feature that becomes available
        // later can still take it.
        if (KivoWeeklyEventsManager::IsFeatureAvailable() && _isInitialized) {
            KivoWeeklyEventsManager::instance()->AttemptBadgeCollectionRestoreFromUrl(p.code, p.hash);
        } else {
            pendingWeeklyEventsBadgeCollectionRestoreCode = p.code;
            pendingWeeklyEventsBadgeCollectionRestoreHash = p.hash;
        }
    }
    if (RestorePair p = ReadPair(launchUrl, "kert", "kerth"); p.valid()) {
        // Unlike the puzzle case, a missing streak manager also leads to parking, because the null
        // test and the initialised test share one condition.
        if (Ref<KivoDailyStreakManager> streak = KivoDailyStreakManager::instance(); streak && _isInitialized) {
            streak->AttemptRestoreStreakFromUrl(p.code, p.hash);
        } else {
            pendingDailyStreakRestoreCode = p.code;
            pendingDailyStreakRestoreHash = p.hash;
        }
    }
    if (RestorePair p = ReadPair(launchUrl, "urwd", "urwdh"); p.valid()) {
        // The rewards object is a member that may still be null during start-up, so it is tested
        // together with the flag.
        if (_isInitialized && visualCustomizationUnlockableRewards) {
            visualCustomizationUnlockableRewards->AttemptRewardRestoreAFromUrl(p.code, p.hash);
        } else {
            pendingUnlockableRewardsRestoreCode = p.code;
            pendingUnlockableRewardsRestoreHash = p.hash;
        }
    }
}

// Replays the restores parked by LaunchUrl. A block whose feature is still unavailable leaves its
// strings untouched, so calling the method again later gives that restore another try.
void KivoGameManagerBase::AttemptPendingRestore() {
    if (!pendingProgressionRestoreCode.empty() && !pendingProgressionRestoreHash.empty() &&
        KivoProgressionManager::IsInitialized()) {
        KivoProgressionManager::instance()->AttemptRestoreFromUrl(pendingProgressionRestoreCode,
                                                                  pendingProgressionRestoreHash);
        // The result of the attempt is not looked at: the pair is emptied either way, so a refused
        // code is not tried again on the next call.
        pendingProgressionRestoreCode.clear();
        pendingProgressionRestoreHash.clear();
    }
    // Beyond the manager's existence this also waits for PuzzleFeaturesEnabled; until then the
    // code stays parked.
    if (!pendingPuzzleRestoreCode.empty() && !pendingPuzzleRestoreHash.empty() && PuzzleFeaturesEnabled())
        if (Ref<KivoPuzzleManager> puzzles = KivoPuzzleManager::instance()) {
            puzzles->AttemptPuzzleRestoreFromUrl(pendingPuzzleRestoreCode, pendingPuzzleRestoreHash);
            pendingPuzzleRestoreCode.clear();
            pendingPuzzleRestoreHash.clear();
        }
    if (!pendingWinningAnimPackRestoreCode.empty() && !pendingWinningAnimPackRestoreHash.empty())
        if (KivoGameLogic* logic = gameLogicBase(); logic && logic->IsCollectingWinningAnimations()) {
            logic->AttemptWinningAnimPackRestoreFromUrl(pendingWinningAnimPackRestoreCode,
                                                        pendingWinningAnimPackRestoreHash);
            pendingWinningAnimPackRestoreCode.clear();
            pendingWinningAnimPackRestoreHash.clear();
        }
    if (!pendingMultiRestoreCode.empty() && !pendingMultiRestoreHash.empty())
        AttemptMultiRestoreFromUrl(pendingMultiRestoreCode, pendingMultiRestoreHash);
    if (!pendingWeeklyEventsBadgeCollectionRestoreCode.empty() &&
        !pendingWeeklyEventsBadgeCollectionRestoreHash.empty() && KivoWeeklyEventsManager::IsFeatureAvailable()) {
        KivoWeeklyEventsManager::instance()->AttemptBadgeCollectionRestoreFromUrl(
            pendingWeeklyEventsBadgeCollectionRestoreCode, pendingWeeklyEventsBadgeCollectionRestoreHash);
        pendingWeeklyEventsBadgeCollectionRestoreCode.clear();
        pendingWeeklyEventsBadgeCollectionRestoreHash.clear();
    }
    if (!pendingDailyStreakRestoreCode.empty() && !pendingDailyStreakRestoreHash.empty())
        if (Ref<KivoDailyStreakManager> streak = KivoDailyStreakManager::instance()) {
            streak->AttemptRestoreStreakFromUrl(pendingDailyStreakRestoreCode, pendingDailyStreakRestoreHash);
            pendingDailyStreakRestoreCode.clear();
            pendingDailyStreakRestoreHash.clear();
        }
    if (!pendingUnlockableRewardsRestoreCode.empty() && !pendingUnlockableRewardsRestoreHash.empty() &&
        visualCustomizationUnlockableRewards) {
        visualCustomizationUnlockableRewards->AttemptRewardRestoreAFromUrl(pendingUnlockableRewardsRestoreCode,
                                                                           pendingUnlockableRewardsRestoreHash);
        pendingUnlockableRewardsRestoreCode.clear();
        pendingUnlockableRewardsRestoreHash.clear();
    }
}

// Checks the hash, splits the payload into keys and values and passes them on. The payload is
// taken by value because the decoding step may replace it. False means that nothing was handed
// over or that the hub declined.
bool KivoGameManagerBase::AttemptMultiRestoreFromUrl(std::string argRestoreParam, const std::string& argRestoreHash) {
    // Handles a payload whose separators were escaped twice: "a%7Cb" becomes "a|b". A payload that
    // already holds a plain "|" is left alone, as a second decoding could alter its values. This
    // must come before the hash test, which is made on the decoded text.
    if (argRestoreParam.find('|') == std::string::npos && argRestoreParam.find("%7C") != std::string::npos)
        argRestoreParam = Url::Unescape(argRestoreParam, true).value_or(argRestoreParam);
    std::string salt = MULTI_RESTORE_DATA_MD5_SALT();
    // Without a configured salt anyone could forge a link: refuse them all.
    if (salt.empty()) {
        KivoLogger::LogError("Multi restore links are refused: no restore salt is configured.");
        return false;
    }
    // The digest covers the payload followed directly by the salt, so whatever builds the links
    // must join them in that order. The comparison is exact, including the letter case of the hex
    // digits.
    if (Md5Hex(argRestoreParam + salt) != argRestoreHash) {
        KivoLogger::LogErrorFormat("Data restore hash code does not match. Restore data = {0}, restore hash = {1}.",
                                   argRestoreParam, argRestoreHash);
        return false;
    }
    std::map<std::string, std::string> values;
    // The pattern must define two groups, the key first and the value second, as the loop reads
    // them by number.
    static const Regex pattern{MULTI_RESTORE_DATA_REGEX_FORMAT};
    for (const RegexMatch& m : pattern.Matches(argRestoreParam)) {
        const std::string& key = m.group(size_t(1)).value;
        // emplace keeps the entry that is already there, so for a repeated key the first value
        // wins and the later one is logged and dropped.
        if (!values.emplace(key, m.group(size_t(2)).value).second)
            KivoLogger::LogError("Multi restore link contained multiple parameters with key " + key);
    }
    return AttemptMultiRestore(values);
}

// The hub's availability is tested before instance() is dereferenced. With no hub the values are
// dropped and the answer is false.
bool KivoGameManagerBase::AttemptMultiRestore(const std::map<std::string, std::string>& argParamters) {
    if (!KivoEventsHubManager::IsFeatureAvailable()) return false;
    return KivoEventsHubManager::instance()->HandleMultiRestoreParameters(argParamters);
}

void KivoGameManagerBase::HandleLaunchFromNotification() {
    // Notification data is outside input too: a bad one is logged and dropped.
    try {
        Shared<JavaObject> intent = JavaBridge::currentActivity()->Call("getIntent").AsObject();
        if (!intent) return;
        std::string data = intent->Call("getStringExtra", {"data"}).AsString();
        // The extra is removed before it is parsed. The activity can return the same intent again,
        // and without this step one tap would be counted twice; bad data is also gone before
        // anything can throw.
        intent->Call("removeExtra", {"data"});
        if (data.empty()) return;
        auto parsed = JsonValue::TryParse(data);
        // The code below looks fields up by name, so valid JSON of another kind, such as an array
        // or a bare number, is dropped.
        if (!parsed || !parsed->isObject()) return;
        if (Ref<KivoLinkManager> links = KivoLinkManager::instance()) links->OnNotificationReceived(*parsed);
        if (KivoSmartNotificationScheduler::Static_IsCapabilityEnabled()) {
            KivoSmartNotificationScheduler* smart = KivoSmartNotificationScheduler::instance();
            smart->IncrementHistoryForTimeslot(KivoSmartNotificationScheduler::BoostType::OpenNotification,
                                               KivoDateTime::Now());
            std::map<std::string, std::string> userInfo;
            // The history takes plain strings. A JSON string is copied without its quotes, and
            // other values become their JSON text, so true is stored as "true".
            for (const auto& [key, value] : parsed->object())
                userInfo[key] = value.isString() ? value.AsString() : value.Dump();
            smart->IncrementHistoryForNotificationData(userInfo);
        }
        // The click event is logged for notifications that carry an id; others have still reached
        // the link manager above.
        if (parsed->Has("parameter_notification_id")) FireLocalNotificationClicked(*parsed);
    } catch (const std::exception& e) {
        KivoLogger::LogException("NotificationLaunchFailed", "Notification data could not be handled and was dropped",
                                 &e, false);
    }
}

// Copies two known keys and leaves the rest of the notification data out of analytics. A key that
// is missing is left out of the event instead of being sent empty.
void KivoGameManagerBase::FireLocalNotificationClicked(const JsonValue& userInfo) {
    JsonValue parameters = JsonValue::MakeObject();
    for (const char* key : {"parameter_notification_id", "parameter_notification_time_interval"})
        if (const JsonValue* v = userInfo.Find(key)) parameters.Set(key, *v);
    AnalyticsEvent typed;
    // Keeps the JSON type where the event has a matching one. Integers are asked for before
    // numbers in general, so 3600 is sent as an int64 and 1.5 as a double, while "3600" in quotes
    // stays a string. Anything else goes out as its JSON text.
    for (auto& [key, value] : parameters.object()) {
        if (value.isString())
            typed.Set(key, value.AsString());
        else if (value.isInteger())
            typed.Set(key, static_cast<int64_t>(value.AsLong()));
        else if (value.isNumber())
            typed.Set(key, value.AsDouble());
        else
            typed.Set(key, value.Dump());
    }
    KivoAnalyticsManager::LogEventWithTypedParameters(AnalyticsServices::FlurryAndTD, "NotificationClicked", typed);
}

// An empty referrer means there is nothing to follow. Other text goes to the link manager as a
// deferred link and does not pass through LaunchUrl here.
void KivoGameManagerBase::OnInstallReferrerDataReceived(const std::string& argInstallReferrer) {
    if (argInstallReferrer.empty()) return;
    if (Ref<KivoLinkManager> links = KivoLinkManager::instance()) links->OnDeferredDeepLinkReceived(argInstallReferrer);
}

void KivoGameManagerBase::LaunchSource(const std::string& launchSource) {
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "LaunchSource", "Source", launchSource);
}
