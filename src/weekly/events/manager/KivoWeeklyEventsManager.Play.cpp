// The objective in play: the header shows it, the game's moments judge it, and a failure replays
// the deal once before trading it for an easy one.
#include "weekly/events/manager/KivoWeeklyEventsManager.h"
#include "ads/KivoAdManager.h"
#include "ads/rewarded/KivoIAdEventParams.h"
#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/hints/KivoHintManager.h"
#include "cardtable/input/KivoTouchInputManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/KivoGameLogicState.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "events/framework/maps/screens/KivoSagaMapScreenController.h"
#include "events/framework/maps/world/KivoSagaMapWorldSpaceController.h"
#include "goals/objective/KivoObjectiveGoal.h"
#include "goals/objective/KivoObjectiveHeaderTheme.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoHeaderController.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"
#include "weekly/events/data/KivoWeeklyEventDefinition.h"
#include "weekly/events/texts/KivoWeeklyEventsTexts.h"
#include "weekly/events/ui/KivoWeeklyEventsPlayfieldButtonController.h"

namespace {
using DealType = KivoDealBase::Type;

// Looked up afresh on each call and null while there is no game manager, so callers test the
// result.
KivoGameLogic* Logic() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return game ? game->gameLogicBase() : nullptr;
}

// Accepts null and answers false at the first missing link. A true result therefore also proves
// that logic is not null, which callers rely on when they use it right after.
bool IsWeeklyDeal(KivoGameLogic* logic) {
    KivoGameLogicState* state = logic ? logic->logicStateBase() : nullptr;
    Shared<KivoDealBase> deal = state ? state->currDealBase() : nullptr;
    return deal && deal->type == DealType::WeeklyEvent;
}

KivoHeaderController* Header() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    return ui ? ui->inGameHeader.get() : nullptr;
}

// Gives a plain pointer that does not keep the goal alive. Fetch it again after anything that may
// replace the objective, as ReplayOrEaseDealObjective does.
KivoObjectiveGoal* GoalOf(const std::unique_ptr<KivoDealObjective>& objective) {
    return objective ? objective->backingGoal.get() : nullptr;
}
}  // namespace

void KivoWeeklyEventsManager::ReplaceDealNumberIfNeeded(KivoDealObjective& objective) {
    bool replaced = false;
    auto replacement = ReplaceDealObjectiveIfNeeded(objective, replaced);
    // Only the deal number is taken over. Where the replacement was a whole objective in JSON, its
    // goal and stat values are left aside.
    if (replaced && replacement) objective.dealNumber = replacement->dealNumber;
}

void KivoWeeklyEventsManager::ReInitializeWeeklyEventObjectivesWithNewData(bool forceRefreshEvent) {
    // The lists are reloaded first, so that whatever is picked from here on comes from the new
    // data. A weekly deal already on the table is then judged again, with the flag saying that no
    // move caused it.
    LoadDealObjectives();
    RefreshEventIfNeeded(forceRefreshEvent);
    if (IsWeeklyDeal(Logic())) EvaluateDealObjective(true);
}

// ---- the header

void KivoWeeklyEventsManager::InitializeUIForCurrentDealObjective() {
    // Can be called at any time: without a goal or a header it does nothing. It draws from
    // currentDealObjective and its goal, so callers put both in place first.
    KivoObjectiveGoal* goal = GoalOf(currentDealObjective);
    KivoHeaderController* header = Header();
    if (!goal || !header) return;
    header->ConfigureObjectiveDisplay(*goal, KivoObjectiveHeaderElements::ObjectiveHeaderType::Normal,
                                      HasCompletedDealObjective());
    header->UpdateObjectiveProgressDisplay(*goal);
    Shared<KivoWeeklyEventDefinition> definition = GetCurrentEventDefinition();
    // The event's own theme wins, and the default serves an event without a definition or without
    // a theme. With neither, the decoration images stay as they were, while the objective and its
    // progress are already shown.
    Shared<KivoObjectiveHeaderTheme> theme =
        definition && definition->GetHeaderTheme() ? definition->GetHeaderTheme() : defaultHeaderTheme;
    if (!theme) {
        KivoLogger::LogError(
            "No header theme assigned for active event.One can be assigned per-event on the corresponding weekly "
            "event definition or a single theme can be applied to all events on the weekly events manager.");
    } else {
        header->SetObjectiveDecorationImages(theme->headerDecorationLeft(), theme->headerDecorationRight());
    }
    if (Ref<KivoUIManager> ui = KivoUIManager::instance(); ui && ui->weeklyEventsPlayfieldButton)
        ui->weeklyEventsPlayfieldButton->UpdateEventBadge(definition);
}

