/*
 * Runs the popup for a lost daily challenger game. The controller's setters copy texts and
 * callbacks into each layout, and InitResultsInfo connects each layout's two buttons, which play a
 * sound and then run the stored callback. The callbacks are read at the moment of the press, so
 * they may be set before or after the buttons are connected. A press does not dismiss the view by
 * itself; HandleCloseButtonClicked does that.
 */
#include "daily/challenger/ui/TavoDailyChallengerResultsLoseController.h"

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "daily/challenger/TavoDailyChallengerAudioHooks.h"
#include "daily/challenger/TavoDailyChallengerManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

REFLECT(TavoDailyChallengerResultsLoseElements) {
    using E = TavoDailyChallengerResultsLoseElements;
    r.Field("titleText", &E::titleText);
    r.Field("mainText", &E::mainText);
    r.Field("buttonLeft", &E::buttonLeft).Required();
    r.Field("buttonRight", &E::buttonRight).Required();
    r.Field("nextButtonText", &E::nextButtonText);
}

REFLECT(TavoDailyChallengerResultsLoseController) {
    using C = TavoDailyChallengerResultsLoseController;
    r.OwnNode(false);
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("dimmer", &C::_dimmer);
    r.Field("onlyDimTablet", &C::_onlyDimTablet);
    r.Field("clickingDimmerDismissesView", &C::_clickingDimmerDismissesView);
}

namespace {
// Takes a pointer to a member so that the sound table is looked up at each play; without a
// challenger group in it the popup is silent.
void PlayHook(KivoAudioHook TavoDailyChallengerAudioHooks::*hook) {
    if (TavoDailyChallengerAudioHooks* hooks = TavoDailyChallengerManager::GetAudioHooks()) (hooks->*hook).Play();
}
}  // namespace

// Listeners are added without clearing earlier ones. After a second call a press would arrive
// twice, and the pressed flags let only the first through.
void TavoDailyChallengerResultsLoseElements::InitResultsInfo(TavoDailyChallengerResultsLoseController* owner) {
    controller = Ref<TavoDailyChallengerResultsLoseController>(owner);
    if (buttonRight)
        buttonRight->onClick.AddListener({this, &TavoDailyChallengerResultsLoseElements::OnNextButtonPressed});
    if (buttonLeft)
        buttonLeft->onClick.AddListener({this, &TavoDailyChallengerResultsLoseElements::OnMenuButtonPressed});
}

void TavoDailyChallengerResultsLoseElements::OnNextButtonPressed() {
    if (alreadyPressedNextButton) return;
    // Set before the callback runs, so a quick second tap, or one that comes in during the
    // callback, does nothing. The menu button has a flag of its own and is not blocked by this
    // one.
    alreadyPressedNextButton = true;
    PlayHook(&TavoDailyChallengerAudioHooks::dailyChallengerPlayNextButton);
    // Run from a copy, so the callback may replace the stored one or take the popup down while it
    // runs.
    if (Action callback = nextButtonClickCallback) callback();
}

void TavoDailyChallengerResultsLoseElements::OnMenuButtonPressed() {
    if (alreadyPressedMenuButton) return;
    alreadyPressedMenuButton = true;
    PlayHook(&TavoDailyChallengerAudioHooks::dailyChallengerMenuButton);
    if (Action callback = doneButtonClickCallback) callback();
}

void TavoDailyChallengerResultsLoseController::SetTitleText(const std::string& text) {
    ForEachLayout([&](TavoDailyChallengerResultsLoseElements& element) {
        if (element.titleText) element.titleText->setText(text);
    });
}

void TavoDailyChallengerResultsLoseController::SetMainText(const std::string& text) {
    ForEachLayout([&](TavoDailyChallengerResultsLoseElements& element) {
        if (element.mainText) element.mainText->setText(text);
    });
}

// Each layout gets its own copy of the callback, so the button works in whichever layout is on
// display.
void TavoDailyChallengerResultsLoseController::SetNextButtonTextWithOnClickCallback(const std::string& text,
                                                                                    Action callback) {
    ForEachLayout([&](TavoDailyChallengerResultsLoseElements& element) {
        if (element.nextButtonText) element.nextButtonText->setText(text);
        element.nextButtonClickCallback = callback;
    });
}

void TavoDailyChallengerResultsLoseController::SetDoneButtonOnClickCallback(Action callback) {
    // Kept in two places: the layouts' copies serve the menu button, and this one serves
    // HandleCloseButtonClicked.
    menuButtonClickCallback = callback;
    ForEachLayout([&](TavoDailyChallengerResultsLoseElements& element) { element.doneButtonClickCallback = callback; });
}

void TavoDailyChallengerResultsLoseController::InitResultsInfo() {
    ForEachLayout([this](TavoDailyChallengerResultsLoseElements& element) { element.InitResultsInfo(this); });
}

// The view is dismissed before the callback, so whatever the callback opens comes after that
// request. With false the view closes and the menu callback is not run.
void TavoDailyChallengerResultsLoseController::HandleCloseButtonClicked(bool userPressedCloseButton) {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissView(this);
    if (userPressedCloseButton)
        if (Action callback = menuButtonClickCallback) callback();
}

void TavoDailyChallengerResultsLoseController::DoUpdate(KivoTimeVals) {}

void TavoDailyChallengerResultsLoseController::ViewWillBeShown() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->SetToolbarShowing(false);
    PlayHook(&TavoDailyChallengerAudioHooks::dailyChallengerLosePopup);
    // Logged for each showing, not once per lost game.
    KivoAnalyticsManager::LogEvent(static_cast<int>(AnalyticsServices::FlurryAndTD), "DailyStuckPrompt");
}

bool TavoDailyChallengerResultsLoseController::HandleBackButtonPressed() {
    // The back key closes the popup without the menu action; returning true reports the key as
    // handled.
    HandleCloseButtonClicked(false);
    return true;
}

KivoPresentationParams* TavoDailyChallengerResultsLoseController::GetPresentationParams() {
    // Null while no layout is on display, and the target below follows the same rule.
    auto* element = currentlyDisplayedElement();
    return element ? element->presentationParams.get() : nullptr;
}

Transform* TavoDailyChallengerResultsLoseController::GetPresentationTarget() {
    auto* element = currentlyDisplayedElement();
    return element ? element->presentationTarget.get() : nullptr;
}
