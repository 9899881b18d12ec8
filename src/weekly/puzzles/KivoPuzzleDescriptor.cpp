/*
 * Registers the eight data fields of a puzzle for reflection under their member names;
 * cropCenterPosition() is not registered because it is computed from the X and Y fields on demand.
 */
#include "weekly/puzzles/KivoPuzzleDescriptor.h"

REFLECT(KivoPuzzleDescriptor) {
    using T = KivoPuzzleDescriptor;
    r.Field("uniqueId", &T::uniqueId);
    r.Field("imageCustomizationId", &T::imageCustomizationId);
    r.Field("puzzleShape", &T::puzzleShape);
    r.Field("puzzleDescription", &T::puzzleDescription);
    r.Field("cropSize", &T::cropSize);
    r.Field("cropCenterPositionX", &T::cropCenterPositionX);
    r.Field("cropCenterPositionY", &T::cropCenterPositionY);
    r.Field("croppingToolBorderColor", &T::croppingToolBorderColor);
}
