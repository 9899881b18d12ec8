// What the souvenir event says and plays: its prompts, the out-of-moves box's texts, its music,
// sounds and winning wait, its analytics data and its restore links.
#include <algorithm>
#include <charconv>

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Format.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Resources.h"
#include "events/framework/audio/KivoEventMusic.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/definitions/KivoEventPopupSuppression.h"
#include "events/souvenir/KivoTravelSouvenirAudioHooks.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "events/travel/KivoTravelEventsManager.h"
#include "events/travel/KivoTravelEventsTexts.h"
#include "goals/daily/KivoGoalsManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/audio/KivoMusicManager.h"
#include "util/localization/KivoLocalization.h"

using namespace kivo_travel_events_texts;

// Each hook is registered under the same name as its member. The check at the end reports through
// the problems list, so a bad setup shows up as text and not first as a failed lookup during a
// token animation.
REFLECT(KivoTravelSouvenirAudioHooks) {
    using T = KivoTravelSouvenirAudioHooks;
    r.Field("travelSouvenirTokenReveal", &T::travelSouvenirTokenReveal);
    r.Field("travelSouvenirTokenPop", &T::travelSouvenirTokenPop);
    r.Field("travelSouvenirTokenMove", &T::travelSouvenirTokenMove);
    r.Field("travelSouvenirTokenLand", &T::travelSouvenirTokenLand);
    r.Field("travelSouvenirTokenFlip", &T::travelSouvenirTokenFlip);
    r.Field("travelSouvenirFinalTokenReveal", &T::travelSouvenirFinalTokenReveal);
    r.Field("travelSouvenirFinalTokenPop", &T::travelSouvenirFinalTokenPop);
    r.Field("travelSouvenirFinalTokenSparkle", &T::travelSouvenirFinalTokenSparkle);
    r.Field("travelSouvenirFinalTokenMove", &T::travelSouvenirFinalTokenMove);
    r.Field("travelSouvenirFinalTokenLand", &T::travelSouvenirFinalTokenLand);
    r.Field("travelSouvenirEventObjectiveHeaderIntroIn", &T::travelSouvenirEventObjectiveHeaderIntroIn);
    r.Field("travelSouvenirEventObjectiveHeaderIntroUp", &T::travelSouvenirEventObjectiveHeaderIntroUp);
    // A landing or a flip picks its entry by count, so neither list may be empty.
    r.Check([](const KivoTravelSouvenirAudioHooks& hooks, auto& problems) {
        // The two lists are tested separately, so one run can report both problems.
        if (hooks.travelSouvenirTokenLand.empty()) problems.push_back("travelSouvenirTokenLand has no entry");
        if (hooks.travelSouvenirTokenFlip.empty()) problems.push_back("travelSouvenirTokenFlip has no entry");
    });
}

// The souvenir hooks have no storage of their own: they hang off the core hooks object and are
// cast to their type here. The result is null when the core hooks are absent, so callers have to
// test it.
Shared<KivoTravelSouvenirAudioHooks> KivoTravelSouvenirAudioHooks::instance() {
    Shared<KivoCoreAudioHooks> core = KivoCoreAudioHooks::instance();
    return core ? core->travelSouvenirAudioHooks.As<KivoTravelSouvenirAudioHooks>() : nullptr;
}

// Taking a pointer to member lets a caller name the sound without fetching the hooks first. If the
// hooks are absent the call does nothing. The local Shared keeps the object alive while the
// address of its member is in use.
void KivoTravelSouvenirAudioHooks::Play(Hook hook) {
    if (Shared<KivoTravelSouvenirAudioHooks> hooks = instance())
        KivoAudioHookExtensions::PlayNullCheck(&(hooks.get()->*hook));
}

