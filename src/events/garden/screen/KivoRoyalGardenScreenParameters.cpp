/*
 * Registers the layout and animation parameters of the garden screen with the reflection and
 * checks the layout ones. The check and the layout share one calculation, AvailableHeight, which
 * takes the header, spacing and footer minima off a canvas height. Those measures depend on the
 * aspect ratio, so the check repeats the calculation for the ratios the data lists. Problems are
 * collected as text in a list, so one pass can report several.
 */
#include "events/garden/screen/KivoRoyalGardenScreenParameters.h"

#include <string>

#include "engine/base/Format.h"
#include "engine/scene/Reflect.h"

namespace {
// The least canvas height of any screen: its short side.
constexpr float kShortSide = 2048;
}  // namespace

REFLECT(KivoRoyalGardenScreenLayoutParameters) {
    using P = KivoRoyalGardenScreenLayoutParameters;
    // The string and the member pointer are separate: renaming the member leaves the string as it
    // was. Data that refers to a field by its string depends on that spelling.
    r.Field("gameBoardWorldSpaceSize", &P::gameBoardWorldSpaceSize);
    r.Field("moveCounterWorldSpaceHeight", &P::moveCounterWorldSpaceHeight);
    r.Field("minHeaderAreaHeight", &P::minHeaderAreaHeight);
    r.Field("maxHeaderAreaHeight", &P::maxHeaderAreaHeight);
    r.Field("headerToBoardSpacingHeight", &P::headerToBoardSpacingHeight);
    r.Field("minFooterAreaHeight", &P::minFooterAreaHeight);
    r.Field("maxFooterAreaHeight", &P::maxFooterAreaHeight);
    // The side panel widths, like the header and footer maxima, take no part in the check below or
    // in AvailableHeight, which work from the minima.
    r.Field("minSidePanelAreaWidth", &P::minSidePanelAreaWidth);
    r.Field("maxSidePanelAreaWidth", &P::maxSidePanelAreaWidth);
    // A set that leaves the board no height has no layout at all.
    r.Check([](const P& p, std::vector<std::string>& problems) {
        // Each of the three lists may name different aspect ratios, so all are walked, and at each
        // ratio the three values are added together. A header of 900, a spacing of 148 and a
        // footer of 1000 leave 2048 - 2048 = 0 and are reported; a footer of 999 leaves 1 and
        // passes. A ratio that occurs in two lists is tested twice and can be reported twice. A
        // taller canvas only adds room, so the short side is the strictest case.
        for (const auto* value : {&p.minHeaderAreaHeight, &p.headerToBoardSpacingHeight, &p.minFooterAreaHeight})
            for (const KivoAspectRatioValue& entry : value->entries)
                if (p.AvailableHeight(entry.aspectRatio, kShortSide) <= 0)
                    problems.push_back(
                        Format("the header, spacing and footer leave the board no height at aspect ratio {0}",
                               entry.aspectRatio));
        // The height tested is the board's and the move counter's together, while the width is the
        // board's alone. A board 8 high with a counter of 2 gives 10 and passes.
        if (p.gameBoardWorldSpaceSize.x <= 0 || p.gameBoardWorldSpaceSize.y + p.moveCounterWorldSpaceHeight <= 0)
            problems.push_back("the board needs a width and a height");
    });
}

