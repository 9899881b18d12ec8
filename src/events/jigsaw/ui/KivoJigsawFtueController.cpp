/*
 * Fades a full-screen tutorial overlay in, waits for one tap, fades it out and closes the view.
 * ViewWasShown hands every layout DismissView as its dismiss delegate, which the layout keeps
 * until its fade-out is cleaned up. DismissView then asks the UI manager to take the view down,
 * and ViewWasDismissed runs the owner's callback before it destroys the node. The owner therefore
 * has to set its callback before the overlay is dismissed.
 */
#include "events/jigsaw/ui/KivoJigsawFtueController.h"
#include "engine/ui/controls/Button.h"

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "events/jigsaw/ui/KivoJigsawAudio.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoJigsawFtueElements) {
    r.Field("ftueScreen", &KivoJigsawFtueElements::ftueScreen).Required();
    r.Op("OnFTUEPressed", &KivoJigsawFtueElements::OnFTUEPressed);
}

REFLECT(KivoJigsawFtueController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoJigsawFtueController::layoutPrefabs);
}

// ---------------------------------------------------------------- one layout

void KivoJigsawFtueElements::ShowPuzzleEventFTUE(Delegate<void()> dismiss) {
    onDismiss = std::move(dismiss);
    if (!ftueScreen) return;
    ftueCanvasGroup = ftueScreen->node().GetComponent<CanvasGroup>();
    if (!ftueCanvasGroup) return;
    // Hidden at once, so that the group's own alpha does not show before the first step of the
    // fade.
    ftueCanvasGroup->setAlpha(0);
    // The tap is taken only once the overlay has faded in.
    auto fade = MakeShared<KivoCanvasGroupAlphaTweener>(0.0f, 1.0f, ftueCanvasGroup, FADE_DURATION);
    fade->SetOnTweenCompleted({this, [this] {
                                   if (ftueScreen)
                                       ftueScreen->onClick.AddListener({this, &KivoJigsawFtueElements::OnFTUEPressed});
                               }});
    fade->Start();
}

void KivoJigsawFtueElements::OnFTUEPressed() {
    // The listeners go first: a second tap during the fade-out would otherwise start another fade
    // and dismiss the view twice.
    if (ftueScreen) ftueScreen->onClick.RemoveAllListeners();
    KivoJigsawAudio::Play(&KivoCoreAudioHooks::jigsawFTUEClose);
    // With no group there is nothing to fade, so the dismissal runs straight away.
    if (!ftueCanvasGroup) {
        Delegate<void()> dismiss = onDismiss;
        DelegateExtensions::InvokeNullCheck(dismiss);
        return;
    }
    auto fade = MakeShared<KivoCanvasGroupAlphaTweener>(1.0f, 0.0f, ftueCanvasGroup, FADE_DURATION);
    fade->onTweenCleanup += KivoTweenerBase::OnTweenCleanupCallback{this, [this](KivoTweenerBase&) {
                                                                        // The local copy keeps the delegate alive while it
                                                                        // runs, even if closing the view destroys this
                                                                        // layout and its onDismiss.
                                                                        Delegate<void()> dismiss = onDismiss;
                                                                        DelegateExtensions::InvokeNullCheck(dismiss);
                                                                    }};
    fade->Start();
}

// ---------------------------------------------------------------- the overlay

void KivoJigsawFtueController::DismissView() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissView(this);
}

void KivoJigsawFtueController::ViewWasShown() {
    // Every layout is prepared, not just the displayed one, so whichever is on screen can take the
    // tap.
    ForEachLayout([this](KivoJigsawFtueElements& layout) {
        layout.ShowPuzzleEventFTUE({this, &KivoJigsawFtueController::DismissView});
    });
}

void KivoJigsawFtueController::ViewWasDismissed() {
    Delegate<void()> dismissed = onFTUEDismissed;
    DelegateExtensions::InvokeNullCheck(dismissed);
    Destroy(&node());
}

KivoPresentationParams* KivoJigsawFtueController::GetPresentationParams() {
    KivoJigsawFtueElements* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationParams() : nullptr;
}

Transform* KivoJigsawFtueController::GetPresentationTarget() {
    KivoJigsawFtueElements* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationTarget() : nullptr;
}
