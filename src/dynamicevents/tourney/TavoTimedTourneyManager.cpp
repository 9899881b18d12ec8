/*
 * Keeps the tournament feature together across its events: placement counts, the suspended game,
 * banners, reminders and the play menu's entry. Many questions go through focusedEvent, which may
 * be null, and are answered from that event's progress archive. A game's result enters through
 * OnTimedTourneyGameCompleted, or as a forfeit when the time runs out. The placement moves into
 * the saved counts when RemoveFinishedEvent takes the event away; until then the totals add the
 * focused event's result on top. DoUpdate keeps the play menu's entry in step with that event.
 */
#include "dynamicevents/tourney/TavoTimedTourneyManager.h"

#include <algorithm>
#include <charconv>

#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/TavoIGameLogic.h"
#include "cardtable/ui/TavoUIManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "dynamicevents/TavoDynamicEventCollectionConfiguration.h"
#include "dynamicevents/tourney/ui/TavoTimedTourneyBannerView.h"
#include "dynamicevents/tourney/ui/TavoTimedTourneyScreenController.h"
#include "dynamicevents/tourney/ui/TavoTimedTourneyStatsController.h"
#include "dynamicevents/tourney/ui/TavoTimedTourneyVSView.h"
#include "dynamicevents/tourney/ui/TavoTimedTourneyZoomedBracketView.h"
#include "engine/base/Format.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "leagues/ui/TavoLeaguesHubController.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "leagues/ui/hub-views/TavoLeaguesHubNextGameView.h"
#include "services/notifications/KivoNotification.h"
#include "services/notifications/KivoNotificationManager.h"
#include "services/notifications/TavoNotificationManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoPlayMenuController.h"
#include "ui/menus/KivoSimplePlayMenuButton.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/views/KivoToastManager.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/extensions/ListExtensions.h"
#include "util/localization/KivoLocalization.h"

namespace {
KivoGameLogic* Logic() {
    KivoGameManagerBase* game = KivoGameManagerBase::current();
    return game ? game->gameLogicBase() : nullptr;
}
}  // namespace

TavoTimedTourneyManager::TavoTimedTourneyManager(Shared<TavoTimedTourneyScheduleDefinition> schedule)
    : TavoDynamicEventManagerBase(std::move(schedule)) {}

// The active event comes before the finished one. The result is a borrowed pointer: the shared
// handles taken here end with the call, so it holds while the manager still keeps the event, and
// should be asked for again after a step that changes the event lists.
TavoTimedTourneyEventInstance* TavoTimedTourneyManager::focusedEvent() const {
    if (Shared<TavoTimedTourneyEventInstance> active = activeEvent()) return active.get();
    if (Shared<TavoTimedTourneyEventInstance> finished = finishedEvent()) return finished.get();
    return nullptr;
}

// ---- state

void TavoTimedTourneyManager::DoFirstUpdate() {
    TavoDynamicEventManagerBase::DoFirstUpdate();
    if (!suppressChangingSchedules()) TryChangeUpcomingSchedule(0, 4);
}

void TavoTimedTourneyManager::Reset() {
    TavoDynamicEventManagerBase::Reset();
    // One slot per placement from here on. Before this or a load the vector may be empty, which is
    // why the counting methods test its size.
    collectedRewardsPerPlacement.assign(NUMBER_OF_PLACEMENTS, 0);
    hasSeenAnnouncementPopup = false;
    lastRewardPlacement = -1;
    mostRecentTournamentCompletion = DateTime();
}

bool TavoTimedTourneyManager::HasSeenEventsAtLeastOnce() {
    // Just an entered tournament leaves a completion date, so one that was ignored no longer
    // counts here after its removal.
    return finishedEvent() || mostRecentTournamentCompletion != DateTime() || activeEvent();
}

bool TavoTimedTourneyManager::IsAnyEventBlockingActivationOfNewEvent() {
    // A finished tournament blocks too, so a new one waits until RemoveFinishedEvent has taken it
    // away and counted its placement.
    return TavoDynamicEventManagerBase::IsAnyEventBlockingActivationOfNewEvent() || focusedEvent();
}

Shared<TavoDynamicEventDefinitionBase> TavoTimedTourneyManager::AttemptToFindEventToBeActivated(DateTime now,
                                                                                                DateTime& startDate,
                                                                                                DateTime& endDate) {
    // Cleared first, so that a refusal hands back empty dates. A finished event that has not yet
    // expired also refuses: with an expiration at 04:00, nothing is found at 03:59.
    startDate = endDate = DateTime();
    Shared<TavoTimedTourneyEventInstance> finished = finishedEvent();
    if (!IsUserEligibleToActivateANewEventOfType() || (finished && now < finished->GetExpirationDate())) return {};
    return TavoDynamicEventManagerBase::AttemptToFindEventToBeActivated(now, startDate, endDate);
}

void TavoTimedTourneyManager::TryChangeUpcomingSchedule(int dailyResetHour, int resetPeriodInHours) {
    if (dailyResetHour < 0 || dailyResetHour > 23 || resetPeriodInHours < 0 || resetPeriodInHours > 23) return;
    if (suppressChangingSchedules() || !scheduleDefinition) return;
    const DayEventSchedule& current = scheduleDefinition->currentSchedule;
    // An equal schedule is left alone; otherwise each start, which calls this from DoFirstUpdate,
    // would make another change dated at the current time.
    if (current.dailyResetHour == dailyResetHour && current.resetPeriodInHours == resetPeriodInHours) return;
    scheduleDefinition->ChangeCurrentSchedule(TavoDynamicEventCollectionConfiguration::CurrentServerTime(),
                                              dailyResetHour, resetPeriodInHours);
}

void TavoTimedTourneyManager::ResetScheduleToDefault() {
    if (scheduleDefinition)
        scheduleDefinition->ResetCurrentScheduleToOriginalValues(
            TavoDynamicEventCollectionConfiguration::CurrentServerTime());
}

void TavoTimedTourneyManager::FinishEvent(const Shared<TavoDynamicEventInstanceCore>& instance) {
    auto* tourney = dynamic_cast<TavoTimedTourneyEventInstance*>(instance.get());
    // Read before the forfeit below, which alters the archive. A tournament that was entered but
    // not completed asks for the expiration notice; one never entered ends without it.
    if (tourney && tourney->GetTypedProgressArchive().didEnterAnyTournamentGame &&
        !tourney->GetTypedProgressArchive().IsCompleted())
        needsToShowExpirationPopup = true;
    TavoDynamicEventManagerBase::FinishEvent(instance);
    if (!tourney) return;
    tourney->GetTypedProgressArchive().needsToSeeStatsInFlow = true;
    ForfeitSuspendedGame(tourney);
}

