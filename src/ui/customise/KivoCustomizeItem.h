#pragma once
#include <functional>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"
#include "util/localization/LocString.h"

class AspectRatioFitter;
class Image;
class Label;
class Node;
class RawImage;
class RectTransform;
class Slider;
class Sprite;
class Texture;
class Transform;
class Button;
class KivoTMPButton;
class KivoResourceDefinition;
class KivoIDownloadableDefinition;

/// What one tab of the picker looks like; one per kind of option.
struct KivoCustomizationLayoutParams {
    CORVANE_STRUCT(KivoCustomizationLayoutParams)
  public:
    std::string editorName;
    int32_t Type = 0;
    LocString tabNameLocKey;
    Vector2 gridCellSize{100, 100};
    Vector2 gridCellSpacing{10, 10};
    /// Below 1 the grid flows freely.
    int columnCount = 0;
    /// One option fills a whole row and is framed and tapped as a row.
    bool selectRow = false;
    bool roundedItems = false;
    /// Thumbnails are cropped to the cell (backgrounds only).
    bool cropImageForView = false;
    std::string customAddGraphic;
};

/// One tile of the customise grid: an option's picture and its marks, or the add-your-own-photo tile.
class KivoCustomizeItem : public Behaviour {
    CORVANE_OBJECT(KivoCustomizeItem, Behaviour)
  public:
    using ItemClicked = std::function<void(KivoCustomizeItem*)>;

    Ref<RawImage> targetImage;
    Ref<KivoTMPButton> targetButton;
    Ref<RectTransform> ScrollToSizer;
    Ref<Node> roundedNorm;
    Ref<Node> squaredNorm;
    Ref<Node> darkModeIcon;
    Ref<Node> puzzlePieceIcon;
    Ref<Node> dropShadow;
    Ref<Image> progressCountImage;
    Ref<Label> progressCountText;
    Ref<Node> lockedIcon;
    Ref<Node> customView;
    Ref<RawImage> customViewAddIcon;
    Ref<AspectRatioFitter> customViewAddIconRatio;
    Ref<Image> customViewBG;
    Shared<Sprite> customViewBGSquare;
    Shared<Sprite> customViewBGRounded;
    Ref<Node> downloadIcon;
    Ref<Node> parentDownloadingOverlay;
    Ref<Label> lblDownloadStatus;
    Ref<Slider> sliderDownloadProgress;

    Shared<Texture> loadedImageAsset;
    Shared<Texture> customIconAsset;

    ItemClicked itemClicked;
    /// The option as a downloadable one, or none.
    Shared<KivoIDownloadableDefinition> dlcModel;
    bool IsLastItemInRow = false;

    KivoResourceDefinition* Model() const { return _model.get(); }
    const Shared<KivoResourceDefinition>& ModelShared() const { return _model; }

    void OnStart() override;
    virtual void LoadViewForData(const Shared<KivoResourceDefinition>& option, const std::string& previewAsset,
                                 const KivoCustomizationLayoutParams& layout);
    void LoadCreateCustomButton(const KivoCustomizationLayoutParams& layout);
    virtual void ResetView();
    /// The option's picture of that name; subclasses whose options live elsewhere override it.
    virtual Shared<Texture> LoadOptionTexture(KivoResourceDefinition& option, const std::string& name);
    void OnPointerClick();
    /// Shows the download overlay as the option's download stands.
    void UpdateUiForDownloadState(KivoIDownloadableDefinition* dlc);
    void HandleDownloadProgressUpdate(float fraction);
    void UnloadAssets();
    void ReplaceImageTexture(const Shared<Texture>& texture, bool alsoResetUvs);
    void SetRaycastTargetingEnabled(bool enabled);
    void SetImageTextureColor(Color color);
    Color GetImageTextureColor() const;
    Transform* GetTargetImageSceneObjectTransform() const;

    /// Whether the lock shows (read by tests and the emote picker).
    bool IsLockShown() const;

  protected:
    void OnDestroyed() override;

  private:
    Shared<KivoResourceDefinition> _model;
};

/// The frame drawn round the selected tile or row.
class KivoCustomizeSelector : public Behaviour {
    CORVANE_OBJECT(KivoCustomizeSelector, Behaviour)
  public:
    Shared<Sprite> standardSelector;
    Ref<Image> border;
    Vector2 selectorSizeIncrease{12, 12};

    void TargetSelection(RectTransform* target);
    void TargetSelectionRow(RectTransform* targetStart, RectTransform* targetEnd);
    void SetCorrectSelectorBorder();
};

/// An invisible button over a whole row; its tap goes to the row's tile.
class KivoCustomizeRowItem : public Behaviour {
    CORVANE_OBJECT(KivoCustomizeRowItem, Behaviour)
  public:
    Ref<KivoCustomizeItem> itemInRow;
    Ref<Button> targetButton;

    void OnStart() override;
    void OnPointerClick();
};
