/*
 * Runs the popup for a new level from filling it in to tearing it down. SetData loads the layouts
 * and stores the close callback; ViewWillBeShown positions the popup and registers a frame rate
 * limiter blocker; ViewWasShown starts a countdown, at whose end the UI manager is asked for the
 * automatic title and the sounds play. Closing by button or back key only runs the stored
 * callback, so dismissing the view is up to whoever supplied it. The countdown and the blocker
 * must both be gone before the controller is, whether it is dismissed or destroyed directly.
 */
#include "ui/progression/KivoLevelUpController.h"

#include "core/app/KivoGameManagerBase.h"
#include "core/timers/KivoTimerBase.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "goals/progression/KivoProgressionManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/progression/KivoProgressionController.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocalizeText.h"

namespace {
constexpr auto LEVEL_UP_TEXT = LocKey::KivoKey("PROGRESSION_LEVEL_UP");

// Takes a pointer to member so that callers can name a hook without fetching the manager first.
// Silently does nothing when the audio manager or its core hooks are absent.
void PlayCore(KivoAudioHook KivoCoreAudioHooks::*hook) {
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    if (audio && audio->coreAudioHooks())
        KivoAudioHookExtensions::PlayNullCheck(&(audio->coreAudioHooks().get()->*hook));
}

// Asks about the player's present state in the progression manager, not about a level handed in.
// False while that manager is absent or not initialized.
bool OnSignificantLevel() {
    Ref<KivoProgressionManager> progression = KivoProgressionManager::instance();
    return progression && KivoProgressionManager::IsInitialized() && progression->GetIsOnSignificantLevel();
}
}  // namespace

REFLECT(KivoLevelUpElements) {
    using E = KivoLevelUpElements;
    r.Field("showHideCanvasGroup", &E::showHideCanvasGroup);
    r.Field("txtLevel", &E::txtLevel).Required();
    r.Field("txtLevelShadow", &E::txtLevelShadow);
    r.Field("txtReward", &E::txtReward);
    r.Field("significantLevelObject", &E::significantLevelObject);
    r.Field("significantLevelAnimationLength", &E::significantLevelAnimationLength);
    r.Field("doneButton", &E::doneButton);
    // Registered by name because no listener is added to doneButton in this code; the name is how
    // the button's press can be tied to the method.
    r.Op("HandleDoneButtonCallback", &E::HandleDoneButtonCallback);
}

REFLECT(KivoLevelUpController) {
    using C = KivoLevelUpController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("bgDim", &C::bgDim);
    r.Field("delayBeforeAutoProgressionRefresh", &C::delayBeforeAutoProgressionRefresh);
    r.Field("levelUpPopupOffset", &C::levelUpPopupOffset);
}

// ---------------------------------------------------------------- elements

void KivoLevelUpElements::LoadData(uint32_t level, bool significant, const std::string& rewardText) {
    // Shared by both level texts so that the shadow always matches the text in front: for level 12
    // each gets the same id and the same formatted 12.
    const KivoFormatArgs args{LocalizationExtensions::ToDelimitedString(level)};
    if (txtLevel) txtLevel->SetOverrideId(LEVEL_UP_TEXT, args);
    if (txtLevelShadow) txtLevelShadow->SetOverrideId(LEVEL_UP_TEXT, args);
    if (txtReward) {
        // An empty reward hides the whole node instead of leaving a blank label; a later call with
        // text switches it back on.
        txtReward->node().SetActive(!rewardText.empty());
        txtReward->setText(rewardText);
    }
    // The limiter timer is given the length of the animation, 7 unless the layout sets another,
    // before the celebration object is switched on. An ordinary level touches neither.
    if (significant) {
        if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance())
            gm->ResetFrameRateLimiterTimer(significantLevelAnimationLength);
        if (significantLevelObject) significantLevelObject->SetActive(true);
    }
}

void KivoLevelUpElements::HandleDoneButtonCallback() { DelegateExtensions::InvokeNullCheck(onCloseCallback); }

void KivoLevelUpElements::StopSignificantLevelCelebration() {
    if (significantLevelObject) significantLevelObject->SetActive(false);
}

// ---------------------------------------------------------------- controller

void KivoLevelUpController::SetData(uint32_t levelEarned, const std::string& rewardText, Action onDone) {
    // Asked once ahead of the loop, so that all layouts agree on whether to celebrate.
    const bool significant = OnSignificantLevel();
    ForEachLayout([&](KivoLevelUpElements& element) {
        element.LoadData(levelEarned, significant, rewardText);
        element.SetCloseCallback({this, &KivoLevelUpController::HandleDialogCloseClicked});
    });
    // The layouts hold only a delegate to HandleDialogCloseClicked, which reads this field when it
    // runs, so onDone can be replaced without wiring them again.
    handleDismissedCallback = std::move(onDone);
}

