/*
 * Races the user against a recorded game, with one clock for both. Each frame's game time is added
 * to matchTime and taken off the wait for the ghost's next move, which is handed to the game when
 * that wait runs out. InitializeReplayer comes first, then DealNextMatch takes a recording from
 * the batch, and play begins in DoUpdate once the state is WaitingForMatchDeal and the game logic
 * is Normal. HandleMatchEnd settles the standing, starts or puts off the closing sequences, and
 * reports a win. The bar variant puts an ad and a countdown before the deal and redraws the scores
 * after each ghost move.
 */
#include "weekly/ghosts/KivoMultiplayerGhostMatchReplayer.h"

#include <algorithm>

#include "ads/KivoAdManager.h"
#include "cardtable/deals/KivoDeck.h"
#include "cardtable/deals/KivoGameWonResult.h"
#include "cardtable/deals/KivoWinDealLeaderboard.h"
#include "cardtable/hints/KivoHintManager.h"
#include "cardtable/input/KivoTouchInputManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/KivoGameLogicState.h"
#include "cardtable/playfield/KivoPlayfield.h"
#include "celebrations/banners/KivoQuickVictoryAnimationSequence.h"
#include "celebrations/banners/KivoVictoryExperienceAnimation.h"
#include "celebrations/cards/KivoWinningAnimationBase.h"
#include "celebrations/cards/KivoWinningAnimations.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoNickname.h"
#include "core/time/KivoDateTime.h"
#include "daily/streak/KivoDailyStreakManager.h"
#include "daily/streak/ui/KivoDailyStreakAnimationSequence.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/button/KivoEventsPlayfieldButtonController.h"
#include "goals/progression/KivoGameWonExpResult.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/hud/KivoCountdownView.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"
#include "weekly/ghosts/KivoMultiplayerBarController.h"
#include "weekly/ghosts/KivoMultiplayerManager.h"

namespace {

std::string Text(std::string_view key) { return KivoLocalization::Get(LocKey::KivoKey(key)); }

}  // namespace

// ---- the match

void KivoMultiplayerGhostMatchReplayer::InitializeReplayer(KivoGameLogic* argGameLogic,
                                                           Shared<KivoMultiplayerGhostMatches> argMatches,
                                                           OnMPMatchEnded argOnMatchEnded,
                                                           OnMPEnded argOnMultiplayerEnded) {
    gameLogic = argGameLogic;
    ghostMatches = std::move(argMatches);
    onMatchEnded = std::move(argOnMatchEnded);
    onMultiplayerEnded = std::move(argOnMultiplayerEnded);
    // A null game logic is accepted: the batch and callbacks are kept and only the clearing of the
    // table is left out.
    if (gameLogic) PrepareForMultiplayerMatch(*gameLogic);
}

// Clears what an earlier game may have left behind, from hints and a held card group to the cached
// winning animation. Each helper is looked up and skipped when it is absent. InitializeReplayer
// runs this once for a batch; DoDealNextMatch does not repeat it.
void KivoMultiplayerGhostMatchReplayer::PrepareForMultiplayerMatch(KivoGameLogic& logic) {
    if (KivoHintManager* hints = logic.hintManagerBase()) hints->ClearHints();
    if (KivoGameLogicState* state = logic.logicStateBase()) state->ResetToBeginning();
    if (Ref<KivoTouchInputManager> touch = KivoTouchInputManager::instance()) touch->CancelTouchingCardGroup();
    if (KivoPlayfield* playfield = logic.playfieldBase()) playfield->ClearAllStacks();
    logic.StopAutoComplete();
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->SetUIForAfterGame();
    if (logic.winningAnimations) logic.winningAnimations->ClearCachedAnimation();
}

void KivoMultiplayerGhostMatchReplayer::DealNextMatch() { DoDealNextMatch(); }

void KivoMultiplayerGhostMatchReplayer::DoDealNextMatch() {
    currentOpponentMoveIndex = 0;
    matchTime = 0;
    // Null once the batch is used up. HasOpponentMove then answers false for every index, so the
    // code below and UpdateGhostMoves need no check of their own.
    ghostMatch = GetNextMatch();
    // A recording without moves is a ghost that never moves.
    currentOpponentMoveTimer = ghostMatch && HasOpponentMove(0) ? GetWaitTimeForMove(*ghostMatch, 0) : 0;
    // DoUpdate does nothing in this state, so the clock stands still until something moves the
    // state on. In the bar replayer that is OnCountDownComplete.
    currentMatchState = MultiplayerMatchState::WaitingForMatchStart;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->StopPlayButtonGlow();
}

