/*
 * Gives the end-of-game flow its text keys as compile-time constants, and one test that tells
 * timed-event deals from the others by their type.
 */
#pragma once
#include <cstdint>

#include "cardtable/deals/KivoDealBase.h"

#include "util/localization/LocKey.h"

/// Texts of the end-of-game flow, known by their key values only.
namespace kivo_game_end_texts {
// Values above 0x7fffffff turn negative in the cast: 0xf83f878e becomes -130054258, while
// 0x1ffa909c stays positive. Taking uint32_t lets the constants below be written in plain hex
// without a cast at each one.
inline constexpr LocKey::Kivo Key(uint32_t value) { return LocKey::Kivo(static_cast<int32_t>(value)); }

inline constexpr LocKey::Kivo VICTORY_HEADER_PERSONAL_BEST = Key(0xf83f878e);
inline constexpr LocKey::Kivo VICTORY_HEADER = Key(0xcc06675a);
inline constexpr LocKey::Kivo QUICK_VICTORY_HEADER_EVENT = Key(0xa60afc83);
inline constexpr LocKey::Kivo QUICK_VICTORY_HEADER = Key(0xeacf38a2);
inline constexpr LocKey::Kivo QUICK_VICTORY_SUBHEADER_XP = Key(0xfe29a7b9);
inline constexpr LocKey::Kivo LOCAL_LEADERBOARD_RANK = Key(0x1ffa909c);
inline constexpr LocKey::Kivo LEADERBOARD_SCOPE_WEEK = Key(0xc90db2df);
inline constexpr LocKey::Kivo LEADERBOARD_SCOPE_MONTH = Key(0xd283ae17);
inline constexpr LocKey::Kivo LEADERBOARD_SCOPE_ALL_TIME = Key(0x98d364a1);
inline constexpr LocKey::Kivo RESULTS_MENU = Key(0xbe3fd53e);
inline constexpr LocKey::Kivo RESULTS_NEXT = Key(0xb32fdc6d);
// Made from the key's name, while its neighbours are made from numeric values.
inline constexpr LocKey::Kivo RESULTS_NEW_DEAL = LocKey::KivoKey("NEW_DEAL");
inline constexpr LocKey::Kivo NOTIFICATION_PROMPT_TITLE = Key(0x08a6edeb);
inline constexpr LocKey::Kivo NOTIFICATION_PROMPT_TEXT = Key(0x204edea9);
inline constexpr LocKey::Kivo NOTIFICATION_PROMPT_NOT_NOW = Key(0x6c5231c2);
inline constexpr LocKey::Kivo YES = Key(0x86a26974);
}  // namespace kivo_game_end_texts

namespace kivo_game_end {
/// The four timed-event deal types, which end on their event's map instead of the results screen.
inline bool IsTimedEventDeal(const KivoDealBase* deal) {
    using T = KivoDealBase::Type;
    // A null deal counts as no event, so callers need no check of their own. A new timed-event
    // type has to be added here, or its deals will be treated as ordinary ones.
    return deal && (deal->type == T::WeeklyEvent || deal->type == T::HolidayEvent || deal->type == T::TravelEvent ||
                    deal->type == T::TravelSouvenirEvent);
}
}  // namespace kivo_game_end
