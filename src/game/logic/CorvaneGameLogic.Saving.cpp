// Saving a game in progress as one record, loading it back, and resuming the round by replaying
// its bids and card moves through the rules model.
#include "game/logic/CorvaneGameLogic.h"
#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/playfield/KivoPlayfield.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "game/avatars/CorvaneAvatarManager.h"
#include "game/hints/CorvaneHintManager.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/logic/CorvaneGameLogicSupport.h"
#include "game/logic/CorvaneGameSerializedData.h"
#include "game/logic/CorvaneGameState.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneScore.h"
#include "game/logic/CorvaneTeam.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneUtil.h"
#include "game/seats/CorvaneMatchmakingAnimationSequence.h"
#include "game/seats/CorvanePlayerBubble.h"
#include "game/seats/CorvanePlayerHUD.h"
#include "game/seats/CorvaneTeamScoreBox.h"
#include "game/stats/CorvaneStatistics.h"
#include "game/table/CorvaneBackgroundDecal.h"
#include "game/table/CorvaneHandCardStack.h"
#include "game/table/CorvanePlayfield.h"
#include "game/ui/CorvaneUIManager.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/rematch/TavoLeaguesRematchManager.h"
#include "social/emotes/TavoEmoteMenu.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/menus/KivoToolbarController.h"
#include "util/localization/KivoLocalization.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"
#include "weekly/events/objectives/KivoDealObjective.h"

namespace {
void RefreshUndoAndDealButtons() {
    corvane_logic::RefreshUndoButton();
    if (auto ui = KivoUIManager::instance()) {
        ui->ShowDealBasedToolbarButtons();
        // The header chose its content before the saved deal was current: an event's deal taken up
        // again would keep the stats in place of its objective.
        ui->ShowDealBasedHeaderContent();
    }
}

// Without a game manager the answer is false, so callers treat the install as an ordinary one. On
// a fresh install the resume event is not logged and no round results are shown between rounds.
bool IsFreshInstall() {
    auto gm = KivoGameManagerBase::instance();
    return gm && gm->isFreshInstall;
}

// Analytics receives its flags as these capitalised words, so changing the spelling changes the
// values that get logged.
std::string TrueFalse(bool value) { return value ? "True" : "False"; }

// A weekly level's game that ended without counting, in the week it was played.
bool IsWeeklyGameOverToPlayAgain(const CorvaneDeal* deal) {
    // The availability check has to come before the manager is fetched, because the instance is
    // dereferenced below without a null test. A missing deal, or one of another type, also ends
    // here.
    if (!deal || deal->type != KivoDealBase::Type::WeeklyEvent || !KivoWeeklyEventsManager::IsFeatureAvailable())
        return false;
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    // All three must hold: an objective is loaded, its deal has not been completed, and the
    // refresh time still lies ahead. The comparison is strict, so at the exact moment of the
    // refresh the level is no longer offered again.
    return weekly->currentDealObjective && !weekly->HasCompletedCurrentEventDeal() &&
           KivoDateTime::Now() < weekly->nextEventRefreshTime;
}
}  // namespace

// Lends out the pointer while savedGameState keeps ownership. Loading another record replaces that
// member, so callers should not hold on to the result; it is null when the record carried no
// running game.
KivoGameState* CorvaneGameLogic::savedGameStateBase() const { return savedGameState.get(); }

// Writes the base class's data first, then the game record, the hints and the loose counters and
// popup flags. LoadMyData reads the same keys back, so a key added here needs a matching read
// there with a sensible default.
void CorvaneGameLogic::SaveMyData(KivoIStorageWriter& writer) {
    TavoGameLogic::SaveMyData(writer);
    // An interrupted online game is never resumed from here: the online manager rejoins its room.
    Shared<CorvaneGameSerializedData> record;
    // The online branch writes a record holding nothing but a logic state marked as forfeited.
    // When it is loaded, LoadGameIntoAppFromSerializedData sees the flag, clears the table and
    // returns false, so no round is rebuilt from it.
    if (IsPlayingOnline()) {
        record = MakeShared<CorvaneGameSerializedData>();
        record->logicState = MakeShared<CorvaneGameLogicState>();
        record->logicState->isCurrentGameInForfeitedState = true;
    } else {
        record = CreateSerializedDataFromCurrentState();
    }
    record->SaveMyData(writer, CorvaneGameSerializedData::GetNormalKeys());
    // Kept because ResumeGameFromSerializedData looks at the deal in this record, not only at the
    // record it is handed.
    lastSerializedActiveGameData = record;
    if (hintManager) hintManager->SaveMyData(writer);
    writer.SetInt(CURRENT_DEALS_BELOW_THRESHOLD_KEY, currentDealsInARowBelowThreshold);
    writer.SetInt(NEXT_TUTORIAL_DEAL_INDEX_KEY, nextTutorialDealIndex);
    writer.SetBool(NEEDS_TO_SEE_HARD_MODE_POPUP_KEY, needsToSeeHardModePopup);
    writer.SetBool(NEEDS_TO_SEE_HARD_MODE_FOLLOWUP_POPUP_KEY, needsToSeeHardModeFollowupPopup);
    writer.SetBool(NEED_TO_SEE_LEAGUES_MODE_POPUP_KEY, needsToSeeLeaguesModePopup);
    writer.SetBool(NEED_TO_SEE_ONLINE_MODE_POPUP_KEY, needsToSeeOnlineModePopup);
}

