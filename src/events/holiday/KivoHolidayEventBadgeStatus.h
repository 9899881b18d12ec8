#pragma once
#include <cstdint>

#include "engine/base/EnumNames.h"

/// The highest badge reached in one holiday week; its number is also the reward's value.
enum class KivoHolidayEventBadgeStatus : int32_t {
    NONE = 0,
    FirstBadge = 1,
    SecondBadge = 2,
    ThirdBadge = 3,
    FourthBadge = 4,
    FifthBadge = 5,
};
ENUM_NAMES(KivoHolidayEventBadgeStatus, NONE, FirstBadge, SecondBadge, ThirdBadge, FourthBadge, FifthBadge)
