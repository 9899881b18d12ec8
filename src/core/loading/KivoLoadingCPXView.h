#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/loading/KivoLoadingCPXDataStoreAccess.h"
#include "core/loading/KivoLoadingViewBase.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Reflect.h"
#include "util/assets/KivoAsset.h"

class Label;
class RawImage;
class Texture;

/// One avatar picture a cross-promotion view may show: a texture in an asset bundle.
struct KivoLoadingCPXAvatarAssetDefinition {
    CORVANE_STRUCT(KivoLoadingCPXAvatarAssetDefinition)
  public:
    std::string fileName;
    std::string assetBundleName;
};

/// The loading screen's advert for another of the maker's apps: a line naming this app and the
/// promoted one, the promoted app's icon and an avatar. What to promote was stored in the last run.
/// The loading-screen config shows an instance of the template under the loading canvas and asks
/// that instance, so the instance populates itself and records its own show time.
class KivoLoadingCPXView : public KivoLoadingViewBase {
    CORVANE_OBJECT(KivoLoadingCPXView, KivoLoadingViewBase)
  public:
    using AvatarAssetDefinition = KivoLoadingCPXAvatarAssetDefinition;

    static constexpr float MINIMUM_CPX_VIEW_TIME = 2.0f;
    static constexpr const char* NEXT_AVATAR_FILE_NAME_KEY = "LoadingScreen_nextAvatarFileName";
    static constexpr const char* NEXT_ASSET_BUNDLE_PATH_KEY = "LoadingScreen_nextAssetBundlePath";

    Ref<Label> textDescription;
    Ref<RawImage> rawImage;
    Ref<RawImage> rawAvatarImage;
    Shared<Texture> defaultAvatarTexture;
    std::vector<AvatarAssetDefinition> avatarAssetDefinitions;

    /// Set by a show; nothing here reads it.
    static bool HasViewBeenSeen;

    KivoLoadingCPXView();
    ~KivoLoadingCPXView() override;

    static void SetNextAvatar(const std::string& fileName, const std::string& bundlePath);
    /// The burst to show now: active (started, not ended), the earliest start, the first of equal
    /// starts; none when no burst is active.
    static const KivoLoadingCPXDataStoreAccess::BurstData* MostRelevantBurst(
        const KivoLoadingCPXDataStoreAccess::BurstContainer& container, const DateTime& now);

    KivoLoadingViewBase* ShowView(Transform& parent) override;
    bool ShouldDismissView() override;
    bool Populate(const KivoLoadingCPXDataStoreAccess::BurstContainer& container,
                  const KivoLoadingCPXDataStoreAccess::BurstData& burst);
    virtual Shared<Texture> GetAvatarTextureFromAssetBundle();

  protected:
    void OnDestroyed() override;

  private:
    void SetAvatar(Shared<Texture> texture);
    /// Real seconds since start-up at the show; negative before.
    float showTime_ = -1;
    std::unique_ptr<KivoAsset<Texture>> iconAsset_;
    std::unique_ptr<KivoAsset<Texture>> avatarAsset_;
};
