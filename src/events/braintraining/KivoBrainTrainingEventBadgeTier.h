#pragma once
#include <cstdint>

#include "engine/base/EnumNames.h"
#include "engine/scene/Reflect.h"

/// The four badges of a brain-training event, in the order they are earned.
enum class KivoBrainTrainingEventBadgeTier : int32_t {
    NONE = 0,
    First = 1,
    Second = 2,
    Third = 3,
    Fourth = 4,
};
ENUM_NAMES(KivoBrainTrainingEventBadgeTier, NONE, First, Second, Third, Fourth)

/// The points one tier needs on each meter before its badge is earned.
class KivoBrainTrainingEventTierPointsConfig {
    CORVANE_STRUCT(KivoBrainTrainingEventTierPointsConfig)
  public:
    KivoBrainTrainingEventBadgeTier _badgeTierLevel = KivoBrainTrainingEventBadgeTier::NONE;
    int32_t _cardGamePointsRequired = 0;
    int32_t _miniGamePointsRequired = 0;

    KivoBrainTrainingEventTierPointsConfig() = default;
    KivoBrainTrainingEventTierPointsConfig(KivoBrainTrainingEventBadgeTier tier, int32_t cardGamePoints,
                                           int32_t miniGamePoints)
        : _badgeTierLevel(tier), _cardGamePointsRequired(cardGamePoints), _miniGamePointsRequired(miniGamePoints) {}

    KivoBrainTrainingEventBadgeTier badgeTierLevel() const { return _badgeTierLevel; }
    int32_t cardGamePointsRequired() const { return _cardGamePointsRequired; }
    int32_t miniGamePointsRequired() const { return _miniGamePointsRequired; }
};