// ---- judging

bool KivoWeeklyEventsManager::ShouldEvaluateDealObjective() {
    KivoGameLogic* logic = Logic();
    // The order matters: IsWeeklyDeal rejects a null logic before the two calls on it. Watching a
    // replay of a game is left out, so it cannot move the objective's progress.
    return currentDealObjective && IsWeeklyDeal(logic) && logic->IsGameInProgress() && !logic->IsGameBeingReplayed();
}

void KivoWeeklyEventsManager::EvaluateDealObjective(bool notTriggeredByMove) {
    if (!ShouldEvaluateDealObjective()) return;
    KivoObjectiveGoal* goal = GoalOf(currentDealObjective);
    // Nothing to judge without a goal: the objective's template is missing from the data.
    if (!goal) return;
    KivoGameLogic* logic = Logic();
    // The goal takes in the table first; the header, the failure test and the reachability test
    // below all read the result.
    goal->ProcessCurrentGameState(logic, notTriggeredByMove);
    if (KivoHeaderController* header = Header()) header->UpdateObjectiveProgressDisplay(*goal);
    // A failed stat ends the game at once, and returning here keeps the soft fail popup from
    // coming up over a lost game.
    if (goal->AreAnyStatsFailed()) {
        logic->LoseGame(false);
        return;
    }
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // An objective out of reach does not end the game, it only brings up the popup. That waits
    // while another view is open, and a later evaluation can still show it.
    if (!goal->CanBeAchievedThisDeal(logic) && ui && !ui->IsViewDisplayed()) ui->ShowWeeklyEventSoftFailPopup();
}

// Passes on only cards that now show their front, and only during a weekly deal. Judging the
// outcome is left to EvaluateDealObjective.
void KivoWeeklyEventsManager::OnCardFlipped(KivoCard& card) {
    KivoGameLogic* logic = Logic();
    KivoObjectiveGoal* goal = GoalOf(currentDealObjective);
    if (!goal || !IsWeeklyDeal(logic) || card.sideShown() != KivoCard::Side::Front) return;
    goal->OnCardRevealed(logic, &card);
}

// Without a goal nothing stands in the way of finishing automatically. An objective that can no
// longer be met blocks it, and so does a goal on the exception list. Goals are matched by goalID
// and not by pointer, so the backing goal need not be the same object as the listed one.
bool KivoWeeklyEventsManager::ShouldAutoCompleteForCurrDealObjective() {
    KivoObjectiveGoal* goal = GoalOf(currentDealObjective);
    if (!goal) return true;
    if (!goal->CanBeAchievedThisDeal(Logic())) return false;
    if (weeklyEventsData)
        for (const Shared<KivoObjectiveGoal>& without : weeklyEventsData->objectiveGoalsWithoutAutoComplete)
            if (without && without->goalID() == goal->goalID()) return false;
    return true;
}

// With no goal to spoil, any card may be played quickly; otherwise the goal decides for each card.
bool KivoWeeklyEventsManager::ShouldQuickPlayForCurrDealObjective(KivoGameLogic* gameLogic, KivoCard* nextCard) {
    KivoObjectiveGoal* goal = GoalOf(currentDealObjective);
    return goal ? goal->IsCardEligibleForQuickPlay(gameLogic, nextCard) : true;
}

// True only between meeting the goal and receiving its reward. Once the state moves to Awarded
// this turns false and HasCompletedCurrentEventDeal takes over.
bool KivoWeeklyEventsManager::HasCompletedDealObjective() const {
    KivoObjectiveGoal* goal = GoalOf(currentDealObjective);
    return goal && goal->currentGoalState() == KivoGoal::GoalState::Achieved;
}

bool KivoWeeklyEventsManager::HasCompletedCurrentEventDeal() const {
    KivoObjectiveGoal* goal = GoalOf(currentDealObjective);
    return goal && goal->currentGoalState() == KivoGoal::GoalState::Awarded;
}

// Once the reward is given, dealsCompleted already counts this deal. With dealsCompleted at 3, an
// objective in progress has index 3, while one just awarded has index 2.
int32_t KivoWeeklyEventsManager::GetCurrDealObjectiveIndex() const {
    return HasCompletedCurrentEventDeal() ? dealsCompleted - 1 : dealsCompleted;
}

