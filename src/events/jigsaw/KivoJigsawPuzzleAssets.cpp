#include "events/jigsaw/KivoJigsawPuzzleAssets.h"

#include "core/logging/KivoLogger.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

REFLECT(KivoJigsawPuzzleAssets) {
    using T = KivoJigsawPuzzleAssets;
    r.Field("puzzleImageResourceDefinition", &T::puzzleImageResourceDefinition);
    r.Field("puzzleThumbnailResourceDefinition", &T::puzzleThumbnailResourceDefinition);
    r.Field("iconUVRect", &T::iconUVRect);
    r.Field("badgeCollectionOnly", &T::badgeCollectionOnly);
    r.Field("eventIconMaterial", &T::eventIconMaterial);
    r.Field("puzzlePreviewMaterial", &T::puzzlePreviewMaterial);
}

Shared<Texture> KivoJigsawPuzzleAssets::puzzleImage() const {
    if (puzzleImageResourceDefinition.IsSet()) return puzzleImageResource.GetAsset(&puzzleImageResourceDefinition);
    KivoLogger::LogError("Attempted to load full puzzle image for " + name() +
                         " when it was not available. Using puzzle thumbnail as fallback.");
    return ConvertSpriteToTexture(puzzleThumbnail());
}

Shared<Sprite> KivoJigsawPuzzleAssets::puzzleThumbnail() const {
    return puzzleThumbnailResource.GetAsset(&puzzleThumbnailResourceDefinition);
}

Shared<Sprite> KivoJigsawPuzzleAssets::eventIcon() const {
    if (_eventIcon) return _eventIcon;
    Shared<Texture> icon = RenderEventIcon(puzzleImage(), iconUVRect);
    if (icon) _eventIcon = Sprite::Create(icon);
    return _eventIcon;
}
