/*
 * Counts running loading operations and blocks input, asks for the spinner view and holds off the
 * frame-rate limiter while the count is above zero. StartLoading hands out an id that StopLoading
 * takes back; the first start arms the delay timer and the last stop undoes everything at once.
 * CancelLoading drops all operations together, unless one of them forbade cancelling. The spinner
 * itself is shown and hidden through setVisibilityDelegate, whose owner is expected to call back
 * into the view methods. A second class lays a background over the interface and fades it away.
 */
#include "ui/views/KivoLoadingIndicator.h"

#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerBase.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoOrientationAnchors.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoLoadingIndicator) {
    r.OwnNode(false);
    r.Field("inputBlocker", &KivoLoadingIndicator::inputBlocker);
    r.Field("visuals", &KivoLoadingIndicator::visuals);
    r.Field("optionalTextLabel", &KivoLoadingIndicator::optionalTextLabel);
    r.Field("safeAreaContainer", &KivoLoadingIndicator::safeAreaContainer);
    r.Field("cancelButton", &KivoLoadingIndicator::cancelButton);
    r.Field("presentationTarget", &KivoLoadingIndicator::presentationTarget);
    r.Field("presentationParams", &KivoLoadingIndicator::presentationParams);
    r.Op("CancelLoading", &KivoLoadingIndicator::CancelLoading);
}

REFLECT(KivoLoadingScreenBackgroundDummy) {
    r.OwnNode(false);
    r.Field("canvasGroup", &KivoLoadingScreenBackgroundDummy::canvasGroup);
    r.Field("fadeOutTime", &KivoLoadingScreenBackgroundDummy::fadeOutTime);
    r.Field("orientationAnchors", &KivoLoadingScreenBackgroundDummy::orientationAnchors);
}

void KivoLoadingIndicator::OnCreated() {
    if (cancelButton) cancelButton->onClick.AddListener(Event<>::Listener(this, &KivoLoadingIndicator::CancelLoading));
    cancelable_ = true;
    // An operation may already be running when this is called; hiding the blocker then would let
    // touches through under it.
    if (numLoadingOperations == 0) {
        SetVisualsActive(false);
        SetInputBlockerActive(false);
    }
}

void KivoLoadingIndicator::OnDestroyed() {
    // The completion callback captures this, so a delay still pending is stopped before the object
    // goes.
    if (showDelayTimer) showDelayTimer->Stop();
    SetFrameRateBlocker(false);
}

void KivoLoadingIndicator::SetVisualsActive(bool active) {
    if (visuals) visuals->SetActive(active);
}

void KivoLoadingIndicator::SetInputBlockerActive(bool active) {
    if (inputBlocker) inputBlocker->SetActive(active);
}

void KivoLoadingIndicator::SetCancelButtonShown(bool shown) {
    if (cancelButton) cancelButton->node().SetActive(shown);
}

// Adds or removes the limiter blocker at most once per change of state. The flag moves only after
// the game manager was reached, so a call made without one leaves the state unchanged and a later
// call tries again.
void KivoLoadingIndicator::SetFrameRateBlocker(bool on) {
    if (on == blockerRegistered_) return;
    KivoGameManagerBase* game = KivoGameManagerBase::instance().get();
    if (!game) return;
    // Built afresh for both adding and removing: the two must name the same object and method for
    // the removal to find what was added.
    const KivoFrameRateLimiter::Blocker blocker(this, &KivoLoadingIndicator::LoadingFrameRateBlocker);
    if (on)
        game->AddFrameRateLimiterBlocker(blocker);
    else
        game->RemoveFrameRateLimiterBlocker(blocker);
    blockerRegistered_ = on;
}

uint32_t KivoLoadingIndicator::StartLoading(OnLoadingCancelled callback, float showDelay, bool cancellable,
                                            bool isAdPlacement) {
    node().SetActive(true);
    node().SetAsLastSibling();
    // Only the first operation arms the delay; the showDelay of one that joins later is ignored.
    // If the first starts with 0.5 and a second joins 0.3 seconds later with 0, the spinner still
    // comes at 0.5.
    if (numLoadingOperations == 0) {
        if (showDelayTimer) showDelayTimer->Stop();
        auto timer = MakeShared<KivoCountdownTimer>(
            isAdPlacement ? 0.0f : showDelay,
            KivoTimerBase::OnTimerCompleteCallback(this, [this](KivoTimerBase&) { OnShowTimerFinished(); }));
        showDelayTimer = timer;
        timer->Start();
        SetInputBlockerActive(true);
        SetFrameRateBlocker(true);
    }
    // Ids count up from 1, which leaves 0 free to mean "no operation" in StopLoading.
    const uint32_t id = operationId;
    cancellationCallbacks[id] = callback;
    runningIds_.insert(id);
    numLoadingOperations += 1;
    // One operation that forbids cancelling blocks it for all running ones, because CancelLoading
    // ends them together. StopLoading lifts the ban when the last such id is gone.
    if (!cancellable) {
        cancelDisabledOperationIds.insert(id);
        cancelable_ = false;
        SetCancelButtonShown(false);
    }
    operationId += 1;
    return id;
}

