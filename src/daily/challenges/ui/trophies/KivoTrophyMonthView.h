#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/prompts/KivoThemeEvents.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/DataAsset.h"
#include "ui/widgets/banks/KivoHotSwapBanks.h"
#include "util/assets/KivoAsset.h"

class Image;
class Material;
class Sprite;

/// The three colour materials of a trophy and where each month's pictures lie.
class KivoTrophyMonthViewData : public DataAsset {
    CORVANE_OBJECT(KivoTrophyMonthViewData, DataAsset)
  public:
    Shared<Material> bronzeMaterial;
    Shared<Material> silverMaterial;
    Shared<Material> goldMaterial;
    /// {0}: the month abbreviation.
    std::string assetBundlePathFormat;
    std::string trophyFormat;
    std::string wreathFormat;
    std::string crownFormat;
    /// {0}: the month folder, {1}: the image name.
    std::string engineAssetDirectoryFormatPath;
};

/// One month's trophy in one colour, framed by a wreath, a background and a crown when it has
/// them, greyed and shrunk when disabled.
class KivoTrophyMonthView : public Behaviour {
    CORVANE_OBJECT(KivoTrophyMonthView, Behaviour)
  public:
    enum class TrophyType : int { Invalid = 0, Bronze = 1, Silver = 2, Gold = 3 };
    enum class PlayModeLoadMode : int { Script = 0, LoadConfigOnEnable = 1, LoadConfigWithCurrentMonthOnEnable = 2 };

    Shared<KivoTrophyMonthViewData> data;
    Color disabledTint = Color(0.3f, 0.3f, 0.3f, 1);
    Vector2 disabledScale = Vector2(1, 1);
    Ref<Image> trophyBG;
    Ref<Image> wreathLeft;
    Ref<Image> wreathRight;
    Ref<Image> crownTop;
    Ref<Image> trophyMain;
    PlayModeLoadMode loadModeType = PlayModeLoadMode::Script;

    Month loadedMonth() const { return currMonth; }
    bool wreathVisible() const { return wreathVisible_; }
    bool isDisabled() const { return isDisabled_; }
    TrophyType trophyColor() const { return currTrophyColor; }
    bool HasWreath() const;

    void LoadTrophy(Month month, TrophyType trophyColor, bool withWreath, bool isDisabled);
    void CleanupMemory();

    static TrophyType ConvertTrophyTypeToViewType(KivoDailyChallengeTrophyType trophyType);
    static TrophyType ConvertTrophyImageToViewTime(TrophyImages trophyImage);
    static std::string GetNameForTrophyType(TrophyType trophyType);
    /// "jan" to "dec" with seasonal icons, else "def".
    std::string GetTrophyImageMonthAbbreviation(Month monthId) const;
    /// "January" to "December" with seasonal icons, else "Default".
    static std::string GetMonthFoldername(Month monthId);
    std::string GetRelativeAssetBundlePathForCurrentMonth() const;
    void LoadSpriteIntoUIImage(Image& image, const std::string& imagePath);

    std::vector<std::unique_ptr<KivoAsset<Sprite>>> loadedAssets;

  protected:
    void OnEnabled() override;
    void OnDestroyed() override;

  private:
    static bool UseSeasonalIcons(Month monthId);

    Month currMonth = Month::January;
    bool wreathVisible_ = false;
    bool isDisabled_ = false;
    TrophyType currTrophyColor = TrophyType::Invalid;
    bool firstLoad = true;
    Vector2 initialScale = Vector2(1, 1);
};
ENUM_NAMES(KivoTrophyMonthView::TrophyType, Invalid, Bronze, Silver, Gold)
ENUM_NAMES(KivoTrophyMonthView::PlayModeLoadMode, Script, LoadConfigOnEnable, LoadConfigWithCurrentMonthOnEnable)
