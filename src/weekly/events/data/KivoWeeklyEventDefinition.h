#pragma once
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/DataAsset.h"
#include "util/assets/KivoAssetDefinitions.h"
#include "util/localization/LocString.h"

class KivoObjectiveHeaderTheme;
class KivoSagaMapBlockerTheme;

/// The colours and background of one week's level map.
class KivoEventMapTheme : public DataAsset {
    CORVANE_OBJECT(KivoEventMapTheme, DataAsset)
  public:
    Color mapBackgroundColor{0, 0, 0, 0};
    Color mapPathColor{0, 0, 0, 0};
    Color mapPathFilledColor{0, 0, 0, 0};
    Color StartColor{0, 0, 0, 0};
    KivoAssetBundleSpriteResourceDefinition mapBackgroundResourceDefinition;
    KivoAssetBundleResource<Sprite> mapBackgroundResource;
    Color nodeBaseColor{0, 0, 0, 0};
    Color nodeDarkColor{0, 0, 0, 0};
    Color nodeOuterCircleColor{0, 0, 0, 0};
    Color nodeOutlineColor{0, 0, 0, 0};
    Color nodeOutlineFilledColor{0, 0, 0, 0};
    Color decorationNodeCenterColor{1, 1, 1, 1};
    Color decorationNodeIconLockedColor{1, 1, 1, 1};
    Color decorationNodeIconUnlockedColor{1, 1, 1, 1};
    Color decorationCardBackColor{1, 1, 1, 1};
    Color decorationCardBackOutlineColor{1, 1, 1, 1};
    Color subheaderColor{0, 0, 0, 0};
    Color dividerColor{0, 0, 0, 0};
    Color progressionColor{0, 0, 0, 0};
    Color buttonColor{0, 0, 0, 0};

    Shared<Sprite> mapBackgroundSprite();
};

/// One revealed decoration picture of a week's map.
struct DecorationResourcesContainer {
    CORVANE_STRUCT(DecorationResourcesContainer)
  public:
    KivoAssetBundleTextureResourceDefinition decorationRevealedResourceDefinition;
    KivoAssetBundleResource<Texture> decorationRevealedResource;

    DecorationResourcesContainer() = default;
    // A copy names the same picture and loads it anew.
    DecorationResourcesContainer(const DecorationResourcesContainer& o)
        : decorationRevealedResourceDefinition(o.decorationRevealedResourceDefinition) {}
    DecorationResourcesContainer& operator=(const DecorationResourcesContainer& o) {
        if (this != &o) {
            decorationRevealedResourceDefinition = o.decorationRevealedResourceDefinition;
            decorationRevealedResource = {};
        }
        return *this;
    }
};

/// The pictures of one week: its badge in colour and in grey, the map marker and the decorations
/// the map reveals. Each loads on first use.
class KivoWeeklyEventResources : public DataAsset {
    CORVANE_OBJECT(KivoWeeklyEventResources, DataAsset)
  public:
    KivoAssetBundleTextureResourceDefinition badgeResourceDefinition;
    KivoAssetBundleResource<Texture> badgeResource;
    KivoAssetBundleResource<Sprite> legacyBadgeResource;
    KivoAssetBundleTextureResourceDefinition grayscaleBadgeResourceDefinition;
    KivoAssetBundleResource<Texture> grayscaleBadgeResource;
    KivoAssetBundleResource<Sprite> legacyGrayscaleBadgeResource;
    KivoAssetBundleSpriteResourceDefinition markerResourceDefinition;
    KivoAssetBundleResource<Sprite> markerResource;
    std::vector<DecorationResourcesContainer> decorationRevealedResources;

    Shared<Texture> badgeTexture();
    Shared<Texture> grayscaleBadgeTexture();
    Shared<Sprite> markerSprite();
    bool grayscaleBadgeTextureIsSet() const { return grayscaleBadgeResourceDefinition.IsSet(); }
    /// Grey up to the second badge, when a grey picture loads; colour above it.
    Shared<Texture> GetBadgeTextureForStatus(int status);
    Shared<Sprite> GetBadgeSpriteForStatus(int status);
    std::vector<Shared<Texture>> GetDecorationRevealedTextures();
    Shared<Texture> GetRevealedDecorationByIndex(int argIndex);
};

/// The look of one week of the year: where it takes the player, and its map, header and blocker.
class KivoWeeklyEventDefinition : public DataAsset {
    CORVANE_OBJECT(KivoWeeklyEventDefinition, DataAsset)
  public:
    LocString locationName;
    Shared<KivoEventMapTheme> mapTheme;
    Shared<KivoObjectiveHeaderTheme> headerTheme;
    Shared<KivoSagaMapBlockerTheme> blockerTheme;
    Shared<KivoWeeklyEventResources> eventResources;

    const Shared<KivoEventMapTheme>& GetMapTheme() const { return mapTheme; }
    const Shared<KivoSagaMapBlockerTheme>& GetBlockerTheme() const { return blockerTheme; }
    const Shared<KivoObjectiveHeaderTheme>& GetHeaderTheme() const { return headerTheme; }
    std::string GetEventLocationName() const { return locationName.Get(); }
    /// For analytics, which are read in English.
    std::string GetEnglishEventLocationName() const { return locationName.GetEnglish(); }
};
