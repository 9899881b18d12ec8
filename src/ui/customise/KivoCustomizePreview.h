/*
 * Declares a preview made of several layouts and the controller that drives them. The controller
 * holds the mode and the two callbacks, while a layout holds its widgets, the definitions being
 * shown and the textures loaded from them. Configure fills the layouts; StartLayout, run on
 * enabling and on a size change, fits them to the screen.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class Material;
class RawImage;
class RectTransform;
class Texture;
class KivoTMPButton;
class KivoBackgroundDefinition;
class KivoCardFaceDefinition;
class KivoCardBackDefinition;
class KivoCardShadowDefinition;

/// One layout of the preview: the table's background, a few cards and the two buttons.
class KivoCustomizePreviewElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoCustomizePreviewElements, KivoMultiLayoutElementBase)
  public:
    Ref<RawImage> backgroundImage;
    // The size of the first image is stored in KivoCardLayoutDefinition before a card face loads.
    // Null entries are skipped.
    std::vector<Ref<RawImage>> cardFaceImages;
    Ref<RawImage> cardBackImage;
    /// The preview's own materials: cleared at clean-up, so they must not be the table's.
    Shared<Material> cardBackMaterial;
    Shared<Material> cardShadowMaterial;
    Ref<KivoTMPButton> cancelButton;
    Ref<KivoTMPButton> setButton;
    Ref<RectTransform> safeAreaContainer;

    // What is being shown now: null for a part that was not given, and for a card back or shadow
    // whose material is absent.
    Shared<KivoBackgroundDefinition> bgPreview;
    Shared<KivoCardFaceDefinition> cardFacePreview;
    Shared<KivoCardBackDefinition> cardBackPreview;
    Shared<KivoCardShadowDefinition> cardShadowPreview;
    // Kept apart from cardAssets because UpdateBackground can replace it alone, without reloading
    // the cards.
    Shared<Texture> backgroundAsset;
    // Keeps the face, back and shadow textures referenced while they are shown; one used on
    // several face images is listed several times.
    std::vector<Shared<Texture>> cardAssets;

    void LoadPreviewForChoices(const Shared<KivoBackgroundDefinition>& background,
                               const Shared<KivoCardFaceDefinition>& cardFace,
                               const Shared<KivoCardBackDefinition>& cardBack,
                               const Shared<KivoCardShadowDefinition>& shadow);
    bool UpdateBackground();
    void UpdateBackgroundDimensions();
    void ClipBackgroundUVRect();
    void CleanupResources();
    void StartLayout();

  protected:
    void OnEnabled() override { StartLayout(); }
    void OnUpdate() override;
    void OnDestroyed() override { CleanupResources(); }

  private:
    // Raised by StartLayout and lowered by the next OnUpdate, which refits the background once.
    bool refitPending_ = false;
    bool loadedAtLayout_ = false;
};

/// The full-screen look at one combination of background, card face and card back, with cancel and set.
class KivoCustomizePreviewController : public KivoMultiLayoutUI<KivoCustomizePreviewElements>,
                                       public KivoIPresentableUIView {
    CORVANE_OBJECT(KivoCustomizePreviewController, Behaviour)
  public:
    // The numbers are written out and skip 4, so a cast from an integer can give a value that has
    // no name here.
    enum class PreviewType : int32_t {
        Background = 0,
        CardBack = 1,
        CardFace = 2,
        HolidayTheme = 3,
        CommunityEvent = 5,
        DarkModeTheme = 6,
        SponsoredAd = 7,
        None = 8
    };
    using Action = std::function<void()>;

    // Both are looked up at the moment of a press, so they can be replaced while the view is open.
    Action onCancelCB;
    Action onSetCB;
    PreviewType currentMode = PreviewType::None;

    static const char* PreviewTypeName(PreviewType type);

    void Configure(PreviewType mode, const Shared<KivoBackgroundDefinition>& background,
                   const Shared<KivoCardFaceDefinition>& cardFace, const Shared<KivoCardBackDefinition>& cardBack);
    void SetCancelButtonCB(Action action) { onCancelCB = std::move(action); }
    void SetSetButtonCB(Action action) { onSetCB = std::move(action); }
    void OnCancelButtonPressed();
    void OnSetButtonPressed();
    void SetPreviewElementsVisibility(bool backgroundVisible, bool cardFacesVisible, bool cardBacksVisible);

    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void ViewWillBeShown() override {}
    void ViewWasShown() override;
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    bool IsCovering();
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals timeVals) override { KivoMultiLayoutUI::DoUpdate(timeVals); }
};