// Reaches the layouts that are not displayed as well, so a later change of layout does not bring
// the celebration back.
void KivoLevelUpController::TitleListShown() {
    ForEachLayout([](KivoLevelUpElements& element) { element.StopSignificantLevelCelebration(); });
}

void KivoLevelUpController::HandleDialogCloseClicked() { DelegateExtensions::InvokeNullCheck(handleDismissedCallback); }

// Takes the same path as the done button and reports the press as handled, even when no callback
// is stored.
bool KivoLevelUpController::HandleBackButtonPressed() {
    HandleDialogCloseClicked();
    return true;
}

void KivoLevelUpController::ViewWillBeShown() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    const bool phonePortrait = ui && !ui->isTablet() && KivoUIManagerBase::isPortrait();
    Transform* target = GetPresentationTarget();
    // Only a phone held upright gets the shift. It is applied to the target's first child, not to
    // the target itself, so a target without children is left alone.
    if (phonePortrait && target && target->childCount() > 0) {
        KivoProgressionController* bar = ui->progressionBarController.get();
        KivoProgressionElements* barElement = bar ? bar->currentElement() : nullptr;
        const bool barShowing = barElement && barElement->node().activeInHierarchy();
        Transform* child = target->GetChild(0);
        Vector3 p = child->localPosition();
        // With the default offset of -140, a bar that is active in the scene puts the child at
        // local y -140; an inactive or absent bar puts it at 0. Writing the 0 also clears an
        // offset left from an earlier showing. The other coordinates are kept.
        p.y = barShowing ? static_cast<float>(levelUpPopupOffset) : 0.0f;
        child->setLocalPosition(p);
    }
    // The flag keeps a second showing from registering the blocker twice. It is set only when a
    // game manager was there to take the blocker, so a later showing can try again.
    if (!blockerRegistered_)
        if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance()) {
            gm->AddFrameRateLimiterBlocker({this, &KivoLevelUpController::PopupBlocker});
            blockerRegistered_ = true;
        }
}

// Stopping an earlier countdown first keeps two from running after a repeated showing, which would
// ask for the title and play the sounds twice.
void KivoLevelUpController::ViewWasShown() {
    if (countdownNewTitle) countdownNewTitle->Stop();
    countdownNewTitle = MakeShared<KivoCountdownTimer>(
        delayBeforeAutoProgressionRefresh,
        KivoTimerBase::OnTimerCompleteCallback{this, [this](KivoTimerBase&) { OnNewTitleDelayEnded(); }});
    countdownNewTitle->Start();
}

void KivoLevelUpController::OnNewTitleDelayEnded() {
    countdownNewTitle = nullptr;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowProgressionAutomaticTitle();
    PlayCore(&KivoCoreAudioHooks::progressionLevelUpPopup);
    // The celebration sound comes on top of the ordinary popup sound, not in its place.
    if (OnSignificantLevel()) PlayCore(&KivoCoreAudioHooks::progressionLevelUpPopupCelebration);
}

// Stops the countdown as the dismissal begins, so the title change and the sounds can't start
// while the popup is leaving.
void KivoLevelUpController::ViewWillBeDismissed() {
    if (countdownNewTitle) countdownNewTitle->Stop();
    countdownNewTitle = nullptr;
}

void KivoLevelUpController::ViewWasDismissed() {
    RemoveBlocker();
    Destroy(&node());
}

// Names the same object and method as the registration in ViewWillBeShown, so that it denotes the
// same blocker. A call without a registration returns at once, which lets both ending paths call
// it.
void KivoLevelUpController::RemoveBlocker() {
    if (!blockerRegistered_) return;
    if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance())
        gm->RemoveFrameRateLimiterBlocker({this, &KivoLevelUpController::PopupBlocker});
    blockerRegistered_ = false;
}

// Covers destruction without a dismissal. After a normal dismissal the countdown is already null
// and the flag false, so nothing is left to do.
void KivoLevelUpController::OnDestroyed() {
    if (countdownNewTitle) countdownNewTitle->Stop();
    RemoveBlocker();
}

// Null while no layout is displayed; ViewWillBeShown checks the target below for that case.
KivoPresentationParams* KivoLevelUpController::GetPresentationParams() {
    KivoLevelUpElements* element = currentlyDisplayedElement();
    return element ? element->GetPresentationParams() : nullptr;
}

Transform* KivoLevelUpController::GetPresentationTarget() {
    KivoLevelUpElements* element = currentlyDisplayedElement();
    return element ? element->GetPresentationTarget() : nullptr;
}
