// What the holiday event says: its four prompts, the soft-fail and failed boxes about the
// objective, the deal hooks and sounds, and its analytics data.
#include <filesystem>

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/prompts/KivoUserSettings.h"
#include "engine/base/Format.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/definitions/KivoEventPopupSuppression.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "events/holiday/KivoHolidayEventsTexts.h"
#include "goals/daily/KivoGoalsManager.h"
#include "goals/objective/KivoObjectiveGoal.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/assets/KivoAssetLoaders.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

using namespace kivo_holiday_events_texts;

namespace {
// An unavailable feature and an absent hub both come back as an empty reference, so each prompt
// method needs a single null test before it does anything else.
Ref<KivoEventsHubManager> Hub() {
    return KivoEventsHubManager::IsFeatureAvailable() ? KivoEventsHubManager::instance() : Ref<KivoEventsHubManager>();
}

// A null week or a week without a definition gives an empty string, so the prompt texts can still
// be formatted.
std::string EventName(const Shared<KivoHolidayEventInstance>& week) {
    Shared<KivoHolidayEventDefinition> definition = week ? week->eventDefinition() : nullptr;
    return definition ? definition->GetEventName().Get() : std::string();
}

// Takes the English name so that the reported value does not change with the player's language.
// The year is that of the start: a week named Frost that starts on 30 December 2024 is reported as
// "Frost-2024", even in January. The week must not be null, which both callers check beforehand.
std::string EventNameAndYear(const Shared<KivoHolidayEventInstance>& week) {
    Shared<KivoHolidayEventDefinition> definition = week->eventDefinition();
    return Format("{0}-{1}", definition ? definition->GetEventName().GetEnglish() : std::string(),
                  week->GetEventStartTime().year());
}

// Gives every prompt and popup name the same prefix: "FirstPrompt" becomes
// "HolidayEventFirstPrompt".
std::string AnalyticsName(std::string_view suffix) { return Format("{0}{1}", "HolidayEvent", suffix); }

// The pointer to member lets a caller choose the sound without holding the hooks object. If that
// object does not exist, no sound is played.
void PlayHook(KivoAudioHook KivoCoreAudioHooks::*hook) {
    if (Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance())
        KivoAudioHookExtensions::PlayNullCheck(&((*hooks).*hook));
}

void ShowPlayMenu() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowPlayMenu();
}

bool GoalsDealInProgress() {
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    return goals && goals->IsGoalsDealInProgress();
}

// Plays at once, or after the user agrees to give up the goals deal on the table.
void UnlessGoalsDeal(std::function<void()> play) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // With no UI there is nobody to ask, so the action runs straight away even though a goals deal
    // is on the table.
    if (!GoalsDealInProgress() || !ui) {
        play();
        return;
    }
    // The action may run long after this function has returned, or not at all if the player
    // declines. Callers therefore capture a reference to the manager and test it inside the
    // action.
    ui->ShowDealForfeitPopup([play] { play(); }, false);
}
}  // namespace

// ---- start-up prompts

bool KivoHolidayEventsManager::AttemptToShowStartupPrompt() {
    // The order is a priority: the ended week first, then a new one, then one that is ending. The
    // first prompt shown stops the chain, so one call shows at most one. The extra start-up test
    // applies here alone; HandleEventExpired asks for the same prompt without it.
    if (ShouldShowEventExpiredPromptAtStartup() && AttemptToShowEventExpiredPrompt()) return true;
    if (AttemptToShowNewEventPrompt()) return true;
    return AttemptToShowEventEndingSoonPrompt();
}

// Meant for a week the player has not touched. Having attempted it, completed it or seen the popup
// rules it out; the last flag is set when the prompt is shown and also when a week is taken over
// from the weekly events.
bool KivoHolidayEventsManager::CanShowNewEventPrompt() const {
    Shared<KivoHolidayEventInstance> active = activeEvent();
    return KivoEventManagerBase::CanShowNewEventPrompt() && active && !active->HasEventBeenAttempted() &&
           !active->IsEventCompleted() && !active->HasSeenEventStartedPopup();
}

