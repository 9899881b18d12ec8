#pragma once
#include <cstdint>

#include "util/localization/LocKey.h"

/// The text keys the events hub, its cards, the table's events button and the prompt share.
namespace kivo_events_hub_texts {
constexpr LocKey::Kivo ENDED = LocKey::KivoKey("EVENTS_HUB_ENDED");
constexpr LocKey::Kivo ENDS_IN = LocKey::KivoKey("EVENTS_HUB_ENDS_IN");
constexpr LocKey::Kivo STARTS_IN = LocKey::KivoKey("EVENTS_HUB_STARTS_IN");
/// {0} seconds.
constexpr LocKey::Kivo TIME_SECONDS = LocKey::KivoKey("EVENTS_HUB_TIME_SECONDS");
/// {0} minutes, {1} seconds.
constexpr LocKey::Kivo TIME_MINUTES_SECONDS = LocKey::KivoKey("EVENTS_HUB_TIME_MINUTES_SECONDS");
/// {0} hours, {1} minutes.
constexpr LocKey::Kivo TIME_HOURS_MINUTES = LocKey::KivoKey("EVENTS_HUB_TIME_HOURS_MINUTES");
/// {0} days, {1} hours.
constexpr LocKey::Kivo TIME_DAYS_HOURS = LocKey::KivoKey("EVENTS_HUB_TIME_DAYS_HOURS");
/// A hub card's button while its event is attempted and its deal is being played ("Continue").
constexpr LocKey::Kivo CARD_CONTINUE = LocKey::KivoKey("CONTINUE");
/// A hub card's button otherwise ("Play now").
constexpr LocKey::Kivo CARD_PLAY = LocKey::KivoKey("PLAY_NOW");
static_assert(static_cast<uint32_t>(CARD_CONTINUE) == 0xFE3C452Fu && static_cast<uint32_t>(CARD_PLAY) == 0xCF16AB95u);
}  // namespace kivo_events_hub_texts