// ---- failure and retry

void KivoWeeklyEventsManager::OnDealObjectiveFailed() {
    // The progress is cleared before the header is drawn, so the header shows the objective from
    // its start, and the game is lost last.
    ResetDealObjectiveProgress();
    InitializeUIForCurrentDealObjective();
    if (KivoGameLogic* logic = Logic()) logic->LoseGame(false);
}

bool KivoWeeklyEventsManager::EvaluateDealObjectiveOnGameWon() {
    KivoObjectiveGoal* goal = GoalOf(currentDealObjective);
    // Without its goal's template the objective asks nothing beyond the win.
    if (!goal) return true;
    KivoGameLogic* logic = Logic();
    // A goal met earlier in the game stays met; one judged only at the game's end is judged now.
    if (logic && !logic->IsGameBeingReplayed() && goal->currentGoalState() == KivoGoal::GoalState::InProgress) {
        goal->ProcessGameWon(logic);
        if (KivoHeaderController* header = Header()) header->UpdateObjectiveProgressDisplay(*goal);
    }
    // During a replay the judging above is skipped, and the answer is the state the goal already
    // had.
    return HasCompletedDealObjective();
}

void KivoWeeklyEventsManager::OnDealObjectiveNotMetAtGameEnd() {
    // The next try starts from nothing: a win that a progressive stat locked in must not carry over,
    // nor a goal met in a game that was lost, which would leave the retry nothing to replay.
    ResetDealObjectiveProgress();
    if (KivoObjectiveGoal* goal = GoalOf(currentDealObjective);
        goal && goal->currentGoalState() == KivoGoal::GoalState::Achieved)
        goal->setCurrentGoalState(KivoGoal::GoalState::InProgress);
    // The table is emptied before the popup opens, so the failed deal does not remain under it.
    // levelDeal survives this, which lets a retry deal the same cards.
    ClearCurrDeal();
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowWeeklyEventDealObjectiveFailedPopup();
}

// Progress is dropped for any new deal, but the header is rebuilt here only when the same deal
// comes again. DealWeeklyDeal does it for a deal it makes itself.
void KivoWeeklyEventsManager::OnEventDealReset(bool isReplayingSameDeal) {
    ResetDealObjectiveProgress();
    if (!isReplayingSameDeal) return;
    InitializeUIForCurrentDealObjective();
    if (ShouldHideToolbarToShowHeaderObjective())
        if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->SetToolbarShowing(false);
}

// Returns the table to its state between games. A group of cards still being touched is released
// before the stacks are emptied, so that no touch goes on with cards that have left the table.
void KivoWeeklyEventsManager::ClearCurrDeal() {
    KivoGameLogic* logic = Logic();
    if (!logic) return;
    if (KivoHintManager* hints = logic->hintManagerBase()) hints->ClearHints();
    if (KivoGameLogicState* state = logic->logicStateBase()) state->ResetToBeginning();
    if (Ref<KivoTouchInputManager> touch = KivoTouchInputManager::instance()) touch->CancelTouchingCardGroup();
    for (KivoCardStack* stack : logic->allStacks())
        if (stack) stack->RemoveAllCards();
    logic->StopAutoComplete();
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->SetUIForAfterGame();
}