void TavoTimedTourneyManager::RemoveFinishedEvent() {
    Shared<TavoTimedTourneyEventInstance> finished = finishedEvent();
    // The forfeit comes first, so that the projected placement takes the lost match into account,
    // and the base call last, since it takes the event away. From here the saved counts hold what
    // the totals had been adding live from the focused event.
    ForfeitSuspendedGame(finished.get());
    if (finished && finished->GetTypedProgressArchive().didEnterAnyTournamentGame) {
        AddAwardForPlacement(finished->GetTypedProgressArchive().GetProjectedAwardPlacement());
        mostRecentTournamentCompletion = finished->GetTypedProgressArchive().scheduledStartDate;
    }
    TavoDynamicEventManagerBase::RemoveFinishedEvent();
}

void TavoTimedTourneyManager::ForfeitSuspendedGame(TavoTimedTourneyEventInstance* instance) {
    // Without a saved game nothing is forfeited, even when an instance is given. With one, the
    // match is lost first and the data then deleted, also for a null instance, so that no game can
    // be resumed without its event.
    if (!HasSuspendedTournamentGameSaved()) return;
    if (instance) instance->ForfeitCurrentMatch();
    DeleteSuspendedTournamentGame();
}

// ---- saving

void TavoTimedTourneyManager::SaveMyData(KivoIStorageWriter& writer) {
    // The keys must match those in LoadMyData, as a key missing at load falls back to its default
    // without notice. The counts go under "NUM_0", "NUM_1" and so on, by placement.
    TavoDynamicEventManagerBase::SaveMyData(writer);
    writer.SetInt("NUM_TIMES_START_POPUP_AUTO_SHOWN", numTimesStartPopupAutoShown);
    writer.SetDateTime("RECENT_AUTO_POPUP_DATE", recentAutoPopupDate);
    writer.SetBool("HAS_EVER_VIEWED_EVENT_HUB", hasEverViewedEventHub);
    writer.SetBool("PLAY_BADGE_REENGAGEMENT", isBadgingPlayMenuForReEngagement);
    if (scheduleDefinition) scheduleDefinition->SaveMyData(writer);
    if (suspendedTournamentGame) suspendedTournamentGame->SaveMyData(writer);
    for (size_t i = 0; i < collectedRewardsPerPlacement.size(); ++i)
        writer.SetInt(Format("NUM_{0}", i), collectedRewardsPerPlacement[i]);
    writer.SetBool("HAS_SEEN_ANNOUNCE", hasSeenAnnouncementPopup);
    writer.SetInt("LAST_PLACEMENT", lastRewardPlacement);
    writer.SetDateTime("MOST_RECENT_DATE", mostRecentTournamentCompletion);
}

void TavoTimedTourneyManager::LoadMyData(KivoIStorageReader& reader) {
    TavoDynamicEventManagerBase::LoadMyData(reader);
    numTimesStartPopupAutoShown = reader.GetInt("NUM_TIMES_START_POPUP_AUTO_SHOWN", 0);
    recentAutoPopupDate = reader.GetDateTime("RECENT_AUTO_POPUP_DATE", DateTime());
    hasEverViewedEventHub = reader.GetBool("HAS_EVER_VIEWED_EVENT_HUB", false);
    isBadgingPlayMenuForReEngagement = reader.GetBool("PLAY_BADGE_REENGAGEMENT", false);
    if (scheduleDefinition) scheduleDefinition->LoadMyData(reader);
    if (suspendedTournamentGame) suspendedTournamentGame->LoadMyData(reader);
    // Sized before the loop, which runs over the vector's size: a load into an empty vector would
    // otherwise read no counts.
    collectedRewardsPerPlacement.assign(NUMBER_OF_PLACEMENTS, 0);
    for (size_t i = 0; i < collectedRewardsPerPlacement.size(); ++i)
        collectedRewardsPerPlacement[i] = reader.GetInt(Format("NUM_{0}", i), 0);
    hasSeenAnnouncementPopup = reader.GetBool("HAS_SEEN_ANNOUNCE", false);
    // Saves from before any tournament lack the key: they have no placement, not a win.
    lastRewardPlacement = reader.GetInt("LAST_PLACEMENT", -1);
    mostRecentTournamentCompletion = reader.GetDateTime("MOST_RECENT_DATE", DateTime());
}

// ---- what the manager shows

LocString TavoTimedTourneyManager::GetEventScheduleTitle() {
    Shared<TavoTimedTourneyEventDefinition> d = scheduleDefinition ? scheduleDefinition->eventDefinition : nullptr;
    return d ? d->titleText : LocString();
}

std::optional<PlayMenuButtons> TavoTimedTourneyManager::GetEventPlayMenuButton() {
    return PlayMenuButtons::DailyTournament;
}

TavoIDynamicEventScreenController* TavoTimedTourneyManager::InitScreenPrefab(
    const Shared<TavoDynamicEventDefinitionBase>& eventDefinition) {
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    if (!ui || !eventDefinition) return nullptr;
    return ui->InstantiateMultiLayoutUI<TavoTimedTourneyScreenController>(eventDefinition->GetScreenControllerPrefab());
}

void TavoTimedTourneyManager::ShowHubScreenView(TavoIDynamicEventScreenController* controller) {
    if (!controller) return;
    if (Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance())
        ui->ShowView(controller->AsPresentableView(), {}, {}, true, false, false);
}

// ---- focus

bool TavoTimedTourneyManager::IsCurrentDealTournamentGame() {
    // Asked every frame: the deal is lent, not its handle copied.
    KivoGameLogic* logic = Logic();
    const KivoDealBase* current = logic ? logic->currDealBaseLent() : nullptr;
    return current && current->type == KivoDealBase::Type::TimedTourneyGame;
}

bool TavoTimedTourneyManager::IsTournamentGameActive() const {
    if (!IsCurrentDealTournamentGame()) return false;
    KivoGameLogic* logic = Logic();
    auto* game = dynamic_cast<TavoIGameLogic*>(logic);
    // A logic that is not a TavoIGameLogic cannot say that the game is completed, so its
    // tournament deal counts as active. A completed game counts as over unless the logic still
    // reports it in progress.
    return !game || !game->IsGameCompleted() || (logic && logic->IsGameInProgress());
}

// ---- placements