// Taking a match moves the batch's index on, which is how OnRematchRequested later knows whether
// another one is left.
Shared<KivoMultiplayerGhostMatch> KivoMultiplayerGhostMatchReplayer::GetNextMatch() {
    return ghostMatches ? ghostMatches->DequeueMatch() : nullptr;
}

// Guards the reads of the move list. Without a list numOpponentMoves is 0, so a true answer also
// means that opponentMoves holds a value and may be dereferenced.
bool KivoMultiplayerGhostMatchReplayer::HasOpponentMove(int index) {
    if (!ghostMatch || index < 0) return false;
    return index < ghostMatch->numOpponentMoves();
}

void KivoMultiplayerGhostMatchReplayer::DoUpdate(KivoTimeVals timeVals) { DoUpdate(timeVals.deltaGameTime()); }

void KivoMultiplayerGhostMatchReplayer::DoUpdate(float dt) {
    // The deal may take several frames. No time is counted until the logic is Normal, so neither
    // the clock nor the ghost gets a head start.
    if (currentMatchState == MultiplayerMatchState::WaitingForMatchDeal) {
        if (!gameLogic || gameLogic->gameState() != KivoGameLogic::State::Normal) return;
        // This sets PlayingMatch, so the same frame falls through and its dt already counts
        // towards the match.
        OnMatchDealt();
    }
    if (currentMatchState != MultiplayerMatchState::PlayingMatch) return;
    matchTime += dt;
    const float duration = GetMultiplayerMatchDuration();
    // The time limit is checked before the ghost moves, so moves due in the final frame are not
    // played. With a limit of 120, a matchTime of 119.9 and a dt of 0.3, the clock reaches 120.2,
    // is set back to 120 and the match ends.
    if (matchTime >= duration) {
        // The exact limit makes GetTimeLeft return 0 and makes HandleMatchEnd treat the match as
        // timed out, since it tests matchTime against the duration.
        matchTime = duration;
        HandleMatchTimedOut();
        return;
    }
    UpdateGhostMoves(dt);
}

void KivoMultiplayerGhostMatchReplayer::OnMatchDealt() {
    currentMatchState = MultiplayerMatchState::PlayingMatch;
    if (gameLogic) gameLogic->StartGameplayTimerIfNeeded();
}

// Spends dt on as many moves as it covers and keeps the rest for the next one. With 0.5 left on
// the timer, a dt of 1.2 and following waits of 0.3 and 2.0, the first move leaves 0.7, the second
// leaves 0.4, and the timer ends at 1.6.
void KivoMultiplayerGhostMatchReplayer::UpdateGhostMoves(float dt) {
    if (!HasOpponentMove(currentOpponentMoveIndex) || dt <= 0) return;
    float t = currentOpponentMoveTimer;
    while (dt >= t) {
        // A copy, so the move stays valid even if the handler replaces or drops ghostMatch.
        const KivoMoveData move = (*ghostMatch->opponentMoves())[size_t(currentOpponentMoveIndex)];
        // Advanced before the handler runs, so scores read from inside it can count this move as
        // played.
        ++currentOpponentMoveIndex;
        HandleOpponentMove(move);
        // The move's handler may have ended the match or dropped the recording.
        if (!HasOpponentMove(currentOpponentMoveIndex)) return;
        const float w = GetWaitTimeForMove(*ghostMatch, currentOpponentMoveIndex);
        // Stored before dt is reduced, because the return below skips the last line. With a timer
        // of 0.5 and a dt of exactly 0.5, the next move keeps its full wait.
        currentOpponentMoveTimer = w;
        dt -= t;
        if (dt <= 0) return;
        t = w;
    }
    currentOpponentMoveTimer = t - dt;
}

// Turns two neighbouring stamps into a wait. Stamps of 4.0 and 6.5 with a timeScale of 0.8 give
// 2.0, so a larger scale makes a slower ghost. The first move is measured from 0. Equal or falling
// stamps give the minimum, and so does an index outside the list.
float KivoMultiplayerGhostMatchReplayer::GetWaitTimeForMove(KivoMultiplayerGhostMatch& match, int index) {
    const auto& moves = match.opponentMoves();
    if (!moves || index < 0 || index >= int(moves->size())) return MIN_MOVE_DURATION;
    const float stamp = (*moves)[size_t(index)].gameplayTimestamp;
    const float previous = index > 0 ? (*moves)[size_t(index - 1)].gameplayTimestamp : 0.0f;
    return std::max(MIN_MOVE_DURATION, (stamp - previous) * match.timeScale);
}

