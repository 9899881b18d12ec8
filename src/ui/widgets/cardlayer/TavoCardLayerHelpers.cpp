/*
 * Holds the helpers of the card layer's interface: a curtain transition, a fill spread over
 * several images, anchors that subscribe widget trackers, a canvas scale override, a scaled mask
 * padding and a toast check. The curtain plays a skeleton animation and backs it with a safety
 * timer that hides it if nothing else does. Anchors subscribe while enabled, and the multi-tracker
 * one keeps a stack whose last entry is the current tracker. The scaler reapplies its scale on
 * screen size changes, while the fill handle and the mask follow their references each update.
 */
#include "ui/widgets/cardlayer/TavoCardLayerHelpers.h"

#include <algorithm>
#include <cmath>

#include "cardtable/ui/TavoCoreAudioHooks.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/timers/KivoTimerBase.h"
#include "dynamicevents/tourney/TavoTimedTourneyManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/skeleton/TavoSkeletonControllers.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(TavoCurtainTransitionView) {
    r.OwnNode(false);
    r.Field("artworkWidth", &TavoCurtainTransitionView::artworkWidth);
    r.Field("artworkHeight", &TavoCurtainTransitionView::artworkHeight);
    r.Field("transitionHoldSeconds", &TavoCurtainTransitionView::transitionHoldSeconds_);
    r.Field("openAnimation", &TavoCurtainTransitionView::openAnimation);
    r.Field("closeAnimation", &TavoCurtainTransitionView::closeAnimation);
    r.Field("portraitSkin", &TavoCurtainTransitionView::portraitSkin);
    r.Field("landscapeSkin", &TavoCurtainTransitionView::landscapeSkin);
    r.Op("HideCurtain", &TavoCurtainTransitionView::HideCurtain);
    r.Op("ShowCurtain", &TavoCurtainTransitionView::ShowCurtain);
    r.Op("SendToTop", &TavoCurtainTransitionView::SendToTop);
}
REFLECT(TavoMultiPathFill) {
    r.OwnNode(false);
    r.Field("fillPaths", &TavoMultiPathFill::fillPaths);
    r.Field("startPoint", &TavoMultiPathFill::startPoint);
    r.Field("weightedPaths", &TavoMultiPathFill::weightedPaths);
    r.Field("handleRectTransform", &TavoMultiPathFill::handleRectTransform);
    r.Field("canvasGroup", &TavoMultiPathFill::canvasGroup);
    r.Op("SetFillValue", &TavoMultiPathFill::SetFillValue);
}
REFLECT(TavoWidgetUIAnchorBase) { r.OwnNode(false); }
REFLECT(TavoMultiTrackerWidgetUIAnchor) { r.OwnNode(false); }
REFLECT(TavoScalableRectMask2D) {
    r.Field("scalablePadding", &TavoScalableRectMask2D::scalablePadding);
    r.Field("referenceScalingTransform", &TavoScalableRectMask2D::referenceScalingTransform);
}
REFLECT(TavoToastManager) {}
REFLECT(TavoOverrideCanvasScaler) {
    r.OwnNode(false);
    r.Field("targetWidth", &TavoOverrideCanvasScaler::targetWidth);
    r.Field("targetHeight", &TavoOverrideCanvasScaler::targetHeight);
    r.Field("targetMatchWidthOrHeight", &TavoOverrideCanvasScaler::targetMatchWidthOrHeight);
}

// Curtain.

void TavoCurtainTransitionView::OnCreated() {
    if (!skeletonController) skeletonController = GetComponent<TavoSkeletonGraphicController>();
    // The parent is what the curtain is fitted to and what SendToTop moves; without a parent both
    // do nothing.
    container = node().parent() ? node().parent()->transformAs<RectTransform>() : nullptr;
}

void TavoCurtainTransitionView::Fit() {
    if (!container || artworkWidth <= 0 || artworkHeight <= 0) return;
    Rect c = container->rect();
    // The axes scale separately, so the artwork covers the container even if it is stretched: 1000
    // by 2000 artwork in a 500 by 1500 container gets 0.5 and 0.75.
    transform().setLocalScale({c.width / artworkWidth, c.height / artworkHeight, 1});
    // A square container counts as portrait.
    if (skeletonController) skeletonController->SetSkeletonSkin(c.width <= c.height ? portraitSkin : landscapeSkin);
}