namespace {
// Folds two questions, whether the feature is available and whether the manager exists, into one
// empty or filled Ref, so the prompts below need a single test.
Ref<KivoEventsHubManager> Hub() {
    return KivoEventsHubManager::IsFeatureAvailable() ? KivoEventsHubManager::instance() : Ref<KivoEventsHubManager>();
}

// Gives an empty string when the occurrence or its definition is missing. Prompt texts take the
// name through Get(), while the analytics below use GetEnglish(), so that reports do not vary with
// the player's language.
std::string EventName(const Shared<KivoTravelSouvenirEventInstance>& occurrence) {
    Shared<KivoTravelSouvenirEventDefinition> definition = occurrence ? occurrence->eventDefinition() : nullptr;
    return definition ? definition->GetEventName().Get() : std::string();
}

// One name serves three places that should agree: the hub prompt, the popup-shown event and the
// entry point, which becomes "TryNow_souvenirNewPrompter".
constexpr const char* NEW_FEATURE_PROMPT_NAME = "souvenirNewPrompter";
constexpr LocKey::Kivo NEW_FEATURE_TITLE = Key(0x74e4dd67u);
constexpr LocKey::Kivo NEW_FEATURE_BODY = Key(0x036e7adfu);

// The souvenir event's prompts keep the travel event's analytics names.
std::string AnalyticsName(std::string_view suffix) { return Format("{0}{1}", "TravelEvent", suffix); }

// Keeps the play menu from opening over a running game. When there is no game logic at all, no
// game can be in progress, so the menu is shown.
void ShowPlayMenuWhenIdle() {
    KivoGameLogic* logic = kivo_travel_common::Logic();
    if (logic && logic->IsGameInProgress()) return;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowPlayMenu();
}
}  // namespace

// ---- the events hub

void KivoTravelSouvenirEventsManager::HandleEventSelectedTyped(
    const Shared<KivoTravelSouvenirEventInstance>& instance) {
    // The music is loaded before either route below, so the provider is set up by the time the map
    // or the deal opens.
    LoadMusicProviderIfAny();
    if (ShouldShowSagamapFromEventsHub(instance)) {
        HandleShowSagaMap(false, true);
    } else {
        // The entry point has to be set before the deal starts, so that the deal is attributed to
        // the hub button. The map route sets none here.
        if (KivoGameLogic* logic = kivo_travel_common::Logic()) logic->SetLastKnownEntryPoint("EventHubPlayButton");
        StartDealWithoutSagaMap();
    }
    // The event's name and year come from the instance that was selected, but the start day below
    // comes from the active event. Both may be null: a missing instance is logged as "-0", a
    // missing active event as day 0.
    Shared<KivoTravelSouvenirEventDefinition> definition = instance ? instance->eventDefinition() : nullptr;
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    AnalyticsEvent parameters;
    parameters.Set("parameter_current_event",
                   Format("{0}-{1}", definition ? definition->GetEventName().GetEnglish() : std::string(),
                          instance ? instance->GetEventStartTime().year() : 0));
    parameters.Set("parameter_current_event_type", std::string("TravelSouvenirEvent"));
    parameters.Set("parameter_current_event_week", Format("Week {0}", GetCurrentWeekIndex()));
    parameters.Set("parameter_objective_event_deal_number", GetEventDealNumberForAnalytics());
    // Counts the levels between the highest unlocked one and the current blocker: with the blocker
    // at 12 and level 9 unlocked, 3 is logged.
    parameters.Set("parameter_objective_event_deals_available", currentBlockerLevel() - highestUnlockedLevel());
    parameters.Set("parameter_event_start_day_of_week", active ? int(active->GetEventStartTime().dayOfWeek()) : 0);
    KivoAnalyticsManager::LogEventWithTypedParameters(AnalyticsServices::FlurryAndTD, "ClickedEventHubPlayCurrentEvent",
                                                      parameters);
}

// ---- prompts

bool KivoTravelSouvenirEventsManager::AttemptToShowStartupPrompt() {
    // At most one prompt appears per call, and the new-event prompt goes first. Showing it marks
    // it as seen, so a later call can get through to the ending-soon prompt.
    if (AttemptToShowNewEventPrompt()) return true;
    return AttemptToShowEventEndingSoonPrompt();
}

