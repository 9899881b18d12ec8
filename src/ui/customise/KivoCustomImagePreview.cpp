/*
 * Shows a chosen picture in a portrait and a landscape frame and lets the user adjust the crop of
 * each before accepting. Configure works out a best-fit crop per orientation and hands the picture
 * and callbacks to the layouts; the crops then reach the screen through the frames' materials. A
 * tap on a frame opens the repositioner with the screen locked to that orientation, and its result
 * replaces the working crop. Accept passes both working crops to the caller, while cancel and the
 * back button pass nothing. The controller holds the crops, so the layouts show the same state.
 */
#include "ui/customise/KivoCustomImagePreview.h"

#include <algorithm>

#include "core/app/KivoGameManagerBase.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/AspectRatioFitter.h"
#include "ui/customise/KivoCustomImageRepositioner.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/ui/KivoScreen.h"

using PreviewElements_ = KivoCustomImagePreviewElements;

REFLECT(KivoCustomImagePreviewElements) {
    using E = KivoCustomImagePreviewElements;
    r.Field("cancelButton", &E::cancelButton).Required();
    r.Field("acceptButton", &E::acceptButton).Required();
    r.Field("portraitImage", &E::portraitImage).Required();
    r.Field("portraitFitter", &E::portraitFitter).Required();
    r.Field("portraitImageButton", &E::portraitImageButton).Required();
    r.Field("landscapeImage", &E::landscapeImage).Required();
    r.Field("landscapeFitter", &E::landscapeFitter).Required();
    r.Field("landscapeImageButton", &E::landscapeImageButton).Required();
}

REFLECT(KivoCustomImagePreviewController) {
    using C = KivoCustomImagePreviewController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("_dimmer", &C::_dimmer);
    r.Op("OnAcceptButtonPressed", &C::OnAcceptButtonPressed);
    r.Op("OnCancelButtonPressed", &C::OnCancelButtonPressed);
}

namespace {
// The two frames must not share one material: each shows its own crop.
void OwnMaterial(RawImage* image) {
    if (image && image->material()) image->setMaterial(Material::Copy(*image->material()));
}

// The crop lives in the material, so the texture itself is left alone. An image without a material
// is skipped.
void WriteCrop(RawImage* image, const KivoImagePickerCropTransformation& t) {
    if (image && image->material()) KivoImagePickerHandler::UpdateCropperMaterialProperties(*image->material(), t);
}

Vector2 CanvasSize(bool portrait) {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) return ui->GetCanvasSizeForOrientation(portrait);
    // Sorting the sides makes the fallback independent of how the device is held: a 1920 by 1080
    // screen gives 1080 by 1920 for portrait and 1920 by 1080 for landscape.
    const float longSide = static_cast<float>(std::max(KivoScreen::width(), KivoScreen::height()));
    const float shortSide = static_cast<float>(std::min(KivoScreen::width(), KivoScreen::height()));
    return portrait ? Vector2(shortSide, longSide) : Vector2(longSide, shortSide);
}
}  // namespace

// ---- one layout

void KivoCustomImagePreviewElements::OnCreated() {
    Super::OnCreated();
    OwnMaterial(portraitImage.get());
    OwnMaterial(landscapeImage.get());
}

// The listeners read onRepositionPressed at the moment of the tap, so they may be wired before or
// after Configure. A tap with no callback set does nothing.
void KivoCustomImagePreviewElements::OnStart() {
    Super::OnStart();
    if (portraitImageButton) {
        portraitImageButton->onClick.RemoveAllListeners();
        portraitImageButton->onClick.AddListener({this, [this] { Reposition(LayoutOrientations::Portrait); }});
    }
    if (landscapeImageButton) {
        landscapeImageButton->onClick.RemoveAllListeners();
        landscapeImageButton->onClick.AddListener({this, [this] { Reposition(LayoutOrientations::Landscape); }});
    }
}

void KivoCustomImagePreviewElements::Reposition(LayoutOrientations orientation) {
    if (onRepositionPressed) onRepositionPressed(orientation);
}

void KivoCustomImagePreviewElements::Configure(const Shared<Texture>& image, Action cancel, RepositionAction reposition,
                                               Action accept) {
    // The cancel and accept listeners are added to those the buttons already have, while the
    // reposition callback is replaced.
    if (cancelButton)
        cancelButton->onClick.AddListener({this, [cancel] {
                                               if (cancel) cancel();
                                           }});
    if (acceptButton)
        acceptButton->onClick.AddListener({this, [accept] {
                                               if (accept) accept();
                                           }});
    onRepositionPressed = std::move(reposition);
    if (portraitImage) portraitImage->setTexture(image);
    if (landscapeImage) landscapeImage->setTexture(image);
}

