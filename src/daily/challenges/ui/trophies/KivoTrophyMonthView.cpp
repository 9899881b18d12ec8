/*
 * Shows one month's trophy by loading its sprites from asset bundles and giving them the material
 * of the trophy's colour. LoadTrophy is the centre: it reloads sprites only for a new month and
 * swaps materials only for a new colour, but applies tint, scale and frame visibility on each
 * call. The path helpers choose between seasonal and default names, depending on a switch in the
 * daily-challenge manager. Loaded handles gather in loadedAssets and are released when the month
 * changes or the view is destroyed.
 */
#include "daily/challenges/ui/trophies/KivoTrophyMonthView.h"

#include <array>

#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "engine/base/DateTime.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "util/assets/KivoAssetLoaders.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocKey.h"

REFLECT(KivoTrophyMonthViewData) {
    r.Field("bronzeMaterial", &KivoTrophyMonthViewData::bronzeMaterial).Required();
    r.Field("silverMaterial", &KivoTrophyMonthViewData::silverMaterial).Required();
    r.Field("goldMaterial", &KivoTrophyMonthViewData::goldMaterial).Required();
    r.Field("assetBundlePathFormat", &KivoTrophyMonthViewData::assetBundlePathFormat);
    r.Field("trophyFormat", &KivoTrophyMonthViewData::trophyFormat);
    r.Field("wreathFormat", &KivoTrophyMonthViewData::wreathFormat);
    r.Field("crownFormat", &KivoTrophyMonthViewData::crownFormat);
    r.Field("engineAssetDirectoryFormatPath", &KivoTrophyMonthViewData::engineAssetDirectoryFormatPath);
}

REFLECT(KivoTrophyMonthView) {
    r.OwnNode(false);
    r.Field("data", &KivoTrophyMonthView::data).Required();
    r.Field("disabledTint", &KivoTrophyMonthView::disabledTint);
    r.Field("disabledScale", &KivoTrophyMonthView::disabledScale);
    r.Field("trophyBG", &KivoTrophyMonthView::trophyBG);
    r.Field("wreathLeft", &KivoTrophyMonthView::wreathLeft);
    r.Field("wreathRight", &KivoTrophyMonthView::wreathRight);
    r.Field("crownTop", &KivoTrophyMonthView::crownTop);
    r.Field("trophyMain", &KivoTrophyMonthView::trophyMain).Required();
    r.Field("loadModeType", &KivoTrophyMonthView::loadModeType);
    // Accepts none or all four of the frame's images; a single wreath half, for example, counts 1
    // and is reported. LoadTrophy takes the two wreath halves as the sign that a frame exists, so
    // a background or crown without them would never be shown or hidden.
    r.Check([](const KivoTrophyMonthView& v, auto& problems) {
        const int frames =
            int(bool(v.trophyBG)) + int(bool(v.wreathLeft)) + int(bool(v.wreathRight)) + int(bool(v.crownTop));
        if (frames != 0 && frames != 4)
            problems.push_back("the background, both wreath halves and the crown go together");
    });
}

