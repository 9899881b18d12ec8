#pragma once
#include <cstdint>

#include "engine/base/EnumNames.h"

/// How many of a souvenir occurrence's badge levels its progress has reached: the sticker, the
/// stamp and the keychain.
enum class KivoTravelSouvenirEventBadgeStatus : int32_t { NONE = 0, FirstBadge = 1, SecondBadge = 2, ThirdBadge = 3 };
ENUM_NAMES(KivoTravelSouvenirEventBadgeStatus, NONE, FirstBadge, SecondBadge, ThirdBadge)
