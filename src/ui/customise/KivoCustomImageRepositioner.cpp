/*
 * Lets a picked photo be panned, zoomed and turned, then hands the resulting crop to whoever
 * configured the view. The photo surface turns gestures into plain amounts; the layout applies
 * them to its working transformation, keeps them within limits and pushes the result to the
 * cropping material. Configure has to come before any gesture, because it sets the limits and turn
 * factors that the later steps use. Done and cancel travel from the layout to the controller,
 * which passes on one answer and drops both callbacks. Answering does not itself close the view;
 * once dismissed, the controller destroys its own node.
 */
#include "ui/customise/KivoCustomImageRepositioner.h"

#include <algorithm>
#include <cmath>

#include "core/app/KivoGameManagerBase.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/AspectRatioFitter.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/ui/KivoScreen.h"

using Elements_ = KivoCustomImageRepositionerElements;

REFLECT(KivoCustomImageView) {}

// Fields without Required may be left unset, so the layout tests them before each use.
REFLECT(KivoCustomImageRepositionerElements) {
    using E = KivoCustomImageRepositionerElements;
    r.Field("MIN_SCALE_FACTOR", &E::MIN_SCALE_FACTOR);
    r.Field("MAX_SCALE_FACTOR", &E::MAX_SCALE_FACTOR);
    r.Field("customImage", &E::customImage).Required();
    r.Field("customImageFitter", &E::customImageFitter);
    r.Field("customCardBackFrame", &E::customCardBackFrame).Required();
    r.Field("ftueView", &E::ftueView);
    r.Field("safeAreaContainer", &E::safeAreaContainer);
    r.Field("cancelButton", &E::cancelButton).Required();
    r.Field("doneButton", &E::doneButton).Required();
    r.Field("rotateButton", &E::rotateButton).Required();
    r.Op("OnRotateButtonPressed", &E::OnRotateButtonPressed);
    r.Op("OnDoneButtonPressed", &E::OnDoneButtonPressed);
    r.Op("OnCancelButtonPressed", &E::OnCancelButtonPressed);
}

REFLECT(KivoCustomImageRepositionerController) {
    using C = KivoCustomImageRepositionerController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
}

// ---- the photo surface

void KivoCustomImageView::SetCallbacks(OnScaleCB scale, OnPanCB pan, OnPointerDownCB down) {
    onScale = std::move(scale);
    onPan = std::move(pan);
    onDown = std::move(down);
}

// Subtracting each finger's delta gives its position in the previous frame, so no state is kept
// between frames. Fingers going from 300 to 340 pixels apart at 400 dpi give (300 - 340) / 400 *
// -0.25 = 0.025. Dividing by the dpi makes the same finger travel zoom equally on coarse and fine
// screens; an unknown dpi (zero, negative or NaN) gives no zoom.
float KivoCustomImageView::PinchAmount(Vector2 p0, Vector2 d0, Vector2 p1, Vector2 d1, float dpi) {
    if (!(dpi > 0)) return 0;
    const float previous = ((p0 - d0) - (p1 - d1)).magnitude();
    const float current = (p0 - p1).magnitude();
    return (previous - current) / dpi * -0.25f;
}

void KivoCustomImageView::OnPointerDown(PointerEvent&) { DelegateExtensions::InvokeNullCheck(onDown); }

void KivoCustomImageView::OnDrag(PointerEvent& e) {
    // A second finger turns the gesture into a pinch, which OnUpdate reads.
    if (Input::touchCount() != 1) return;
    const float w = static_cast<float>(KivoScreen::width()), h = static_cast<float>(KivoScreen::height());
    if (w <= 0 || h <= 0) return;
    // Fractions of the screen match the unit of the crop offset: a 100 pixel drag on a 1000 pixel
    // wide screen pans by 0.1.
    DelegateExtensions::InvokeNullCheck(onPan, Vector2(e.delta.x / w, e.delta.y / h));
}

void KivoCustomImageView::OnScroll(PointerEvent& e) {
    if (e.scrollDelta.y == 0) return;
    DelegateExtensions::InvokeNullCheck(onScale, e.scrollDelta.y * WHEEL_SCALE_STEP);
}

void KivoCustomImageView::OnUpdate() {
    Super::OnUpdate();
    if (Input::touchCount() < 2) return;
    const Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
    const float amount =
        PinchAmount(a.position, a.deltaPosition, b.position, b.deltaPosition, KivoUtil::GetScreenDPI());
    if (amount != 0) DelegateExtensions::InvokeNullCheck(onScale, amount);
}

// ---- one layout

