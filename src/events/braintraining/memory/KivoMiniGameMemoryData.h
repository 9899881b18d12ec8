#pragma once
#include <string>
#include <vector>

#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "util/audio/KivoAudioHook.h"

class Material;
class Template;

/// What a memory game is made of: its scene, the card look and atlases, its timings and sounds.
/// The rank sound lists are indexed by rank - 1 (13 each) and the point sounds by the match of a
/// game (at least 12); the game trusts those lengths.
class KivoMiniGameMemoryData : public DataAsset {
    CORVANE_OBJECT(KivoMiniGameMemoryData, DataAsset)
  public:
    Shared<Template> mainPrefab;
    Shared<Material> cardMaterial;
    int cardFaceUniqueId = -1;
    std::string cardAtlasFilenameLandscape;
    std::string cardAtlasFilenamePortrait;
    std::string cardAtlasFilenameShared;
    float incorrectMatchFlipOverDelay = 1;
    KivoAudioHook dealMemoryCards;
    std::vector<KivoAudioHook> cardFlipUpSounds;
    std::vector<KivoAudioHook> cardFlipOverSounds;
    std::vector<KivoAudioHook> cardSoundsWithNoMatch;
    std::vector<KivoAudioHook> cardSoundsWithMatch;
    std::vector<KivoAudioHook> celebrationPoints;
    KivoAudioHook endingCelebration;
    KivoAudioHook backButton;
    float cardSoundDelay = 0.2f;
};
