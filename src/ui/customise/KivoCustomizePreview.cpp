/*
 * Shows a full-screen preview of a background, card face, card back and shadow, and reports cancel
 * or set through two callbacks. Configure hands the same definitions to the layouts, and each
 * loads its own textures and puts them on its images and materials. A layout fits its background
 * to its parent when enabled or when the screen size changes, and again on the next update.
 * CleanupResources lets the textures go before a new load, on dismissal and on destruction.
 * Configure must run before the view is shown, because the analytics event reads the mode it
 * stores.
 */
#include "ui/customise/KivoCustomizePreview.h"

#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/cards/KivoResourceDefinition.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/DelegateExtensions.h"

// The definitions and loaded textures are left out: they are run-time state that
// LoadPreviewForChoices fills and CleanupResources empties.
REFLECT(KivoCustomizePreviewElements) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("backgroundImage", &KivoCustomizePreviewElements::backgroundImage);
    r.Field("cardFaceImages", &KivoCustomizePreviewElements::cardFaceImages);
    r.Field("cardBackImage", &KivoCustomizePreviewElements::cardBackImage);
    r.Field("cardBackMaterial", &KivoCustomizePreviewElements::cardBackMaterial);
    r.Field("cardShadowMaterial", &KivoCustomizePreviewElements::cardShadowMaterial);
    r.Field("cancelButton", &KivoCustomizePreviewElements::cancelButton);
    r.Field("setButton", &KivoCustomizePreviewElements::setButton);
    r.Field("safeAreaContainer", &KivoCustomizePreviewElements::safeAreaContainer);
}

REFLECT(KivoCustomizePreviewController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoCustomizePreviewController::layoutPrefabs);
}

// ---- one layout

void KivoCustomizePreviewElements::LoadPreviewForChoices(const Shared<KivoBackgroundDefinition>& background,
                                                         const Shared<KivoCardFaceDefinition>& cardFace,
                                                         const Shared<KivoCardBackDefinition>& cardBack,
                                                         const Shared<KivoCardShadowDefinition>& shadow) {
    // Clearing first keeps a part whose argument is null from showing the previous choice. It also
    // resets the preview members, so the arguments must not be references to this layout's own
    // members.
    CleanupResources();
    if (setButton) setButton->node().SetActive(true);
    bgPreview = background;
    UpdateBackground();
    if (cardFace) {
        // matchWidthHeight is static, so the layouts share it: it is set before this layout asks
        // for its asset names, and the last layout loaded leaves its size there. Without a UI
        // manager or a first image the earlier value stays.
        Ref<KivoUIManager> ui = KivoUIManager::instance();
        if (ui && !cardFaceImages.empty() && cardFaceImages[0])
            if (auto* rect = cardFaceImages[0]->node().transformAs<RectTransform>())
                KivoCardLayoutDefinition::matchWidthHeight = ui->UIToScreenSpace(rect->size());
        cardFacePreview = cardFace;
        const std::vector<std::string> names =
            cardFace->GetCustomizationUIAssetNames(static_cast<int>(_layoutType.orientation));
        // Also guards the modulo below. With three names and five images the indices run 0, 1, 2,
        // 0, 1.
        if (!names.empty()) {
            for (size_t i = 0; i < cardFaceImages.size(); ++i) {
                Shared<Texture> texture = cardFace->LoadAsset(names[i % names.size()]);
                if (cardFaceImages[i]) cardFaceImages[i]->setTexture(texture);
                if (texture) cardAssets.push_back(texture);
            }
        }
    }
    // Without the material the image gets no texture either, and cardBackPreview stays null.
    if (cardBack && cardBackMaterial) {
        cardBackPreview = cardBack;
        Shared<Texture> texture = cardBack->LoadDefaultAsset();
        cardBackMaterial->setMainTexture(texture);
        // The image draws its own texture through the material's shader.
        if (cardBackImage) cardBackImage->setTexture(texture);
        if (texture) cardAssets.push_back(texture);
    }
    if (shadow && cardShadowMaterial) {
        cardShadowPreview = shadow;
        Shared<Texture> texture = shadow->LoadDefaultAsset();
        cardShadowMaterial->setMainTexture(texture);
        if (texture) cardAssets.push_back(texture);
    }
}

