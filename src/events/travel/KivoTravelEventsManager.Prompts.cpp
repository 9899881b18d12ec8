// What the travel event says: its start-up prompts, the blocker prompt, the out-of-moves box's
// texts, its music and sounds, and its analytics data.
#include "events/travel/KivoTravelEventsManager.h"
#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "core/prompts/KivoUserSettings.h"
#include "engine/base/Format.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Resources.h"
#include "events/framework/audio/KivoEventMusic.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/definitions/KivoEventPopupSuppression.h"
#include "events/travel/KivoTravelEventsTexts.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/audio/KivoMusicManager.h"
#include "util/localization/KivoLocalization.h"

using namespace kivo_travel_events_texts;

namespace {
// Yields the hub through which the start-up and blocker prompts are shown, or an empty reference
// while the feature is unavailable. The callers test the result and give up without it, so a
// prompt that could not be shown is not marked as seen.
Ref<KivoEventsHubManager> Hub() {
    return KivoEventsHubManager::IsFeatureAvailable() ? KivoEventsHubManager::instance() : Ref<KivoEventsHubManager>();
}

// A missing occurrence or definition gives an empty name, so the prompt texts can still be built
// from it.
std::string EventName(const Shared<KivoTravelEventInstance>& occurrence) {
    Shared<KivoTravelEventDefinition> definition = occurrence ? occurrence->eventDefinition() : nullptr;
    return definition ? definition->GetEventName().Get() : std::string();
}

// Puts the event prefix before the suffix, so "FirstPrompt" becomes "TravelEventFirstPrompt". The
// prompts and their entry points build ids here, which keeps the two in step.
std::string AnalyticsName(std::string_view suffix) { return Format("{0}{1}", "TravelEvent", suffix); }

// Takes a pointer to member so that callers can name a hook without holding the hooks object. The
// member is reached only once the instance is known to exist; without it no sound is played.
void PlayHook(KivoAudioHook KivoCoreAudioHooks::*hook) {
    if (Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance())
        KivoAudioHookExtensions::PlayNullCheck(&((*hooks).*hook));
}

// Does nothing during a running game, so the menu does not open over a deal. Missing game logic
// counts as no game, and the menu still opens.
void ShowPlayMenuWhenIdle() {
    KivoGameLogic* logic = kivo_travel_common::Logic();
    if (logic && logic->IsGameInProgress()) return;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowPlayMenu();
}
}  // namespace

// ---- start-up prompts

bool KivoTravelEventsManager::AttemptToShowStartupPrompt() {
    // The order sets the priority: expired, then new, then ending soon. The first prompt shown
    // ends the chain, so one call shows at most one. When the expired prompt is allowed but
    // declines, the other two still get their turn.
    if (ShouldShowEventExpiredPromptAtStartup() && AttemptToShowEventExpiredPrompt()) return true;
    if (AttemptToShowNewEventPrompt()) return true;
    return AttemptToShowEventEndingSoonPrompt();
}

bool KivoTravelEventsManager::CanShowNewEventPrompt() const {
    return KivoTravelEventsManagerCommon::CanShowNewEventPrompt();
}

bool KivoTravelEventsManager::CanShowEventEndingSoonPrompt() const {
    return KivoTravelEventsManagerCommon::CanShowEventEndingSoonPrompt();
}

bool KivoTravelEventsManager::CanShowEventExpiredPrompt() const {
    return KivoTravelEventsManagerCommon::CanShowEventExpiredPrompt();
}

