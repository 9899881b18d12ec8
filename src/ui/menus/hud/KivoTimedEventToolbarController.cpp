#include "ui/menus/hud/KivoTimedEventToolbarController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/app/KivoGameManagerBase.h"
#include "core/loading/KivoLoadingScreenController.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/button/KivoEventsPlayfieldButtonController.h"
#include "liveops/timedevents/KivoTimedEventLibraryManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/views/KivoToastManager.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoTimedEventToolbarElements) {
    r.Field("buttonPositionLeft", &KivoTimedEventToolbarElements::buttonPositionLeft);
    r.Field("buttonPositionRight", &KivoTimedEventToolbarElements::buttonPositionRight);
    r.Field("heightReference", &KivoTimedEventToolbarElements::heightReference);
    r.Field("timedEventPlayfieldButtonContainer", &KivoTimedEventToolbarElements::timedEventPlayfieldButtonContainer);
    r.Field("timedEventPlayfieldButton", &KivoTimedEventToolbarElements::timedEventPlayfieldButton);
    r.Field("offsetFromTopOfToolbar", &KivoTimedEventToolbarElements::offsetFromTopOfToolbar);
    r.Field("buttonMessageContainer", &KivoTimedEventToolbarElements::buttonMessageContainer);
    r.Field("buttonMessageText", &KivoTimedEventToolbarElements::buttonMessageText);
    r.Field("messageButton", &KivoTimedEventToolbarElements::messageButton);
    r.Field("messageMaskContainer", &KivoTimedEventToolbarElements::messageMaskContainer);
}

REFLECT(KivoTimedEventToolbarController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoTimedEventToolbarController::layoutPrefabs);
}

namespace {
bool RightHandMode() {
    auto gm = KivoGameManagerBase::instance();
    return gm && gm->IsRightHandMode();
}

void EndWithoutCallback(Shared<KivoGenericTweener>& tweener) {
    if (!tweener) return;
    Shared<KivoGenericTweener> running = tweener;
    tweener = {};
    running->Remove(true, false);
}
}  // namespace

// ---- one layout

void KivoTimedEventToolbarElements::Init() {
    SetupTimedEventPlayfieldButton();
    UpdateButtonPosition(false);
}

void KivoTimedEventToolbarElements::SetupTimedEventPlayfieldButton() {
    if (hooked_) return;
    hooked_ = true;
    if (timedEventPlayfieldButton)
        timedEventPlayfieldButton->onClick.AddListener({this, &KivoTimedEventToolbarElements::OnButtonClicked});
    if (messageButton) messageButton->onClick.AddListener({this, &KivoTimedEventToolbarElements::OnButtonClicked});
}

void KivoTimedEventToolbarElements::OnButtonClicked() {
    if (Ref<KivoTimedEventLibraryManager> library = KivoTimedEventLibraryManager::instance())
        library->HandleToolbarButtonClicked();
    CleanUpAnimations();
}

void KivoTimedEventToolbarElements::UpdateButtonPosition(bool) {
    currentButtonParent = RightHandMode() ? buttonPositionLeft : buttonPositionRight;
    if (currentButtonParent && timedEventPlayfieldButtonContainer) {
        timedEventPlayfieldButtonContainer->node().SetParent(&currentButtonParent->node(), false);
        timedEventPlayfieldButtonContainer->setAnchoredPosition({0, 0});
    }
    CleanUpAnimations();
}

void KivoTimedEventToolbarElements::CleanUpAnimations() {
    animating = false;
    fittedAt_.reset();
    EndWithoutCallback(maximizeTweener);
    EndWithoutCallback(minimizeTweener);
}

void KivoTimedEventToolbarElements::CancelMaximizeTweener() { EndWithoutCallback(maximizeTweener); }

void KivoTimedEventToolbarElements::CancelMinimizeTweener() { EndWithoutCallback(minimizeTweener); }

void KivoTimedEventToolbarElements::UpdateButtonMessageText(std::string_view text) {
    if (buttonMessageText) buttonMessageText->setText(text);
}