// Restores members only and puts no round on the table; the replay happens later, in
// ResumeGameFromSerializedData. The record is stored before it is unpacked, so both the raw record
// and the live members are available by then.
void CorvaneGameLogic::LoadMyData(KivoIStorageReader& reader) {
    TavoGameLogic::LoadMyData(reader);
    auto record = MakeShared<CorvaneGameSerializedData>();
    record->LoadMyData(reader, CorvaneGameSerializedData::GetNormalKeys());
    lastSerializedActiveGameData = record;
    PopulateCurrentStateFromSerializedData(*record);
    // A new manager is built on each load so that hints from an earlier state cannot linger, and
    // it must exist before its own data can be read into it.
    hintManager = MakeShared<CorvaneHintManager>(hintGlowMaterial);
    hintManager->LoadMyData(reader);
    currentDealsInARowBelowThreshold = reader.GetInt(CURRENT_DEALS_BELOW_THRESHOLD_KEY, 0);
    nextTutorialDealIndex = reader.GetInt(NEXT_TUTORIAL_DEAL_INDEX_KEY, 0);
    // The defaults apply to saves that lack these keys: the hard mode, leagues and online popups
    // count as still to be seen, while the follow-up popup stays off until something sets it.
    needsToSeeHardModePopup = reader.GetBool(NEEDS_TO_SEE_HARD_MODE_POPUP_KEY, true);
    needsToSeeHardModeFollowupPopup = reader.GetBool(NEEDS_TO_SEE_HARD_MODE_FOLLOWUP_POPUP_KEY, false);
    needsToSeeLeaguesModePopup = reader.GetBool(NEED_TO_SEE_LEAGUES_MODE_POPUP_KEY, true);
    needsToSeeOnlineModePopup = reader.GetBool(NEED_TO_SEE_ONLINE_MODE_POPUP_KEY, true);
}

void CorvaneGameLogic::LoadStatistics(KivoIStorageReader& reader) {
    statistics = CorvaneStatistics::CreateStatisticsManager();
    statistics->LoadMyData(reader);
}

// Rebuilds the speech bubbles for bids already made. A resume during bidding calls it twice: once
// for every seat while the table is restored, then two frames later with onlyHidden set, which
// leaves alone any seat whose bubble is still on screen. It does nothing without an emote manager
// or a round.
void CorvaneGameLogic::ShowResumedBidBubbles(bool onlyHidden) {
    auto* emotes = CorvaneEmoteManager::gameInstance();
    CorvaneModelRound* r = round();
    if (!emotes || !r) return;
    auto text = [](uint32_t keyHash) {
        return KivoLocalization::GetTranslatedValue(static_cast<LocKey::Game>(static_cast<int32_t>(keyHash)));
    };
    int bidsLeft = 0;
    for (int i = 0; i < 4; ++i)
        if (auto player = GetModelForPlayerIndex(i))
            bidsLeft += (player->corvaneBid.bidOne != -1) + (player->corvaneBid.bidTwo != -1);
    // Counting down from the bids made, the last seats to have bid twice show their second bid.
    for (int i = 0; i < 4; ++i, --bidsLeft) {
        auto player = GetModelForPlayerIndex(i);
        if (!player) continue;
        const bool roundTwo = bidsLeft > 3;
        const int bid = roundTwo ? player->corvaneBid.bidTwo : player->corvaneBid.bidOne;
        if (bid == -1) continue;
        if (onlyHidden && emotes->playerBubblesController)
            if (CorvanePlayerBubble* shown = emotes->playerBubblesController->GetActiveBubble(i);
                shown && shown->IsVisible())
                continue;
        if (bid == 0) {
            emotes->MakeBidBubbleTextRequest(i, text(0x1d79ac0a), false, 0);
        } else if (roundTwo) {
            emotes->MakeBidBubbleTextRequest(
                i, Format(text(0x086b7d85), FormatSuitToTMPLabel(r->currentTrumpSuit, true)), true, 0);
        } else {
            // A first-round bid can only accept the suit of the turned-up card, so the bubble
            // takes its suit from there instead of from the bid; suit 0 stands in when there is no
            // such card.
            auto up = r->GetUpcard();
            const int suit = up ? static_cast<int>(up->suit) : 0;
            emotes->MakeBidBubbleTextRequest(i, Format(text(0xb3d66744), FormatSuitToTMPLabel(suit, true)), true, 0);
        }
    }
    // The requests above are only scheduled, so this call makes them appear at once instead of
    // waiting their turn.
    emotes->ImmediatelyShowAllScheduledBids();
}

