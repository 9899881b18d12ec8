/*
 * Registers the banks and their picture-and-text entry with reflection, and converts between
 * daily-challenge trophies and trophy pictures. The three untyped banks register `items`, while
 * the typed banks register no fields because they add none.
 */
#include "ui/widgets/banks/KivoHotSwapBanks.h"

REFLECT_STRUCT(KivoTextGraphicDefinition) {
    r.Field("_sprite", &KivoTextGraphicDefinition::_sprite);
    r.Field("_resourceTexture", &KivoTextGraphicDefinition::_resourceTexture);
    r.Field("_text", &KivoTextGraphicDefinition::_text);
}

REFLECT(KivoHotSwapImageBank) { r.Field("items", &KivoHotSwapImageBank::items); }
REFLECT(KivoHotSwapTextureBank) { r.Field("items", &KivoHotSwapTextureBank::items); }
REFLECT(KivoHotSwapTextGraphicDefinitionBank) { r.Field("items", &KivoHotSwapTextGraphicDefinitionBank::items); }
REFLECT(KivoButtonImagesBank) {}
REFLECT(KivoChallengeSolvedImageBank) {}
REFLECT(KivoCrownImageBank) {}
REFLECT(KivoLeaderboardImageBank) {}
REFLECT(KivoSelectedImageBank) {}
REFLECT(KivoSettingsIconBank) {}
REFLECT(KivoToastImageBank) {}
REFLECT(KivoTrophyImageBank) {}
REFLECT(KivoTrophyTextureBank) {}
REFLECT(KivoWinningDealImageBank) {}

// Selection changes the picture only when there is no trophy: None with true gives SelectedNone,
// while Gold gives Gold either way.
TrophyImages TrophyImagesMethods::GetTrophyImageType(KivoDailyChallengeTrophyType trophyType, bool selected) {
    switch (trophyType) {
        case KivoDailyChallengeTrophyType::None:
            return selected ? TrophyImages::SelectedNone : TrophyImages::None;
        case KivoDailyChallengeTrophyType::Bronze:
            return TrophyImages::Bronze;
        case KivoDailyChallengeTrophyType::Silver:
            return TrophyImages::Silver;
        case KivoDailyChallengeTrophyType::Gold:
            return TrophyImages::Gold;
    }
    // Reached only by a value outside the enumeration, such as one cast from an int. Without a
    // default case, compilers can warn about an enumerator left out above.
    throw ArgumentOutOfRangeException("trophyType");
}

// A cast cannot replace this switch, since the numbers differ: Bronze is 2 as a picture but 1 as a
// trophy.
KivoDailyChallengeTrophyType TrophyImagesMethods::ToDailyChallengeTrophyType(TrophyImages trophyImage) {
    switch (trophyImage) {
        case TrophyImages::None:
        case TrophyImages::SelectedNone:
            return KivoDailyChallengeTrophyType::None;
        case TrophyImages::Bronze:
            return KivoDailyChallengeTrophyType::Bronze;
        case TrophyImages::Silver:
            return KivoDailyChallengeTrophyType::Silver;
        case TrophyImages::Gold:
            return KivoDailyChallengeTrophyType::Gold;
    }
    throw ArgumentOutOfRangeException("trophyImage");
}
