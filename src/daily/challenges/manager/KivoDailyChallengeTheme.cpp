/*
 * Describes the month themes to the reflection system and serves their backgrounds. A lookup by
 * month yields a pointer into the list, through which the caller loads and later unloads the
 * texture.
 */
#include "daily/challenges/manager/KivoDailyChallengeTheme.h"

#include "cardtable/cards/KivoResourceDefinition.h"
#include "engine/render/Texture.h"
#include "engine/scene/Reflect.h"

// backgroundAsset is left out because it is only a runtime cache filled from background.
REFLECT_STRUCT(KivoDailyChallengeTheme) {
    r.Field("month", &KivoDailyChallengeTheme::month);
    r.Field("background", &KivoDailyChallengeTheme::background);
}

REFLECT(KivoDailyChallengeThemeList) { r.Field("themes", &KivoDailyChallengeThemeList::themes); }

Shared<Texture> KivoDailyChallengeTheme::LoadBackgroundImage() {
    // Without a background definition the result is null; a load that gave null is tried again on
    // the next call.
    if (!backgroundAsset && background) backgroundAsset = background->LoadDefaultAsset();
    return backgroundAsset;
}

void KivoDailyChallengeTheme::UnloadBackgroundImage() { backgroundAsset = nullptr; }

// The pointer aims into the themes vector, so it dangles once that vector reallocates or is
// replaced.
KivoDailyChallengeTheme* KivoDailyChallengeThemeList::GetThemeForMonth(Month argMonth) {
    for (KivoDailyChallengeTheme& theme : themes)
        if (theme.month == argMonth) return &theme;
    return nullptr;
}
