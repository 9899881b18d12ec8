/*
 * Holds the tunable numbers of the brain-training animations, with defaults that the event page
 * falls back on when it finds no config. A step pairs a duration with a delay, and the page adds
 * up these sums to find when the next part of a celebration begins.
 */
#pragma once
#include <cstdint>

#include "engine/animation/AnimationCurve.h"
#include "engine/base/Math.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"

/// The timings of the brain-training page, its point flights and its badge celebration. All in
/// seconds of tween time.
class KivoBrainTrainingAnimationConfig : public DataAsset {
    CORVANE_OBJECT(KivoBrainTrainingAnimationConfig, DataAsset)
  public:
    /// One step: steps chain by their duration plus delay.
    struct BrainTrainingAnimationParams {
        CORVANE_STRUCT(BrainTrainingAnimationParams)
      public:
        float duration = 1.0f;
        float delay = 0.0f;
        /// Remaps the eased factor when it has keys.
        AnimationCurve animationCurve;

        // A duration of 0.5 and a delay of 0.25 give 0.75, the offset at which a following step
        // can start.
        float GetDurationDelaySum() const { return duration + delay; }
    };
    using Step = BrainTrainingAnimationParams;

    float brainTrainingBadgeAnimationSequenceDelay = 0;
    float badgeRewardScreenDelay = 5;
    Step cardPointsBrainImageSlider;
    Step miniGamePointsBrainImageSlider;
    // Has to differ from glowColor, whose default is the same transparent black: the page tells a
    // glowing bulb from a resting one by comparing colours.
    Color defaultColor{0, 0, 0, 0};
    Color glowColor{0, 0, 0, 0};
    Step brainBulbImageGlowUp;
    Step introFadeIn;
    float badgeDefaultScale = 1;
    float badgeScaleUpScale = 2;
    Step badgeSpawnScaleUp;
    Step badgeSpawnScaleDown;
    Step badgeMoveUp;
    Step brainBulbLightRaysFadeOut;
    Step brainBulbImageGlowDown;
    Step nextBadgeFadeIn;
    Step cardPointsBrainImageSliderDrain;
    Step miniGamePointsBrainImageSliderDrain;
    Step cardPointsTextDrain;
    Step miniGamePointsTextDrain;
    int32_t pointsTextShakeNumTimes = 2;
    float pointsTextShakeDistance = 10;
    Step pointsTextShake;
    float awardAnimationDelayBeforeAnimatingPoints = 0.5f;
    Step awardAnimationBrainMovementParams;
    // A fraction of the path's length: 0.25 of a 400-unit path lets the curve's control point lie
    // up to 100 units to either side.
    float awardAnimationBrainMovementSpreadRatio = 0.25f;
    float awardAnimationAllBrainsMovementMinDuration = 0.75f;
    float awardAnimationAllBrainsMovementMaxDuration = 1.8f;
    // From this count on, a group of icons takes the maximum duration. It divides the icon count,
    // so it must not be 0.
    float awardAnimationAllBrainsMovementCountMax = 60;
    float awardAnimationBrainFadeInOutDurationRatio = 0.2f;
    float sequenceDelay = 0;
    float playfieldButtonResetDelay = 1;
    float defaultScale = 1;
    float scaleUpScale = 1.5f;
    Step spawnScaleUp;
    Step spawnScaleDown;
    Step iconToPlayfieldButtonPosition;
    Step outroScaleDown;
    Step outroFadeOut;
    float playfieldButtonScaleUpScale = 1.3f;
    Step playfieldButtonPulse;
    int32_t playfieldButtonShakeNumTimes = 2;
    float playfieldButtonShakeDistance = 60;
    Step playfieldButtonShake;
    float playfieldBrainIconYHangingOffset = 0.5f;
    float playfieldBrainIconYOffset = -0.15f;
    float playfieldBrainIconScale = 0.25f;
    float buttonPulseDefaultScale = 1;
    float buttonPulseScaleUp = 1.3f;
    Step buttonPulseScale;
    Step moveToTopOfCard;
    Step pointIconToCard;
};

using BrainTrainingAnimationParams = KivoBrainTrainingAnimationConfig::BrainTrainingAnimationParams;
