#pragma once
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "goals/rewards/KivoVisualCustomizationReward.h"

class KivoResourceDefinition;
class Texture;
template <class T>
class KivoAsset;

/// A reward's picture as loaded: a counted handle for a resource path, or the option's own picture.
struct KivoCommunityEventLoadedTexture {
    Shared<Texture> texture;
    std::unique_ptr<KivoAsset<Texture>> handle;

    KivoCommunityEventLoadedTexture();
    KivoCommunityEventLoadedTexture(KivoCommunityEventLoadedTexture&&) noexcept;
    KivoCommunityEventLoadedTexture& operator=(KivoCommunityEventLoadedTexture&&) noexcept;
    ~KivoCommunityEventLoadedTexture();
    /// Releases the handle, if any.
    void Release();
};

/// A community reward tied to the customisation option it unlocks.
class KivoCommunityEventResourceDefinition {
  public:
    KivoVisualCustomizationRewardType rewardType = KivoVisualCustomizationRewardType::CardBack;
    Shared<KivoResourceDefinition> resource;
    std::string optionalResourcesPathName;

    KivoCommunityEventResourceDefinition(Shared<KivoResourceDefinition> option, KivoVisualCustomizationRewardType type,
                                         std::string path);

    /// Records the option as a dynamic reward in the visual reward registry.
    void UnlockResource();
    const Shared<KivoResourceDefinition>& GetResourceDefinition() const { return resource; }
    /// The picture at the resource path (only inside the content), else the option's own; none
    /// when it does not load.
    std::optional<KivoCommunityEventLoadedTexture> LoadAsset();
    Rect GetUVForAspectRatio(float aspectRatio) const;
};
