/*
 * Describes table backgrounds, the two photo items and the dark-mode ids, and gathers them in one
 * catalogue. Loading the catalogue turns its authored lists into runtime lists, and the lookups
 * for faces, backs and backgrounds read those. A plain id lookup can answer null, while the
 * "OrDefault" form works through a chain of fallbacks. The photo items use the same interface as
 * authored ones but take their pictures from files on disk. A change to an authored list reaches
 * the lookups after LoadRuntimeDefinitions has run again.
 */
#pragma once
#include <limits>
#include <string>
#include <vector>

#include "cardtable/cards/KivoResourceDefinition.h"
#include "core/app/KivoISaveable.h"
#include "engine/base/EnumNames.h"

class Transform;

/// A table background and how its picture is cropped or stretched to the screen.
class KivoBackgroundDefinition : public KivoResourceDefinition {
    CORVANE_OBJECT(KivoBackgroundDefinition, KivoResourceDefinition)
  public:
    // Crop cuts a window that suits the screen's aspect; ScaleToFit uses the full 0 to 1 range and
    // lets the picture stretch.
    enum class BgScaleMode : int32_t { Crop = 0, ScaleToFit = 1 };
    enum class BgRotationMode : int32_t { DontRotate = 0, RotateInLandscape = 1 };
    enum class BgPortraitCropMode : int32_t { Center = 0, Left = 1, Right = 2 };
    // Zero means Bottom here but Center in the horizontal enum above, so the numbers can't be
    // carried from one to the other.
    enum class BgLandscapeCropMode : int32_t { Bottom = 0, Center = 1, Top = 2 };
    static constexpr int PREVIEW_THUMBNAIL_WIDTH = 256;
    static constexpr int PREVIEW_THUMBNAIL_HEIGHT = 256;

    std::string miniAsset;
    BgScaleMode scaleMode = BgScaleMode::Crop;
    BgRotationMode rotationMode = BgRotationMode::DontRotate;
    BgPortraitCropMode horizontalJustification = BgPortraitCropMode::Center;
    BgLandscapeCropMode verticalJustification = BgLandscapeCropMode::Bottom;
    // Fractions of the cut-away part, added to the justification's 0, 0.5 or 1. An offset of 0.1
    // with Center puts 60 percent of the cut before the window.
    float xCropPercentOffsetLandscape = 0, yCropPercentOffsetLandscape = 0;
    // Divisors of the window size, so they must not be zero. A scale of 2 halves the window and
    // shows the picture twice as large.
    float xScaleLandscape = 1, yScaleLandscape = 1;
    float xCropPercentOffsetPortrait = 0, yCropPercentOffsetPortrait = 0;
    float xScalePortrait = 1, yScalePortrait = 1;
    Color backgroundTint{1, 1, 1, 1};

    // One preview serves both orientations; the photo background overrides this with a file for
    // each.
    std::vector<std::string> GetCustomizationUIAssetNames(int orientation) const override { return {miniAsset}; }
    virtual bool ShouldReloadBackground() const { return false; }
    float GetPortraitCropOffset() const;
    float GetLandscapeCropOffset() const;
    // targetHeight must not be zero. A target of 1920 by 1080 has an aspect of about 1.78 and uses
    // the landscape values.
    virtual Rect GetUVRectForBackground(float targetWidth, float targetHeight) const {
        return GetUVRectForBackgroundAspectRatio(scaleMode, targetWidth / targetHeight);
    }
    // The caller's mode takes the place of the item's own scaleMode.
    Rect GetUVRectForBackground(BgScaleMode mode, float targetWidth, float targetHeight) const {
        return GetUVRectForBackgroundAspectRatio(mode, targetWidth / targetHeight);
    }
    // Separate from the background's rectangle so that a subclass can crop its preview
    // differently, as the photo background does.
    virtual Rect GetUVRectForThumbnails(float targetWidth, float targetHeight) const {
        return GetUVRectForBackgroundAspectRatio(scaleMode, targetWidth / targetHeight);
    }
    virtual Rect GetUVRectForThumbnailsAspectRatio(float aspectRatio) const {
        return GetUVRectForBackgroundAspectRatio(scaleMode, aspectRatio);
    }
    Rect GetUVRectForBackgroundAspectRatio(BgScaleMode mode, float aspect) const;
    /// Turns the picture a quarter in landscape when asked; answers whether it did.
    bool RotateBackgroundIfNeeded(float width, float height, Transform* transformToRotate) const;
};

