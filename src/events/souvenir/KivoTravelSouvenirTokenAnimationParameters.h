#pragma once
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "ui/tweens/KivoTweenerBase.h"

/// The timings of a souvenir token's flash and coin flight, in seconds; scales are multiples of
/// the coin's start scale. Content sets every value.
class KivoTravelSouvenirTokenAnimationParameters : public DataAsset {
    CORVANE_OBJECT(KivoTravelSouvenirTokenAnimationParameters, DataAsset)
  public:
    using Easing = KivoTweenerBase::TweenEasing;

    float flareTapDelay = 0;
    float flareDragDelay = 0;
    float flareDuration = 0;
    Easing flareOpacityEasing = Easing::Linear;
    float coinGrowTapDelay = 0;
    float coinGrowDragDelay = 0;
    float coinGrowDuration = 0;
    float coinGrowEndScale = 0;
    Easing coinGrowEasing = Easing::Linear;
    float finalCoinGrowDuration = 0;
    float finalCoinGrowEndScale = 0;
    Easing finalCoinGrowEasing = Easing::Linear;
    Easing finalCoinGrowPositionEasing = Easing::Linear;
    float finalCoinShrinkDelay = 0;
    float finalCoinShrinkDuration = 0;
    float finalCoinShrinkEndScale = 0;
    Easing finalCoinShrinkEasing = Easing::Linear;
    float coinFlyDelay = 0;
    float coinFlyDuration = 0;
    float coinFlyEndScale = 0;
    Easing coinFlyScaleEasing = Easing::Linear;
    Easing coinFlyPositionEasing = Easing::Linear;
    float finalCoinFlyDelay = 0;
    /// Added to the longest coin still flying before the won deal's sequence starts.
    float gameWonDelay = 0;
};
