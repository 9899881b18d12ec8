#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "social/avatars/TavoAvatarDefinition.h"

class Texture;

/// A face and skin tone; its colour paints the skin-tone button.
class TavoAvatarBase : public TavoAvatarDefinition {
    CORVANE_OBJECT(TavoAvatarBase, TavoAvatarDefinition)
  public:
    Color pickerColor = Color(1, 1, 1, 1);
};

class TavoAvatarHairstyle : public TavoAvatarDefinition {
    CORVANE_OBJECT(TavoAvatarHairstyle, TavoAvatarDefinition)
};

/// A tint of the hair layer; it has no picture of its own.
class TavoAvatarHairColor : public KivoResourceDefinition {
    CORVANE_OBJECT(TavoAvatarHairColor, KivoResourceDefinition)
  public:
    Color color = Color(0, 0, 0, 1);
    void PopulateInfo(int id, std::string displayName, int displayOrder, bool isDefault, bool isActive, Color tint);
};

/// Clothes and accessories.
class TavoAvatarOverlay : public TavoAvatarDefinition {
    CORVANE_OBJECT(TavoAvatarOverlay, TavoAvatarDefinition)
};

class TavoAvatarHat : public TavoAvatarDefinition {
    CORVANE_OBJECT(TavoAvatarHat, TavoAvatarDefinition)
  public:
    /// The tile picture in the hat's bundle.
    std::string previewAsset;
    /// Old avatars that wore this overlay get this hat when they are read.
    int32_t pairedOverlayForMigration = -1;

    void PopulateHatInfo(std::string preview, int32_t pairedOverlay);
    const std::string& GetPreviewAssetPath() const { return previewAsset; }
    /// Null when the bundle path is empty.
    Shared<Texture> GetPreviewAsset();
};

/// The catalogue of the parts a built avatar is made of, with display-ordered and active lists
/// built on first use.
class TavoOnlineAvatarDefinitions : public DataAsset {
    CORVANE_OBJECT(TavoOnlineAvatarDefinitions, DataAsset)
  public:
    using AvatarBase = TavoAvatarBase;
    using AvatarHairstyle = TavoAvatarHairstyle;
    using AvatarHairColor = TavoAvatarHairColor;
    using AvatarOverlay = TavoAvatarOverlay;
    using AvatarHat = TavoAvatarHat;

    std::vector<Shared<AvatarBase>> bases;
    std::vector<Shared<AvatarHairstyle>> hairstyles;
    std::vector<Shared<AvatarHairColor>> hairColors;
    std::vector<Shared<AvatarOverlay>> overlays;
    std::vector<Shared<AvatarHat>> hats;

    /// Raw: the catalogue order, uncached. Otherwise the display-ordered list, kept; only-active
    /// drops inactive parts (kept too, and never rebuilt).
    std::vector<Shared<AvatarBase>> GetBases(bool onlyActive, bool rawDefinitions = false);
    std::vector<Shared<AvatarHairstyle>> GetHairstyles(bool onlyActive, bool rawDefinitions = false);
    std::vector<Shared<AvatarHairColor>> GetHairColors(bool onlyActive, bool rawDefinitions = false);
    std::vector<Shared<AvatarOverlay>> GetOverlays(bool onlyActive, bool rawDefinitions = false);
    /// As the others; the active hat list is rebuilt whenever `shouldRefreshForOnlineAvatarSelector`.
    std::vector<Shared<AvatarHat>> GetHats(bool onlyActive, bool rawDefinitions = false,
                                           bool shouldRefreshForOnlineAvatarSelector = false);
    /// The sorted hat list is rebuilt at its next use.
    void ClearAndRefreshCachedSortedHats() { cachedSortedHats.reset(); }
    void SetDefinitions(std::vector<Shared<AvatarBase>> newBases, std::vector<Shared<AvatarHairstyle>> newHairstyles,
                        std::vector<Shared<AvatarHairColor>> newHairColors,
                        std::vector<Shared<AvatarOverlay>> newOverlays, std::vector<Shared<AvatarHat>> newHats);

  private:
    template <class T>
    using Cache = std::optional<std::vector<Shared<T>>>;
    template <class T>
    static std::vector<Shared<T>> Get(const std::vector<Shared<T>>& source, Cache<T>& sorted, Cache<T>& active,
                                      bool onlyActive, bool rawDefinitions, bool refreshActive);
    Cache<AvatarBase> cachedSortedBases, cachedSortedActiveBases;
    Cache<AvatarHairstyle> cachedSortedHairstyles, cachedSortedActiveHairstyles;
    Cache<AvatarHairColor> cachedSortedHairColors, cachedSortedActiveHairColors;
    Cache<AvatarOverlay> cachedSortedOverlays, cachedSortedActiveOverlays;
    Cache<AvatarHat> cachedSortedHats, cachedSortedActiveHats;
};