// Gathers the live state into one record, for normal saves and for suspended league games alike.
// It hands over the shared objects themselves, not a frozen picture, so later changes to a player
// or to the logic state also show through the record.
Shared<CorvaneGameSerializedData> CorvaneGameLogic::CreateSerializedDataFromCurrentState() {
    auto record = MakeShared<CorvaneGameSerializedData>();
    record->players.assign(players.begin(), players.end());
    record->teams.assign(teams.begin(), teams.end());
    // Four empty seats are saved as an empty list. PopulateCurrentStateFromSerializedData reads a
    // list that is too short as null seats, so both forms load to the same result.
    if (std::all_of(players.begin(), players.end(), [](const auto& p) { return !p; })) record->players.clear();
    if (std::all_of(teams.begin(), teams.end(), [](const auto& t) { return !t; })) record->teams.clear();
    record->score = score;
    CorvaneGameLogicState* active = logicState();
    record->currDeal = active ? active->currDeal : nullptr;
    record->logicState = playerLogicState;
    // The card state is generated only while a game is in progress. Otherwise gameState stays
    // null, which LoadModelAndPlayfieldForResume later takes to mean that there is nothing to
    // replay.
    if (playerLogicState && playerLogicState->gameInProgress)
        record->gameState = CorvaneGameState::GenerateFromCurrGame(
            this, playerLogicState->currDeal, &playerLogicState->moveDataStack, &playerLogicState->totalMovesDataStack);
    record->currentDealDifficulty = static_cast<int>(currentDealDifficulty);
    record->playedEmoteForHumanLeadPartnerVoidSuit = playedEmoteForHumanLeadPartnerVoidSuit;
    record->playedEmoteForPartnerLeadHumanVoidSuit = playedEmoteForPartnerLeadHumanVoidSuit;
    return record;
}

// Gives a suspended league game the same record as a normal save, which is why
// ResumeSuspendedLeaguesGame can cast it back and send it through the ordinary resume path.
Shared<TavoSuspendedGame::TavoISuspendedGameData> CorvaneGameLogic::GetSerializationData() {
    return CreateSerializedDataFromCurrentState();
}

// Copies a record over the live members without touching the rules model. Seats and teams beyond
// the end of the saved lists become null, so code that runs after this has to test players[i]
// before using it.
void CorvaneGameLogic::PopulateCurrentStateFromSerializedData(CorvaneGameSerializedData& record) {
    for (size_t i = 0; i < players.size(); ++i) players[i] = i < record.players.size() ? record.players[i] : nullptr;
    for (size_t i = 0; i < teams.size(); ++i) teams[i] = i < record.teams.size() ? record.teams[i] : nullptr;
    // The player objects have just been swapped, so the hands must be tied to the new ones; doing
    // this before the loops would leave them attached to the old players.
    AttachPlayersToHands();
    // The score is never left null, even when the record has none. The logic state on the next
    // line is treated differently: without a saved one, the current state stays in place.
    score = record.score ? record.score : MakeShared<CorvaneScore>();
    if (record.logicState) playerLogicState = record.logicState;
    savedGameState = record.gameState;
    // The deal travels in the record beside the logic state and is put back into it here. This has
    // to follow the assignment of playerLogicState, or the deal could land in the state that is
    // being replaced.
    if (CorvaneGameLogicState* active = logicState()) active->setCurrDealBase(record.currDeal);
    // Only the value 1 restores Hard. Any other number, for example 0 or 7, falls back to Normal
    // instead of being cast to an unknown difficulty.
    currentDealDifficulty = record.currentDealDifficulty == 1 ? CorvaneUserSettings::BotsDifficulty::Hard
                                                              : CorvaneUserSettings::BotsDifficulty::Normal;
    playedEmoteForHumanLeadPartnerVoidSuit = record.playedEmoteForHumanLeadPartnerVoidSuit;
    playedEmoteForPartnerLeadHumanVoidSuit = record.playedEmoteForPartnerLeadHumanVoidSuit;
}