REFLECT(KivoRoyalGardenScreenAnimationParameters) {
    using P = KivoRoyalGardenScreenAnimationParameters;
    // These names begin with an underscore, in the string as in the member. Unlike the layout
    // parameters, this type registers fields only, with no check on their values.
    r.Field("_newBoardTransitionSlideOutDuration", &P::_newBoardTransitionSlideOutDuration);
    r.Field("_newBoardTransitionSlideOutEaseType", &P::_newBoardTransitionSlideOutEaseType);
    r.Field("_newBoardTransitionSlideInDuration", &P::_newBoardTransitionSlideInDuration);
    r.Field("_newBoardTransitionSlideInEaseType", &P::_newBoardTransitionSlideInEaseType);
    r.Field("_gameWonClearWeedsInterval", &P::_gameWonClearWeedsInterval);
    r.Field("_gameWonClearWeedsPhaseEndDelay", &P::_gameWonClearWeedsPhaseEndDelay);
    r.Field("_gameWonGrassRevealInterval", &P::_gameWonGrassRevealInterval);
    r.Field("_gameWonDecorationRevealInterval", &P::_gameWonDecorationRevealInterval);
    r.Field("_gameWonPathRevealInterval", &P::_gameWonPathRevealInterval);
    r.Field("_flowerPotGrowthDelay", &P::_flowerPotGrowthDelay);
    r.Field("_flowerPotGrowthDuration", &P::_flowerPotGrowthDuration);
    r.Field("_gameWonFinalCelebrationEffectStartDelay", &P::_gameWonFinalCelebrationEffectStartDelay);
    r.Field("_sparkleMovementIntroDelay", &P::_sparkleMovementIntroDelay);
    r.Field("_sparkleMovementDuration", &P::_sparkleMovementDuration);
    r.Field("_sparkleMovementFinishedDelay", &P::_sparkleMovementFinishedDelay);
    r.Field("_eventCompleteMessageTextScaleInDuration", &P::_eventCompleteMessageTextScaleInDuration);
    r.Field("_eventCompleteMessageTextScaleInAmount", &P::_eventCompleteMessageTextScaleInAmount);
    r.Field("_eventCompleteMessageTextScaleInTweenEasing", &P::_eventCompleteMessageTextScaleInTweenEasing);
    r.Field("_progressViewCheckmarkScaleInDuration", &P::_progressViewCheckmarkScaleInDuration);
    r.Field("_progressViewCheckmarkScaleInAmount", &P::_progressViewCheckmarkScaleInAmount);
    r.Field("_progressViewCheckmarkScaleInTweenEasing", &P::_progressViewCheckmarkScaleInTweenEasing);
    r.Field("_progressViewCheckmarkFadeInDuration", &P::_progressViewCheckmarkFadeInDuration);
    r.Field("_finalBadgeDimmerFadeInDuration", &P::_finalBadgeDimmerFadeInDuration);
    r.Field("_finalBadgeFadeInDuration", &P::_finalBadgeFadeInDuration);
    r.Field("_finalBadgeAppearDuration", &P::_finalBadgeAppearDuration);
    r.Field("_finalBadgeHoldDuration", &P::_finalBadgeHoldDuration);
    r.Field("_finalBadgeMoveToTabDuration", &P::_finalBadgeMoveToTabDuration);
    r.Field("_finalBadgeFadeOutDuration", &P::_finalBadgeFadeOutDuration);
    r.Field("_finalBadgeFlowerScale", &P::_finalBadgeFlowerScale);
    r.Field("_finalBadgeDimmerAlpha", &P::_finalBadgeDimmerAlpha);
    r.Field("_finalBadgeAppearTweenElasticity", &P::_finalBadgeAppearTweenElasticity);
    r.Field("_finalBadgeMinimumBadgeScale", &P::_finalBadgeMinimumBadgeScale);
    r.Field("_delayToMoveAwardedCan", &P::_delayToMoveAwardedCan);
    r.Field("_awardedCanToBadgeDuration", &P::_awardedCanToBadgeDuration);
    r.Field("_awardedCanToBadgeTweening", &P::_awardedCanToBadgeTweening);
    r.Field("_delayBetweenCansToMove", &P::_delayBetweenCansToMove);
}

// Works from the minima, so the result is the most height the board can be given at this aspect
// ratio. With a canvas of 2048, a spacing of 100, a header of 300 and a footer of 200 it returns
// 1448. The result isn't clamped: zero or a negative number means the areas don't fit, and the
// check above relies on seeing it.
float KivoRoyalGardenScreenLayoutParameters::AvailableHeight(float aspectRatio, float canvasHeight) const {
    return canvasHeight - (headerToBoardSpacingHeight.GetValue(aspectRatio) +
                           minHeaderAreaHeight.GetValue(aspectRatio) + minFooterAreaHeight.GetValue(aspectRatio));
}
