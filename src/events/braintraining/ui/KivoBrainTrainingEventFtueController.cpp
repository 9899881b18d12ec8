/*
 * Shows the brain-training explanation as an overlay that fades in and closes on a tap. Once the
 * view has been shown, the controller starts each layout with its own DismissView as the callback.
 * A tap drops the listener, plays the closing sound, fades out and then calls back; the UI manager
 * dismisses the view, and ViewWasDismissed destroys the node.
 */
#include "events/braintraining/ui/KivoBrainTrainingEventFtueController.h"

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoBrainTrainingEventFtueElement) { r.Field("ftueScreen", &KivoBrainTrainingEventFtueElement::ftueScreen); }

REFLECT(KivoBrainTrainingEventFtueController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoBrainTrainingEventFtueController::layoutPrefabs);
}

// ---------------------------------------------------------------- one layout

void KivoBrainTrainingEventFtueElement::ShowBrainTrainingEventFTUE(Delegate<void()> onDismiss) {
    // A layout without its button is skipped whole, since no tap could close it.
    if (!ftueScreen) return;
    onDismiss_ = std::move(onDismiss);
    canvasGroup_ = ftueScreen->node().GetComponent<CanvasGroup>();
    if (canvasGroup_) {
        // Set before the tween starts, so the overlay does not flash at full strength first.
        canvasGroup_->setAlpha(0);
        MakeShared<KivoCanvasGroupAlphaTweener>(0.0f, 1.0f, canvasGroup_, FADE_DURATION)->Start();
    }
    ftueScreen->onClick.AddListener({this, &KivoBrainTrainingEventFtueElement::OnScreenTapped});
}

void KivoBrainTrainingEventFtueElement::OnScreenTapped() {
    // Later taps find no listener.
    if (ftueScreen) ftueScreen->onClick.RemoveAllListeners();
    if (Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance())
        KivoAudioHookExtensions::PlayNullCheck(&hooks->brainEventPageFTUEClose);
    // Without a group to fade the overlay closes at once.
    if (!canvasGroup_) {
        // Called through a copy, because the dismissal can end in the destruction of this element
        // and its onDismiss_.
        Delegate<void()> dismiss = onDismiss_;
        DelegateExtensions::InvokeNullCheck(dismiss);
        return;
    }
    auto fade = MakeShared<KivoCanvasGroupAlphaTweener>(1.0f, 0.0f, canvasGroup_, FADE_DURATION);
    // The dismissal hangs on the end of the fade, so the overlay stays up for those 0.25 seconds.
    fade->onTweenCleanup += KivoTweenerBase::OnTweenCleanupCallback{this, [this](KivoTweenerBase&) {
                                                                        Delegate<void()> dismiss = onDismiss_;
                                                                        DelegateExtensions::InvokeNullCheck(dismiss);
                                                                    }};
    fade->Start();
}

// ---------------------------------------------------------------- the overlay

void KivoBrainTrainingEventFtueController::DismissView() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissView(this, {}, {}, true, true, true);
}

void KivoBrainTrainingEventFtueController::ViewWasShown() {
    // Layouts not on display are started too, so one that a rotation brings up can also be tapped
    // away.
    ForEachLayout([this](KivoBrainTrainingEventFtueElement& layout) {
        layout.ShowBrainTrainingEventFTUE({this, &KivoBrainTrainingEventFtueController::DismissView});
    });
}

void KivoBrainTrainingEventFtueController::ViewWasDismissed() { Destroy(&node()); }

// Returning true reports the key as handled. This way out skips the fade and the closing sound.
bool KivoBrainTrainingEventFtueController::HandleBackButtonPressed() {
    DismissView();
    return true;
}

KivoPresentationParams* KivoBrainTrainingEventFtueController::GetPresentationParams() {
    KivoBrainTrainingEventFtueElement* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationParams() : nullptr;
}

Transform* KivoBrainTrainingEventFtueController::GetPresentationTarget() {
    KivoBrainTrainingEventFtueElement* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationTarget() : nullptr;
}

bool KivoBrainTrainingEventFtueController::IsCovering() {
    KivoBrainTrainingEventFtueElement* layout = currentlyDisplayedElement();
    return layout && layout->isCovering();
}