// Returns true when a game has been taken up, including a finished one whose results are shown
// again, or when a rematch was started in its place. False means nothing was resumed; apart from a
// null record, which changes nothing, the failing paths that get past the logic state check also
// clear the table.
bool CorvaneGameLogic::ResumeGameFromSerializedData(const Shared<CorvaneGameSerializedData>& record) {
    if (!record) return false;
    // The test reads the last record saved or loaded, not the argument, so an online deal there
    // blocks the resume whatever record is passed in.
    if (lastSerializedActiveGameData && lastSerializedActiveGameData->currDeal &&
        lastSerializedActiveGameData->currDeal->type == KivoDealBase::Type::OnlineGame) {
        CleanupGameToEmptyState();
        return false;
    }
    // A held rematch ticket means the next league game is the rematch: the held game is dropped.
    auto* heldDeal = dynamic_cast<const CorvaneDeal*>(record->currDeal.get());
    if (heldDeal && heldDeal->isLeaguesDeal && TavoLeaguesRematchManager::StaticHasRematchFeatureAvailableInApp() &&
        TavoLeaguesManager::Instance()->rematchManager->hasFreeRematchTicket) {
        CleanupGameToEmptyState();
        TavoLeaguesManager::Instance()->StartGame();
        return true;
    }
    if (!LoadGameIntoAppFromSerializedData(*record, false)) return false;

    CorvaneGameLogicState* state = logicState();
    if (state && state->gameInProgress && state->roundInProgress) {
        // A routine still waiting from an earlier resume is stopped first; otherwise both would
        // fire and TriggerNextAction would run twice for one turn.
        if (waitTwoFramesRoutine) StopRoutine(waitTwoFramesRoutine);
        // The first frame after a start always counts as a screen change, which hides every seat's
        // bubble: the bids shown with the restored table come back before play goes on.
        waitTwoFramesRoutine = StartRoutine(WaitTwoFrames([this] {
                                                if (model && model->IsBiddingPhase()) ShowResumedBidBubbles(true);
                                                TriggerNextAction();
                                            }),
                                            "ResumeNextAction");
    }
    // The event describes a game that goes on being played, so completed games and fresh installs
    // return before it, still reporting success.
    if (IsGameCompleted() || IsFreshInstall()) return true;

    // Seat 0 is the user, PARTNER_INDEX the partner, and seats 1 and 3 the opponents, whose two
    // flags are merged into one. An empty seat counts as not going alone.
    bool user = players[0] && players[0]->goingAlone();
    bool partner = players[PARTNER_INDEX] && players[PARTNER_INDEX]->goingAlone();
    bool opponents = (players[1] && players[1]->goingAlone()) || (players[3] && players[3]->goingAlone());
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "Game resumed", "parameter_go_alone",
                                   TrueFalse(user), "parameter_partner_go_alone", TrueFalse(partner),
                                   "parameter_opponents_go_alone", TrueFalse(opponents));
    return true;
}

