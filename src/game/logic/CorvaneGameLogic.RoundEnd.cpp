// The end of a round and of a game: the framework's game-won hooks, the loss and forfeit rules, the
// game's flow state, the round-end analytics and the rich-text tags of suits and partnerships.
#include "game/logic/CorvaneGameLogic.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/conversion/KivoConversionValueAnalytics.h"
#include "cardtable/cards/KivoCard.h"
#include "cardtable/deals/KivoGameWonResult.h"
#include "cardtable/end/KivoWinningSequenceQueue.h"
#include "cardtable/playfield/KivoPlayfield.h"
#include "cardtable/ui/TavoAnalyticsManager.h"
#include "celebrations/banners/KivoLevelUpSequence.h"
#include "celebrations/banners/KivoVictoryAnimation.h"
#include "celebrations/banners/KivoVictoryExperienceAnimation.h"
#include "celebrations/cards/KivoWinningAnimationBase.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerBase.h"
#include "dynamicevents/TavoDynamicEventCollectionManager.h"
#include "engine/base/Format.h"
#include "engine/scene/Transform.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "events/travel/KivoTravelEventsManager.h"
#include "game/app/CorvaneAudioHooks.h"
#include "game/app/CorvaneAudioManager.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/logic/CorvaneGameLogicSupport.h"
#include "game/logic/CorvaneGameplayTimingParameters.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneTeam.h"
#include "game/rules/bots/CorvaneBotRules.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/seats/CorvanePlayerHUD.h"
#include "game/seats/CorvaneTeamScoreBox.h"
#include "game/stats/CorvaneStatistics.h"
#include "game/table/CorvaneBackgroundDecal.h"
#include "game/table/CorvanePlayfield.h"
#include "game/ui/CorvaneUIManager.h"
#include "goals/daily/KivoGoalsManager.h"
#include "goals/progression/KivoGameWonExpResult.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/seasons/TavoLeaguesSeasonsManager.h"
#include "online/TavoOnlineGameManager.h"
#include "ui/manager/KivoUIManager.h"
#include "util/localization/KivoLocalization.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"

namespace {
// Without a UI manager this is false, so the callers take the path of the full victory animation.
bool UsesQuickVictoryAnimation() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    return ui && ui->ShouldUseQuickVictoryAnimation();
}
// Analytics parameters are strings here, so flags are sent as the words "True" and "False",
// capitalised; the parameter sets below use this for their flags.
std::string TrueFalse(bool value) { return value ? "True" : "False"; }

// A holiday, travel or souvenir deal whose event is on: its game over, when it did not count, offers
// the level again.
bool OffersEventLevelAgain(KivoDealBase::Type type) {
    using Type = KivoDealBase::Type;
    // Each type is paired with its own feature check. An event deal whose event has since been
    // switched off yields false, and ShowCongrats then goes on to the ordinary results menu
    // instead of calling an event manager.
    return (type == Type::HolidayEvent && KivoHolidayEventsManager::IsFeatureAvailable()) ||
           (type == Type::TravelEvent && KivoTravelEventsManager::IsFeatureAvailable()) ||
           (type == Type::TravelSouvenirEvent && KivoTravelSouvenirEventsManager::IsFeatureAvailable());
}

/// Every seat's game total, seat 0 first: the ladder ranks a game's players by these.
std::vector<int> SeatTotals(const CorvaneGameLogic& logic) {
    // An empty seat adds 0 instead of being skipped, so position i in the list stays seat i. With
    // seat 2 empty and totals 10, 6 and 4 elsewhere, the result is {10, 6, 0, 4}.
    std::vector<int> totals;
    for (const auto& player : logic.players) totals.push_back(player ? player->GetTotalScore() : 0);
    return totals;
}

// Takes the hash of a localization key. The cast keeps the bits as they are: a hash above
// 0x7fffffff turns into a negative int32_t, which is the form LocKey::Game is given.
std::string Text(uint32_t hash) {
    return KivoLocalization::GetTranslatedValue(LocKey::Game(static_cast<int32_t>(hash)));
}

// A missing team counts as 0 points, so comparisons need no null checks of their own. With both
// teams missing the totals tie at 0, which GetHumanPlayerGamePlacement reads as first place and
// DoesPlayerTeamWonTheGame as not won.
int TotalOf(const CorvaneTeam* team) { return team ? team->totalScore() : 0; }
int RoundOf(const CorvaneTeam* team) { return team ? team->roundScore() : 0; }
}  // namespace

// True once the model has a winner or the game was forfeited; a forfeit counts even without a
// model. This is the test that separates the end of a round from the end of the game in the hooks
// below: they also run for a won round, while this is still false.
bool CorvaneGameLogic::IsGameCompleted() const {
    CorvaneGameLogicState* state = logicState();
    bool forfeited = state && state->isCurrentGameInForfeitedState;
    return (model && model->HasGameBeenWon() && !forfeited) || forfeited;
}