bool TavoTimedTourneyManager::AddAwardForPlacement(int placement) {
    // A placement out of range, such as the -1 of a tournament without one, is refused and leaves
    // lastRewardPlacement as it was. Slot 0 counts wins, slots 1 and 2 losses.
    if (placement < 0 || placement >= static_cast<int>(collectedRewardsPerPlacement.size())) return false;
    ++collectedRewardsPerPlacement[static_cast<size_t>(placement)];
    lastRewardPlacement = placement;
    return true;
}

// Adds up the placements from 0 to index, with 2 as the last, and the focused event if its
// projected placement is at least as good. With saved counts of 2, 1 and 4, index 1 gives 3, or 4
// while the current tournament stands at placement 0 or 1.
int TavoTimedTourneyManager::GetSummationOfRewardsAtIndex(int index) const {
    int sum = 0;
    for (int i = 0; i <= std::min(index, 2) && i < static_cast<int>(collectedRewardsPerPlacement.size()); ++i)
        sum += collectedRewardsPerPlacement[static_cast<size_t>(i)];
    if (TavoTimedTourneyEventInstance* focused = focusedEvent()) {
        const int projected = focused->GetTypedProgressArchive().GetProjectedAwardPlacement();
        if (projected >= 0 && projected <= index) ++sum;
    }
    return sum;
}

int TavoTimedTourneyManager::GetNumberOfTournamentWins() const {
    if (collectedRewardsPerPlacement.empty()) return 0;
    TavoTimedTourneyEventInstance* focused = focusedEvent();
    // Added on top because the focused event enters the saved count when it is removed, not when
    // it is won.
    const bool wonNow = focused && focused->GetTypedProgressArchive().GetProjectedAwardPlacement() == 0;
    return collectedRewardsPerPlacement[0] + (wonNow ? 1 : 0);
}

int TavoTimedTourneyManager::GetNumberOfTournamentLosses() const {
    if (collectedRewardsPerPlacement.size() < 3) return 0;
    TavoTimedTourneyEventInstance* focused = focusedEvent();
    const bool lostNow = focused && focused->GetTypedProgressArchive().IsTournamentLoser();
    // Placements 1 and 2 both count as losses: with saved counts of 5, 2 and 3 and a loss in the
    // focused event the answer is 6.
    return collectedRewardsPerPlacement[1] + collectedRewardsPerPlacement[2] + (lostNow ? 1 : 0);
}

bool TavoTimedTourneyManager::HandleMultiRestoreParameters(const std::map<std::string, std::string>& parameters) {
    bool restored = false;
    for (int i = 0; i < NUMBER_OF_PLACEMENTS && i < static_cast<int>(collectedRewardsPerPlacement.size()); ++i) {
        auto it = parameters.find(Format("tavo_tourn_award{0}", i));
        if (it == parameters.end()) continue;
        const std::string& text = it->second;
        int value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars stops at the first character that does not fit, so the end is compared as
        // well: "7x" would otherwise pass as 7. A number too large for an int fails by its error
        // code. The loop then goes on with the other placements.
        if (error != std::errc() || end != text.data() + text.size()) {
            KivoLogger::LogErrorFormat("Tavo Timed Tourney Restore: placement count (idx {0}) is not an integer", i);
            continue;
        }
        int& counter = collectedRewardsPerPlacement[static_cast<size_t>(i)];
        // A restore may raise a count but not lower it: with 4 saved, a given 3 leaves 4 and a
        // given 7 makes it 7. True goes back when at least one count rose.
        if (value > 0 && value > counter) {
            counter = value;
            restored = true;
        }
    }
    return restored;
}

void TavoTimedTourneyManager::PopulatePlayerData(AnalyticsEvent& playerData) {
    playerData.Set("stat_total_tournament_won", GetNumberOfTournamentWins());
    playerData.Set("stat_total_tournament_loss", GetNumberOfTournamentLosses());
    int difficulty = 0;
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance())
        difficulty = leagues->GetCurrentBotDifficultyLevel(TavoLeaguesManager::RequestedBotRequirements(
            TavoLeaguesManager::RequestedBotRequirements::DAILY_TOURNAMENT));
    playerData.Set("parameter_tournament_difficulty", difficulty);
}

void TavoTimedTourneyManager::AddEventEntryPointToAnalytics(AnalyticsParams& parameters) const {
    TavoTimedTourneyEventInstance* focused = focusedEvent();
    if (!IsCurrentDealTournamentGame() || !focused) return;
    parameters.Set("parameter_tournament_entry_point", focused->GetTypedProgressArchive().lastGameEntryPoint);
}

// ---- tournament games

void TavoTimedTourneyManager::OnTimedTourneyGameCompleted(bool didWin) {
    TavoTimedTourneyEventInstance* focused = focusedEvent();
    if (!focused) return;
    // Set before anything else, so that the finished event is not removed under its result;
    // IsEventReadyToBeRemovedFromFinishedEvents tests it.
    focused->isViewingCompletionOfEventThisSession = true;
    TavoTimedTourneyProgressArchive& archive = focused->GetTypedProgressArchive();
    Match* match = archive.GetInProgressOrNextMatch();
    // With no match open there is nowhere to enter the result, so didWin is ignored and no stage
    // is counted. The next matches are still tried, and a failure forfeits the tournament.
    if (!match) {
        if (!archive.PopulateMatchesFromOriginalQualifier()) archive.didForfeitTournament = true;
        return;
    }
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    // Adds one to ttoW or ttoL for the participants of the given teams. Null teams, null
    // participants and missing histories are passed over, and without a leagues manager nothing is
    // counted.
    auto count = [&](const std::vector<Shared<Team>>& teams, bool wins) {
        if (!leagues) return;
        for (const Shared<Team>& team : teams)
            if (team)
                for (const auto& p : team->participants) {
                    if (!p) continue;
                    if (auto* history = leagues->historicParticipantArchive.GetParticipantData(p->uniqueId, true))
                        ++(wins ? history->ttoW : history->ttoL);
                }
    };
    if (didWin) {
        // Team 0 is the user's. The index has to be entered before GetLosingTeams is asked, since
        // the losers follow from the winners. After a win the beaten opponents get a ttoL; after a
        // loss, below, the winning team gets a ttoW.
        match->winningTeamIndexes.push_back(0);
        ++archive.numberOfStagesWon;
        count(match->GetLosingTeams(), false);
    } else {
        match->winningTeamIndexes.push_back(1);
        // The same order as in ForfeitCurrentMatch: the user's loss is entered, then the archive
        // fills in the winners still missing, and then the stage is counted.
        archive.GenerateMissingWinners();
        count(match->GetWinningTeams(), true);
    }
    // Counted for a win and a loss alike, before the next matches are built. A won first stage
    // takes both counters from 0 to 1, a lost one just this counter. If the matches cannot be
    // built, the tournament is forfeited.
    ++archive.numberOfStagesCompleted;
    if (!archive.PopulateMatchesFromOriginalQualifier()) archive.didForfeitTournament = true;
}