// Meant for an event the player has neither tried, finished nor been told about. The return value
// tells AttemptToShowStartupPrompt whether to go on to the next prompt, so every refusal must
// return false before anything is shown.
bool KivoTravelEventsManager::AttemptToShowNewEventPrompt() {
    Shared<KivoTravelEventInstance> active = activeEvent();
    Ref<KivoEventsHubManager> hub = Hub();
    if (!hub || !CanShowNewEventPrompt() || !active || active->HasEventBeenAttempted() || active->IsEventCompleted() ||
        active->HasSeenEventStartedPopup())
        return false;
    const std::string name = EventName(active);
    // Of the prompts in this file, this one alone passes a check box text, a toggle callback and
    // the two "DoNotShow" analytics names; the others leave those arguments empty.
    hub->ShowEventsPrompt(
        KivoLocalization::Get(NEW_EVENT_TITLE, name), KivoLocalization::Get(NEW_EVENT_BODY, name),
        KivoLocalization::Get(PLAY_NOW), KivoLocalization::Get(TRY_LATER), active->GetEventPromptIcon(), true, true,
        Shared<KivoIEventInstance>(active), AnalyticsName("FirstPrompt"), "PlayNow", "TryLater",
        {this, [this] { NewEventPromptPlayNowPressed(); }}, {this, [this] { NewEventPromptTryLaterPressed(); }}, false,
        true, true, KivoLocalization::Get(DO_NOT_SHOW),
        {this, [this](bool on) { HandleEventPromptsCheckBoxToggle(on); }}, "PlayNowDoNotShow", "TryLaterDoNotShow");
    // Marked as soon as the prompt is handed to the hub, not when a button is pressed, so the
    // choice made does not matter. The early return above leaves the mark unset, and a later
    // start-up can try again.
    active->MarkEventStartedPopupSeen();
    return true;
}

void KivoTravelEventsManager::NewEventPromptPlayNowPressed() {
    // With the hub's reduced popups the ignored count is the engagement's to clear.
    if (!ShouldTrackEngagement()) KivoTravelEventsManagerCommon::NewEventPromptPlayNowPressed();
    // Set before play begins, so that the deal is started with this entry point in place. The
    // result here is "TryNow_TravelEventFirstPrompt".
    if (KivoGameLogic* logic = kivo_travel_common::Logic())
        logic->SetLastKnownEntryPoint(Format("{0}_{1}", "TryNow", AnalyticsName("FirstPrompt")));
    // The map step is passed as a callback instead of being called here, which leaves it to the
    // helper whether and when it runs.
    kivo_travel_common::PlayUnlessGoalsDeal({this, [this] { PlayNextLevelOnSagaMap(false); }}, false);
}

void KivoTravelEventsManager::NewEventPromptTryLaterPressed() {
    KivoTravelEventsManagerCommon::NewEventPromptTryLaterPressed();
    ShowPlayMenuWhenIdle();
}

// Gives the threshold, in hours, below which the ending-soon prompt may appear. A remote value is
// clamped between one day and the length of the event: a 3-day event allows 24 to 72. The std::max
// keeps the upper bound from falling under 24 when the duration is zero. Without remote config the
// member's own value is used, unclamped.
int32_t KivoTravelEventsManager::GetEndingSoonPopupHoursLeft() const {
    KivoFirebaseRemoteConfig* remote = firebaseRemoteConfig();
    const int32_t maximum = std::max(24, GetActiveEventDurationInDays() * 24);
    const int32_t hours = remote ? remote->GetRemoteConfigValueIntClamped(CONFIG_ENDING_SOON_POPUP_TIMER_KEY,
                                                                          endingSoonPopupHoursLeft, 24, maximum)
                                 : endingSoonPopupHoursLeft;
    return hours > 0 ? hours : endingSoonPopupHoursLeft;
}