// Runs for each won round, the last one included. It records what belongs to the finished deal,
// lets the framework do its part, then adjusts the level-up bar and, at the game's end, reports
// the outcome to the leagues. Values read before the framework's call must not be moved below it,
// since that call can already advance the game.
void CorvaneGameLogic::OnGameWon() {
    // Taken now, whether or not the framework's path runs (a ghost match or a replay skips it): the save
    // at the end would otherwise ask for the same win again, without end.
    gameWonPendingAnim = false;
    // Without sequences or screens the framework's path may reach the next deal before it returns:
    // what follows belongs to the deal that was just won.
    Shared<CorvaneDeal> deal = playerLogicState ? playerLogicState->currDeal : nullptr;
    // Read before the framework's call for the same reason as the deal: once a new deal is under
    // way, IsGameCompleted would answer for that one.
    bool completed = IsGameCompleted();
    // Built before the framework's call but stored after it, so that the text holds the totals of
    // the deal just won. Totals of 10, 7, 10 and 7 give "Player: 10, Bot1: 7, Bot2: 10, Bot3: 7";
    // an empty seat shows 0.
    std::string scores =
        Format("Player: {0}, Bot1: {1}, Bot2: {2}, Bot3: {3}", players[0] ? players[0]->GetTotalScore() : 0,
               players[1] ? players[1]->GetTotalScore() : 0, players[2] ? players[2]->GetTotalScore() : 0,
               players[3] ? players[3]->GetTotalScore() : 0);
    // Set before the framework's call, so that anything it runs already sees the deal as won.
    if (deal) deal->hasWonThisDeal = true;
    TavoGameLogic::OnGameWon();
    lastGameScoreInfo = scores;
    HighlightAllCards();
    CorvaneTeam* ally = GetAllyTeam();
    CorvaneTeam* opponents = GetOpponentTeam();
    // The rating prompt is unlocked only for someone with at least five completed rounds whose
    // side has just taken more tricks than the other. The flag is merely raised here;
    // ShowAfterGamePrompts is where the prompt is tried.
    if (statistics && statistics->GetTotalNumCorvaneRoundsCompleted() > 4 && ally && opponents &&
        ally->combinedTricksTaken() > opponents->combinedTricksTaken())
        if (auto* gm = CorvaneGameManager::AsGM()) gm->canShowAppRaterAfterGameWon = true;
    // After a round's level-up the bar goes; at the game's end, or with a streak step to come, it stays up.
    if (_winningSequencesQueue)
        if (auto levelUp = _winningSequencesQueue->GetSequenceOfType<KivoLevelUpSequence>())
            levelUp->hideProgressionUIAfterClose = !completed && !ShouldShowDailyStreakWinningSequence();
    // None of this may run between rounds: it would report a league result or count a finished
    // game for each round won.
    if (completed) {
        UpdateTutorialDealToExitTutorial(true);
        TavoLeaguesManager* leagues = TavoLeaguesManager::IsLeaguesEnabled() ? TavoLeaguesManager::Instance() : nullptr;
        if (leagues && DoesCurrentDealSupportLeaguesPoints()) {
            if (IsLeaguesDeal()) {
                // Marks the result as pending before it is reported. OnEndGameFlowFinished later
                // asks the leagues to process what is pending, together with the seat totals.
                leagues->pendingLeaguesGameResults = true;
                // Team 0 is the user's side in this test. A forfeited game in which the model
                // shows no win for team 0 goes down as a loss.
                if (model && model->HasGameBeenWonBySpecificTeam(0))
                    leagues->OnLeaguesGameWon();
                else
                    leagues->OnLeaguesGameLost();
            } else if (CorvaneDeal* deal = currDeal(); deal && deal->type == KivoDealBase::Type::OnlineGame) {
                // An online game is not a league deal but still earns points. The season is
                // credited only while seasons are active, whereas the points and the count of
                // games played are updated either way.
                if (leagues->areSeasonsActive() && leagues->seasonsManager)
                    leagues->seasonsManager->AttemptToMarkGameAsCompletedThisSeason();
                // Places count from 0, as the points table does: the winning partnership shares the first.
                leagues->UpdateLeaguesPointsForHumanPlayer(GetHumanPlayerGamePlacement());
                leagues->IncrementGamesPlayedSinceBotProgression();
            }
        }
        if (auto audio = CorvaneAudioManager::gameInstance(); audio && audio->audioHooks) {
            auto& placement = audio->audioHooks->finalResultsPlacementSounds;
            CorvaneTeam* ally = GetAllyTeam();
            CorvaneTeam* opponent = GetOpponentTeam();
            // Index 0 is the sound for the side that is ahead, 1 for the side behind. A tie or a
            // missing team picks 0. For example, 7 against 10 gives index 1.
            const size_t index = ally && opponent && ally->totalScore() < opponent->totalScore() ? 1 : 0;
            // The sound is only loaded ahead of time here, not played. The size check lets the
            // list of sounds be shorter than two, or empty.
            if (index < placement.size()) placement[index].Preload();
        }
    }
    // Comes last so that the flags and league changes made above are already in place when the
    // preferences are saved.
    if (auto gm = KivoGameManagerBase::instance()) gm->SavePreferences(true);
}

// Reached from CheckForGameForfeit as well as through the framework's hook. It leaves the score
// text in the same form as a win does, so readers of lastGameScoreInfo need not know how the game
// ended.
void CorvaneGameLogic::OnGameLost() {
    TavoGameLogic::OnGameLost();
    lastGameScoreInfo =
        Format("Player: {0}, Bot1: {1}, Bot2: {2}, Bot3: {3}", players[0] ? players[0]->GetTotalScore() : 0,
               players[1] ? players[1]->GetTotalScore() : 0, players[2] ? players[2]->GetTotalScore() : 0,
               players[3] ? players[3]->GetTotalScore() : 0);
    HighlightAllCards();
}

void CorvaneGameLogic::HandleDataForGameWon() {
    TavoGameLogic::HandleDataForGameWon();
    // Cleared again after the framework's data step, so the win is not left pending if that step
    // is reached by another way than OnGameWon.
    gameWonPendingAnim = false;
}

// Not a plain getter: with statistics present, the deal and the state go through their update, and
// the result comes from there. Without statistics a result is put together from the logic's own
// counters, with its last three flags false and zero undos and hints when there is no state.
Shared<KivoGameWonResult> CorvaneGameLogic::GetGameWonResults(const Shared<KivoDealBase>& deal) {
    CorvaneGameLogicState* state = logicState();
    if (statistics) return statistics->UpdateGameWonStatistics(deal.get(), state);
    return MakeShared<KivoGameWonResult>(
        state && state->isCurrGameReplay, CalculateGameScore(), static_cast<int>(gameplayTime()), totalMovesMade(),
        state ? state->undosUsedThisRound() : 0, state ? state->hintsUsedThisRound() : 0, false, false, false);
}