// Narrows the shared travel rule with this event's own state. A true result also guarantees an
// active event, which AttemptToShowEventEndingSoonPrompt relies on when it uses the pointer
// without testing it.
bool KivoTravelSouvenirEventsManager::CanShowEventEndingSoonPrompt() const {
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    if (!KivoTravelEventsManagerCommon::CanShowEventEndingSoonPrompt() || !active || active->IsEventCompleted() ||
        active->HasSeenEventEndingSoonPopup())
        return false;
    // The remaining time is cut to whole hours and must be strictly below the limit: were the
    // limit 24, 23 hours 50 minutes would count as 23 and pass, while exactly 24 hours would not.
    return int64_t(active->GetTimeRemainingInEvent().totalHours()) < endingSoonPopupHoursLeft;
}

// Two separate marks are involved: a flag on this manager, cleared once the popup has been shown,
// and the event's started-popup mark. The new-event prompt tests and sets that second mark too, so
// whichever of the two prompts comes first keeps the other from appearing for the same event.
bool KivoTravelSouvenirEventsManager::CanShowTravelSouvenirNewFeaturePrompt() const {
    if (!shouldSeeTravelSouvenirNewFeaturePrompt) return false;
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    if (!active || active->HasEventBeenAttempted() || active->IsEventCompleted()) return false;
    return !active->HasSeenEventStartedPopup();
}

bool KivoTravelSouvenirEventsManager::AttemptToShowSouvenirNewFeaturePopup() {
    if (!CanShowTravelSouvenirNewFeaturePrompt()) return false;
    ShowSouvenirNewFeaturePopup();
    // The event can be used without a test because CanShowTravelSouvenirNewFeaturePrompt returned
    // true, which it does only with an active event. The mark is set here and not in
    // ShowSouvenirNewFeaturePopup, so calling that method directly leaves the event unmarked.
    activeEvent()->MarkEventStartedPopupSeen();
    return true;
}

void KivoTravelSouvenirEventsManager::ShowSouvenirNewFeaturePopup() {
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    // The play menu is taken down first so that it does not stay open together with the prompt.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissPlayMenu();
    if (Ref<KivoEventsHubManager> hub = Hub(); hub && active)
        hub->ShowEventsPrompt(
            KivoLocalization::Get(NEW_FEATURE_TITLE), KivoLocalization::Get(NEW_FEATURE_BODY),
            KivoLocalization::Get(PLAY_NOW), KivoLocalization::Get(TRY_LATER), active->GetEventPromptIcon(), false,
            false, Shared<KivoIEventInstance>(active), NEW_FEATURE_PROMPT_NAME, "PlayNow", "TryLater",
            {this, [this] { NewFeaturePromptPlayNowPressed(); }}, {}, false, true, false, "", {}, "", "");
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance()) game->PauseGameplayTimer();
    KivoAnalyticsManager::FirePopupShownEvent(NEW_FEATURE_PROMPT_NAME);
    // From here on CanShowTravelSouvenirNewFeaturePrompt answers false whatever event is active,
    // until something sets the flag again.
    shouldSeeTravelSouvenirNewFeaturePrompt = false;
}

void KivoTravelSouvenirEventsManager::NewFeaturePromptPlayNowPressed() {
    // Set before the branch below, so the deal carries this entry point whether it starts at once
    // or after the forfeit popup.
    if (KivoGameLogic* logic = kivo_travel_common::Logic())
        logic->SetLastKnownEntryPoint(Format("{0}_{1}", "TryNow", NEW_FEATURE_PROMPT_NAME));
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // The player is asked to confirm only when a goals deal would be lost and there is a UI to ask
    // with. In the other cases the event deal starts straight away.
    if (!goals || !goals->IsGoalsDealInProgress() || !ui) {
        StartDealWithoutSagaMap();
        return;
    }
    ui->ShowDealForfeitPopup(
        [self = Ref<KivoTravelSouvenirEventsManager>(this)] {
            // The answer can come long after this method has returned, so the lambda holds a Ref
            // and tests it instead of relying on a bare this pointer.
            if (self) self->StartDealWithoutSagaMap();
        },
        false);
}

