/*
 * Holds promotions of apps that were missing when the promotion was queued and settles each one
 * when its wait is over. A queued check must pass a not-installed test before it joins the pending
 * list. A periodic pass then takes out the checks whose window has run, asks for the app once more
 * and logs an event if it has appeared. That list is the state everything here shares; it is saved
 * as JSON text with its absolute time stamps, so time spent with the app closed counts towards the
 * wait.
 */
#include "connected/crosspromo/KivoCrossPromoAttributionTracker.h"

#include <functional>

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Json.h"
#include "util/core/KivoUtil.h"

namespace {
int64_t NowMs() { return KivoDateTime::UtcNow().ToUnixTimeMilliseconds(); }
}  // namespace

bool InstallCheck::operator==(const InstallCheck& o) const {
    return eventOrigin == o.eventOrigin && eventToSend == o.eventToSend && iOSAppUrl == o.iOSAppUrl &&
           androidBundleId == o.androidBundleId && analyticsAppName == o.analyticsAppName;
}

// Folds in the same five strings that equality compares, so equal checks hash alike; the time
// stamp has to stay out here too.
size_t InstallCheck::Hash() const {
    size_t hash = 17;
    for (const std::string* s : {&eventOrigin, &eventToSend, &iOSAppUrl, &androidBundleId, &analyticsAppName})
        hash = hash * 31 + std::hash<std::string>{}(*s);
    return hash;
}

float InstallCheck::elapsedTime() const { return float(NowMs() - eventTimeStamp); }

InstallCheck CrossPromoExtensionMethods::MakeInstallCheck(const std::string& analyticsAppName,
                                                          const std::string& iOSAppUrl,
                                                          const std::string& androidPackageName,
                                                          const std::string& origin, const std::string& event) {
    return InstallCheck{origin, event, iOSAppUrl, androidPackageName, NowMs(), analyticsAppName};
}

void KivoCrossPromoAttributionTracker::QueueCheck(const InstallCheck& check) {
    // Without this test, an app that was there from the start would be logged as an install when
    // the wait ends.
    if (KivoUtil::IsAppInstalled(check.androidBundleId, check.iOSAppUrl)) return;
    AddOrReplaceInstallCheck(check);
}

void KivoCrossPromoAttributionTracker::AddOrReplaceInstallCheck(const InstallCheck& check) {
    for (InstallCheck& pending : installCheckList.items)
        if (pending == check) {
            // Overwrites the entry in its old place. The five compared strings are equal already,
            // so the time stamp is what changes.
            pending = check;
            return;
        }
    installCheckList.items.push_back(check);
}

void KivoCrossPromoAttributionTracker::CheckForInstalls(KivoTimeVals timeVals) {
    checkInstallTimer += timeVals.deltaGameTime();
    if (checkInstallTimer < INSTALL_CHECK_INTERVAL) return;
    // Starts again from zero instead of subtracting the interval: 4.9 plus a step of 0.3 gives
    // 5.2, one pass runs and the extra 0.2 is dropped. A very long step therefore causes one pass,
    // not several.
    checkInstallTimer = 0;
    std::vector<InstallCheck> kept;
    for (const InstallCheck& check : installCheckList.items) {
        // The bound is inclusive: a check 300000 ms old is kept, one of 300001 ms is settled. The
        // decision falls on the first pass after the window, not at its exact end.
        if (check.elapsedTime() <= ATTRIBUTION_WINDOW_TIME) {
            kept.push_back(check);
            continue;
        }
        // Each check gets here once, because it is not copied to the kept list. If the app is
        // still missing, the check goes without an event.
        if (KivoUtil::ApplicationInstalled(check.androidBundleId))
            KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, check.eventToSend, "appName",
                                           check.analyticsAppName);
    }
    installCheckList.items = std::move(kept);
}

void KivoCrossPromoAttributionTracker::LoadMyData(KivoIStorageReader& reader) {
    installCheckList = Deserialize(reader.GetString(InstallCheckList::SAVE_KEY, ""));
}

void KivoCrossPromoAttributionTracker::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetString(InstallCheckList::SAVE_KEY, Serialize(installCheckList));
}

std::string KivoCrossPromoAttributionTracker::Serialize(const InstallCheckList& list) {
    JsonValue items = JsonValue::MakeArray();
    for (const InstallCheck& check : list.items) {
        JsonValue item = JsonValue::MakeObject();
        item.Set("eventOrigin", check.eventOrigin);
        item.Set("eventToSend", check.eventToSend);
        item.Set("iOSAppUrl", check.iOSAppUrl);
        item.Set("androidBundleId", check.androidBundleId);
        item.Set("eventTimeStamp", check.eventTimeStamp);
        item.Set("analyticsAppName", check.analyticsAppName);
        items.Push(std::move(item));
    }
    JsonValue root = JsonValue::MakeObject();
    root.Set("items", std::move(items));
    return root.Dump();
}

InstallCheckList KivoCrossPromoAttributionTracker::Deserialize(const std::string& text) {
    InstallCheckList list;
    if (text.empty()) return list;
    std::optional<JsonValue> root = JsonValue::TryParse(text);
    if (!root || !root->isObject() || !(*root)["items"].isArray()) {
        // Unreadable text costs the pending checks but does not fail the load.
        KivoLogger::LogWarning("The pending cross-promotion checks are unreadable and were dropped");
        return list;
    }
    for (const JsonValue& item : (*root)["items"].array()) {
        // Skips only the bad entry, so its neighbours are still restored.
        if (!item.isObject()) continue;
        list.items.push_back({item.GetString("eventOrigin"), item.GetString("eventToSend"), item.GetString("iOSAppUrl"),
                              item.GetString("androidBundleId"), item.GetLong("eventTimeStamp"),
                              item.GetString("analyticsAppName")});
    }
    return list;
}