void CorvaneGameLogic::HandleUIForGameWon(const Shared<KivoDealBase>& deal, const Shared<KivoGameWonResult>& result,
                                          const KivoDailyChallengeResults& dailyChallengeResults) {
    TavoGameLogic::HandleUIForGameWon(deal, result, dailyChallengeResults);
    auto* settings = corvane_logic::Settings();
    // Between rounds the card celebration is skipped; at the game's end it is allowed again. The
    // setting outlives this call, so both branches have to write it, or the choice of the previous
    // round would carry over.
    if (IsGameCompleted()) {
        if (settings) settings->skipWinningCardAnimations = false;
        // A countdown still running from an earlier call is stopped first, so that it can't hide
        // the HUD at the wrong moment.
        if (hudDisappearCountdownTimer) hudDisappearCountdownTimer->Stop();
        if (UsesQuickVictoryAnimation()) {
            HideUIForGameWon();
        } else {
            // The full animation leaves the HUD up for a while so that emotes can be seen. The
            // wait is the emote duration, 1.0 when no timing parameters are loaded, plus
            // HUD_DISAPPEAR_DELAY_TIME; the quick animation hides the HUD at once.
            float extra =
                gameplayTimingParameters ? gameplayTimingParameters->roundCompleteEmoteExtraShowDuration : 1.0f;
            hudDisappearCountdownTimer =
                StartTableTimer(extra + HUD_DISAPPEAR_DELAY_TIME, [this] { HideUIForGameWon(); });
        }
    } else if (settings) {
        settings->skipWinningCardAnimations = true;
    }
}

void CorvaneGameLogic::ReportGameWonAnalytics(const Shared<KivoDealBase>& deal, const Shared<KivoGameWonResult>& result,
                                              const KivoDailyChallengeResults& dailyChallengeResults) {
    TavoGameLogic::ReportGameWonAnalytics(deal, result, dailyChallengeResults);
    // Sends the detailed event. The count of rounds won is not touched by it, because
    // LogRoundEndEvent raises that count only for the event named "RoundEnd".
    LogRoundEndEvent("RoundEndAnalytics");
}

// Between rounds the sequences are queued straight away, and the round's results follow in
// ShowCongrats. At the game's end the order is reversed: the results are shown first, and the
// queueing is handed over as the callback for their dismissal.
void CorvaneGameLogic::QueueWinningSequences(const Shared<KivoDealBase>& deal,
                                             const KivoDailyChallengeResults& dailyChallengeResults) {
    if (!IsGameCompleted()) {
        PlayVictorySound();
        TavoGameLogic::QueueWinningSequences(deal, dailyChallengeResults);
        return;
    }
    // The last round's results come first; the game's sequences follow their dismissal.
    auto queue = [this, life = lifeToken(), deal, dailyChallengeResults] {
        // The results may be dismissed after this object is gone. The token is held by the closure
        // itself, so it can be asked before anything of this object is used; this check has to
        // stay the first statement.
        if (!life->alive) return;
        PlayVictorySound();
        // HandleUIForGameWon allowed the card celebration for the game's end. It is taken back
        // here unless the user's team has strictly more points, so a lost or tied game gets no
        // flying cards.
        if (auto* settings = corvane_logic::Settings())
            if (!DoesPlayerTeamWonTheGame()) settings->skipWinningCardAnimations = true;
        TavoGameLogic::QueueWinningSequences(deal, dailyChallengeResults);
        // Queued only now, after the game was won: at the game's end the bar stays up after a level-up.
        if (_winningSequencesQueue)
            if (auto levelUp = _winningSequencesQueue->GetSequenceOfType<KivoLevelUpSequence>())
                levelUp->hideProgressionUIAfterClose = false;
    };
    // When the UI is missing or declines to show the results, no dismissal will come, so the
    // sequences are queued directly. Without that fallback the game would stop here.
    if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance(); ui && ui->ShowRoundResults(true, queue)) return;
    queue();
}

// Decides what follows the celebrations. At the game's end the order of the checks matters: first
// a won event level, which opens its map, then an event level that did not count, then the
// ordinary results menu. The second group tests little more than the deal's type, so it would also
// catch won levels if it came first.
void CorvaneGameLogic::ShowCongrats(const Shared<KivoGameWonResult>& result) {
    if (!result) return;
    if (auto ui = KivoUIManager::instance()) ui->ShowHUD(true);
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    if (IsGameCompleted()) {
        if (auto* table = playfield(); table && table->backgroundDecal())
            table->backgroundDecal()->ResetBackgroundDecal();
        if (OpensEventMapForResults()) {
            // The event's map takes the place of the game's results: it opens on the level won and its
            // play button deals the next level, so the game's flow ends here without a new game.
            TavoGameLogic::OnEndGameFlowFinished();
            if (ui) ui->DismissResultsMenu(true, nullptr);
            if (auto shared = KivoUIManager::instance()) shared->HideProgressionUI();
            TavoGameLogic::ShowCongrats(result);
            return;
        }
        // A weekly game over that did not count, lost or won without its objective, offers the level
        // again in place of the game's results.
        if (CorvaneDeal* deal = currDeal();
            deal && deal->type == KivoDealBase::Type::WeeklyEvent && KivoWeeklyEventsManager::IsFeatureAvailable()) {
            TavoGameLogic::OnEndGameFlowFinished();
            if (ui) ui->DismissResultsMenu(true, nullptr);
            if (auto shared = KivoUIManager::instance()) shared->HideProgressionUI();
            KivoWeeklyEventsManager::instance()->OnDealObjectiveNotMetAtGameEnd();
            return;
        }
        // So too a holiday, travel or souvenir game over: the event's box offers the level again.
        if (CorvaneDeal* deal = currDeal(); deal && OffersEventLevelAgain(deal->type)) {
            // The branches share one closing order: end the framework's flow, dismiss the results
            // menu, hide the progression bar, and only then let the event's manager open its box.
            TavoGameLogic::OnEndGameFlowFinished();
            if (ui) ui->DismissResultsMenu(true, nullptr);
            if (auto shared = KivoUIManager::instance()) shared->HideProgressionUI();
            // OffersEventLevelAgain lets just three types through, so the last branch can only be
            // the souvenir event. A type added there needs its own branch here.
            if (deal->type == KivoDealBase::Type::HolidayEvent)
                KivoHolidayEventsManager::instance()->OnDealObjectiveNotMetAtGameEnd();
            else if (deal->type == KivoDealBase::Type::TravelEvent)
                KivoTravelEventsManager::instance()->OnDealObjectiveNotMetAtGameEnd();
            else
                KivoTravelSouvenirEventsManager::instance()->OnDealObjectiveNotMetAtGameEnd();
            return;
        }
        // The menu's close ends the game's flow; without the menu it ends at once.
        if (ui && ui->ShowResultsMenu(true, false)) return;
        OnEndGameFlowFinished();
        return;
    }
    // Between rounds the next deal waits for the user to dismiss the results. The life token
    // covers the case that the logic is gone by then.
    if (ui && ui->ShowRoundResults(true, [this, life = lifeToken()] {
            if (life->alive) DealNextRound();
        }))
        return;
    // Without the results the next round is dealt on the next frame, as if they had been dismissed at once.
    StartTableTimer(0.0f, [this] { DealNextRound(); });
}