/// The user's photo as a card back; active while its file exists.
class KivoCustomCardBackDefinition : public KivoCardBackDefinition {
    CORVANE_OBJECT(KivoCustomCardBackDefinition, KivoCardBackDefinition)
  public:
    static constexpr const char* CUSTOM_CARD_BACK_FILE_NAME = "CustomBack.png";
    // No authored card back may use this id: the photo item is appended last, so an id lookup
    // would meet the authored one first.
    static constexpr int CUSTOM_CARD_BACK_ID = std::numeric_limits<int32_t>::min();

    KivoCustomCardBackDefinition();
    static std::string GetCustomCardBackFilePath();
    std::string GetRelativeAssetBundlePath() const override { return GetCustomCardBackFilePath(); }
    std::vector<std::string> GetResourceFileNames() const override { return {GetCustomCardBackFilePath()}; }
    // Goes straight to the photo's file, which LoadAsset answers with null when it's missing.
    Shared<Texture> LoadDefaultAsset() override { return LoadAsset(GetCustomCardBackFilePath()); }
    Shared<Texture> LoadAsset(const std::string& path) override;
    bool IsActive() const override;
    // Says nothing about whether a photo exists; IsActive answers that.
    bool IsOptionAvailableForDeviceType() const override { return true; }
};

/// The user's photo as the background, in a portrait and a landscape file.
class KivoCustomBackgroundDefinition : public KivoBackgroundDefinition {
    CORVANE_OBJECT(KivoCustomBackgroundDefinition, KivoBackgroundDefinition)
  public:
    static constexpr const char* CUSTOM_BACKGROUND_BASE_FILE_NAME = "CustomBackground_{0}.jpg";
    // LoadAsset looks for the literal "_thumb" in the file name, so a change here must be made
    // there as well.
    static constexpr const char* CUSTOM_BACKGROUND_PREVIEW_BASE_FILE_NAME = "{0}_thumb";
    static constexpr const char* LANDSCAPE_NAME = "ls";
    static constexpr const char* PORTRAIT_NAME = "por";
    // The same number as the card back's id, which doesn't clash because the two items live in
    // separate lists.
    static constexpr int CUSTOM_BACKGROUND_ID = std::numeric_limits<int32_t>::min();

    // The full-size path for the orientation at the time of the last such load, not the name
    // passed to LoadAsset.
    std::string lastLoadedFile;

    KivoCustomBackgroundDefinition();
    static std::string GetPortraitName();
    static std::string GetLandscapeName();
    static std::string GetPortraitThumbnailName();
    static std::string GetLandscapeThumbnailName();
    std::string GetRelativeAssetBundlePath() const override;
    // The answer follows the current orientation, so a stored copy goes stale when the device is
    // turned.
    std::vector<std::string> GetResourceFileNames() const override { return {GetRelativeAssetBundlePath()}; }
    std::string GetDefaultAssetName() const override { return GetRelativeAssetBundlePath(); }
    std::vector<std::string> GetCustomizationUIAssetNames(int orientation) const override;
    Shared<Texture> LoadAsset(const std::string& name) override;
    // After a load in portrait the noted path ends in "_por.jpg"; once the device is turned the
    // current path ends in "_ls.jpg", and the answer is true until LoadAsset runs for the full
    // picture.
    bool ShouldReloadBackground() const override { return lastLoadedFile != GetRelativeAssetBundlePath(); }
    // The constructor sets ScaleToFit, which would squeeze the whole photo into the tile, so
    // thumbnails ask for Crop by name.
    Rect GetUVRectForThumbnails(float targetWidth, float targetHeight) const override {
        return GetUVRectForBackgroundAspectRatio(BgScaleMode::Crop, targetWidth / targetHeight);
    }
    bool IsActive() const override;
    bool IsOptionAvailableForDeviceType() const override { return true; }
};

// The ids are resolved with fallback, so one that matches no active item gives a default item and
// not an error.
class KivoDarkModeDefinition {
    CORVANE_STRUCT(KivoDarkModeDefinition)
  public:
    bool darkModeAvailable = false;
    int darkModeCardFaceID = 0;
    int darkModeCardBackID = 0;
    int darkModeBackgroundID = 0;
};

