#pragma once
#include <cstdint>

#include "util/localization/LocKey.h"

/// The brain-training event's texts, known by their key values.
namespace kivo_brain_training_events_texts {
constexpr LocKey::Kivo Key(uint32_t value) { return LocKey::Kivo(int32_t(value)); }

/// The hub card's button while a badge waits to be shown on the event page.
constexpr LocKey::Kivo VIEW_BADGE = Key(0x08C5F67Cu);
/// The start-day reminder's title.
constexpr LocKey::Kivo REMINDER_TITLE = Key(0x524243EBu);
/// The start-day reminder's body; "{0}" is the app's title.
constexpr LocKey::Kivo REMINDER_BODY = Key(0x1DF615C2u);
}  // namespace kivo_brain_training_events_texts