// A completed game is not enough: the user's team must also have strictly more points, so a tie
// does not win an event level.
bool CorvaneGameLogic::IsEventDealWon() { return IsGameCompleted() && DoesPlayerTeamWonTheGame(); }

// Three things must hold: the level was won, its event is still available, and the event's own
// manager counts the level as completed. A game won without meeting the level's objective
// therefore yields false, and ShowCongrats offers the level again. The availability check comes
// before instance() in each branch, so a switched-off event's manager is not touched.
bool CorvaneGameLogic::OpensEventMapForResults() {
    CorvaneDeal* deal = currDeal();
    if (!deal || !IsEventDealWon()) return false;
    if (deal->type == KivoDealBase::Type::WeeklyEvent)
        return KivoWeeklyEventsManager::IsFeatureAvailable() &&
               KivoWeeklyEventsManager::instance()->HasCompletedCurrentEventDeal();
    if (deal->type == KivoDealBase::Type::TravelEvent)
        return KivoTravelEventsManager::IsFeatureAvailable() &&
               KivoTravelEventsManager::instance()->HasCompletedCurrentEventDeal();
    if (deal->type == KivoDealBase::Type::HolidayEvent)
        return KivoHolidayEventsManager::IsFeatureAvailable() &&
               KivoHolidayEventsManager::instance()->HasCompletedCurrentEventDeal();
    if (deal->type == KivoDealBase::Type::TravelSouvenirEvent)
        return KivoTravelSouvenirEventsManager::IsFeatureAvailable() &&
               KivoTravelSouvenirEventsManager::instance()->HasCompletedCurrentEventDeal();
    return false;
}

void CorvaneGameLogic::OnWinningSequenceStarted(const Shared<KivoIWinningSequence>& sequence) {
    // A celebration throws the cards from a clean pose: no table tilt, no dimming.
    if (!sequence.As<KivoWinningAnimationBase>()) return;
    // All deck cards are reset, not just those in view, because poses and colours set during play
    // would otherwise show in the animation.
    for (KivoCard* card : deckCards()) {
        card->SetNormalRotationZ(0);
        card->transform().setLocalRotation(Quaternion::identity());
        card->SetVertexColor(Color(1, 1, 1, 1));
    }
}

void CorvaneGameLogic::OnWinningSequencesCompleted() {
    TavoGameLogic::OnWinningSequencesCompleted();
    // Between rounds the player HUDs come back for the next round. At the game's end they stay as
    // HideUIForGameWon left them.
    if (auto* huds = CorvanePlayerHUDController::gameInstance(); huds && !IsGameCompleted())
        huds->SetVisibilityForAllHUDs(true, true);
}

// The single place that decides where play goes once the end screens are done: the next round if
// the game is unfinished, the leagues' own flow, an online rematch, or a new local game. Exactly
// one is taken, hence the return after each. The event branches of ShowCongrats bypass it on
// purpose by calling the base version.
void CorvaneGameLogic::OnEndGameFlowFinished() {
    TavoGameLogic::OnEndGameFlowFinished();
    if (CorvaneUIManager* results = CorvaneUIManager::gameInstance()) results->DismissResultsMenu(true, nullptr);
    if (auto ui = KivoUIManager::instance()) {
        ui->HideProgressionUI();
        ui->ShowHUD(true);
    }
    // A round whose results were skipped ends here too: the game goes on with its next round.
    if (!IsGameCompleted()) {
        // Dealt through a zero-length timer, not directly, so that this flow unwinds before the
        // next round starts.
        StartTableTimer(0.0f, [this] { DealNextRound(); });
        return;
    }
    // The leagues take over for every deal that earns points, online games included, so the online
    // branch below is reached only by online games without league points.
    if (TavoLeaguesManager::IsLeaguesEnabled() && DoesCurrentDealSupportLeaguesPoints()) {
        TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
        leagues->ProcessPendingLeaguesResultsIfNeeded(SeatTotals(*this));
        leagues->OnEndGameFlowFinishedForLeaguesDeal();
        return;
    }
    if (IsPlayingOnline()) {
        // If the online manager is missing, control falls through and a new local game is dealt,
        // so the user is not left at an empty table.
        if (Ref<TavoOnlineGameManager> online = TavoOnlineGameManager::instance()) {
            online->OnPlayerInitiatesOnlineGameThroughUI("MPGameResults");
            return;
        }
    }
    DealNewGame();
}

bool CorvaneGameLogic::ShowAfterGamePrompts() {
    auto* gm = CorvaneGameManager::AsGM();
    // The rating prompt has precedence over the framework's prompts. The checks run left to right,
    // so an attempt is made only when it is allowed now, and true is returned only if the prompt
    // really came up; otherwise the framework's prompts get their turn.
    if (gm && gm->CanShowAppRaterNow() && gm->AttemptToShowAppRater()) return true;
    return TavoGameLogic::ShowAfterGamePrompts();
}

bool CorvaneGameLogic::AttemptShowAfterGamePrompts() { return TavoGameLogic::CheckForEndGamePrompts(); }

bool CorvaneGameLogic::ShowPromptForDeal(bool adShown) {
    CorvaneDeal* deal = currDeal();
    // Replays and Multi deals get no prompt, whatever adShown says; for other deals the framework
    // decides.
    if (IsCurrGameReplay() || (deal && deal->type == KivoDealBase::Type::Multi)) return false;
    return TavoGameLogic::ShowPromptForDeal(adShown);
}

