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
/// The invitation to the mini game; "{0}" is the page's play-button text.
constexpr LocKey::Kivo PLAY_MINI_GAME_TOAST = Key(0x5EF12046u);
/// The new-event prompt; "{0}" is the event's name in both.
constexpr LocKey::Kivo NEW_EVENT_TITLE = Key(0xD0912DCBu);
constexpr LocKey::Kivo NEW_EVENT_BODY = Key(0xFA2DCDC4u);
constexpr LocKey::Kivo PLAY_NOW = Key(0xCF16AB95u);
constexpr LocKey::Kivo TRY_LATER = Key(0xE199161Bu);
/// The event-ended prompt; "{0}" is the event's name in both.
constexpr LocKey::Kivo EXPIRED_TITLE = Key(0xC18F0F42u);
constexpr LocKey::Kivo EXPIRED_BODY = Key(0x7D540584u);
constexpr LocKey::Kivo TRY_NOW = Key(0x1D4B53C3u);
constexpr LocKey::Kivo NOT_NOW = Key(0x43445FE6u);
/// A points label whose meter is full.
constexpr LocKey::Kivo POINTS_FULL = Key(0xb81589e2u);
/// The page's play button once the event is complete.
constexpr LocKey::Kivo COMPLETED_BUTTON = Key(0x9642e43du);
}  // namespace kivo_brain_training_events_texts