void KivoTimedEventToolbarElements::SetObjectTransformActive(Transform* transform, bool active) {
    if (transform) transform->node().SetActive(active);
}

bool KivoTimedEventToolbarElements::shouldContinueAnimating() const {
    if (!animating) return false;
    auto ui = KivoUIManagerBase::instance();
    return !(ui && ui->WillAnyViewBeShowing());
}

void KivoTimedEventToolbarElements::DoSlideAnimation(bool maximizesToRight) {
    if (!shouldContinueAnimating() || !messageMaskContainer || !buttonMessageContainer) {
        CleanUpAnimations();
        return;
    }
    const Vector2 maskPivot = maximizesToRight ? MESSAGE_SLIDE_RIGHT_ANCHOR : MESSAGE_SLIDE_LEFT_ANCHOR;
    const Vector2 containerAnchor = maximizesToRight ? MESSAGE_SLIDE_LEFT_ANCHOR : MESSAGE_SLIDE_RIGHT_ANCHOR;
    messageMaskContainer->setPivot(maskPivot);
    buttonMessageContainer->setAnchors(containerAnchor, containerAnchor);
    const float start = 0;
    slidesRight_ = maximizesToRight;
    FitMessageToRoom();
    messageMaskContainer->setAnchoredPosition(
        {maximizesToRight ? MESSAGE_SLIDE_LEFT_OFFSET : MESSAGE_SLIDE_RIGHT_OFFSET,
         messageMaskContainer->anchoredPosition().y});
    messageMaskContainer->setSizeDelta({start, messageMaskContainer->sizeDelta().y});

    // The tweens read the message's width as it is now: it narrows when the button moves while it is out.
    Ref<RectTransform> mask = messageMaskContainer;
    auto setWidth = [mask](float width) {
        if (mask) mask->setSizeDelta({width, mask->sizeDelta().y});
    };
    minimizeTweener = MakeShared<KivoGenericTweener>(
        KivoGenericTweener::PerformTweenFunction(
            [this, setWidth](float f, bool) { setWidth(messageWidth_ * (1 - std::clamp(f, 0.0f, 1.0f))); }),
        MESSAGE_MINIMIZE_DURATION, MESSAGE_IDLE_DURATION, MINIMIZE_EASING,
        KivoTweenerBase::OnTweenCompletedCallback{this, [this] { CleanUpAnimations(); }});
    maximizeTweener =
        MakeShared<KivoGenericTweener>(KivoGenericTweener::PerformTweenFunction([this, setWidth, start](float f, bool) {
                                           setWidth(start + std::clamp(f, 0.0f, 1.0f) * (messageWidth_ - start));
                                       }),
                                       MESSAGE_MAXIMIZE_DURATION, 0, MAXIMIZE_EASING,
                                       KivoTweenerBase::OnTweenCompletedCallback{this, [this] {
                                                                                     if (minimizeTweener)
                                                                                         minimizeTweener->Start();
                                                                                 }});
    maximizeTweener->Start();
}

void KivoTimedEventToolbarElements::FitMessageToRoom() {
    if (!messageMaskContainer || !buttonMessageContainer) return;
    const float shown = messageMaskContainer->sizeDelta().x;
    const bool standingOut = messageWidth_ > 0 && std::fabs(shown - messageWidth_) < 0.5f;
    messageWidth_ = FitMessage(slidesRight_);
    if (timedEventPlayfieldButtonContainer) fittedAt_ = timedEventPlayfieldButtonContainer->position();
    buttonMessageContainer->setAnchoredPosition(
        {slidesRight_ ? 0 : messageWidth_, buttonMessageContainer->anchoredPosition().y});
    // A message standing out takes its new width at once; a sliding one on the tween's next step.
    if (standingOut || shown > messageWidth_)
        messageMaskContainer->setSizeDelta({messageWidth_, messageMaskContainer->sizeDelta().y});
}

void KivoTimedEventToolbarElements::KeepMessageInRoom() {
    if (!animating || !timedEventPlayfieldButtonContainer) return;
    const Vector3 at = timedEventPlayfieldButtonContainer->position();
    if (fittedAt_ && std::fabs(at.x - fittedAt_->x) < 0.5f && std::fabs(at.y - fittedAt_->y) < 0.5f) return;
    FitMessageToRoom();
}

