#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "connected/crosspromo/KivoCrossPromoConfig.h"
#include "engine/base/DateTime.h"
#include "engine/base/Shared.h"

class KivoCrossPromoCreativeData;
class KivoWebImageCache;
class Texture;
template <class T>
class KivoFileLoadAsset;

/// A dated popup promotion built from its document entry. Without an image cache nothing is
/// downloaded: such copies serve only to compare a new document with the active promotions.
class KivoCrossPromoGetXData {
  public:
    static constexpr int64_t MAX_CREATIVE_SIZE = 1500000;

    std::string id;
    std::string analyticsAppName;
    std::string titleText;
    std::string descriptionText;
    DateTime dateStart;
    DateTime dateEnd;
    std::string imageUrl;
    std::string getButtonLabel;
    std::string cancelButtonLabel;
    std::string androidBundleId;
    std::string qnxImpressionUrl;
    std::string qnxDismissUrl;
    std::string qnxClickUrl;
    std::string kochavaAttribution;
    int64_t iOsStoreId = 0;
    std::string iOsAppUrl;
    std::string androidStoreUrl;
    std::string specialTags;
    Shared<KivoCrossPromoCreativeData> creative;
    std::string imageCacheFilepath;
    std::unique_ptr<KivoFileLoadAsset<Texture>> imageTextureAsset;
    KivoSKAdNetworkValues skAdNetwork;
    std::string skAdNetworkParamsJson;

    /// An invalid entry or any failure leaves `id` empty.
    KivoCrossPromoGetXData(const std::optional<GetXPromoJsonObject>& json, KivoWebImageCache* imageCache);
    ~KivoCrossPromoGetXData();

    bool isValid() const { return !id.empty(); }
    bool GetIsGetXPromoInstalled() const;
    Shared<Texture> LoadImageTexture();
    void UnloadResources();
    void NavigateToStorePage();
    std::string GetSKAdNetworkParamsJson() const { return skAdNetwork.ToJson(); }
    bool ValidSKAdNetworkParams() const { return skAdNetwork.AllSet(); }
    /// A changed nonce, campaign, time stamp, signature or creative alone is not significant.
    bool HasSignificantDifference(const KivoCrossPromoGetXData* other) const;
    std::string ToString() const;
};
