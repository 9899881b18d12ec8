/*
 * Works out which part of a background picture to show, finds and loads the user's own photos, and
 * builds the catalogue that the lookups read. LoadRuntimeDefinitions clones the authored entries
 * into the runtime lists and puts a photo item at the end of the card backs and of the
 * backgrounds. The photo items ask the disk each time whether their files exist, so they become
 * active or inactive without a rebuild. A photo that can't be loaded comes back as null.
 */
#include "cardtable/cards/KivoCustomizationOptions.h"

#include <filesystem>

#include "engine/base/Format.h"
#include "engine/host/Files.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "ui/views/KivoUIManagerBase.h"

namespace {

std::string PersistentPath(const std::string& name) {
    Files* files = Files::current();
    // Without a Files object the bare name is used, which the system resolves against the working
    // directory.
    return files ? files->PathOf(name) : name;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    // The error_code form answers false for a missing or unreachable path where the other form
    // could throw.
    return std::filesystem::is_regular_file(path, ec);
}

// Missing file, failed load and thrown std::exception all end as null, so callers have one case to
// test.
Shared<Texture> LoadPhoto(const std::string& path, const std::string& textureName) {
    if (!FileExists(path)) return nullptr;
    try {
        auto t = Texture::Load(path, false);
        if (!t) return nullptr;
        // Clamping keeps the opposite edge of the photo from bleeding in at the borders.
        t->setWrapMode(WrapMode::Clamp);
        t->name = textureName;
        return t;
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool InPortrait() {
    // Portrait is assumed until a UI manager exists; the layout is asked for after this check.
    if (!KivoUIManagerBase::instance()) return true;
    return KivoUIManagerBase::currentLayout().orientation != int32_t(LayoutOrientations::Landscape);
}

}  // namespace

// Backgrounds

float KivoBackgroundDefinition::GetPortraitCropOffset() const {
    // The answer is the share of the cut-away width that falls left of the visible window: none,
    // all or half.
    switch (horizontalJustification) {
        case BgPortraitCropMode::Left:
            return 0;
        case BgPortraitCropMode::Right:
            return 1;
        default:
            return 0.5f;
    }
}

float KivoBackgroundDefinition::GetLandscapeCropOffset() const {
    // Measured from the bottom, so 1 moves the window up to the top edge of the picture.
    switch (verticalJustification) {
        case BgLandscapeCropMode::Bottom:
            return 0;
        case BgLandscapeCropMode::Top:
            return 1;
        default:
            return 0.5f;
    }
}

// Both branches keep the proportions of a square picture. At aspect 2 with scales of 1, w is 1 and
// h is 0.5; centred, that gives Rect(0, 0.25, 1, 0.5). At aspect 0.5 the window is Rect(0.25, 0,
// 0.5, 1). An aspect of exactly 1 takes the portrait values.
Rect KivoBackgroundDefinition::GetUVRectForBackgroundAspectRatio(BgScaleMode mode, float aspect) const {
    if (mode == BgScaleMode::ScaleToFit) return Rect(0, 0, 1, 1);
    if (aspect > 1) {
        float w = 1 / xScaleLandscape, h = 1 / yScaleLandscape / aspect;
        // The crop offset is added to the justification and the sum isn't clamped; outside 0 to 1
        // the window leaves the picture.
        return Rect((1 - w) * (xCropPercentOffsetLandscape + GetPortraitCropOffset()),
                    (1 - h) * (yCropPercentOffsetLandscape + GetLandscapeCropOffset()), w, h);
    }
    float w = aspect / xScalePortrait, h = 1 / yScalePortrait;
    return Rect((1 - w) * (xCropPercentOffsetPortrait + GetPortraitCropOffset()),
                (1 - h) * (yCropPercentOffsetPortrait + GetLandscapeCropOffset()), w, h);
}

bool KivoBackgroundDefinition::RotateBackgroundIfNeeded(float width, float height, Transform* transformToRotate) const {
    const bool rotate = rotationMode == BgRotationMode::RotateInLandscape && width > height;
    // The angle is also set back to 0, so a transform turned earlier stands upright again. A null
    // transform just asks the question.
    if (transformToRotate) transformToRotate->setLocalEulerAngles({0, 0, rotate ? -90.0f : 0.0f});
    return rotate;
}

// The photo items

KivoCustomCardBackDefinition::KivoCustomCardBackDefinition() {
    name = "CustomCardBack";
    resourceName = "CustomBack";
    _uniqueId = CUSTOM_CARD_BACK_ID;
    _displayOrder = CUSTOM_CARD_BACK_ID;
    KivoCardLayoutDefinition any;  // matches every layout
    definitions.push_back(any);
}

std::string KivoCustomCardBackDefinition::GetCustomCardBackFilePath() {
    return PersistentPath(CUSTOM_CARD_BACK_FILE_NAME);
}

Shared<Texture> KivoCustomCardBackDefinition::LoadAsset(const std::string& path) {
    return LoadPhoto(path, resourceName);
}

bool KivoCustomCardBackDefinition::IsActive() const { return FileExists(GetCustomCardBackFilePath()); }

KivoCustomBackgroundDefinition::KivoCustomBackgroundDefinition() {
    name = "CustomBackground";
    _uniqueId = CUSTOM_BACKGROUND_ID;
    _displayOrder = CUSTOM_BACKGROUND_ID;
    // The whole photo is shown and never turned, as each orientation has a file of its own.
    scaleMode = BgScaleMode::ScaleToFit;
    rotationMode = BgRotationMode::DontRotate;
    horizontalJustification = BgPortraitCropMode::Center;
    verticalJustification = BgLandscapeCropMode::Center;
}

std::string KivoCustomBackgroundDefinition::GetPortraitName() {
    return PersistentPath(Format(CUSTOM_BACKGROUND_BASE_FILE_NAME, PORTRAIT_NAME));
}
std::string KivoCustomBackgroundDefinition::GetLandscapeName() {
    return PersistentPath(Format(CUSTOM_BACKGROUND_BASE_FILE_NAME, LANDSCAPE_NAME));
}
std::string KivoCustomBackgroundDefinition::GetPortraitThumbnailName() {
    // The inner Format makes "por_thumb", the outer one "CustomBackground_por_thumb.jpg".
    return PersistentPath(
        Format(CUSTOM_BACKGROUND_BASE_FILE_NAME, Format(CUSTOM_BACKGROUND_PREVIEW_BASE_FILE_NAME, PORTRAIT_NAME)));
}
std::string KivoCustomBackgroundDefinition::GetLandscapeThumbnailName() {
    return PersistentPath(
        Format(CUSTOM_BACKGROUND_BASE_FILE_NAME, Format(CUSTOM_BACKGROUND_PREVIEW_BASE_FILE_NAME, LANDSCAPE_NAME)));
}

std::string KivoCustomBackgroundDefinition::GetRelativeAssetBundlePath() const {
    return InPortrait() ? GetPortraitName() : GetLandscapeName();
}

std::vector<std::string> KivoCustomBackgroundDefinition::GetCustomizationUIAssetNames(int orientation) const {
    // Any value but Portrait gets the landscape thumbnail, whereas InPortrait treats any value but
    // Landscape as portrait.
    return {orientation == int(LayoutOrientations::Portrait) ? GetPortraitThumbnailName()
                                                             : GetLandscapeThumbnailName()};
}

Shared<Texture> KivoCustomBackgroundDefinition::LoadAsset(const std::string& fileName) {
    // Thumbnails are left out: noting one here would make ShouldReloadBackground believe the full
    // picture had been loaded.
    if (fileName.find("_thumb") == std::string::npos) lastLoadedFile = GetRelativeAssetBundlePath();
    // The stem drops folder and extension, so the texture is named for instance
    // "CustomBackground_ls".
    return LoadPhoto(fileName, std::filesystem::path(fileName).stem().string());
}

bool KivoCustomBackgroundDefinition::IsActive() const {
    // Both files are needed, since turning the device switches from one to the other.
    return FileExists(GetPortraitName()) && FileExists(GetLandscapeName());
}

// The catalogue

void KivoCustomizationOptions::LoadRuntimeDefinitions() {
    // The lists are rebuilt from nothing, so backgrounds put in by AddDynamicBackgrounds are lost
    // and must be added again afterwards. Cloning gives the runtime lists objects of their own,
    // separate from the authored entries.
    runTimeCardFaces.clear();
    for (auto& f : cardFaces)
        if (f) runTimeCardFaces.push_back(f->CloneAs<KivoCardFaceDefinition>());
    runTimeCardBacks.clear();
    for (auto& b : cardBacks)
        if (b) runTimeCardBacks.push_back(b->CloneAs<KivoCardBackDefinition>());
    runTimeCardBacks.push_back(MakeShared<KivoCustomCardBackDefinition>());
    runTimeBackgrounds.clear();
    for (auto& b : backgrounds)
        if (b) runTimeBackgrounds.push_back(b->CloneAs<KivoBackgroundDefinition>());
    runTimeBackgrounds.push_back(MakeShared<KivoCustomBackgroundDefinition>());
}

Shared<KivoCardFaceDefinition> KivoCustomizationOptions::GetCardFaceWithName(const std::string& faceName) const {
    for (auto& f : runTimeCardFaces)
        if (f && f->IsActive() && f->name == faceName) return f;
    return nullptr;
}

void KivoCustomizationOptions::AddDynamicBackgrounds(const std::vector<Shared<KivoBackgroundDefinition>>& items) {
    for (auto& item : items) {
        if (!item) continue;
        bool replaced = false;
        for (auto& existing : runTimeBackgrounds)
            if (existing && existing->UniqueId() == item->UniqueId()) {
                // Replacing in place keeps the entry's position in the list. Of two items with the
                // same id, the later one wins.
                existing = item;
                replaced = true;
                break;
            }
        if (!replaced) runTimeBackgrounds.push_back(item);
    }
}

bool KivoCustomizationOptions::IsResourceDefinitionForDarkMode(const KivoResourceDefinition* definition) const {
    // With an empty list a dark-mode lookup answers null, which a null definition would otherwise
    // match.
    if (!definition) return false;
    // Compares addresses, not ids: an authored entry doesn't match its own runtime clone. The
    // lookups fall back to defaults, so a default item can match too, whether or not dark mode is
    // available.
    return definition == GetDarkModeBackgroundDefinition().get() ||
           definition == GetDarkModeCardFaceDefinition().get() || definition == GetDarkModeCardBackDefinition().get();
}

REFLECT(KivoBackgroundDefinition) {
    r.Field("miniAsset", &KivoBackgroundDefinition::miniAsset);
    r.Field("scaleMode", &KivoBackgroundDefinition::scaleMode);
    r.Field("rotationMode", &KivoBackgroundDefinition::rotationMode);
    r.Field("horizontalJustification", &KivoBackgroundDefinition::horizontalJustification);
    r.Field("verticalJustification", &KivoBackgroundDefinition::verticalJustification);
    r.Field("xCropPercentOffsetLandscape", &KivoBackgroundDefinition::xCropPercentOffsetLandscape);
    r.Field("yCropPercentOffsetLandscape", &KivoBackgroundDefinition::yCropPercentOffsetLandscape);
    r.Field("xScaleLandscape", &KivoBackgroundDefinition::xScaleLandscape);
    r.Field("yScaleLandscape", &KivoBackgroundDefinition::yScaleLandscape);
    r.Field("xCropPercentOffsetPortrait", &KivoBackgroundDefinition::xCropPercentOffsetPortrait);
    r.Field("yCropPercentOffsetPortrait", &KivoBackgroundDefinition::yCropPercentOffsetPortrait);
    r.Field("xScalePortrait", &KivoBackgroundDefinition::xScalePortrait);
    r.Field("yScalePortrait", &KivoBackgroundDefinition::yScalePortrait);
    r.Field("backgroundTint", &KivoBackgroundDefinition::backgroundTint);
}

REFLECT(KivoCustomCardBackDefinition) {}
REFLECT(KivoCustomBackgroundDefinition) {}

REFLECT_STRUCT(KivoDarkModeDefinition) {
    r.Field("darkModeAvailable", &KivoDarkModeDefinition::darkModeAvailable);
    r.Field("darkModeCardFaceID", &KivoDarkModeDefinition::darkModeCardFaceID);
    r.Field("darkModeCardBackID", &KivoDarkModeDefinition::darkModeCardBackID);
    r.Field("darkModeBackgroundID", &KivoDarkModeDefinition::darkModeBackgroundID);
}

// The runtime lists are left out because LoadRuntimeDefinitions derives them from the authored
// lists.
REFLECT(KivoCustomizationOptions) {
    r.Field("cardFaces", &KivoCustomizationOptions::cardFaces);
    r.Field("reverseCardFaceOrder", &KivoCustomizationOptions::reverseCardFaceOrder);
    r.Field("cardBacks", &KivoCustomizationOptions::cardBacks);
    r.Field("backgrounds", &KivoCustomizationOptions::backgrounds);
    r.Field("cardspotBackgrounds", &KivoCustomizationOptions::cardspotBackgrounds);
    r.Field("cardShadows", &KivoCustomizationOptions::cardShadows);
    r.Field("customBackgroundImageSelectionEnabled", &KivoCustomizationOptions::customBackgroundImageSelectionEnabled);
    r.Field("customCardBackImageSelectionEnabled", &KivoCustomizationOptions::customCardBackImageSelectionEnabled);
    r.Field("darkModeDefinition", &KivoCustomizationOptions::darkModeDefinition);
    r.Field("badgeSettingsMenuIconOverride", &KivoCustomizationOptions::badgeSettingsMenuIconOverride);
}