// Unlike the new-event prompt, this one also reaches players who have already attempted the event.
// It is skipped altogether while engagement is tracked.
bool KivoTravelEventsManager::AttemptToShowEventEndingSoonPrompt() {
    Shared<KivoTravelEventInstance> active = activeEvent();
    Ref<KivoEventsHubManager> hub = Hub();
    if (!hub || ShouldTrackEngagement() || !CanShowEventEndingSoonPrompt() || !active || active->IsEventCompleted() ||
        active->HasSeenEventEndingSoonPopup())
        return false;
    // The cast drops the fraction and the comparison below is strict. With a threshold of 24, 24.5
    // hours left becomes 24 and shows nothing, while 23.9 becomes 23 and shows the prompt.
    const int64_t hoursLeft = int64_t(active->GetTimeRemainingInEvent().totalHours());
    if (hoursLeft >= GetEndingSoonPopupHoursLeft()) return false;
    hub->ShowEventsPrompt(
        KivoLocalization::Get(ENDING_SOON_TITLE), KivoLocalization::Get(ENDING_SOON_BODY, EventName(active)),
        KivoLocalization::Get(PLAY_NOW), KivoLocalization::Get(NOT_NOW), active->GetEventPromptIcon(), true, true,
        Shared<KivoIEventInstance>(active), AnalyticsName("EndingSoon"), "PlayNow", "NotNow",
        {this,
         [this] {
             if (KivoGameLogic* logic = kivo_travel_common::Logic())
                 logic->SetLastKnownEntryPoint(Format("{0}_{1}", "TryNow", AnalyticsName("EndingSoon")));
             // Goes to the saga map through HandleShowSagaMap, where the new-event prompt uses
             // PlayNextLevelOnSagaMap.
             kivo_travel_common::PlayUnlessGoalsDeal({this, [this] { HandleShowSagaMap(false); }}, false);
         }},
        {this, [] { ShowPlayMenuWhenIdle(); }}, false, true, false, "", {}, "", "");
    active->MarkEventEndingSoonPopupSeen();
    return true;
}

// Works on the expired occurrence, not the active one, so the name, icon and seen mark belong to
// the event that ended. It needs an attempted but unfinished event: a player who never started it,
// or who completed it, gets no prompt.
bool KivoTravelEventsManager::AttemptToShowEventExpiredPrompt() {
    Shared<KivoTravelEventInstance> expired = expiredEvent();
    Ref<KivoEventsHubManager> hub = Hub();
    if (!hub || !CanShowEventExpiredPrompt() || !expired || !expired->HasEventBeenAttempted() ||
        expired->IsEventCompleted() || expired->HasSeenEventEndedPopup())
        return false;
    const std::string name = EventName(expired);
    hub->ShowEventsPrompt(KivoLocalization::Get(EXPIRED_TITLE, name), KivoLocalization::Get(EXPIRED_BODY, name),
                          KivoLocalization::Get(EXPIRED_TRY_NOW), KivoLocalization::Get(NOT_NOW),
                          expired->GetEventPromptIcon(), false, true, Shared<KivoIEventInstance>(expired),
                          AnalyticsName("HasEnded"), "TryNow", "NotNow",
                          {this,
                           [] {
                               // The hub is looked up again when the button is pressed, since it
                               // may have become unavailable after the prompt was shown.
                               if (Ref<KivoEventsHubManager> h = Hub()) h->ShowEventsHub(false, {});
                           }},
                          {this,
                           [] {
                               if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowPlayMenu();
                           }},
                          false, true, false, "", {}, "", "");
    expired->MarkEventEndedPopupSeen();
    return true;
}

// Tells the player that the given level is blocked and offers to unlock more. It keeps no seen
// mark, so it can appear on each call, and it returns nothing when the hub or the active event is
// missing.
void KivoTravelEventsManager::ShowEventSagaMapBlockerPopup(int32_t level) {
    Ref<KivoEventsHubManager> hub = Hub();
    if (!hub || !activeEvent()) return;
    std::string path = "Images/" + GetBlockerMessageBoxImagePath();
    auto image = Resources::TryLoad<Sprite>(path);
    hub->ShowEventsPrompt(KivoLocalization::Get(BLOCKER_TITLE, level), KivoLocalization::Get(BLOCKER_BODY),
                          KivoLocalization::Get(BLOCKER_UNLOCK), KivoLocalization::Get(BLOCKER_CLOSE), image, false,
                          false, Shared<KivoIEventInstance>(activeEvent()), AnalyticsName("NoMoreObjectives"),
                          "UnlockLevels", "Close",
                          {this,
                           [this] {
                               if (KivoGameLogic* logic = kivo_travel_common::Logic())
                                   logic->SetLastKnownEntryPoint("BlockerPromptUnlockLevelsButton");
                               // Passes true, where the new-event prompt passes false for the same
                               // call. The close button has an empty callback, so this class adds
                               // no step of its own there.
                               PlayNextLevelOnSagaMap(true);
                           }},
                          {}, true, true, false, "", {}, "", "");
}

