/*
 * Combines an ignore counter and a do-not-show flag into one decision, and stores both under keys
 * that begin with the caller's prefix.
 */
#include "events/framework/hub/definitions/KivoEventPopupSuppression.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"

namespace {
// Joined with no separator: "Daily" and "EventIgnoredCounterKey" give
// "DailyEventIgnoredCounterKey".
std::string Key(std::string_view prefix, std::string_view base) {
    std::string key(prefix);
    key += base;
    return key;
}
}  // namespace

bool KivoEventPopupSuppression::IsEventSuppressed() const {
    // With the default limit of 3, a count of 2 still lets prompts through and 3 stops them; the
    // ticked box stops them at any count.
    return eventIgnoredCounter_ >= timesToIgnoreForEventSuppression || doNotShowEventPromptsChecked_;
}

void KivoEventPopupSuppression::LoadMyData(KivoIStorageReader& reader, std::string_view eventsTypePrefix) {
    eventIgnoredCounter_ = reader.GetInt(Key(eventsTypePrefix, eventIgnoredCounterBaseKey), 0);
    doNotShowEventPromptsChecked_ =
        reader.GetBool(Key(eventsTypePrefix, EVENT_PROMPT_NOTIFICATION_FLAG_ENABLED_KEY), false);
}

void KivoEventPopupSuppression::SaveMyData(KivoIStorageWriter& writer, std::string_view eventsTypePrefix) const {
    writer.SetInt(Key(eventsTypePrefix, eventIgnoredCounterBaseKey), eventIgnoredCounter_);
    writer.SetBool(Key(eventsTypePrefix, EVENT_PROMPT_NOTIFICATION_FLAG_ENABLED_KEY), doNotShowEventPromptsChecked_);
}
