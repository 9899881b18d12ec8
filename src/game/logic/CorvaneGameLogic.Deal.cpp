#include <exception>

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerManager.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "dynamicevents/tourney/TavoTimedTourneyEventInstance.h"
#include "dynamicevents/tourney/TavoTimedTourneyManager.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "events/travel/KivoTravelEventsManager.h"
#include "game/avatars/CorvaneAvatarManager.h"
#include "game/hints/CorvaneHintManager.h"
#include "game/leagues/CorvaneLeaguesRematchManager.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneDealDataAsset.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/logic/CorvaneGameLogicSupport.h"
#include "game/logic/CorvaneGameSerializedData.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneScore.h"
#include "game/logic/CorvaneTeam.h"
#include "game/results/CorvaneGameResultsController.h"
#include "game/rules/model/CorvaneCardList.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneUtil.h"
#include "game/seats/CorvaneMatchmakingAnimationSequence.h"
#include "game/seats/CorvanePlayerBubble.h"
#include "game/seats/CorvanePlayerHUD.h"
#include "game/stats/CorvaneStatistics.h"
#include "game/table/CorvaneBackgroundDecal.h"
#include "game/table/CorvaneCardStack.h"
#include "game/table/CorvaneCollectTrickAnimationSequence.h"
#include "game/table/CorvaneHandCardStack.h"
#include "game/table/CorvanePlayfield.h"
#include "game/table/CorvanePlayfieldPositioner.h"
#include "game/ui/CorvaneUIManager.h"
#include "goals/rewards/TavoUnlockableRewardsManager.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/rulesets/TavoLeaguesRulesetDefinition.h"
#include "online/TavoOnlineAppAttachment.h"
#include "social/emotes/TavoEmoteMenu.h"
#include "util/extensions/DelegateExtensions.h"

using namespace corvane_logic;

namespace {
bool IsOnlineGame() { return CorvaneGameLogic::IsPlayingOnline(); }

// An objective met in an earlier round of the game had its celebration, which takes it out of the header:
// the later rounds show it again, met, rather than an empty header.
void ShowEventObjectiveAgain(KivoDealBase::Type type) {
    using Type = KivoDealBase::Type;
    if (type == Type::HolidayEvent && KivoHolidayEventsManager::IsFeatureAvailable())
        KivoHolidayEventsManager::instance()->InitializeUIForCurrentDealObjective();
    else if (type == Type::TravelEvent && KivoTravelEventsManager::IsFeatureAvailable())
        KivoTravelEventsManager::instance()->InitializeUIForCurrentDealObjective();
    else if (type == Type::TravelSouvenirEvent && KivoTravelSouvenirEventsManager::IsFeatureAvailable())
        KivoTravelSouvenirEventsManager::instance()->InitializeUIForCurrentDealObjective();
}

CorvaneCardList CardListFromDeal(const KivoDealBase& deal) {
    auto list = CorvaneCardList::WithCapacity(static_cast<int>(deal.cardOrderList.size()));
    for (auto& c : deal.cardOrderList) list.Add(CorvaneCard(static_cast<int>(c.rank), static_cast<int>(c.suit)));
    return list;
}
}  // namespace

// ---- a round from deal to play

