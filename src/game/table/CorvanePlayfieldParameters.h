/*
 * Holds the tuning numbers for a table layout and the lengths worked out from them. On each layout
 * the positioner looks up the values for the current camera rect, scales them and writes the main
 * lengths into a freshly zeroed CorvanePlayfieldLayoutValues. Later steps adjust those lengths in
 * place so that hands, seats, boxes and popups keep clear of each other, and only then are the
 * card stacks placed. The units differ from field to field, so a number cannot be moved between
 * fields without checking its scale.
 */
#pragma once
#include "cardtable/playfield/KivoAspectRatioLerpedValue.h"
#include "engine/scene/DataAsset.h"

/// The table's tuning for one device class and orientation: every length is a table of values by
/// aspect ratio, scaled by the card or the camera rect as each field says.
class CorvanePlayfieldParameters : public DataAsset {
    CORVANE_OBJECT(CorvanePlayfieldParameters, DataAsset)
  public:
    using Value = KivoAspectRatioLerpedValue;

    // Counts against a shorter camera side of 2048: 256 with a shorter side of 1024 gives 128
    // world units. The result shrinks further when a bar raises the table's bottom, then snaps to
    // the pixel grid.
    Value _cardWidth;
    Value _sideHandXOffset;
    // In card widths, added to the side hands' middle, positive upwards. Landscape uses the card
    // width from before a raised bar shrinks it.
    Value _sideHandYOffset;
    // Share of the camera height, and only an upper bound: layout steps shorten it.
    Value _sideHandRegionHeight;
    Value _topHandRegionWidth;
    Value _topHandYOffset;
    Value _bottomHandRegionWidth;
    // In card heights above the playfield's bottom. A negative value sinks the hand, but sideways
    // on a phone, or with a raised bar, it is held at zero or more.
    Value _bottomHandYOffset;
    bool _bottomHandCanExtendOffscreen = false;
    // Floor for closing up the fan beside the user's seat; a negative value counts as zero.
    Value _minHumanHandCardSpread;
    // Step between neighbouring cards in card widths: at 0.5, five cards span 0.5 x 4 + 1 = 3 card
    // widths.
    Value _maxHumanHandCardSpread;
    Value _bottomTrickDropZoneBufferHeight;
    // In card heights. The arc's middle rises by half of this, and the outer cards' tilt grows
    // with it.
    Value _bottomHandCurveControlHeight;
    Value _trickSpacingX;
    // In card widths. Portrait adds half a card width on top and landscape does not, so equal
    // numbers give different gaps.
    Value _trickSpacingY;
    Value _trickCenterOffsetY;
    // Fraction of the window's width, clamped to 0..1.
    Value _bottomHUDAnchorX;
    Value _bottomHUDOffsetY;
    Value _sideHUDOffsetY;
    // Share of the camera width from the border's left side; the right seat mirrors the result.
    Value _sideHUDOffsetX;
    Value _topHUDOffsetX;
    Value _topHUDOffsetY;
    // The emote offsets are added straight to the seat's normalized anchor, without card or camera
    // scaling.
    Value _leftEmoteOffsetX;
    Value _leftEmoteOffsetY;
    Value _topEmoteOffsetX;
    Value _topEmoteOffsetY;
    Value _rightEmoteOffsetX;
    Value _rightEmoteOffsetY;
    Value _bottomEmoteOffsetX;
    Value _bottomEmoteOffsetY;
    // Pip offsets are unscaled and point outwards from the seat: down, sideways or up.
    Value _bottomPipOffset;
    Value _sidePipOffset;
    Value _topPipOffset;
    Value _allyScoreBoxAnchorX;
    Value _allyScoreBoxAnchorY;
    Value _opponentScoreBoxAnchorX;
    // In card heights, measured from the playfield's top in portrait but from its bottom in
    // landscape.
    Value _opponentScoreBoxAnchorY;
    Value _borderSideOffset;
    Value _borderTopOffset;
    Value _borderBottomOffset;
    Value _borderMinimumScale;
    Value _decalScaleFillPercent;
    Value _decalOffsetY;
    Value _hintBannerWidthRatioDefault;
    Value _hintBannerWidthRatioExtended;
    Value _hintBannerVertOffsetRatio;
    Value _corvaneBrokenAnimVertOffsetRatio;
    Value _vsAnimationScale;
    Value _vsAnimationOffsetY;
    Value _dealerChipStartingY;
    Value _playfieldBoostWidgetAnchorX;
    Value _playfieldBoostWidgetAnchorY;
    Value _playfieldBoostWidgetScale;