// Decides what follows a failed game. If REPLAYS_REQUIRED_FOR_EASING is 1, the first failure finds
// the counter at 0, deals the level again and raises it to 1. The second failure trades the
// objective for an easy one and sets the counter back to 0.
void KivoWeeklyEventsManager::ReplayOrEaseDealObjective() {
    KivoGameLogic* logic = Logic();
    if (!logic) return;
    KivoObjectiveGoal* goal = GoalOf(currentDealObjective);
    // No weekly objective is being played, so the same deal is dealt as an ordinary one. Changing
    // its type makes IsWeeklyDeal false, which keeps the weekly judging away from that game.
    if (!goal || goal->currentGoalState() != KivoGoal::GoalState::InProgress || !eventStarted) {
        KivoGameLogicState* state = logic->logicStateBase();
        Shared<KivoDealBase> deal = state ? state->currDealBase() : nullptr;
        if (deal) deal->type = DealType::Random;
        logic->DealGame(deal, true);
        return;
    }
    if (numReplaysOfCurrentObjective < REPLAYS_REQUIRED_FOR_EASING) {
        // AttemptReplaceDealObjectiveInProgress has already dealt when it returns true. The level
        // is dealt again only on false, so there is one deal in either case.
        if (!AttemptReplaceDealObjectiveInProgress()) DealLevelAgain();
        ++numReplaysOfCurrentObjective;
    } else {
        // With no easy list the objective stays and its deal is replayed.
        if (std::unique_ptr<KivoDealObjective> easy = GetEasyDealObjective()) {
            // The goal must be in place and in progress before DealWeeklyDeal, which draws the
            // header from the current objective.
            easy->RetrieveBackingGoal(true);
            if (easy->backingGoal) easy->backingGoal->setCurrentGoalState(KivoGoal::GoalState::InProgress);
            currentDealObjective = std::move(easy);
            DealWeeklyDeal();
        } else {
            DealLevelAgain();
        }
        // Also reset when no easy objective was found, so the following failure counts as a first
        // one again.
        numReplaysOfCurrentObjective = 0;
    }
    // The goal is fetched again because the objective may have been exchanged above, and the
    // earlier pointer may belong to the old one.
    if (KivoObjectiveGoal* now = GoalOf(currentDealObjective))
        if (KivoHeaderController* header = Header()) header->UpdateObjectiveProgressDisplay(*now);
    // The deal again came over the header of the game that failed: it shows the objective, as a new deal does.
    InitializeUIForCurrentDealObjective();
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowDealBasedHeaderContent();
    OnWeeklyEventGameDealt();
}

// False means that nothing was changed and nothing dealt, so the caller still has to deal. True
// means that the new objective is in place and its deal is on the table.
bool KivoWeeklyEventsManager::AttemptReplaceDealObjectiveInProgress() {
    if (!currentDealObjective) return false;
    bool replaced = false;
    std::unique_ptr<KivoDealObjective> replacement = ReplaceDealObjectiveIfNeeded(*currentDealObjective, replaced);
    if (!replaced) return false;
    replacement->RetrieveBackingGoal(true);
    // Only the state carries over, not the progress of the stats. It has to be copied before the
    // move below, which destroys the old objective.
    if (replacement->backingGoal && currentDealObjective->backingGoal)
        replacement->backingGoal->setCurrentGoalState(currentDealObjective->backingGoal->currentGoalState());
    currentDealObjective = std::move(replacement);
    DealWeeklyDeal();
    OnWeeklyEventGameDealt();
    return true;
}

void KivoWeeklyEventsManager::OnWeeklyEventGameDealt() {
    // May run twice for one deal, as when ReplayOrEaseDealObjective calls it after a replacement
    // that already did. The flags just take the same values again, and the end date is set only
    // while it is unset, so later deals do not extend the tutorial.
    eventStarted = true;
    shouldShowNewEventPopupForCurrEvent = false;
    // The tutorial lasts to the end of the week it is first played in.
    if (tutorialEndDate == DateTime()) tutorialEndDate = GetNextRefreshDate();
}

void KivoWeeklyEventsManager::DealNextWeeklyEventsGame() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // The map closes before the tests, so the player returns to the table even when no new game is
    // dealt. A weekly game in progress is left running and simply continues.
    if (ui) ui->DismissSagaMap();
    KivoGameLogic* logic = Logic();
    if (!logic || eventCompleted()) return;
    if (IsWeeklyDeal(logic) && logic->IsGameInProgress()) return;
    DealWeeklyDeal();
    OnWeeklyEventGameDealt();
}

bool KivoWeeklyEventsManager::IsHighestUnlockedLevelBlocked() const {
    // Without a map controller nothing counts as blocked, and play goes on without an ad.
    return sagaMapWorldSpaceController && sagaMapWorldSpaceController->IsLevelBlocked(highestUnlockedLevel());
}

