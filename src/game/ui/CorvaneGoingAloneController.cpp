/*
 * Runs the popup that asks whether to play the hand alone, and reports one choice through a
 * callback. Init wires the buttons of each layout, and both presses on screen and calls from code
 * end in Answer, which runs the stored callback and then dismisses the view. Dismissal also closes
 * the popup to further answers, and once it is over the node is destroyed. While a layout is
 * displayed, each late update fits the panel beside the seats again and has the table's bubbles
 * moved clear of it.
 */
#include "game/ui/CorvaneGoingAloneController.h"

#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/table/CorvanePlayfieldPositioner.h"
#include "game/ui/CorvaneUISupport.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "ui/widgets/effects/KivoImageFlasher.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(CorvaneGoingAloneElements) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("popupContainer", &CorvaneGoingAloneElements::popupContainer);
    r.Field("goAloneButton", &CorvaneGoingAloneElements::goAloneButton);
    r.Field("noThanksButton", &CorvaneGoingAloneElements::noThanksButton);
}

REFLECT(CorvaneGoingAloneController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &CorvaneGoingAloneController::layoutPrefabs);
}

// Flashes the button that matches the suggested bid: the second part of the suggestion being true
// picks goAloneButton, false picks noThanksButton. A button without a KivoImageFlasher is left as
// it is.
void CorvaneGoingAloneElements::OnHintRequested() {
    KivoTMPButton* button = corvane_ui::SuggestedBid().second ? goAloneButton.get() : noThanksButton.get();
    if (!button) return;
    if (auto* flasher = button->node().GetComponent<KivoImageFlasher>())
        flasher->SetFlashing(true, 0.9f, CYCLE_LENGTH, CYCLE_PEAK_TIME, true, 0.95f);
}

void CorvaneGoingAloneController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI::Init(currentLayout, supportedLayouts);
    // Wires every layout, not only the displayed one, so the buttons still answer after the screen
    // turns and another layout takes over.
    ForEachLayout([this](CorvaneGoingAloneElements& layout) { SetupGoingAloneButtons(layout); });
}

void CorvaneGoingAloneController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    // The base goes first so that the layout for the new screen size is chosen before the popup is
    // placed.
    KivoMultiLayoutUI::HandleScreenSizeChanged(currentLayout);
    corvane_ui::PlaceAtPresentedSpot(*this);
}

void CorvaneGoingAloneController::OnDestroyed() { corvane_ui::ReleaseTableRoomForPopup(); }

void CorvaneGoingAloneController::OnLateUpdate() {
    // After the layout a turn of the screen brings, once the seats stand where it put them.
    if (!currentlyDisplayedElement()) return;
    FitBesideSeats();
    // The seats' bubbles keep clear of the panel as it stands.
    CorvanePlayfieldPositionerBase::KeepTableBubblesClear();
}

void CorvaneGoingAloneController::FitBesideSeats() {
    CorvaneGoingAloneElements* shown = currentlyDisplayedElement();
    auto* root = shown ? shown->node().transformAs<RectTransform>() : nullptr;
    if (root && shown->popupContainer) corvane_ui::FitPopupBesideSeats(*root, *shown->popupContainer);
}

void CorvaneGoingAloneController::SetupGoingAloneButtons(CorvaneGoingAloneElements& layout) {
    // The lambda reads the callback member when the button is pressed, so a callback set after
    // Init, or replaced later, is the one that runs.
    if (layout.goAloneButton)
        layout.goAloneButton->onClick.AddListener({this, [this] { Answer(onGoAloneButtonClickedAction, true, true); }});
    if (layout.noThanksButton)
        layout.noThanksButton->onClick.AddListener(
            {this, [this] { Answer(onNoThanksButtonClickedAction, true, false); }});
}

void CorvaneGoingAloneController::Answer(const Callback& callback, bool playSound, bool goAlone) {
    if (answered_) return;
    // Set before the callback runs, so a second press or a call made from inside the callback
    // returns at the check above.
    answered_ = true;
    // The parameter refers to one of the two members cleared just below, so it has to be copied
    // first; without the copy the chosen callback would be empty by the time it is invoked.
    // Clearing both also lets go of whatever they captured.
    Callback chosen = callback;
    onGoAloneButtonClickedAction = nullptr;
    onNoThanksButtonClickedAction = nullptr;
    if (playSound)
        corvane_ui::PlaySound(goAlone ? &CorvaneAudioHooks::goingAloneWindowGoAloneButton
                                      : &CorvaneAudioHooks::goingAloneWindowNoThanksButton);
    // The callback runs while the view is still presented; the dismissal follows it. An unset
    // callback is skipped, and the window closes all the same.
    DelegateExtensions::InvokeNullCheck(chosen);
    DismissGoingAloneWindow();
}

// A callback stored after the popup has answered is never run, because Answer returns early from
// then on.
void CorvaneGoingAloneController::SetOnGoAloneButtonClicked(Callback argOnGoAloneButtonClickedAction) {
    onGoAloneButtonClickedAction = std::move(argOnGoAloneButtonClickedAction);
}

void CorvaneGoingAloneController::SetOnNoThanksButtonClicked(Callback argOnNoThanksButtonClickedAction) {
    onNoThanksButtonClickedAction = std::move(argOnNoThanksButtonClickedAction);
}

// For choices made from code: the same path as a press, but without the button's sound.
void CorvaneGoingAloneController::OnGoAloneButtonClicked() { Answer(onGoAloneButtonClickedAction, false, true); }

void CorvaneGoingAloneController::OnNoThanksButtonClicked() { Answer(onNoThanksButtonClickedAction, false, false); }

void CorvaneGoingAloneController::DismissGoingAloneWindow() {
    if (auto ui = KivoUIManager::instance()) ui->DismissView(this, {}, {}, true, true, false);
}

void CorvaneGoingAloneController::OnHintRequested() {
    if (CorvaneGoingAloneElements* layout = currentlyDisplayedElement()) layout->OnHintRequested();
}

// Fits the panel before it appears, so the first frame doesn't show it in its unfitted place.
void CorvaneGoingAloneController::ViewWillBeShown() {
    FitBesideSeats();
    corvane_ui::PlaySound(&CorvaneAudioHooks::goingAloneWindowAppear);
}

// Because this sets the same flag as Answer, hasAnswered() is also true for a popup dismissed
// without any choice.
void CorvaneGoingAloneController::ViewWillBeDismissed() {
    // A view on its way out answers nothing more, whoever dismissed it.
    answered_ = true;
    // The bubbles it kept aside go back by their seats.
    CorvanePlayfieldPositionerBase::KeepTableBubblesClear();
}

void CorvaneGoingAloneController::ViewWasDismissed() { Destroy(&node()); }

KivoPresentationParams* CorvaneGoingAloneController::GetPresentationParams() {
    CorvaneGoingAloneElements* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationParams() : nullptr;
}

Transform* CorvaneGoingAloneController::GetPresentationTarget() {
    CorvaneGoingAloneElements* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationTarget() : nullptr;
}