bool TavoTimedTourneyManager::AttemptToAutoExpireActiveTournamentGame(const KivoDealBase* deal) {
    TavoTimedTourneyEventInstance* focused = focusedEvent();
    const DateTime now = TavoDynamicEventCollectionConfiguration::CurrentServerTime();
    // While the clock is not trusted nothing expires, unless the archive has already noted the
    // end; a wrong clock could otherwise cost the user a running game.
    if (focused && !TavoDynamicEventCollectionConfiguration::IsCurrentServerTimeTrusted() &&
        !focused->GetTypedProgressArchive().didPreviouslyReachEndOfExpirationTime)
        return false;
    if (focused && now < focused->GetExpirationDate()) return false;
    // A suspended game is forfeited even if another deal, or none, is on the table. The return
    // value concerns the given deal alone.
    if (HasSuspendedTournamentGameSaved()) ForfeitSuspendedGame(focused);
    if (!deal || deal->type != KivoDealBase::Type::TimedTourneyGame) return false;
    if (focused) {
        // The tournament is already decided, so the table is cleaned up without a forfeit or an
        // expiration notice.
        if (focused->GetTypedProgressArchive().IsCompleted()) {
            CancelAndCleanupActiveTournamentGame();
            return true;
        }
        focused->ForfeitCurrentMatch();
    }
    // Reached without a focused event as well: a tournament deal with no event behind it is
    // cancelled, and the notice is asked for.
    CancelAndCleanupActiveTournamentGame();
    needsToShowExpirationPopup = true;
    return true;
}

void TavoTimedTourneyManager::SuspendTournamentGame(const Shared<TavoSuspendedGame::TavoISuspendedGameData>& data) {
    if (suspendedTournamentGame) suspendedTournamentGame->SuspendCurrentGame(data);
}

Shared<TavoSuspendedGame::TavoISuspendedGameData> TavoTimedTourneyManager::ResumeCurrentTournamentGame() {
    return suspendedTournamentGame ? suspendedTournamentGame->GetSuspendedGameData() : nullptr;
}

bool TavoTimedTourneyManager::HasSuspendedTournamentGameSaved() const {
    return suspendedTournamentGame && suspendedTournamentGame->HasSuspendedGameSaved();
}

void TavoTimedTourneyManager::DeleteSuspendedTournamentGame() {
    if (suspendedTournamentGame) suspendedTournamentGame->DeleteData();
}

void TavoTimedTourneyManager::ResumeTournamentGame() {
    // The active event is taken and not the focused one, since a finished tournament cannot be
    // played on.
    Shared<TavoTimedTourneyEventInstance> active = activeEvent();
    if (!active) return;
    KivoGameLogic* logic = Logic();
    if (IsTournamentGameActive() && logic && logic->IsGameInProgress()) return;
    // With no saved game there is nothing to take up again, so a fresh round is dealt after the
    // event's info button is handled.
    if (!HasSuspendedTournamentGameSaved()) {
        active->OnClickEventInfoButton();
        active->DealNewLeaguesRound();
        return;
    }
    // The logic resumes the game if it implements the interface; with another logic, or none, the
    // saved game stays as it is.
    if (auto* suspending = dynamic_cast<TavoITimedTourneySuspendGameLogic*>(logic))
        suspending->ResumeSuspendedTournamentGame();
}

// ---- the leagues and the table

int TavoTimedTourneyManager::GetTournamentPoints(int placement, int points) const {
    // Other games keep their points unchanged, even negative ones, while a tournament game turns
    // negative points into 0. Doubling needs the option, a won tournament and a placement within
    // the threshold together: 60 points then become 120, and stay 60 if one of these is missing.
    if (!IsCurrentDealTournamentGame()) return points;
    if (points < 0) return 0;
    if (doubleLeaguesPointsForFinalMatch()) {
        TavoTimedTourneyEventInstance* focused = focusedEvent();
        if (focused && focused->GetTypedProgressArchive().IsTournamentWinner() &&
            placement <= _GetTournamentPoints_tournamentWinnerThreshold())
            return points * 2;
    }
    return points;
}

int TavoTimedTourneyManager::GetDifficultyTierAdjustment(int currentLevel) const {
    TavoTimedTourneyEventInstance* focused = focusedEvent();
    if (!focused) return 0;
    // The ladder's whole tier list: with the champions tiers on, the user may stand above the base tiers.
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    const int tiers = leagues ? leagues->TierCount() : 0;
    // One tier up for the tournament itself and one for each stage won, capped at the last tier.
    // At level 3, with one stage won and 10 tiers, the target is 5 and the answer 2; at level 9
    // the cap gives 0. The difference goes back, not the target level.
    const int target =
        std::min(currentLevel + focused->GetTypedProgressArchive().numberOfStagesWon + 1, std::max(tiers - 1, 0));
    return target - currentLevel;
}

bool TavoTimedTourneyManager::IsACurrentTournamentWinner(const TavoLeaguesParticipantData& participant) const {
    TavoTimedTourneyEventInstance* focused = focusedEvent();
    return focused && focused->GetTypedProgressArchive().IsTournamentWinner(participant);
}

Shared<KivoBackgroundDefinition> TavoTimedTourneyManager::GetTournamentBackground(
    const KivoCustomizationOptions& options) const {
    Shared<TavoTimedTourneyEventDefinition> d = scheduleDefinition ? scheduleDefinition->eventDefinition : nullptr;
    return d ? options.GetBackgroundForId(d->tournamentCustomizationId()) : nullptr;
}

Shared<KivoCardBackDefinition> TavoTimedTourneyManager::GetTournamentCardBack(
    const KivoCustomizationOptions& options) const {
    Shared<TavoTimedTourneyEventDefinition> d = scheduleDefinition ? scheduleDefinition->eventDefinition : nullptr;
    return d ? options.GetCardBackForId(d->tournamentCustomizationId()) : nullptr;
}

