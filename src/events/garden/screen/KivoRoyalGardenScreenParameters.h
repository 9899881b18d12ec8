/*
 * Holds the numbers behind the garden screen's layout and its animations. A layout parameter asset
 * gives the limits, the metrics struct carries what was measured of the screen, and the values
 * struct carries the finished result. The header elements then size their header, footer and side
 * sections from that result. The animation asset stands apart from this: code reads it through the
 * getters, and the defaults written here are also what the header uses when the events manager has
 * no such asset.
 */
#pragma once
#include "cardtable/playfield/KivoAspectRatioLerpedValue.h"
#include "engine/base/Math.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "ui/tweens/KivoTweenerBase.h"

/// The inputs of one screen layout (a device class and orientation). Heights and widths are in
/// canvas units, chosen by the screen's long-over-short aspect ratio.
class KivoRoyalGardenScreenLayoutParameters : public DataAsset {
    CORVANE_OBJECT(KivoRoyalGardenScreenLayoutParameters, DataAsset)
  public:
    // This size and the counter height below are in world space, while the areas after them are in
    // canvas units, so the two kinds can't be added or compared without a conversion.
    Vector2 gameBoardWorldSpaceSize{8.5f, 8.5f};
    float moveCounterWorldSpaceHeight = 1;
    // Header, footer and side panel each come as a minimum and maximum pair, while the spacing is
    // a single value. None of them is a plain float: each has to be resolved for an aspect ratio
    // first.
    KivoAspectRatioLerpedValue minHeaderAreaHeight;
    KivoAspectRatioLerpedValue maxHeaderAreaHeight;
    KivoAspectRatioLerpedValue headerToBoardSpacingHeight;
    KivoAspectRatioLerpedValue minFooterAreaHeight;
    KivoAspectRatioLerpedValue maxFooterAreaHeight;
    KivoAspectRatioLerpedValue minSidePanelAreaWidth;
    KivoAspectRatioLerpedValue maxSidePanelAreaWidth;

    /// The canvas height left for board and counter at that aspect ratio and canvas height, the
    /// insets left out; a set that leaves none has no layout.
    float AvailableHeight(float aspectRatio, float canvasHeight) const;
};

/// One orientation's computed layout.
struct KivoRoyalGardenScreenLayoutValues {
    // The numbers start at zero, so a fresh struct is not a usable layout until a pass has filled
    // it in.
    float aspectRatio = 0;
    Rect worldSpaceCameraRect;
    Vector3 worldSpaceCameraPosition{};
    float worldCameraOrthographicSize = 0;
    float worldSpaceMoveCounterHeight = 0;
    float totalHeaderSafeAreaHeight = 0;
    float footerAreaHeight = 0;
    // Covers both side sections together. The header gives half to each in landscape, so 600 here
    // means 300 on the left and 300 on the right.
    float sidePanelAreaWidth = 0;
    float gameAreaCanvasWidth = 0;
    Rect gameBoardRect;
};

/// What a layout pass measures of the screen, in canvas units except the pixel size.
struct KivoRoyalGardenScreenMetrics {
    Vector2 canvasSize{};
    // The one size here in pixels; it needs converting before it is mixed with canvasSize or the
    // insets.
    Vector2 screenPixels{};
    // Each name carries its own initialiser. One added to this list without it would not start at
    // zero.
    float top = 0, bottom = 0, left = 0, right = 0;
    // Starts at 1, a square screen, so that dividing by it is defined even before anything is
    // measured.
    float aspectRatio = 1;
};

/// The garden's timings and easings, shared by the screen, the board, the header and the popup.
class KivoRoyalGardenScreenAnimationParameters : public DataAsset {
    CORVANE_OBJECT(KivoRoyalGardenScreenAnimationParameters, DataAsset)
  public:
    using TweenEasing = KivoITweener::TweenEasing;