void CorvaneGameLogic::DealGame(Shared<KivoDealBase> deal, bool isReplay) {
    EndDealBeingReplaced();
    // A day's challenge is the first round of a game of its own, from wherever it is played or replayed;
    // dealt over a running game it would be a round of that game, whose model waits for the old game's input.
    // An event's deal is a whole game of its own, so only its first round starts one.
    const bool startsDailyGame = deal && deal->type == KivoDealBase::Type::Daily && !dealingNextRoundOfEventGame;
    const bool startsEventGame = deal && IsEventGameType(deal->type) && !dealingNextRoundOfEventGame;
    if (startsDailyGame || startsEventGame) {
        // The last game's results go: left up, their New game would deal another game over this one.
        if (auto* ui = CorvaneUIManager::gameInstance(); ui && ui->gameResultsController && ui->IsGameResultsShowing())
            ui->gameResultsController->Dismiss(false);
        SuspendLeaguesGame();
        OnNewCorvaneGameStarted(GameMode::Relaxed, false);
    }
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance())
        if (auto rematch = leagues->rematchManager.As<CorvaneLeaguesRematchManager>())
            if (auto* corvaneDeal = dynamic_cast<CorvaneDeal*>(deal.get()); corvaneDeal && !corvaneDeal->isLeaguesDeal)
                rematch->needsToEmoteInDealForRematch = false;
    CancelViewBlockedCallbacks();
    if (auto ui = KivoUIManager::instance()) ui->SetToolbarShowing(true);
    CancelBiddingPhase();
    ResetEmotesForNewRound();
    if (Ref<TavoEmoteManager> emotes = TavoEmoteManager::instance()) emotes->DismissEmoteMenu(false);
    if (hintManager) {
        hintManager->ClearHints(true, true, false, false);
        hintManager->ResetForNewRound();
    }
    PrepareStateForNewRound(deal);

    auto* state = logicState();
    int previousDealer = state ? state->currentRoundDealerIndex : 0;
    auto* settings = Settings();
    AnalyticsParams params;
    params.Set("round", std::to_string(state ? state->currentRoundIndex : 0));
    params.Set("parameter_player_seat", std::to_string(GetPlayerSeatPreDeal(0, previousDealer)));
    params.Set("shuffle", GetShuffleTypeString(deal));
    params.Set("SettingSelection", "SingleTapDiscard");
    params.Set("SettingSelectionValue", settings && settings->isOneTapDiscardEnabled ? "True" : "False");
    KivoAnalyticsManager::LogEvent(FlurryAndTD, "RoundDealt", params);

    // A day's game is played or replayed once: its later rounds keep what its first round made of it,
    // the moment it was dealt too, by which a win is on time (a game begun on its day and won after
    // midnight is).
    Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance();
    const bool laterDailyRound = daily && deal && deal->type == KivoDealBase::Type::Daily && !startsDailyGame;
    const bool wasReplay = daily && daily->currentDailyChallengeIsReplay;
    const DateTime dealtAt = daily ? daily->lastDailyChallengeDealtAtTime : DateTime();
    try {
        TavoGameLogic::DealGame(std::move(deal), isReplay);
    } catch (const std::exception& e) {
        KivoLogger::LogException(e);
        CleanupGameToEmptyState();
        return;
    }
    if (laterDailyRound) {
        daily->currentDailyChallengeIsReplay = wasReplay;
        daily->lastDailyChallengeDealtAtTime = dealtAt;
    }
    if (startsDailyGame || startsEventGame)
        if (auto* avatars = CorvaneAvatarManager::GameInstance()) avatars->UpdateAllAvatars();
    // Forced: a save moments before (a lesson given up for this deal saves the ladder) may hold the
    // game this deal replaced, and would be what a crash before the next save brings back.
    if (auto gm = KivoGameManagerBase::instance()) gm->SavePreferences(true);
}

void CorvaneGameLogic::EndDealBeingReplaced() {
    // A deal taken while the last one is still being dealt or turning its upcard (one started from a
    // screen meanwhile) replaces it: that deal leaves the dealing state without showing its upcard or
    // opening its bidding, which would be the new round's and start its first turn twice.
    if (gameState() == State::Dealing) {
        if (matchmakingAnimationSequence) matchmakingAnimationSequence->CancelSequence(false, false, false);
        TavoGameLogic::HandleDealFinished();
    }
    // Its held-back resume is dropped with it; the new deal holds back its own.
    delayResumeDeal = false;
    if (auto* kitty = dynamic_cast<CorvaneKittyCardStack*>(kittyStack())) kitty->StopUpcardReveal();
}