float KivoTimedEventToolbarElements::FitMessage(bool maximizesToRight) {
    // Canvas units kept clear of the screen's edge and of what stands beside the bar, and the least size
    // the words shrink to.
    constexpr float kEdgeGap = 24, kGap = 16, kReadingSize = 52;
    auto* fitter = buttonMessageContainer->node().GetComponent<ContentSizeFitter>();
    if (buttonMessageText) {
        if (!messageFontSize_) messageFontSize_ = buttonMessageText->fontSize();
        buttonMessageText->setWrap(false);
        buttonMessageText->setAutoSize(false);
        buttonMessageText->setFontSize(*messageFontSize_);
    }
    if (fitter) fitter->setHorizontalFit(FitMode::PreferredSize);
    // The label's size is known only once the canvases have laid it out.
    Canvas::ForceUpdateCanvases();
    const float full = buttonMessageContainer->rect().width;
    const Transform* holder = messageMaskContainer->parent();
    Canvas* canvas = messageMaskContainer->canvas() ? messageMaskContainer->canvas()->rootCanvas() : nullptr;
    RectTransform* screen = canvas ? canvas->rectTransform() : nullptr;
    if (!holder || !screen || !buttonMessageText || !fitter) return full;
    // In the button holder's units: the mask's fixed edge, and the furthest its other edge may reach.
    const float from = maximizesToRight ? MESSAGE_SLIDE_LEFT_OFFSET : MESSAGE_SLIDE_RIGHT_OFFSET;
    const auto edges = screen->GetWorldCorners();
    float limit = holder->InverseTransformPoint(edges[maximizesToRight ? 2 : 0]).x;
    limit += maximizesToRight ? -kEdgeGap : kEdgeGap;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (std::optional<Rect> box = ui && ui->toastManager() ? ui->toastManager()->ToastFloorBox() : std::nullopt) {
        float low = 1e9f, high = -1e9f;
        for (const Vector3& corner : messageMaskContainer->GetWorldCorners())
            low = std::min(low, corner.y), high = std::max(high, corner.y);
        const Vector3 a = holder->InverseTransformPoint({box->xMin(), box->yMin(), 0});
        const Vector3 b = holder->InverseTransformPoint({box->xMax(), box->yMax(), 0});
        const bool sameRow = box->yMin() < high && low < box->yMax();
        if (sameRow && maximizesToRight && std::min(a.x, b.x) > from)
            limit = std::min(limit, std::min(a.x, b.x) - kGap);
        if (sameRow && !maximizesToRight && std::max(a.x, b.x) < from)
            limit = std::max(limit, std::max(a.x, b.x) + kGap);
    }
    const float room = std::fabs(limit - from);
    if (full <= room) return full;
    // Too long for the room: the words wrap onto a second line within it and shrink only if they must.
    fitter->setHorizontalFit(FitMode::Unconstrained);
    buttonMessageContainer->setSizeDelta({room, buttonMessageContainer->sizeDelta().y});
    buttonMessageText->setWrap(true);
    buttonMessageText->setMaxSize(*messageFontSize_);
    buttonMessageText->setMinSize(std::min(kReadingSize, *messageFontSize_));
    buttonMessageText->setAutoSize(true);
    Canvas::ForceUpdateCanvases();
    return room;
}

void KivoTimedEventToolbarElements::OnDestroyed() {
    CleanUpAnimations();
    KivoMultiLayoutElementBase::OnDestroyed();
}

// ---- controller

void KivoTimedEventToolbarController::Init() {
    ForEachLayout([](KivoTimedEventToolbarElements& e) { e.Init(); });
}

void KivoTimedEventToolbarController::DoUpdate(KivoTimeVals timeVals) {
    KivoMultiLayoutUI<KivoTimedEventToolbarElements>::DoUpdate(timeVals);
    KeepClearOfEventsButton();
    if (KivoTimedEventToolbarElements* e = currentlyDisplayedElement()) e->KeepMessageInRoom();
    if (shown || !CanShowPlayfieldMessageToast()) return;
    shown = true;
    HandlePlayfieldButtonMessageAnimation();
}