    const Value& cardWidth() const { return _cardWidth; }
    const Value& sideHandXOffset() const { return _sideHandXOffset; }
    const Value& sideHandYOffset() const { return _sideHandYOffset; }
    const Value& sideHandRegionHeight() const { return _sideHandRegionHeight; }
    const Value& topHandRegionWidth() const { return _topHandRegionWidth; }
    const Value& topHandYOffset() const { return _topHandYOffset; }
    const Value& bottomHandRegionWidth() const { return _bottomHandRegionWidth; }
    const Value& bottomHandYOffset() const { return _bottomHandYOffset; }
    bool bottomHandCanExtendOffscreen() const { return _bottomHandCanExtendOffscreen; }
    const Value& minHumanHandCardSpread() const { return _minHumanHandCardSpread; }
    const Value& maxHumanHandCardSpread() const { return _maxHumanHandCardSpread; }
    const Value& bottomTrickDropZoneBufferHeight() const { return _bottomTrickDropZoneBufferHeight; }
    const Value& bottomHandCurveControlHeight() const { return _bottomHandCurveControlHeight; }
    const Value& trickSpacingX() const { return _trickSpacingX; }
    const Value& trickSpacingY() const { return _trickSpacingY; }
    const Value& trickCenterOffsetY() const { return _trickCenterOffsetY; }
    const Value& bottomHUDAnchorX() const { return _bottomHUDAnchorX; }
    const Value& bottomHUDOffsetY() const { return _bottomHUDOffsetY; }
    const Value& sideHUDOffsetY() const { return _sideHUDOffsetY; }
    const Value& sideHUDOffsetX() const { return _sideHUDOffsetX; }
    const Value& topHUDOffsetX() const { return _topHUDOffsetX; }
    const Value& topHUDOffsetY() const { return _topHUDOffsetY; }
    const Value& leftEmoteOffsetX() const { return _leftEmoteOffsetX; }
    const Value& LeftEmoteOffsetY() const { return _leftEmoteOffsetY; }
    const Value& topEmoteOffsetX() const { return _topEmoteOffsetX; }
    const Value& topEmoteOffsetY() const { return _topEmoteOffsetY; }
    const Value& rightEmoteOffsetX() const { return _rightEmoteOffsetX; }
    const Value& rightEmoteOffsetY() const { return _rightEmoteOffsetY; }
    const Value& bottomEmoteOffsetX() const { return _bottomEmoteOffsetX; }
    const Value& bottomEmoteOffsetY() const { return _bottomEmoteOffsetY; }
    const Value& bottomPipOffset() const { return _bottomPipOffset; }
    const Value& sidePipOffset() const { return _sidePipOffset; }
    const Value& topPipOffset() const { return _topPipOffset; }
    const Value& allyScoreBoxAnchorX() const { return _allyScoreBoxAnchorX; }
    const Value& allyScoreBoxAnchorY() const { return _allyScoreBoxAnchorY; }
    const Value& opponentScoreBoxAnchorX() const { return _opponentScoreBoxAnchorX; }
    const Value& opponentScoreBoxAnchorY() const { return _opponentScoreBoxAnchorY; }
    const Value& borderSideOffset() const { return _borderSideOffset; }
    const Value& borderTopOffset() const { return _borderTopOffset; }
    const Value& borderBottomOffset() const { return _borderBottomOffset; }
    const Value& borderMinimumScale() const { return _borderMinimumScale; }
    const Value& decalScaleFillPercent() const { return _decalScaleFillPercent; }
    const Value& decalOffsetY() const { return _decalOffsetY; }
    const Value& hintBannerWidthRatioDefault() const { return _hintBannerWidthRatioDefault; }
    const Value& hintBannerWidthRatioExtended() const { return _hintBannerWidthRatioExtended; }
    const Value& hintBannerVertOffsetRatio() const { return _hintBannerVertOffsetRatio; }
    const Value& corvaneBrokenAnimVertOffsetRatio() const { return _corvaneBrokenAnimVertOffsetRatio; }
    const Value& vsAnimationScale() const { return _vsAnimationScale; }
    const Value& vsAnimationOffsetY() const { return _vsAnimationOffsetY; }
    const Value& dealerChipStartingY() const { return _dealerChipStartingY; }
    const Value& playfieldBoostWidgetAnchorX() const { return _playfieldBoostWidgetAnchorX; }
    const Value& playfieldBoostWidgetAnchorY() const { return _playfieldBoostWidgetAnchorY; }
    const Value& playfieldBoostWidgetScale() const { return _playfieldBoostWidgetScale; }
};

class CorvanePlayfieldParametersPortrait : public CorvanePlayfieldParameters {
    CORVANE_OBJECT(CorvanePlayfieldParametersPortrait, CorvanePlayfieldParameters)
};

// Without this type the landscape positioner takes the extra top offset as zero, and the side
// hands start from the header alone.
class CorvanePlayfieldParametersLandscape : public CorvanePlayfieldParameters {
    CORVANE_OBJECT(CorvanePlayfieldParametersLandscape, CorvanePlayfieldParameters)
  public:
    /// Side fans start this far below the playfield top (x card width), under the header.
    Value _sideHandTopOffset;
    const Value& sideHandTopOffset() const { return _sideHandTopOffset; }
};

/// World-unit lengths of one layout, read by the stacks between layouts.
struct CorvanePlayfieldLayoutValues {
    float bottomHandYOffset = 0;
    float topHandYOffset = 0;
    float sideHandXOffset = 0;
    float bottomHandRegionWidth = 0;
    float topHandRegionWidth = 0;
    // A step that changes this must also move sideHandPosY, the middle: with the top at 50,
    // cutting 100 to 80 moves the middle from 0 to 10.
    float sideHandRegionHeight = 0;
    float sideHandPosY = 0;
    float trickCenterX = 0;
    float trickCenterY = 0;
    float trickOffsetX = 0;
    // Reduced by half of any excess height: cards of 100 and an offset of 30 in a playfield of 240
    // exceed it by 20, so the offset becomes 20.
    float trickOffsetY = 0;
    float bottomTrickDropZoneBufferHeight = 0;
};