// The ratio is width over height: a 1080 by 1920 screen gives 0.5625 for the portrait frame and
// about 1.78 for the landscape one, whichever way it is held. A side of zero leaves the old ratios
// in place, since it cannot be a divisor.
void KivoCustomImagePreviewElements::SetAspectRatioForPreviews() {
    const float longSide = static_cast<float>(std::max(KivoScreen::width(), KivoScreen::height()));
    const float shortSide = static_cast<float>(std::min(KivoScreen::width(), KivoScreen::height()));
    if (longSide <= 0 || shortSide <= 0) return;
    if (portraitFitter) portraitFitter->setAspectRatio(shortSide / longSide);
    if (landscapeFitter) landscapeFitter->setAspectRatio(longSide / shortSide);
}

void KivoCustomImagePreviewElements::UpdateImageTransformations(const KivoImagePickerCropTransformation& portrait,
                                                                const KivoImagePickerCropTransformation& landscape) {
    WriteCrop(portraitImage.get(), portrait);
    WriteCrop(landscapeImage.get(), landscape);
}

void KivoCustomImagePreviewElements::CleanupRawImages() {
    if (portraitImage) portraitImage->setTexture(nullptr);
    if (landscapeImage) landscapeImage->setTexture(nullptr);
}

// ---- the controller

void KivoCustomImagePreviewController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI::Init(currentLayout, supportedLayouts);
    // Only the layout on display gets its ratios here; HandleScreenSizeChanged does the same for
    // the one displayed after a change.
    if (KivoCustomImagePreviewElements* shown = currentlyDisplayedElement()) shown->SetAspectRatioForPreviews();
}

void KivoCustomImagePreviewController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoMultiLayoutUI::HandleScreenSizeChanged(currentLayout);
    if (KivoCustomImagePreviewElements* shown = currentlyDisplayedElement()) shown->SetAspectRatioForPreviews();
}

void KivoCustomImagePreviewController::Configure(const Shared<Texture>& image, AcceptAction onAccept, Action onCancel) {
    onAcceptButtonPressed = std::move(onAccept);
    onCancelButtonPressed = std::move(onCancel);
    customImage = image;
    // Kept because the repositioner has to work with the same canvas sizes that the crops were
    // fitted to.
    cachedPortraitSize = CanvasSize(true);
    cachedLandscapeSize = CanvasSize(false);
    // Without an image, 1 by 1 stands in so that the best fit is not worked out from a zero size.
    const Vector2 imageSize = image ? image->size() : Vector2(1, 1);
    portraitTransformation = KivoImagePickerHandler::GetBestFitCropTransformation(cachedPortraitSize, imageSize);
    // The best fit stays as the starting crop, while the working copy takes the user's changes and
    // is what accept hands over.
    portraitWorkingTransformation = portraitTransformation;
    landscapeTransformation = KivoImagePickerHandler::GetBestFitCropTransformation(cachedLandscapeSize, imageSize);
    landscapeWorkingTransformation = landscapeTransformation;
    // The callbacks are kept beyond this call, so each tests self before using it.
    const Ref<KivoCustomImagePreviewController> self(this);
    ForEachLayout([&](KivoCustomImagePreviewElements& layout) {
        layout.Configure(
            image,
            [self] {
                if (self) self->OnCancelButtonPressed();
            },
            [self](LayoutOrientations orientation) {
                if (self) self->OnRepositionPressed(orientation);
            },
            [self] {
                if (self) self->OnAcceptButtonPressed();
            });
    });
    UpdateImageTransformations();
}

void KivoCustomImagePreviewController::OnAcceptButtonPressed() {
    // Moved out before the call, so a second tap or a later cancel finds no callback. A moved-from
    // std::function has an unspecified value, which is why CleanupCallbacks then sets both members
    // to null.
    AcceptAction accept = std::move(onAcceptButtonPressed);
    CleanupCallbacks();
    if (accept) accept(portraitWorkingTransformation, landscapeWorkingTransformation);
}

void KivoCustomImagePreviewController::OnCancelButtonPressed() {
    Action cancel = std::move(onCancelButtonPressed);
    CleanupCallbacks();
    if (cancel) cancel();
}

// Back counts as cancel, and is reported as handled even when the callback has already been used.
bool KivoCustomImagePreviewController::HandleBackButtonPressed() {
    OnCancelButtonPressed();
    return true;
}