void CorvaneGameLogic::PrepareStateForNewRound(const Shared<KivoDealBase>&) {
    auto* state = logicState();
    if (state) {
        state->roundInProgress = true;
        state->currentRoundIndex += 1;
    }
    for (auto& p : players)
        if (p) p->ResetForNewRound(false);
    for (auto& t : teams)
        if (t) t->ResetForNewRound();
    for (auto* card : deckCards()) card->SetVertexColor(CARD_HIGHLIGHT_COLOR);
    ClearAllHandsAnimations();
}

void CorvaneGameLogic::PrepareGameLogicForNewDeal(const Shared<KivoDealBase>& deal, bool isReplay) {
    TavoGameLogic::PrepareGameLogicForNewDeal(deal, isReplay);
    gameWonPendingAnim = false;
    dealAnimationStarted = false;
    if (IsOnlineGame())
        PrepareGameLogicForNewDealOnlineGame(deal, isReplay);
    else
        PrepareGameLogicForNewDealLocalGame(deal, isReplay);
    ApplyTrumpCardTreatment(false);
}

int CorvaneGameLogic::GetForcedDealerIndex(const CorvaneDeal* deal) const {
    if (!deal || !deal->isLeaguesFTUEDeal || !TavoLeaguesManager::IsLeaguesEnabled()) return -1;
    auto params = TavoLeaguesManager::Instance()->GetCurrentLeaguesStartingDealsParams<CorvaneDealDataAsset>();
    return params ? static_cast<int>(params->GetDealer()) : -1;
}

void CorvaneGameLogic::PrepareGameLogicForNewDealLocalGame(const Shared<KivoDealBase>& deal, bool) {
    auto* state = logicState();
    if (!state || !deal) return;
    auto* corvaneDeal = dynamic_cast<CorvaneDeal*>(deal.get());
    int dealer = GetForcedDealerIndex(corvaneDeal);
    if (dealer == -1) {
        if (state->currentRoundIndex == 1)
            dealer = corvaneDeal ? corvaneDeal->dealerIndex : 0;
        else
            dealer = CorvaneUtil::GetNextPlayerIndex(state->currentRoundDealerIndex);
    }
    state->currentRoundDealerIndex = dealer;
    upcardWasShown = false;

    // A new game's model is loaded before its first deal picks the ruleset, so that deal loads it again
    // with the ruleset's rules.
    const bool firstDealOfRuleset = state->activeRuleset && state->currentRoundIndex == 1;
    if (!model->HasActiveGame() || firstDealOfRuleset) {
        Shared<CorvaneModelRules> rules = score ? score->GenerateModelConfig() : MakeShared<CorvaneModelRules>();
        // A league deal plays to the target of the ruleset chosen for it.
        if (state->activeRuleset)
            if (auto chosen = state->activeRuleset->MakeRules().As<CorvaneModelRules>()) {
                rules = chosen;
                if (score) score->pointThreshold = chosen->scoreRequirement;
            }
        model->LoadGame(CorvaneModelGameInput::Default(rules));
    }
    auto roundInput = MakeShared<CorvaneModelRoundInput>();
    roundInput->seed = deal->randomSeed;
    roundInput->deck = MakeShared<CorvaneCardList>(CardListFromDeal(*deal));
    roundInput->dealerIndex = dealer;
    roundInput->numberOfRounds = state->currentRoundIndex;
    model->StartNewRound(roundInput);
}

void CorvaneGameLogic::PrepareGameLogicForNewDealOnlineGame(const Shared<KivoDealBase>&, bool) {
    TavoOnlineAppAttachment* online = OnlineAttachment();
    auto* state = logicState();
    if (!online || !state) return;
    upcardWasShown = false;
    // A new game takes the server's rules and scores; its later rounds go on with them.
    if (state->currentRoundIndex == 1 && online->cachedNextGameInput) model->LoadGame(online->cachedNextGameInput);
    online->AppTriggerDealRound();
    if (TavoIModelRoundInput* input = model->GetRoundInput().get()) {
        state->currentRoundDealerIndex = input->GetDealerIndex();
        state->currentRoundIndex = input->GetNumberOfRounds();
    }
}

