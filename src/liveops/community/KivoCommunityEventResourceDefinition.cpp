/*
 * Ties a community reward to the customisation option it unlocks and fetches the picture that
 * stands for it. The picture comes either from a resource path, with a handle that has to be
 * unloaded, or from the option itself, with no handle; the loaded-texture holder covers both cases
 * and unloads in its destructor. Unlocking goes through the visual reward registry and does
 * nothing when the registry or the option is absent.
 */
#include "liveops/community/KivoCommunityEventResourceDefinition.h"

#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/cards/KivoResourceDefinition.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/Format.h"
#include "engine/render/Texture.h"
#include "goals/rewards/KivoVisualCustomizationReward.h"
#include "goals/rewards/KivoVisualCustomizationUnlockableRewards.h"
#include "ui/views/KivoUIManagerBase.h"
#include "util/assets/KivoAsset.h"
#include "util/assets/KivoAssetLoaders.h"

KivoCommunityEventLoadedTexture::KivoCommunityEventLoadedTexture() = default;
// Moving leaves the source's handle null, so the source's destructor unloads nothing and the load
// is released once, by the new holder.
KivoCommunityEventLoadedTexture::KivoCommunityEventLoadedTexture(KivoCommunityEventLoadedTexture&&) noexcept = default;
KivoCommunityEventLoadedTexture& KivoCommunityEventLoadedTexture::operator=(
    KivoCommunityEventLoadedTexture&&) noexcept = default;
KivoCommunityEventLoadedTexture::~KivoCommunityEventLoadedTexture() { Release(); }

// A second call finds no handle and unloads nothing. A picture taken from the option never had
// one, so only the texture reference is dropped.
void KivoCommunityEventLoadedTexture::Release() {
    if (handle) handle->Unload();
    handle.reset();
    texture = {};
}

KivoCommunityEventResourceDefinition::KivoCommunityEventResourceDefinition(Shared<KivoResourceDefinition> option,
                                                                           KivoVisualCustomizationRewardType type,
                                                                           std::string path)
    : rewardType(type), resource(std::move(option)), optionalResourcesPathName(std::move(path)) {}

void KivoCommunityEventResourceDefinition::UnlockResource() {
    KivoVisualCustomizationUnlockableRewards* registry = KivoVisualCustomizationUnlockableRewards::GameInstance();
    if (!registry || !resource) return;
    // The rewards view unlocks the completed tiers' rewards each time it opens; unlocking one again
    // would mark an option the player has already looked at as new once more.
    const std::string id = std::to_string(resource->UniqueId());
    // The check and the unlock use the same type and id, so they speak of the same reward. If no
    // reward can be created for the check, the unlock is still attempted.
    if (Shared<KivoDynamicReward> reward = KivoDynamicReward::CreateReward(rewardType, id);
        reward && registry->IsRewardUnlocked(*reward))
        return;
    registry->AttemptToUnlockDynamicReward(rewardType, id);
}

std::optional<KivoCommunityEventLoadedTexture> KivoCommunityEventResourceDefinition::LoadAsset() {
    if (!optionalResourcesPathName.empty()) {
        // The path comes from the ad parameters: only the content's own resources are read.
        auto handle = KivoResourcesAssetLoader::LoadAsset<Texture>(optionalResourcesPathName, false);
        // A path that fails to load ends here with none; the option's own picture is not tried in
        // its place.
        if (!handle || !handle->asset()) return std::nullopt;
        KivoCommunityEventLoadedTexture loaded;
        // Read the texture before the handle is moved away: afterwards the local handle is null.
        loaded.texture = handle->asset();
        loaded.handle = std::move(handle);
        return loaded;
    }
    if (!resource) return std::nullopt;
    // The names depend on the current screen orientation, and only the first one is used.
    std::vector<std::string> names =
        resource->GetCustomizationUIAssetNames(KivoUIManagerBase::currentLayout().orientation);
    if (names.empty()) return std::nullopt;
    Shared<Texture> texture = resource->LoadAsset(names[0]);
    if (!texture) {
        KivoLogger::LogError(
            Format("KivoCommunityEventRewardItemView - Unable to load the image {0} from AssetBundlePath {1}", names[0],
                   resource->GetRelativeAssetBundlePath()));
        return std::nullopt;
    }
    KivoCommunityEventLoadedTexture loaded;
    loaded.texture = std::move(texture);
    return loaded;
}

// Only a background option with a positive ratio gets a cropped area. Any other option, a missing
// one, or a ratio of zero or less gives the whole texture, from 0,0 to 1,1.
Rect KivoCommunityEventResourceDefinition::GetUVForAspectRatio(float aspectRatio) const {
    if (aspectRatio > 0)
        if (auto* background = dynamic_cast<const KivoBackgroundDefinition*>(resource.get()))
            return background->GetUVRectForThumbnailsAspectRatio(aspectRatio);
    return Rect(0, 0, 1, 1);
}
