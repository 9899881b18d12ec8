/*
 * Fills and runs the weekly event prompt: badge or image, title, body, two buttons and an optional
 * countdown. Configure writes the content into every layout and keeps the shown callback and the
 * timer flag for later. While the prompt is up it listens for event refreshes, which rewrite
 * badge, title and body from the current event. DoUpdate moves the countdown on when the timer is
 * enabled, and touches the labels only when the whole number of seconds changes.
 */
#include "weekly/events/ui/KivoWeeklyEventsPromptController.h"

#include <algorithm>
#include <filesystem>

#include "core/logging/KivoLogger.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/hub/badges/KivoEventBadgeWidget.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/assets/KivoAssetLoaders.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"
#include "weekly/events/data/KivoWeeklyEventDefinition.h"
#include "weekly/events/data/KivoWeeklyEventsData.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"

REFLECT(KivoWeeklyEventsPromptElements) {
    using E = KivoWeeklyEventsPromptElements;
    r.Field("badge", &E::badge);
    r.Field("titleText", &E::titleText);
    r.Field("textCountdownTimer", &E::textCountdownTimer);
    r.Field("mainText", &E::mainText);
    r.Field("closeButton", &E::closeButton).Required();
    r.Field("playButton", &E::playButton).Required();
    r.Field("playButtonDecoration", &E::playButtonDecoration);
    // DisableTimer hides the parent of the countdown label, so a label without a parent could not
    // be switched off. The check reports that when the layout is validated.
    r.Check([](const E& e, auto& problems) {
        if (e.textCountdownTimer && !e.textCountdownTimer->node().parent())
            problems.push_back("textCountdownTimer must have a parent: it is the timer area");
    });
}

REFLECT(KivoWeeklyEventsPromptController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("dimmer", &KivoWeeklyEventsPromptController::_dimmer);
    r.Field("layoutPrefabs", &KivoWeeklyEventsPromptController::layoutPrefabs);
}

REFLECT(KivoWeeklyEventsNewEventPromptElements) {}

REFLECT(KivoWeeklyEventsNewEventPromptController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
}

namespace {
Ref<KivoWeeklyEventsManager> Weekly() { return KivoWeeklyEventsManager::instance(); }

// The year in which the current event started, not today's: an event that starts on 30 December
// 2024 still gives 2024 in January. Empty without a weekly manager.
std::string CurrentYear() {
    Ref<KivoWeeklyEventsManager> weekly = Weekly();
    return weekly ? std::to_string(weekly->currentEventStartDate().year()) : std::string();
}

// An event without loaded resources gives an empty texture, the same as no event at all.
Shared<Texture> BadgeOf(const Shared<KivoWeeklyEventDefinition>& definition) {
    return definition && definition->eventResources ? definition->eventResources->badgeTexture() : Shared<Texture>();
}
}  // namespace

// ---------------------------------------------------------------- one layout

void KivoWeeklyEventsPromptElements::SetImage(const std::string& image) {
    // The name is taken relative to Resources/Images, and generic_string keeps forward slashes on
    // every platform.
    std::string path = (std::filesystem::path("Resources/Images") / image).generic_string();
    // The name "promo" becomes Resources/Images/promo.png, while "promo.jpg" stays as it is.
    // Anything after a dot counts as an extension, so "week.2" gets no .png added.
    if (!std::filesystem::path(image).has_extension()) path += ".png";
    auto loaded = KivoResourcesAssetLoader::LoadAsset<Texture>(path, true);
    // On a failed load the badge keeps the picture it had, and the rest of the prompt is still set
    // up.
    if (!loaded || !loaded->asset()) {
        KivoLogger::LogError("Requested image path does not exist.");
        return;
    }
    if (badge) badge->SetImage(loaded->asset());
}

void KivoWeeklyEventsPromptElements::SetBadgeEvent(const Shared<Texture>& texture, const std::string& year) {
    if (badge) badge->SetEvent(texture, int32_t(KivoWeeklyEventBadgeStatus::NONE), year);
}