void CorvaneGameLogic::PlayVictorySound() {
    if (KivoAudioHook* hook = GetVictorySoundAudioHook()) KivoAudioHookExtensions::PlayNullCheck(hook);
}

// The button glows only when starting a new game is the sensible next step: the game is over, no
// cards are being dealt and no celebration is still running.
bool CorvaneGameLogic::ShouldGlowPlayButton() {
    return gameState() != State::Dealing && IsGameCompleted() && !IsDoingWinningSequence();
}

bool CorvaneGameLogic::ShouldShowDailyStreakWinningSequence() {
    // Tutorial deals never show the streak step. OnGameWon uses this answer too, to decide whether
    // the progression bar stays up after a level-up.
    return TavoGameLogic::ShouldShowDailyStreakWinningSequence() && !IsTutorialDeal();
}

std::string CorvaneGameLogic::GetVictoryHeader(const Shared<KivoGameWonResult>&) {
    // The game's end has two texts, one for the quick animation and one for the full one; a round
    // won in mid-game has a single text for both.
    if (IsGameCompleted()) return Text(UsesQuickVictoryAnimation() ? 0x17368d39 : 0x5534335b);
    return Text(0x3e1cb3f1);
}

std::string CorvaneGameLogic::GetQuickVictoryHeader(const Shared<KivoDealBase>&,
                                                    const Shared<KivoGameWonResult>& result) {
    // An experience bonus replaces the usual header. The checks guard against a missing result or
    // one that carries no experience.
    if (result && result->expResult && result->expResult->HasExtraBonus())
        return KivoVictoryExperienceAnimation::GetBonusXPString(*result->expResult);
    return GetVictoryHeader(result);
}

std::string CorvaneGameLogic::GetQuickVictorySubHeader(const Shared<KivoDealBase>& deal,
                                                       const Shared<KivoGameWonResult>& result) {
    if (IsGameCompleted()) return TavoGameLogic::GetQuickVictorySubHeader(deal, result);
    return TavoGameLogic::GetVictorySubHeader(deal, result);
}

void CorvaneGameLogic::OnReplayCompleteNewDeal() {
    if (auto ui = KivoUIManager::instance()) ui->ShowPlayMenu();
}

// The flag is ignored: the parameters of a dealt game are the shared base set that
// GameEndAnalyticsParameters also starts from.
KivoGameLogic::ParamSet CorvaneGameLogic::GameDealtAnalyticsParameters(const Shared<KivoDealBase>& deal, bool) {
    return GameBaseAnalyticsParameters(deal.get(), false);
}

KivoGameLogic::ParamSet CorvaneGameLogic::GameEndAnalyticsParameters(const Shared<KivoDealBase>& deal,
                                                                     const KivoGameWonResult* result) {
    (void)result;
    ParamSet params = GameBaseAnalyticsParameters(deal.get(), false);
    CorvaneGameLogicState* state = logicState();
    // These read the state's undosUsed and hintsUsed, not the per-round counters that
    // GetGameWonResults uses. Without a state they are sent as "0", so the keys are present either
    // way.
    params.Set("Undos", std::to_string(state ? state->undosUsed : 0));
    params.Set("Hints", std::to_string(state ? state->hintsUsed : 0));
    params.Set("round", std::to_string(state ? state->currentRoundIndex : 0));
    // Places are counted from 0 in the code but sent from 1: a leading team has placement 0 and
    // total_rank "1". The points lookup below takes the placement without the added 1, so the two
    // must not be merged.
    params.Set("total_rank", std::to_string(GetHumanPlayerGamePlacement() + 1));
    // The user's place, not a ranking of league participants: an online game earns points but seats none.
    if (TavoLeaguesManager::IsLeaguesEnabled() && DoesCurrentDealSupportLeaguesPoints())
        params.Set("league_rating", std::to_string(TavoLeaguesManager::Instance()->GetPointsForGameResultPlacement(
                                        GetHumanPlayerGamePlacement())));
    AddCorvaneExtraParams(&params);
    return params;
}

void CorvaneGameLogic::LoadFirebaseRemoteConfigData() { TavoGameLogic::LoadFirebaseRemoteConfigData(); }

void CorvaneGameLogic::ChangeCardSpotBackground(const Shared<KivoCardStackBackgroundDefinition>& definition) {
    // Stored even when there is no playfield yet, so the choice is not lost. The member also keeps
    // a shared hold on the definition, while the playfield is given only a raw pointer.
    currentCardSpot = definition;
    if (KivoPlayfield* playfield = playfieldBase()) playfield->ChangeCardSpotBackground(definition.get());
}

Shared<KivoDealBase> CorvaneGameLogic::GetCurrentDealBase() const {
    CorvaneGameLogicState* state = logicState();
    return state ? state->currDealBase() : nullptr;
}

// Leaving a game counts as a loss only if it is in progress, has a round index of at least 1 and
// has no winner yet. A game already won is left alone, so walking away from its end screens can't
// turn the win into a loss.
void CorvaneGameLogic::CheckForGameForfeit() {
    CorvaneGameLogicState* state = logicState();
    if (!state || !state->gameInProgress || state->currentRoundIndex < 1 || !model || model->HasGameBeenWon()) return;
    OnGameLost();
    if (KivoGoalsManager::IsGoalsEnabled()) KivoGoalsManager::instance()->GameLost(false);
}

// The order matters: the loss check reads the state and the model, so it has to run before the
// cleanup empties the game.
void CorvaneGameLogic::OnGameForfeited() {
    CheckForGameForfeit();
    if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance()) ui->DismissResultsMenu(false, nullptr);
    CleanupGameToEmptyState();
}

// Grades the round by the tricks of the user's team together: 5 is a perfect shutout, 4 is
// excellent, anything less is a plain completed round. For a shutout it also matters whether the
// user or the partner went alone. With no team the count is 0, which gives the plain grade.
CorvaneGameLogic::RoundCompleteType CorvaneGameLogic::GetAllyTeamRoundCompleteType() const {
    CorvaneTeam* ally = GetAllyTeam();
    int tricks = ally ? ally->combinedTricksTaken() : 0;
    if (tricks >= 5) {
        bool alone = (players[0] && players[0]->goingAlone()) ||
                     (players[PARTNER_INDEX] && players[PARTNER_INDEX]->goingAlone());
        return alone ? RoundCompleteType::PerfectShutoutGoingAlone : RoundCompleteType::PerfectShutout;
    }
    if (tricks == 4) return RoundCompleteType::ExcellentRound;
    return RoundCompleteType::RoundComplete;
}

