#pragma once
#include <cstdint>

#include "util/localization/LocKey.h"

/// The holiday event's texts, known by their key values.
namespace kivo_holiday_events_texts {
constexpr LocKey::Kivo Key(uint32_t value) { return LocKey::Kivo(int32_t(value)); }

/// {0}: the event's name.
constexpr LocKey::Kivo NEW_EVENT_TITLE = Key(0x99dfd8d6u);
/// {0}: the event's name.
constexpr LocKey::Kivo NEW_EVENT_BODY = Key(0xf11cd256u);
constexpr LocKey::Kivo TRY_LATER = Key(0xe199161bu);
constexpr LocKey::Kivo DO_NOT_SHOW = Key(0xe82ae742u);
constexpr LocKey::Kivo ENDING_SOON_TITLE = Key(0xbd27edd9u);
/// {0}: the event's name.
constexpr LocKey::Kivo ENDING_SOON_BODY = Key(0x777332eau);
/// {0}: the event's name.
constexpr LocKey::Kivo EXPIRED_TITLE = Key(0xb1cb601du);
/// {0}: the event's name.
constexpr LocKey::Kivo EXPIRED_BODY = Key(0x18967b72u);
constexpr LocKey::Kivo PLAY_NOW = Key(0xcf16ab95u);
constexpr LocKey::Kivo NOT_NOW = Key(0x17bcbec6u);
/// {0}: the blocked level's number.
constexpr LocKey::Kivo BLOCKER_TITLE = Key(0xc4e74556u);
constexpr LocKey::Kivo BLOCKER_BODY = Key(0x5eaddeb0u);
constexpr LocKey::Kivo BLOCKER_UNLOCK = Key(0x97403d65u);
constexpr LocKey::Kivo BLOCKER_CLOSE = Key(0x3c298672u);
constexpr LocKey::Kivo SOFT_FAIL_TITLE = Key(0xddeaf2e8u);
constexpr LocKey::Kivo SOFT_FAIL_GO_BACK = Key(0x2907fbceu);
constexpr LocKey::Kivo FAILED_TITLE = Key(0x1cf4cdaau);
constexpr LocKey::Kivo FAILED_BODY = Key(0xf72be448u);
constexpr LocKey::Kivo RETRY = Key(0xc302ccc0u);
constexpr LocKey::Kivo NEW_DEAL = Key(0xec8b091du);
constexpr LocKey::Kivo FAILED_SAME_DEAL = Key(0x5d515589u);
/// Both boxes, once the objective has been played again.
constexpr LocKey::Kivo NEXT_DEAL_EASED = Key(0x86a79a2du);
constexpr LocKey::Kivo SOFT_FAIL_RETRY_HINT = Key(0xa67c19a6u);
constexpr LocKey::Kivo SOFT_FAIL_NOT_REACHABLE = Key(0x29b6fa7du);
constexpr LocKey::Kivo SOFT_FAIL_OUT_OF_MOVES = Key(0xe31a0282u);
// The map screen's play button: the level ({0}), a level behind the blocker, a finished week.
constexpr LocKey::Kivo MAP_PLAY_LEVEL = Key(0xbb12ed75u);
constexpr LocKey::Kivo MAP_PLAY_BLOCKED = Key(0x0356e1f5u);
constexpr LocKey::Kivo MAP_PLAY_COMPLETED = Key(0xfe49b282u);
}  // namespace kivo_holiday_events_texts