void TavoTimedTourneyManager::PrepareCustomizationForTournamentGameIfNeeded() {
    KivoGameLogic* logic = Logic();
    if (!logic) return;
    // The current values are handed back to the logic unchanged, so that it applies them once
    // more. ShowVSBanner passes this method to its view, which chooses the moment.
    logic->ChangeBackground(logic->CurrentBackground());
    logic->ChangeCardVisuals(logic->CurrentCardFace(), logic->CurrentCardBack(), true);
}

// ---- entry points

bool TavoTimedTourneyManager::ShouldBadgeToolbarPlayButton() {
    // Badged until the hub has been viewed once. After that the badge returns when the
    // announcement is put off or the toast's callback has run, and goes again when the play menu
    // opens.
    return !hasEverViewedEventHub || isBadgingPlayMenuForReEngagement;
}

bool TavoTimedTourneyManager::ShouldBadgePlayMenuEntry() {
    if (ShouldBadgeToolbarPlayButton()) return true;
    Shared<TavoTimedTourneyEventInstance> active = activeEvent();
    // A tournament whose hub has not been opened is badged too, for a user whose last one dates
    // from today or yesterday.
    return active && !active->GetProgressArchive().hasViewedEventHub && IsEngagingWithPastEvents();
}

void TavoTimedTourneyManager::DidOpenPlayMenu() {
    TavoDynamicEventManagerBase::DidOpenPlayMenu();
    // Cleared before the hub's badges are refreshed below, so that they do not come from the old
    // value.
    isBadgingPlayMenuForReEngagement = false;
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    TavoLeaguesUIManager* ui = leagues ? leagues->uiManager.get() : nullptr;
    if (!ui || !ui->IsLeaguesHubShowing()) return;
    if (TavoLeaguesHubController* hub = ui->existingLeaguesHubController())
        hub->ForEachLayout([](TavoLeaguesHubElements& layout) {
            if (TavoLeaguesHubNextGameView* next = layout.GetLeaguesHubNextGameView()) next->RefreshBadges();
        });
}

bool TavoTimedTourneyManager::IsEngagingWithPastEvents() const {
    const DateTime today = TavoDynamicEventCollectionConfiguration::CurrentServerTime().date();
    const DateTime last = mostRecentTournamentCompletion.date();
    // Compares dates without their times: a last tournament on the 10th counts through the 10th
    // and 11th and no longer on the 12th. The stored date is the tournament's scheduled start and
    // not the moment its last game ended.
    return last == today || last == today.AddDays(-1);
}

bool TavoTimedTourneyManager::HasTimePassedForReminder(DateTime lastDate, int days) const {
    // Strictly later, and by the clock instead of the calendar day: with 3 days, a popup at 10:00
    // on the 5th allows the next one just after 10:00 on the 8th.
    return TavoDynamicEventCollectionConfiguration::CurrentServerTime() > lastDate.AddDays(days);
}

bool TavoTimedTourneyManager::ShouldAutoShowAnnouncement() const {
    return !hasEverViewedEventHub && numTimesStartPopupAutoShown < MAX_TIMES_AUTO_POPUP &&
           HasTimePassedForReminder(recentAutoPopupDate, MIN_DAYS_BETWEEN_AUTO_POPUP);
}

void TavoTimedTourneyManager::MarkAnnouncementPopupShown() {
    ++numTimesStartPopupAutoShown;
    recentAutoPopupDate = TavoDynamicEventCollectionConfiguration::CurrentServerTime();
}

void TavoTimedTourneyManager::ShowEventScreen(std::string_view entryPoint, Action onComplete) {
    if (TavoTimedTourneyEventInstance* focused = focusedEvent())
        focused->ShowEventScreen(entryPoint, std::move(onComplete), {}, false);
}

bool TavoTimedTourneyManager::AttemptToDoDynamicEventActionsWhileLeaguesHubIsOpen(
    Action onContinueHubAnimations, const std::vector<int>& previousConditions, int currentActionDepth) {
    // True tells the hub to wait, as its animations are continued later through the callback or
    // given up for another screen. The callback is copied to the base and not moved, because it is
    // needed below when the base declines.
    if (TavoDynamicEventManagerBase::AttemptToDoDynamicEventActionsWhileLeaguesHubIsOpen(
            onContinueHubAnimations, previousConditions, currentActionDepth))
        return true;
    Shared<TavoTimedTourneyEventInstance> active = activeEvent();
    // The limits of ShouldAutoShowAnnouncement turned round, with an active event and the user's
    // eligibility on top. If MAX_TIMES_AUTO_POPUP were 3, a third showing would pass and a fourth
    // would not.
    if (!active || hasEverViewedEventHub || numTimesStartPopupAutoShown > MAX_TIMES_AUTO_POPUP - 1 ||
        !HasTimePassedForReminder(recentAutoPopupDate, MIN_DAYS_BETWEEN_AUTO_POPUP) ||
        !IsUserEligibleToActivateANewEventOfType())
        return false;
    // Counted whichever button is pressed later, so putting the tournament off uses up one of the
    // showings.
    MarkAnnouncementPopupShown();
    active->ShowEventAnnouncementPopup(
        [this] {
            // The hub closes before the event screen opens, so on this way its animations are not
            // continued.
            if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance(); leagues && leagues->uiManager)
                leagues->uiManager->DimissLeaguesHubUI(false);
            ShowEventScreen(TavoTimedTourneyEventDefinition::ENTRY_POINT_LOCATION_ANNOUNCEMENT_LEAGUES, {});
        },
        true,
        // Any way out but "let's go" lands here, so that the hub always goes on.
        [this, onContinueHubAnimations] {
            isBadgingPlayMenuForReEngagement = true;
            if (Ref<TavoUIManager> ui = TavoUIManager::TavoInstance()) ui->RefreshPlayMenuBadges();
            if (onContinueHubAnimations) onContinueHubAnimations();
        });
    return true;
}

bool TavoTimedTourneyManager::ShouldShowNewTTOAvailableToast() const {
    Shared<TavoTimedTourneyEventInstance> active = activeEvent();
    if (!active) return false;
    const TavoTimedTourneyProgressArchive& a = active->GetTypedProgressArchive();
    // The toast's callback sets both didShowAvailableToast and the re-engagement badge. Either one
    // stops a repeat here; the badge is cleared by the play menu, the archive's flag lasts for
    // this tournament.
    return !a.hasViewedEventHub && !a.IsCompleted() && !a.didShowAvailableToast && !isBadgingPlayMenuForReEngagement &&
           IsEngagingWithPastEvents();
}

void TavoTimedTourneyManager::AttemptToShowAnyRelevantToasts() {
    TavoDynamicEventManagerBase::AttemptToShowAnyRelevantToasts();
    if (!ShouldShowNewTTOAvailableToast()) return;
    ShowNewTTOAvailableToast();
}