// Turns a record into a table ready for play: it checks the saved state, replays the round into
// the model, then brings the seats, bubbles, kitty and trump marks in line with the result. The
// visual steps read the replayed model, so they must stay after LoadModelAndPlayfieldForResume.
bool CorvaneGameLogic::LoadGameIntoAppFromSerializedData(CorvaneGameSerializedData& record, bool isOnlineGame) {
    CorvaneGameLogicState* saved = record.logicState.get();
    // A missing state, a forfeited game or a round index below 1, meaning no round was ever dealt,
    // leaves nothing to resume. The active state is reset before the two cleanups because the
    // second one chooses what to show from its flags.
    if (!saved || saved->isCurrentGameInForfeitedState || saved->currentRoundIndex < 1) {
        if (CorvaneGameLogicState* active = logicState()) {
            active->ResetState();
            active->roundInProgress = false;
        }
        CleanupStateBeforeResumingGame();
        CleanupStateForRoundIsNotInProgress();
        return false;
    }
    saved->isCurrentGameInForfeitedState = false;
    PrepareStateForGameFromData(record, isOnlineGame);
    // A round that cannot be replayed has forfeited the game and emptied the table: resume nothing.
    if (!LoadModelAndPlayfieldForResume(record.gameState)) return false;
    if (auto* avatars = CorvaneAvatarManager::GameInstance()) avatars->UpdateAllAvatars();

    CorvaneGameLogicState* state = logicState();
    // Reached when the record held no card state, as after a finished game or between two rounds.
    // No round runs, yet the result is true, since the cleanup puts the matching results on
    // screen.
    if (!state || !state->gameInProgress) {
        CleanupStateForRoundIsNotInProgress();
        return true;
    }
    CorvaneModelRound* r = round();
    if (model && model->roundInProgress() && r) {
        upcardWasShown = true;
        RefreshUndoAndDealButtons();
        if (hintManager) hintManager->ScheduleAutoHints();
        AdjustGameplayTimerForResumedFocus();
        if (auto* hand = players[0] ? AsHand(players[0]->hand.get()) : nullptr) hand->SortHand(false);
        AnimateAllHandsScrunching(false);
        RefreshHighlightingOfAllHandsByPlayableCards();
        // The boxes were set up before the saved round was loaded: they read the totals again.
        if (auto* boxes = CorvaneTeamScoreBoxController::gameInstance()) {
            boxes->SetVisibilityForAllScoreBoxes(true);
            boxes->UpdateAllTeamScoreBoxes(false, true);
        }
        const int dealer = r->GetDealerIndex();
        for (int i = 0; i < 4; ++i) UpdateAvatarDealerState(i, i == dealer);
        for (auto& player : players)
            if (player) player->UpdateHUDForBid();
        // Read once, before the branches below call SetRoundState, so that the bubbles and the
        // kitty are decided from the same answer.
        bool bidding = model->IsBiddingPhase();
        if (bidding) ShowResumedBidBubbles();
        if (bidding) {
            if (auto* huds = CorvanePlayerHUDController::gameInstance())
                if (CorvanePlayerHUD* hud = huds->GetActiveHUDByIndex(dealer)) hud->PlayDealerHighlightAnimation();
            if (r->IsInOrderUpPhase()) {
                DisplayKitty(false, nullptr);
            } else {
                r->SetRoundState(CorvaneModelRoundState::Discard);
                DismissKitty();
            }
        } else {
            // After the bidding, the round may still be waiting for a discard. The pending input
            // tells the two cases apart, and the table state is set to Discard or TrickTaking to
            // match.
            bool waitingForDiscard = r->IsWaitingForInputOfType<CorvaneModelPhaseDiscard>();
            r->SetRoundState(waitingForDiscard ? CorvaneModelRoundState::Discard : CorvaneModelRoundState::TrickTaking);
            DismissKitty();
            // When one player goes alone the teammate sits the round out, so that teammate's hand
            // is taken off the table again after the replay has dealt it.
            for (auto& player : players)
                if (player && player->IsTeammateGoingAlone())
                    if (player->hand) player->hand->Dismiss();
        }
        // The replayed round already stands on its turn, so no turn change will light the seat that
        // the table waits on, during the bidding as after it.
        SetAvatarsHighlightingToSpecificPlayerIndex(GetActivePlayerIndex());
        SetupBiddingScrim();
        if (auto* huds = CorvanePlayerHUDController::gameInstance()) huds->SetVisibilityForAllHUDs(true, false);
        // The clean table hid the pips; they come back with the seats, filled to the tricks replayed.
        if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance()) ui->UpdateBidPipVisibility(true, false);
        // Trump is valid only once someone has called it. Then the caller's avatar, the background
        // decal and the trump look of the cards are all restored; during open bidding none of them
        // may appear.
        if (CorvaneUtil::IsValidSuit(r->currentTrumpSuit)) {
            if (auto* huds = CorvanePlayerHUDController::gameInstance())
                if (CorvanePlayerHUD* hud = huds->GetActiveHUDByIndex(r->playerIndexThatCalledTrump))
                    hud->SetAvatarOrderUpState(true);
            if (auto* table = playfield(); table && table->backgroundDecal())
                table->backgroundDecal()->DisplayBackgroundDecal(static_cast<KivoCard::Suit>(r->currentTrumpSuit));
            ApplyTrumpCardTreatment(false);
        }
        UpdateLeadingTrickHighlight();
        UpdateBowerVFXForTrick();
        if (TavoEmoteManager::IsEmotesEnabled())
            if (Ref<TavoEmoteManager> emotes = TavoEmoteManager::instance();
                emotes && emotes->emoteUIManager && emotes->emoteUIManager->playerEmoteMenuController)
                emotes->emoteUIManager->playerEmoteMenuController->ClearEmoteMenuBlockers();
    } else {
        // The round ended before its results ran: the next frame runs the round's end.
        state->roundInProgress = false;
        gameWonPendingAnim = true;
        for (auto* card : deckCards()) card->SetVisibility(false);
        if (auto* huds = CorvanePlayerHUDController::gameInstance()) huds->SetVisibilityForAllHUDs(false, false);
    }
    return true;
}