    float _newBoardTransitionSlideOutDuration = 0.4f;
    TweenEasing _newBoardTransitionSlideOutEaseType = TweenEasing::QuadOut;
    float _newBoardTransitionSlideInDuration = 0.4f;
    TweenEasing _newBoardTransitionSlideInEaseType = TweenEasing::QuadIn;
    float _gameWonClearWeedsInterval = 0.1f;
    float _gameWonClearWeedsPhaseEndDelay = 0.2f;
    float _gameWonGrassRevealInterval = 0.1f;
    float _gameWonDecorationRevealInterval = 0.1f;
    float _gameWonPathRevealInterval = 0.1f;
    // How long the header waits before it redraws the flower pots after the current tier has
    // changed.
    float _flowerPotGrowthDelay = 0.5f;
    float _flowerPotGrowthDuration = 0.5f;
    float _gameWonFinalCelebrationEffectStartDelay = 0.2f;
    // The sparkle runs through these three in turn: wait, move, rest. With the defaults that is
    // 0.5 + 0.75 + 0.5 = 1.75 in all, and the header works out that sum itself.
    float _sparkleMovementIntroDelay = 0.5f;
    float _sparkleMovementDuration = 0.75f;
    float _sparkleMovementFinishedDelay = 0.5f;
    float _eventCompleteMessageTextScaleInDuration = 0.6f;
    // A starting scale, not an end scale: the text begins at 2 times its size and settles at 1.
    float _eventCompleteMessageTextScaleInAmount = 2.0f;
    TweenEasing _eventCompleteMessageTextScaleInTweenEasing = TweenEasing::BackOut;
    float _progressViewCheckmarkScaleInDuration = 0.5f;
    float _progressViewCheckmarkScaleInAmount = 3.0f;
    TweenEasing _progressViewCheckmarkScaleInTweenEasing = TweenEasing::BackOut;
    float _progressViewCheckmarkFadeInDuration = 0.1f;
    // The final badge plays on one timeline. With the defaults the dimmer is in at 0.15, the badge
    // is opaque at 0.3 and full size at 0.6, it leaves at 0.6 + 1.35 = 1.95, lands at 2.55 and is
    // gone at 2.85. A longer appear or hold time pushes back all that follows it.
    float _finalBadgeDimmerFadeInDuration = 0.15f;
    float _finalBadgeFadeInDuration = 0.3f;
    float _finalBadgeAppearDuration = 0.6f;
    float _finalBadgeHoldDuration = 1.35f;
    float _finalBadgeMoveToTabDuration = 0.6f;
    float _finalBadgeFadeOutDuration = 0.3f;
    // Scale of the badge's container image on x and y while it is held; the move to the button
    // shrinks it from here to the minimum scale below.
    float _finalBadgeFlowerScale = 0.3f;
    float _finalBadgeDimmerAlpha = 0.7f;
    float _finalBadgeAppearTweenElasticity = 2.0f;
    float _finalBadgeMinimumBadgeScale = 0.05f;
    float _delayToMoveAwardedCan = 0.25f;
    float _awardedCanToBadgeDuration = 0.5f;
    TweenEasing _awardedCanToBadgeTweening = TweenEasing::CubeIn;
    float _delayBetweenCansToMove = 0.5f;

    // The getters return the current field by value, so a tween that has copied a number keeps it
    // even if the asset changes later.
    float newBoardTransitionSlideOutDuration() const { return _newBoardTransitionSlideOutDuration; }
    TweenEasing newBoardTransitionSlideOutEaseType() const { return _newBoardTransitionSlideOutEaseType; }
    float newBoardTransitionSlideInDuration() const { return _newBoardTransitionSlideInDuration; }
    TweenEasing newBoardTransitionSlideInEaseType() const { return _newBoardTransitionSlideInEaseType; }
    float gameWonClearWeedsInterval() const { return _gameWonClearWeedsInterval; }
    float gameWonClearWeedsPhaseEndDelay() const { return _gameWonClearWeedsPhaseEndDelay; }
    float gameWonGrassRevealInterval() const { return _gameWonGrassRevealInterval; }
    float gameWonDecorationRevealInterval() const { return _gameWonDecorationRevealInterval; }
    float gameWonPathRevealInterval() const { return _gameWonPathRevealInterval; }
    float flowerPotGrowthDelay() const { return _flowerPotGrowthDelay; }
    float flowerPotGrowthDuration() const { return _flowerPotGrowthDuration; }
    float gameWonFinalCelebrationEffectStartDelay() const { return _gameWonFinalCelebrationEffectStartDelay; }
    float sparkleMovementIntroDelay() const { return _sparkleMovementIntroDelay; }
    float sparkleMovementDuration() const { return _sparkleMovementDuration; }
    float sparkleMovementFinishedDelay() const { return _sparkleMovementFinishedDelay; }
    float eventCompleteMessageTextScaleInDuration() const { return _eventCompleteMessageTextScaleInDuration; }
    float eventCompleteMessageTextScaleInAmount() const { return _eventCompleteMessageTextScaleInAmount; }
    TweenEasing eventCompleteMessageTextScaleInTweenEasing() const {
        return _eventCompleteMessageTextScaleInTweenEasing;
    }
    float progressViewCheckmarkScaleInDuration() const { return _progressViewCheckmarkScaleInDuration; }
    float progressViewCheckmarkScaleInAmount() const { return _progressViewCheckmarkScaleInAmount; }
    TweenEasing progressViewCheckmarkScaleInTweenEasing() const { return _progressViewCheckmarkScaleInTweenEasing; }
    float progressViewCheckmarkFadeInDuration() const { return _progressViewCheckmarkFadeInDuration; }
    float finalBadgeDimmerFadeInDuration() const { return _finalBadgeDimmerFadeInDuration; }
    float finalBadgeFadeInDuration() const { return _finalBadgeFadeInDuration; }
    float finalBadgeAppearDuration() const { return _finalBadgeAppearDuration; }
    float finalBadgeHoldDuration() const { return _finalBadgeHoldDuration; }
    float finalBadgeMoveToTabDuration() const { return _finalBadgeMoveToTabDuration; }
    float finalBadgeFadeOutDuration() const { return _finalBadgeFadeOutDuration; }
    float finalBadgeFlowerScale() const { return _finalBadgeFlowerScale; }
    float finalBadgeDimmerAlpha() const { return _finalBadgeDimmerAlpha; }
    float finalBadgeAppearTweenElasticity() const { return _finalBadgeAppearTweenElasticity; }
    float finalBadgeMinimumBadgeScale() const { return _finalBadgeMinimumBadgeScale; }
    float delayToMoveAwardedCan() const { return _delayToMoveAwardedCan; }
    float awardedCanToBadgeDuration() const { return _awardedCanToBadgeDuration; }
    TweenEasing awardedCanToBadgeTweening() const { return _awardedCanToBadgeTweening; }
    float delayBetweenCansToMove() const { return _delayBetweenCansToMove; }
};
