/*
 * Assigns reward pictures to image slots in two passes, first by each slot's preferred reward type
 * and then from whatever is left over. Loaded textures are kept in loadedAssets until Unload,
 * which Load also runs first, so the two can be called repeatedly.
 */
#include "liveops/community/screens/KivoCommunityEventTextureLoader.h"

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/layout/AspectRatioFitter.h"

REFLECT_STRUCT(KivoCommunityEventTextureLoader) {
    r.Field("rawImages", &KivoCommunityEventTextureLoader::rawImages);
    r.Field("ratioFitters", &KivoCommunityEventTextureLoader::ratioFitters);
    r.Field("preferredRewardTypes", &KivoCommunityEventTextureLoader::preferredRewardTypes);
}

void KivoCommunityEventTextureLoader::Load(
    const std::vector<Shared<KivoCommunityEventResourceDefinition>>& definitions) {
    // Releases the previous pictures first; otherwise loadedAssets would keep growing and hold
    // them beside the new ones.
    Unload();
    std::vector<bool> used(definitions.size(), false);
    // Marks what it hands out, so no entry of the list is given to two slots; an empty result
    // means nothing suitable is left.
    auto takeFirst = [&](auto&& wanted) -> Shared<KivoCommunityEventResourceDefinition> {
        for (size_t i = 0; i < definitions.size(); ++i)
            if (definitions[i] && !used[i] && wanted(*definitions[i])) {
                used[i] = true;
                return definitions[i];
            }
        return {};
    };
    std::vector<Shared<KivoCommunityEventResourceDefinition>> ordered;
    // Preferences are settled before any fallback. With wanted types X, Y and definitions Y, Z,
    // slot 0 finds no X, slot 1 takes Y, and slot 0 later falls back to Z.
    for (KivoVisualCustomizationRewardType type : preferredRewardTypes)
        ordered.push_back(
            takeFirst([type](const KivoCommunityEventResourceDefinition& d) { return d.rewardType == type; }));
    for (size_t slot = 0; slot < rawImages.size(); ++slot) {
        Shared<KivoCommunityEventResourceDefinition> definition = slot < ordered.size() ? ordered[slot] : nullptr;
        if (!definition) definition = takeFirst([](const KivoCommunityEventResourceDefinition&) { return true; });
        if (!definition || !rawImages[slot]) continue;
        std::optional<KivoCommunityEventLoadedTexture> loaded = definition->LoadAsset();
        if (!loaded) continue;
        rawImages[slot]->setTexture(loaded->texture);
        // A slot without a fitter passes a ratio of 0.
        const float ratio = slot < ratioFitters.size() && ratioFitters[slot] ? ratioFitters[slot]->aspectRatio() : 0.0f;
        rawImages[slot]->setUvRect(definition->GetUVForAspectRatio(ratio));
        loadedAssets.push_back(std::move(*loaded));
    }
}

void KivoCommunityEventTextureLoader::Unload() {
    // The images are switched to white before the release, so they no longer refer to textures
    // that are being given back.
    for (const Ref<RawImage>& image : rawImages)
        if (image) image->setTexture(Texture::White());
    for (KivoCommunityEventLoadedTexture& loaded : loadedAssets) loaded.Release();
    loadedAssets.clear();
}

void KivoCommunityEventTextureLoader::ToggleVisibility(bool visible) {
    for (const Ref<RawImage>& image : rawImages)
        if (image) image->node().SetActive(visible);
}