// Feeds the saved deck, dealer, bids and moves to the rules model, which plays them again to
// arrive at the saved position. It returns false only without a logic state or when the replay
// throws; a game with no card state returns true after being marked as not in progress.
bool CorvaneGameLogic::LoadModelAndPlayfieldForResume(const Shared<CorvaneGameState>& gameState) {
    CorvaneGameLogicState* state = logicState();
    if (!state) return false;
    if (!gameState || !state->gameInProgress) {
        state->gameInProgress = false;
        return true;
    }
    try {
        // Moves are appended, not assigned, so the stacks must not already contain them: the whole
        // moveDataStack is replayed below, and a move listed twice would be played twice.
        if (gameState->movesStack)
            for (const auto& move : *gameState->movesStack) state->moveDataStack.push_back(move);
        if (gameState->totalMovesStack)
            for (const auto& move : *gameState->totalMovesStack) state->totalMovesDataStack.push_back(move);

        CorvaneDeal* deal = state->currDeal.get();
        // Throwing here sends a missing deal through the same handler as a failed replay, so both
        // end as a forfeited game with an empty table.
        if (!deal) throw InvalidOperationException("A saved round has no deal");
        // The deck is rebuilt card by card in the saved order. That order decides who is dealt
        // what, and the recorded moves fit only those hands.
        auto deck = MakeShared<CorvaneCardList>();
        for (const auto& pair : deal->cardOrderList)
            deck->Add(CorvaneCard(static_cast<int>(pair.rank), static_cast<int>(pair.suit)));

        // The round keeps the dealer it was saved with, the one its starting deal forced when dealt: the
        // leagues' current starting deal may have moved on since, and bids replayed from another seat
        // are refused.
        std::map<int, CorvaneModelPlayerBid> bids;
        for (size_t i = 0; i < players.size(); ++i) {
            // An empty seat gets no entry in the map, and ConvertMovesToInput stops reading bids
            // when it reaches a seat without one.
            if (!players[i]) continue;
            CorvaneModelPlayerBid bid;
            // The lastSaved fields are used because they came from the record, while the live bids
            // belong to the model that is about to be rebuilt.
            bid.bidOne = players[i]->lastSavedCorvaneBidOne;
            bid.bidTwo = players[i]->lastSavedCorvaneBidTwo;
            bid.goingAlone = players[i]->lastSavedCorvaneGoingAlone;
            bids[static_cast<int>(i)] = bid;
        }

        auto roundInput = MakeShared<CorvaneModelRoundInput>();
        roundInput->deck = deck;
        roundInput->seed = deal->randomSeed;
        roundInput->dealerIndex = state->currentRoundDealerIndex;
        roundInput->numberOfRounds = state->currentRoundIndex;

        TavoModelInputList<CorvaneModelInput> inputs;
        for (auto& input : ConvertMovesToInput(state->currentRoundDealerIndex, bids, state->moveDataStack))
            inputs.Add(input);

        // Logging is silenced so that a replay does not trace every old move again. The previous
        // setting is put back on success and on failure alike, and the exception is then passed on
        // to the outer handler.
        bool traced = model->DoesTraceLogs();
        model->ToggleLogs(false);
        try {
            model->LoadRoundWithInput(roundInput, inputs);
        } catch (...) {
            model->ToggleLogs(traced);
            throw;
        }
        model->ToggleLogs(traced);
        // Hands and stacks are filled only after the replay, so they show the cards as they stand
        // now and not as they were first dealt.
        AttachPlayersToHands();
        if (KivoPlayfield* playfield = playfieldBase()) playfield->AddDealCardsToStacks();
    } catch (const std::exception& e) {
        KivoLogger::LogException(e);
        state->ResetState();
        state->roundInProgress = false;
        state->isCurrentGameInForfeitedState = true;
        CleanupStateBeforeResumingGame();
        CleanupStateForRoundIsNotInProgress();
        return false;
    }
    if (KivoPlayfield* table = playfieldBase()) {
        table->UpdatePlayfield();
        // The resuming flag has to be set before PositionAllCards, so that the playfield already
        // knows of the resume when it places the cards.
        if (CorvanePlayfield* corvaneTable = playfield()) corvaneTable->SetIsResumingGame(true);
        table->PositionAllCards();
    }
    return true;
}