// Returns the animation's length in seconds. Without a controller or an entry it returns 0 and the
// callback is not called; the caller's safety timer then still hides the curtain.
float TavoCurtainTransitionView::Play(const std::string& animation, OnCurtain callback, bool hideAfter) {
    if (!node().activeSelf()) node().SetActive(true);
    SendToTop();
    float t = 0;
    if (skeletonController) {
        auto entry = skeletonController->PlayAnimationImmediately(animation, 0, false, true);
        if (entry) {
            t = entry->AnimationDuration();
            if (callback || hideAfter)
                entry->SetOnCompletedCallback({this, [this, callback, hideAfter](bool interrupted) {
                                                   // The caller is told before HideCurtain stops the
                                                   // animations and deactivates the node.
                                                   DelegateExtensions::InvokeNullCheck(callback, interrupted);
                                                   if (hideAfter) HideCurtain();
                                               }});
            // Kept until the next play, so its completion can still be reported.
            currentEntry_ = entry;
        }
    }
    // The sound does not depend on the skeleton. Hooks of another type stay silent, and any
    // animation other than the close one gets the opening sound.
    if (Shared<KivoCoreAudioHooks> core = KivoCoreAudioHooks::instance())
        if (auto* hooks = dynamic_cast<TavoCoreAudioHooks*>(core.get()))
            KivoAudioHookExtensions::PlayNullCheck(animation == closeAnimation ? &hooks->curtainTransitionClose
                                                                               : &hooks->curtainTransitionOpen);
    return t;
}

void TavoCurtainTransitionView::HoldFullFrameRate(float seconds) {
    if (Ref<KivoGameManagerBase> m = KivoGameManagerBase::instance()) m->ResetFrameRateLimiterTimer(seconds);
    // The same length covers both timers, so the frame rate hold and the safety net follow the
    // animation just started.
    ResetSafetyTimer(seconds, false);
}

void TavoCurtainTransitionView::CloseCurtain(OnCurtain onClosed) {
    // Read before onClosed is moved from. A close of 0.6 s with a hold of 0.4 s then counts as 1.0
    // s for a waiting caller, and as 0.6 s without a callback.
    bool hasCallback = static_cast<bool>(onClosed);
    float t = Play(closeAnimation, std::move(onClosed), false);
    // A caller that waits for the close keeps the curtains shut a little longer; that hold counts too.
    if (hasCallback) t += transitionHoldSeconds_;
    HoldFullFrameRate(t);
}

void TavoCurtainTransitionView::OpenCurtain(OnCurtain onOpened) {
    HoldFullFrameRate(Play(openAnimation, std::move(onOpened), true));
}

void TavoCurtainTransitionView::ResetSafetyTimer(float baseSeconds, bool clearOnly) {
    // The old timer is stopped on every call, or one left from an earlier play could hide the
    // curtain during the next.
    if (safetyTimer) safetyTimer->Stop();
    safetyTimer = {};
    if (clearOnly) return;
    safetyTimer = MakeShared<KivoCountdownTimer>(
        baseSeconds + SAFETY_FALLBACK_ADDITIONAL_SECONDS,
        KivoTimerBase::OnTimerCompleteCallback{this, [this](KivoTimerBase&) { HideCurtain(); }});
    safetyTimer->Start();
}

void TavoCurtainTransitionView::HideCurtain() {
    if (skeletonController) skeletonController->StopAllAnimations();
    node().SetActive(false);
    // Drops the pending safety timer, so it cannot hide a curtain that is shown again later.
    ResetSafetyTimer(0, true);
}

// Starts no animation and no safety timer; the curtain stays until something hides it.
void TavoCurtainTransitionView::ShowCurtain() { node().SetActive(true); }

void TavoCurtainTransitionView::SendToTop() {
    // Moves the container, not this node, to the end of its siblings, which puts it in front of
    // them.
    if (container) container->node().SetAsLastSibling();
}

// Multi-path fill.

void TavoMultiPathFill::SetFillValue(float v) {
    fillValue = v;
    float total = 0;
    for (float w : weightedPaths) total += w;
    const size_t n = fillPaths.size();
    // Turns the 0 to 1 value into units of weight. When the weights sum to zero each path counts
    // as one unit: four paths at 0.6 give a target of 2.4, filled as 1, 1, 0.4 and 0.
    float target = total == 0 ? v * static_cast<float>(n) : v * total;
    float running = 0;
    for (size_t i = 0; i < n; ++i) {
        Image* path = fillPaths[i].get();
        if (running >= target) {
            if (path) path->setFillAmount(0);
            continue;
        }
        float w = total == 0 ? 1 : (i < weightedPaths.size() ? weightedPaths[i] : 0);
        // Takes what is left, up to the path's weight. Weights 1 and 3 at 0.5 give a target of 2:
        // the first path fills fully and the second takes 1 of 3, a third.
        float share = std::min(w, target - running);
        // A path of zero weight is shown full once the fill reaches it, which also avoids dividing
        // zero by zero.
        float amount = w == 0 ? 1 : std::clamp(share / w, 0.0f, 1.0f);
        if (path) path->setFillAmount(amount);
        // The last path reached carries the handle, which OnUpdate places.
        highestFilledPath = path;
        running += share;
    }
}

