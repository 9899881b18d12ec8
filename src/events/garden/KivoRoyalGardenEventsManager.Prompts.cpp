// How the garden shows outside its screen: the new-feature popup, the event-started prompt, the
// toast beside the table's events button, the end-of-game decision, the timer and play-button
// texts and the analytics player data.
#include "events/garden/KivoRoyalGardenEventsManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsKeys.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/time/KivoDateTime.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/button/KivoEventPlayfieldButtonToastConfig.h"
#include "events/framework/hub/definitions/KivoEventPopupSuppression.h"
#include "events/garden/KivoRoyalGardenAudioHooks.h"
#include "events/garden/KivoRoyalGardenEventsTexts.h"
#include "events/garden/KivoRoyalGardenMiniGameData.h"
#include "events/garden/screen/KivoRoyalGardenScreen.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/views/toasts/KivoPlayfieldButtonToast.h"
#include "util/localization/KivoLocalization.h"

using namespace kivo_royal_garden_texts;

namespace {
// Empty when the hub feature is unavailable, so callers test the result before use.
Ref<KivoEventsHubManager> Hub() {
    return KivoEventsHubManager::IsFeatureAvailable() ? KivoEventsHubManager::instance() : Ref<KivoEventsHubManager>();
}

KivoUserSettings* Settings() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return game ? game->baseSettings() : nullptr;
}

// Missing settings count as events switched off.
bool EventsEnabled() {
    KivoUserSettings* settings = Settings();
    return settings && settings->eventsEnabled;
}

// An empty string stands for a missing event, a missing definition or a name that is not valid.
std::string EventName(const Shared<KivoRoyalGardenEventInstance>& event) {
    Shared<KivoRoyalGardenEventDefinition> definition = event ? event->eventDefinition() : nullptr;
    return definition && definition->GetEventName().IsValid() ? definition->GetEventName().Get() : std::string();
}
}  // namespace

// ---------------------------------------------------------------- the new-feature popup

bool KivoRoyalGardenEventsManager::CanShowNewFeaturePopup() const {
    // The saved flag limits the popup across weeks, while the other tests look at this occurrence.
    // HasSeenEventStartedPopup is shared with the event-started prompt, so showing either one
    // rules out the other for the same occurrence.
    Shared<KivoRoyalGardenEventInstance> active = activeEvent();
    if (!active || !shouldShowRoyalGardenNewFeaturePopup) return false;
    return !active->HasEventBeenAttempted() && !active->IsEventCompleted() && !active->HasSeenEventStartedPopup();
}

// Does not ask CanShowNewFeaturePopup itself; the caller must. The early returns come before any
// flag changes, so a popup that could not be built stays due.
void KivoRoyalGardenEventsManager::ShowNewFeaturePopup() {
    Shared<KivoRoyalGardenEventInstance> active = activeEvent();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!active || !ui) return;
    KivoMessageBoxController* box = ui->CreateMessageBox();
    if (!box) return;
    const std::string popup = KivoAnalyticsKeys::ROYAL_GARDEN_NEW_FEATURE_PROMPT;
    using Color = KivoMessageBoxController::ButtonColor;
    box->SetTitle(KivoLocalization::Get(NEW_FEATURE_TITLE))
        .SetImage("Message Box Images/Img_Popup_Icon_MessageBox_RoyalGarden")
        .SetButton1(KivoLocalization::Get(PROMPT_LATER), popup, "TryLater", {}, Color::Blue)
        .SetMainText(KivoLocalization::Get(NEW_FEATURE_TEXT))
        .SetButton2(
            KivoLocalization::Get(PROMPT_PLAY), popup, "PlayNow",
            [manager = Ref<KivoRoyalGardenEventsManager>(this)] {
                // The button is pressed long after this method has returned, so the manager is
                // tested before it is used.
                if (manager)
                    manager->ShowRoyalGardenScreen(
                        KivoAnalyticsKeys::GameLocation::ROYAL_GARDEN_EVENT_ENTRY_POINT_NEW_FEATURE_POPUP);
            },
            Color::Green);
    box->SetBlueTheme(true);
    box->GodRaysEnabled(true);
    ui->ShowMessageBox(box);
    // Cleared when the popup is shown and not when a button is pressed, so "later" uses it up as
    // well. Marking the occurrence in the next step also keeps the event-started prompt from
    // following it.
    shouldShowRoyalGardenNewFeaturePopup = false;
    active->MarkEventStartedPopupSeen();
    KivoAnalyticsManager::FirePopupShownEvent("RoyalGardenNewFeaturePopup");
}