bool KivoTravelSouvenirEventsManager::AttemptToShowNewEventPrompt() {
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    Ref<KivoEventsHubManager> hub = Hub();
    // An event that was already attempted or completed is not announced as new. Each refusal
    // leaves the event unmarked, so the prompt can still appear on a later attempt.
    if (!hub || !CanShowNewEventPrompt() || !active || active->HasEventBeenAttempted() || active->IsEventCompleted() ||
        active->HasSeenEventStartedPopup())
        return false;
    const std::string name = EventName(active);
    hub->ShowEventsPrompt(
        KivoLocalization::Get(NEW_EVENT_TITLE, name), KivoLocalization::Get(NEW_EVENT_BODY, name),
        KivoLocalization::Get(PLAY_NOW), KivoLocalization::Get(TRY_LATER), active->GetEventPromptIcon(), true, true,
        Shared<KivoIEventInstance>(active), AnalyticsName("FirstPrompt"), "PlayNow", "TryLater",
        {this, [this] { NewEventPromptPlayNowPressed(); }}, {this, [this] { NewEventPromptTryLaterPressed(); }}, false,
        true, true, KivoLocalization::Get(DO_NOT_SHOW),
        {this, [this](bool on) { HandleEventPromptsCheckBoxToggle(on); }}, "PlayNowDoNotShow", "TryLaterDoNotShow");
    // Marked only after the prompt has been handed to the hub. This is the same mark the
    // new-feature popup uses, so it silences that one for this event as well.
    active->MarkEventStartedPopupSeen();
    return true;
}

// Replaces the shared handler but still runs it first, then brings the player back to the play
// menu unless a game is running.
void KivoTravelSouvenirEventsManager::NewEventPromptTryLaterPressed() {
    KivoTravelEventsManagerCommon::NewEventPromptTryLaterPressed();
    ShowPlayMenuWhenIdle();
}

bool KivoTravelSouvenirEventsManager::AttemptToShowEventEndingSoonPrompt() {
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    Ref<KivoEventsHubManager> hub = Hub();
    // The order matters: once CanShowEventEndingSoonPrompt has passed, active is known to be set,
    // and the call below uses it freely.
    if (!hub || ShouldTrackEngagement() || !CanShowEventEndingSoonPrompt()) return false;
    hub->ShowEventsPrompt(
        KivoLocalization::Get(ENDING_SOON_TITLE), KivoLocalization::Get(ENDING_SOON_BODY, EventName(active)),
        KivoLocalization::Get(PLAY_NOW), KivoLocalization::Get(NOT_NOW), active->GetEventPromptIcon(), true, true,
        Shared<KivoIEventInstance>(active), AnalyticsName("EndingSoon"), "PlayNow", "NotNow",
        {this,
         [this] {
             // The entry point becomes "TryNow_TravelEventEndingSoon". It is set before
             // PlayUnlessGoalsDeal, so it is in place whichever way that call goes.
             if (KivoGameLogic* logic = kivo_travel_common::Logic())
                 logic->SetLastKnownEntryPoint(Format("{0}_{1}", "TryNow", AnalyticsName("EndingSoon")));
             // The map comes in behind the airplane, as from the hub.
             kivo_travel_common::PlayUnlessGoalsDeal({this, [this] { HandleShowSagaMap(false, true); }}, false);
         }},
        {this, [] { ShowPlayMenuWhenIdle(); }}, false, true, false, "", {}, "", "");
    active->MarkEventEndingSoonPopupSeen();
    return true;
}

// Works on the expired event, not the active one. It speaks up only for an event the player began
// and did not finish; one never attempted, or one completed, ends without a prompt.
bool KivoTravelSouvenirEventsManager::AttemptToShowEventExpiredPrompt() {
    Shared<KivoTravelSouvenirEventInstance> expired = expiredEvent();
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
                               // The expired event can't be played any more, so this button leads
                               // to the events hub and not to a deal. The hub is looked up again
                               // at the moment of the press, since it may have become unavailable
                               // since the prompt was shown.
                               if (Ref<KivoEventsHubManager> h = Hub()) h->ShowEventsHub(false, {});
                           }},
                          {this,
                           [] {
                               // Opens the play menu directly, without the running-game test that
                               // ShowPlayMenuWhenIdle makes for the other prompts.
                               if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowPlayMenu();
                           }},
                          false, true, false, "", {}, "", "");
    expired->MarkEventEndedPopupSeen();
    return true;
}

