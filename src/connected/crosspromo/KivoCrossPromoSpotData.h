#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "connected/crosspromo/KivoCrossPromoConfig.h"
#include "engine/base/Shared.h"

class KivoCrossPromoCreativeData;
class KivoWebImageCache;
class Texture;
template <class T>
class KivoFileLoadAsset;

/// A promotion of a tray or of the results screen, built from its document entry: it starts its
/// image download, knows whether the promoted app is installed, and opens the app or its store.
class KivoCrossPromoSpotData {
  public:
    static constexpr int64_t MAX_CREATIVE_SIZE = 750000;

    int32_t id = 0;
    std::string titleText;
    std::string imageUrl;
    std::string qnxImpressionUrl;
    std::string qnxClickUrl;
    std::string kochavaAttribution;
    int64_t iOsStoreId = 0;
    std::string iOsAppUrl;
    std::string androidBundleId;
    std::string androidStoreUrl;
    std::string androidAppUrl;
    std::string analyticsAppName;
    bool sortToBackWhenInstalled = false;
    Shared<KivoCrossPromoCreativeData> creative;
    std::string imageCacheFilepath;
    std::unique_ptr<KivoFileLoadAsset<Texture>> imageTextureAsset;
    KivoSKAdNetworkValues skAdNetwork;
    std::string skAdNetworkParamsJson;
    bool appIsAlreadyInstalledOnClient = false;

    /// A missing or invalid entry gives an invalid record that downloads nothing.
    KivoCrossPromoSpotData(const std::optional<SpotPromoJsonObject>& json, KivoWebImageCache* imageCache);
    ~KivoCrossPromoSpotData();

    bool isValid() const { return isValid_; }
    bool IsPromoAppInstalled() const;
    /// Releases the previous texture first; none when the cached file does not load.
    Shared<Texture> LoadImageTexture();
    void UnloadResources();
    /// False when the store page needs a network that is not there.
    bool OpenAppOrNavigateToStorePage();
    std::string GetSKAdNetworkParamsJson() const { return skAdNetwork.ToJson(); }
    bool ValidSKAdNetworkParams() const { return skAdNetwork.AllSet(); }
    std::string ToString() const;

  private:
    bool isValid_ = false;
};