// ---------------------------------------------------------------- the event-started prompt

bool KivoRoyalGardenEventsManager::CanShowNewEventPrompt() const {
    // The base decides first; on top of that the occurrence must be untouched, unfinished and not
    // yet announced by either the popup or the prompt.
    Shared<KivoRoyalGardenEventInstance> active = activeEvent();
    return KivoEventManagerBase::CanShowNewEventPrompt() && active && !active->HasEventBeenAttempted() &&
           !active->IsEventCompleted() && !active->HasSeenEventStartedPopup();
}

// Returns true only when the prompt was handed to the hub. The occurrence is marked as announced
// right after that, so a further call for the same occurrence returns false.
bool KivoRoyalGardenEventsManager::AttemptToShowNewEventPrompt() {
    Ref<KivoEventsHubManager> hub = Hub();
    Shared<KivoRoyalGardenEventInstance> active = activeEvent();
    if (!hub || !CanShowNewEventPrompt() || !active) return false;
    const std::string name = EventName(active);
    // The event name is used twice, as the prompt's title argument and inside the invitation text.
    // The two button callbacks and the check box callback all lead back to this manager.
    hub->ShowEventsPrompt(
        name, KivoLocalization::Get(NEW_EVENT_INVITATION, name), KivoLocalization::Get(PROMPT_PLAY),
        KivoLocalization::Get(PROMPT_LATER), active->GetEventPromptIcon(), true, false,
        Shared<KivoIEventInstance>(active), KivoAnalyticsKeys::ROYAL_GARDEN_EVENT_STARTED_PROMPT, "PlayNow", "TryLater",
        {this, [this] { NewEventPromptPlayNowPressed(); }}, {this, [this] { NewEventPromptTryLaterPressed(); }}, false,
        false, ShouldShowEventPromptCheckBoxContainer(), KivoLocalization::Get(PROMPT_DO_NOT_SHOW),
        {this, [this](bool on) { HandleEventPromptsCheckBoxToggle(on); }}, "PlayNowDoNotShow", "TryLaterDoNotShow");
    KivoRoyalGardenAudioHooks::Play(&KivoRoyalGardenAudioHooks::royalGardenNewEventPromptShown);
    active->MarkEventStartedPopupSeen();
    return true;
}

void KivoRoyalGardenEventsManager::NewEventPromptPlayNowPressed() {
    KivoEventManagerBase::NewEventPromptPlayNowPressed();
    Shared<KivoRoyalGardenEventInstance> active = activeEvent();
    // The occurrence can end while the prompt is still open. There is then no garden to show, so
    // the hub opens instead.
    if (!active) {
        if (Ref<KivoEventsHubManager> hub = Hub()) hub->ShowEventsHub(false, {});
        return;
    }
    if (ShouldTrackEngagement()) {
        // This flag alone makes IsUserEngagedInEvent true, but a ticked do-not-show box overrules
        // it there. That is why the box is cleared together with setting the flag.
        active->engagedWithEventStartedPrompt = true;
        eventPopupSuppression().SetDoNotShowEventPromptsChecked(false);
    }
    ShowRoyalGardenScreen(KivoAnalyticsKeys::GameLocation::ROYAL_GARDEN_EVENT_ENTRY_POINT_STARTED_POP_UP);
}

void KivoRoyalGardenEventsManager::NewEventPromptTryLaterPressed() {
    KivoEventManagerBase::NewEventPromptTryLaterPressed();
    // During a game the player simply returns to the table; otherwise, or before the game logic is
    // known, the play menu comes up.
    if (kivoGameLogic && kivoGameLogic->IsGameInProgress()) return;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowPlayMenu();
}

void KivoRoyalGardenEventsManager::MarkEventStartedPopupSeen() {
    if (Shared<KivoRoyalGardenEventInstance> active = activeEvent()) active->MarkEventStartedPopupSeen();
}

// ---------------------------------------------------------------- the toast

bool KivoRoyalGardenEventsManager::ShouldShowRoyalGardenToast() const {
    // Every condition here must hold: a hub with a visible table button, events enabled, a running
    // occurrence, the earned-cans animation already seen and a deal that earns cans.
    Ref<KivoEventsHubManager> hub = Hub();
    Shared<KivoRoyalGardenEventInstance> active = activeEvent();
    if (!hub || !hub->ShouldShowPlayfieldButton() || !EventsEnabled() || !active || !hasSeenEarnedCansAnimation ||
        !IsPlayingEventDeal())
        return false;
    // Enough cans for the fixed threshold show the toast at once. Below it, the toast still shows
    // if the garden screen exists and the cans cover every cell left: with a threshold of 10, 4
    // cans and 4 unrevealed cells pass, 3 cans and 4 cells do not.
    if (active->unusedWateringCans >= WATERING_CANS_REQUIRED_TO_SEE_TOAST) return true;
    return KivoRoyalGardenScreen::instance() && active->gardenGameData &&
           active->unusedWateringCans >= active->gardenGameData->GetNumUnrevealedCells();
}

