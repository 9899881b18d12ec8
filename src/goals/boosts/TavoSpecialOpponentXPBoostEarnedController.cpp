/*
 * Runs the popup that awards the experience boost, from its texts to the badge's flight into the
 * progression bar. The controller's Populate hands each layout the completion and a close action,
 * and must run before the popup is shown, because ViewWasShown reads the skip flag it stores. The
 * close button, the back button and the skip flag all lead to AnimateBoostToProgressionBar, which
 * moves the badge out of the popup, waits, closes the popup and sends the badge off. Arrive then
 * runs the completion, so the boost is granted at the end of the flight and not at the press.
 */
#include "goals/boosts/TavoSpecialOpponentXPBoostEarnedController.h"

#include "cardtable/ui/TavoUIManager.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "leagues/specialopponent/TavoSpecialOpponentAudioHooks.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "leagues/ui/TavoLeaguesTravelAnimationBadge.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/progression/KivoProgressionController.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocKey.h"
#include "util/ui/RectTransformExtensions.h"

REFLECT(TavoSpecialOpponentXPBoostEarnedElement) {
    using E = TavoSpecialOpponentXPBoostEarnedElement;
    r.Field("closeButton", &E::closeButton).Required();
    r.Field("doubleXPPopupHeaderText", &E::doubleXPPopupHeaderText).Required();
    r.Field("doubleXPPopupBodyText", &E::doubleXPPopupBodyText).Required();
    r.Field("boostBadge", &E::boostBadge).Required();
    r.Field("popupBody", &E::popupBody).Required();
    r.Op("PlayXPBoostEarnedAnimationsFromCloseButtonPressed", &E::PlayXPBoostEarnedAnimationsFromCloseButtonPressed);
}

REFLECT(TavoSpecialOpponentXPBoostEarnedController) {
    r.OwnNode(false);
    r.Field("layoutPrefabs", &TavoSpecialOpponentXPBoostEarnedController::layoutPrefabs);
    r.Field("skipToAnimation", &TavoSpecialOpponentXPBoostEarnedController::skipToAnimation);
    r.Field("bgDim", &TavoSpecialOpponentXPBoostEarnedController::bgDim);
}

namespace {
void PlaySound(KivoAudioHook TavoSpecialOpponentAudioHooks::*hook) {
    // The hook is named by member pointer, so it is looked up only once the hooks are known to
    // exist; without them the call is silent.
    if (TavoSpecialOpponentAudioHooks* hooks = TavoSpecialOpponentManager::GetAudioHooks()) (hooks->*hook).Play();
}
}  // namespace

// ---- a layout

void TavoSpecialOpponentXPBoostEarnedElement::Populate(Action completion, Action close,
                                                       const std::optional<std::string>& alternateText) {
    if (doubleXPPopupHeaderText)
        doubleXPPopupHeaderText->setText(KivoLocalization::Get(LocKey::TavoKey("XP_BOOST_EARNED_TITLE")));
    // The alternate text replaces the body only. A present but empty string counts as a text and
    // leaves the body blank.
    if (doubleXPPopupBodyText)
        doubleXPPopupBodyText->setText(alternateText ? *alternateText
                                                     : KivoLocalization::Get(LocKey::TavoKey("XP_BOOST_EARNED_BODY")));
    if (closeButton && closeButton->label)
        closeButton->label->setText(KivoLocalization::Get(LocKey::TavoKey("XP_BOOST_EARNED_CONTINUE")));
    completionAction = std::move(completion);
    closeAction = std::move(close);
    if (closeButton) {
        // Populating again must not stack handlers; this also drops any listener added to the
        // button elsewhere.
        closeButton->onClick.RemoveAllListeners();
        closeButton->onClick.AddListener(
            {this, &TavoSpecialOpponentXPBoostEarnedElement::PlayXPBoostEarnedAnimationsFromCloseButtonPressed});
    }
}

void TavoSpecialOpponentXPBoostEarnedElement::OnViewWasShown(bool skip) {
    if (skip) AnimateBoostToProgressionBar(true);
}

void TavoSpecialOpponentXPBoostEarnedElement::PlayXPBoostEarnedAnimationsFromCloseButtonPressed() {
    // Close and back may both arrive before the popup has gone: the boost is granted once.
    if (hasAnimated_) return;
    // Only the button path plays this sound; the skip path calls the animation directly and starts
    // without it.
    PlaySound(&TavoSpecialOpponentAudioHooks::boostFTUEPopupContinue);
    AnimateBoostToProgressionBar(false);
}

