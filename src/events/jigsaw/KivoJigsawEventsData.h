#pragma once
#include <cstdint>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "weekly/puzzles/KivoPuzzleShape.h"

/// The piece cuts every jigsaw puzzle is drawn from, and the timings of the puzzle-earned
/// animation on the jigsaw screen.
class KivoJigsawEventsData : public DataAsset {
    CORVANE_OBJECT(KivoJigsawEventsData, DataAsset)
  public:
    std::vector<Shared<KivoPuzzleShape>> puzzleShapes;
    float dimmerFadeInDuration = 0.15f;
    float fadeInDuration = 0.3f;
    float appearDuration = 0.6f;
    float holdDuration = 1.35f;
    float moveToTabDuration = 0.6f;
    float fadeOutDuration = 0.3f;
    float puzzleScale = 0.3f;
    float dimmerAlpha = 0.7f;
    float appearTweenElasticity = 2.0f;
    float minimumBadgeScale = 0.05f;

    /// One of the shapes with that grid, drawn at random; none when no shape has it.
    Shared<KivoPuzzleShape> GetPuzzleShapeForSize(int32_t rows, int32_t columns) const;
};

/// A duration, a delay and the curve between them.
struct JigsawEventAnimationParams {
    CORVANE_STRUCT(JigsawEventAnimationParams)
  public:
    float duration = 1.0f;
    float delay = 0.0f;
    /// Shared by copies; never changed at run time.
    Shared<AnimationCurve> animationCurve = MakeShared<AnimationCurve>(AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));

    float GetDurationDelaySum() const { return duration + delay; }
};

/// The timings of the jigsaw screen and its popups.
class KivoJigsawAnimationParameters : public DataAsset {
    CORVANE_OBJECT(KivoJigsawAnimationParameters, DataAsset)
  public:
    using AnimationParams = JigsawEventAnimationParams;

    AnimationParams transitionViewScaleUp;
    AnimationParams transitionPuzzleScaleUp;
    float playfieldButtonScaleUpScale = 1.2f;
    AnimationParams playfieldButtonPulse;
    AnimationParams collectPuzzlePosition;
    AnimationParams collectPuzzleScale;
    AnimationParams collectPuzzleFadeOut;
    float puzzleCollectModifier = 0.5f;
    float collect2XTextYPosition = 200.0f;
    AnimationParams showCollect2XText;
    float toggleAnimationDelay = 0.0f;
    AnimationParams toggleSlideLeft;
    AnimationParams newToggleScaleUp;
    float nextPuzzleUpdateDelay = 0.5f;

    float GetCollectPuzzleTimer() const {
        return collectPuzzlePosition.duration * puzzleCollectModifier + collectPuzzlePosition.delay;
    }
};