// ---- the out-of-moves box

KivoMessageBoxController* KivoTravelEventsManager::ShowEventNoMoreMovesPopup(const std::string& analyticsName) {
    // Returns null when there is no UI manager or no box could be made, so callers must test the
    // result before using it.
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return nullptr;
    // Worked out once and captured, so the button's label, its analytics name and the entry point
    // agree even if the replay count changes while the box is open. If the constant were 3, counts
    // 0 to 2 would offer a retry and 3 a new deal.
    const bool retry = numReplaysOfCurrentObjective < REPLAYS_REQUIRED_FOR_EASING;
    box->SetTitle(KivoLocalization::Get(NO_MORE_MOVES_TITLE))
        .SetMainText(GetDealObjectiveSoftFailPopupBodyText())
        .SetButton1(
            KivoLocalization::Get(NO_MORE_MOVES_GO_BACK), analyticsName, "GoBack",
            [] {
                if (KivoGameLogic* logic = kivo_travel_common::Logic()) logic->PerformUndo();
            },
            KivoMessageBoxController::ButtonColor::Grey)
        .SetButton2(
            KivoLocalization::Get(retry ? NO_MORE_MOVES_RETRY : NO_MORE_MOVES_NEW_DEAL), analyticsName,
            retry ? "Retry" : "NewDeal",
            [self = Ref<KivoTravelEventsManager>(this), retry] {
                if (KivoGameLogic* logic = kivo_travel_common::Logic())
                    logic->SetLastKnownEntryPoint(retry ? "ObjectiveNoMoreMovePromptRetryButton"
                                                        : "ObjectiveNoMoreMovePromptNewDealButton");
                // The retry flag is not passed on, so the choice between replaying and easing is
                // made inside this call. The reference is tested because the press comes later
                // than the capture.
                if (self) self->ReplayOrEaseDealObjective();
            },
            KivoMessageBoxController::ButtonColor::Green);
    // The picture goes last: set before the buttons it leaves the second one out of the row.
    box->SetImage("Message Box Images/Img_Popup_Icon_MessageBox_ReplayWinningDeal_");
    // Comes after the null check on the box, so no popup is reported unless one was created. The
    // name is the one given to both buttons, which ties their presses to this event.
    KivoAnalyticsManager::FirePopupShownEvent(analyticsName);
    if (Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance())
        KivoAudioHookExtensions::PlayNullCheck(&hooks->windowInSound);
    return box;
}

// ---- the out-of-moves box's texts

std::string KivoTravelEventsManager::GetDealObjectiveText() const {
    KivoObjectiveGoal* goal = Goal();
    // The missing goal is logged and becomes an empty string, so the popup body can still be put
    // together, though without its objective line.
    if (!goal) {
        KivoLogger::LogError("GetDealObjectiveText() called with null deal objective.");
        return {};
    }
    return goal->GetGoalDisplayDescription(false);
}

// Missing game logic picks the "not out of moves" text. GetDealObjectiveSoftFailPopupBodyText
// makes the same choice, and the two tests must stay alike or the description will not fit the
// body around it.
std::string KivoTravelEventsManager::GetSoftFailPopupDealObjectiveDescription() const {
    KivoGameLogic* logic = kivo_travel_common::Logic();
    return KivoLocalization::Get(logic && logic->IsOutOfMoves() ? SOFT_FAIL_OUT_OF_MOVES : SOFT_FAIL_NOT_OUT_OF_MOVES);
}

