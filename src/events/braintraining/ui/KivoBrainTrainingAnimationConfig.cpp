/*
 * Registers the animation settings by name, so that content can set the timings, scales, colours
 * and counts. The step struct is registered with its two floats, and the config uses it as the
 * type of its step fields. The name strings are separate from the members, so renaming a member
 * does not rename the field that content sets.
 */
#include "events/braintraining/ui/KivoBrainTrainingAnimationConfig.h"

// The curve stays code-only: content sets plain eased steps.
REFLECT_STRUCT(BrainTrainingAnimationParams) {
    r.Field("duration", &BrainTrainingAnimationParams::duration);
    r.Field("delay", &BrainTrainingAnimationParams::delay);
}

REFLECT(KivoBrainTrainingAnimationConfig) {
    using T = KivoBrainTrainingAnimationConfig;
    // Shifts the whole badge celebration: it is added to the bulb's glow and to the start times of
    // the steps after it.
    r.Field("brainTrainingBadgeAnimationSequenceDelay", &T::brainTrainingBadgeAnimationSequenceDelay);
    r.Field("badgeRewardScreenDelay", &T::badgeRewardScreenDelay);
    // Times three things: the card meter's fill, its refill in the new tier and the lead-in before
    // the celebrated badge fades in. Lengthening it therefore also moves the badge.
    r.Field("cardPointsBrainImageSlider", &T::cardPointsBrainImageSlider);
    r.Field("miniGamePointsBrainImageSlider", &T::miniGamePointsBrainImageSlider);
    r.Field("defaultColor", &T::defaultColor);
    r.Field("glowColor", &T::glowColor);
    // The same step also times the bulb's return to its default colour after the point flights.
    r.Field("brainBulbImageGlowUp", &T::brainBulbImageGlowUp);
    r.Field("introFadeIn", &T::introFadeIn);
    r.Field("badgeDefaultScale", &T::badgeDefaultScale);
    r.Field("badgeScaleUpScale", &T::badgeScaleUpScale);
    r.Field("badgeSpawnScaleUp", &T::badgeSpawnScaleUp);
    r.Field("badgeSpawnScaleDown", &T::badgeSpawnScaleDown);
    r.Field("badgeMoveUp", &T::badgeMoveUp);
    r.Field("brainBulbLightRaysFadeOut", &T::brainBulbLightRaysFadeOut);
    r.Field("brainBulbImageGlowDown", &T::brainBulbImageGlowDown);
    r.Field("nextBadgeFadeIn", &T::nextBadgeFadeIn);
    r.Field("cardPointsBrainImageSliderDrain", &T::cardPointsBrainImageSliderDrain);
    r.Field("miniGamePointsBrainImageSliderDrain", &T::miniGamePointsBrainImageSliderDrain);
    r.Field("cardPointsTextDrain", &T::cardPointsTextDrain);
    // Its end starts the refill of both meters, so its duration plus delay should be no shorter
    // than that of either slider drain, or drain and refill would move one slider together.
    r.Field("miniGamePointsTextDrain", &T::miniGamePointsTextDrain);
    r.Field("pointsTextShakeNumTimes", &T::pointsTextShakeNumTimes);
    r.Field("pointsTextShakeDistance", &T::pointsTextShakeDistance);
    r.Field("pointsTextShake", &T::pointsTextShake);
    r.Field("awardAnimationDelayBeforeAnimatingPoints", &T::awardAnimationDelayBeforeAnimatingPoints);
    r.Field("awardAnimationBrainMovementParams", &T::awardAnimationBrainMovementParams);
    r.Field("awardAnimationBrainMovementSpreadRatio", &T::awardAnimationBrainMovementSpreadRatio);
    // With the maximum below, this bounds the time a whole group of icons takes, not the flight of
    // one icon.
    r.Field("awardAnimationAllBrainsMovementMinDuration", &T::awardAnimationAllBrainsMovementMinDuration);
    r.Field("awardAnimationAllBrainsMovementMaxDuration", &T::awardAnimationAllBrainsMovementMaxDuration);
    r.Field("awardAnimationAllBrainsMovementCountMax", &T::awardAnimationAllBrainsMovementCountMax);
    r.Field("awardAnimationBrainFadeInOutDurationRatio", &T::awardAnimationBrainFadeInOutDurationRatio);
    r.Field("sequenceDelay", &T::sequenceDelay);
    r.Field("playfieldButtonResetDelay", &T::playfieldButtonResetDelay);
    r.Field("defaultScale", &T::defaultScale);
    r.Field("scaleUpScale", &T::scaleUpScale);
    r.Field("spawnScaleUp", &T::spawnScaleUp);
    r.Field("spawnScaleDown", &T::spawnScaleDown);
    r.Field("iconToPlayfieldButtonPosition", &T::iconToPlayfieldButtonPosition);
    r.Field("outroScaleDown", &T::outroScaleDown);
    r.Field("outroFadeOut", &T::outroFadeOut);
    r.Field("playfieldButtonScaleUpScale", &T::playfieldButtonScaleUpScale);
    r.Field("playfieldButtonPulse", &T::playfieldButtonPulse);
    r.Field("playfieldButtonShakeNumTimes", &T::playfieldButtonShakeNumTimes);
    r.Field("playfieldButtonShakeDistance", &T::playfieldButtonShakeDistance);
    r.Field("playfieldButtonShake", &T::playfieldButtonShake);
    r.Field("playfieldBrainIconYHangingOffset", &T::playfieldBrainIconYHangingOffset);
    r.Field("playfieldBrainIconYOffset", &T::playfieldBrainIconYOffset);
    r.Field("playfieldBrainIconScale", &T::playfieldBrainIconScale);
    r.Field("buttonPulseDefaultScale", &T::buttonPulseDefaultScale);
    r.Field("buttonPulseScaleUp", &T::buttonPulseScaleUp);
    r.Field("buttonPulseScale", &T::buttonPulseScale);
    r.Field("moveToTopOfCard", &T::moveToTopOfCard);
    r.Field("pointIconToCard", &T::pointIconToCard);
}