// Only takes a clock reading. OnAppResume measures the time away from it, so the two must be
// called as a pair.
void KivoMultiplayerGhostMatchReplayer::OnAppPause() { timeAtPause = float(Time::realtimeSinceStartup()); }

void KivoMultiplayerGhostMatchReplayer::OnAppResume() {
    // The ghost races on while the app is away: the clock and the moves catch up in one step.
    const float away = float(Time::realtimeSinceStartup()) - timeAtPause;
    // This is the ordinary frame step with a large delta, so all its rules hold: nothing happens
    // outside a match, and with 30 seconds left an absence of 45 ends the match by time-out. A
    // negative difference counts as 0.
    DoUpdate(KivoTimeVals(std::max(0.0f, away), 0.0f));
}

// ---- the end of a match

void KivoMultiplayerGhostMatchReplayer::HandleMatchEnd() {
    const KivoMultiplayerPlayerState standing = GetPlayerState();
    // A win before time is up only marks the match as waiting, and StartEndGameAnimations has to
    // be called later to go on. A loss, a tie or a time-out goes straight to MatchEnded. With a
    // limit of 120, a win at 90 waits and a win at 120 does not.
    currentMatchState =
        standing == KivoMultiplayerPlayerState::PlayerWinning && matchTime < GetMultiplayerMatchDuration()
            ? MultiplayerMatchState::MatchEndedWaitingForAnimations
            : MultiplayerMatchState::MatchEnded;
    // Written before the callback below, so onMatchEnded can already read the result from the
    // recording.
    if (ghostMatch) ghostMatch->matchResult = standing;
    OnMultiplayerMatchEnded();
    if (currentMatchState == MultiplayerMatchState::MatchEnded) StartEndGameAnimations();
    // Reached on both paths, so a celebration that is put off does not hold back the report.
    ReportMatchToServer();
}

void KivoMultiplayerGhostMatchReplayer::OnMultiplayerMatchEnded() {
    // Views are dismissed before the callback, so a view that the callback opens stays up.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissAllViewsImmediately();
    if (onMatchEnded) onMatchEnded();
}

// Builds the list of closing sequences and queues it; the results screen follows from the
// completion callback. It sets MatchEnded itself because it is also the way on from
// MatchEndedWaitingForAnimations.
void KivoMultiplayerGhostMatchReplayer::StartEndGameAnimations() {
    currentMatchState = MultiplayerMatchState::MatchEnded;
    if (!gameLogic) return;
    std::vector<Shared<KivoIWinningSequence>> list;
    Shared<KivoIWinningSequence> streak;
    if (KivoDailyStreakManager::IsFeatureAvailable()) {
        Ref<KivoDailyStreakManager> manager = KivoDailyStreakManager::instance();
        // The streak sequence is due only if it has not been seen today and today's activity is
        // already logged.
        if (!manager->HasSeenDailyStreakAnimationsToday() && manager->IsActivityLogged(KivoDateTime::Now()))
            streak = MakeShared<KivoDailyStreakAnimationSequence>();
    }
    // A loss shows at most the streak. A tie takes the other branch and is celebrated like a win.
    if (GetPlayerState() == KivoMultiplayerPlayerState::PlayerLosing) {
        if (streak) list.push_back(streak);
    } else {
        Shared<KivoGameWonResult> result = gameLogic->gameWonResultBase();
        const KivoGameWonExpResult* xp = result ? result->expResult.get() : nullptr;
        Ref<KivoUIManager> ui = KivoUIManager::instance();
        const bool quick = ui && ui->ShouldUseQuickVictoryAnimation();
        Shared<KivoIWinningSequence> victory;
        // The banner with the experience text belongs to the quick style only. Otherwise victory
        // stays null and is passed on as null to GetProgressionWinningSequences.
        if (quick) {
            std::string header;
            if (xp && xp->HasExtraBonus())
                header = KivoLocalization::GetTranslatedValueById(
                    KivoVictoryExperienceAnimation::GetHeaderBonusText(xp->GetPriorityBonusType()));
            const std::string subheader = KivoLocalization::Get(LocKey::KivoKey("MULTIPLAYER_VICTORY_XP_SUBHEADER"),
                                                                xp ? xp->GetTotalExpApplied() : 0u);
            victory = gameLogic->ConfigureVictorySequenceInstance(header, subheader, false, "", 0);
            if (victory) list.push_back(victory);
        }
        if (Shared<KivoWinningAnimationBase> celebration = GetPlayerWonAnimation()) {
            KivoPlayfield* playfield = gameLogic->playfieldBase();
            // Without a playfield the animation gets no foundations and empty rectangles instead
            // of being skipped.
            celebration->Initialize(playfield ? playfield->GetWinningAnimationFoundationCardStacks()
                                              : KivoWinningAnimationBase::Foundations{},
                                    gameLogic->deck(), playfield ? playfield->GetWinningRect() : Rect{},
                                    playfield ? playfield->GetCameraRect() : Rect{},
                                    playfield ? playfield->GetCurrentCardRect() : Rect{});
            if (quick) {
                celebration->setTimeLimit(5.0f);
                celebration->setCenterOnRectParameters(true);
            }
            list.push_back(celebration);
        }
        // The order of the list is set here: banner, celebration, progression, then streak. The
        // goal sequences are given the whole list, so they come after the rest is in place.
        for (auto& s : gameLogic->GetProgressionWinningSequences(xp, victory)) list.push_back(s);
        if (streak) list.push_back(streak);
        gameLogic->AddGoalWinningSequences(list);
    }
    // Progression and goal helpers may have added null entries, which must go before queueing. The
    // list can be empty, as after a loss with no streak due, and is still queued because the
    // results screen depends on the callback.
    std::erase_if(list, [](const Shared<KivoIWinningSequence>& s) { return !s; });
    gameLogic->QueueWinningSequences(list, {this, [this] { OnWinningSequencesCompleted(); }});
}