bool KivoTimedEventToolbarController::CanShowPlayfieldMessageToast() {
    auto ui = KivoUIManagerBase::instance();
    if (ui && ui->IsViewDisplayed()) return false;
    return !KivoLoadingScreenController::isLoadingScreenVisible();
}

void KivoTimedEventToolbarController::HandlePlayfieldButtonMessageAnimation() {
    KivoTimedEventToolbarElements* shownElement = currentlyDisplayedElement();
    if (!shownElement) return;
    shownElement->CleanUpAnimations();
    std::string message;
    if (Ref<KivoTimedEventLibraryManager> library = KivoTimedEventLibraryManager::instance())
        if (KivoITimedEventManagerBase* manager = library->GetActiveManager())
            message = manager->GetToolbarMessageText().value_or(std::string());
    if (message.empty()) {
        shownElement->SetPlayfieldSlideMessageAnimating(false);
        return;
    }
    shownElement->SetPlayfieldSlideMessageAnimating(true);
    shownElement->UpdateButtonMessageText(message);
    shownElement->DoSlideAnimation(RightHandMode());
}

void KivoTimedEventToolbarController::SetButtonsInteraction(bool argCanInteract) {
    ForEachLayout([&](KivoTimedEventToolbarElements& e) {
        if (e.messageButton) e.messageButton->setInteractable(argCanInteract);
        if (e.timedEventPlayfieldButton) {
            e.timedEventPlayfieldButton->setInteractable(argCanInteract);
            e.timedEventPlayfieldButton->node().SetActive(argCanInteract);
        }
    });
}

float KivoTimedEventToolbarController::GetHeight() const {
    KivoTimedEventToolbarElements* e = currentlyDisplayedElement();
    if (!e || !e->heightReference) return 0;
    return e->heightReference->rect().height * e->heightReference->localScale().y;
}

float KivoTimedEventToolbarController::GetToolbarOffset() const {
    KivoTimedEventToolbarElements* e = currentlyDisplayedElement();
    return e ? e->offsetFromTopOfToolbar : 0;
}

void KivoTimedEventToolbarController::HandleSwitchButtonPosition(bool isPortrait) {
    if (KivoTimedEventToolbarElements* e = currentlyDisplayedElement()) e->UpdateButtonPosition(isPortrait);
}

void KivoTimedEventToolbarController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoMultiLayoutUI<KivoTimedEventToolbarElements>::HandleScreenSizeChanged(currentLayout);
    const bool portrait = KivoUIManagerBase::isPortrait();
    HandleSwitchButtonPosition(portrait);
    if (!portrait) return;
    KivoTimedEventToolbarElements* e = currentlyDisplayedElement();
    if (auto* rect = e ? e->node().transformAs<RectTransform>() : nullptr)
        rect->setAnchoredPosition({rect->anchoredPosition().x, isToolbarShowing ? 0 : -toggleTravelDistance});
}

void KivoTimedEventToolbarController::TogglePlayfieldToolbar(bool argToolbarShowing, Callback onCompletion) {
    // A call during a slide does not break into it, but is not lost either: a toolbar that hid and came
    // straight back would otherwise leave the bar hanging below it.
    if (toggleAnimation) {
        wantedAfterSlide_ = argToolbarShowing;
        return;
    }
    wantedAfterSlide_.reset();
    isToolbarShowing = argToolbarShowing;
    if (!KivoUIManagerBase::isPortrait()) return;
    KivoTimedEventToolbarElements* e = currentlyDisplayedElement();
    auto* rect = e ? e->node().transformAs<RectTransform>() : nullptr;
    if (!rect) return;
    const Vector2 from = rect->anchoredPosition();
    const Vector2 to{from.x, argToolbarShowing ? 0 : -toggleTravelDistance};
    toggleAnimation = KivoAnchoredPositionTweener::GetPooledTween(
        from, to, Ref<RectTransform>(rect), TOGGLE_ANIMATION_DURATION, TOGGLE_ANIMATION_DELAY,
        KivoTweenerBase::TweenEasing::IOSEaseInOut, {this, [this, onCompletion] {
                                                         toggleAnimation = {};
                                                         DelegateExtensions::InvokeNullCheck(onCompletion);
                                                         const std::optional<bool> wanted =
                                                             std::exchange(wantedAfterSlide_, std::nullopt);
                                                         if (wanted && *wanted != isToolbarShowing)
                                                             TogglePlayfieldToolbar(*wanted);
                                                     }});
    toggleAnimation->Start();
}