// Checks the conditions again itself, so it may be called without asking first. The toast is
// queued, not drawn here.
void KivoRoyalGardenEventsManager::ShowPlayfieldButtonToast() {
    if (!ShouldShowRoyalGardenToast()) return;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) return;
    // The press and dismiss callbacks run later from the toast, so each tests the manager
    // reference before calling back.
    auto config = std::make_shared<KivoEventPlayfieldButtonToastConfig>(
        this, EVENTS_PREFIX, KivoLocalization::Get(TOAST_CANS_WAITING), ToastImages::None, TOAST_DURATION,
        [manager = Ref<KivoRoyalGardenEventsManager>(this)] {
            if (manager) manager->HandleToastButtonPressed();
        },
        [manager = Ref<KivoRoyalGardenEventsManager>(this)] {
            if (manager) manager->OnRoyalGardenToastDismissed();
        },
        [] { KivoRoyalGardenAudioHooks::Play(&KivoRoyalGardenAudioHooks::royalGardenPlayfieldButtonToast); });
    ui->EnqueueToast(KivoToastManager::ToastType::EventPlayfieldButton, std::move(config));
}

void KivoRoyalGardenEventsManager::HandleToastButtonPressed() {
    if (Ref<KivoEventsHubManager> hub = Hub()) hub->HandlePlayfieldButtonPressed();
}

// Puts the background camera back to the depth the UI manager recorded at the start; without a
// camera there is nothing to undo.
void KivoRoyalGardenEventsManager::OnRoyalGardenToastDismissed() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (ui && ui->backgroundCamera) ui->backgroundCamera->depth = ui->initialBackgroundCameraDepth;
}

// Looks only at whether the occurrence still runs. The can count and the table button that
// ShouldShowRoyalGardenToast tests are not asked again.
bool KivoRoyalGardenEventsManager::ToastStillValid() {
    Shared<KivoRoyalGardenEventInstance> active = activeEvent();
    return active && !active->IsEventCompleted();
}

// Two toasts are equal when their localized text matches, whatever callbacks they carry. A null
// pointer or another kind of config fails the cast and compares unequal.
bool KivoRoyalGardenEventsManager::ToastEquals(const KivoToastConfig* other, const KivoToastConfig& config) {
    auto* toast = dynamic_cast<const KivoEventPlayfieldButtonToastConfig*>(other);
    return toast && toast->text == config.text;
}

// A missing template is logged and returned as null, which GetToastInstance passes on to its
// caller.
Shared<Template> KivoRoyalGardenEventsManager::GetToastTemplate() {
    if (!gardenToastTemplate)
        KivoLogger::LogError(std::string("The toast template for ") + EVENTS_PREFIX +
                             " is missing: was it assigned on the component?");
    return gardenToastTemplate;
}

KivoToastController* KivoRoyalGardenEventsManager::GetToastInstance() {
    Shared<Template> prefab = GetToastTemplate();
    if (!prefab) return nullptr;
    // Built on first use and then kept, so later toasts share one controller. If the UI manager is
    // not there yet, the field stays empty and the next call tries again.
    if (!playfieldButtonToastController) {
        Ref<KivoUIManager> ui = KivoUIManager::instance();
        Node* parent = ui && ui->uiRoot ? &ui->uiRoot->node() : nullptr;
        if (ui)
            playfieldButtonToastController =
                ui->InstantiateMultiLayoutUI<KivoPlayfieldButtonToastController>(prefab, parent);
    }
    return playfieldButtonToastController.get();
}

// ---------------------------------------------------------------- the end of a won game

