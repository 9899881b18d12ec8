#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class KivoIStorageReader;
class KivoIStorageWriter;

/// Whether an event type's prompts are kept back: after the user ignored several of its events,
/// or ticked the prompt's do-not-show box. Saved under the event type's own key prefix.
class KivoEventPopupSuppression {
  public:
    static constexpr std::string_view EVENT_PROMPT_NOTIFICATION_FLAG_ENABLED_KEY = "eventPopupNotificationFlagEnabled";

    int32_t timesToIgnoreForEventSuppression = 3;
    std::string eventIgnoredCounterBaseKey = "EventIgnoredCounterKey";

    int32_t eventIgnoredCounter() const { return eventIgnoredCounter_; }
    bool doNotShowEventPromptsChecked() const { return doNotShowEventPromptsChecked_; }

    bool IsEventSuppressed() const;
    void IncrementEventIgnoredCounter() { ++eventIgnoredCounter_; }
    void ResetEventIgnoredCounter() { eventIgnoredCounter_ = 0; }
    void SetDoNotShowEventPromptsChecked(bool flag) { doNotShowEventPromptsChecked_ = flag; }

    void LoadMyData(KivoIStorageReader& reader, std::string_view eventsTypePrefix);
    void SaveMyData(KivoIStorageWriter& writer, std::string_view eventsTypePrefix) const;

  private:
    int32_t eventIgnoredCounter_ = 0;
    bool doNotShowEventPromptsChecked_ = false;
};
