#pragma once
#include <cstdint>

#include "engine/base/EnumNames.h"

/// How many of an occurrence's badge levels its progress has reached.
enum class KivoTravelEventBadgeStatus : int32_t { NONE = 0, FirstBadge = 1, SecondBadge = 2, ThirdBadge = 3 };
ENUM_NAMES(KivoTravelEventBadgeStatus, NONE, FirstBadge, SecondBadge, ThirdBadge)