void KivoWeeklyEventsPromptElements::SetTitleText(const std::string& text) {
    if (titleText) titleText->setText(text);
}

void KivoWeeklyEventsPromptElements::SetMainText(const std::string& text) {
    if (mainText) mainText->setText(text);
}

// The text also decides visibility: an empty string hides the whole button, and any other text
// shows it again. This holds even when the button has no label.
void KivoWeeklyEventsPromptElements::SetPlayButtonText(const std::string& text) {
    if (!playButton) return;
    if (playButton->label) playButton->label->setText(text);
    playButton->node().SetActive(!text.empty());
}

// The action is captured by value, so each layout's button keeps its own copy and does not depend
// on the caller's variable staying alive.
void KivoWeeklyEventsPromptElements::SetupPlayButton(Action onPressed) {
    if (playButton)
        playButton->onClick.AddListener({this, [onPressed] { DelegateExtensions::InvokeNullCheck(onPressed); }});
}

void KivoWeeklyEventsPromptElements::SetPlayButtonDecorationVisible(bool visible) {
    if (playButtonDecoration) playButtonDecoration->node().SetActive(visible);
}

// Follows the same rule as the play button: empty text removes the button from view, so a prompt
// can be set up without it.
void KivoWeeklyEventsPromptElements::SetCloseButtonText(const std::string& text) {
    if (!closeButton) return;
    if (closeButton->label) closeButton->label->setText(text);
    closeButton->node().SetActive(!text.empty());
}

void KivoWeeklyEventsPromptElements::SetupCloseButton(Action onPressed) {
    if (closeButton)
        closeButton->onClick.AddListener({this, [onPressed] { DelegateExtensions::InvokeNullCheck(onPressed); }});
}

// Hides the parent and not just the label, so everything else in the timer area disappears with
// it.
void KivoWeeklyEventsPromptElements::DisableTimer() {
    if (textCountdownTimer && textCountdownTimer->node().parent())
        textCountdownTimer->node().parent()->SetActive(false);
}

void KivoWeeklyEventsPromptElements::SetTimeLeftString(const std::string& text) {
    if (textCountdownTimer) textCountdownTimer->setText(text);
}

// ---------------------------------------------------------------- the prompt

void KivoWeeklyEventsPromptController::Configure(const std::string& titleText, const std::string& mainText,
                                                 const std::string& button1Text, const std::string& button2Text,
                                                 const std::string& image, bool showTimer_,
                                                 const Shared<KivoWeeklyEventDefinition>& eventDefinition,
                                                 Action onPlayButtonPressed, Action onCloseButtonPressed,
                                                 Action viewWasShown_, bool showPlayButtonDecoration) {
    const std::string year = CurrentYear();
    ForEachLayout([&](KivoWeeklyEventsPromptElements& layout) {
        // An explicit image wins over the event. The event's badge and year are used only when no
        // image name is given, and a null event then gives an empty badge.
        if (image.empty())
            layout.SetBadgeEvent(BadgeOf(eventDefinition), year);
        else
            layout.SetImage(image);
        layout.SetTitleText(titleText);
        layout.SetMainText(mainText);
        // The first button text and the play action belong together, as do the second text and the
        // close action.
        layout.SetPlayButtonText(button1Text);
        layout.SetupPlayButton(onPlayButtonPressed);
        layout.SetPlayButtonDecorationVisible(showPlayButtonDecoration);
        layout.SetCloseButtonText(button2Text);
        layout.SetupCloseButton(onCloseButtonPressed);
    });
    // Moved only after the layouts are filled. The callback is kept for ViewWasShown, since the
    // prompt is not on screen yet.
    viewWasShown = std::move(viewWasShown_);
    showTimer = showTimer_;
    if (!showTimer) ForEachLayout([](KivoWeeklyEventsPromptElements& layout) { layout.DisableTimer(); });
}

void KivoWeeklyEventsPromptController::DoUpdate(KivoTimeVals timeVals) {
    KivoMultiLayoutUI<KivoWeeklyEventsPromptElements>::DoUpdate(timeVals);
    // The flag also stops the label work, so a prompt without a timer never asks the manager for
    // the time left.
    if (showTimer) UpdateTimeLeftLabel();
}