void KivoLoadingIndicator::ShowVisibility(bool visible) {
    // A copy: the callee may set the field anew.
    Delegate<void(bool)> callback = setVisibilityDelegate;
    DelegateExtensions::InvokeNullCheck(callback, visible);
}

void KivoLoadingIndicator::OnShowTimerFinished() {
    // The field is cleared before the view is asked for, so a later StopLoading finds no timer to
    // stop. The count is checked again because a cancel empties it without stopping the timer.
    showDelayTimer = {};
    if (numLoadingOperations > 0) ShowVisibility(true);
}

// Ends one operation. Id 0, an unknown id and an id stopped before are ignored, so a caller may
// stop the same id twice.
void KivoLoadingIndicator::StopLoading(uint32_t id) {
    if (id == 0) return;
    if (numLoadingOperations <= 0) {
        numLoadingOperations = 0;
        return;
    }
    // Only a running operation may lower the count: a stale or foreign id would unblock input
    // under operations still running.
    if (!runningIds_.erase(id)) return;
    numLoadingOperations -= 1;
    // With others still running, the spinner, the blocker and the delay timer stay as they are;
    // only the last operation takes them down.
    if (numLoadingOperations == 0) {
        if (showDelayTimer) showDelayTimer->Stop();
        showDelayTimer = {};
        ShowVisibility(false);
        SetInputBlockerActive(false);
        SetFrameRateBlocker(false);
    }
    // The callback given to StartLoading runs on a normal stop too, not just on a cancel. Its slot
    // is emptied before the call, so a callback that calls back in here cannot run it a second
    // time.
    if (auto it = cancellationCallbacks.find(id); it != cancellationCallbacks.end() && it->second.isSet()) {
        OnLoadingCancelled callback = it->second;
        it->second = {};
        DelegateExtensions::InvokeNullCheck(callback);
    }
    // Cancelling returns only when this id was itself one that forbade it and no other such id
    // remains. With ids 2 and 3 both forbidding it, stopping 2 changes nothing and stopping 3
    // brings the button back.
    if (!cancelable_ && cancelDisabledOperationIds.erase(id) && cancelDisabledOperationIds.empty()) {
        cancelable_ = true;
        SetCancelButtonShown(true);
    }
}

void KivoLoadingIndicator::CancelLoading() {
    if (!cancelable_) return;
    SetInputBlockerActive(false);
    ShowVisibility(false);
    // Reset first, then run what was waiting: a callback may start or stop operations, or throw.
    std::map<uint32_t, OnLoadingCancelled> callbacks;
    // After the swap the member map is empty, so operations that a callback starts are recorded in
    // a fresh map and are not touched by the loop below.
    callbacks.swap(cancellationCallbacks);
    numLoadingOperations = 0;
    runningIds_.clear();
    SetFrameRateBlocker(false);
    for (auto& [id, callback] : callbacks)
        if (callback.isSet()) DelegateExtensions::InvokeNullCheck(callback);
}

void KivoLoadingIndicator::ViewWillBeShown() {
    if (safeAreaContainer) KivoUtil::UpdateFullscreenRectTransformToSafeAreaSize(*safeAreaContainer);
    SetVisualsActive(true);
}

void KivoLoadingIndicator::ViewWillBeDismissed() {
    SetVisualsActive(false);
    SetInputBlockerActive(false);
}

// Reports the press as handled even when cancelling is forbidden, so the back button does not
// reach what lies beneath the spinner.
bool KivoLoadingIndicator::HandleBackButtonPressed() {
    CancelLoading();
    return true;
}

// ---- background double

void KivoLoadingScreenBackgroundDummy::Show() {
    node().SetActive(true);
    isVisible_ = true;
    // A faded dismissal left it transparent.
    if (canvasGroup) canvasGroup->setAlpha(1);
    for (const Ref<KivoOrientationAnchors>& anchors : orientationAnchors)
        if (anchors) anchors->UpdateOrientationAnchors();
}

// Hides the background, at once or after a fade, and runs onComplete in both cases. The node stays
// active and isVisible stays true until the fade ends.
void KivoLoadingScreenBackgroundDummy::Dismiss(bool dismissImmediately, std::function<void()> onComplete) {
    auto finish = [this, onComplete] {
        node().SetActive(false);
        isVisible_ = false;
        DelegateExtensions::InvokeNullCheck(onComplete);
    };
    // Without a canvas group or a tween manager there is nothing to fade with, so the request
    // falls back to the immediate way and onComplete still runs.
    if (dismissImmediately || !canvasGroup || !KivoTweenManager::instance()) {
        finish();
        return;
    }
    fade_ = KivoCanvasGroupAlphaTweener::GetPooledTween(1, 0, canvasGroup, fadeOutTime, 0,
                                                        KivoTweenerBase::TweenEasing::Linear,
                                                        KivoTweenerBase::OnTweenCompletedCallback(this, finish));
    fade_->Start();
}