void CorvaneGameLogic::PrepareUIForNewDeal(const Shared<KivoDealBase>&, bool) {
    if (auto* toolbar = Toolbar()) toolbar->StopPlayButtonGlow();
    SetHeaderButtonsInteractable(false);
    SetToolbarButtonsInteractable({KivoToolbarButtons::Hint, KivoToolbarButtons::Settings}, false);
    RefreshUndoButton();
    if (auto ui = KivoUIManager::instance()) {
        ui->ShowDealBasedToolbarButtons();
        // The header chose its content for the deal being replaced; a plain deal dealt over an event's
        // would keep that event's objective.
        ui->ShowDealBasedHeaderContent();
    }
}

void CorvaneGameLogic::PreparePlayfieldForNewDeal(const Shared<KivoDealBase>& deal, bool isReplay) {
    TavoGameLogic::PreparePlayfieldForNewDeal(deal, isReplay);
    auto* table = playfield();
    if (table) table->ClearAllStacks();
    SetUpPlayfieldAndPlayers(deal ? deal->layoutId : CORVANE_LAYOUT_ID);
    if (!table) return;
    table->LayoutCardStacks();
    table->PrepareCardsForDeal();
    table->AddDealCardsToStacks();
}

void CorvaneGameLogic::SetUpPlayfieldAndPlayers(int layoutId) {
    if (auto* table = playfield()) table->ChangeLayout(layoutId);
    AttachPlayersToHands();
    for (int i = 0; i < 4; ++i) UpdateAvatarDealerState(i, false);
    // A deal cut short may have sent its token on its way: it must not land on the deal set up now.
    if (auto* ui = CorvaneUIManager::gameInstance()) ui->StopDealerToken();
}

void CorvaneGameLogic::AttachPlayersToHands() {
    for (int i = 0; i < 4; ++i) {
        auto& p = players[static_cast<size_t>(i)];
        if (!p) continue;
        p->SetModel(GetModelForPlayerIndex(i));
        p->logic = this;
    }
    auto hands = handStacks();
    auto tricks = trickStacks();
    auto collected = collectedStacks();
    if (hands.size() < players.size() || !players[0] || players[0]->hand) return;
    for (size_t i = 0; i < players.size(); ++i) {
        if (!players[i]) continue;
        players[i]->SetHandStack(dynamic_cast<CorvaneHandCardStack*>(hands[i]));
        if (i < tricks.size()) players[i]->SetTrickStack(dynamic_cast<CorvaneTrickCardStack*>(tricks[i]));
        if (i < collected.size()) players[i]->SetCollectedStack(dynamic_cast<CorvaneCollectedCardStack*>(collected[i]));
    }
}

bool CorvaneGameLogic::ShouldShowAdForDeal(const Shared<KivoDealBase>& deal, bool isReplay, std::string& reason) {
    reason.clear();
    if (deal && deal->type == KivoDealBase::Type::Tutorial) {
        reason = "TutorialDeal";
        return false;
    }
    int roundsCompleted = statistics ? statistics->GetTotalNumCorvaneRoundsCompleted() : 0;
    if (roundsCompleted < 4) {
        reason = "FirstGame";
        return false;
    }
    if (TavoLeaguesManager::IsLeaguesEnabled() &&
        !TavoLeaguesManager::Instance()->ShouldShowAdForDeal(deal, isReplay, reason))
        return false;
    if (IsOnlineGame()) {
        reason = "OnlineGame";
        return false;
    }
    return TavoGameLogic::ShouldShowAdForDeal(deal, isReplay, reason);
}

