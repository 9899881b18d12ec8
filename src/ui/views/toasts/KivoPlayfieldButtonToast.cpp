#include "ui/views/toasts/KivoPlayfieldButtonToast.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "core/app/KivoGameManagerBase.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/button/KivoEventsPlayfieldButtonController.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoToolbarController.h"
#include "ui/tweens/KivoVector3Tweener.h"

REFLECT(KivoPlayfieldButtonToastElement) {
    r.Field("toastRect", &KivoPlayfieldButtonToastElement::toastRect);
    r.Field("leftPosition", &KivoPlayfieldButtonToastElement::leftPosition);
    r.Field("rightPosition", &KivoPlayfieldButtonToastElement::rightPosition);
    r.Field("toastLabelLeftPosition", &KivoPlayfieldButtonToastElement::toastLabelLeftPosition);
    r.Field("rectTransform", &KivoPlayfieldButtonToastElement::rectTransform);
    r.Field("circle", &KivoPlayfieldButtonToastElement::circle);
}

REFLECT(KivoEventPlayfieldButtonToastElement) {}

REFLECT(KivoPlayfieldButtonToastController) {}

// ---- slide

void KivoPlayfieldButtonToastElement::HandleToastForAnimation(const KivoToastManager::ToastDisplayInfo& info) {
    node().SetActive(true);
    // First among its siblings, so that the button draws over it.
    node().SetAsFirstSibling();
    if (auto* rect = node().transformAs<RectTransform>()) rect->setAnchoredPosition({0, 0});
    if (toastRect) toastRect->setLocalScale({0, 1, 0});
    if (info.config) SetToastText(*info.config);
    if (auto ui = KivoUIManager::instance()) ui->BringBackgroundCameraToFront();
    StartSlideAnimation();
}

void KivoPlayfieldButtonToastElement::StartSlideAnimation() {
    if (!toastRect) return;
    CancelTweener();
    node().SetActive(true);
    currentToastTweener_ = KivoScaleTweener::GetPooledTween(
        toastRect->localScale(), {1, 1, 1}, Ref<Transform>(toastRect.get()), false, TOAST_DURATION, TOAST_DELAY,
        KivoTweenerBase::TweenEasing::Linear, {this, [this] { currentToastTweener_ = {}; }});
    currentToastTweener_->Start();
}

void KivoPlayfieldButtonToastElement::AdjustClickableAreaToToastRect() {
    if (!clickableArea || !toastRect) return;
    clickableArea->node().SetActive(true);
    clickableArea->node().SetParent(&toastRect->node(), false);
    if (auto* rect = clickableArea->node().transformAs<RectTransform>()) {
        rect->setAnchors({0, 0}, {1, 1});
        rect->setOffsetMin({0, 0});
        rect->setOffsetMax({0, 0});
    }
}

void KivoPlayfieldButtonToastElement::CancelTweener() {
    const bool wasSliding = static_cast<bool>(currentToastTweener_);
    node().SetActive(false);
    if (auto ui = KivoUIManager::instance()) ui->SendBackgroundCameraToBack();
    if (wasSliding) {
        Shared<KivoScaleTweener> running = currentToastTweener_;
        currentToastTweener_ = {};
        running->Remove(false, false);
    }
}

void KivoPlayfieldButtonToastElement::SetToastText(const KivoToastConfig& argConfig) {
    KivoToastElement::SetToastText(argConfig);
    // No underline here, however tappable the toast is.
    if (toastLabel) toastLabel->setText(argConfig.text);
    if (toastLabelLeftPosition) toastLabelLeftPosition->setText(argConfig.text);
}

void KivoPlayfieldButtonToastElement::OnDestroyed() {
    if (currentToastTweener_) {
        Shared<KivoScaleTweener> running = currentToastTweener_;
        currentToastTweener_ = {};
        running->Remove(false, false);
    }
    KivoToastElement::OnDestroyed();
}

// ---- the events' toast layout