void KivoMultiplayerGhostMatchReplayer::OnWinningSequencesCompleted() {
    if (KivoDailyStreakManager::IsFeatureAvailable()) KivoDailyStreakManager::instance()->SetLastSeenWinAnimationsDay();
    ShowResultsScreen();
}

// Sends the user's own game in the form of a ghost match, and only for a win. The standing is
// worked out again from the current scores, so nothing that HandleMatchEnd calls earlier may reset
// them.
void KivoMultiplayerGhostMatchReplayer::ReportMatchToServer() {
    if (GetPlayerState() != KivoMultiplayerPlayerState::PlayerWinning) return;
    Shared<KivoMultiplayerGhostMatch> own = GetGhostMatchFromPlayer();
    if (Ref<KivoMultiplayerManager> manager = KivoMultiplayerManager::instance(); manager && own)
        manager->ReportMultiplayerResults(*own);
}

Shared<KivoMultiplayerGhostMatch> KivoMultiplayerGhostMatchReplayer::GetGhostMatchFromPlayer() {
    return gameLogic ? gameLogic->GetGhostMatchFromCurrentGame() : nullptr;
}

// ---- after a match

void KivoMultiplayerGhostMatchReplayer::OnRematchRequested() {
    if (gameLogic) gameLogic->OnEndGameFlowFinished();
    if (KivoUtil::IsInternetAvailable()) {
        // Matches left in the batch are played before a new batch is requested. With three matches
        // and an index of 3 the rest is 3 - 3 = 0, so the game logic asks for more. Both ways need
        // a connection.
        if (ghostMatches && ghostMatches->numMatchesRemaining() > 0)
            DealNextMatch();
        else if (gameLogic)
            gameLogic->RequestMultiplayerMatch();
        return;
    }
    if (Ref<KivoUIManager> ui = KivoUIManager::instance())
        ui->ShowNetworkNotAvailableMessageBox([this, life = lifeToken()] {
            // The box can outlive this replayer. The token is captured by value and tells whether
            // the object behind this still exists.
            if (life->alive) OnMultiplayerEnd();
        });
}

void KivoMultiplayerGhostMatchReplayer::OnRematchQuit() {
    if (gameLogic) gameLogic->OnEndGameFlowFinished();
    OnMultiplayerEnd();
}

// Ends multiplayer at once. Unlike OnRematchQuit it closes no end-of-game flow, and no result is
// reported.
void KivoMultiplayerGhostMatchReplayer::OnMultiplayerMatchForfeited(bool silent) {
    (void)silent;
    OnMultiplayerEnd();
}

