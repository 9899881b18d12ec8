#pragma once
#include <cstdint>

#include "engine/base/EnumNames.h"

/// Where a timed event stands against its dates. The order matters: recomputation only moves an
/// event forward.
enum class KivoTimedEventStatus : int32_t {
    NotStarted = 0,
    BeforePlayable = 1,
    Playable = 2,
    AfterPlayable = 3,
    Elapsed = 4
};
ENUM_NAMES(KivoTimedEventStatus, NotStarted, BeforePlayable, Playable, AfterPlayable, Elapsed)
