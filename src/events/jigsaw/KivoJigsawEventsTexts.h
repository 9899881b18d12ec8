#pragma once
#include <cstdint>

#include "util/localization/LocKey.h"

/// The jigsaw event's texts, known by their key values.
namespace kivo_jigsaw_events_texts {
constexpr LocKey::Kivo Key(uint32_t value) { return LocKey::Kivo(int32_t(value)); }

/// The hub card's button.
inline constexpr LocKey::Kivo EVENT_CARD_BUTTON = Key(0x24efd8dfu);
// The jigsaw screen's play button: back to the game under way, a new deal, collect the puzzle.
inline constexpr LocKey::Kivo PLAY_BUTTON_CONTINUE = Key(0xfe3c452fu);
inline constexpr LocKey::Kivo PLAY_BUTTON_PLAY = Key(0xec8b091du);
inline constexpr LocKey::Kivo PLAY_BUTTON_COLLECT = Key(0x27a0b7dfu);
/// {0}: the event's name.
inline constexpr LocKey::Kivo NEW_EVENT_TITLE = Key(0x99dfd8d6u);
inline constexpr LocKey::Kivo NEW_EVENT_BODY = Key(0x373be21eu);
inline constexpr LocKey::Kivo NEW_EVENT_PLAY = Key(0xcf16ab95u);
inline constexpr LocKey::Kivo NEW_EVENT_LATER = Key(0x17bcbec6u);
inline constexpr LocKey::Kivo NEW_EVENT_DO_NOT_SHOW = Key(0xe82ae742u);
inline constexpr LocKey::Kivo TOAST = Key(0xfcf30fdcu);
}  // namespace kivo_jigsaw_events_texts