// Produces the inputs in the order the model expects them: bids first, starting with the seat
// after the dealer, then the card moves. Moves that ConvertMoveToInput turns into null are left
// out.
std::vector<Shared<CorvaneModelInput>> CorvaneGameLogic::ConvertMovesToInput(
    int dealerIndex, const std::map<int, CorvaneModelPlayerBid>& bids, const std::vector<KivoMoveData>& moves) {
    std::vector<Shared<CorvaneModelInput>> inputs;
    int player = CorvaneUtil::GetNextPlayerIndex(dealerIndex);
    // Two rounds of four seats give at most eight bids: k from 0 to 3 reads bidOne, 4 to 7 reads
    // bidTwo. If four first bids name no suit and the next seat's second bid does, five bids are
    // added and the loop ends at k = 4. A negative bid means that seat has not spoken yet, so
    // bidding stops there as well.
    for (int k = 0; k < 8; ++k) {
        auto it = bids.find(player);
        if (it == bids.end()) break;
        int bid = k < 4 ? it->second.bidOne : it->second.bidTwo;
        if (bid < 0) break;
        inputs.push_back(CorvaneModelInput::MakeBid(bid, it->second.goingAlone == 1));
        if (CorvaneUtil::IsValidSuit(bid)) break;
        player = CorvaneUtil::GetNextPlayerIndex(player);
    }
    for (const auto& move : moves)
        if (auto input = ConvertMoveToInput(move)) inputs.push_back(input);
    return inputs;
}

// Brings model, animations, menus and playfield back to a blank start. The failing paths here
// follow it with CleanupStateForRoundIsNotInProgress, which reads the new model created on the
// first line.
void CorvaneGameLogic::CleanupStateBeforeResumingGame() {
    model = MakeShared<CorvaneModelGame>();
    model->SetController(this);
    StopAllExecutionAndAnimations();
    if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance()) {
        ui->UpdateBidPipVisibility(false, false);
        ui->DismissResultsMenu(false, nullptr);
    }
    if (TavoEmoteManager::IsEmotesEnabled())
        if (Ref<TavoEmoteManager> emotes = TavoEmoteManager::instance();
            emotes && emotes->emoteUIManager && emotes->emoteUIManager->playerEmoteMenuController) {
            // The blocker keeps the emote menu closed while no round is on the table;
            // LoadGameIntoAppFromSerializedData clears the blockers once a running round has been
            // restored.
            emotes->emoteUIManager->playerEmoteMenuController->AddEmoteMenuBlocker(
                TavoEmoteManager::EMOTE_MENU_BLOCKER_STARTGAME);
            emotes->DismissEmoteMenu(true);
        }
    if (auto ui = KivoUIManager::instance()) ui->SetToolbarShowing(true);
    gameWonPendingAnim = false;
    // The old stacks are emptied before the playfield and players are set up, and the layout comes
    // last because it positions the stacks that the setup provides.
    if (KivoPlayfield* playfield = playfieldBase()) playfield->ClearAllStacks();
    SetUpPlayfieldAndPlayers(CORVANE_LAYOUT_ID);
    if (auto* playfield = dynamic_cast<KivoLayoutPlayfield*>(playfieldBase())) playfield->LayoutCardStacks();
    HighlightAllCards();
}