/// The catalogue of everything the user may choose for the table, with lookups by id that fall
/// back to the default item.
class KivoCustomizationOptions : public DataAsset, public KivoISaveable {
    CORVANE_OBJECT(KivoCustomizationOptions, DataAsset)
  public:
    // The authored entries. Null ones are skipped when the runtime lists are built.
    std::vector<Shared<KivoCardFaceDefinition>> cardFaces;
    bool reverseCardFaceOrder = false;
    std::vector<Shared<KivoCardBackDefinition>> cardBacks;
    std::vector<Shared<KivoBackgroundDefinition>> backgrounds;
    // Card spots and shadows have no runtime copy; their getters read these lists directly, so
    // changes show at once.
    std::vector<Shared<KivoCardStackBackgroundDefinition>> cardspotBackgrounds;
    std::vector<Shared<KivoCardShadowDefinition>> cardShadows;
    bool customBackgroundImageSelectionEnabled = true;
    bool customCardBackImageSelectionEnabled = true;
    KivoDarkModeDefinition darkModeDefinition;
    std::string badgeSettingsMenuIconOverride;
    // Filled by LoadRuntimeDefinitions; until it has run, the lookups for faces, backs and
    // backgrounds answer null.
    std::vector<Shared<KivoCardFaceDefinition>> runTimeCardFaces;
    std::vector<Shared<KivoCardBackDefinition>> runTimeCardBacks;
    std::vector<Shared<KivoBackgroundDefinition>> runTimeBackgrounds;

    void OnLoaded() override { LoadRuntimeDefinitions(); }
    // Saving and loading do nothing, so changes to the runtime lists don't persist through these
    // calls.
    void SaveMyData(KivoIStorageWriter&) override {}
    void LoadMyData(KivoIStorageReader&) override {}
    virtual void LoadRuntimeDefinitions();
    virtual bool IsCustomBackgroundImageSelectionEnabled() const { return customBackgroundImageSelectionEnabled; }
    virtual bool IsCustomCardBackImageSelectionEnabled() const { return customCardBackImageSelectionEnabled; }

    // These getters hand out the list itself. Don't hold iterators across LoadRuntimeDefinitions
    // or AddDynamicBackgrounds, which can invalidate them.
    const std::vector<Shared<KivoCardFaceDefinition>>& GetCustomizationCardFaces() const { return runTimeCardFaces; }
    const std::vector<Shared<KivoCardBackDefinition>>& GetCustomizationCardBacks() const { return runTimeCardBacks; }
    const std::vector<Shared<KivoBackgroundDefinition>>& GetCustomizationBackgrounds() const {
        return runTimeBackgrounds;
    }
    const std::vector<Shared<KivoCardStackBackgroundDefinition>>& GetCardSpotBackgrounds() const {
        return cardspotBackgrounds;
    }
    const std::vector<Shared<KivoCardShadowDefinition>>& GetShadowDefinitions() const { return cardShadows; }

    // The plain lookups don't check IsActive, so they can return the photo item even when it has
    // no file.
    Shared<KivoCardFaceDefinition> GetCardFaceForId(int id) const { return ForId(runTimeCardFaces, id); }
    Shared<KivoCardBackDefinition> GetCardBackForId(int id) const { return ForId(runTimeCardBacks, id); }
    Shared<KivoBackgroundDefinition> GetBackgroundForId(int id) const { return ForId(runTimeBackgrounds, id); }
    Shared<KivoCardStackBackgroundDefinition> GetCardSpotBackgroundForId(int id) const {
        return ForId(cardspotBackgrounds, id);
    }
    Shared<KivoCardFaceDefinition> GetCardFaceForIdOrDefault(int id) const {
        return GetDefinitionForIdOrDefault(runTimeCardFaces, id);
    }
    Shared<KivoCardBackDefinition> GetCardBackForIdOrDefault(int id) const {
        return GetDefinitionForIdOrDefault(runTimeCardBacks, id);
    }
    Shared<KivoBackgroundDefinition> GetBackgroundForIdOrDefault(int id) const {
        return GetDefinitionForIdOrDefault(runTimeBackgrounds, id);
    }
    Shared<KivoCardStackBackgroundDefinition> GetCardSpotBackgroundForIdOrDefault(int id) const {
        return GetDefinitionForIdOrDefault(cardspotBackgrounds, id);
    }
    Shared<KivoCardFaceDefinition> GetCardFaceWithName(const std::string& faceName) const;
    // Without a photo file the item is inactive and the fallback is returned, so check the id
    // before treating the result as the photo.
    Shared<KivoCardBackDefinition> GetCustomCardBack() const {
        return GetCardBackForIdOrDefault(KivoCustomCardBackDefinition::CUSTOM_CARD_BACK_ID);
    }
    Shared<KivoBackgroundDefinition> GetCustomBackground() const {
        return GetBackgroundForIdOrDefault(KivoCustomBackgroundDefinition::CUSTOM_BACKGROUND_ID);
    }
    void AddDynamicBackgrounds(const std::vector<Shared<KivoBackgroundDefinition>>& items);
    // Replaces the authored list alone, as do the two below. Call LoadRuntimeDefinitions
    // afterwards, or the lookups keep answering from the old clones.
    void UpdateCardFaces(std::vector<Shared<KivoCardFaceDefinition>> items) { cardFaces = std::move(items); }
    void UpdateCardBacks(std::vector<Shared<KivoCardBackDefinition>> items) { cardBacks = std::move(items); }
    void UpdateBackgrounds(std::vector<Shared<KivoBackgroundDefinition>> items) { backgrounds = std::move(items); }