void KivoEventPlayfieldButtonToastElement::ConfigToast(const KivoToastConfig& argConfig, bool sizeToSafeArea) {
    auto ui = KivoUIManager::instance();
    KivoToastManager* toasts = ui ? ui->toastManager() : nullptr;
    const KivoToastManager::ToastDisplayInfo* info = toasts ? toasts->currentToastInfo() : nullptr;
    if (!info || !KivoToastManager::IsToastTypePlayfieldButton(*info)) {
        KivoToastElement::ConfigToast(argConfig, sizeToSafeArea);
        return;
    }
    node().SetActive(false);
    if (clickableArea) {
        clickableArea->onClick.RemoveAllListeners();
        if (argConfig.tappedCB) clickableArea->onClick.AddListener({this, [tapped = argConfig.tappedCB] { tapped(); }});
    }
    // Without the button the toast stays hidden for its showing time.
    if (AttachToastToPlayfieldButton()) HandleToastForAnimation(*info);
}

bool KivoEventPlayfieldButtonToastElement::AttachToastToPlayfieldButton() {
    Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance();
    if (!hub || !hub->ShouldShowPlayfieldButton()) return false;
    KivoEventsPlayfieldButtonController* button = hub->eventsPlayfieldButton();
    KivoEventsPlayfieldButtonElements* layout = button ? button->currentlyDisplayedElement() : nullptr;
    if (!layout) return false;
    const KivoLayout& buttonLayout = layout->layoutType();
    const bool tablet = buttonLayout.device == static_cast<int32_t>(LayoutDevices::Tablet);
    // A toast layout made for every orientation suits any button.
    if (!layoutType().IsOrientationMatch(buttonLayout.orientation) && !tablet) return false;
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    const bool right = hub->ShouldShowPlayfieldButtonOnRight(buttonLayout, game && game->IsRightHandMode());
    toastRect = right ? rightPosition : leftPosition;
    if (rightPosition) rightPosition->node().SetActive(right);
    if (leftPosition) leftPosition->node().SetActive(!right);
    if (!layout->buttonRoot) return false;
    node().SetParent(&layout->buttonRoot->node(), false);
    LiftStripClearOfToolbar();
    MoveStripClearOfUserSeat();
    AdjustClickableAreaToToastRect();
    return true;
}

// Where the button stands beside the toolbar (a tablet), the strip would slide under the bar: it
// rises until its lower edge meets the bar's top.
void KivoEventPlayfieldButtonToastElement::LiftStripClearOfToolbar() {
    if (!toastRect) return;
    Vector2 at = toastRect->anchoredPosition();
    at.y = 0;
    toastRect->setAnchoredPosition(at);
    auto ui = KivoUIManager::instance();
    KivoToolbarElements* bar = ui && ui->toolBar ? ui->toolBar->currentlyDisplayedElement() : nullptr;
    RectTransform* barRect = bar ? bar->toolbarContainerRect.get() : nullptr;
    Transform* parent = toastRect->parent();
    if (!barRect || !barRect->node().activeInHierarchy() || !parent) return;
    // Measured at full width: the slide starts from nothing.
    toastRect->setLocalScale({1, 1, 1});
    const std::array<Vector3, 4> strip = toastRect->GetWorldCorners(), under = barRect->GetWorldCorners();
    auto span = [](const std::array<Vector3, 4>& c, float Vector3::*axis) {
        float low = c[0].*axis, high = low;
        for (const Vector3& p : c) low = std::min(low, p.*axis), high = std::max(high, p.*axis);
        return std::pair{low, high};
    };
    const auto [stripLeft, stripRight] = span(strip, &Vector3::x);
    const auto [barLeft, barRight] = span(under, &Vector3::x);
    const auto [stripBottom, stripTop] = span(strip, &Vector3::y);
    const auto [barBottom, barTop] = span(under, &Vector3::y);
    const bool crosses = stripLeft < barRight && stripRight > barLeft && stripBottom < barTop && stripTop > barBottom;
    const float scale = parent->lossyScale().y;
    if (!crosses || scale <= 0) return;
    at.y = (barTop - stripBottom) / scale;
    toastRect->setAnchoredPosition(at);
}

