// The custom-photo framing screens and the built-avatar selector, for `show` and the tour.
#include "DriveShow.h"

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/DesktopPlugins.h"

#include "connected/dlc/KivoDynamicContentBackgroundDefinition.h"
#include "connected/dlc/KivoDynamicContentManager.h"
#include "engine/base/Format.h"
#include "util/core/KivoUtil.h"
#include "util/web/KivoWebImageCache.h"

#include "engine/host/Application.h"
#include "engine/render/Texture.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Resources.h"
#include "social/avatars/TavoOnlineAvatarData.h"
#include "social/avatars/TavoOnlineAvatarDefinitions.h"
#include "ui/avatars/TavoOnlineAvatarSelector.h"
#include "ui/customise/KivoCustomImagePreview.h"
#include "ui/customise/KivoCustomImageRepositioner.h"
#include "ui/customise/KivoCustomizePicker.h"
#include "ui/customise/KivoImagePickerHandler.h"
#include "ui/manager/KivoUIManager.h"

namespace {
/// A folder of the user's, outside the app's data, removed at the end.
struct TempFolder {
    std::string path =
        (std::filesystem::temp_directory_path() / ("corvane-drive-photo-" + std::to_string(std::random_device{}())))
            .string();
    TempFolder() { std::filesystem::create_directories(path); }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

/// A picked photo as the device would hand it over: a copy in the app's cache folder.
bool SamplePick(DriveShowContext& c, KivoImagePickerResults& picked) {
    Shared<Texture> photo = Resources::Load<Texture>("art/ui/customise/sample_photo");
    const std::string cache = Application::temporaryCachePath();
    if (!photo || cache.empty()) return c.Fail("no sample photo or no data folder");
    const std::string preview = cache + "/temp_raw_image_preview.png";
    if (!photo->SavePNG(preview)) return c.Fail("the sample photo cannot be copied");
    picked.pickedFiles = {"file://" + cache + "/temp_raw_image.png", "file://" + preview};
    picked.previewTexture = Texture::Load(preview);
    return picked.previewTexture || c.Fail("the copied photo cannot be read");
}
constexpr int kSampleBackgroundId = 9001;
constexpr const char* kSampleThumbUrl = "https://sample.invalid/dlc/harbour_thumb.png";
constexpr const char* kSampleFullUrl = "https://sample.invalid/dlc/harbour.png";
constexpr const char* kSamplePromoUrl = "https://sample.invalid/dlc/harbour_promo.png";

/// Puts a baked picture into the downloadable-content cache as if it had been fetched from `url`.
bool CacheSample(DriveShowContext& c, KivoWebImageCache& cache, const char* art, const std::string& url) {
    std::optional<std::string> picture = Resources::FindFileWithExtension(art, ".png");
    if (!picture) return c.Fail(std::string("not baked: ") + art);
    const std::string name = KivoWebImageCache::FileNameForUrl(url);
    std::filesystem::copy_file(*picture, std::filesystem::path(cache.cacheDirectoryFilepath) / name,
                               std::filesystem::copy_options::overwrite_existing);
    if (!cache.completedDownloads.Contains(name)) cache.completedDownloads.Add(name);
    return true;
}

/// The shipped game asks no content server, so a sample manifest of one background stands in, as if it
/// had arrived at an earlier start, with a promotion of it; with `downloaded` its full picture is in
/// the cache too.
Shared<KivoDynamicContentBackgroundDefinition> LoadSampleManifest(DriveShowContext& c, bool downloaded) {
    Ref<KivoDynamicContentManager> manager = KivoDynamicContentManager::instance();
    if (!manager || !manager->dlcImageCache) {
        c.Fail("the app has no downloadable-content manager");
        return {};
    }
    KivoWebImageCache& cache = *manager->dlcImageCache;
    if (!CacheSample(c, cache, "art/ui/customise/sample_table_thumb", kSampleThumbUrl)) return {};
    if (downloaded && !CacheSample(c, cache, "art/ui/customise/sample_table", kSampleFullUrl)) return {};
    if (!CacheSample(c, cache, "art/ui/customise/sample_table_thumb", kSamplePromoUrl)) return {};
    std::ofstream(manager->localManifestPath, std::ios::binary)
        << Format(R"({{"promotions":[{{"promoId":"harbour","popupMinDate":"2000-01-01T00:00:00",)"
                  R"("popupMaxDate":"2100-01-01T00:00:00","popupTitle":"A new table: Harbour",)"
                  R"("popupBody":"Dusk-blue cloth under fine gold fans. Download it from the table backgrounds.",)"
                  R"("popupImage":"{3}","badgeSettings":true,"targetBackgrounds":[{0}]}}],)"
                  R"("backgrounds":[{{"name":"Harbour","uniqueId":{0},"thumbnailImage":"{1}",)"
                  R"("isActive":true,"displayOrder":-1,"mainAsset":{{"asset1x":"{2}"}},"scaleMode":"Crop",)"
                  R"("rotationMode":"DontRotate","portraitCropMode":"Center",)"
                  R"("cropPortrait":{{"xOffset":0,"yOffset":0,"xScale":1,"yScale":1}},"landscapeCropMode":"Center",)"
                  R"("cropLandscape":{{"xOffset":0,"yOffset":0,"xScale":1,"yScale":1}}}}]}})",
                  kSampleBackgroundId, kSampleThumbUrl, kSampleFullUrl, kSamplePromoUrl);
    manager->lastManifestMd5 = KivoUtil::CalcMD5FromFile(manager->localManifestPath);
    manager->downloadedBgIds.clear();
    if (downloaded) manager->downloadedBgIds.push_back(kSampleBackgroundId);
    if (!manager->LoadLocalManifest() || manager->dynamicBackgrounds.empty()) {
        c.Fail("the sample manifest was not read");
        return {};
    }
    c.frames(2);
    Shared<KivoDynamicContentBackgroundDefinition> bg = manager->dynamicBackgrounds.front();
    // As a finished download leaves it; the game does not tick the manager that would follow it.
    if (downloaded) {
        bg->hasDownloader = false;
        bg->downloader = {};
        bg->_shouldShowTapToView = true;
    }
    return bg;
}
}  // namespace

// A background from the content server in the picker: offered for download, or (variant "downloaded")
// fetched and waiting to be viewed. It sits first in the backgrounds, after the add-photo tile.
CORVANE_DRIVE_SHOW_VARIANTS(downloadedBackground, "customise", "", "wait 5\npages", {"downloaded"},
                            [](DriveShowContext& c) {
                                auto ui = KivoUIManager::instance();
                                if (!ui) return c.Fail("the app has no UI manager");
                                if (!LoadSampleManifest(c, c.variant == "downloaded")) return false;
                                KivoCustomizePickerController* picker = ui->ShowThemesPickerMenu(
                                    0, static_cast<int32_t>(KivoCustomizePicker::CustomizationType::Backgrounds), {},
                                    {}, {});
                                if (!picker) return c.Fail("the customise picker did not open");
                                c.frames(30);
                                return true;
                            });

// The start-up promotion of a new background; its Customize opens the picker at that background.
CORVANE_DRIVE_SHOW(downloadedBackgroundPromo, "customise", "", "wait 5\npages", [](DriveShowContext& c) {
    if (!LoadSampleManifest(c, false)) return false;
    Ref<KivoDynamicContentManager> manager = KivoDynamicContentManager::instance();
    manager->seenPromos.clear();
    if (!manager->AttemptToShowDlcPromo()) return c.Fail("the promotion did not show");
    c.frames(30);
    return true;
});

// The variant "picked" goes the user's way: the backgrounds' add-photo tile, the device's picker
// answered by a photo dropped on the window, then the preview.
CORVANE_DRIVE_SHOW_VARIANTS(customPhotoPreview, "customise", "", "", {"picked"}, [](DriveShowContext& c) {
    auto ui = KivoUIManager::instance();
    if (!ui) return c.Fail("the app has no UI manager");
    if (c.variant == "picked") {
        KivoCustomizePickerController* picker = ui->ShowThemesPickerMenu(
            0, static_cast<int32_t>(KivoCustomizePicker::CustomizationType::Backgrounds), {}, {}, {});
        if (!picker) return c.Fail("the customise picker did not open");
        c.frames(30);
        picker->OnCustomImageButtonPressed();
        Shared<Texture> photo = Resources::Load<Texture>("art/ui/customise/sample_photo");
        TempFolder user;
        const std::string own = (std::filesystem::path(user.path) / "holiday.png").string();
        if (!photo || !photo->SavePNG(own)) return c.Fail("no sample photo to drop");
        DesktopPlugins::OnFileDropped(own);
        c.frames(10);
        if (!ui->IsViewTypeDisplayed(KivoCustomImagePreviewController::StaticType()))
            return c.Fail("the dropped photo did not reach the preview");
        c.out["ownPhotoKept"] = std::filesystem::exists(own);
        return true;
    }
    KivoImagePickerResults picked;
    if (!SamplePick(c, picked)) return false;
    return ui->ShowCustomBackgroundImagePreview(picked, {}) != nullptr || c.Fail("the preview did not open");
});

CORVANE_DRIVE_SHOW(customCardBackFraming, "customise", "", "", [](DriveShowContext& c) {
    auto ui = KivoUIManager::instance();
    if (!ui) return c.Fail("the app has no UI manager");
    KivoImagePickerResults picked;
    if (!SamplePick(c, picked)) return false;
    return ui->ShowCustomCardBackImagePreview(picked, {}) != nullptr || c.Fail("the repositioner did not open");
});

// Present and not shown in this game: opened here with the shipped catalogue of parts.
CORVANE_DRIVE_SHOW(onlineAvatarSelector, "social", "", "wait 5\npages", [](DriveShowContext& c) {
    auto ui = KivoUIManager::instance();
    if (!ui) return c.Fail("the app has no UI manager");
    auto catalogue = DataAsset::Load<TavoOnlineAvatarDefinitions>("data/social/avatars/OnlineAvatarDefinitions");
    if (!catalogue) return c.Fail("no built-avatar catalogue");
    auto* selector =
        ui->InstantiateMultiLayoutUI<TavoOnlineAvatarSelectorController>("ui/avatars/OnlineAvatarSelector");
    if (!selector) return c.Fail("the selector did not open");
    selector->SetOnBackButtonPressed([selector = Ref<TavoOnlineAvatarSelectorController>(selector)] {
        if (auto ui = KivoUIManager::instance(); ui && selector) ui->DismissView(selector.get());
    });
    selector->SetOnDoneButtonPressed(
        [selector = Ref<TavoOnlineAvatarSelectorController>(selector)](Shared<TavoOnlineAvatarData>) {
            if (auto ui = KivoUIManager::instance(); ui && selector) ui->DismissView(selector.get());
        });
    selector->LoadWithAvatarDefinitions(catalogue.get());
    TavoOnlineAvatarData user;
    user.baseId = 3;
    user.hairstyleId = 104;
    user.hairColorId = 206;
    user.overlayId = 303;
    user.hatId = 2001;
    selector->SetSelections(&user, catalogue.get());
    selector->SetCloseButtonVisible(true);
    ui->ShowView(selector);
    c.out["catalogue"] = "data/social/avatars/OnlineAvatarDefinitions";
    return true;
});