    bool IsDarkModeAvailable() const { return darkModeDefinition.darkModeAvailable; }
    // The dark-mode lookups don't test darkModeAvailable; a caller that cares asks
    // IsDarkModeAvailable first.
    Shared<KivoCardFaceDefinition> GetDarkModeCardFaceDefinition() const {
        return GetCardFaceForIdOrDefault(darkModeDefinition.darkModeCardFaceID);
    }
    Shared<KivoCardBackDefinition> GetDarkModeCardBackDefinition() const {
        return GetCardBackForIdOrDefault(darkModeDefinition.darkModeCardBackID);
    }
    Shared<KivoBackgroundDefinition> GetDarkModeBackgroundDefinition() const {
        return GetBackgroundForIdOrDefault(darkModeDefinition.darkModeBackgroundID);
    }
    /// The very record the dark-mode lookups answer.
    bool IsResourceDefinitionForDarkMode(const KivoResourceDefinition* definition) const;

    /// The active entry with the id; else the first default available on the device, the first
    /// available entry, the first entry, or null for an empty list.
    template <class T>
    static Shared<T> GetDefinitionForIdOrDefault(const std::vector<Shared<T>>& list, int id);

  private:
    template <class T>
    static Shared<T> ForId(const std::vector<Shared<T>>& list, int id) {
        // The first match wins, so a later entry with the same id can't be reached through this
        // lookup.
        for (auto& d : list)
            if (d && d->UniqueId() == id) return d;
        return nullptr;
    }
};

template <class T>
Shared<T> KivoCustomizationOptions::GetDefinitionForIdOrDefault(const std::vector<Shared<T>>& list, int id) {
    // Remembered while the search goes on, so an exact match further down still beats it. With ids
    // 1 (an available default), 2 and 3, asking for 3 gives 3 while it's active and 1 when it
    // isn't.
    Shared<T> firstDefault;
    for (auto& d : list) {
        if (!d) continue;
        if (d->IsActive() && d->UniqueId() == id) return d;
        if (!firstDefault && d->IsDefault() && d->IsOptionAvailableForDeviceType()) firstDefault = d;
    }
    if (firstDefault) return firstDefault;
    // Reached when no default suits the device. Activity isn't checked here, so an inactive entry
    // can be the answer.
    for (auto& d : list)
        if (d && d->IsOptionAvailableForDeviceType()) return d;
    // The last resort ignores availability, and the front entry can itself be null.
    return list.empty() ? nullptr : list.front();
}

// Each list repeats its enum's enumerators in declared order; keep the two in step when one
// changes.
ENUM_NAMES(KivoBackgroundDefinition::BgScaleMode, Crop, ScaleToFit)
ENUM_NAMES(KivoBackgroundDefinition::BgRotationMode, DontRotate, RotateInLandscape)
ENUM_NAMES(KivoBackgroundDefinition::BgPortraitCropMode, Center, Left, Right)
ENUM_NAMES(KivoBackgroundDefinition::BgLandscapeCropMode, Bottom, Center, Top)
