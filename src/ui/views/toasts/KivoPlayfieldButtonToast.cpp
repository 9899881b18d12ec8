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
#include "events/framework/hub/badges/KivoEventIconWidget.h"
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
    // Only an earlier slide ends here: a full cancel would hide the toast and send back the
    // background camera that the showing has just brought to the front.
    if (Shared<KivoScaleTweener> running = std::exchange(currentToastTweener_, {})) running->Remove(false, false);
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

namespace {
// The least size the words shrink to where the strip is shortened.
constexpr float kReadingSize = 52;

// A rectangle's extent on the screen, in pixels with y up: the seats may stand on another canvas than the
// toast.
struct ScreenBox {
    float left = 0, right = 0, bottom = 0, top = 0;
    float height() const { return top - bottom; }
    bool Meets(const ScreenBox& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

ScreenBox BoxOf(const RectTransform& rect) {
    std::array<Vector3, 4> corners = rect.GetWorldCorners();
    Canvas* canvas = rect.canvas() ? rect.canvas()->rootCanvas() : nullptr;
    if (canvas && canvas->renderMode() != CanvasRenderMode::ScreenSpaceOverlay) {
        const Camera* camera = canvas->worldCamera ? canvas->worldCamera.get() : Camera::main();
        if (camera)
            for (Vector3& c : corners) c = camera->WorldToScreenPoint(c);
    }
    ScreenBox box{corners[0].x, corners[0].x, corners[0].y, corners[0].y};
    for (const Vector3& c : corners) {
        box.left = std::min(box.left, c.x), box.right = std::max(box.right, c.x);
        box.bottom = std::min(box.bottom, c.y), box.top = std::max(box.top, c.y);
    }
    return box;
}

RectTransform* ShownToolbar() {
    auto ui = KivoUIManager::instance();
    KivoToolbarElements* bar = ui && ui->toolBar ? ui->toolBar->currentlyDisplayedElement() : nullptr;
    RectTransform* rect = bar ? bar->toolbarContainerRect.get() : nullptr;
    return rect && rect->node().activeInHierarchy() ? rect : nullptr;
}
}  // namespace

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
    // The words are in before the strip is fitted to the room beside the button.
    SetToastText(argConfig);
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
    RestoreStrip();
    LiftStripClearOfToolbar();
    Node* timer = layout->iconWidget ? layout->iconWidget->timerContainer.get() : nullptr;
    LiftStripClearOfTimer(timer ? timer->transformAs<RectTransform>() : nullptr);
    MoveStripClearOfUserSeat();
    AdjustClickableAreaToToastRect();
    return true;
}

Label* KivoEventPlayfieldButtonToastElement::StripLabel() const {
    return toastRect && toastRect == leftPosition ? toastLabelLeftPosition.get() : toastLabel.get();
}

// The toast is kept between showings, and a showing may have shortened or moved its strip.
void KivoEventPlayfieldButtonToastElement::RestoreStrip() {
    Label* label = StripLabel();
    RectTransform* words = label ? label->node().transformAs<RectTransform>() : nullptr;
    if (!toastRect || !words) return;
    std::optional<StripLook>& look = toastRect == leftPosition ? leftLook_ : rightLook_;
    if (!look)
        look = StripLook{toastRect->anchoredPosition(),
                         toastRect->sizeDelta(),
                         words->offsetMin(),
                         words->offsetMax(),
                         label->wrap(),
                         label->autoSize(),
                         label->minSize(),
                         label->maxSize()};
    toastRect->setAnchoredPosition(look->position);
    toastRect->setSizeDelta(look->size);
    words->setOffsetMin(look->labelMin);
    words->setOffsetMax(look->labelMax);
    label->setWrap(look->wrap);
    label->setAutoSize(look->autoSize);
    label->setMinSize(look->minSize);
    label->setMaxSize(look->maxSize);
}

// The strip `width` canvas units long, its words wrapping onto more lines and shrinking no further than
// reading size; whether they fit in it.
bool KivoEventPlayfieldButtonToastElement::FitWords(float width) {
    Label* label = StripLabel();
    if (!toastRect || !label || width <= 0) return false;
    toastRect->setSizeDelta({width, toastRect->sizeDelta().y});
    label->setWrap(true);
    label->setMinSize(std::min(kReadingSize, label->maxSize()));
    label->setAutoSize(true);
    Canvas::ForceUpdateCanvases();
    return !label->layout().overflows();
}

// Where the button stands beside the toolbar (a tablet), the strip would slide under the bar: it
// rises until its lower edge stands a little above the bar's top.
void KivoEventPlayfieldButtonToastElement::LiftStripClearOfToolbar() {
    if (!toastRect) return;
    Vector2 at = toastRect->anchoredPosition();
    at.y = 0;
    toastRect->setAnchoredPosition(at);
    RectTransform* bar = ShownToolbar();
    if (!bar) return;
    // Measured at full width: the slide starts from nothing.
    toastRect->setLocalScale({1, 1, 1});
    const ScreenBox strip = BoxOf(*toastRect), under = BoxOf(*bar);
    const float height = strip.height(), units = toastRect->rect().height;
    if (!strip.Meets(under) || height <= 0 || units <= 0) return;
    at.y += (under.top - strip.bottom + height * 0.1f) * units / height;
    toastRect->setAnchoredPosition(at);
}

// The countdown hangs under the button; sideways the strip's lower edge comes down to its top, and the
// strip rises clear of it, as long as it still stands by the button.
void KivoEventPlayfieldButtonToastElement::LiftStripClearOfTimer(RectTransform* timer) {
    if (!toastRect || !timer || !timer->node().activeInHierarchy()) return;
    toastRect->setLocalScale({1, 1, 1});
    const ScreenBox strip = BoxOf(*toastRect);
    ScreenBox countdown = BoxOf(*timer);
    const float height = strip.height(), units = toastRect->rect().height;
    if (height <= 0 || units <= 0) return;
    // Kept a tenth of the strip's height off, as the two are drawn edge to edge otherwise.
    countdown.top += height * 0.1f;
    if (!strip.Meets(countdown)) return;
    const float lift = countdown.top - strip.bottom;
    if (lift > height / 2) return;
    Vector2 at = toastRect->anchoredPosition();
    at.y += lift * units / height;
    toastRect->setAnchoredPosition(at);
}

// Where the user's seat stands just beside the button, within the strip's reach: the strip steps below the
// seat (or above it, whichever is nearer) if a short step will do and keeps off the toolbar; else it ends
// short of the seat, its words on two lines; else, with no room beside the button, it stands over the
// button, from the button's outer edge to the seat.
void KivoEventPlayfieldButtonToastElement::MoveStripClearOfUserSeat() {
    RectTransform* seat = userSeat ? userSeat() : nullptr;
    if (!toastRect || !seat || !seat->node().activeInHierarchy()) return;
    toastRect->setLocalScale({1, 1, 1});
    const ScreenBox strip = BoxOf(*toastRect), chair = BoxOf(*seat);
    const float height = strip.height(), units = toastRect->rect().height;
    if (height <= 0 || units <= 0 || !strip.Meets(chair)) return;
    const float perPixel = units / height;
    // A little air between the strip and what it keeps clear of, a tenth of the strip's height.
    const float air = height * 0.1f;
    const float down = strip.top - chair.bottom + air, up = chair.top - strip.bottom + air;
    const float shift = down <= up ? -down : up;
    RectTransform* bar = ShownToolbar();
    ScreenBox stepped = strip;
    stepped.bottom += shift, stepped.top += shift;
    if (std::fabs(shift) <= height / 2 && !(bar && stepped.Meets(BoxOf(*bar)))) {
        Vector2 at = toastRect->anchoredPosition();
        at.y += shift * perPixel;
        toastRect->setAnchoredPosition(at);
        return;
    }
    const bool right = toastRect == rightPosition;
    const float beside = right ? chair.left - air - strip.left : strip.right - (chair.right + air);
    if (FitWords(std::min(beside * perPixel, toastRect->sizeDelta().x))) return;
    RestoreStrip();
    LiftStripClearOfToolbar();
    Label* label = StripLabel();
    RectTransform* words = label ? label->node().transformAs<RectTransform>() : nullptr;
    auto* buttonRect = dynamic_cast<RectTransform*>(node().transform().parent());
    if (!words || !buttonRect) return;
    const ScreenBox button = BoxOf(*buttonRect), now = BoxOf(*toastRect);
    const float over = right ? chair.left - air - button.left : button.right - (chair.right + air);
    // Over the button nothing covers the strip's inner end: the words keep the same margin at both ends.
    if (right)
        words->setOffsetMin({-words->offsetMax().x, words->offsetMin().y});
    else
        words->setOffsetMax({-words->offsetMin().x, words->offsetMax().y});
    Vector2 at = toastRect->anchoredPosition();
    at.x += (right ? button.left - now.left : button.right - now.right) * perPixel;
    at.y += (button.top + air - now.bottom) * perPixel;
    toastRect->setAnchoredPosition(at);
    if (FitWords(std::min(over * perPixel, toastRect->sizeDelta().x))) return;
    RestoreStrip();
    LiftStripClearOfToolbar();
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