// Has three outcomes. A completed event leads to the play menu, an open level is dealt at once,
// and a blocked one needs a rewarded video first. Without an ad manager a blocked level stays
// blocked and nothing happens.
void KivoWeeklyEventsManager::PlayNextLevelOnSagaMap(bool playFromBlockerPrompt) {
    if (Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance())
        KivoAudioHookExtensions::PlayNullCheck(&hooks->sagaMapPlayButton);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (eventCompleted()) {
        if (ui) {
            ui->DismissSagaMap();
            ui->ShowPlayMenu();
            ui->SetHUDButtonInteraction(true);
            if (ui->inGameHeader)
                ui->inGameHeader->SetHeaderContentMode(KivoHeaderController::HeaderContentMode::Stats);
        }
        return;
    }
    if (!IsHighestUnlockedLevelBlocked()) {
        if (ui) ui->DismissPlayMenu();
        DealNextWeeklyEventsGame();
        return;
    }
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    if (!ads) return;
    // Only the first request of a showing may pass while an earlier ad is still settling.
    if (!isWatchingBlockerRVFirstTime && ads->IsAdDisplayOrRewardProcessing()) return;
    // The reward arrives later through a callback, by which time the manager may be gone, so the
    // callback holds a Ref and tests it.
    Ref<KivoWeeklyEventsManager> self(this);
    ads->DisplayRewardedVideo(
        nullptr,
        [self] {
            if (self) self->OnAdRewardedPlayLevel();
        },
        nullptr, nullptr,
        std::make_shared<KivoRewardedAdEventParams>(
            playFromBlockerPrompt ? "object_event_more_deals_prompt" : "object_event_level_start",
            "free_object_event_deals", currentBlockerLevelDistance));
    // Cleared only after a request has gone out. From then on a further request is refused while
    // an ad or its reward is still being processed.
    isWatchingBlockerRVFirstTime = false;
}

// Input goes off here and comes back only in proceed, so each way out of this method has to lead
// there. It is either called directly or handed to UnblockLevel as the callback.
void KivoWeeklyEventsManager::OnAdRewardedPlayLevel() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (ui) {
        ui->DisableInput();
        if (ui->IsSagaMapEnabled()) ui->sagaMapController->SetPlayButtonEnabled(false, false);
    }
    Ref<KivoWeeklyEventsManager> self(this);
    auto proceed = [self] {
        // The manager is looked up again because proceed may run later than this method. Input is
        // restored first, so it comes back even if the map has been closed meanwhile, in which
        // case no game is dealt.
        Ref<KivoUIManager> now = KivoUIManager::instance();
        if (!now) return;
        now->EnableInput();
        if (!now->IsSagaMapEnabled() || !self) return;
        now->sagaMapController->SetPlayButtonEnabled(true, !self->eventCompleted());
        self->DealNextWeeklyEventsGame();
    };
    KivoSagaMapWorldSpaceController* map = sagaMapWorldSpaceController.get();
    // The blocker is not on the player's level, so there is nothing to unblock and play starts
    // directly.
    if (!map || map->GetBlockerLevel() != highestUnlockedLevel()) {
        proceed();
        return;
    }
    map->UnblockLevel({this, proceed});
}

// ---- the level map

void KivoWeeklyEventsManager::OnSagaMapNodeClicked(int32_t levelClicked) {
    // Only the level to be played next responds. With level 7 as the highest unlocked, a click on
    // 6 or 8 does nothing.
    if (levelClicked != highestUnlockedLevel()) return;
    // Read once, so that the logged value and the branch below agree.
    const bool blocked = IsHighestUnlockedLevelBlocked();
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "ClickedObjectiveEventCurrentLevelNode",
                                   "parameter_if_has_rv_icon", std::string(blocked ? "True" : "False"));
    if (KivoGameLogic* logic = Logic()) logic->SetLastKnownEntryPoint("CurrentActiveLevelNode");
    if (blocked) {
        if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowWeeklyEventSagaMapBlockerPopup(levelClicked);
    } else {
        PlayNextLevelOnSagaMap(false);
    }
}

void KivoWeeklyEventsManager::OnSagaMapBlockerLevelUpdated() {
    using namespace kivo_weekly_events_texts;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoSagaMapScreenController* screen = ui ? ui->sagaMapController.get() : nullptr;
    if (!screen) return;
    // A completed event is never shown as blocked, whatever the map says. The texts below follow
    // the same order: completed, then blocked, then the number of the level to play.
    const bool blocked = !eventCompleted() && IsHighestUnlockedLevelBlocked();
    std::string text;
    if (eventCompleted())
        text = KivoLocalization::Get(MAP_PLAY_COMPLETED);
    else if (blocked)
        text = KivoLocalization::Get(MAP_PLAY_BLOCKED);
    else
        text = KivoLocalization::Get(MAP_PLAY_LEVEL, highestUnlockedLevel());
    screen->UpdatePlayButtonText(text, blocked);
}