void KivoCustomImageRepositionerElements::OnCreated() {
    Super::OnCreated();
    // Each layout moves its own copy of the cropping material, so turning the device shows the
    // other layout's crop unchanged.
    if (customImage && customImage->material()) customImage->setMaterial(Material::Copy(*customImage->material()));
    if (customImage)
        customImage->SetCallbacks({this, &Elements_::OnScale}, {this, &Elements_::OnPan},
                                  {this, &Elements_::OnPointerDown});
    if (cancelButton) cancelButton->onClick.AddListener({this, &Elements_::OnCancelButtonPressed});
    if (doneButton) doneButton->onClick.AddListener({this, &Elements_::OnDoneButtonPressed});
    if (rotateButton) rotateButton->onClick.AddListener({this, &Elements_::OnRotateButtonPressed});
}

void KivoCustomImageRepositionerElements::OnDestroyed() {
    // The fade's end callback works on this layout, so a fade still running is removed before the
    // layout goes.
    if (hintFade_) hintFade_->Remove(false, false);
    hintFade_ = nullptr;
    CleanupImage();
    Super::OnDestroyed();
}

void KivoCustomImageRepositionerElements::Configure(RepositionerType type, Vector2 size, const Shared<Texture>& image,
                                                    bool showHint, const KivoImagePickerCropTransformation& start,
                                                    const KivoImagePickerCropTransformation& working, DoneAction done,
                                                    Action cancel) {
    // An earlier fade leaves the hint at alpha 0 and inactive, so both are set again here.
    if (ftueView) {
        ftueView->setAlpha(1);
        ftueView->node().SetActive(showHint);
    }
    // Without a hint it counts as dismissed already, and DismissFTUEView returns at once.
    hasDismissedFTUEView = !showHint;
    FitSafeArea();
    if (customImage) customImage->setTexture(image);
    cachedScreenDimension = size;
    // A quarter turn swaps the screen's sides, and these factors carry a scale across it: a 1000 x
    // 2000 screen gives (0.5, 2).
    rotationScaleFactor = Vector2(size.x / size.y, size.y / size.x);
    // The photo surface keeps the shape of the screen it frames, also when the window has another.
    if (customImageFitter && size.y > 0) customImageFitter->setAspectRatio(size.x / size.y);
    repositionerMode = type;
    if (customCardBackFrame) customCardBackFrame->node().SetActive(type == RepositionerType::CardBack);
    startingTransformation = start;
    workingTransformation = working;
    const Vector2 best =
        image ? KivoImagePickerHandler::GetBestFitCropTransformation(size, image->size()).scale : Vector2(1, 1);
    // x and y hold the lower limits, z and w the upper ones, all for the unturned photo. With the
    // default factors a best fit of (1, 0.5) allows x from 0.01 to 2.5 and y from 0.005 to 1.25.
    minMaxScaling = Vector4(best.x * MIN_SCALE_FACTOR, best.y * MIN_SCALE_FACTOR, best.x * MAX_SCALE_FACTOR,
                            best.y * MAX_SCALE_FACTOR);
    // Both calls read the working transformation, so they come after it is set.
    CalculateMinMaxPanningValues();
    UpdateMaterialProperties();
    onDone = std::move(done);
    onCancel = std::move(cancel);
}

// The reach of a pan depends on the scale, so this has to run after each change of scale or
// rotation. Unturned, a scale of 1 allows offsets up to 1 either way and a scale of 2 up to 1.5;
// turned, the scale itself is the limit. The offset is left alone here, and OnPan does the
// clamping.
void KivoCustomImageRepositionerElements::CalculateMinMaxPanningValues() {
    const Vector2 s = workingTransformation.scale;
    minMaxPan = workingTransformation.IsQuarterTurned() ? s : Vector2(s.x * 0.5f + 0.5f, s.y * 0.5f + 0.5f);
}

void KivoCustomImageRepositionerElements::UpdateMaterialProperties() {
    if (customImage && customImage->material())
        KivoImagePickerHandler::UpdateCropperMaterialProperties(*customImage->material(), workingTransformation);
}

void KivoCustomImageRepositionerElements::OnPan(Vector2 delta) {
    Vector2& o = workingTransformation.offset;
    // The offset moves against the finger: dragging by 0.1 of the width lowers x by 0.1.
    o.x = std::clamp(o.x - delta.x, -minMaxPan.x, minMaxPan.x);
    o.y = std::clamp(o.y - delta.y, -minMaxPan.y, minMaxPan.y);
    UpdateMaterialProperties();
}

