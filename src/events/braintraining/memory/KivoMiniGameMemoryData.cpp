/*
 * Registers the memory game's data asset fields by name, so that content can fill in the scene,
 * the card look, the atlases, the delays and the sounds. The material and template headers are
 * included here because the header only forward declares both types. Nothing is checked here,
 * neither list lengths nor delays.
 */
#include "events/braintraining/memory/KivoMiniGameMemoryData.h"

#include "engine/render/Material.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"

REFLECT(KivoMiniGameMemoryData) {
    using T = KivoMiniGameMemoryData;
    r.Field("mainPrefab", &T::mainPrefab);
    r.Field("cardMaterial", &T::cardMaterial);
    r.Field("cardFaceUniqueId", &T::cardFaceUniqueId);
    r.Field("cardAtlasFilenameLandscape", &T::cardAtlasFilenameLandscape);
    r.Field("cardAtlasFilenamePortrait", &T::cardAtlasFilenamePortrait);
    r.Field("cardAtlasFilenameShared", &T::cardAtlasFilenameShared);
    r.Field("incorrectMatchFlipOverDelay", &T::incorrectMatchFlipOverDelay);
    r.Field("dealMemoryCards", &T::dealMemoryCards);
    r.Field("cardFlipUpSounds", &T::cardFlipUpSounds);
    r.Field("cardFlipOverSounds", &T::cardFlipOverSounds);
    r.Field("cardSoundsWithNoMatch", &T::cardSoundsWithNoMatch);
    r.Field("cardSoundsWithMatch", &T::cardSoundsWithMatch);
    r.Field("celebrationPoints", &T::celebrationPoints);
    r.Field("endingCelebration", &T::endingCelebration);
    r.Field("backButton", &T::backButton);
    r.Field("cardSoundDelay", &T::cardSoundDelay);
}