// Returns true when a load was tried, even if it gave no texture. A texture already held is kept
// unless the definition asks for a reload; after a load that gave nothing, the next call tries
// again.
bool KivoCustomizePreviewElements::UpdateBackground() {
    if (!bgPreview) return false;
    bool loaded = false;
    if (!backgroundAsset || bgPreview->ShouldReloadBackground()) {
        backgroundAsset = bgPreview->LoadDefaultAsset();
        loaded = true;
    }
    if (backgroundAsset && backgroundImage) {
        backgroundImage->setTexture(backgroundAsset);
        UpdateBackgroundDimensions();
    }
    return loaded;
}

// Sizes the image from its parent, swapping the sides when the definition reports a rotation: in a
// 1080 by 1920 parent a rotated image gets a size delta of 1920 by 1080.
void KivoCustomizePreviewElements::UpdateBackgroundDimensions() {
    if (!bgPreview || !backgroundImage) return;
    auto* rect = backgroundImage->node().transformAs<RectTransform>();
    Node* parent = backgroundImage->node().parent();
    auto* parentRect = parent ? parent->transformAs<RectTransform>() : nullptr;
    if (!rect || !parentRect) return;
    const Vector2 size = parentRect->size();
    const bool rotated = bgPreview->RotateBackgroundIfNeeded(size.x, size.y, rect);
    rect->setSizeDelta(rotated ? Vector2(size.y, size.x) : size);
    // Comes after the new size is set, since the UV rectangle is worked out from the size the
    // image has now.
    ClipBackgroundUVRect();
}

void KivoCustomizePreviewElements::ClipBackgroundUVRect() {
    auto* rect = bgPreview && backgroundImage ? backgroundImage->node().transformAs<RectTransform>() : nullptr;
    if (!rect) return;
    const Vector2 drawn = rect->size();
    backgroundImage->setUvRect(bgPreview->GetUVRectForBackground(drawn.x, drawn.y));
}

// Asks for the background again because the definition may want a reload by now. The second fit is
// left to OnUpdate, and several calls before it end in one refit.
void KivoCustomizePreviewElements::StartLayout() {
    loadedAtLayout_ = UpdateBackground();
    if (safeAreaContainer) KivoUtil::UpdateFullscreenRectTransformToSafeAreaSize(*safeAreaContainer);
    refitPending_ = true;
}

void KivoCustomizePreviewElements::OnUpdate() {
    if (!refitPending_) return;
    refitPending_ = false;
    // The parent has its final size by now, also when the picture was only just read.
    UpdateBackgroundDimensions();
}

// Takes the textures off the images and materials as well as out of the members, so the widgets do
// not keep them alive. The steps accept parts that are already empty, so the method can run
// repeatedly.
void KivoCustomizePreviewElements::CleanupResources() {
    backgroundAsset.reset();
    if (backgroundImage) backgroundImage->setTexture({});
    bgPreview.reset();
    cardAssets.clear();
    for (const Ref<RawImage>& image : cardFaceImages)
        if (image) image->setTexture({});
    cardFacePreview.reset();
    if (cardBackMaterial) cardBackMaterial->setMainTexture({});
    if (cardBackImage) cardBackImage->setTexture({});
    if (cardShadowMaterial) cardShadowMaterial->setMainTexture({});
    cardBackPreview.reset();
    cardShadowPreview.reset();
}

// ---- the controller

const char* KivoCustomizePreviewController::PreviewTypeName(PreviewType type) {
    // There is no default case, so a compiler can warn about an enumerator without a name. A value
    // outside the enum, such as 4, falls through to the last return.
    switch (type) {
        case PreviewType::Background:
            return "Background";
        case PreviewType::CardBack:
            return "CardBack";
        case PreviewType::CardFace:
            return "CardFace";
        case PreviewType::HolidayTheme:
            return "HolidayTheme";
        case PreviewType::CommunityEvent:
            return "CommunityEvent";
        case PreviewType::DarkModeTheme:
            return "DarkModeTheme";
        case PreviewType::SponsoredAd:
            return "SponsoredAd";
        case PreviewType::None:
            return "None";
    }
    return "None";
}

