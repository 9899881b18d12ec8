/*
 * Stores the learned tag priorities and per-slot counters as one JSON text and hands out entries
 * for the scheduler to change in place. Loading empties the history and fills it only if the whole
 * text parses. Lookups return pointers or references into the vectors, so adding an entry to the
 * same vector can leave them dangling. Each key written by Serialize has to be read under the same
 * name by Deserialize.
 */
#include "services/notifications/KivoSmartNotificationHistoryArchive.h"

#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Exception.h"
#include "engine/base/Json.h"

namespace {

// Fetches a required number and throws when the value is of another type, which makes Deserialize
// give up the whole text. With integer set, a fraction is refused too.
const JsonValue& Member(const JsonValue& object, std::string_view key, bool integer) {
    const JsonValue& value = object[key];
    if (integer ? !value.isInteger() : !value.isNumber())
        throw FormatException("the smart notification history lacks " + std::string(key));
    return value;
}

// A null list stands for an empty one, whereas a number is required. The empty array is static
// because the result is a reference, and a local one would be gone on return.
const JsonValue::Array& ArrayMember(const JsonValue& object, std::string_view key) {
    static const JsonValue::Array none;
    const JsonValue& value = object[key];
    if (value.isNull()) return none;
    if (!value.isArray()) throw FormatException("the smart notification history's " + std::string(key) + " is no list");
    return value.array();
}

}  // namespace

// Null means that nothing was learned for the tag, which the scheduler counts as a modifier of 0.
KivoSmartNotificationTagData* KivoSmartNotificationHistoryArchive::FindTag(KivoSmartNotificationTag tag) {
    for (KivoSmartNotificationTagData& data : historyData.tagHistory)
        if (data.tag == tag) return &data;
    return nullptr;
}

KivoSmartNotificationTimeslotData* KivoSmartNotificationHistoryArchive::FindSlot(int32_t slotId) {
    for (KivoSmartNotificationTimeslotData& data : historyData.timeHistory)
        if (data.slotId == slotId) return &data;
    return nullptr;
}

// An unknown slot gets an entry without days, so the caller can start counting at once.
KivoSmartNotificationTimeslotData& KivoSmartNotificationHistoryArchive::FindOrAddSlot(int32_t slotId) {
    if (KivoSmartNotificationTimeslotData* found = FindSlot(slotId)) return *found;
    historyData.timeHistory.push_back({slotId, {}});
    return historyData.timeHistory.back();
}

void KivoSmartNotificationHistoryArchive::LoadMyData(KivoIStorageReader& reader) {
    const std::string text = reader.GetString(KEY_HISTORY_DATA, "");
    historyData = {};
    if (text.empty()) return;
    // A damaged history starts the learning over; it must not stop the load.
    try {
        historyData = Deserialize(text);
    } catch (const std::exception& e) {
        KivoLogger::LogError(std::string("The smart notification history is unreadable: ") + e.what());
    }
}

void KivoSmartNotificationHistoryArchive::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetString(KEY_HISTORY_DATA, Serialize(historyData));
}

std::string KivoSmartNotificationHistoryArchive::Serialize(const KivoSmartNotificationHistoryData& data) {
    JsonValue tags = JsonValue::MakeArray();
    for (const KivoSmartNotificationTagData& tag : data.tagHistory) {
        JsonValue item = JsonValue::MakeObject();
        // The tag goes out as its number, so renumbering the enum would attach stored priorities
        // to other tags.
        item.Set("tag", int32_t(tag.tag));
        // Deserialize requires this exact key; a change on one side only would make it throw and
        // drop the whole history at load.
        item.Set("priorityModifer", tag.priorityModifer);
        item.Set("lastTimeIncrementedByEngagement", tag.lastTimeIncrementedByEngagement);
        item.Set("lastTimeIncrementedByOpenNotification", tag.lastTimeIncrementedByOpenNotification);
        item.Set("lastTimeDecayed", tag.lastTimeDecayed);
        tags.Push(std::move(item));
    }
    JsonValue slots = JsonValue::MakeArray();
    for (const KivoSmartNotificationTimeslotData& slot : data.timeHistory) {
        JsonValue days = JsonValue::MakeArray();
        for (const KivoSmartNotificationPerDayData& day : slot.perDayData) {
            JsonValue item = JsonValue::MakeObject();
            // A full binary date-time, not a bare date; the scheduler reduces it to its day when
            // comparing.
            item.Set("rawDate", day.rawDate);
            item.Set("modLaunchCounter", day.modLaunchCounter);
            item.Set("modOpenNotificationCounter", day.modOpenNotificationCounter);
            days.Push(std::move(item));
        }
        JsonValue item = JsonValue::MakeObject();
        item.Set("slotId", slot.slotId);
        item.Set("perDayData", std::move(days));
        slots.Push(std::move(item));
    }
    JsonValue root = JsonValue::MakeObject();
    root.Set("tagHistory", std::move(tags));
    root.Set("timeHistory", std::move(slots));
    return root.Dump();
}

KivoSmartNotificationHistoryData KivoSmartNotificationHistoryArchive::Deserialize(const std::string& text) {
    std::optional<JsonValue> root = JsonValue::TryParse(text);
    if (!root || !root->isObject()) throw FormatException("the smart notification history is no JSON object");
    KivoSmartNotificationHistoryData data;
    for (const JsonValue& item : ArrayMember(*root, "tagHistory")) {
        KivoSmartNotificationTagData tag;
        // The number is not checked against the named tags; an unnamed one is kept as it is.
        tag.tag = KivoSmartNotificationTag(Member(item, "tag", true).AsInt());
        // Fractions such as 2.5 are allowed here, unlike for times, counts and ids.
        tag.priorityModifer = Member(item, "priorityModifer", false).AsFloat();
        tag.lastTimeIncrementedByEngagement = Member(item, "lastTimeIncrementedByEngagement", true).AsLong();
        tag.lastTimeIncrementedByOpenNotification =
            Member(item, "lastTimeIncrementedByOpenNotification", true).AsLong();
        tag.lastTimeDecayed = Member(item, "lastTimeDecayed", true).AsLong();
        data.tagHistory.push_back(tag);
    }
    for (const JsonValue& item : ArrayMember(*root, "timeHistory")) {
        KivoSmartNotificationTimeslotData slot;
        slot.slotId = Member(item, "slotId", true).AsInt();
        // The braces fill the struct by position, so the reads must follow the field order. Both
        // counters have the same type, and swapping them would still compile.
        for (const JsonValue& day : ArrayMember(item, "perDayData"))
            slot.perDayData.push_back({Member(day, "rawDate", true).AsLong(),
                                       Member(day, "modLaunchCounter", true).AsInt(),
                                       Member(day, "modOpenNotificationCounter", true).AsInt()});
        data.timeHistory.push_back(std::move(slot));
    }
    return data;
}