bool KivoRoyalGardenEventsManager::ShouldShowRoyalGardenWinningSequence(bool isResultsScreen) const {
    // Decides in stages, and each stage can only refuse; what remains at the end depends on
    // whether awarded cans are still pending.
    Shared<KivoRoyalGardenEventInstance> active = activeEvent();
    if (!KivoEventsHubManager::IsFeatureAvailable() || !IsFeatureAvailable() || !active) return false;
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance();
    // Existing users pass at once. New users pass from the suppression date on, and the exact
    // moment of that date already counts.
    const bool window = (game && game->isExistingUser) || !(KivoDateTime::Now() < hub->suppressFeaturesDate());
    // Engagement matters only where CanDisableWinningSequenceByEngagement allows it to switch the
    // sequence off; otherwise everyone counts as engaged.
    const bool engaged = IsUserEngagedInEvent() || !CanDisableWinningSequenceByEngagement();
    // The results screen overrides both the events setting and the engagement test, but none of
    // the tests that follow.
    if (!((EventsEnabled() && engaged) || isResultsScreen)) return false;
    // Before the suppression date a new user still gets the sequence once the garden screen has
    // been viewed.
    if (!window && !hasViewedRoyalGardenScreen) return false;
    if (!IsPlayingEventDeal()) return false;
    KivoGameLogic* logic = GameLogic();
    Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
    // A tutorial deal earns cans like other awarding deals, so it needs this extra test: the
    // occurrence must allow the table button during the first-time tutorial.
    if (deal && deal->type == KivoDealBase::Type::Tutorial && !active->ShouldShowPlayfieldButtonDuringFTUE())
        return false;
    return IsAwardedWateringCansPending();
}

// ---------------------------------------------------------------- texts

std::string KivoRoyalGardenEventsManager::GetTimeRemainingStringForCurrentEvent(bool addLabel) const {
    // No event gives an empty string and an expired one the "over" text, both without a label.
    Shared<KivoRoyalGardenEventInstance> active = activeEvent();
    if (!active) return {};
    if (active->IsEventExpired()) return KivoLocalization::Get(EVENT_OVER);
    const int64_t seconds = int64_t(active->GetTimeRemainingInEvent().totalSeconds());
    // Splits the total by whole days, hours and minutes. 93784 seconds give 1 day, 2 hours and 3
    // minutes, with the last 4 seconds left out; 7384 seconds have no full day and give 2 hours, 3
    // minutes and 4 seconds.
    const int64_t days = seconds / 86400, hours = (seconds % 86400) / 3600, minutes = (seconds % 3600) / 60;
    std::string text;
    // The label is added only while the event runs, even when the caller asks for it.
    if (addLabel && active->IsEventInProgress()) text = KivoLocalization::Get(TIME_LEFT_LABEL) + " ";
    if (days >= 1)
        text +=
            KivoLocalization::Get(TIME_DAYS_HOURS, days, hours) + " " + KivoLocalization::Get(TIME_MINUTES, minutes);
    else
        text += KivoLocalization::Get(TIME_HOURS_MINUTES, hours, minutes) + " " +
                KivoLocalization::Get(TIME_SECONDS, seconds % 60);
    return text;
}

std::string KivoRoyalGardenEventsManager::GetGardenUIPlayButtonText() const {
    // The finished garden is tested first, so collecting takes priority over returning to a game
    // in progress.
    if (IsCurrentGardenCompleted()) return KivoLocalization::Get(PLAY_BUTTON_COLLECT);
    KivoGameLogic* logic = GameLogic();
    // IsPlayingEventDeal looks only at the deal's type and the event, so whether the game is still
    // under way has to be asked separately.
    if (IsPlayingEventDeal() && logic && logic->IsGameInProgress())
        return KivoLocalization::Get(PLAY_BUTTON_BACK_TO_GAME);
    return KivoLocalization::Get(PLAY_BUTTON_PLAY);
}

void KivoRoyalGardenEventsManager::PopulatePlayerData(AnalyticsEvent& playerData) const {
    // Without an active event nothing is set, so the garden keys are absent from the data rather
    // than zero.
    Shared<KivoRoyalGardenEventInstance> active = activeEvent();
    if (!active) return;
    playerData.Set(KivoAnalyticsKeys::ROYAL_GARDEN_EVENT_START_DATE_PARAM_KEY,
                   AnalyticsValue(active->GetEventStartTime().ToString("yyyy-MM-dd")));
    // The index counts from zero and the reported tier from one: index 0 is sent as tier 1.
    playerData.Set(KivoAnalyticsKeys::ROYAL_GARDEN_EVENT_TIER_PARAM_KEY, AnalyticsValue(active->currentTierIndex + 1));
    playerData.Set(KivoAnalyticsKeys::ROYAL_GARDEN_EVENT_CURRENCY_USED_FOR_CURRENT_EVENT_STAT_KEY,
                   AnalyticsValue(active->totalCansUsedCurrentEvent));
    playerData.Set(KivoAnalyticsKeys::ROYAL_GARDEN_EVENT_CURRENCY_EARNED_FOR_CURRENT_EVENT_STAT_KEY,
                   AnalyticsValue(active->totalCansEarnedCurrentEvent));
}