// Follows the same path as NewFeaturePromptPlayNowPressed, but runs the shared handler first and
// reports "TryNow_TravelEventFirstPrompt" as its entry point.
void KivoTravelSouvenirEventsManager::NewEventPromptPlayNowPressed() {
    KivoTravelEventsManagerCommon::NewEventPromptPlayNowPressed();
    if (KivoGameLogic* logic = kivo_travel_common::Logic())
        logic->SetLastKnownEntryPoint(Format("{0}_{1}", "TryNow", AnalyticsName("FirstPrompt")));
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!goals || !goals->IsGoalsDealInProgress() || !ui) {
        StartDealWithoutSagaMap();
        return;
    }
    ui->ShowDealForfeitPopup(
        [self = Ref<KivoTravelSouvenirEventsManager>(this)] {
            if (self) self->StartDealWithoutSagaMap();
        },
        false);
}

// ---- the out-of-moves box

KivoMessageBoxController* KivoTravelSouvenirEventsManager::ShowEventNoMoreMovesPopup(const std::string& analyticsName) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    // Callers get null when there is no UI manager or no box could be created, and in that case
    // neither the analytics event nor the sound is triggered.
    if (!box) return nullptr;
    // While the replay count is below the limit the player is offered the same deal again,
    // afterwards a new one: were the limit 3, counts 0 to 2 would give Retry and 3 would give
    // NewDeal. GetDealObjectiveSoftFailPopupBodyText makes the same comparison for its hint, so a
    // change here must be made there too, or text and button will disagree.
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
            [self = Ref<KivoTravelSouvenirEventsManager>(this), retry] {
                // retry was captured by value when the box was built, so the entry point matches
                // the label the player saw even if the count has moved since. It is set before the
                // replay starts.
                if (KivoGameLogic* logic = kivo_travel_common::Logic())
                    logic->SetLastKnownEntryPoint(retry ? "ObjectiveNoMoreMovePromptRetryButton"
                                                        : "ObjectiveNoMoreMovePromptNewDealButton");
                if (self) self->ReplayOrEaseDealObjective();
            },
            KivoMessageBoxController::ButtonColor::Green);
    // The picture goes last: set before the buttons it leaves the second one out of the row.
    box->SetImage("Message Box Images/Img_Popup_Icon_MessageBox_ReplayWinningDeal_");
    KivoAnalyticsManager::FirePopupShownEvent(analyticsName);
    if (Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance())
        KivoAudioHookExtensions::PlayNullCheck(&hooks->windowInSound);
    return box;
}

std::string KivoTravelSouvenirEventsManager::GetDealObjectiveText() const {
    KivoObjectiveGoal* goal = Goal();
    // A missing goal is logged and yields an empty string, so the text built from it just lacks
    // its first line.
    if (!goal) {
        KivoLogger::LogError("GetDealObjectiveText() called with null deal objective.");
        return {};
    }
    return goal->GetGoalDisplayDescription(false);
}

std::string KivoTravelSouvenirEventsManager::GetDealObjectiveSoftFailPopupBodyText() const {
    KivoGameLogic* logic = kivo_travel_common::Logic();
    const std::string description = GetSoftFailPopupDealObjectiveDescription();
    // When no moves are left, the description stands alone. Otherwise the text is the objective, a
    // line break, the description, a space and then a hint that fits the second button: retry or
    // new deal.
    if (logic && logic->IsOutOfMoves()) return description;
    return GetDealObjectiveText() + "\n" + description + " " +
           KivoLocalization::Get(numReplaysOfCurrentObjective < REPLAYS_REQUIRED_FOR_EASING ? SOFT_FAIL_RETRY_HINT
                                                                                            : SOFT_FAIL_NEW_DEAL_HINT);
}

std::string KivoTravelSouvenirEventsManager::GetSoftFailPopupDealObjectiveDescription() const {
    KivoGameLogic* logic = kivo_travel_common::Logic();
    // Tests the same condition as GetDealObjectiveSoftFailPopupBodyText, so the sentence chosen
    // here matches the layout chosen there. Without game logic both treat the player as still
    // having moves.
    return KivoLocalization::Get(logic && logic->IsOutOfMoves() ? SOFT_FAIL_OUT_OF_MOVES : SOFT_FAIL_NOT_OUT_OF_MOVES);
}