void CorvaneGameLogic::LogAnalyticsForNewDeal(const Shared<KivoDealBase>& deal, bool isReplay) {
    auto* state = logicState();
    if (state && state->currentRoundIndex == 1) TavoGameLogic::LogAnalyticsForNewDeal(deal, isReplay);
}

void CorvaneGameLogic::LogStatisticsForNewDeal(const Shared<KivoDealBase>& deal, bool isReplay) {
    auto* state = logicState();
    if (state && state->currentRoundIndex == 1) {
        if (statistics) statistics->UpdateGameStartedStatistics(deal.get(), isReplay);
    }
    if (Ref<KivoAdManager> ads = KivoAdManager::instance()) ads->IncrementNumberOfGamesSinceLastAd();
}

void CorvaneGameLogic::ResumeDeal() {
    if (gameState() != State::Dealing) return;
    auto* state = logicState();
    if (state && state->currentRoundIndex == 1) {
        delayResumeDeal = true;
        Shared<CorvaneModelRound> dealtRound = model ? model->currentRound() : nullptr;
        StartTableTimer(0.25f, [this, dealtRound] {
            // A deal that replaced this one resumes by itself.
            if (dealtRound && !IsCurrentRound(dealtRound)) return;
            delayResumeDeal = false;
            // The entrance's end resumes the deal; without it the deal resumes now.
            if (matchmakingAnimationSequence && CorvanePlayerHUDController::gameInstance())
                matchmakingAnimationSequence->PerformSequence();
            else
                HandleMatchmakingAnimationFinished();
        });
        return;
    }
    TavoGameLogic::ResumeDeal();
    BeginRoundPresentation();
}

void CorvaneGameLogic::HandleMatchmakingAnimationFinished() {
    if (gameState() != State::Dealing) return;
    TavoGameLogic::ResumeDeal();
    BeginRoundPresentation();
}

void CorvaneGameLogic::BeginRoundPresentation() {
    // The round's banner and the dealer token come first; the token's landing calls ContinueDeal.
    // Without the game's UI the token counts as shown.
    if (auto* ui = CorvaneUIManager::gameInstance())
        ui->HandleUIForNewRound();
    else
        IntroAnimationFinished = true;
}

void CorvaneGameLogic::ContinueDeal() {
    IntroAnimationFinished = true;
    AnimateCardsIntoDealPosition();
    // The cards may leave while the shuffle still sounds (the first tutorial deal sends them at once):
    // flying, they no longer wait to be dealt, so a resize lands them rather than stacking them again.
    if (dealAnimationStarted) cardsWaitingToAnimate = false;
}

void CorvaneGameLogic::HandleDealFinished() {
    if (gameState() != State::Dealing) return;
    if (matchmakingAnimationSequence) matchmakingAnimationSequence->CancelSequence(false, false, false);
    TavoGameLogic::HandleDealFinished();
    auto* ui = CorvaneUIManager::gameInstance();
    if (ui) ui->TriggerBiddingOverlay(true);
    SetHeaderButtonsInteractable(true);
    SetToolbarButtonsInteractable({KivoToolbarButtons::Settings}, true);
    if (TavoEmoteManager::IsEmotesEnabled())
        if (Ref<TavoEmoteManager> emotes = TavoEmoteManager::instance();
            emotes && emotes->emoteUIManager && emotes->emoteUIManager->playerEmoteMenuController)
            emotes->emoteUIManager->playerEmoteMenuController->ClearEmoteMenuBlockers();
    if (auto* table = playfield())
        if (CorvanePlayfieldPositionerBase* positioner = table->CorvanePositioner()) positioner->PositionBidPips();
    if (ui && ui->playerBidPipsController) ui->UpdateBidPipVisibility(true, false);
    for (auto& p : players)
        if (p) p->UpdatePlayerBidPips(false, false);
    // Once the upcard is known every hand turns its cards to the side its seat shows.
    auto resyncHands = [this] {
        for (auto* stack : handStacks())
            if (auto* hand = AsHand(stack))
                for (auto& card : std::vector<Ref<KivoCard>>(hand->cards))
                    if (card) hand->SyncCardSideAndOrientation(*card);
    };
    if (IsLeaguesTutorialDeal(1)) {
        upcardWasShown = true;
        DismissKitty();
        resyncHands();
        TriggerNextAction();
    } else {
        Shared<CorvaneModelRound> dealtRound = model ? model->currentRound() : nullptr;
        DisplayKitty(true, [this, resyncHands, dealtRound] {
            if (dealtRound && !IsCurrentRound(dealtRound)) return;
            upcardWasShown = true;
            resyncHands();
            TriggerNextAction();
        });
    }
    if (IsLeaguesTutorialDeal(2)) KivoAnalyticsManager::LogEvent(TreasureData, "FTUE_5");
    if (IsLeaguesTutorialDeal(3)) KivoAnalyticsManager::LogEvent(TreasureData, "FTUE_8");
}

