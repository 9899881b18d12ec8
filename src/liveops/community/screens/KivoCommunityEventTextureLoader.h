#pragma once
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Reflect.h"
#include "goals/rewards/KivoVisualCustomizationReward.h"
#include "liveops/community/KivoCommunityEventResourceDefinition.h"

class AspectRatioFitter;
class RawImage;

/// Fills a view's picture slots with reward pictures, each slot preferring a kind of reward.
struct KivoCommunityEventTextureLoader {
    CORVANE_STRUCT(KivoCommunityEventTextureLoader)
  public:
    std::vector<Ref<RawImage>> rawImages;
    std::vector<Ref<AspectRatioFitter>> ratioFitters;
    std::vector<KivoVisualCustomizationRewardType> preferredRewardTypes;
    /// What the loader holds; none when nothing is loaded.
    std::vector<KivoCommunityEventLoadedTexture> loadedAssets;

    KivoCommunityEventTextureLoader() = default;
    KivoCommunityEventTextureLoader(const KivoCommunityEventTextureLoader& o)
        : rawImages(o.rawImages), ratioFitters(o.ratioFitters), preferredRewardTypes(o.preferredRewardTypes) {}
    KivoCommunityEventTextureLoader& operator=(const KivoCommunityEventTextureLoader& o) {
        rawImages = o.rawImages;
        ratioFitters = o.ratioFitters;
        preferredRewardTypes = o.preferredRewardTypes;
        return *this;
    }

    /// Entries may be none.
    void Load(const std::vector<Shared<KivoCommunityEventResourceDefinition>>& definitions);
    void Unload();
    void ToggleVisibility(bool visible);
};
