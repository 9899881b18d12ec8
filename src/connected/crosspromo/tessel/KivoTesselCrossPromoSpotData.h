#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Shared.h"
#include "engine/render/Texture.h"
#include "engine/scene/DataAsset.h"
#include "util/assets/KivoAssetDefinitions.h"

enum class TesselCrossPromoEntryPoint : int32_t { Popup = 0, ResultsTray = 1 };
ENUM_NAMES(TesselCrossPromoEntryPoint, Popup, ResultsTray)

/// One app of the Tessel edition's fixed promotion list: a title, an icon from an asset bundle and
/// a store page for each place it is shown. Nothing is downloaded or tracked.
class KivoTesselCrossPromoSpotData : public DataAsset {
    CORVANE_OBJECT(KivoTesselCrossPromoSpotData, DataAsset)
  public:
    std::string appTitle;
    KivoAssetBundleTextureResourceDefinition appIconResourceDefinition;
    KivoAssetBundleResource<Texture> appIconResource;
    std::string popupURL;
    std::string resultsTrayURL;
    int64_t appleStoreID = 0;

    bool IsValid() const;
    Shared<Texture> GetImageTexture();
    virtual std::string GetAppTitle() const { return appTitle; }
    int64_t GetAppStoreID() const { return appleStoreID; }
    /// False, with a logged error, when that entry point has no address.
    bool OpenStorePageBrowser(TesselCrossPromoEntryPoint entryPoint) const;
    bool OpenStorePageOverlay() const;
};

/// The Tessel edition's app lists: the results tray's and the popup's.
class KivoTesselCrossPromoConfig : public DataAsset {
    CORVANE_OBJECT(KivoTesselCrossPromoConfig, DataAsset)
  public:
    std::vector<Shared<KivoTesselCrossPromoSpotData>> crossPromoTrayAppDataList;
    std::vector<Shared<KivoTesselCrossPromoSpotData>> crossPromoPopupAppDataList;
};