void KivoWeeklyEventsPromptController::UpdateTimeLeftLabel() {
    Ref<KivoWeeklyEventsManager> weekly = Weekly();
    if (!weekly) return;
    // Until the manager's first update the time left is the largest float, past any integer.
    const int32_t left = int32_t(std::clamp(double(weekly->approxSecondsToRefreshTime), -1.0, 1e9));
    // Whole seconds serve only to detect a change: 59.8 and 59.2 both give 59, so the labels are
    // written once for that second. Times of -1 and below all clamp to -1, so the text stops
    // changing once the event is well past its end. The upper limit of 1e9 fits in an int32_t.
    if (left == prevTimeLeftSeconds) return;
    prevTimeLeftSeconds = left;
    // The shown text comes from the manager and is not built from the clamped number, so the
    // limits above do not appear in it.
    const std::string text = weekly->GetTimeLeftString(true, false);
    ForEachLayout([&](KivoWeeklyEventsPromptElements& layout) { layout.SetTimeLeftString(text); });
}

// Runs on each event refresh while the prompt is up. It overwrites the badge, title and body given
// to Configure, including an explicit image, but leaves the buttons, the callback and the timer
// flag alone.
void KivoWeeklyEventsPromptController::UpdateWeeklyEventPromptInfo() {
    Ref<KivoWeeklyEventsManager> weekly = Weekly();
    if (!weekly) return;
    Shared<KivoWeeklyEventDefinition> definition = weekly->GetCurrentEventDefinition();
    // Without a current event the place name is empty, and the title and body are still set from
    // their localized texts.
    const std::string place = definition ? definition->GetEventLocationName() : std::string();
    const std::string title = KivoLocalization::Get(LocKey::KivoKey("SPECIAL_EVENTS_POP_UP_ACTIVE_EVENT_TITLE"), place);
    const std::string text = KivoLocalization::Get(LocKey::KivoKey("WEEKLY_EVENTS_BEGIN_POPUP_BODY"), place);
    const std::string year = CurrentYear();
    ForEachLayout([&](KivoWeeklyEventsPromptElements& layout) {
        layout.SetBadgeEvent(BadgeOf(definition), year);
        layout.SetTitleText(title);
        layout.SetMainText(text);
    });
}

// AddUnique keeps a second showing without a dismissal from registering the handler twice, which
// would rewrite the layouts twice per refresh.
void KivoWeeklyEventsPromptController::ViewWillBeShown() {
    if (Ref<KivoWeeklyEventsManager> weekly = Weekly())
        weekly->OnEventRefreshed.AddUnique({this, &KivoWeeklyEventsPromptController::UpdateWeeklyEventPromptInfo});
}

void KivoWeeklyEventsPromptController::ViewWasShown() {
    // Called through a local copy, so a callback that configures this prompt again can replace the
    // member without destroying the action being run. The member is not cleared, so it runs at
    // each showing.
    Action shown = viewWasShown;
    DelegateExtensions::InvokeNullCheck(shown);
}

// Pairs with ViewWillBeShown, so a dismissed prompt no longer rewrites its layouts when the event
// changes.
void KivoWeeklyEventsPromptController::ViewWillBeDismissed() {
    if (Ref<KivoWeeklyEventsManager> weekly = Weekly())
        weekly->OnEventRefreshed.Remove({this, &KivoWeeklyEventsPromptController::UpdateWeeklyEventPromptInfo});
}

// Taken from the layout displayed at the time of the call, so the answer can differ after a layout
// change. Null when no layout is displayed.
KivoPresentationParams* KivoWeeklyEventsPromptController::GetPresentationParams() {
    KivoWeeklyEventsPromptElements* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationParams() : nullptr;
}

// Like the parameters, the target belongs to the displayed layout, so the two should be fetched
// together and not kept across a layout change.
Transform* KivoWeeklyEventsPromptController::GetPresentationTarget() {
    KivoWeeklyEventsPromptElements* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationTarget() : nullptr;
}