// Asks for an attempted week where CanShowNewEventPrompt asks for an unattempted one, so a single
// week cannot qualify for both at the same moment.
bool KivoHolidayEventsManager::CanShowEventEndingSoonPrompt() const {
    Shared<KivoHolidayEventInstance> active = activeEvent();
    if (!KivoEventManagerBase::CanShowEventEndingSoonPrompt() || !active || active->IsEventCompleted() ||
        !active->HasEventBeenAttempted() || active->HasSeenEventEndingSoonPopup())
        return false;
    // The cast drops the fraction. With a limit of 24, exactly 24.0 hours left gives 24 and no
    // prompt, while 23.9 hours gives 23 and the prompt may show.
    const int64_t hoursLeft = int64_t(active->GetTimeRemainingInEvent().totalHours());
    // The getter is not const, hence the cast. It returns at least 1, so the last hour, where
    // hoursLeft is 0, still qualifies whatever the configuration says.
    return hoursLeft < const_cast<KivoHolidayEventsManager*>(this)->GetEndingSoonPopupHoursLeft();
}

bool KivoHolidayEventsManager::CanShowEventExpiredPrompt() const {
    // Looks at the week that CheckForExpiredEvents moved aside, not at the one running now.
    // Players who did not start it, or who finished it, are not told that it ended.
    Shared<KivoHolidayEventInstance> expired = expiredEvent();
    return KivoEventManagerBase::CanShowEventExpiredPrompt() && expired && expired->HasEventBeenAttempted() &&
           !expired->IsEventCompleted() && !expired->HasSeenEventEndedPopup();
}

bool KivoHolidayEventsManager::AttemptToShowNewEventPrompt() {
    Ref<KivoEventsHubManager> hub = Hub();
    // CanShowNewEventPrompt has already required an active week, so the pointer fetched next can
    // be used without another test.
    if (!hub || !CanShowNewEventPrompt()) return false;
    Shared<KivoHolidayEventInstance> active = activeEvent();
    const std::string name = EventName(active);
    // Of the four prompts this is the one that can carry the "do not show" check box. The others
    // pass false and empty values in those places, and the last two names here are the button
    // names that go with a ticked box.
    hub->ShowEventsPrompt(
        KivoLocalization::Get(NEW_EVENT_TITLE, name), KivoLocalization::Get(NEW_EVENT_BODY, name),
        KivoLocalization::Get(PLAY_NOW), KivoLocalization::Get(TRY_LATER), active->GetEventPromptIcon(), true, true,
        Shared<KivoIEventInstance>(active), AnalyticsName("FirstPrompt"), "PlayNow", "TryLater",
        {this, [this] { NewEventPromptPlayNowPressed(); }}, {this, [this] { NewEventPromptTryLaterPressed(); }}, false,
        true, ShouldShowEventPromptCheckBoxContainer(), KivoLocalization::Get(DO_NOT_SHOW),
        {this, [this](bool on) { HandleEventPromptsCheckBoxToggle(on); }}, "PlayNowDoNotShow", "TryLaterDoNotShow");
    // Marked as soon as the prompt has been handed to the hub, not on a button press, so it is not
    // offered again for this week whatever the player does with it.
    active->MarkEventStartedPopupSeen();
    return true;
}

void KivoHolidayEventsManager::NewEventPromptPlayNowPressed() {
    // When engagement is tracked, pressing play is not enough to clear the ignored count;
    // OnDealComplete clears it after a win instead.
    if (!ShouldTrackEngagement()) eventPopupSuppression().ResetEventIgnoredCounter();
    // Records "TryNow_HolidayEventFirstPrompt". This happens before the question about the goals
    // deal, so the entry point stays recorded even if the player then keeps that deal.
    if (KivoGameLogic* logic = GameLogic())
        logic->SetLastKnownEntryPoint(Format("{0}_{1}", "TryNow", AnalyticsName("FirstPrompt")));
    Ref<KivoHolidayEventsManager> self(this);
    UnlessGoalsDeal([self] {
        if (self) self->PlayNextLevelOnSagaMap(false);
    });
}

void KivoHolidayEventsManager::NewEventPromptTryLaterPressed() {
    KivoEventManagerBase::NewEventPromptTryLaterPressed();
    KivoGameLogic* logic = GameLogic();
    // A running game stays on screen undisturbed. Without game logic no game can be running, so
    // the menu is shown.
    if (!(logic && logic->IsGameInProgress())) ShowPlayMenu();
}