// When moves have run out, the description is the whole body. Otherwise the body is the objective
// on its own line, then the description and a hint on the next.
std::string KivoTravelEventsManager::GetDealObjectiveSoftFailPopupBodyText() const {
    KivoGameLogic* logic = kivo_travel_common::Logic();
    const std::string description = GetSoftFailPopupDealObjectiveDescription();
    if (logic && logic->IsOutOfMoves()) return description;
    // The hint uses the same comparison as the second button in ShowEventNoMoreMovesPopup. Change
    // both together, or the text may promise a retry beside a new-deal button.
    return GetDealObjectiveText() + "\n" + description + " " +
           KivoLocalization::Get(numReplaysOfCurrentObjective < REPLAYS_REQUIRED_FOR_EASING ? SOFT_FAIL_RETRY_HINT
                                                                                            : SOFT_FAIL_NEW_DEAL_HINT);
}

// ---- music and sounds

const MusicTrack* KivoTravelEventsManager::GetMusicTrack() const {
    // Returns the address of the theme's track, not a copy, so the caller does not own it. A
    // missing event, definition or map theme gives null.
    Shared<KivoTravelEventInstance> active = activeEvent();
    Shared<KivoTravelEventDefinition> definition = active ? active->eventDefinition() : nullptr;
    return definition && definition->GetMapTheme() ? &definition->GetMapTheme()->GetMapThemeMusic() : nullptr;
}

void KivoTravelEventsManager::LoadMusicProviderIfAny() {
    if (!musicProvider) {
        KivoLogger::LogError(
            "Error: KivoTravelEventsManager: Music Provider was not assigned. Create a music provider and add within "
            "the hierarchy");
        return;
    }
    if (Ref<KivoMusicManager> music = KivoMusicManager::instance()) {
        // The provider is loaded first so that the next song is set up with it in place.
        music->LoadMusicProvider(musicProvider);
        music->HandleNextSongSetup();
    }
}

void KivoTravelEventsManager::HandlePlayMusic() {
    // Checked before the music manager is looked up, so having no active event is a quiet return
    // and not a logged error.
    if (!activeEvent()) return;
    Ref<KivoMusicManager> music = KivoMusicManager::instance();
    if (!music) {
        KivoLogger::LogError(
            "Error: KivoTravelEventsManager.HandlePlayMusic(): KivoMusicManager is null and needs to be crated within "
            "the hierarchy");
        return;
    }
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    // Only settings that exist and have audio turned off stop the music; a missing game manager or
    // missing settings count as audio on.
    if (KivoUserSettings* settings = game ? game->baseSettings() : nullptr; settings && !settings->isAudioEnabled)
        return;
    kivo_event_music::Resume(*music, [this] { SetupAdditionalLogicForNextMusicTrack(); });
}

// Has no active-event check, unlike HandlePlayMusic, so music can still be stopped once the event
// is gone. The same holds for HandlePauseMusic.
void KivoTravelEventsManager::HandleStopMusic() {
    kivo_event_music::Stop(
        "Error: KivoTravelEventsManager.HandleStopMusic(): KivoMusicManager is null and needs to be crated within "
        "the hierarchy");
}

void KivoTravelEventsManager::HandlePauseMusic() {
    kivo_event_music::Pause(
        "Error: KivoTravelEventsManager.HandlePauseMusic(): KivoMusicManager is null and needs to be crated within "
        "the hierarchy");
}

void KivoTravelEventsManager::PlayObjectiveHeaderIntroInAudio() {
    PlayHook(&KivoCoreAudioHooks::weeklyEventObjectiveHeaderIntroIn);
}
void KivoTravelEventsManager::PlayObjectiveHeaderIntroUpAudio() {
    PlayHook(&KivoCoreAudioHooks::weeklyEventObjectiveHeaderIntroUp);
}
void KivoTravelEventsManager::PlayObjectiveVictorySound() { PlayHook(&KivoCoreAudioHooks::victorySound); }

