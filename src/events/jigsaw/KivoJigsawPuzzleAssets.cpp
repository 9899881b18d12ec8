#include "events/jigsaw/KivoJigsawPuzzleAssets.h"

#include <vector>

#include "core/logging/KivoLogger.h"
#include "engine/base/StaticReset.h"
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

namespace {
// The weeks' puzzles show the same few pictures, and each keeps its icon for as long as the
// definitions live: an icon already made from the same window of the same picture with the same
// material is taken instead of drawn again, so that the icons of past weeks do not add up.
struct MadeIcon {
    WeakShared<Texture> picture;
    bool ownMaterial = false;  // false: the one loaded on first use
    WeakShared<Material> material;
    Rect window;
    WeakShared<Sprite> icon;
};

std::vector<MadeIcon>& MadeIcons() {
    static std::vector<MadeIcon> icons;
    return icons;
}

const StaticReset::Registration resetMadeIcons{[] { MadeIcons().clear(); }};

bool Matches(const MadeIcon& made, const Shared<Texture>& picture, const Shared<Material>& material,
             const Rect& window) {
    return made.window == window && made.ownMaterial == bool(material) && made.picture.lock().get() == picture.get() &&
           (!material || made.material.lock().get() == material.get());
}
}  // namespace

Shared<Sprite> KivoJigsawPuzzleAssets::eventIcon() const {
    if (_eventIcon) return _eventIcon;
    Shared<Texture> picture = puzzleImage();
    if (!picture) return _eventIcon;
    const Shared<Material> material = eventIconMaterial;
    std::vector<MadeIcon>& made = MadeIcons();
    for (const MadeIcon& m : made)
        if (Matches(m, picture, material, iconUVRect))
            if (Shared<Sprite> icon = m.icon.lock()) return _eventIcon = icon;
    Shared<Texture> icon = RenderEventIcon(picture, iconUVRect);
    if (!icon) return _eventIcon;
    _eventIcon = Sprite::Create(icon);
    std::erase_if(made, [](const MadeIcon& m) { return m.icon.expired() || m.picture.expired(); });
    made.push_back({WeakShared<Texture>(picture), bool(material), WeakShared<Material>(material), iconUVRect,
                    WeakShared<Sprite>(_eventIcon)});
    return _eventIcon;
}