// A game in progress is split into bidding and playing by the model, and counts as playing when
// there is no model. If none is in progress, round index 0 or a completed game means no game. What
// remains is the pause between two rounds, reported as Results.
CorvaneGameLogic::GameFlowState CorvaneGameLogic::GetCurrGameFlowState() const {
    CorvaneGameLogicState* state = logicState();
    if (state && state->gameInProgress)
        return model && model->IsBiddingPhase() ? GameFlowState::Bidding : GameFlowState::Playing;
    if (!state || state->currentRoundIndex == 0 || IsGameCompleted()) return GameFlowState::NoGame;
    return GameFlowState::Results;
}

// Returns 0 for first and 1 for second place, with a tie going to the user.
// DoesPlayerTeamWonTheGame is stricter: at 8 against 8 this returns 0 while that returns false.
// Use that one where an actual win is required.
int CorvaneGameLogic::GetHumanPlayerGamePlacement() const {
    return TotalOf(GetAllyTeam()) >= TotalOf(GetOpponentTeam()) ? 0 : 1;
}

bool CorvaneGameLogic::DoesPlayerTeamWonTheGame() const { return TotalOf(GetAllyTeam()) > TotalOf(GetOpponentTeam()); }

// At the game's end the point totals decide, and a tie is not last place. Between rounds the grade
// of the round decides instead: fewer than four tricks selects the last-place banner, whatever the
// score.
bool CorvaneGameLogic::ShouldShowLastPlaceAnimation() const {
    if (IsGameCompleted()) return TotalOf(GetAllyTeam()) < TotalOf(GetOpponentTeam());
    return GetAllyTeamRoundCompleteType() == RoundCompleteType::RoundComplete;
}

Ref<KivoVictoryAnimation> CorvaneGameLogic::GetCorvaneVictoryAnimation() const {
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    if (!ui) return {};
    // A table whose content lacks the last-place banner still shows the winners' one.
    if (ui->corvaneRoundLastPlaceAnimation && ShouldShowLastPlaceAnimation()) return ui->corvaneRoundLastPlaceAnimation;
    return ui->youWinVictoryAnimation;
}

// Called either at once or from the countdown started in HandleUIForGameWon, so each controller is
// looked up anew and may be missing by then.
void CorvaneGameLogic::HideUIForGameWon() {
    if (auto* huds = CorvanePlayerHUDController::gameInstance()) huds->SetVisibilityForAllHUDs(false, true);
    if (auto* ui = CorvaneUIManager::gameInstance()) ui->UpdateBidPipVisibility(false, false);
    if (auto* boxes = CorvaneTeamScoreBoxController::gameInstance()) boxes->SetVisibilityForAllScoreBoxes(false);
}

bool CorvaneGameLogic::IsRoundResultsShowing() const {
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    return ui && ui->IsRoundResultsShowing();
}

// Collects one player's cards from the round's trick history, in the order of the tricks. Empty
// entries are skipped, and without a round the list is empty. This lets a hand be judged after its
// cards have left the player.
CorvaneCardList CorvaneGameLogic::GetPlayedCardsForCurrentRound(int playerIndex) const {
    CorvaneCardList cards;
    CorvaneModelRound* r = round();
    if (!r) return cards;
    for (const auto& trick : r->trickHistory)
        if (trick) cards.Add(trick->GetCardForPlayerIndex(playerIndex));
    return cards;
}

double CorvaneGameLogic::GetHandScoreForAnalytics(const CorvanePlayer& player, bool evenWhenPartnerAlone) const {
    // A player whose partner goes alone sits out, so the hand scores 0 in the round's analytics.
    // The tutorial's event passes true and has such a hand scored anyway.
    if (!evenWhenPartnerAlone && player.IsTeammateGoingAlone()) return 0;
    // The trump the round named, also once the round has reset its own.
    int trump = lastRoundTrumpSuit != 0 ? lastRoundTrumpSuit : currentTrumpSuit();
    CorvaneCardList played = GetPlayedCardsForCurrentRound(player.index());
    return EvaluateHandWithSeatBonuses(player, trump, &played, true, true);
}

// Tells in which bidding round this player named trump, counted from 1: the model's 0 becomes 1
// and its 1 becomes 2. The result 0 is kept for "did not name it", which also covers a missing
// round and trump not yet established; that is why 1 is added.
int CorvaneGameLogic::CalculateOrderUpValueForAnalytics(const CorvanePlayer& player) const {
    CorvaneModelRound* r = round();
    if (!r || r->trumpEstablishedRound < 0 || r->playerIndexThatCalledTrump != player.index()) return 0;
    return r->trumpEstablishedRound + 1;
}

int CorvaneGameLogic::GetCombinedSecondBestMovesFromBots() const {
    int total = 0;
    for (const auto& player : players) {
        if (!player || player->isHumanPlayer) continue;
        // The counter exists only on this kind of rules, so a bot with other rules, or a seat
        // without a bot, adds nothing to the sum.
        if (auto* rules = dynamic_cast<CorvaneBotRules*>(player->bot.get()))
            total += rules->secondBestMoveTakenCounter();
    }
    return total;
}

