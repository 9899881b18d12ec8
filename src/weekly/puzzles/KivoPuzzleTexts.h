/*
 * Names the localized strings of the puzzle collection as compile-time keys, so that callers refer
 * to a constant and not to a raw string. A key holds no text itself: the code that shows it passes
 * it to KivoLocalization::Get, as KivoPuzzleViewElements::Init does with VIEW_CLOSE and VIEW_TRY.
 * The key strings all start with PUZZLE_, and placeholders such as {0} must be filled by whoever
 * shows the text. Being inline constexpr, the constants can be included from many sources without
 * duplicate definitions.
 */
#pragma once
#include "util/localization/LocKey.h"

/// The puzzle collection's texts.
namespace kivo_puzzle_texts {
// The title and the action have one key each with no day suffix, so wording that changes with the
// day can only sit in the body.
inline constexpr LocKey::Kivo REMINDER_TITLE = LocKey::KivoKey("PUZZLE_REMINDER_TITLE");
inline constexpr LocKey::Kivo REMINDER_ACTION = LocKey::KivoKey("PUZZLE_REMINDER_ACTION");
// One body a reminder day; {0}: the app's title.
inline constexpr LocKey::Kivo REMINDER_BODY_1 = LocKey::KivoKey("PUZZLE_REMINDER_BODY_1");
inline constexpr LocKey::Kivo REMINDER_BODY_2 = LocKey::KivoKey("PUZZLE_REMINDER_BODY_2");
inline constexpr LocKey::Kivo REMINDER_BODY_3 = LocKey::KivoKey("PUZZLE_REMINDER_BODY_3");
// The suffixes jump from 3 to 7 and then to 30, so a body can't be found by counting up: a day
// such as 4 has no key here.
inline constexpr LocKey::Kivo REMINDER_BODY_7 = LocKey::KivoKey("PUZZLE_REMINDER_BODY_7");
inline constexpr LocKey::Kivo REMINDER_BODY_30 = LocKey::KivoKey("PUZZLE_REMINDER_BODY_30");
// For these four the constant and the key differ by more than the prefix: OS_PROMPT_ stands for
// PUZZLE_NOTIFICATIONS_OFF_, so a search for one name won't find the other.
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
// The award animation's headline, for a piece and for a finished puzzle.
inline constexpr LocKey::Kivo AWARD_PIECE = LocKey::KivoKey("PUZZLE_AWARD_PIECE");
inline constexpr LocKey::Kivo AWARD_COMPLETE = LocKey::KivoKey("PUZZLE_AWARD_COMPLETE");
// The buttons over a finished puzzle.
inline constexpr LocKey::Kivo VIEW_CLOSE = LocKey::KivoKey("PUZZLE_VIEW_CLOSE");
// KivoPuzzleViewElements puts this on its previewButton, and VIEW_CLOSE on its cancelButton.
inline constexpr LocKey::Kivo VIEW_TRY = LocKey::KivoKey("PUZZLE_VIEW_TRY");
// The gallery: {0} pictures finished of {1}.
inline constexpr LocKey::Kivo GALLERY_PROGRESS = LocKey::KivoKey("PUZZLE_GALLERY_PROGRESS");
inline constexpr LocKey::Kivo GALLERY_ALL_DONE = LocKey::KivoKey("PUZZLE_GALLERY_ALL_DONE");
inline constexpr LocKey::Kivo GALLERY_TITLE = LocKey::KivoKey("PUZZLE_GALLERY_TITLE");
// The locked texts form a title, body and OK set, as the first-piece and end-of-content texts do.
inline constexpr LocKey::Kivo GALLERY_LOCKED_TITLE = LocKey::KivoKey("PUZZLE_GALLERY_LOCKED_TITLE");
inline constexpr LocKey::Kivo GALLERY_LOCKED_BODY = LocKey::KivoKey("PUZZLE_GALLERY_LOCKED_BODY");
inline constexpr LocKey::Kivo GALLERY_LOCKED_OK = LocKey::KivoKey("PUZZLE_GALLERY_LOCKED_OK");
// The detail screen; {0} pieces placed of {1}.
inline constexpr LocKey::Kivo DETAIL_IN_PROGRESS_TITLE = LocKey::KivoKey("PUZZLE_DETAIL_IN_PROGRESS_TITLE");
inline constexpr LocKey::Kivo DETAIL_IN_PROGRESS_PIECES = LocKey::KivoKey("PUZZLE_DETAIL_IN_PROGRESS_PIECES");
inline constexpr LocKey::Kivo DETAIL_CAN_EARN = LocKey::KivoKey("PUZZLE_DETAIL_CAN_EARN");
inline constexpr LocKey::Kivo DETAIL_COME_BACK = LocKey::KivoKey("PUZZLE_DETAIL_COME_BACK");
inline constexpr LocKey::Kivo DETAIL_FINISHED_TITLE = LocKey::KivoKey("PUZZLE_DETAIL_FINISHED_TITLE");
inline constexpr LocKey::Kivo DETAIL_FINISHED_BODY = LocKey::KivoKey("PUZZLE_DETAIL_FINISHED_BODY");
inline constexpr LocKey::Kivo DETAIL_BACK = LocKey::KivoKey("PUZZLE_DETAIL_BACK");
inline constexpr LocKey::Kivo DETAIL_PLAY = LocKey::KivoKey("PUZZLE_DETAIL_PLAY");
inline constexpr LocKey::Kivo DETAIL_PREVIEW = LocKey::KivoKey("PUZZLE_DETAIL_PREVIEW");
inline constexpr LocKey::Kivo DETAIL_REMINDERS = LocKey::KivoKey("PUZZLE_DETAIL_REMINDERS");
}  // namespace kivo_puzzle_texts
