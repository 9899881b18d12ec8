#pragma once
#include "util/localization/LocKey.h"

/// The puzzle collection's texts.
namespace kivo_puzzle_texts {
inline constexpr LocKey::Kivo REMINDER_TITLE = LocKey::KivoKey("PUZZLE_REMINDER_TITLE");
inline constexpr LocKey::Kivo REMINDER_ACTION = LocKey::KivoKey("PUZZLE_REMINDER_ACTION");
// One body a reminder day; {0}: the app's title.
inline constexpr LocKey::Kivo REMINDER_BODY_1 = LocKey::KivoKey("PUZZLE_REMINDER_BODY_1");
inline constexpr LocKey::Kivo REMINDER_BODY_2 = LocKey::KivoKey("PUZZLE_REMINDER_BODY_2");
inline constexpr LocKey::Kivo REMINDER_BODY_3 = LocKey::KivoKey("PUZZLE_REMINDER_BODY_3");
inline constexpr LocKey::Kivo REMINDER_BODY_7 = LocKey::KivoKey("PUZZLE_REMINDER_BODY_7");
inline constexpr LocKey::Kivo REMINDER_BODY_30 = LocKey::KivoKey("PUZZLE_REMINDER_BODY_30");
inline constexpr LocKey::Kivo OS_PROMPT_TITLE = LocKey::KivoKey("PUZZLE_NOTIFICATIONS_OFF_TITLE");
inline constexpr LocKey::Kivo OS_PROMPT_BODY = LocKey::KivoKey("PUZZLE_NOTIFICATIONS_OFF_BODY");
inline constexpr LocKey::Kivo OS_PROMPT_NOT_NOW = LocKey::KivoKey("PUZZLE_NOTIFICATIONS_OFF_NOT_NOW");
inline constexpr LocKey::Kivo OS_PROMPT_SETTINGS = LocKey::KivoKey("PUZZLE_NOTIFICATIONS_OFF_SETTINGS");
inline constexpr LocKey::Kivo FIRST_PIECE_TITLE = LocKey::KivoKey("PUZZLE_FIRST_PIECE_TITLE");
inline constexpr LocKey::Kivo FIRST_PIECE_BODY = LocKey::KivoKey("PUZZLE_FIRST_PIECE_BODY");
inline constexpr LocKey::Kivo FIRST_PIECE_OK = LocKey::KivoKey("PUZZLE_FIRST_PIECE_OK");
inline constexpr LocKey::Kivo END_OF_CONTENT_TITLE = LocKey::KivoKey("PUZZLE_END_OF_CONTENT_TITLE");
/// {0}: the app's title.
inline constexpr LocKey::Kivo END_OF_CONTENT_BODY = LocKey::KivoKey("PUZZLE_END_OF_CONTENT_BODY");
inline constexpr LocKey::Kivo END_OF_CONTENT_OK = LocKey::KivoKey("PUZZLE_END_OF_CONTENT_OK");
}  // namespace kivo_puzzle_texts
