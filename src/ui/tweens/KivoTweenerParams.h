#pragma once
#include "engine/scene/DataAsset.h"
#include "ui/tweens/KivoTweenerBase.h"

/// Timing of one tween, edited in content: owners read it to build their tweens.
class KivoTweenerParams : public DataAsset {
    CORVANE_OBJECT(KivoTweenerParams, DataAsset)
  public:
    float duration = 1;
    float delay = 0;
    KivoTweenerBase::TweenEasing easing = KivoTweenerBase::TweenEasing::Linear;
};
