#pragma once
#include <limits>
#include <optional>
#include <string>

#include "core/app/KivoTimeVals.h"
#include "engine/base/Ref.h"
#include "engine/scene/Reflect.h"

class KivoITimedEventData;
class Label;

/// A label counting down to a timed event's start or end.
struct KivoTimedEventCountdownTimer {
    CORVANE_STRUCT(KivoTimedEventCountdownTimer)
  public:
    Ref<Label> countdownTimer;
    /// None until Init.
    std::optional<std::string> timeLeftSB;
    double approxSecondsLeft = std::numeric_limits<double>::max();
    std::string localizedTimeLeft;

    void Init(KivoITimedEventData& event, std::string prefixText);
    void UpdateTimeLeft();
    void DoUpdate(KivoTimeVals timeVals);
};
