/*
 * Fills every layout of an event prompt with the same texts, buttons, check box and timer, and
 * then keeps them in step while it is open. Configure hands the content to the layouts and keeps
 * the event and callbacks in the controller; DoUpdate rewrites the countdown from that event. A
 * press goes through the layout, which reports the box first and runs the button's callback
 * second. Presentation queries are answered by whichever layout is displayed, so they give null
 * while there is none.
 */
#include "events/framework/hub/prompt/KivoEventsPromptController.h"

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Toggle.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/badges/KivoEventIconWidget.h"
#include "events/framework/model/KivoIEventInstance.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoPopupPlacement.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoEventsPromptElements) {
    using E = KivoEventsPromptElements;
    r.Field("iconWidget", &E::iconWidget);
    r.Field("titleText", &E::titleText);
    r.Field("mainText", &E::mainText);
    r.Field("textCountdownTimer", &E::textCountdownTimer);
    // Only the two buttons are marked as required; the other fields may be empty, and each use
    // checks them first.
    r.Field("playButton", &E::playButton).Required();
    r.Field("closeButton", &E::closeButton).Required();
    r.Field("playButtonDecoration", &E::playButtonDecoration);
    r.Field("checkBoxToggleRect", &E::checkBoxToggleRect);
    r.Field("checkBoxToggle", &E::checkBoxToggle);
    r.Field("checkBoxText", &E::checkBoxText);
    // Configure hides the timer by switching off the label's parent, so a label without one could
    // not be hidden that way.
    r.Check([](const E& e, auto& problems) {
        if (e.textCountdownTimer && !e.textCountdownTimer->node().parent())
            problems.push_back("textCountdownTimer must have a parent: it is the timer area");
    });
}

REFLECT(KivoEventsPromptController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("dimmer", &KivoEventsPromptController::_dimmer);
    r.Field("layoutPrefabs", &KivoEventsPromptController::layoutPrefabs);
}

// ---------------------------------------------------------------- one layout

bool KivoEventsPromptElements::IsChecked() const { return checkBoxToggle && checkBoxToggle->isOn(); }

// An empty text is what hides a button, so a prompt with a single button passes an empty label for
// the other. Each call adds one more listener and removes none: two calls on one button would run
// both callbacks on a press.
void KivoEventsPromptElements::ConfigureButton(KivoTMPButton* button, const std::string& text,
                                               Delegate<void()> callback) {
    if (!button) return;
    if (button->label) button->label->setText(text);
    button->node().SetActive(!text.empty());
    // The listener holds its own copy of the callback, while the check box state is read at the
    // press and not now.
    button->onClick.AddListener({this, [this, callback] { OnButtonPressed(callback); }});
}

// The box is reported on a press of either button, not when it is ticked, so a tick that is taken
// back before the press reports false. The report comes before the button's callback, which may
// close the prompt.
void KivoEventsPromptElements::OnButtonPressed(Delegate<void()> callback) {
    if (isCheckBoxEnabled) {
        // Called through a local copy, so the listener may replace the member while it runs.
        Delegate<void(bool)> toggled = onCheckBoxToggled;
        DelegateExtensions::InvokeNullCheck(toggled, IsChecked());
    }
    DelegateExtensions::InvokeNullCheck(callback);
}

// ---------------------------------------------------------------- the prompt