// The limits hold for the unturned scale, so a turned scale is converted back, stepped, clamped
// and converted again. On a 1000 x 2000 screen with a starting scale and best fit of (1, 1), a
// turned (0.5, 2) and an amount of 0.05 go through (1, 1) and (1.05, 1.05) to (0.525, 2.1).
void KivoCustomImageRepositionerElements::OnScale(float amount) {
    const bool turned = workingTransformation.IsQuarterTurned();
    Vector2 s = workingTransformation.scale;
    if (turned) s = Vector2(s.x / rotationScaleFactor.x, s.y / rotationScaleFactor.y);
    // The step is a share of the starting scale, not of the current one, so equal gestures add
    // equal amounts at any zoom. Both axes reach their limits together as long as the two scales
    // are multiples of the best fit.
    s = s + startingTransformation.scale * amount;
    s.x = std::clamp(s.x, minMaxScaling.x, minMaxScaling.z);
    s.y = std::clamp(s.y, minMaxScaling.y, minMaxScaling.w);
    if (turned) s = Vector2(s.x * rotationScaleFactor.x, s.y * rotationScaleFactor.y);
    workingTransformation.scale = s;
    CalculateMinMaxPanningValues();
    UpdateMaterialProperties();
}

void KivoCustomImageRepositionerElements::OnPointerDown() { DismissFTUEView(); }

void KivoCustomImageRepositionerElements::OnRotateButtonPressed() {
    DismissFTUEView();
    KivoImagePickerCropTransformation& t = workingTransformation;
    const int degrees = std::isfinite(t.rotation) ? static_cast<int>(t.rotation) : 0;
    // The second modulo keeps negative angles in range: 270 becomes 0, and -200 becomes 250. A
    // rotation that is not finite counts as 0 and so becomes 90.
    t.rotation = static_cast<float>(((degrees + 90) % 360 + 360) % 360);
    const Vector2 f = rotationScaleFactor;
    // The rotation is already the new one here, so the factors are multiplied in on entering a
    // quarter turn and divided out on leaving it. Two presses therefore bring back the same scale,
    // apart from rounding.
    t.scale =
        t.IsQuarterTurned() ? Vector2(t.scale.x * f.x, t.scale.y * f.y) : Vector2(t.scale.x / f.x, t.scale.y / f.y);
    CalculateMinMaxPanningValues();
    UpdateMaterialProperties();
}

void KivoCustomImageRepositionerElements::OnDoneButtonPressed() {
    // Both callbacks are cleared before the call, so a second press returns early and the
    // card-back conversion below, which changes the working transformation in place, cannot be
    // applied twice.
    DoneAction done = std::move(onDone);
    onDone = nullptr;
    onCancel = nullptr;
    if (!done) return;
    if (repositionerMode == RepositionerType::CardBack) {
        RectTransform* frame = customCardBackFrame ? customCardBackFrame->rectTransform() : nullptr;
        const Rect rect = frame ? frame->rect() : Rect();
        // An absent or empty frame would mean dividing by zero, so the crop then stays in terms of
        // the screen.
        if (rect.width > 0 && rect.height > 0) {
            const float wf = rect.width, hf = rect.height;
            // Restates the crop from the screen to the smaller or larger frame. A 1000 x 2000
            // screen and a 500 x 800 frame give r = (2, 2.5), so a scale of (1, 1) becomes (2,
            // 2.5) and an offset of (0.1, 0.1) becomes (0.2, 0.25).
            const Vector2 r(cachedScreenDimension.x / wf, cachedScreenDimension.y / hf);
            KivoImagePickerCropTransformation& t = workingTransformation;
            const bool turned = t.IsQuarterTurned();
            Vector2 base = t.scale;
            // The screen's turn factors are taken out first and the frame's own proportions put in
            // afterwards, as the two shapes can differ. In the example above a turned scale ends
            // as (2 * 0.625, 2.5 * 1.6) = (1.25, 4).
            if (turned) base = Vector2(base.x / rotationScaleFactor.x, base.y / rotationScaleFactor.y);
            Vector2 scale(r.x * base.x, r.y * base.y);
            if (turned) scale = Vector2(scale.x * (wf / hf), scale.y * (hf / wf));
            t.scale = scale;
            t.offset = Vector2(t.offset.x * r.x, t.offset.y * r.y);
        }
    }
    done(workingTransformation);
}

void KivoCustomImageRepositionerElements::OnCancelButtonPressed() {
    Action cancel = std::move(onCancel);
    onCancel = nullptr;
    onDone = nullptr;
    if (cancel) cancel();
}

void KivoCustomImageRepositionerElements::DismissFTUEView() {
    if (hasDismissedFTUEView) return;
    // Set before the fade starts, so further touches during it do not start another.
    hasDismissedFTUEView = true;
    if (!ftueView) return;
    hintFade_ = KivoCanvasGroupAlphaTweener::GetPooledTween(
        1, 0, ftueView, 0.25f, 0, KivoTweenerBase::TweenEasing::Linear, {this, [this] {
                                                                             // Once finished, the pooled tween is let go, so
                                                                             // OnDestroyed does not remove a tween this layout no
                                                                             // longer uses.
                                                                             hintFade_ = nullptr;
                                                                             if (ftueView)
                                                                                 ftueView->node().SetActive(false);
                                                                         }});
    hintFade_->Start();
}