float TavoMultiPathFill::GetAlphaVisibility() const { return canvasGroup ? canvasGroup->alpha() : 0; }

void TavoMultiPathFill::SetAlphaVisibility(float alpha) {
    if (canvasGroup) canvasGroup->setAlpha(alpha);
}

void TavoMultiPathFill::OnUpdate() {
    if (!highestFilledPath || !handleRectTransform) return;
    Image* seg = highestFilledPath.get();
    auto* rt = seg->node().transformAs<RectTransform>();
    if (!rt) return;
    auto c = rt->GetWorldCorners();
    // Corners 0 and 2 are diagonal opposites, so their differences give the size in world units.
    float width = std::fabs(c[2].x - c[0].x), height = std::fabs(c[2].y - c[0].y);
    Vector3 p = rt->position();
    float fill = seg->fillAmount();
    if (seg->fillMethod() == FillMethod::Vertical) {
        // The pivot marks the end the fill starts from. With a pivot y of 1 at height 100, a path
        // 40 high and a quarter full puts the handle at 90.
        p.y += (rt->pivot().y > 0 ? -fill : fill) * height;
    } else {
        float e = rt->pivot().x > 0 ? -1.0f : 1.0f;
        // Insets the travel by half the height at both ends, keeping a handle as wide as the path
        // is high inside it. For 200 by 20 with pivot x 0, the offset runs from 10 when empty
        // through 100 at half to 190 when full.
        p.x += e * height * 0.5f + (width - height) * e * fill;
    }
    Vector3 h = handleRectTransform->position();
    handleRectTransform->setPosition({p.x, p.y, h.z});
}

// Widget anchors.

void TavoWidgetUIAnchorBase::DoFirstUpdate() {
    hasInitialized = true;
    // An anchor hidden before its first update skips this; its next OnEnabled subscribes instead,
    // as hasInitialized is now set.
    if (node().activeSelf()) {
        if (TavoIWidgetTracker* t = _tracker()) t->Subscribe();
        isSubscribed = true;
    }
}

void TavoWidgetUIAnchorBase::OnEnabled() {
    if (!hasInitialized && requiresInitialization()) return;
    if (TavoIWidgetTracker* t = _tracker()) t->Subscribe();
    // Set even without a tracker: the flag means the anchor is live, and PushTracker relies on it
    // to subscribe a tracker that arrives later.
    isSubscribed = true;
}

void TavoWidgetUIAnchorBase::OnDisabled() {
    if (!hasInitialized && requiresInitialization()) return;
    if (TavoIWidgetTracker* t = _tracker()) t->Unsubscribe();
    isSubscribed = false;
}

void TavoMultiTrackerWidgetUIAnchor::ApplyWishes(TavoIWidgetTracker* tracker) {
    if (auto* toggleable = dynamic_cast<TavoIWidgetTrackerToggleable*>(tracker)) {
        toggleable->SetVisibility(shouldBeVisible);
        toggleable->SetInteractable(shouldBeInteractable);
    }
}

void TavoMultiTrackerWidgetUIAnchor::PushTracker(TavoIWidgetTracker* tracker) {
    bool live = hasInitialized && isSubscribed;
    // Done before the push, while the old tracker is still the current one. An anchor that is not
    // live just stacks the new tracker.
    if (live && _tracker()) _tracker()->Unsubscribe();
    trackers.push_back(tracker);
    if (live && tracker) {
        tracker->Subscribe();
        ApplyWishes(tracker);
    }
}

bool TavoMultiTrackerWidgetUIAnchor::RemoveTracker(TavoIWidgetTracker* tracker) {
    if (!tracker || trackers.empty()) return false;
    // Searches from the newest entry, so of a tracker pushed twice the later one goes: removing A
    // from A, B, A leaves A, B and makes B current.
    auto it = std::find(trackers.rbegin(), trackers.rend(), tracker);
    if (it == trackers.rend()) return false;
    bool wasCurrent = it == trackers.rbegin();
    bool unsubscribed = false;
    if (wasCurrent && hasInitialized && isSubscribed) {
        tracker->Unsubscribe();
        unsubscribed = true;
    }
    // A reverse iterator's base() points one element further on, so stepping once first gives the
    // entry that was found.
    trackers.erase(std::next(it).base());
    // Removing a covered tracker changes no subscription; only when a live current one leaves does
    // the tracker beneath take over.
    if (unsubscribed && !trackers.empty()) {
        trackers.back()->Subscribe();
        // Wishes changed while this tracker was covered did not reach it, so they are applied now.
        ApplyWishes(trackers.back());
    }
    return true;
}