// ---- analytics

int32_t KivoTravelEventsManager::GetEventDealNumberForAnalytics() const {
    // Gives a deal number counted from 1 that stays the same across a win. With progress 4 and the
    // deal unfinished it is 5; once the deal is completed and progress is 5, it is still 5.
    Shared<KivoTravelEventInstance> active = activeEvent();
    const int32_t progress = active ? active->GetEventProgress() : 0;
    return HasCompletedCurrentEventDeal() ? progress : progress + 1;
}

AnalyticsEvent KivoTravelEventsManager::GetTravelEventsRVTreasureData() const {
    AnalyticsEvent out;
    Shared<KivoTravelEventInstance> active = activeEvent();
    // With no active event the result is empty, so a caller that loops over it adds nothing.
    if (!active) return out;
    Shared<KivoTravelEventDefinition> definition = active->eventDefinition();
    // Uses the English name so that the value does not change with the player's language, and adds
    // the start year to tell repeats apart, as in "Name-2024".
    out.Set("parameter_current_event",
            Format("{0}-{1}", definition ? definition->GetEventName().GetEnglish() : std::string(),
                   active->GetEventStartTime().year()));
    out.Set("parameter_current_event_type", std::string("TravelEvent"));
    out.Set("parameter_objective_event_deal_number", GetEventDealNumberForAnalytics());
    return out;
}

// Adds two groups of data: details of the deal, only while an event deal is being played, and
// totals and settings whenever an event is active.
void KivoTravelEventsManager::PopulatePlayerData(AnalyticsEvent& playerData) const {
    Shared<KivoTravelEventInstance> active = activeEvent();
    if (!active) return;
    if (IsPlayingEventDeal()) {
        // TryAdd leaves a value already stored under the same key as it is.
        for (auto& [key, value] : GetTravelEventsRVTreasureData()) playerData.TryAdd(key, value);
        Ref<KivoAdManager> ads = KivoAdManager::instance();
        playerData.TryAdd("parameter_rv_watched_current_session", int32_t(ads ? ads->rvsWatchedInCurrentSession : 0));
        playerData.TryAdd("parameter_event_start_day_of_week", int32_t(active->GetEventStartTime().dayOfWeek()));
        playerData.TryAdd("parameter_current_event_week", Format("Week {0}", GetCurrentWeekIndex()));
        playerData.TryAdd("parameter_num_objectives_in_event", active->numberOfNodes);
        // Counts the levels between the highest unlocked one and the blocker: a blocker at 20 with
        // 15 unlocked gives 5.
        playerData.TryAdd("parameter_objective_event_deals_available", currentBlockerLevel() - highestUnlockedLevel());
        // "Null" is sent as text, so the key is present even though it carries no detail.
        playerData.Set("parameter_deal_objective_type", std::string("Null"));
        playerData.Set("parameter_deal_objective_details", std::string("Null"));
    }
    playerData.Set("parameter_travel_event_start_date",
                   KivoUtil::GetCultureAppropriateDateTimeString(active->GetEventStartTime()));
    playerData.Set("stat_total_travel_events_completed", travelEventArchiveCollection().GetTotalNumCompletedEvents());
    playerData.Set("stat_travel_badges", GetNumRewardsEarned());
    playerData.Set("stat_total_travel_deals_completed", GetNumDealsCompleted());
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoUserSettings* settings = game ? game->baseSettings() : nullptr;
    // Three values are possible: "Null" when events are turned off, otherwise "Off" if the
    // do-not-show box is ticked and "On" if not. Missing settings are treated as events turned on.
    if (settings && !settings->eventsEnabled)
        playerData.Set("setting_travel_event_popup", std::string("Null"));
    else
        playerData.Set("setting_travel_event_popup",
                       std::string(eventPopupSuppression().doNotShowEventPromptsChecked() ? "Off" : "On"));
}