namespace {
std::pair<float, float> Span(const std::array<Vector3, 4>& corners, float Vector3::*axis) {
    float low = corners[0].*axis, high = low;
    for (const Vector3& p : corners) low = std::min(low, p.*axis), high = std::max(high, p.*axis);
    return {low, high};
}

// In screen pixels, as the seats may stand on another canvas than the toast.
std::array<Vector3, 4> ScreenCorners(const RectTransform& rect) {
    std::array<Vector3, 4> corners = rect.GetWorldCorners();
    Canvas* canvas = rect.canvas() ? rect.canvas()->rootCanvas() : nullptr;
    if (!canvas || canvas->renderMode() == CanvasRenderMode::ScreenSpaceOverlay) return corners;
    const Camera* camera = canvas->worldCamera ? canvas->worldCamera.get() : Camera::main();
    if (camera)
        for (Vector3& c : corners) c = camera->WorldToScreenPoint(c);
    return corners;
}
}  // namespace

// Sideways the user's seat may stand just beside the button, its edge within the strip's reach: the strip
// then steps below the seat (or above it, whichever is nearer), unless that would put it on the toolbar or
// so far off that it no longer stands beside its button.
void KivoEventPlayfieldButtonToastElement::MoveStripClearOfUserSeat() {
    RectTransform* seat = userSeat ? userSeat() : nullptr;
    if (!toastRect || !seat || !seat->node().activeInHierarchy()) return;
    toastRect->setLocalScale({1, 1, 1});
    const std::array<Vector3, 4> strip = ScreenCorners(*toastRect), chair = ScreenCorners(*seat);
    const auto [stripLeft, stripRight] = Span(strip, &Vector3::x);
    const auto [seatLeft, seatRight] = Span(chair, &Vector3::x);
    const auto [stripBottom, stripTop] = Span(strip, &Vector3::y);
    const auto [seatBottom, seatTop] = Span(chair, &Vector3::y);
    const float height = stripTop - stripBottom, units = toastRect->rect().height;
    if (height <= 0 || units <= 0) return;
    if (!(stripLeft < seatRight && stripRight > seatLeft && stripBottom < seatTop && stripTop > seatBottom)) return;
    // A little air between the strip and the seat's border, a tenth of the strip's height.
    const float down = stripTop - seatBottom + height * 0.1f, up = seatTop - stripBottom + height * 0.1f;
    const float shift = down <= up ? -down : up;
    if (std::fabs(shift) > height / 2) return;
    auto ui = KivoUIManager::instance();
    KivoToolbarElements* bar = ui && ui->toolBar ? ui->toolBar->currentlyDisplayedElement() : nullptr;
    RectTransform* barRect = bar ? bar->toolbarContainerRect.get() : nullptr;
    if (barRect && barRect->node().activeInHierarchy()) {
        const std::array<Vector3, 4> under = ScreenCorners(*barRect);
        const auto [barLeft, barRight] = Span(under, &Vector3::x);
        const auto [barBottom, barTop] = Span(under, &Vector3::y);
        if (stripLeft < barRight && stripRight > barLeft && stripBottom + shift < barTop &&
            stripTop + shift > barBottom)
            return;
    }
    Vector2 at = toastRect->anchoredPosition();
    at.y += shift * units / height;
    toastRect->setAnchoredPosition(at);
}

// ---- controller

void KivoPlayfieldButtonToastController::CancelPlayfieldButtonToastTweener() {
    ForEachLayout([](KivoToastElement& e) {
        if (auto* toast = dynamic_cast<KivoPlayfieldButtonToastElement*>(&e)) toast->CancelTweener();
    });
}

void KivoPlayfieldButtonToastController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoToastController::HandleScreenSizeChanged(currentLayout);
    CancelPlayfieldButtonToastTweener();
}

void KivoPlayfieldButtonToastController::ViewWasDismissed() {
    KivoToastController::ViewWasDismissed();
    CancelPlayfieldButtonToastTweener();
}