namespace {
// Both tables are indexed by month number minus one, so their entries must stay in calendar order.
constexpr std::array<const char*, 12> ABBREVIATIONS = {"jan", "feb", "mar", "apr", "may", "jun",
                                                       "jul", "aug", "sep", "oct", "nov", "dec"};
constexpr std::array<const char*, 12> FOLDERS = {"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};
constexpr const char* DEFAULT_ABBREVIATION = "def";
constexpr const char* DEFAULT_FOLDER = "Default";

constexpr LocKey::Kivo TROPHY_COLOR_BRONZE = LocKey::KivoKey("TROPHY_COLOR_BRONZE");
constexpr LocKey::Kivo TROPHY_COLOR_SILVER = LocKey::KivoKey("TROPHY_COLOR_SILVER");
constexpr LocKey::Kivo TROPHY_COLOR_GOLD = LocKey::KivoKey("TROPHY_COLOR_GOLD");

void Show(const Ref<Image>& image, bool on, const Color& tint) {
    if (!image) return;
    image->setEnabled(on);
    image->setColor(tint);
}
}  // namespace

bool KivoTrophyMonthView::HasWreath() const { return wreathLeft && wreathRight; }

// The range check also guards the table lookups: month 1 reads index 0 and month 12 reads index
// 11, while a number outside 1 to 12 falls back to the default names. So does a missing manager.
bool KivoTrophyMonthView::UseSeasonalIcons(Month monthId) {
    const int m = static_cast<int>(monthId);
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    return manager && manager->useSeasonalTrophyIcons && m >= 1 && m <= 12;
}

std::string KivoTrophyMonthView::GetTrophyImageMonthAbbreviation(Month monthId) const {
    return UseSeasonalIcons(monthId) ? ABBREVIATIONS[static_cast<size_t>(monthId) - 1] : DEFAULT_ABBREVIATION;
}

std::string KivoTrophyMonthView::GetMonthFoldername(Month monthId) {
    return UseSeasonalIcons(monthId) ? FOLDERS[static_cast<size_t>(monthId) - 1] : DEFAULT_FOLDER;
}

// Built from currMonth, not from an argument, so currMonth has to be set before a sprite is
// loaded.
std::string KivoTrophyMonthView::GetRelativeAssetBundlePathForCurrentMonth() const {
    return data ? Format(data->assetBundlePathFormat, GetTrophyImageMonthAbbreviation(currMonth)) : std::string();
}

// The image name arrives with its month already filled in, but the folder and the bundle come from
// currMonth. On failure the error is logged and the image keeps what it had.
void KivoTrophyMonthView::LoadSpriteIntoUIImage(Image& image, const std::string& imagePath) {
    if (imagePath.empty()) {
        Log::Error("Unable to load asset, asset path is empty");
        return;
    }
    if (!data) return;
    const std::string assetPath =
        Format(data->engineAssetDirectoryFormatPath, GetMonthFoldername(currMonth), imagePath);
    const std::string bundlePath = GetRelativeAssetBundlePathForCurrentMonth();
    auto handle = KivoAssetBundleAssetLoader::LoadAsset<Sprite>(bundlePath, assetPath);
    if (!handle || !handle->asset()) {
        // A handle without an asset never reaches loadedAssets, so CleanupMemory would not find
        // it; it has to be unloaded here.
        if (handle) handle->Unload();
        Log::Error(Format("Unable to load asset: {0} out of asset bundle {1}", assetPath, bundlePath));
        return;
    }
    image.setSprite(handle->asset());
    image.SetNativeSize();
    // The handle is kept as long as the sprite is on show, since unloading it is what gives the
    // asset back.
    loadedAssets.push_back(std::move(handle));
}

// Releases the handles but leaves the images alone; LoadTrophy goes on to load the new month's
// sprites right after.
void KivoTrophyMonthView::CleanupMemory() {
    for (auto& handle : loadedAssets)
        if (handle) handle->Unload();
    loadedAssets.clear();
}

// The parts are independent: calling again with the same month and colour but disabled set loads
// nothing and changes only the tint and the scale.
void KivoTrophyMonthView::LoadTrophy(Month month, TrophyType trophyColor, bool withWreath, bool disabled) {
    const bool wreath = HasWreath();
    if (firstLoad || month != currMonth) {
        const std::string abbreviation = GetTrophyImageMonthAbbreviation(month);
        CleanupMemory();
        // Must come before the loads below, which read currMonth for their folder and bundle; set
        // later, they would look for the new month's image in the old month's place.
        currMonth = month;
        if (data && trophyMain) LoadSpriteIntoUIImage(*trophyMain, Format(data->trophyFormat, abbreviation));
        if (data && wreath) {
            LoadSpriteIntoUIImage(*wreathLeft, Format(data->wreathFormat, abbreviation));
            // Both halves use the same picture, each through a handle of its own.
            LoadSpriteIntoUIImage(*wreathRight, Format(data->wreathFormat, abbreviation));
            if (crownTop) LoadSpriteIntoUIImage(*crownTop, Format(data->crownFormat, abbreviation));
        }
    }
    if (firstLoad || trophyColor != currTrophyColor) {
        Shared<Material> material;
        if (data) {
            // Gold and bronze are picked by name and anything else gets silver, Invalid included.
            material = trophyColor == TrophyType::Gold     ? data->goldMaterial
                       : trophyColor == TrophyType::Bronze ? data->bronzeMaterial
                                                           : data->silverMaterial;
        }
        if (trophyMain) trophyMain->setMaterial(material);
        if (wreath) {
            wreathLeft->setMaterial(material);
            wreathRight->setMaterial(material);
            if (crownTop) crownTop->setMaterial(material);
        }
        currTrophyColor = trophyColor;
    }
    isDisabled_ = disabled;
    const Color tint = disabled ? disabledTint : Color::white();

    Transform& t = transform();
    // Taken once, before any shrinking. Scaling from this value keeps repeated calls from adding
    // up: an initial 2 with a disabledScale of 0.5 gives 1 every time, not 1 and then 0.5, and
    // enabling restores 2.
    if (firstLoad) initialScale = Vector2(t.localScale().x, t.localScale().y);
    Vector2 scale = initialScale;
    if (disabled) scale = Vector2(scale.x * disabledScale.x, scale.y * disabledScale.y);
    t.setLocalScale(Vector3(scale.x, scale.y, 0));

    if (trophyMain) trophyMain->setColor(tint);
    if (wreath) {
        // Remembered so that OnEnabled can ask for the same frame again.
        wreathVisible_ = withWreath;
        Show(wreathLeft, withWreath, tint);
        Show(wreathRight, withWreath, tint);
        Show(trophyBG, withWreath, tint);
        Show(crownTop, withWreath, tint);
    }
    // Cleared last, because the sprite, material and scale steps above each test it.
    firstLoad = false;
}

KivoTrophyMonthView::TrophyType KivoTrophyMonthView::ConvertTrophyTypeToViewType(
    KivoDailyChallengeTrophyType trophyType) {
    switch (trophyType) {
        case KivoDailyChallengeTrophyType::Bronze:
        case KivoDailyChallengeTrophyType::Silver:
        case KivoDailyChallengeTrophyType::Gold:
            // The cast keeps the number, so the three colours must have the same values in both
            // enums: 1, 2 and 3.
            return static_cast<TrophyType>(static_cast<int>(trophyType));
        default:
            Log::Error(Format("Unable to convert KivoDailyChallengeTrophyType {0}", static_cast<int>(trophyType)));
            return TrophyType::Invalid;
    }
}

KivoTrophyMonthView::TrophyType KivoTrophyMonthView::ConvertTrophyImageToViewTime(TrophyImages trophyImage) {
    switch (trophyImage) {
        case TrophyImages::Bronze:
        case TrophyImages::Silver:
        case TrophyImages::Gold:
            // TrophyImages runs one ahead of TrophyType: Bronze has to be 2 there to become 1
            // here, and Gold 4 to become 3.
            return static_cast<TrophyType>(static_cast<int>(trophyImage) - 1);
        default:
            Log::Error(Format("Unable to convert KivoDailyChallengeTrophyType {0}", static_cast<int>(trophyImage)));
            return TrophyType::Invalid;
    }
}

std::string KivoTrophyMonthView::GetNameForTrophyType(TrophyType trophyType) {
    switch (trophyType) {
        case TrophyType::Bronze:
            return KivoLocalization::Get(TROPHY_COLOR_BRONZE);
        case TrophyType::Silver:
            return KivoLocalization::Get(TROPHY_COLOR_SILVER);
        case TrophyType::Gold:
            return KivoLocalization::Get(TROPHY_COLOR_GOLD);
        default:
            Log::Error(Format("Unable to get localization key for TrophyType {0}.", static_cast<int>(trophyType)));
            return {};
    }
}

void KivoTrophyMonthView::OnEnabled() {
    Super::OnEnabled();
    // In Script mode nothing is loaded until LoadTrophy is called from outside. The other modes
    // load here with the colour, frame and disabled state last used.
    if (loadModeType == PlayModeLoadMode::Script) return;
    if (loadModeType == PlayModeLoadMode::LoadConfigWithCurrentMonthOnEnable)
        currMonth = static_cast<Month>(DateTime::Now().month());
    const Month month = currMonth;
    // The month just set must still count as a change on the first load.
    LoadTrophy(month, currTrophyColor, wreathVisible_, isDisabled_);
}

void KivoTrophyMonthView::OnDestroyed() {
    // The last month's handles are still held at this point, since LoadTrophy releases them only
    // when the month changes.
    CleanupMemory();
    Super::OnDestroyed();
}