void TavoSpecialOpponentXPBoostEarnedElement::AnimateBoostToProgressionBar(bool skip) {
    if (hasAnimated_) return;
    // Set before any callback runs, so a second press during the delay or the flight stops at the
    // check above.
    hasAnimated_ = true;
    // The badge outlives the popup, so what it must do on arrival travels with it.
    Action completion = completionAction;
    // Local copies let the lambdas below work without this element, whose popup is destroyed on
    // dismissal while the badge is still under way.
    Action close = closeAction;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    RectTransform* root = ui ? ui->GetUiRoot() : nullptr;
    if (!boostBadge || !root) {
        // Nothing can fly: the popup still closes and the boost is still granted.
        if (close) close();
        // A null badge tells Arrive that there is nothing to destroy.
        Arrive(nullptr, completion);
        return;
    }
    // When skipping, the user sees only the flight: the badge starts at the root's position and
    // the panel is hidden.
    if (skip) {
        boostBadge->transform().setPosition(root->position());
        if (popupBody) popupBody->SetActive(false);
    }
    // The popup destroys its own node once dismissed, so the badge must hang under the UI root by
    // then or it would go too.
    boostBadge->node().SetParent(&root->node(), true);
    // The flight places the badge by canvas coordinates, which count from the root's bottom-left corner:
    // anchor it there, where it stands.
    if (auto* rect = boostBadge->node().transformAs<RectTransform>()) {
        // Measure before touching the anchors and pivot, since changing them can move the
        // rectangle. With the pivot in the middle, the anchored position below is that of the
        // badge's centre, and its y changes sign: a centre of (300, -200) gives (300, 200).
        const Rect onCanvas = RectTransformExtensions::GetCanvasSpaceRect(*rect);
        rect->setAnchorMin({0, 0});
        rect->setAnchorMax({0, 0});
        rect->setPivot({0.5f, 0.5f});
        rect->setAnchoredPosition({onCanvas.center().x, -onCanvas.center().y});
    }
    boostBadge->InitiateBadgeTransition();
    Ref<TavoLeaguesGenericTravelAnimationBadge> badge = boostBadge;
    // The popup stays up during the badge's own delay; it is closed when the timer fires, just
    // before the badge starts to move.
    travelTimer_ = KivoTimerManager::instance()->StartCountdownTimer(
        badge->beforeTransitionDelayTime,
        {badge.get(), [badge, close, completion](KivoTimerBase&) {
             if (close) close();
             PlaySound(&TavoSpecialOpponentAudioHooks::boostRewardAnimationStartMovement);
             Ref<KivoUIManager> manager = KivoUIManager::instance();
             KivoProgressionController* bar = manager ? manager->progressionBarController.get() : nullptr;
             // The coin is looked up only now, after the delay, so the badge flies to the bar as
             // it is at that moment.
             RectTransform* coin = bar ? bar->GetCoinIconTransform() : nullptr;
             // With no bar to fly to, the badge has arrived.
             if (!coin) {
                 Arrive(badge.get(), completion);
                 return;
             }
             badge->SetBadgeToTravelToDestination(coin, [badge, completion] { Arrive(badge.get(), completion); });
         }});
}

void TavoSpecialOpponentXPBoostEarnedElement::Arrive(TavoLeaguesGenericTravelAnimationBadge* badge,
                                                     const Action& completion) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    auto* tavoUi = dynamic_cast<TavoUIManager*>(ui.get());
    // Takes back the progression bar that ViewWasShown brought up, except while game results are
    // showing. If the manager is not a TavoUIManager the cast gives null and the bar is hidden.
    if (ui && !(tavoUi && tavoUi->IsGameResultsShowing())) ui->HideProgressionUI();
    PlaySound(&TavoSpecialOpponentAudioHooks::boostRewardAnimationReachBar);
    if (completion) completion();
    // The badge goes last and is destroyed here because it no longer belongs to the popup.
    if (badge) Destroy(&badge->node());
}

// ---- the popup

void TavoSpecialOpponentXPBoostEarnedController::Populate(Action completion, bool skip,
                                                          const std::optional<std::string>& alternateText) {
    skipToAnimation = skip;
    // Every layout is filled, not just the displayed one, so whichever is on screen has its texts
    // and actions.
    ForEachLayout([this, &completion, &alternateText](TavoSpecialOpponentXPBoostEarnedElement& element) {
        element.Populate(
            completion,
            [self = Ref<TavoSpecialOpponentXPBoostEarnedController>(this)] {
                // This runs later, from the badge's timer, when the popup may already have been
                // dismissed; then there is nothing to do.
                Ref<KivoUIManager> ui = KivoUIManager::instance();
                if (self && ui && ui->IsViewDisplayed(self.get()))
                    ui->DismissView(self.get(), {}, {}, true, true, true);
            },
            alternateText);
    });
}

void TavoSpecialOpponentXPBoostEarnedController::ViewWasShown() {
    // The bar is brought up before any flight begins, because the badge's target is the coin on
    // it.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowProgressionUI(true);
    if (skipToAnimation)
        if (auto* element = currentlyDisplayedElement()) element->AnimateBoostToProgressionBar(true);
}

void TavoSpecialOpponentXPBoostEarnedController::ViewWillBeDismissed() {
    ForEachLayout([](TavoSpecialOpponentXPBoostEarnedElement& element) { element.OnViewWillBeDismissed(); });
}

void TavoSpecialOpponentXPBoostEarnedController::ViewWasDismissed() { Destroy(&node()); }

bool TavoSpecialOpponentXPBoostEarnedController::HandleBackButtonPressed() {
    // Back takes the same path as the close button, so leaving this way also grants the boost.
    if (auto* element = currentlyDisplayedElement()) element->PlayXPBoostEarnedAnimationsFromCloseButtonPressed();
    return true;
}

KivoPresentationParams* TavoSpecialOpponentXPBoostEarnedController::GetPresentationParams() {
    // With no layout displayed the answer is null, here and in GetPresentationTarget.
    auto* element = currentlyDisplayedElement();
    return element ? element->presentationParams.get() : nullptr;
}

Transform* TavoSpecialOpponentXPBoostEarnedController::GetPresentationTarget() {
    auto* element = currentlyDisplayedElement();
    return element ? element->presentationTarget.get() : nullptr;
}
