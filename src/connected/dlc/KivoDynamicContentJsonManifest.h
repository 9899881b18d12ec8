#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// A crop of the downloadable background's picture for one orientation.
struct KivoDynamicContentJsonBgCropData {
    float xOffset = 0;
    float yOffset = 0;
    float xScale = 0;
    float yScale = 0;
};

struct KivoDynamicContentJsonBgMainAsset {
    std::string asset1x;
};

/// A downloadable background as the content server lists it.
struct KivoDynamicContentJsonBg {
    std::string name;
    int32_t uniqueId = 0;
    std::string thumbnailImage;
    bool isActive = false;
    bool isPremium = false;
    bool isPuzzleUnlock = false;
    int32_t displayOrder = 0;
    std::optional<KivoDynamicContentJsonBgMainAsset> mainAsset;
    std::string scaleMode;
    std::string rotationMode;
    std::string portraitCropMode;
    std::optional<KivoDynamicContentJsonBgCropData> cropPortrait;
    std::string landscapeCropMode;
    std::optional<KivoDynamicContentJsonBgCropData> cropLandscape;
};

/// A popup that advertises downloadable backgrounds.
struct KivoDynamicContentJsonPromo {
    std::string promoId;
    std::string popupMinDate;
    std::string popupMaxDate;
    std::string popupTitle;
    std::string popupBody;
    std::string popupImage;
    bool badgeSettings = false;
    std::vector<int32_t> targetBackgrounds;
};

/// The content server's manifest. Keys match the field names; absent keys keep the defaults and
/// unknown ones are ignored; a value of the wrong kind fails the whole manifest.
struct KivoDynamicContentJsonManifest {
    std::vector<KivoDynamicContentJsonPromo> promotions;
    std::vector<KivoDynamicContentJsonBg> backgrounds;

    /// Throws `FormatException` for text that is no manifest; none for JSON `null`.
    static std::optional<KivoDynamicContentJsonManifest> FromJson(std::string_view text);
};