void TavoTimedTourneyManager::ShowNewTTOAvailableToast() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoToastManager* toasts = ui ? ui->toastManager() : nullptr;
    if (!activeEvent() || !toasts) return;
    // The callback runs later than this call, so it looks up the manager and the active event anew
    // instead of capturing them. didShowAvailableToast is set there, and not when the toast is
    // queued.
    auto config = std::make_shared<KivoToastConfig>(
        KivoLocalization::Get(LocKey::TavoKey("NEW_TTO_AVAILABLE_TOAST")), ToastImages::None, 4.0f,
        KivoToastConfig::Action{},
        [] {
            TavoTimedTourneyManager* self = instance();
            if (!self) return;
            if (Shared<TavoTimedTourneyEventInstance> a = self->activeEvent())
                a->GetTypedProgressArchive().didShowAvailableToast = true;
            self->isBadgingPlayMenuForReEngagement = true;
            if (Ref<TavoUIManager> tavo = TavoUIManager::TavoInstance()) tavo->RefreshPlayMenuBadges();
        },
        true);
    config->canBeDismissedEarly = false;
    toasts->EnqueueToast(KivoToastManager::ToastType::TimedTourneyAvailable, config);
}

void TavoTimedTourneyManager::ClearScheduledToasts() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (KivoToastManager* toasts = ui ? ui->toastManager() : nullptr)
        toasts->DismissToastsOfType(KivoToastManager::ToastType::TimedTourneyAvailable);
}

// ---- banners over the hub and the table

namespace {
// Keeps the full frame rate while a banner shows; a free function, so that the limiter can hold it.
bool TourneyBannerBlocksFrameRate() {
    TavoTimedTourneyManager* tourney = TavoTimedTourneyManager::instance();
    return tourney && tourney->IsAnyBannerVisible();
}

// The event banner and the versus view share one blocker, so it is removed only when neither is
// visible any more. A caller has to empty its own reference before it passes false, or its banner
// still counts.
void SetBannerBlocker(bool on) {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    if (!game) return;
    if (on)
        game->AddFrameRateLimiterBlocker(&TourneyBannerBlocksFrameRate);
    else if (!TourneyBannerBlocksFrameRate())
        game->RemoveFrameRateLimiterBlocker(&TourneyBannerBlocksFrameRate);
}

// Returns null without a prefab or a UI root. A copy that lacks the wanted view is destroyed
// again, since the caller gets no handle by which it could remove it from the root.
template <class View>
View* InstantiateUnderUIRoot(const Shared<Template>& prefab) {
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    RectTransform* root = ui ? ui->GetUiRoot() : nullptr;
    if (!prefab || !root) return nullptr;
    Node* copy = Instantiate(prefab, &root->node());
    View* view = copy ? copy->GetComponentInChildren<View>() : nullptr;
    if (!view && copy) Destroy(copy);
    return view;
}
}  // namespace

bool TavoTimedTourneyManager::IsAnyBannerVisible() const {
    return static_cast<bool>(existingBannerView) || static_cast<bool>(existingVSView);
}

void TavoTimedTourneyManager::ShowEventBanner(int state, Action onCompletion) {
    // One event banner at a time: the older one goes first, even when no new one can be made
    // below.
    if (existingBannerView) Destroy(&existingBannerView->node());
    existingBannerView = {};
    TavoTimedTourneyEventInstance* focused = focusedEvent();
    auto d = focused ? focused->GetTypedEventDefinition() : nullptr;
    auto* banner = d ? InstantiateUnderUIRoot<TavoTimedTourneyBannerView>(d->eventBannerView) : nullptr;
    // Without a banner the completion runs at once, so that a flow waiting on it goes on.
    if (!banner) {
        if (onCompletion) onCompletion();
        return;
    }
    banner->node().SetActive(true);
    // The hub's layouts set the bracket at different heights: the ribbon follows it, over the stand.
    if (auto* hub = dynamic_cast<TavoTimedTourneyScreenController*>(GetActiveEventScreenController()))
        if (TavoTimedTourneyScreenElement* shown = hub->currentlyDisplayedElement())
            if (shown->bracketView && shown->bracketView->bannerPlace)
                banner->PlaceOver(*shown->bracketView->bannerPlace);
    existingBannerView = Ref<Behaviour>(banner);
    SetBannerBlocker(true);
    // A second handle for the callback: by the time it runs, another banner may have taken
    // existingBannerView, and that one must stay. The member is emptied just when it still names
    // this banner, before the blocker is asked, and the completion comes last, as it may show the
    // next banner.
    Ref<Behaviour> shown = existingBannerView;
    banner->ShowState(static_cast<TavoTimedTourneyBannerView::State>(state), [this, shown, onCompletion] {
        if (shown) Destroy(&shown->node());
        if (existingBannerView == shown) existingBannerView = {};
        SetBannerBlocker(false);
        if (onCompletion) onCompletion();
    });
}

void TavoTimedTourneyManager::ClearEventBanner(bool ignoreCallbacks) {
    if (!existingBannerView) return;
    // The member is emptied before ClearAllAnimations, which may run the completion callback: that
    // callback then finds no banner of its own in the member. It may also destroy the node, so the
    // handle is tested again before Destroy.
    Ref<Behaviour> banner = std::move(existingBannerView);
    existingBannerView = {};
    SetBannerBlocker(false);
    if (auto* view = dynamic_cast<TavoTimedTourneyBannerView*>(banner.get())) view->ClearAllAnimations(ignoreCallbacks);
    if (banner) Destroy(&banner->node());
}

void TavoTimedTourneyManager::ShowVSBanner(Action onCompletion) {
    if (existingVSView) Destroy(&existingVSView->node());
    existingVSView = {};
    TavoTimedTourneyEventInstance* focused = focusedEvent();
    auto d = focused ? focused->GetTypedEventDefinition() : nullptr;
    // The versus view belongs to a tournament game on the table. With another deal, or no focused
    // event, no view is made and the completion runs at once.
    auto* vs = d && IsCurrentDealTournamentGame() ? InstantiateUnderUIRoot<TavoTimedTourneyVSView>(d->GetVSViewPrefab())
                                                  : nullptr;
    if (!vs) {
        if (onCompletion) onCompletion();
        return;
    }
    vs->node().SetActive(true);
    existingVSView = Ref<Behaviour>(vs);
    SetBannerBlocker(true);
    Ref<Behaviour> shown = existingVSView;
    vs->ShowPlayfieldState([this] { PrepareCustomizationForTournamentGameIfNeeded(); },
                           [this, shown, onCompletion] {
                               if (shown) Destroy(&shown->node());
                               if (existingVSView == shown) existingVSView = {};
                               SetBannerBlocker(false);
                               if (onCompletion) onCompletion();
                           });
}