// ---- winning sequence and sounds

void KivoTravelSouvenirEventsManager::PlayObjectiveHeaderIntroInAudio() {
    KivoTravelSouvenirAudioHooks::Play(&KivoTravelSouvenirAudioHooks::travelSouvenirEventObjectiveHeaderIntroIn);
}

void KivoTravelSouvenirEventsManager::PlayObjectiveHeaderIntroUpAudio() {
    KivoTravelSouvenirAudioHooks::Play(&KivoTravelSouvenirAudioHooks::travelSouvenirEventObjectiveHeaderIntroUp);
}

// The wait covers the longest token animation still running plus a configured pause: 1.2 left and
// a pause of 0.5 give 1.7. Without animation parameters the pause is zero.
float KivoTravelSouvenirEventsManager::GetObjectiveWinningSequenceDelay() const {
    const float extra = tokenAnimationParameters ? tokenAnimationParameters->gameWonDelay : 0.0f;
    return GetLongestTokenAnimationTimeLeft() + extra;
}

void KivoTravelSouvenirEventsManager::PlayObjectiveVictorySound() {
    // The lambda captures nothing and looks the hooks up when it runs, so the timer can keep a
    // copy of it without holding on to the audio hooks.
    auto play = [] {
        if (Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance())
            KivoAudioHookExtensions::PlayNullCheck(&hooks->victorySound);
    };
    Ref<KivoTimerManager> timers = KivoTimerManager::instance();
    // Without a timer manager the sound plays at once, early but not lost.
    if (!timers) {
        play();
        return;
    }
    // The delay is worked out once, when this is called. A token animation that starts later does
    // not push the sound back, so the last tokens must already be moving by then.
    timers->StartCountdownTimer(GetObjectiveWinningSequenceDelay(), {this, [play](KivoTimerBase&) { play(); }});
}

// ---- music

const MusicTrack* KivoTravelSouvenirEventsManager::GetMusicTrack() const {
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    Shared<KivoTravelSouvenirEventDefinition> definition = active ? active->eventDefinition() : nullptr;
    // The pointer refers to music held by the map theme, so the caller does not own it and should
    // not keep it beyond the theme. It is null if the event, its definition or its theme is
    // missing.
    return definition && definition->GetMapTheme() ? &definition->GetMapTheme()->GetMapThemeMusic() : nullptr;
}

void KivoTravelSouvenirEventsManager::LoadMusicProviderIfAny() {
    // The provider has to be assigned to this manager beforehand. Without one the error is logged
    // and the music is left as it was.
    if (!musicProvider) {
        KivoLogger::LogError(
            "Error: KivoTravelSouvenirEventsManager: Music Provider was not assigned. Create a music provider and add "
            "within the hierarchy");
        return;
    }
    if (Ref<KivoMusicManager> music = KivoMusicManager::instance()) {
        music->LoadMusicProvider(musicProvider);
        // Has to follow the load, because the next song is meant to come from the provider just
        // loaded.
        music->HandleNextSongSetup();
    }
}

void KivoTravelSouvenirEventsManager::HandlePlayMusic() {
    // Having no active event is a normal state here, so it returns without logging, unlike a
    // missing music manager below.
    if (!activeEvent()) return;
    Ref<KivoMusicManager> music = KivoMusicManager::instance();
    if (!music) {
        KivoLogger::LogError(
            "Error: KivoTravelSouvenirEventsManager.HandlePlayMusic(): KivoMusicManager is null and needs to be crated "
            "within the hierarchy");
        return;
    }
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    // The player's audio setting is respected only when it can be read: with no game manager or no
    // settings, audio counts as enabled.
    if (KivoUserSettings* settings = game ? game->baseSettings() : nullptr; settings && !settings->isAudioEnabled)
        return;
    kivo_event_music::Resume(*music, [this] { SetupAdditionalLogicForNextMusicTrack(); });
}

