/*
 * Registers the fields of the jigsaw content assets under their own names, and picks a piece cut
 * for a puzzle's grid.
 */
#include "events/jigsaw/KivoJigsawEventsData.h"

#include "util/extensions/ListExtensions.h"

REFLECT(KivoJigsawEventsData) {
    using T = KivoJigsawEventsData;
    r.Field("puzzleShapes", &T::puzzleShapes);
    r.Field("dimmerFadeInDuration", &T::dimmerFadeInDuration);
    r.Field("fadeInDuration", &T::fadeInDuration);
    r.Field("appearDuration", &T::appearDuration);
    r.Field("holdDuration", &T::holdDuration);
    r.Field("moveToTabDuration", &T::moveToTabDuration);
    r.Field("fadeOutDuration", &T::fadeOutDuration);
    r.Field("puzzleScale", &T::puzzleScale);
    r.Field("dimmerAlpha", &T::dimmerAlpha);
    r.Field("appearTweenElasticity", &T::appearTweenElasticity);
    r.Field("minimumBadgeScale", &T::minimumBadgeScale);
}

REFLECT_STRUCT(JigsawEventAnimationParams) {
    using T = JigsawEventAnimationParams;
    r.Field("duration", &T::duration);
    r.Field("delay", &T::delay);
    r.Field("animationCurve", &T::animationCurve);
}

REFLECT(KivoJigsawAnimationParameters) {
    using T = KivoJigsawAnimationParameters;
    r.Field("transitionViewScaleUp", &T::transitionViewScaleUp);
    r.Field("transitionPuzzleScaleUp", &T::transitionPuzzleScaleUp);
    r.Field("playfieldButtonScaleUpScale", &T::playfieldButtonScaleUpScale);
    r.Field("playfieldButtonPulse", &T::playfieldButtonPulse);
    r.Field("collectPuzzlePosition", &T::collectPuzzlePosition);
    r.Field("collectPuzzleScale", &T::collectPuzzleScale);
    r.Field("collectPuzzleFadeOut", &T::collectPuzzleFadeOut);
    // GetCollectPuzzleTimer scales the duration of collectPuzzlePosition by this and then adds the
    // delay unscaled: with the defaults, 1.0 * 0.5 + 0.0 = 0.5.
    r.Field("puzzleCollectModifier", &T::puzzleCollectModifier);
    r.Field("collect2XTextYPosition", &T::collect2XTextYPosition);
    r.Field("showCollect2XText", &T::showCollect2XText);
    r.Field("toggleAnimationDelay", &T::toggleAnimationDelay);
    r.Field("toggleSlideLeft", &T::toggleSlideLeft);
    r.Field("newToggleScaleUp", &T::newToggleScaleUp);
    r.Field("nextPuzzleUpdateDelay", &T::nextPuzzleUpdateDelay);
}

// Gathers the shapes whose rows and columns both match, skipping null entries, then picks one. Two
// calls with the same size may give different cuts, so a caller that needs one cut throughout must
// keep the result.
Shared<KivoPuzzleShape> KivoJigsawEventsData::GetPuzzleShapeForSize(int32_t rows, int32_t columns) const {
    std::vector<Shared<KivoPuzzleShape>> matching;
    for (const Shared<KivoPuzzleShape>& shape : puzzleShapes)
        if (shape && shape->numPuzzlePieceRows == rows && shape->numPuzzlePieceCols == columns)
            matching.push_back(shape);
    // Leaves before the draw, so SelectRandom gets at least one shape here. Callers have to test
    // for null.
    if (matching.empty()) return nullptr;
    return ListExtensions::SelectRandom(matching);
}