void TavoTimedTourneyManager::ClearVSBanner(bool ignoreCallbacks) {
    if (!existingVSView) return;
    Ref<Behaviour> vs = std::move(existingVSView);
    existingVSView = {};
    SetBannerBlocker(false);
    if (auto* view = dynamic_cast<TavoTimedTourneyVSView*>(vs.get())) view->ClearAllAnimations(ignoreCallbacks);
    if (vs) Destroy(&vs->node());
}

void TavoTimedTourneyManager::ClearAllBanners(bool ignoreCallbacks) {
    ClearEventBanner(ignoreCallbacks);
    ClearVSBanner(ignoreCallbacks);
}

DateTime TavoTimedTourneyManager::GetReminderFireDate(DateTime now, DateTime nextStart) {
    // Nine in the morning, moved on a day as soon as today's midnight lies before now or before
    // the next start. At 14:00 on the 5th this gives 09:00 on the 6th, and at 07:00 on the 5th it
    // does so too. The same day remains just at midnight sharp, with no later start.
    DateTime fire = now.date().AddHours(9);
    const DateTime midnight = fire.date();
    if (midnight < nextStart || midnight < now) fire = fire.AddDays(1);
    return fire;
}

void TavoTimedTourneyManager::AddEventNotifications(std::vector<KivoNotification>& notifications) {
    TavoDynamicEventManagerBase::AddEventNotifications(notifications);
    // During a tournament game the instance's own reminder to continue takes the place of this
    // one.
    if (IsTournamentGameActive()) return;
    TavoTimedTourneyEventInstance* focused = focusedEvent();
    const bool lookingAtCompleted = focused && focused->GetTypedProgressArchive().IsCompleted();
    if (!IsEngagingWithPastEvents() && !lookingAtCompleted) return;
    const DateTime now = TavoDynamicEventCollectionConfiguration::CurrentServerTime();
    const DateTime fire = GetReminderFireDate(now, GetStartDateOfNextEvent(now));
    // Without a counted placement there is neither a win nor a loss to choose the text by.
    // Placement 0 with a pick of 2 gives "Tavo_TTO_REMINDER_WON_2"; placements 1 and 2 take the
    // lost texts.
    if (lastRewardPlacement == -1) return;
    const bool won = lastRewardPlacement == 0;
    const int pick = ListExtensions::defaultRandom().Range(1, 4);
    const std::string key = Format(won ? "Tavo_TTO_REMINDER_WON_{0}" : "Tavo_TTO_REMINDER_LOST_{0}", pick);
    notifications.push_back(TavoNotificationManager::GenerateNotification(
        int32_t(won ? KivoNotificationManager::KivoRequestCodes::TimedTourneyStartedPreviouslyWon
                    : KivoNotificationManager::KivoRequestCodes::TimedTourneyStartedPreviouslyLost),
        NOTIFICATION_FLAG, TavoNotificationManager::NOTIFICATION_CHANNEL_ID_DYNAMIC_EVENTS, "",
        KivoLocalization::Get(LocKey::TavoKey(key)), "", fire, ""));
}

void TavoTimedTourneyManager::ShowEventStatsPopup(Action onCompletion) {
    // Taken from the schedule and not from an event, so that the statistics open without a
    // tournament in focus.
    Shared<TavoTimedTourneyEventDefinition> d = scheduleDefinition ? scheduleDefinition->eventDefinition : nullptr;
    if (!d) return;
    TavoTimedTourneyAudioHooks::PlayIfSet(d->tourneyAudioHooks.hubStatsButton);
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    auto* popup =
        ui ? ui->InstantiateMultiLayoutUI<TavoTimedTourneyStatsController>(d->eventStatsPopupController) : nullptr;
    if (!popup) return;
    popup->Init(this, std::move(onCompletion));
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "DailyTournamentStatShown", AnalyticsParams());
    ui->ShowView(popup);
    TavoTimedTourneyAudioHooks::PlayIfSet(d->tourneyAudioHooks.statsShown);
}

namespace {
constexpr const char* kExpiredImage = "Message Box Images/img_messagebox_tournament_expired";

std::string Text(std::string_view key) { return KivoLocalization::Get(LocKey::TavoKey(key)); }

// A box with one blue button; `onButton` runs once, when the button is pressed.
void ShowOneButtonBox(const std::string& title, const std::string& body, const std::string& image,
                      const std::string& button, std::function<void()> onButton) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return;
    box->SetTitle(title).SetMainText(body);
    if (!image.empty()) box->SetImage(image);
    box->SetButton1(button, std::move(onButton), KivoMessageBoxController::ButtonColor::Blue);
    box->SetButton2Active(false);
    ui->ShowMessageBox(box);
}
}  // namespace

void TavoTimedTourneyManager::ShowEventExpirationPopup() {
    // Cleared at once, so that the popup is not asked for a second time while it is open.
    needsToShowExpirationPopup = false;
    Shared<TavoTimedTourneyEventDefinition> d = scheduleDefinition ? scheduleDefinition->eventDefinition : nullptr;
    ShowOneButtonBox(
        Text("Tavo_TTO_EXPIRED_TITLE"), Text("Tavo_TTO_EXPIRED_TEXT"), kExpiredImage, Text("Tavo_TTO_EXPIRED_CLOSE"),
        [this, d] {
            if (d) TavoTimedTourneyAudioHooks::PlayIfSet(d->tourneyAudioHooks.expirationCloseButton);
            // The event states are brought up to date first, so the event in focus below may
            // already be the next tournament instead of the expired one.
            AttemptToAddAndUpdateAllEventStates(TavoDynamicEventCollectionConfiguration::CurrentServerTime());
            TavoTimedTourneyEventInstance* focused = focusedEvent();
            // A tournament that can still be played is shown next: in the open hub by setting it
            // up anew, otherwise by a screen of its own.
            if (focused && !focused->GetTypedProgressArchive().IsCompleted()) {
                if (auto* hub = dynamic_cast<TavoTimedTourneyScreenController*>(GetActiveEventScreenController())) {
                    hub->ReinitToShowCurrentEventInstance(this);
                    return;
                }
                focused->ShowEventScreen(TavoTimedTourneyEventDefinition::ENTRY_POINT_LOCATION_EXPIRED_POPUP, {}, {},
                                         true);
                return;
            }
            // With nothing left to play and no deal on the table, the user is led to the leagues
            // hub. A deal that is there is left alone.
            KivoGameLogic* logic = Logic();
            if (logic && !logic->currDealBase())
                if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance(); leagues && leagues->uiManager)
                    leagues->uiManager->ShowLeaguesHubUI();
        });
    if (d) TavoTimedTourneyAudioHooks::PlayIfSet(d->tourneyAudioHooks.expirationShown);
}