bool KivoHolidayEventsManager::AttemptToShowEventEndingSoonPrompt() {
    Ref<KivoEventsHubManager> hub = Hub();
    if (!hub || !CanShowEventEndingSoonPrompt()) return false;
    Shared<KivoHolidayEventInstance> active = activeEvent();
    Ref<KivoHolidayEventsManager> self(this);
    // Both the ending-soon and the new-event prompt hand over the active week, but here the title
    // takes no event name; the name goes into the body alone.
    hub->ShowEventsPrompt(
        KivoLocalization::Get(ENDING_SOON_TITLE), KivoLocalization::Get(ENDING_SOON_BODY, EventName(active)),
        KivoLocalization::Get(PLAY_NOW), KivoLocalization::Get(NOT_NOW), active->GetEventPromptIcon(), true, true,
        Shared<KivoIEventInstance>(active), AnalyticsName("EndingSoon"), "PlayNow", "NotNow",
        {this,
         [this, self] {
             if (KivoGameLogic* logic = GameLogic())
                 logic->SetLastKnownEntryPoint(Format("{0}_{1}", "TryNow", AnalyticsName("EndingSoon")));
             // Opens the map instead of dealing the next level, which is what the new-event and
             // expired prompts do.
             UnlessGoalsDeal([self] {
                 if (self) self->ShowSagaMap(false);
             });
         }},
        {this,
         [this] {
             KivoGameLogic* logic = GameLogic();
             // Same rule as in NewEventPromptTryLaterPressed: the menu appears only when no game
             // would be covered by it.
             if (!(logic && logic->IsGameInProgress())) ShowPlayMenu();
         }},
        false, true, false, "", {}, "", "");
    active->MarkEventEndingSoonPopupSeen();
    return true;
}

// Reached from the start-up chain and directly from HandleEventExpired when a week runs out during
// play. The seen flag set at the end keeps the two routes from showing it twice for one week.
bool KivoHolidayEventsManager::AttemptToShowEventExpiredPrompt() {
    Ref<KivoEventsHubManager> hub = Hub();
    if (!hub || !CanShowEventExpiredPrompt()) return false;
    Shared<KivoHolidayEventInstance> expired = expiredEvent();
    const std::string name = EventName(expired);
    Ref<KivoHolidayEventsManager> self(this);
    // Name, icon and event all come from the ended week, although the play button leads on to
    // whatever week is active when it is pressed.
    hub->ShowEventsPrompt(
        KivoLocalization::Get(EXPIRED_TITLE, name), KivoLocalization::Get(EXPIRED_BODY, name),
        KivoLocalization::Get(PLAY_NOW), KivoLocalization::Get(NOT_NOW), expired->GetEventPromptIcon(), false, true,
        Shared<KivoIEventInstance>(expired), AnalyticsName("HasEnded"), "PlayNow", "NotNow",
        {this,
         [this, self] {
             if (KivoGameLogic* logic = GameLogic())
                 logic->SetLastKnownEntryPoint(Format("{0}_{1}", "TryNow", AnalyticsName("HasEnded")));
             // This week's event, if one runs now.
             UnlessGoalsDeal([self] {
                 if (self) self->PlayNextLevelOnSagaMap(false);
             });
         }},
        {this, [] { ShowPlayMenu(); }}, false, true, false, "", {}, "", "");
    expired->MarkEventEndedPopupSeen();
    return true;
}

// Returns a handle only when the texture is really there, so a caller with a non-null handle may
// use asset() directly. The caller also has to unload it. The extension is added only if the path
// has none: "Boxes/Lock" becomes "Resources/Images/Boxes/Lock.png", while "Boxes/Lock.jpg" keeps
// its own.
std::shared_ptr<KivoResourcesAsset<Texture>> KivoHolidayEventsManager::LoadMessageBoxImage(const std::string& path) {
    std::string full = (std::filesystem::path("Resources/Images") / path).string();
    if (!std::filesystem::path(path).has_extension()) full += ".png";
    std::shared_ptr<KivoResourcesAsset<Texture>> handle = KivoResourcesAssetLoader::LoadAsset<Texture>(full, true);
    if (!handle || !handle->asset()) return nullptr;
    return handle;
}