void CorvaneGameLogic::DisplayKitty(bool animateFlip, Completion completion) {
    auto* kitty = kittyStack();
    if (!kitty) {
        DelegateExtensions::InvokeNullCheck(completion);
        return;
    }
    auto* table = playfield();
    auto* corvaneKitty = dynamic_cast<CorvaneKittyCardStack*>(kitty);
    // An empty kitty shows nothing and would never call back.
    if (!corvaneKitty || !table || corvaneKitty->IsEmpty()) {
        DelegateExtensions::InvokeNullCheck(completion);
        return;
    }
    float offset = -0.2f * table->GetCurrentCardRect().width;
    corvaneKitty->ShowUpcard(
        offset, [completion] { DelegateExtensions::InvokeNullCheck(completion); }, animateFlip);
}

void CorvaneGameLogic::DismissKitty() {
    if (auto* kitty = dynamic_cast<CorvaneKittyCardStack*>(kittyStack())) kitty->Dismiss();
}

void CorvaneGameLogic::ScoreRound() {
    PauseGameplayTimerIfNeeded();
    // The turn glow holds until the turn moves on; after the round's last card it never does.
    ResetAllPlayersAvatarHighlighting();
    if (auto* table = playfield(); table && table->backgroundDecal())
        table->backgroundDecal()->EnableBackgroundDecal(false);
    if (hintManager) hintManager->ClearHints(true, true, false, false);
    if (auto* toolbar = Toolbar()) toolbar->SetInteractionWithAllToolbarButtons(false);
    if (auto* toolbar = Toolbar(); toolbar && toolbar->IsCrossPromoTrayOpen()) toolbar->ForceAllCrossPromoTraysClosed();
    for (auto* card : deckCards()) card->SetVisibility(false);
    // A bower's glow is a drawing of its own: hiding the card leaves it lit. No seat's turn ends after
    // the last trick, and after a game's last round no round starts to put it out.
    if (hintManager) hintManager->ClearBowerHints();
    if (!HasGameBeenWon())
        if (auto* header = Header()) header->SetDealTypeButtonInteraction(false);
    if (auto* ui = CorvaneUIManager::gameInstance()) ui->SetWidgetInteraction(false);
    if (TavoEmoteManager::IsEmotesEnabled())
        if (Ref<TavoEmoteManager> emotes = TavoEmoteManager::instance();
            emotes && emotes->emoteUIManager && emotes->emoteUIManager->playerEmoteMenuController) {
            emotes->emoteUIManager->playerEmoteMenuController->AddEmoteMenuBlocker(
                TavoEmoteManager::EMOTE_MENU_BLOCKER_ENDGAME);
            emotes->DismissEmoteMenu(true);
        }
    SendRoundResultsFTUEEvent();
    LogRoundEndEvent("RoundEnd");
    if (auto gm = KivoGameManagerBase::instance()) gm->RestoreScreenToSupportedOrientation();
    if (auto* state = logicState()) state->roundInProgress = false;
    gameWonPendingAnim = true;
    if (IsOnlineGame()) {
        // The round's end is the server's too: the attachment goes on to it while the results show.
        if (auto* ui = CorvaneUIManager::gameInstance()) ui->DismissAllViewsImmediately();
        if (TavoOnlineAppAttachment* online = OnlineAttachment()) online->AppTriggerNextRequest();
    }
}