// Stopping and pausing go through helpers shared between events; each passes its own message so
// that the log names the method that was called.
void KivoTravelSouvenirEventsManager::HandleStopMusic() {
    kivo_event_music::Stop(
        "Error: KivoTravelSouvenirEventsManager.HandleStopMusic(): KivoMusicManager is null and needs to be "
        "crated within the hierarchy");
}

void KivoTravelSouvenirEventsManager::HandlePauseMusic() {
    kivo_event_music::Pause(
        "Error: KivoTravelSouvenirEventsManager.HandlePauseMusic(): KivoMusicManager is null and needs to be "
        "crated within the hierarchy");
}

// ---- analytics

int32_t KivoTravelSouvenirEventsManager::GetEventDealNumberForAnalytics() const {
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    const int32_t progress = active ? active->GetEventProgress() : 0;
    // Deal numbers start at 1. With two deals finished and the third in play, progress is 2 and
    // the result is 3. Once the third is completed, progress already includes it, so nothing is
    // added and the number stays 3.
    return HasCompletedCurrentEventDeal() ? progress : progress + 1;
}

AnalyticsEvent KivoTravelSouvenirEventsManager::GetTravelEventsRVTreasureData() const {
    AnalyticsEvent out;
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    // Without an active event the result is empty, not null, so callers can loop over it without a
    // test.
    if (!active) return out;
    Shared<KivoTravelSouvenirEventDefinition> definition = active->eventDefinition();
    out.Set("parameter_current_event",
            Format("{0}-{1}", definition ? definition->GetEventName().GetEnglish() : std::string(),
                   active->GetEventStartTime().year()));
    out.Set("parameter_current_event_type", std::string("TravelSouvenirEvent"));
    out.Set("parameter_objective_event_deal_number", GetEventDealNumberForAnalytics());
    return out;
}

void KivoTravelSouvenirEventsManager::PopulatePlayerData(AnalyticsEvent& playerData) const {
    Shared<KivoTravelSouvenirEventInstance> active = activeEvent();
    // With no active event nothing is added at all, not even the running totals further down.
    if (!active) return;
    // Data about the deal is added only while an event deal is being played. The totals and the
    // popup setting below go in whenever an event is active.
    if (IsPlayingEventDeal()) {
        // Reusing the treasure data keeps the event's name, type and deal number the same in both
        // reports.
        for (auto& [key, value] : GetTravelEventsRVTreasureData()) playerData.TryAdd(key, value);
        Ref<KivoAdManager> ads = KivoAdManager::instance();
        playerData.TryAdd("parameter_rv_watched_current_session", int32_t(ads ? ads->rvsWatchedInCurrentSession : 0));
        playerData.TryAdd("parameter_event_start_day_of_week", int32_t(active->GetEventStartTime().dayOfWeek()));
        // These are the literal text "Null", not a missing value, so the key is still present in
        // the report. The same goes for the objective details below.
        playerData.Set("parameter_deal_objective_type", std::string("Null"));
        playerData.TryAdd("parameter_current_event_week", Format("Week {0}", GetCurrentWeekIndex()));
        playerData.TryAdd("parameter_num_objectives_in_event", active->GetNumberOfLevelsInEvent());
        playerData.Set("parameter_deal_objective_details", std::string("Null"));
        playerData.TryAdd("parameter_objective_event_deals_available", currentBlockerLevel() - highestUnlockedLevel());
        if (KivoObjectiveGoal* goal = Goal()) playerData.TryAdd("parameter_num_golden", goal->GetProgressMaxValue());
    }
    playerData.Set("stat_total_travel_souvenir_events_completed",
                   travelSouvenirEventArchiveCollection().GetTotalNumCompletedEvents());
    playerData.Set("stat_travel_souvenir_badges", GetNumRewardsEarned());
    playerData.Set("stat_total_travel_souvenir_deals_completed", GetNumDealsCompleted());
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoUserSettings* settings = game ? game->baseSettings() : nullptr;
    // The setting has three values: "Null" when events are switched off altogether, "Off" when the
    // player ticked the do-not-show box, and "On" otherwise. Unreadable settings count as events
    // being on.
    if (settings && !settings->eventsEnabled)
        playerData.Set("setting_travel_souvenir_event_popup", std::string("Null"));
    else
        playerData.Set("setting_travel_souvenir_event_popup",
                       std::string(eventPopupSuppression().doNotShowEventPromptsChecked() ? "Off" : "On"));
}