void KivoCustomizePreviewController::Configure(PreviewType mode, const Shared<KivoBackgroundDefinition>& background,
                                               const Shared<KivoCardFaceDefinition>& cardFace,
                                               const Shared<KivoCardBackDefinition>& cardBack) {
    currentMode = mode;
    // The shadow is not one of the caller's choices but the one the running game uses. It stays
    // null without a game manager or game logic, and the shadow material is then left without a
    // texture.
    Shared<KivoCardShadowDefinition> shadow;
    if (auto gm = KivoGameManagerBase::instance(); gm && gm->gameLogicBase())
        shadow = gm->gameLogicBase()->currentCardShadow;
    ForEachLayout([&](KivoCustomizePreviewElements& layout) {
        layout.LoadPreviewForChoices(background, cardFace, cardBack, shadow);
        if (layout.cancelButton) {
            // Old listeners go first, so that a second Configure does not make one press fire
            // twice. The listener looks up onCancelCB when pressed, so the callback may be set
            // before or after this.
            layout.cancelButton->onClick.RemoveAllListeners();
            layout.cancelButton->onClick.AddListener({this, [this] { OnCancelButtonPressed(); }});
        }
        if (layout.setButton) {
            layout.setButton->onClick.RemoveAllListeners();
            layout.setButton->onClick.AddListener({this, [this] { OnSetButtonPressed(); }});
        }
    });
}

void KivoCustomizePreviewController::OnCancelButtonPressed() { DelegateExtensions::InvokeNullCheck(onCancelCB); }

void KivoCustomizePreviewController::OnSetButtonPressed() { DelegateExtensions::InvokeNullCheck(onSetCB); }

// Treats the back button as cancel. It returns true even when no callback is set, and closing the
// view is left to the callback.
bool KivoCustomizePreviewController::HandleBackButtonPressed() {
    DelegateExtensions::InvokeNullCheck(onCancelCB);
    return true;
}

// Switches nodes, not textures, so the setting outlasts a later Configure, which leaves the active
// state of these nodes alone.
void KivoCustomizePreviewController::SetPreviewElementsVisibility(bool backgroundVisible, bool cardFacesVisible,
                                                                  bool cardBacksVisible) {
    ForEachLayout([&](KivoCustomizePreviewElements& layout) {
        if (layout.backgroundImage) layout.backgroundImage->node().SetActive(backgroundVisible);
        for (const Ref<RawImage>& image : layout.cardFaceImages)
            if (image) image->node().SetActive(cardFacesVisible);
        if (layout.cardBackImage) layout.cardBackImage->node().SetActive(cardBacksVisible);
    });
}

void KivoCustomizePreviewController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    // The base class goes first so that the active test below sees whatever it switched. A layout
    // that is inactive now catches up through OnEnabled.
    KivoMultiLayoutUI::HandleScreenSizeChanged(currentLayout);
    ForEachLayout([](KivoCustomizePreviewElements& layout) {
        if (layout.node().activeInHierarchy()) layout.StartLayout();
    });
}

void KivoCustomizePreviewController::ViewWasShown() {
    KivoAnalyticsManager::LogEvent(static_cast<int>(AnalyticsServices::FlurryAndTD), "EnteredSurfaceSelector",
                                   "surface_type", PreviewTypeName(currentMode));
}

void KivoCustomizePreviewController::ViewWasDismissed() {
    // Lets the textures go without waiting for the node's destruction; when OnDestroyed repeats
    // the clean-up, it finds the members empty.
    ForEachLayout([](KivoCustomizePreviewElements& layout) { layout.CleanupResources(); });
    Destroy(&node());
}

// This and the two queries below ask the displayed layout. With none displayed they give null, or
// false for IsCovering, so callers must check the pointers.
KivoPresentationParams* KivoCustomizePreviewController::GetPresentationParams() {
    KivoCustomizePreviewElements* shown = currentlyDisplayedElement();
    return shown ? shown->GetPresentationParams() : nullptr;
}

Transform* KivoCustomizePreviewController::GetPresentationTarget() {
    KivoCustomizePreviewElements* shown = currentlyDisplayedElement();
    return shown ? shown->GetPresentationTarget() : nullptr;
}

bool KivoCustomizePreviewController::IsCovering() {
    KivoCustomizePreviewElements* shown = currentlyDisplayedElement();
    return shown && shown->isCovering();
}