// The shared way out for quitting, forfeiting and a lost connection. The callback comes last, so
// no member is used here after the owner has been told.
void KivoMultiplayerGhostMatchReplayer::OnMultiplayerEnd() {
    if (gameLogic) gameLogic->StopAutoComplete();
    if (onMultiplayerEnded) onMultiplayerEnded();
}

void KivoMultiplayerGhostMatchReplayer::DisplayDisconnectedMessage(std::function<void()> closeAction) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    // Without a box nothing is shown and closeAction is not run.
    if (!box) return;
    box->SetTitle(Text("MULTIPLAYER_DISCONNECTED_TITLE"))
        .SetMainText(KivoLocalization::Get(LocKey::KivoKey("MULTIPLAYER_DISCONNECTED_BODY"),
                                           Text("MULTIPLAYER_DISCONNECTED_REASON")))
        .SetImage("Message Box Images/Img_Popup_Icon_MessageBox_Cry_")
        .SetButton1(
            Text("OK"),
            [closeAction] {
                if (closeAction) closeAction();
            },
            KivoMessageBoxController::ButtonColor::Blue);
    box->SetButton2Active(false);
    ui->ShowMessageBox(box);
}

// ---- the replayer with the score bar

void KivoMultiplayerBarGhostMatchReplayer::InitializeReplayer(KivoGameLogic* argGameLogic,
                                                              Shared<KivoMultiplayerGhostMatches> argMatches,
                                                              OnMPMatchEnded argOnMatchEnded,
                                                              OnMPEnded argOnMultiplayerEnded) {
    // The base has to run first: it stores ghostMatches, which is read below.
    KivoMultiplayerGhostMatchReplayer::InitializeReplayer(argGameLogic, std::move(argMatches),
                                                          std::move(argOnMatchEnded), std::move(argOnMultiplayerEnded));
    if (!multiplayerBar) multiplayerBar = CreateMultiplayerBar();
    // Peeks rather than dequeues, so the names can be shown while the match stays in the batch for
    // DealNextMatch.
    InitializeMultiplayerBar(ghostMatches ? ghostMatches->PeekMatch() : nullptr);
}

// The manager's flag is the part that changes from match to match: it is cleared when a request
// has to ask for a nickname or player ID, and set again once a countdown completes.
bool KivoMultiplayerBarGhostMatchReplayer::ShouldShowAdForMultiplayerMatch() {
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    Ref<KivoMultiplayerManager> manager = KivoMultiplayerManager::instance();
    return ads && ads->AreAdsEnabled(true) && gameLogic && gameLogic->ShouldShowNextInterstitial() && manager &&
           manager->shouldShowNextInterstitialAd;
}

void KivoMultiplayerBarGhostMatchReplayer::DealNextMatch() {
    if (!ShouldShowAdForMultiplayerMatch()) {
        DoDealNextMatch();
        return;
    }
    auto life = lifeToken();
    // The second and third callbacks both go on to the deal, so the match follows whichever of
    // them the ad manager calls. Each checks the token, since the replayer may be gone by then.
    KivoAdManager::instance()->DisplayAd(
        [] {
            if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissAllViewsImmediately();
        },
        [this, life] {
            if (life->alive) DoDealNextMatch();
        },
        [this, life] {
            if (life->alive) DoDealNextMatch();
        });
}

void KivoMultiplayerBarGhostMatchReplayer::DoDealNextMatch() {
    // Must come before the countdown. Without a countdown view done runs at once and sets
    // WaitingForMatchDeal, which the base would otherwise overwrite with WaitingForMatchStart.
    KivoMultiplayerGhostMatchReplayer::DoDealNextMatch();
    // Starting from a tie lets the first lead of the match set off the particles.
    playerStateLastMove = KivoMultiplayerPlayerState::PlayerTied;
    if (!countDownView) countDownView = CreateCountdownView();
    auto life = lifeToken();
    auto done = [this, life] {
        if (life->alive) OnCountDownComplete();
    };
    if (countDownView)
        countDownView->StartCountdown(COUNTDOWN_SECONDS, done);
    else
        done();
}

void KivoMultiplayerBarGhostMatchReplayer::OnCountDownComplete() {
    if (Ref<KivoMultiplayerManager> manager = KivoMultiplayerManager::instance())
        manager->shouldShowNextInterstitialAd = true;
    // From here DoUpdate watches the game logic and starts the clock when the deal is finished.
    currentMatchState = MultiplayerMatchState::WaitingForMatchDeal;
}