KivoGameLogic::ParamSet CorvaneGameLogic::GameBaseAnalyticsParameters(const KivoDealBase* deal, bool) const {
    ParamSet params;
    if (auto ui = KivoUIManager::instance()) params.Set("orientation", ui->GetCurrentDeviceAndOrientationString());
    // The method is const, but GetShuffleTypeString can't be called on a const object, so
    // constness is cast away for the calls below.
    auto* self = const_cast<CorvaneGameLogic*>(this);
    Shared<KivoDealBase> current = GetCurrentDealBase();
    // The deal arrives as a bare pointer, while the shuffle lookup wants a shared one. The shared
    // handle of the current deal is passed on when it is the same object; for any other deal, or
    // none, the variant without arguments is used.
    params.Set("shuffle",
               deal && current.get() == deal ? self->GetShuffleTypeString(current) : self->GetShuffleTypeString());
    params.Set("mode", currentDealDifficulty == CorvaneUserSettings::BotsDifficulty::Hard ? "hard" : "normal");
    auto* settings = corvane_logic::Settings();
    params.Set("SingleTapDiscard", TrueFalse(settings && settings->isOneTapDiscardEnabled));
    if (Ref<TavoAnalyticsManager> analytics = TavoAnalyticsManager::AsTavo())
        params = analytics->AddParametersForDealType(&params);
    return params;
}

void CorvaneGameLogic::AddCorvaneExtraParams(AnalyticsParams* parameters) const {
    if (!parameters) return;
    parameters->Set("parameter_player_score", std::to_string(TotalOf(GetAllyTeam())));
    parameters->Set("parameter_opponent_score", std::to_string(TotalOf(GetOpponentTeam())));
    // An empty seat counts as not going alone. Seats 1 and 3 are the opponents and are merged into
    // one flag, which is true if either goes alone.
    auto alone = [this](int i) {
        return players[static_cast<size_t>(i)] && players[static_cast<size_t>(i)]->goingAlone();
    };
    parameters->Set("parameter_go_alone", TrueFalse(alone(0)));
    parameters->Set("parameter_partner_go_alone", TrueFalse(alone(PARTNER_INDEX)));
    parameters->Set("parameter_opponents_go_alone", TrueFalse(alone(1) || alone(3)));
}

// Serves two events. "RoundEndAnalytics" carries the long list of hand, bid and trick details and
// goes to one service. "RoundEnd" carries the short list, goes to both, and raises the count of
// rounds won when the user's team ranks first. Callers choose between them by the name alone, so
// the spelling is significant.
void CorvaneGameLogic::LogRoundEndEvent(const std::string& eventName) {
    ParamSet params;
    CorvaneTeam* ally = GetAllyTeam();
    CorvaneTeam* opponents = GetOpponentTeam();
    // The rank is the round's, from round scores, while total_rank compares game totals, so they
    // can differ. Ties give 1 in both: round scores of 0 and 0 give rank 1.
    int rank = RoundOf(ally) < RoundOf(opponents) ? 2 : 1;
    params.Set("rank", std::to_string(rank));
    params.Set("total_rank", std::to_string(TotalOf(ally) < TotalOf(opponents) ? 2 : 1));
    CorvaneGameLogicState* state = logicState();
    params.Set("round", std::to_string(state ? state->currentRoundIndex : 0));
    auto* settings = corvane_logic::Settings();
    params.Set("SingleTapDiscard", TrueFalse(settings && settings->isOneTapDiscardEnabled));

    bool detailed = eventName == "RoundEndAnalytics" && model;
    CorvaneModelRound* r = round();
    // The details need a round and all four seats, since the seats are dereferenced below. If one
    // is missing the event is still sent, with just the parameters set so far.
    if (detailed && r && players[0] && players[1] && players[2] && players[3]) {
        auto fmt = [](double v) { return Format("{0}", v); };
        bool someoneAlone = r->someoneIsGoingAlone();
        auto tricks = [&](int i) {
            auto m = GetModelForPlayerIndex(i);
            return m ? m->GetNumTricksTaken(someoneAlone) : 0;
        };
        params.Set("shuffle", GetShuffleTypeString(GetCurrentDealBase()));
        params.Set("parameter_player_seat", std::to_string(GetPlayerSeat(players[0].get())));
        params.Set("parameter_hand_score", fmt(GetHandScoreForAnalytics(*players[0], false)));
        params.Set("parameter_partner_hand_score", fmt(GetHandScoreForAnalytics(*players[2], false)));
        params.Set("parameter_opponents_hand_score",
                   fmt(GetHandScoreForAnalytics(*players[1], false) + GetHandScoreForAnalytics(*players[3], false)));
        params.Set("parameter_order_up", std::to_string(CalculateOrderUpValueForAnalytics(*players[0])));
        params.Set("parameter_partner_order_up", std::to_string(CalculateOrderUpValueForAnalytics(*players[2])));
        // The value is 0 for everyone but the player who named trump, so the larger of the two is
        // the calling opponent's value, or 0 if neither called. A sum would give the same.
        params.Set("parameter_opponents_order_up",
                   std::to_string(std::max(CalculateOrderUpValueForAnalytics(*players[1]),
                                           CalculateOrderUpValueForAnalytics(*players[3]))));
        AddCorvaneExtraParams(&params);
        params.Set("parameter_opponents_bid", std::to_string(opponents ? opponents->combinedBid() : 0));
        params.Set("parameter_tricks_player_take", std::to_string(tricks(0)));
        params.Set("parameter_tricks_partner_take", std::to_string(tricks(2)));
        params.Set("parameter_tricks_opponents_take", std::to_string(opponents ? opponents->combinedTricksTaken() : 0));
        if (Ref<TavoDynamicEventCollectionManager> events = TavoDynamicEventCollectionManager::instance())
            events->AddRoundEndAnalyticsParametersToDictionary(params);
        params.Set("parameter_second_best_move_opponent", std::to_string(GetCombinedSecondBestMovesFromBots()));
        params.Set("parameter_leading_spade_partner",
                   std::to_string(model->GetLeadingCorvaneMovesForPartnerInCurrentRound()));
        params.Set("parameter_leading_spade_opponent",
                   std::to_string(model->GetCombinedLeadingCorvaneMovesForOpponentsInCurrentRound()));
        // Writes one measure under three keys: seat 0 under the plain key, seat 2 with "_partner",
        // and seats 1 and 3 added up with "_opponents". Counts of 2, 1, 0 and 3 for seats 0 to 3
        // are sent as 2, 0 and 4.
        auto counts = [&](const char* key, auto count) {
            params.Set(std::string(key), std::to_string(count(0)));
            params.Set(std::string(key) + "_partner", std::to_string(count(2)));
            params.Set(std::string(key) + "_opponents", std::to_string(count(1) + count(3)));
        };
        counts("parameter_high_cards", [&](int i) { return r->GetTotalHighCardsInHandForPlayer(i); });
        counts("parameter_corvane", [&](int i) { return r->GetTotalCardsInHandForPlayerBySuit(i, 1); });
        counts("parameter_unbalanced_suits", [&](int i) { return r->GetTotalUnbalancedSuitsInHandForPlayer(i); });
        params.Set("suggested_bid", std::to_string(r->cachedSuggestedPlayerBid));
    }
    // The flag depends on the name and on the model but not on the seats. An event whose details
    // were left out for want of a seat therefore still goes to the detailed event's service.
    int services = detailed ? AnalyticsServices::TreasureData : AnalyticsServices::FlurryAndTD;
    KivoAnalyticsManager::LogEvent(services, eventName, params);
    if (eventName == "RoundEnd" && rank == 1) {
        if (statistics) {
            // Raised before it is logged, so the conversion event for the first round won carries
            // 1. Without statistics there is no count, and no conversion event is sent either.
            statistics->numRoundsEverWon += 1;
            if (auto analytics = KivoAnalyticsManager::instance())
                if (auto* conversion = analytics->conversionAnalytics())
                    conversion->LogEvent(KivoConversionEventType::GamesWon, statistics->numRoundsEverWon);
        }
    }
}

