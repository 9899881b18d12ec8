/*
 * Runs the info page from fade-in to destruction. Once the view is shown, the controller starts
 * every layout with the same close callback. A layout fades in, listens for one tap, fades out and
 * calls back, which asks the UI manager to dismiss the view. The manager's dismissal then leads to
 * ViewWasDismissed, which tells the page's opener and destroys the node.
 */
#include "events/garden/screen/KivoRoyalGardenInfoScreenController.h"

#include "analytics/KivoAnalyticsManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoRoyalGardenInfoScreenElement) {
    using E = KivoRoyalGardenInfoScreenElement;
    r.Field("infoScreen", &E::infoScreen).Required();
}

// Registers the type with no fields of its own.
REFLECT(KivoRoyalGardenInfoScreenElements) {}

REFLECT(KivoRoyalGardenInfoScreenController) {
    using C = KivoRoyalGardenInfoScreenController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
}

// ---------------------------------------------------------------- one layout

void KivoRoyalGardenInfoScreenElement::ShowRoyalGardenEventInfoScreen(Action callback) {
    // Stored before the early returns below, so the callback is held even when the page has no
    // button to fade.
    onDismiss = std::move(callback);
    if (!infoScreen) return;
    infoCanvasGroup = infoScreen->node().GetComponent<CanvasGroup>();
    if (!infoCanvasGroup) return;
    // Taps during the fade-in do nothing: the listener comes with its end.
    fade_ = KivoCanvasGroupAlphaTweener::GetPooledTween(0.0f, 1.0f, infoCanvasGroup, FADE_DURATION);
    fade_->SetOnTweenCompleted({this, &KivoRoyalGardenInfoScreenElement::OnFadedIn});
    fade_->Start();
}

void KivoRoyalGardenInfoScreenElement::OnFadedIn() {
    // Dropping the finished tween first leaves fade_ free for the fade-out that a tap starts.
    fade_ = nullptr;
    if (infoScreen) infoScreen->onClick.AddListener({this, &KivoRoyalGardenInfoScreenElement::OnInfoPressed});
}

void KivoRoyalGardenInfoScreenElement::OnInfoPressed() {
    // The listener goes before the fade-out starts; otherwise a second tap during the fade would
    // start another one and close the page twice.
    if (infoScreen) infoScreen->onClick.RemoveAllListeners();
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance();
    if (audio && hooks) audio->PlayAudioHook(&hooks->jigsawFTUEClose, nullptr, 0);
    // The group existed when the listener was added, so this covers one that has gone since: the
    // page closes at once, without a fade.
    if (!infoCanvasGroup) {
        OnFadedOut();
        return;
    }
    fade_ = KivoCanvasGroupAlphaTweener::GetPooledTween(1.0f, 0.0f, infoCanvasGroup, FADE_DURATION);
    fade_->onTweenCleanup += KivoTweenerBase::OnTweenCleanupCallback{this, [this](KivoTweenerBase&) { OnFadedOut(); }};
    fade_->Start();
}

void KivoRoyalGardenInfoScreenElement::OnFadedOut() {
    fade_ = nullptr;
    DelegateExtensions::InvokeNullCheck(onDismiss);
}

// ---------------------------------------------------------------- the view

void KivoRoyalGardenInfoScreenController::ViewWillBeShown() {
    KivoAnalyticsManager::FirePopupShownEvent(POPUP_NAME_FOR_ANALYTICS);
}

void KivoRoyalGardenInfoScreenController::ViewWasShown() {
    // Each layout gets the same callback, so whichever one is tapped closes the single view they
    // share.
    ForEachLayout([this](KivoRoyalGardenInfoScreenElement& e) {
        e.ShowRoyalGardenEventInfoScreen({this, &KivoRoyalGardenInfoScreenController::DismissView});
    });
}

void KivoRoyalGardenInfoScreenController::ViewWasDismissed() {
    // The callback is moved out and the member cleared before the call, so it runs once and a
    // callback set during the call is not wiped. The node is destroyed last, after the opener has
    // been told.
    Action callback = std::move(onFTUEDismissed);
    onFTUEDismissed = nullptr;
    DelegateExtensions::InvokeNullCheck(callback);
    Destroy(&node());
}

void KivoRoyalGardenInfoScreenController::DismissView() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissView(this);
}

KivoPresentationParams* KivoRoyalGardenInfoScreenController::GetPresentationParams() {
    // Null when no layout is on display, which both getters pass on to the caller.
    auto* e = currentlyDisplayedElement();
    return e ? e->GetPresentationParams() : nullptr;
}

Transform* KivoRoyalGardenInfoScreenController::GetPresentationTarget() {
    auto* e = currentlyDisplayedElement();
    return e ? e->GetPresentationTarget() : nullptr;
}
