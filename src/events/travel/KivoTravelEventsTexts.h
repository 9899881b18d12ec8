#pragma once
#include <cstdint>

#include "util/localization/LocKey.h"

/// The travel event's texts, known by their key values.
namespace kivo_travel_events_texts {
constexpr LocKey::Kivo Key(uint32_t value) { return LocKey::Kivo(int32_t(value)); }

/// {0}: the event's name.
constexpr LocKey::Kivo NEW_EVENT_TITLE = Key(0x6c9c3eadu);
/// {0}: the event's name.
constexpr LocKey::Kivo NEW_EVENT_BODY = Key(0xf1ee4335u);
constexpr LocKey::Kivo PLAY_NOW = Key(0xcf16ab95u);
constexpr LocKey::Kivo TRY_LATER = Key(0xe199161bu);
constexpr LocKey::Kivo DO_NOT_SHOW = Key(0xe82ae742u);
constexpr LocKey::Kivo ENDING_SOON_TITLE = Key(0x3a13632eu);
/// {0}: the event's name.
constexpr LocKey::Kivo ENDING_SOON_BODY = Key(0x5ccf1086u);
constexpr LocKey::Kivo NOT_NOW = Key(0x2a5fb9a9u);
/// {0}: the event's name.
constexpr LocKey::Kivo EXPIRED_TITLE = Key(0xd8cd0b20u);
/// {0}: the event's name.
constexpr LocKey::Kivo EXPIRED_BODY = Key(0x0a1a9361u);
constexpr LocKey::Kivo EXPIRED_TRY_NOW = Key(0x1d4b53c3u);
/// {0}: the blocked level's number.
constexpr LocKey::Kivo BLOCKER_TITLE = Key(0xc4e74556u);
constexpr LocKey::Kivo BLOCKER_BODY = Key(0x0592ba37u);
constexpr LocKey::Kivo BLOCKER_UNLOCK = Key(0xb0f2b7adu);
constexpr LocKey::Kivo BLOCKER_CLOSE = Key(0x3c298672u);
constexpr LocKey::Kivo NO_MORE_MOVES_TITLE = Key(0xddeaf2e8u);
constexpr LocKey::Kivo NO_MORE_MOVES_GO_BACK = Key(0x2907fbceu);
constexpr LocKey::Kivo NO_MORE_MOVES_RETRY = Key(0xc302ccc0u);
constexpr LocKey::Kivo NO_MORE_MOVES_NEW_DEAL = Key(0xec8b091du);
// The out-of-moves box's body: why the objective failed, then what the next try brings.
constexpr LocKey::Kivo SOFT_FAIL_OUT_OF_MOVES = Key(0xe31a0282u);
constexpr LocKey::Kivo SOFT_FAIL_NOT_OUT_OF_MOVES = Key(0x29b6fa7du);
constexpr LocKey::Kivo SOFT_FAIL_RETRY_HINT = Key(0xa67c19a6u);
constexpr LocKey::Kivo SOFT_FAIL_NEW_DEAL_HINT = Key(0x86a79a2du);
// The map screen's play button: a finished occurrence, a level behind the blocker, the level ({0}).
constexpr LocKey::Kivo MAP_PLAY_COMPLETED = Key(0x86fde4a8u);
constexpr LocKey::Kivo MAP_PLAY_BLOCKED = Key(0xfa816f1eu);
constexpr LocKey::Kivo MAP_PLAY_LEVEL = Key(0x50698ebeu);
}  // namespace kivo_travel_events_texts