void KivoWeeklyEventsManager::TransitionSagaMapFromLastLevelToCurrentLevel(Delegate<void()> onComplete) {
    // The callback still runs when there is no map to animate, because the caller may be waiting
    // for it to continue.
    if (!sagaMapWorldSpaceController) {
        DelegateExtensions::InvokeNullCheck(onComplete);
        return;
    }
    sagaMapWorldSpaceController->TransitionFromLastLevelToCurrentLevel(
        {this, [onComplete] { DelegateExtensions::InvokeNullCheck(onComplete); }});
}

// Tries three sources in order: the deal remembered by DealWeeklyDeal, a fresh weekly deal for the
// current objective, and last the deal the game state holds.
void KivoWeeklyEventsManager::DealLevelAgain() {
    KivoGameLogic* logic = Logic();
    if (!logic) return;
    if (levelDeal) {
        logic->DealGame(levelDeal, true);
        return;
    }
    // The level was dealt before the app last started, and the table holds the deal of the game's last
    // round: the objective, saved, names the level's deal, which the game deals afresh.
    if (weeklyDealDealer && currentDealObjective) {
        DealWeeklyDeal();
        return;
    }
    KivoGameLogicState* state = logic->logicStateBase();
    logic->DealGame(state ? state->currDealBase() : nullptr, true);
}

void KivoWeeklyEventsManager::DealWeeklyDeal() {
    KivoGameLogic* logic = Logic();
    if (!logic) return;
    logic->DealWeeklyEventGame();
    KivoGameLogicState* state = logic->logicStateBase();
    // Remembers the deal only if the table really holds a weekly one. Otherwise levelDeal is
    // emptied, so that DealLevelAgain cannot bring back the deal of an earlier level.
    levelDeal = IsWeeklyDeal(logic) && state ? state->currDealBase() : nullptr;
    // The header chose its content while the game before was still current: without choosing again
    // the week's deal would show that game's stats in place of its objective.
    InitializeUIForCurrentDealObjective();
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowDealBasedHeaderContent();
}

// ---- texts

std::string KivoWeeklyEventsManager::GetDealObjectiveText() {
    KivoObjectiveGoal* goal = GoalOf(currentDealObjective);
    if (!goal) {
        KivoLogger::LogError("GetDealObjectiveText() called with null deal objective.");
        return {};
    }
    return goal->GetGoalDisplayDescription(false);
}

std::string KivoWeeklyEventsManager::GetNextDealObjectiveText() {
    // When no next objective is held, as on the last deal of the event, the text of the current
    // one is used.
    if (KivoObjectiveGoal* next = GoalOf(nextDealObjective)) return next->GetGoalDisplayDescription(false);
    return GetDealObjectiveText();
}

std::string KivoWeeklyEventsManager::GetSoftFailPopupDealObjectiveDescription() {
    using namespace kivo_weekly_events_texts;
    KivoGameLogic* logic = Logic();
    // Running out of moves is the more specific reason and comes first. Without a game logic the
    // answer is that the objective is out of reach.
    return KivoLocalization::Get(logic && logic->IsOutOfMoves() ? SOFT_FAIL_NO_MOVES : SOFT_FAIL_OUT_OF_REACH);
}

std::string KivoWeeklyEventsManager::GetDealObjectiveSoftFailPopupBodyText() {
    using namespace kivo_weekly_events_texts;
    KivoGameLogic* logic = Logic();
    const std::string description = GetSoftFailPopupDealObjectiveDescription();
    // With no moves left the description stands alone. Otherwise the body is the objective on one
    // line, then the reason and a hint on the next.
    if (logic && logic->IsOutOfMoves()) return description;
    // The hint tells the player what a retry will bring, so its comparison has to stay the same as
    // the one in ReplayOrEaseDealObjective. Changing one alone would announce a replay where an
    // easier objective follows, or the reverse.
    return GetDealObjectiveText() + "\n" + description + " " +
           KivoLocalization::Get(numReplaysOfCurrentObjective < REPLAYS_REQUIRED_FOR_EASING ? SOFT_FAIL_REPLAY_HINT
                                                                                            : SOFT_FAIL_EASIER_HINT);
}

// The game logic supplies the label, so without one the result is an empty string.
std::string KivoWeeklyEventsManager::FormatSuitToHeaderLabel(int32_t suit) {
    KivoGameLogic* logic = Logic();
    return logic ? logic->FormatSuitToTMPLabel(KivoCard::Suit(suit)) : std::string();
}
