/*
 * Lists the table's layout settings by name, so that they can be reached through reflection. The
 * settings common to both orientations are registered once on the base type, and the landscape
 * type adds one of its own. CorvanePlayfield holds separate sets for phone and tablet and hands
 * one portrait and one landscape set to its positioners.
 */
#include "game/table/CorvanePlayfieldParameters.h"

// The names are plain string literals and don't follow when a member is renamed, so change both
// together, along with whatever looks the setting up by name. A new setting needs its own line
// here to be registered.
REFLECT(CorvanePlayfieldParameters) {
    using C = CorvanePlayfieldParameters;
    r.Field("_cardWidth", &C::_cardWidth);
    r.Field("_sideHandXOffset", &C::_sideHandXOffset);
    r.Field("_sideHandYOffset", &C::_sideHandYOffset);
    r.Field("_sideHandRegionHeight", &C::_sideHandRegionHeight);
    r.Field("_topHandRegionWidth", &C::_topHandRegionWidth);
    r.Field("_topHandYOffset", &C::_topHandYOffset);
    r.Field("_bottomHandRegionWidth", &C::_bottomHandRegionWidth);
    r.Field("_bottomHandYOffset", &C::_bottomHandYOffset);
    r.Field("_bottomHandCanExtendOffscreen", &C::_bottomHandCanExtendOffscreen);
    r.Field("_minHumanHandCardSpread", &C::_minHumanHandCardSpread);
    r.Field("_maxHumanHandCardSpread", &C::_maxHumanHandCardSpread);
    r.Field("_bottomTrickDropZoneBufferHeight", &C::_bottomTrickDropZoneBufferHeight);
    r.Field("_bottomHandCurveControlHeight", &C::_bottomHandCurveControlHeight);
    r.Field("_trickSpacingX", &C::_trickSpacingX);
    r.Field("_trickSpacingY", &C::_trickSpacingY);
    r.Field("_trickCenterOffsetY", &C::_trickCenterOffsetY);
    r.Field("_bottomHUDAnchorX", &C::_bottomHUDAnchorX);
    r.Field("_bottomHUDOffsetY", &C::_bottomHUDOffsetY);
    r.Field("_sideHUDOffsetY", &C::_sideHUDOffsetY);
    r.Field("_sideHUDOffsetX", &C::_sideHUDOffsetX);
    r.Field("_topHUDOffsetX", &C::_topHUDOffsetX);
    r.Field("_topHUDOffsetY", &C::_topHUDOffsetY);
    r.Field("_leftEmoteOffsetX", &C::_leftEmoteOffsetX);
    r.Field("_leftEmoteOffsetY", &C::_leftEmoteOffsetY);
    r.Field("_topEmoteOffsetX", &C::_topEmoteOffsetX);
    r.Field("_topEmoteOffsetY", &C::_topEmoteOffsetY);
    r.Field("_rightEmoteOffsetX", &C::_rightEmoteOffsetX);
    r.Field("_rightEmoteOffsetY", &C::_rightEmoteOffsetY);
    r.Field("_bottomEmoteOffsetX", &C::_bottomEmoteOffsetX);
    r.Field("_bottomEmoteOffsetY", &C::_bottomEmoteOffsetY);
    r.Field("_bottomPipOffset", &C::_bottomPipOffset);
    r.Field("_sidePipOffset", &C::_sidePipOffset);
    r.Field("_topPipOffset", &C::_topPipOffset);
    r.Field("_allyScoreBoxAnchorX", &C::_allyScoreBoxAnchorX);
    r.Field("_allyScoreBoxAnchorY", &C::_allyScoreBoxAnchorY);
    r.Field("_opponentScoreBoxAnchorX", &C::_opponentScoreBoxAnchorX);
    r.Field("_opponentScoreBoxAnchorY", &C::_opponentScoreBoxAnchorY);
    r.Field("_borderSideOffset", &C::_borderSideOffset);
    r.Field("_borderTopOffset", &C::_borderTopOffset);
    r.Field("_borderBottomOffset", &C::_borderBottomOffset);
    r.Field("_borderMinimumScale", &C::_borderMinimumScale);
    // Read through GetValue with the camera rectangle, so the result can depend on the screen's
    // shape; UpdatePlayfield asks again on each layout.
    r.Field("_decalScaleFillPercent", &C::_decalScaleFillPercent);
    // A multiple of the card height, not a distance: UpdatePlayfield multiplies the two before
    // moving the decal.
    r.Field("_decalOffsetY", &C::_decalOffsetY);
    r.Field("_hintBannerWidthRatioDefault", &C::_hintBannerWidthRatioDefault);
    r.Field("_hintBannerWidthRatioExtended", &C::_hintBannerWidthRatioExtended);
    r.Field("_hintBannerVertOffsetRatio", &C::_hintBannerVertOffsetRatio);
    r.Field("_corvaneBrokenAnimVertOffsetRatio", &C::_corvaneBrokenAnimVertOffsetRatio);
    r.Field("_vsAnimationScale", &C::_vsAnimationScale);
    r.Field("_vsAnimationOffsetY", &C::_vsAnimationOffsetY);
    r.Field("_dealerChipStartingY", &C::_dealerChipStartingY);
    r.Field("_playfieldBoostWidgetAnchorX", &C::_playfieldBoostWidgetAnchorX);
    r.Field("_playfieldBoostWidgetAnchorY", &C::_playfieldBoostWidgetAnchorY);
    r.Field("_playfieldBoostWidgetScale", &C::_playfieldBoostWidgetScale);
}

// Portrait has nothing to add to the base type's list.
REFLECT(CorvanePlayfieldParametersPortrait) {}

// This member belongs to the landscape type alone, so a pointer to it can't go in the base list
// and is registered here.
REFLECT(CorvanePlayfieldParametersLandscape) {
    r.Field("_sideHandTopOffset", &CorvanePlayfieldParametersLandscape::_sideHandTopOffset);
}