void KivoHolidayEventsManager::ShowEventSagaMapBlockerPopup(int32_t level) {
    Ref<KivoEventsHubManager> hub = Hub();
    Shared<KivoHolidayEventInstance> active = activeEvent();
    if (!hub || !active) return;
    // Loaded after the early return on purpose: from here on the prompt is certain to be
    // requested, and its buttons are what unload the texture.
    std::shared_ptr<KivoResourcesAsset<Texture>> handle = LoadMessageBoxImage(GetBlockerMessageBoxImagePath());
    Shared<Sprite> image;
    // Stays empty when the picture cannot be loaded; the prompt is then shown without one.
    if (handle) {
        const Shared<Texture>& texture = handle->asset();
        // The rectangle spans the whole texture, so a picture of 512 by 256 is used uncropped.
        image = Sprite::Create(texture, Rect(0, 0, float(texture->width()), float(texture->height())), {0.5f, 0.5f});
    }
    // Each button callback holds its own copy of this closure, and all copies share the one
    // handle. That keeps the texture loaded while the prompt is up, and either button releases it.
    auto release = [handle]() mutable {
        if (handle) handle->Unload();
    };
    Ref<KivoHolidayEventsManager> self(this);
    hub->ShowEventsPrompt(KivoLocalization::Get(BLOCKER_TITLE, level), KivoLocalization::Get(BLOCKER_BODY),
                          KivoLocalization::Get(BLOCKER_UNLOCK), KivoLocalization::Get(BLOCKER_CLOSE), image, false,
                          false, Shared<KivoIEventInstance>(active), AnalyticsName("NoMoreObjectives"), "UnlockLevels",
                          "Close",
                          {this,
                           [this, release]() mutable {
                               // This entry point is a fixed text without the "TryNow_" pattern of
                               // the other prompts, and the level is started without asking about
                               // a goals deal.
                               if (KivoGameLogic* logic = GameLogic())
                                   logic->SetLastKnownEntryPoint("BlockerPromptUnlockLevelsButton");
                               PlayNextLevelOnSagaMap(true);
                               release();
                           }},
                          {this, [release]() mutable { release(); }}, true, true, false, "", {}, "", "");
}

// ---- the objective's boxes

std::string KivoHolidayEventsManager::GetDealObjectiveText() const {
    // Without a goal the gap is logged and an empty text returned, so the boxes built on it still
    // open, just with an empty first line.
    KivoObjectiveGoal* goal = currentGoal();
    if (!goal) {
        KivoLogger::LogError("GetDealObjectiveText() called with null deal objective.");
        return {};
    }
    // PopulatePlayerData makes the same call with true to get the text it reports.
    return goal->GetGoalDisplayDescription(false);
}

std::string KivoHolidayEventsManager::GetSoftFailPopupDealObjectiveDescription() const {
    KivoGameLogic* logic = GameLogic();
    // Missing game logic falls into the "not reachable" case, the same choice as in the body text
    // below.
    return KivoLocalization::Get(logic && logic->IsOutOfMoves() ? SOFT_FAIL_OUT_OF_MOVES : SOFT_FAIL_NOT_REACHABLE);
}

std::string KivoHolidayEventsManager::GetDealObjectiveSoftFailPopupBodyText() const {
    KivoGameLogic* logic = GameLogic();
    const std::string description = GetSoftFailPopupDealObjectiveDescription();
    // Out of moves, the description stands alone: neither the objective nor the hint about the
    // next deal is added.
    if (logic && logic->IsOutOfMoves()) return description;
    // Builds two lines, the objective above and the description with its hint below. With no
    // replay used yet the hint is about trying again; from the first replay on it announces an
    // easier deal, matching the label of the second button.
    return GetDealObjectiveText() + "\n" + description + " " +
           KivoLocalization::Get(numReplaysOfCurrentObjective < 1 ? SOFT_FAIL_RETRY_HINT : NEXT_DEAL_EASED);
}

