/*
 * Registers the definitions and tints of the two header decorations and fetches each sprite
 * through its definition.
 */
#include "goals/objective/KivoObjectiveHeaderTheme.h"

#include "engine/render/Sprite.h"

// The two resource holders are not registered, since the getters fill them at run time from the
// definitions beside them.
REFLECT(KivoObjectiveHeaderTheme) {
    using T = KivoObjectiveHeaderTheme;
    r.Field("headerDecorationLeftResourceDefinition", &T::headerDecorationLeftResourceDefinition);
    r.Field("headerDecorationRightResourceDefinition", &T::headerDecorationRightResourceDefinition);
    r.Field("leftHeaderDecorationColor", &T::leftHeaderDecorationColor);
    r.Field("rightHeaderDecorationColor", &T::rightHeaderDecorationColor);
}

Shared<Sprite> KivoObjectiveHeaderTheme::headerDecorationLeft() {
    return headerDecorationLeftResource.GetAsset(&headerDecorationLeftResourceDefinition);
}

Shared<Sprite> KivoObjectiveHeaderTheme::headerDecorationRight() {
    return headerDecorationRightResource.GetAsset(&headerDecorationRightResourceDefinition);
}