void KivoCustomImageRepositionerElements::FitSafeArea() {
    if (safeAreaContainer) KivoUtil::UpdateFullscreenRectTransformToSafeAreaSize(*safeAreaContainer);
}

// Lets go of the surface's hold on the photo; it runs on dismissal and again on destruction, where
// repeating it changes nothing.
void KivoCustomImageRepositionerElements::CleanupImage() {
    if (customImage) customImage->setTexture(nullptr);
}

// ---- the controller

void KivoCustomImageRepositionerController::Configure(RepositionerType type, Vector2 size, const Shared<Texture>& image,
                                                      bool showHint, const KivoImagePickerCropTransformation& start,
                                                      const KivoImagePickerCropTransformation& working, DoneAction done,
                                                      Action cancel) {
    onDoneCB = std::move(done);
    onCancelCB = std::move(cancel);
    // Every layout gets the same start, but each then edits its own working crop, and Done reports
    // the crop of the layout it was pressed in. Their answers meet in the controller, because a
    // layout clears only its own callbacks.
    ForEachLayout([&](KivoCustomImageRepositionerElements& layout) {
        layout.Configure(
            type, size, image, showHint, start, working,
            [ref = Ref<KivoCustomImageRepositionerController>(this)](const KivoImagePickerCropTransformation& t) {
                if (ref) ref->OnDoneButtonPressed(t);
            },
            [ref = Ref<KivoCustomImageRepositionerController>(this)] {
                if (ref) ref->OnCancelButtonPressed();
            });
    });
}

void KivoCustomImageRepositionerController::OnDoneButtonPressed(const KivoImagePickerCropTransformation& t) {
    // Once the framing is answered neither answer may come again, not even by the back key.
    DoneAction done = std::move(onDoneCB);
    onDoneCB = nullptr;
    onCancelCB = nullptr;
    if (done) done(t);
}

void KivoCustomImageRepositionerController::OnCancelButtonPressed() {
    Action cancel = std::move(onCancelCB);
    onCancelCB = nullptr;
    onDoneCB = nullptr;
    if (cancel) cancel();
}

// The back key counts as cancel and is reported as handled even when an answer was already given.
bool KivoCustomImageRepositionerController::HandleBackButtonPressed() {
    OnCancelButtonPressed();
    return true;
}

void KivoCustomImageRepositionerController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoMultiLayoutUI::HandleScreenSizeChanged(currentLayout);
    // Runs after the base call, so the safe area is fitted on the layout displayed from then on.
    if (KivoCustomImageRepositionerElements* shown = currentlyDisplayedElement()) shown->FitSafeArea();
}

void KivoCustomImageRepositionerController::ViewWasShown() {
    // Pinching needs two touches at once; the former setting is kept and put back in
    // ViewWasDismissed.
    prevMultiTouch = Input::multiTouchEnabled();
    Input::setMultiTouchEnabled(true);
    if (blockerRegistered_) return;
    if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance()) {
        gm->AddFrameRateLimiterBlocker({this, &KivoCustomImageRepositionerController::ShouldBlockFrameRateLimiter});
        // Set only when a manager was there to take the blocker, so the flag matches what has to
        // be removed.
        blockerRegistered_ = true;
    }
}

void KivoCustomImageRepositionerController::ViewWasDismissed() {
    ForEachLayout([](KivoCustomImageRepositionerElements& layout) { layout.CleanupImage(); });
    Input::setMultiTouchEnabled(prevMultiTouch);
    RemoveBlocker();
    Destroy(&node());
}

// Reached from both dismissal and destruction; the flag makes the second call do nothing. The
// delegate names the same object and method as the one added in ViewWasShown.
void KivoCustomImageRepositionerController::RemoveBlocker() {
    if (!blockerRegistered_) return;
    if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance())
        gm->RemoveFrameRateLimiterBlocker({this, &KivoCustomImageRepositionerController::ShouldBlockFrameRateLimiter});
    blockerRegistered_ = false;
}

// Covers a controller destroyed without having been dismissed.
void KivoCustomImageRepositionerController::OnDestroyed() { RemoveBlocker(); }

// Null while no layout is displayed, as with the presentation target below.
KivoPresentationParams* KivoCustomImageRepositionerController::GetPresentationParams() {
    KivoCustomImageRepositionerElements* shown = currentlyDisplayedElement();
    return shown ? shown->GetPresentationParams() : nullptr;
}

Transform* KivoCustomImageRepositionerController::GetPresentationTarget() {
    KivoCustomImageRepositionerElements* shown = currentlyDisplayedElement();
    return shown ? shown->GetPresentationTarget() : nullptr;
}