void CorvaneGameLogic::DoUpdate(KivoTimeVals timeVals) {
    TavoGameLogic::DoUpdate(timeVals);
    auto* state = logicState();
    if (state && state->gameInProgress && gameWonPendingAnim) OnGameWon();
}

void CorvaneGameLogic::DealNextRound() {
    if (IsOnlineGame()) {
        // The server deals the next round once every seat is ready or its time is up.
        SendReadyForNextRound();
        if (TavoOnlineAppAttachment* online = OnlineAttachment()) online->AppTriggerReadyUp();
        if (auto* huds = CorvanePlayerHUDController::gameInstance()) huds->StartOnlineWaitingForNextRoundUI();
        return;
    }
    // Between rounds the framework's game is over; the league game goes on until a side reaches the target.
    if (IsLeaguesDeal() && !IsGameCompleted()) {
        // A tournament match's later rounds are the tournament's, so that the match's end is its own.
        if (TavoTimedTourneyManager* tourney = TavoTimedTourneyManager::instance();
            tourney && tourney->IsCurrentDealTournamentGame())
            if (TavoTimedTourneyEventInstance* match = tourney->focusedEvent()) {
                match->AttemptToStartNextTournamentRound();
                return;
            }
        DealNewLeaguesRound();
        return;
    }
    // The later rounds of an event's game, or of a day's challenge, keep the deal's type (and the challenge's
    // day), so that the game's end is the deal's end.
    if (CorvaneDeal* current = currDeal();
        current && (IsEventGameType(current->type) || current->type == KivoDealBase::Type::Daily) &&
        !IsGameCompleted()) {
        Shared<CorvaneDeal> next = CorvaneDeal::CreateRandomDeal(GetRandomSeedFromAdParams(), currentDealDifficulty);
        next->type = current->type;
        next->date = current->date;
        dealingNextRoundOfEventGame = true;
        DealGame(next, false);
        dealingNextRoundOfEventGame = false;
        ShowEventObjectiveAgain(next->type);
        return;
    }
    DealNewRandomGame();
}

bool CorvaneGameLogic::IsEventGameType(KivoDealBase::Type type) {
    return type == KivoDealBase::Type::WeeklyEvent || type == KivoDealBase::Type::TravelEvent ||
           type == KivoDealBase::Type::TravelSouvenirEvent || type == KivoDealBase::Type::HolidayEvent;
}

void CorvaneGameLogic::DealNextGame() {
    KivoLogger::LogError("DealNextGame() is not supported in Corvane. Call either DealNewGame() or DealNextRound().");
    DealNewGame();
}

void CorvaneGameLogic::DealNewRandomGame() {
    if (auto* ui = CorvaneUIManager::gameInstance()) ui->DismissResultsMenu(true, nullptr);
    if (ShouldGiveTutorialDeal()) {
        DealTutorialGame();
        return;
    }
    int seed = GetRandomSeedFromAdParams();
    DealGame(CorvaneDeal::CreateRandomDeal(seed, currentDealDifficulty), false);
}

void CorvaneGameLogic::SendReadyForNextRound() {
    if (TavoOnlineAppAttachment* online = OnlineAttachment()) online->SendReadyForRoundToOnline();
}