// Decides what the player sees when no round is being played: final results, a repeated weekly
// level, a glowing play button, or the results of the last round. The flags are worked out once at
// the top and used again at the end, so both decisions agree even though showing a menu may change
// state in between.
void CorvaneGameLogic::CleanupStateForRoundIsNotInProgress() {
    corvane_logic::SetToolbarButtonsInteractable({KivoToolbarButtons::Settings, KivoToolbarButtons::MoreGames,
                                                  KivoToolbarButtons::Goals, KivoToolbarButtons::Play},
                                                 true);
    corvane_logic::SetToolbarButtonsInteractable({KivoToolbarButtons::Hint}, false);
    RefreshUndoAndDealButtons();
    CorvaneGameLogicState* state = logicState();
    bool forfeited = state && state->isCurrentGameInForfeitedState;
    bool noRoundYet = !state || state->currentRoundIndex < 1;
    bool roundRunning = model && model->roundInProgress();
    bool completed = IsGameCompleted();
    if (roundRunning || completed || forfeited || IsFreshInstall() || noRoundYet) {
        if (HasGameBeenWon() && !forfeited) {
            if (TavoLeaguesManager::IsLeaguesEnabled() && IsLeaguesDeal()) {
                std::vector<int> totals;
                // One total is pushed for every seat, with 0 for an empty one, so that positions
                // in the list keep matching seat indices.
                for (const auto& player : players) totals.push_back(player ? player->GetTotalScore() : 0);
                TavoLeaguesManager::Instance()->ProcessPendingLeaguesResultsIfNeeded(totals);
            }
            // Restored at launch, the results come back as they stand: the end-of-game flow is over. A
            // weekly game over that did not count offered the level again in their place, and does so again.
            if (IsWeeklyGameOverToPlayAgain(currDeal()))
                KivoWeeklyEventsManager::instance()->OnDealObjectiveNotMetAtGameEnd();
            else if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance())
                ui->ShowResultsMenu(false, true);
        } else {
            // A forfeited game lands here even when the score says it was won, so no results are
            // shown for it; the play button glows to invite a new game.
            if (forfeited)
                if (auto* header = corvane_logic::Header()) header->SetDealTypeButtonInteraction(false);
            if (auto* toolbar = corvane_logic::Toolbar()) toolbar->StartPlayButtonGlow();
        }
    } else {
        // Between two rounds of an unfinished game: the round results come again.
        for (size_t i = 0; i < players.size(); ++i) {
            auto modelPlayer = GetModelForPlayerIndex(static_cast<int>(i));
            // The round results read these values from the model, so the saved going-alone flags
            // and the team types below are copied into it before the results open.
            if (modelPlayer && players[i]) modelPlayer->goingAlone = players[i]->lastSavedCorvaneGoingAlone;
        }
        if (model) {
            for (size_t i = 0; i < teams.size() && i < model->teams.size(); ++i)
                if (teams[i] && model->teams[i])
                    model->teams[i]->SetTeamType(static_cast<TeamType>(teams[i]->lastSerializedLastRoundTeamType));
        }
        // Shown again without their reveal; their dismissal deals the next round.
        CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
        // With no UI, or when the results cannot be shown, a zero-length timer deals the next
        // round, since no dismissal would ever come to do it. The life token guards the callback:
        // the menu may outlast this object, and then nothing is dealt.
        if (!ui || !ui->ShowRoundResults(false, [this, life = lifeToken()] {
                if (life->alive) DealNextRound();
            }))
            StartTableTimer(0.0f, [this] { DealNextRound(); });
    }
    ClearAllHandsAnimations();
    for (auto* card : deckCards()) card->SetVisibility(false);
    // Between two rounds this is skipped, so the HUDs, score boxes and pips stay visible around
    // the round results.
    if (roundRunning || completed || forfeited || IsFreshInstall() || noRoundYet) {
        if (auto* huds = CorvanePlayerHUDController::gameInstance()) huds->SetVisibilityForAllHUDs(false, false);
        if (auto* boxes = CorvaneTeamScoreBoxController::gameInstance()) boxes->SetVisibilityForAllScoreBoxes(false);
        if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance()) ui->UpdateBidPipVisibility(false, false);
    }
    if (hintManager) hintManager->ClearHints();
}

// Drops the current game for good: state, players and teams are reset first, then the two cleanups
// rebuild an empty table. The order matters, because the second cleanup looks at the score and
// flags to choose between results and the play button.
void CorvaneGameLogic::CleanupGameToEmptyState() {
    if (CorvaneGameLogicState* state = logicState()) {
        state->isCurrentGameInForfeitedState = true;
        state->ResetState();
        state->roundInProgress = false;
        state->gameInProgress = false;
    }
    for (auto& player : players)
        if (player) player->ResetForNewGame();
    for (auto& team : teams)
        if (team) team->ResetForNewGame();
    // A deal cut short leaves the dealing state here; its kitty and bidding never start.
    if (gameState() == State::Dealing) {
        if (matchmakingAnimationSequence) matchmakingAnimationSequence->CancelSequence(false, false, false);
        // The base class version is called by name to leave the dealing state without running this
        // class's own handling, which would go on to the kitty and the bidding.
        TavoGameLogic::HandleDealFinished();
    }
    CleanupStateBeforeResumingGame();
    CleanupStateForRoundIsNotInProgress();
}

// Returns without touching anything when leagues are off or no game is suspended. The forfeit
// check must run before the resume, which overwrites the current game's state. Preferences are
// saved afterwards whether or not the resume succeeded, so storage matches what is now on the
// table.
void CorvaneGameLogic::ResumeSuspendedLeaguesGame() {
    if (!TavoLeaguesManager::IsLeaguesEnabled()) return;
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (!leagues->HasSuspendedLeaguesGameSaved()) return;
    CheckForGameForfeit();
    ResumeGameFromSerializedData(leagues->ResumeCurrentLeaguesGame().As<CorvaneGameSerializedData>());
    if (auto gm = KivoGameManagerBase::instance()) gm->SavePreferences(true);
}