// ---- restore

bool KivoTravelSouvenirEventsManager::HandleMultiRestoreParameters(
    const std::map<std::string, std::string>& parameters) {
    auto found = parameters.find(MULTI_RESTORE_KEY);
    // Links without this key are not an error, so nothing is logged, unlike the bad values below.
    if (found == parameters.end()) return false;
    const std::string& text = found->second;
    int32_t weeks = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), weeks);
    // The whole text must be a number. "12a" is refused because parsing stops before the end, and
    // " 5" because from_chars skips no spaces; a value too large for 32 bits sets ec. "-3" does
    // parse and is turned away by the range check that follows.
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) {
        KivoLogger::LogError("Skipping Reward Collection Restore: Number of weeks to restore is not an integer");
        return false;
    }
    if (weeks <= 0) {
        KivoLogger::LogErrorFormat(
            "Skipping Reward Collection Restore: Number of reward collection weeks to restore is out of range. Restore "
            "weeks = {0}.",
            weeks);
        return false;
    }
    const int32_t duration = GetDefaultEventDurationInDays();
    // Goes back by the event's length plus a week before finding a refresh date, so that the
    // newest restored event is already over. With a length of 5 days it goes back 12; a refresh
    // date at most 7 days on still leaves the 5 days the event needs.
    const DateTime first = GetNextRefreshDate(latestDateTimeEver.AddDays(-(duration + NUM_DAYS_IN_WEEK)));
    // Every badge earned; past the keychain there is no souvenir, so more badge levels keep it.
    const auto badges = KivoTravelSouvenirEventBadgeStatus(std::min(
        int32_t(GetBadgeLevelsForCurrentEvent().size()), int32_t(KivoTravelSouvenirEventBadgeStatus::ThirdBadge)));
    // Runs from the newest week to the oldest, each one 7 days further back: i = 2 starts 14 days
    // before the first.
    for (int32_t i = 0; i < weeks; ++i) {
        const DateTime start = first.AddDays(-double(NUM_DAYS_IN_WEEK) * i);
        if (start < dateFeatureIntroduced()) {
            // Weeks older than this feature belong to the travel event, which gets the remaining
            // count and the number of weeks already passed. With 10 weeks asked for and the limit
            // reached at i = 4, it receives 6 and 4. The loop then ends, so the handover happens
            // once at most.
            if (Ref<KivoTravelEventsManager> travel = KivoTravelEventsManager::instance())
                travel->RestoreEventWeeks(weeks - i, i);
            break;
        }
        // The definition is looked up from the day numbered 0 in the start's week, not from the
        // start itself: if the refresh day is number 4, the lookup date is four days earlier.
        Shared<KivoTravelSouvenirEventDefinition> definition =
            GetEventDefinitionByDate(start.AddDays(-double(int32_t(GetDefaultEventRefreshDayOfWeek()))));
        // A week without a definition is skipped but still uses up its turn, so the restore does
        // not reach further back to make up for it.
        if (!definition) continue;
        Shared<KivoTravelSouvenirEventInstance> week = CreateEventInstance(definition);
        week->SetEventStartTime(start);
        week->SetEventEndTime(start.AddDays(duration));
        // Progress is set to the full level count, so the week is stored as played to the end.
        week->SetEventProgress(week->GetNumberOfLevelsInEvent());
        if (Shared<KivoTravelSouvenirEventRewardsStatus> status = week->rewardsStatus()) status->badgeStatus = badges;
        // The archive is created last, from an instance whose dates, progress and badges are
        // already filled in; anything set after this line would not be part of what was passed on.
        travelSouvenirEventArchiveCollection().AddOrUpdateEventArchive(CreateEventArchive(week));
    }
    // True means the request was accepted, even if some weeks were skipped or handed to the travel
    // event. False is kept for a missing key or an unusable number.
    return true;
}