// Returns null when there is no UI or no box could be made. The shown event and the window sound
// are fired here by hand, where ShowEventFailedPopup passes its box to ShowMessageBox.
KivoMessageBoxController* KivoHolidayEventsManager::ShowEventSoftFailPopup(const std::string& popupName) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return nullptr;
    // Read once, when the box is built, so that button label, button name and entry point agree
    // even if the counter changes while the box is open.
    const bool retry = numReplaysOfCurrentObjective < 1;
    KivoGameLogic* logic = GameLogic();
    const bool stuck = logic && logic->IsOutOfMoves();
    // Two questions give four names. Out of moves with no replay used gives
    // "ObjectiveNoMoreMovePromptRetryButton"; moves left after one replay gives
    // "ObjectiveIncompletePromptNewDealButton". The pointer refers to a string literal, so the
    // callback may keep it.
    const char* entryPoint =
        stuck ? (retry ? "ObjectiveNoMoreMovePromptRetryButton" : "ObjectiveNoMoreMovePromptNewDealButton")
              : (retry ? "ObjectiveIncompletePromptRetryButton" : "ObjectiveIncompletePromptNewDealButton");
    Ref<KivoHolidayEventsManager> self(this);
    box->SetTitle(KivoLocalization::Get(SOFT_FAIL_TITLE))
        .SetMainText(GetDealObjectiveSoftFailPopupBodyText())
        .SetButton1(
            KivoLocalization::Get(SOFT_FAIL_GO_BACK), popupName, "GoBack",
            [self] {
                // Going back undoes the last move. The game logic is looked up at the press, not
                // captured, since the box may outlast the pointer it was built with.
                if (KivoGameLogic* now = self ? self->GameLogic() : nullptr) now->PerformUndo();
            },
            KivoMessageBoxController::ButtonColor::Grey)
        .SetButton2(
            KivoLocalization::Get(retry ? RETRY : NEW_DEAL), popupName, retry ? "Retry" : "NewDeal",
            [self, entryPoint] {
                if (!self) return;
                // Recorded before the deal is replaced, because ReplayOrEaseDealObjective starts
                // the next one.
                if (KivoGameLogic* now = self->GameLogic()) now->SetLastKnownEntryPoint(entryPoint);
                self->ReplayOrEaseDealObjective();
            },
            KivoMessageBoxController::ButtonColor::Green);
    // The picture goes last: set before the buttons it leaves the second one out of the row.
    box->SetImage("Message Box Images/Img_Popup_Icon_MessageBox_ReplayWinningDeal_");
    KivoAnalyticsManager::FirePopupShownEvent(popupName);
    PlayHook(&KivoCoreAudioHooks::windowInSound);
    return box;
}

// The version without a way back: the objective is lost, so the one button either repeats the deal
// or asks for a new one, by the same replay count as in the soft-fail box.
KivoMessageBoxController* KivoHolidayEventsManager::ShowEventFailedPopup() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return nullptr;
    const bool retry = numReplaysOfCurrentObjective < 1;
    const std::string popupName = AnalyticsName("ObjectiveFailed");
    Ref<KivoHolidayEventsManager> self(this);
    box->SetTitle(KivoLocalization::Get(FAILED_TITLE))
        .SetMainText(GetDealObjectiveText() + "\n" + KivoLocalization::Get(FAILED_BODY) + " " +
                     KivoLocalization::Get(retry ? FAILED_SAME_DEAL : NEXT_DEAL_EASED))
        .SetButton1(
            KivoLocalization::Get(retry ? RETRY : NEW_DEAL), popupName, retry ? "Retry" : "NewDeal",
            [self, retry] {
                if (!self) return;
                if (KivoGameLogic* now = self->GameLogic())
                    now->SetLastKnownEntryPoint(retry ? "ObjectiveIncompletePromptRetryButton"
                                                      : "ObjectiveIncompletePromptNewDealButton");
                self->ReplayOrEaseDealObjective();
            },
            KivoMessageBoxController::ButtonColor::Green);
    // The box has room for two buttons, and only the first was set up.
    box->SetButton2Active(false);
    box->SetImage("Message Box Images/Img_Popup_Icon_MessageBox_Cry_");
    ui->ShowMessageBox(box, popupName);
    return box;
}

// ---- the deal's moments

void KivoHolidayEventsManager::OnEventDealReset(bool replayingSameDeal) {
    ResetDealObjectiveProgress();
    // Progress is cleared on any reset, but the objective's display is rebuilt here only when the
    // same deal, and so the same objective, is played again.
    if (replayingSameDeal) InitializeUIForCurrentDealObjective();
}

// Progress and display are put back to their starting state before the game is told that it is
// lost.
void KivoHolidayEventsManager::OnDealObjectiveFailed() {
    ResetDealObjectiveProgress();
    InitializeUIForCurrentDealObjective();
    if (KivoGameLogic* logic = GameLogic()) logic->LoseGame(false);
}

std::string KivoHolidayEventsManager::FormatSuitToHeaderLabel(KivoCard::Suit suit) {
    return KivoCard::FormatSuitToGoldTMPLabel(suit);
}

void KivoHolidayEventsManager::PlayObjectiveHeaderIntroInAudio() {
    // Both members have the same type, so the choice is made before PlayHook checks for the hooks
    // object. The two methods after this one follow the same pattern.
    PlayHook(IsPlayingChallengeLevel() ? &KivoCoreAudioHooks::challengeLevelObjectiveHeaderIntroIn
                                       : &KivoCoreAudioHooks::weeklyEventObjectiveHeaderIntroIn);
}