bool KivoTimedEventToolbarController::BlocksScreenPoint(Vector2 screenPos, Camera* uiCam) {
    KivoTimedEventToolbarElements* e = currentlyDisplayedElement();
    if (!e || !e->currentButtonParent) return false;
    // The button may stand aside from its place (see KeepClearOfEventsButton): it blocks where it is drawn.
    RectTransform* shown = e->timedEventPlayfieldButtonContainer ? e->timedEventPlayfieldButtonContainer.get()
                                                                 : e->currentButtonParent.get();
    return shown->node().activeInHierarchy() && shown->ContainsScreenPoint(screenPos, uiCam);
}

// The events button stands on the same side of the table, by the toolbar. While both show, this bar's
// button steps towards the middle, just past the events button, on the row where they would meet.
void KivoTimedEventToolbarController::KeepClearOfEventsButton() {
    constexpr float kGap = 16;
    KivoTimedEventToolbarElements* e = currentlyDisplayedElement();
    if (!e || !e->currentButtonParent || !e->timedEventPlayfieldButtonContainer) return;
    float shift = 0;
    Ref<KivoEventsHubManager> hub =
        KivoEventsHubManager::IsFeatureAvailable() ? KivoEventsHubManager::instance() : Ref<KivoEventsHubManager>();
    KivoEventsPlayfieldButtonController* button = hub ? hub->eventsPlayfieldButton() : nullptr;
    bool visible = false;
    RectTransform* events =
        button && button->IsButtonVisibleForCurrentLayout() ? hub->GetPlayfieldButtonRectTransform(visible) : nullptr;
    if (events && visible) {
        // Corners: bottom-left, top-left, top-right, bottom-right; both canvases share the screen's space.
        const auto b = events->GetWorldCorners();
        const auto p = e->currentButtonParent->GetWorldCorners();
        const bool onLeft = e->currentButtonParent == e->buttonPositionLeft;
        const float overlap = onLeft ? b[2].x - p[0].x : p[2].x - b[0].x;
        if (b[0].y < p[1].y && p[0].y < b[1].y && overlap > 0) {
            const float local = std::fabs(e->currentButtonParent->InverseTransformVector({overlap, 0, 0}).x) + kGap;
            shift = onLeft ? local : -local;
        }
    }
    const Vector2 at = e->timedEventPlayfieldButtonContainer->anchoredPosition();
    if (std::fabs(at.x - shift) > 0.5f) e->timedEventPlayfieldButtonContainer->setAnchoredPosition({shift, at.y});
    // The events button's toast slides out over the spot this button stepped to: it gives way until the
    // toast has gone.
    bool toastOut = false;
    if (events && visible)
        if (Ref<KivoUIManager> ui = KivoUIManager::instance(); ui && ui->toastManager())
            if (const KivoToastManager::ToastDisplayInfo* toast = ui->toastManager()->currentToastInfo())
                toastOut = toast->type == KivoToastManager::ToastType::EventPlayfieldButton;
    Node& holder = e->timedEventPlayfieldButtonContainer->node();
    if (holder.activeSelf() == toastOut) holder.SetActive(!toastOut);
}

void KivoTimedEventToolbarController::OnDestroyed() {
    if (toggleAnimation) {
        Shared<KivoTweenerBase> running = toggleAnimation;
        toggleAnimation = {};
        running->Remove(false, false);
    }
    KivoMultiLayoutUI<KivoTimedEventToolbarElements>::OnDestroyed();
}