// Builds the parameters of the tutorial's round events. Much of the list matches that of
// LogRoundEndEvent, but hand scores here also count a player whose partner goes alone. With any
// seat empty the set is returned empty. A missing round is tolerated: nobody counts as going alone
// and the order-up values are 0.
AnalyticsParams CorvaneGameLogic::GetFTUERoundEndEventAnalyticParameters() {
    AnalyticsParams params;
    if (!players[0] || !players[1] || !players[2] || !players[3]) return params;
    CorvaneModelRound* r = round();
    bool someoneAlone = r && r->someoneIsGoingAlone();
    auto fmt = [](double v) { return Format("{0}", v); };
    auto tricks = [&](int i) {
        auto m = GetModelForPlayerIndex(i);
        return m ? m->GetNumTricksTaken(someoneAlone) : 0;
    };
    params.Set("parameter_player_seat", std::to_string(GetPlayerSeat(players[0].get())));
    params.Set("parameter_hand_score", fmt(GetHandScoreForAnalytics(*players[0], true)));
    params.Set("parameter_partner_hand_score", fmt(GetHandScoreForAnalytics(*players[2], true)));
    params.Set("parameter_opponents_hand_score",
               fmt(GetHandScoreForAnalytics(*players[1], true) + GetHandScoreForAnalytics(*players[3], true)));
    params.Set("parameter_order_up", std::to_string(CalculateOrderUpValueForAnalytics(*players[0])));
    params.Set("parameter_partner_order_up", std::to_string(CalculateOrderUpValueForAnalytics(*players[2])));
    params.Set("parameter_opponents_order_up",
               std::to_string(std::max(CalculateOrderUpValueForAnalytics(*players[1]),
                                       CalculateOrderUpValueForAnalytics(*players[3]))));
    params.Set("parameter_tricks_player_take", std::to_string(tricks(0)));
    params.Set("parameter_tricks_partner_take", std::to_string(tricks(2)));
    CorvaneTeam* opponents = GetOpponentTeam();
    params.Set("parameter_tricks_opponents_take", std::to_string(opponents ? opponents->combinedTricksTaken() : 0));
    params.Set("parameter_player_score", std::to_string(TotalOf(GetAllyTeam())));
    params.Set("parameter_opponent_score", std::to_string(TotalOf(opponents)));
    return params;
}

void CorvaneGameLogic::SendRoundResultsFTUEEvent() {
    if (!IsTutorialDeal() || !TavoLeaguesManager::IsLeaguesEnabled()) return;
    static const char* const events[] = {"FTUE_4", "FTUE_7", "FTUE_10"};
    int index = TavoLeaguesManager::Instance()->nextLeaguesStartingDealsIndex;
    // The index counts from 1 and the table from 0: an index of 2 sends "FTUE_7". Values outside 1
    // to 3 send nothing, which also keeps the array access in range.
    if (index < 1 || index > 3) return;
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, events[index - 1],
                                   GetFTUERoundEndEventAnalyticParameters());
}

// With the outline the sprite comes from the named two-colour font asset and needs no tint.
// Without it the default asset is used, and the suit's colour is written into the tag.
std::string CorvaneGameLogic::FormatSuitToTMPLabel(int suit, bool useOutline) const {
    const std::string name = KivoCard::GetCardSuitTMPSpriteName(static_cast<KivoCard::Suit>(suit));
    if (useOutline) return Format("<sprite=\"FontSuits2Color\" name=\"{0}\">", name);
    return Format("<sprite name=\"{0}\" color={1}>", name, GetCardSuit2ColorDeckTMPColor(suit));
}

std::string CorvaneGameLogic::GetCardSuit2ColorDeckTMPColor(int suit) {
    // Diamonds and hearts are red; every other value, including one that is no suit at all, gets
    // the dark grey.
    return suit == CorvaneCard::SUIT_DIAMONDS || suit == CorvaneCard::SUIT_HEARTS ? "#E00001" : "#323232";
}

std::string CorvaneGameLogic::FormatTeamTypeToTMPLabel(TeamType teamType, bool isAllyTeam) {
    return Format("<sprite=\"TMP-Corvane_Icons\" name=\"{0}\">", GetTeamTypeTMPSpriteName(teamType, isAllyTeam));
}

std::string CorvaneGameLogic::GetTeamTypeTMPSpriteName(TeamType teamType, bool isAllyTeam) {
    if (teamType == TeamType::None) return {};
    // The shape shows the role and the ending shows the side: the makers on the user's team give
    // "ico-crownBlue", a non-maker team on the other side gives "ico-shieldRed". The names must
    // match the sprites in the icon asset named by FormatTeamTypeToTMPLabel.
    return Format("ico-{0}{1}", teamType == TeamType::Maker ? "crown" : "shield", isAllyTeam ? "Blue" : "Red");
}
