#pragma once
#include <cstdint>

#include "util/localization/LocKey.h"

/// The garden event's texts, known by their key values.
namespace kivo_royal_garden_texts {
constexpr LocKey::Kivo Key(uint32_t value) { return LocKey::Kivo(int32_t(value)); }

// The board.
inline constexpr LocKey::Kivo NO_WATERING_CANS = Key(0x91f1d532u);
inline constexpr LocKey::Kivo MOVE_COUNTER_HELP = Key(0xbd4d0e45u);
inline constexpr LocKey::Kivo PROGRESS_VIEW_HELP = Key(0x3c917cc8u);
inline constexpr LocKey::Kivo TAP_A_CELL = Key(0x8e9d5884u);
inline constexpr LocKey::Kivo FLOWER_REVEALED = Key(0xbf4e8c44u);
inline constexpr LocKey::Kivo CELL_CLEARED = Key(0x834d374bu);
inline constexpr LocKey::Kivo VIEWING_FINISHED_GARDEN = Key(0xc187f0cbu);
/// {0}: the pot's number.
inline constexpr LocKey::Kivo POT_LABEL = Key(0x29418baeu);
inline constexpr LocKey::Kivo EVENT_COMPLETE = Key(0xfe49b282u);
inline constexpr LocKey::Kivo CANS_DOUBLED = Key(0x5cf15aacu);
// The new-feature popup.
inline constexpr LocKey::Kivo NEW_FEATURE_TITLE = Key(0x9ac3a986u);
inline constexpr LocKey::Kivo NEW_FEATURE_TEXT = Key(0xe6652b6bu);
inline constexpr LocKey::Kivo PROMPT_PLAY = Key(0xcf16ab95u);
inline constexpr LocKey::Kivo PROMPT_LATER = Key(0xe199161bu);
/// {0}: the event's name.
inline constexpr LocKey::Kivo NEW_EVENT_INVITATION = Key(0x4763cf7eu);
inline constexpr LocKey::Kivo PROMPT_DO_NOT_SHOW = Key(0xe82ae742u);
inline constexpr LocKey::Kivo TOAST_CANS_WAITING = Key(0xae2ab34cu);
// The timer.
inline constexpr LocKey::Kivo EVENT_OVER = Key(0xb2294f23u);
inline constexpr LocKey::Kivo TIME_LEFT_LABEL = Key(0x62936c24u);
/// {0}: days, {1}: hours.
inline constexpr LocKey::Kivo TIME_DAYS_HOURS = Key(0x3fcf476fu);
inline constexpr LocKey::Kivo TIME_MINUTES = Key(0xe33a71dcu);
/// {0}: hours, {1}: minutes.
inline constexpr LocKey::Kivo TIME_HOURS_MINUTES = Key(0x351bd49cu);
inline constexpr LocKey::Kivo TIME_SECONDS = Key(0x06be6ff0u);
// The play button: collect the finished garden, back to the game, a new deal.
inline constexpr LocKey::Kivo PLAY_BUTTON_COLLECT = Key(0x27a0b7dfu);
inline constexpr LocKey::Kivo PLAY_BUTTON_BACK_TO_GAME = Key(0xfe3c452fu);
inline constexpr LocKey::Kivo PLAY_BUTTON_PLAY = Key(0xec8b091du);
/// The results screen's button into the garden.
inline constexpr LocKey::Kivo RESULTS_BUTTON = Key(0xa0c21a7cu);
}  // namespace kivo_royal_garden_texts