void CorvaneGameLogic::PrepareStateForGameFromData(CorvaneGameSerializedData& record, bool isOnline) {
    CleanupStateBeforeResumingGame();
    PopulateCurrentStateFromSerializedData(record);
    auto input = MakeShared<CorvaneModelGameInput>();
    input->rules = record.score ? record.score->GenerateModelConfig() : MakeShared<CorvaneModelRules>();
    input->appUserIndex = 0;
    input->teamScores = record.GetLastSerializedTeamScores();
    input->alwaysStartDealAtFirstPlayer = !isOnline;
    model->LoadGame(input);
}

void CorvaneGameLogic::StartNewGameFromData(CorvaneGameSerializedData& record, bool isOnline) {
    PrepareStateForGameFromData(record, isOnline);
    if (auto* huds = CorvanePlayerHUDController::gameInstance()) huds->HideAll();
}

bool CorvaneGameLogic::HasGameBeenWon() {
    auto* state = logicState();
    return model && model->HasGameBeenWon() && !(state && state->isCurrentGameInForfeitedState);
}

bool CorvaneGameLogic::HasRoundBeenWon() const {
    auto* r = round();
    return IsRoundInProgress() && r && r->GetTrickIndex() == 5;
}

bool CorvaneGameLogic::IsRoundInProgress() const {
    auto* state = logicState();
    return state && state->roundInProgress;
}

// ---- start-up

void CorvaneGameLogic::DoFirstUpdate() {
    if (!cardShadowDefinitions.empty()) currentCardShadow = cardShadowDefinitions.front();
    if (!cardSpotDefinitions.empty()) currentCardSpot = cardSpotDefinitions.front();
    TavoGameLogic::DoFirstUpdate();
    ResetGame();
    InitializeInGameAnimationsHandlers();
    MergeAllBotDefinitions();
    if (lastSerializedActiveGameData) ResumeGameFromSerializedData(lastSerializedActiveGameData);
    auto* deal = currDeal();
    if (deal && deal->type == KivoDealBase::Type::Random && !deal->SupportsLeaguesPoints())
        if (auto* settings = Settings()) settings->relaxedModeSetting = true;
    ShowFTUEOnStartupIfNeeded();
    if (auto* avatars = CorvaneAvatarManager::GameInstance()) avatars->UpdateAllAvatars();
    if (Ref<TavoUnlockableRewardsManager> rewards = TavoUnlockableRewardsManager::instance())
        rewards->onRewardUnlockedOrExpired += {this, &CorvaneGameLogic::OnUnlockableRewardUnlockedOrExpired};
}

void CorvaneGameLogic::OnUnlockableRewardUnlockedOrExpired(TavoUnlockableReward*, bool) {
    if (auto* avatars = CorvaneAvatarManager::GameInstance())
        if (players[0]) avatars->RefreshAvatarForPlayer(*players[0]);
}

void CorvaneGameLogic::InitializeInGameAnimationsHandlers() {
    if (!matchmakingAnimationSequence)
        matchmakingAnimationSequence = MakeShared<CorvaneMatchmakingAnimationSequence>(
            matchmakingAnimationParameters ? matchmakingAnimationParameters
                                           : MakeShared<CorvaneMatchmakingAnimationParameters>());
    if (collectTrickAnimationParameters)
        collectTrickAnimationSequence =
            MakeShared<CorvaneCollectTrickAnimationSequence>(collectTrickAnimationParameters);
}

void CorvaneGameLogic::OnInitialCardConfigure(bool configured) {
    TavoGameLogic::OnInitialCardConfigure(configured);
    InitTrumpSwapVFX();
    SetUpPlayfieldAndPlayers(CORVANE_LAYOUT_ID);
    ChangeCardSpotBackground(currentCardSpot);
}

Task CorvaneGameLogic::WaitTwoFrames(Completion callback) {
    co_await NextFrame{};
    co_await NextFrame{};
    DelegateExtensions::InvokeNullCheck(callback);
}