void KivoHolidayEventsManager::PlayObjectiveHeaderIntroUpAudio() {
    PlayHook(IsPlayingChallengeLevel() ? &KivoCoreAudioHooks::challengeLevelObjectiveHeaderIntroUp
                                       : &KivoCoreAudioHooks::weeklyEventObjectiveHeaderIntroUp);
}

void KivoHolidayEventsManager::PlayObjectiveVictorySound() {
    PlayHook(IsPlayingChallengeLevel() ? &KivoCoreAudioHooks::challengeVictorySound
                                       : &KivoCoreAudioHooks::victorySound);
}

// ---- analytics

AnalyticsEvent KivoHolidayEventsManager::GetHolidayEventsRVTreasureData() const {
    AnalyticsEvent out;
    Shared<KivoHolidayEventInstance> active = activeEvent();
    if (!active) return out;
    out.Set("parameter_current_event", EventNameAndYear(active));
    out.Set("parameter_current_event_type", std::string("HolidayEvent"));
    out.Set("parameter_objective_event_deal_number", GetEventDealNumberForAnalytics());
    out.Set("parameter_is_objective_event_tutorial_deal", tutorialsAreActive);
    return out;
}

// Works in two layers: details of the deal are added only while an event deal is being played,
// totals and settings whenever a week is active. With no active week nothing is written, not even
// the totals.
void KivoHolidayEventsManager::PopulatePlayerData(AnalyticsEvent& playerData) const {
    Shared<KivoHolidayEventInstance> active = activeEvent();
    if (!active) return;
    if (IsPlayingEventDeal()) {
        // The goal can be null even during an event deal; type and details are then reported as
        // empty strings.
        KivoObjectiveGoal* goal = currentGoal();
        playerData.TryAdd("parameter_current_event", EventNameAndYear(active));
        playerData.TryAdd("parameter_current_event_type", std::string("HolidayEvent"));
        playerData.TryAdd("parameter_objective_event_deal_number", GetEventDealNumberForAnalytics());
        playerData.TryAdd("parameter_is_objective_event_tutorial_deal", tutorialsAreActive);
        Ref<KivoAdManager> ads = KivoAdManager::instance();
        playerData.TryAdd("parameter_rv_watched_current_session", int32_t(ads ? ads->rvsWatchedInCurrentSession : 0));
        playerData.TryAdd("parameter_event_start_day_of_week", int32_t(eventRefreshDayOfWeek));
        playerData.Set("parameter_deal_objective_type", goal ? goal->name() : std::string());
        playerData.TryAdd("parameter_current_event_week", Format("Week {0}", GetCurrentWeekIndex()));
        playerData.TryAdd("parameter_num_objectives_in_event", active->GetNumberOfLevelsInEvent());
        playerData.Set("parameter_deal_objective_details",
                       goal ? goal->GetGoalDisplayDescription(true) : std::string());
        // Counts the levels open before the blocker. With progress 4 the highest unlocked level is
        // 5, so a blocker at 8 leaves 3. Without a blocker a week of 20 levels counts as blocked
        // at 21, which leaves 16, exactly the unplayed levels.
        playerData.TryAdd("parameter_objective_event_deals_available", currentBlockerLevel() - highestUnlockedLevel());
    }
    playerData.Set("parameter_holiday_event_start_date",
                   KivoUtil::GetCultureAppropriateDateTimeString(active->GetEventStartTime()));
    playerData.Set("stat_total_holiday_events_completed",
                   holidayEventArchiveCollection_ ? holidayEventArchiveCollection_->GetTotalNumCompletedEvents() : 0);
    playerData.Set("stat_holiday_badges", GetNumRewardsEarned());
    playerData.Set("stat_total_holiday_event_deals_completed", GetNumDealsCompleted());
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoUserSettings* settings = game ? game->baseSettings() : nullptr;
    // Three values are possible: "Null" when the player has switched events off altogether,
    // otherwise "Off" with the check box ticked and "On" without. Missing settings count as events
    // being on.
    if (settings && !settings->eventsEnabled)
        playerData.Set("setting_holiday_event_popup", std::string("Null"));
    else
        playerData.Set("setting_holiday_event_popup",
                       std::string(eventPopupSuppression().doNotShowEventPromptsChecked() ? "Off" : "On"));
}