void TavoTimedTourneyManager::ShowTournamentCustomizationEnterPopup() {
    ShowOneButtonBox(Text("Tavo_TTO_TABLE_LOOK_ENTER_TITLE"), Text("Tavo_TTO_TABLE_LOOK_ENTER_TEXT"), "",
                     KivoLocalization::Get(LocKey::KivoKey("OK")), {});
}

void TavoTimedTourneyManager::ShowTournamentCustomizationUpdatePopup() {
    ShowOneButtonBox(Text("Tavo_TTO_TABLE_LOOK_UPDATE_TITLE"), Text("Tavo_TTO_TABLE_LOOK_UPDATE_TEXT"), "",
                     KivoLocalization::Get(LocKey::KivoKey("OK")), {});
}

// ---- the play menu's entry

void TavoTimedTourneyManager::DoUpdate(KivoTimeVals timeVals) {
    TavoDynamicEventManagerBase::DoUpdate(timeVals);
    UpdatePlayMenuEntry();
}

void TavoTimedTourneyManager::UpdatePlayMenuEntry() {
    // Asked every frame, mostly with the menu closed: the manager is taken as it stands for this call.
    KivoUIManager* ui = KivoUIManager::current();
    KivoPlayMenuController* menu = ui ? ui->playMenu.get() : nullptr;
    if (!menu || !ui->IsViewDisplayed(menu)) return;
    // The labels are gathered once, when the menu is first seen displayed. Each is stored with its
    // layout, so that later just the label of the displayed layout is rewritten.
    if (!timerLabelsCollected_) {
        timerLabelsCollected_ = true;
        for (const Ref<KivoPlayMenuElements>& element : menu->GetInstancedLayouts())
            if (element)
                for (KivoSimplePlayMenuButton* button : element->GetPlayMenuButtons(PlayMenuButtons::DailyTournament))
                    if (button && button->secondaryLabel)
                        allLayoutsTimerLabels.emplace_back(Ref<Behaviour>(element.get()), button->secondaryLabel);
    }
    auto forEachElement = [menu](const std::function<void(KivoPlayMenuElements&)>& action) {
        for (const Ref<KivoPlayMenuElements>& element : menu->GetInstancedLayouts())
            if (element) action(*element);
    };
    TavoTimedTourneyEventInstance* focused = focusedEvent();
    if (!focused || !IsUserEligibleToAccessEventContentOfType()) {
        forEachElement(
            [](KivoPlayMenuElements& e) { e.SetPlayMenuButtonVisible(PlayMenuButtons::DailyTournament, false); });
        // Forgotten here, so that the entry is set up in full again, listener included, when it
        // next appears.
        lastShownEntryRunning_.reset();
        return;
    }
    const bool running = !focused->GetTypedProgressArchive().IsCompleted();
    // The icon, countdown and listener are set when the tournament goes from running to completed
    // or back, and at the first showing, when the optional is still empty and so differs from
    // both. Other frames just keep the button visible.
    if (lastShownEntryRunning_ != running) {
        lastShownEntryRunning_ = running;
        // MinValue stands for no countdown: a running tournament shows no time, a completed one
        // counts down to its expiration.
        timerLabelsCountdownDate = running ? DateTime::MinValue : focused->GetExpirationDate();
        forEachElement([this, running](KivoPlayMenuElements& e) {
            e.SetPlayMenuButtonVisible(PlayMenuButtons::DailyTournament, true);
            for (KivoSimplePlayMenuButton* button : e.GetPlayMenuButtons(PlayMenuButtons::DailyTournament))
                if (button) button->ToggleSecondaryLabelIcon(!running);
            for (KivoTMPButton* button : e.GetPlayMenuButton(PlayMenuButtons::DailyTournament)) {
                if (!button) continue;
                // Old listeners go first, since this block runs again at a later change and a
                // press would otherwise be handled twice.
                button->onClick.RemoveAllListeners();
                button->onClick.AddListener({button, [this] { OnPlayMenuEntryPressed(); }});
            }
        });
    } else {
        forEachElement(
            [](KivoPlayMenuElements& e) { e.SetPlayMenuButtonVisible(PlayMenuButtons::DailyTournament, true); });
    }
    if (timerLabelsCountdownDate == DateTime::MinValue) return;
    KivoPlayMenuElements* shown = menu->currentlyDisplayedElement();
    const DateTime now = TavoDynamicEventCollectionConfiguration::CurrentServerTimeUtc();
    // The bare time beside the entry's clock, rewritten only when its last unit moves.
    for (auto& [element, label] : allLayoutsTimerLabels)
        if (element.get() == shown && label)
            timerTextUpdater_.TryUpdateTimer(*label, timerLabelsCountdownDate, now, {}, false);
}

void TavoTimedTourneyManager::OnPlayMenuEntryPressed() {
    TavoTimedTourneyEventInstance* focused = focusedEvent();
    if (!focused) return;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Past its scheduled end the event cannot be opened without online access. The user gets the
    // network message, and the play menu stays open.
    if (!TavoDynamicEventCollectionConfiguration::HasAccessToOnlineEvents() &&
        TavoDynamicEventCollectionConfiguration::CurrentServerTime() >=
            focused->GetProgressArchive().scheduledEndDate) {
        if (ui) ui->ShowNetworkNotAvailableMessageBox();
        return;
    }
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    // Decides the entry point, and with it the way back from the event:
    // DoesHubEntryPointReturnToLeaguesHub gives true for "LeagueHubPlayMenu" and false for "Play
    // Menu".
    const bool fromHub = leagues && leagues->uiManager && leagues->uiManager->IsLeaguesHubShowing();
    if (ui) ui->DismissPlayMenu();
    ShowEventScreen(fromHub ? TavoTimedTourneyEventDefinition::ENTRY_POINT_LOCATION_LEAGUES_MENU_BUTTON
                            : TavoTimedTourneyEventDefinition::ENTRY_POINT_LOCATION_PLAY_MENU,
                    {});
}
