/*
 * Keeps two schedules: one for the current run and a copy of the one loaded from storage. Each
 * scheduling result replaces the first, which is what gets saved, while the start report reads
 * only the copy, so rescheduling before the report cannot alter it. Loading must therefore come
 * before the report. The stored form is JSON, and Serialize and Deserialize must agree on its
 * keys.
 */
#include "services/notifications/KivoNotificationReceivedHistoryArchive.h"

#include <algorithm>

#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Exception.h"
#include "engine/base/Format.h"
#include "engine/base/Json.h"
#include "services/notifications/KivoNotification.h"

void KivoNotificationReceivedHistoryArchive::OnDidScheduleLocalNotifications(
    const std::vector<KivoNotification>* notifications) {
    sessionSchedule.scheduled.clear();
    if (!notifications) return;
    for (const KivoNotification& n : *notifications)
        sessionSchedule.scheduled.push_back({n.FireMoment().ToBinary(), n.requestCode});
}

void KivoNotificationReceivedHistoryArchive::AddOnStartParameters(std::map<std::string, std::string>& parameters) {
    if (!lastSessionSchedule) return;
    // Moments are recorded in UTC; records kept before that hold local ones. Both are compared as moments.
    auto moment = [](const KivoNotificationReceivedSentData& entry) {
        return DateTime::FromBinary(entry.binaryTime).ToUniversalTime();
    };
    // Newest first, so that the cap keeps the latest ones. This reorders only the loaded copy,
    // which is not what SaveMyData writes.
    std::stable_sort(lastSessionSchedule->begin(), lastSessionSchedule->end(),
                     [&](const auto& a, const auto& b) { return moment(a) > moment(b); });
    const DateTime now = KivoDateTime::UtcNow();
    std::string text;
    int taken = 0;
    for (const KivoNotificationReceivedSentData& entry : *lastSessionSchedule) {
        if (taken >= MAX_RECORDED_NOTIFICATIONS) break;
        const DateTime fired = moment(entry);
        // Notifications still to come sort ahead of the fired ones, so they are skipped rather
        // than ending the loop. With entries at 09:00, 12:00 and 18:00 and now at 13:00, 18:00 is
        // passed over, then 12:00 and 09:00 are written.
        if (fired > now) continue;
        text += Format("{0}: {1:yyyy-MM-dd HH:mm:ss zz},", entry.requestCode, fired.ToLocalTime());
        ++taken;
    }
    // With nothing fired the key is left out rather than set to an empty text.
    if (!text.empty()) parameters[START_PARAMETER] = text;
}

void KivoNotificationReceivedHistoryArchive::LoadMyData(KivoIStorageReader& reader) {
    const std::string text = reader.GetString(KEY_SESSION_SCHEDULE, "");
    // Emptied first, because a throw in Deserialize skips the assignment and would leave the
    // earlier schedule in place.
    sessionSchedule = {};
    if (!text.empty()) {
        // A damaged record costs one report of received notifications, never the load.
        try {
            sessionSchedule = Deserialize(text);
        } catch (const std::exception& e) {
            KivoLogger::LogError(std::string("The stored notification schedule is unreadable: ") + e.what());
        }
    }
    // Set even when nothing was stored or parsing failed, so an unset value means that no load has
    // run yet.
    lastSessionSchedule = sessionSchedule.scheduled;
}

void KivoNotificationReceivedHistoryArchive::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetString(KEY_SESSION_SCHEDULE, Serialize(sessionSchedule));
}

std::string KivoNotificationReceivedHistoryArchive::Serialize(const KivoNotificationReceivedHistoryData& data) {
    JsonValue scheduled = JsonValue::MakeArray();
    for (const KivoNotificationReceivedSentData& entry : data.scheduled) {
        JsonValue item = JsonValue::MakeObject();
        item.Set("binaryTime", entry.binaryTime);
        item.Set("requestCode", entry.requestCode);
        scheduled.Push(std::move(item));
    }
    JsonValue root = JsonValue::MakeObject();
    root.Set("scheduled", std::move(scheduled));
    return root.Dump();
}

KivoNotificationReceivedHistoryData KivoNotificationReceivedHistoryArchive::Deserialize(const std::string& text) {
    std::optional<JsonValue> root = JsonValue::TryParse(text);
    if (!root || !root->isObject()) throw FormatException("not a JSON object");
    KivoNotificationReceivedHistoryData data;
    const JsonValue& scheduled = (*root)["scheduled"];
    // A null list reads as an empty schedule; any other non-array counts as damage.
    if (scheduled.isNull()) return data;
    if (!scheduled.isArray()) throw FormatException("\"scheduled\" is not an array");
    for (const JsonValue& item : scheduled.array()) {
        if (!item.isObject() || !item["binaryTime"].isInteger() || !item["requestCode"].isInteger())
            throw FormatException("a scheduled entry lacks its time or code");
        const int64_t binary = item["binaryTime"].AsLong();
        DateTime::FromBinary(binary);  // throws for a value no date-time gives
        data.scheduled.push_back({binary, item["requestCode"].AsInt()});
    }
    return data;
}