void TavoMultiTrackerWidgetUIAnchor::SetTrackerVisibility(bool visible) {
    // Remembered even when the current tracker cannot be toggled, for those that become current
    // later.
    shouldBeVisible = visible;
    if (auto* t = dynamic_cast<TavoIWidgetTrackerToggleable*>(_tracker())) t->SetVisibility(visible);
}

void TavoMultiTrackerWidgetUIAnchor::SetTrackerInteractable(bool interactable) {
    shouldBeInteractable = interactable;
    if (auto* t = dynamic_cast<TavoIWidgetTrackerToggleable*>(_tracker())) t->SetInteractable(interactable);
}

// Canvas scaler.

void TavoOverrideCanvasScaler::OnStart() {
    // Must be read before Apply, which overwrites the local scale; later calls start from this
    // value, so scales do not build up.
    originalScale = transform().localScale();
    auto ui = KivoUIManagerBase::instance();
    if (ui && ui->uiRootCanvas.canvas) parentCanvas = ui->uiRootCanvas.canvas->node().transformAs<RectTransform>();
    Apply();
    if (ui) ui->DelHandleScreenSizeChanged.Subscribe({this, &TavoOverrideCanvasScaler::Apply});
}

void TavoOverrideCanvasScaler::OnDestroyed() {
    if (auto ui = KivoUIManagerBase::instance())
        ui->DelHandleScreenSizeChanged.Unsubscribe({this, &TavoOverrideCanvasScaler::Apply});
}

float TavoOverrideCanvasScaler::ScaleForScreen() const {
    if (!parentCanvas || targetWidth <= 0 || targetHeight <= 0) return 1;
    auto c = parentCanvas->GetWorldCorners();
    float w = std::fabs(c[2].x - c[0].x), h = std::fabs(c[2].y - c[0].y);
    // A zero size has no logarithm, so the neutral scale is used.
    if (w <= 0 || h <= 0) return 1;
    float m = targetMatchWidthOrHeight;
    // Landscape mirrors the match value, so 0.3 becomes 0.7.
    if (KivoUIManagerBase::isLandscape()) m = std::fabs(m - 1);
    m = std::clamp(m, 0.0f, 1.0f);
    float lw = std::log2(w / static_cast<float>(targetWidth)), lh = std::log2(h / static_cast<float>(targetHeight));
    // Blends in powers of two: 0 follows the width, 1 the height. A canvas twice the target width
    // and half its height gives logs 1 and -1, which at 0.5 meet at scale 1, where a plain average
    // would give 1.25.
    return std::exp2(lw + (lh - lw) * m);
}

void TavoOverrideCanvasScaler::Apply() {
    if (!parentCanvas) return;
    float s = ScaleForScreen();
    Vector3 ps = parentCanvas->localScale();
    if (ps.x == 0 || ps.y == 0) return;
    // Dividing by the canvas scale cancels it for this node: an original 1 under a canvas at 0.5
    // with s at 1.2 becomes 2.4. The zero test above protects this division.
    transform().setLocalScale({originalScale.x / ps.x * s, originalScale.y / ps.y * s, 0});
}

// Mask and toasts.

void TavoScalableRectMask2D::OnUpdate() {
    if (!referenceScalingTransform) return;
    Vector3 s = referenceScalingTransform->localScale();
    // x and z follow the horizontal scale, y and w the vertical one: 10, 20, 10, 20 at a scale of
    // 0.5 by 2 becomes 5, 40, 5, 40.
    Vector4 p{scalablePadding.x * s.x, scalablePadding.y * s.y, scalablePadding.z * s.x, scalablePadding.w * s.y};
    Vector4 d{p.x - padding.x, p.y - padding.y, p.z - padding.z, p.w - padding.w};
    // Compares the squared distance, so changes shorter than 0.00001 are ignored and float noise
    // does not rewrite the padding every frame.
    if (d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w >= 1e-10f) padding = p;
}

// A toast would slide in under the daily tournament's banner or its versus view.
bool TavoToastManager::CanShowToast() {
    const TavoTimedTourneyManager* tourney = TavoTimedTourneyManager::instance();
    if (tourney && tourney->IsAnyBannerVisible()) return false;
    // The tournament can only veto; without a visible banner or a manager the base class decides.
    return KivoToastManager::CanShowToast();
}