// The move itself is not needed: both scores are read afresh, and the move index has already been
// advanced.
void KivoMultiplayerBarGhostMatchReplayer::HandleOpponentMove(const KivoMoveData& move) {
    (void)move;
    UpdateMultiplayerBarScores(GetPlayersScore(), GetOpponentsScore(), true);
}

KivoMultiplayerPlayerState KivoMultiplayerBarGhostMatchReplayer::GetPlayerState() {
    const int player = GetPlayersScore();
    const int opponent = GetOpponentsScore();
    if (player == opponent) return KivoMultiplayerPlayerState::PlayerTied;
    return player > opponent ? KivoMultiplayerPlayerState::PlayerWinning : KivoMultiplayerPlayerState::PlayerLosing;
}

void KivoMultiplayerBarGhostMatchReplayer::UpdateMultiplayerBarScores(int playerScore, int opponentScore,
                                                                      bool animate) {
    const int maxScore = GetMaxScore();
    const auto [playerColor, opponentColor] = GetFillBarColors(playerScore, opponentScore);
    if (multiplayerBar)
        multiplayerBar->UpdatePlayerScores(playerScore, opponentScore, animate,
                                           GetFillPercent(playerScore, maxScore, true), playerColor,
                                           GetFillPercent(opponentScore, maxScore, false), opponentColor);
    const KivoMultiplayerPlayerState standing = GetPlayerState();
    // Particles mark a new leader, not a return to a tie. Going from 3:5 to 5:5 shows none, and
    // 6:5 after that does. The standing comes from GetPlayerState, not from the score arguments.
    if (standing != playerStateLastMove && standing != KivoMultiplayerPlayerState::PlayerTied && multiplayerBar)
        multiplayerBar->FireCenterParticles();
    playerStateLastMove = standing;
}

std::pair<Color, Color> KivoMultiplayerBarGhostMatchReplayer::GetFillBarColors(int playerScore, int opponentScore) {
    return {GetBarColorForScore(playerScore, opponentScore), GetBarColorForScore(opponentScore, playerScore)};
}

// Gives a fraction, not a percentage: 30 of 120 is 0.25. It is not capped at 1, and maxScore must
// not be 0.
float KivoMultiplayerBarGhostMatchReplayer::GetFillPercent(int score, int maxScore, bool isPlayer) {
    (void)isPlayer;
    return float(score) / float(maxScore);
}

void KivoMultiplayerBarGhostMatchReplayer::InitializeMultiplayerBar(const Shared<KivoMultiplayerGhostMatch>& match) {
    if (!multiplayerBar) return;
    // With no match to show (an empty batch) the bar shows the user alone.
    multiplayerBar->UpdatePlayerNames(
        KivoWinDealLeaderboardEntry::GetSanitizedNicknameString(GetNicknameForPlayer()),
        KivoWinDealLeaderboardEntry::GetSanitizedNicknameString(GetNicknameForOpponent(match)));
    // Empties the bar without animation, whatever the scores are at this moment.
    UpdateMultiplayerBarScores(0, 0, false);
    multiplayerBar->UpdatePlayerAvatars(GetAvatarForPlayer(), GetAvatarForOpponent(match));
    if (KivoEventsHubManager::IsFeatureAvailable())
        if (auto* button = KivoEventsHubManager::instance()->eventsPlayfieldButton()) button->node().SetActive(false);
}

std::string KivoMultiplayerBarGhostMatchReplayer::GetNicknameForPlayer() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    if (game && game->nicknameManager) {
        const std::string name = game->nicknameManager->nickname();
        // The anonymous alias is not shown as a name; the localized default takes its place, as it
        // does for the opponent.
        if (name != game->GetAnonymousAlias()) return name;
    }
    return Text("MULTIPLAYER_DEFAULT_NAME");
}

std::string KivoMultiplayerBarGhostMatchReplayer::GetNicknameForOpponent(
    const Shared<KivoMultiplayerGhostMatch>& match) {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    // Without a game manager the built-in alias is used, so an anonymous recording is still
    // recognised.
    const std::string anonymous = game ? game->GetAnonymousAlias() : std::string(KivoGameManagerBase::ANONYMOUS_ALIAS);
    if (!match || match->opponentDisplayName.empty() || match->opponentDisplayName == anonymous)
        return Text("MULTIPLAYER_DEFAULT_NAME");
    return match->opponentDisplayName;
}