void KivoEventsPromptController::Configure(const std::string& titleText, const std::string& mainText,
                                           const std::string& buttonOneText, const std::string& buttonTwoText,
                                           const Shared<Sprite>& image, bool showTimer_, bool setYearText,
                                           const Shared<KivoIEventInstance>& instance, Action playCallback,
                                           Action closeCallback, Action shownCallback, bool showPlayButtonDecoration,
                                           bool checkBoxEnabled, const std::string& checkBoxText,
                                           Delegate<void(bool)> checkBoxCallback) {
    ForEachLayout([&](KivoEventsPromptElements& layout) {
        if (layout.titleText) layout.titleText->setText(titleText);
        if (layout.mainText) layout.mainText->setText(mainText);
        if (layout.iconWidget) layout.iconWidget->SetIcon(image);
        layout.ConfigureButton(layout.playButton.get(), buttonOneText, playCallback);
        if (layout.playButtonDecoration) layout.playButtonDecoration->node().SetActive(showPlayButtonDecoration);
        layout.ConfigureButton(layout.closeButton.get(), buttonTwoText, closeCallback);
        if (layout.checkBoxToggleRect) layout.checkBoxToggleRect->node().SetActive(checkBoxEnabled);
        // Set after the buttons are configured, which is fine because OnButtonPressed reads it
        // only at a press.
        layout.isCheckBoxEnabled = checkBoxEnabled;
        if (checkBoxEnabled) {
            if (layout.checkBoxText && layout.checkBoxToggle) {
                layout.checkBoxText->setText(checkBoxText);
                // Every prompt starts unticked, and the silent setter keeps this reset from
                // reaching any listener.
                layout.checkBoxToggle->SetIsOnWithoutNotify(false);
            }
            layout.onCheckBoxToggled = checkBoxCallback;
            // Every layout shows the same tick, so turning the screen keeps it.
            if (layout.checkBoxToggle) {
                // Clears all listeners of the toggle, so that OnCheckBoxChanged is attached
                // exactly once however often this runs.
                layout.checkBoxToggle->onValueChanged.RemoveAllListeners();
                layout.checkBoxToggle->onValueChanged.AddListener(
                    {this, &KivoEventsPromptController::OnCheckBoxChanged});
            }
        }
    });
    // May be null: DoUpdate then leaves the countdown alone.
    eventInstance = instance;
    viewWasShown = std::move(shownCallback);
    showTimer = showTimer_;
    ForEachLayout([&](KivoEventsPromptElements& layout) {
        // Hides the whole timer area and not just the label. With a timer wanted, the area keeps
        // the state it already has.
        if (!showTimer && layout.textCountdownTimer && layout.textCountdownTimer->node().parent())
            layout.textCountdownTimer->node().parent()->SetActive(false);
        if (!layout.iconWidget) return;
        if (setYearText && instance)
            layout.iconWidget->SetYearText(std::to_string(instance->GetEventStartTime().year()));
        layout.iconWidget->SetYearTextVisible(setYearText);
    });
}

// Copies a tick made in one layout to the others. The comparison skips layouts that already agree,
// so the notifications set off by setIsOn die out once all toggles show the same value.
void KivoEventsPromptController::OnCheckBoxChanged(bool value) {
    ForEachLayout([value](KivoEventsPromptElements& layout) {
        if (layout.checkBoxToggle && layout.checkBoxToggle->isOn() != value) layout.checkBoxToggle->setIsOn(value);
    });
}

bool KivoEventsPromptController::IsChecked() const {
    KivoEventsPromptElements* layout = currentlyDisplayedElement();
    return layout && layout->IsChecked();
}

void KivoEventsPromptController::DoUpdate(KivoTimeVals timeVals) {
    KivoMultiLayoutUI<KivoEventsPromptElements>::DoUpdate(timeVals);
    // Placed before the early return below, so that prompts without a timer are positioned too.
    if (KivoEventsPromptElements* layout = currentlyDisplayedElement())
        KivoPopupPlacement::KeepClearOfBandsBeneath(*this, layout->node().transformAs<RectTransform>(),
                                                    dynamic_cast<RectTransform*>(layout->GetPresentationTarget()));
    if (!showTimer || !eventInstance) return;
    // Whole seconds, with the fraction cut off: 90.7 seconds left gives 90. The text is rebuilt
    // only when this number changes, not on each update.
    const int64_t left = eventInstance->GetTimeRemainingInEvent().ticks() / TimeSpan::TicksPerSecond;
    if (static_cast<int>(left) == prevTimeLeftSeconds) return;
    prevTimeLeftSeconds = static_cast<int>(left);
    Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance();
    if (!hub) return;
    // Made once and shared by all layouts, so a hidden layout already has the right time when it
    // becomes the displayed one.
    const std::string text = hub->GetTimeLeftString(eventInstance, true, false);
    ForEachLayout([&](KivoEventsPromptElements& layout) {
        if (layout.textCountdownTimer) layout.textCountdownTimer->setText(text);
    });
}

void KivoEventsPromptController::ViewWasShown() {
    // The local copy stays valid if the callback replaces viewWasShown or destroys the prompt.
    Action shown = viewWasShown;
    DelegateExtensions::InvokeNullCheck(shown);
}

KivoPresentationParams* KivoEventsPromptController::GetPresentationParams() {
    KivoEventsPromptElements* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationParams() : nullptr;
}

Transform* KivoEventsPromptController::GetPresentationTarget() {
    KivoEventsPromptElements* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationTarget() : nullptr;
}