void KivoCustomImagePreviewController::CleanupCallbacks() {
    onAcceptButtonPressed = nullptr;
    onCancelButtonPressed = nullptr;
}

void KivoCustomImagePreviewController::OnRepositionPressed(LayoutOrientations orientation) {
    const bool landscape = orientation == LayoutOrientations::Landscape;
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    // This lock has to be undone on either way out: in the early return below when no repositioner
    // appears, or in CloseRepositioner.
    if (gm) gm->LockScreenOrientation(landscape ? KivoScreenOrientation::Landscape : KivoScreenOrientation::Portrait);
    const KivoImagePickerCropTransformation start = landscape ? landscapeTransformation : portraitTransformation;
    const KivoImagePickerCropTransformation working =
        landscape ? landscapeWorkingTransformation : portraitWorkingTransformation;
    const Vector2 size = landscape ? cachedLandscapeSize : cachedPortraitSize;
    bool& shown = landscape ? landscapeRepositionShown : portraitRepositionShown;
    // The hint is asked for once per orientation: the first portrait call passes true and the next
    // false, and landscape has its own flag.
    const bool showHint = !shown;
    shown = true;

    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoCustomImageRepositionerController* repositioner = ui ? ui->ShowCustomImageRepositioner(false) : nullptr;
    if (!repositioner) {
        if (gm) gm->RestoreScreenToSupportedOrientation(false);
        return;
    }
    repositioner_ = Ref<KivoCustomImageRepositionerController>(repositioner);
    const Ref<KivoCustomImagePreviewController> self(this);
    // The first callback stores the new crop and then closes; the second just closes, so the
    // working crop stays as it was.
    repositioner->Configure(
        KivoCustomImageRepositionerController::RepositionerType::Background, size, customImage, showHint, start,
        working,
        [self, landscape](const KivoImagePickerCropTransformation& t) {
            if (!self) return;
            if (landscape)
                self->UpdateLandscapeTransformation(t);
            else
                self->UpdatePortraitTransformation(t);
            self->CloseRepositioner();
        },
        [self] {
            if (self) self->CloseRepositioner();
        });
}

void KivoCustomImagePreviewController::CloseRepositioner() {
    UpdateImageTransformations();
    // The member is emptied before the dismissal, so a second close arriving meanwhile has nothing
    // left to dismiss. The orientation is restored even when there is no manager or repositioner.
    Ref<KivoCustomImageRepositionerController> repositioner = std::move(repositioner_);
    repositioner_ = {};
    if (Ref<KivoUIManager> ui = KivoUIManager::instance(); ui && repositioner)
        ui->DismissViewImmediately(repositioner.get());
    if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance()) gm->RestoreScreenToSupportedOrientation(false);
}

// Leaves portraitTransformation at the best fit, so the repositioner gets the same start crop the
// next time it opens.
void KivoCustomImagePreviewController::UpdatePortraitTransformation(const KivoImagePickerCropTransformation& t) {
    portraitWorkingTransformation = t;
    UpdateImageTransformations();
}

void KivoCustomImagePreviewController::UpdateLandscapeTransformation(const KivoImagePickerCropTransformation& t) {
    landscapeWorkingTransformation = t;
    UpdateImageTransformations();
}

// Goes through the layouts rather than just the one on display, so a change of layout shows the
// same crops.
void KivoCustomImagePreviewController::UpdateImageTransformations() {
    ForEachLayout([this](KivoCustomImagePreviewElements& layout) {
        layout.UpdateImageTransformations(portraitWorkingTransformation, landscapeWorkingTransformation);
    });
}

// Calls neither accept nor cancel; those come from the buttons and the back button. The pictures
// are taken off before the node that holds the layouts is destroyed.
void KivoCustomImagePreviewController::ViewWasDismissed() {
    ForEachLayout([](KivoCustomImagePreviewElements& layout) { layout.CleanupRawImages(); });
    Destroy(&node());
}

// Like GetPresentationTarget, answers for the layout on display and gives null when there is none.
KivoPresentationParams* KivoCustomImagePreviewController::GetPresentationParams() {
    KivoCustomImagePreviewElements* shown = currentlyDisplayedElement();
    return shown ? shown->GetPresentationParams() : nullptr;
}

Transform* KivoCustomImagePreviewController::GetPresentationTarget() {
    KivoCustomImagePreviewElements* shown = currentlyDisplayedElement();
    return shown ? shown->GetPresentationTarget() : nullptr;
}
