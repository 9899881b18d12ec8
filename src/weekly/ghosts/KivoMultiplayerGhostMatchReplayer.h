/*
 * Lays out a match as a small state machine that a concrete game completes. The base class moves
 * the state, the clock and the ghost's position forward through DoUpdate, while the bar class
 * decides the standing by comparing two scores and shows it. A host calls InitializeReplayer for a
 * batch, DealNextMatch for each match and DoUpdate each frame. The virtual steps call one another,
 * so an override that skips its base version must take over the state change made there.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <utility>

#include "cardtable/deals/KivoMoveData.h"
#include "core/app/KivoIUpdatable.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "weekly/ghosts/KivoMultiplayerGhostMatch.h"

class KivoCountdownView;
class KivoGameLogic;
class KivoMultiplayerBarController;
class KivoWinningAnimationBase;
class Texture;

/// Plays a recorded opponent's moves at their recorded pace while the user plays the same deal,
/// keeps the match clock, ends the match when it runs out, decides who won, plays the end-of-game
/// sequences and reports a won match. Abstract: a game supplies the scores, the length of a match,
/// the results and what a move of the user means.
class KivoMultiplayerGhostMatchReplayer : public Lifetime, public KivoIUpdatable {
  public:
    // The usual path is WaitingForMatchStart, WaitingForMatchDeal, PlayingMatch, MatchEnded. A win
    // before time is up passes through MatchEndedWaitingForAnimations first, so the numeric order
    // is not the order in time.
    enum class MultiplayerMatchState : int32_t {
        WaitingForMatchStart = 0,
        WaitingForMatchDeal = 1,
        PlayingMatch = 2,
        MatchEnded = 3,
        MatchEndedWaitingForAnimations = 4
    };
    using OnMPMatchEnded = std::function<void()>;
    using OnMPEnded = std::function<void()>;

    // In seconds. It keeps moves with equal stamps apart and bounds the catch-up after a long
    // frame: each move uses up at least this much of the delta.
    static constexpr float MIN_MOVE_DURATION = 0.1f;
    static constexpr const char* EMPTY_RESULT_STRING = "---";

    MultiplayerMatchState currentMatchState = MultiplayerMatchState::WaitingForMatchStart;
    // Not owned. It may be null, and the methods test it before use.
    KivoGameLogic* gameLogic = nullptr;
    Shared<KivoMultiplayerGhostMatches> ghostMatches;
    // The recording now being raced; null before the first deal and after the batch has run out.
    Shared<KivoMultiplayerGhostMatch> ghostMatch;
    OnMPMatchEnded onMatchEnded;
    OnMPEnded onMultiplayerEnded;
    // The next recorded move to play, and so also the number already played in this match.
    int32_t currentOpponentMoveIndex = 0;
    // Game time left until that move; 0 if the recording has no moves.
    float currentOpponentMoveTimer = 0;
    // Counts only while the state is PlayingMatch, and is set to the match length on a time-out.
    float matchTime = 0;
    // A real-time clock reading, unlike matchTime, which adds up frame deltas.
    float timeAtPause = 0;

    ~KivoMultiplayerGhostMatchReplayer() override = default;

    void DoUpdate(KivoTimeVals timeVals) override;
    void DoFirstUpdate() override {}
    virtual void InitializeReplayer(KivoGameLogic* argGameLogic, Shared<KivoMultiplayerGhostMatches> argMatches,
                                    OnMPMatchEnded argOnMatchEnded, OnMPEnded argOnMultiplayerEnded);
    virtual void DealNextMatch();
    virtual void DoDealNextMatch();
    virtual Shared<KivoMultiplayerGhostMatch> GetNextMatch();
    virtual void PrepareForMultiplayerMatch(KivoGameLogic& logic);
    virtual void OnMatchDealt();
    virtual void UpdateGhostMoves(float dt);
    /// The game time before recorded move i: at least MIN_MOVE_DURATION.
    virtual float GetWaitTimeForMove(KivoMultiplayerGhostMatch& match, int index);
    virtual void HandlePlayerMove(const KivoMoveData& move) = 0;
    // Called from the loop in UpdateGhostMoves, so it can run several times in one frame.
    virtual void HandleOpponentMove(const KivoMoveData& move) = 0;
    // A separate hook, so a game can treat running out of time differently from other endings.
    virtual void HandleMatchTimedOut() { HandleMatchEnd(); }
    virtual void HandleMatchEnd();
    virtual void StartEndGameAnimations();
    virtual void ReportMatchToServer();
    // May return null, in which case no celebration is queued.
    virtual Shared<KivoWinningAnimationBase> GetPlayerWonAnimation() = 0;
    virtual void ShowResultsScreen() = 0;
    virtual KivoMultiplayerPlayerState GetPlayerState() = 0;
    // In the same units as matchTime. It is asked for again on each playing frame, so it should be
    // cheap and steady during a match.
    virtual float GetMultiplayerMatchDuration() = 0;
    virtual float GetTimeLeft() { return GetMultiplayerMatchDuration() - matchTime; }
    // Keeps the cards locked during the countdown and the deal as well as after the end.
    virtual bool CanCardsBeTouchedRightNow() { return currentMatchState == MultiplayerMatchState::PlayingMatch; }
    // Still false while a win waits for its animations; it turns true when StartEndGameAnimations
    // runs.
    virtual bool HasMatchEnded() { return currentMatchState == MultiplayerMatchState::MatchEnded; }
    virtual void OnMultiplayerMatchEnded();
    virtual void OnRematchRequested();
    virtual void DisplayDisconnectedMessage(std::function<void()> closeAction);
    virtual void OnRematchQuit();
    virtual void OnMultiplayerMatchForfeited(bool silent);
    virtual void OnMultiplayerEnd();
    virtual Shared<KivoMultiplayerGhostMatch> GetGhostMatchFromPlayer();

    /// The per-frame step with a game-time delta.
    void DoUpdate(float dt);
    // Equality counts as timed out, which matters because DoUpdate sets matchTime to exactly the
    // duration.
    bool HasMatchTimedOut() { return matchTime >= GetMultiplayerMatchDuration(); }
    void OnAppPause();
    void OnAppResume();

  protected:
    virtual void OnWinningSequencesCompleted();
    /// The match being played has a recorded move at the index.
    bool HasOpponentMove(int index);
};

ENUM_NAMES(KivoMultiplayerGhostMatchReplayer::MultiplayerMatchState, WaitingForMatchStart, WaitingForMatchDeal,
           PlayingMatch, MatchEnded, MatchEndedWaitingForAnimations)

/// The replayer with the two-player score bar, a three-second countdown before each match and an
/// interstitial between matches.
class KivoMultiplayerBarGhostMatchReplayer : public KivoMultiplayerGhostMatchReplayer {
  public:
    static constexpr int COUNTDOWN_SECONDS = 3;

    // Created on the first InitializeReplayer and reused for later batches. Null is allowed and
    // leaves the bar out.
    KivoMultiplayerBarController* multiplayerBar = nullptr;
    // Created on the first deal and reused. If it stays null the match starts without a countdown.
    KivoCountdownView* countDownView = nullptr;
    // The standing at the last score update, kept to notice when the lead changes.
    KivoMultiplayerPlayerState playerStateLastMove = KivoMultiplayerPlayerState::PlayerTied;

    void InitializeReplayer(KivoGameLogic* argGameLogic, Shared<KivoMultiplayerGhostMatches> argMatches,
                            OnMPMatchEnded argOnMatchEnded, OnMPEnded argOnMultiplayerEnded) override;
    void DealNextMatch() override;
    void DoDealNextMatch() override;
    void HandleOpponentMove(const KivoMoveData& move) override;
    KivoMultiplayerPlayerState GetPlayerState() override;

    virtual bool ShouldShowAdForMultiplayerMatch();
    virtual void OnCountDownComplete();
    virtual int GetPlayersScore() = 0;
    virtual int GetOpponentsScore() = 0;
    virtual KivoMultiplayerBarController* CreateMultiplayerBar() = 0;
    virtual void InitializeMultiplayerBar(const Shared<KivoMultiplayerGhostMatch>& match);
    virtual std::string GetNicknameForPlayer();
    virtual std::string GetNicknameForOpponent(const Shared<KivoMultiplayerGhostMatch>& match);
    virtual Shared<Texture> GetAvatarForPlayer() = 0;
    virtual Shared<Texture> GetAvatarForOpponent(const Shared<KivoMultiplayerGhostMatch>& match) = 0;
    virtual void UpdateMultiplayerBarScores(int playerScore, int opponentScore, bool animate);
    virtual std::pair<Color, Color> GetFillBarColors(int playerScore, int opponentScore);
    // Used as a divisor for both fill fractions, so it must not be 0.
    virtual int GetMaxScore() = 0;
    virtual float GetFillPercent(int score, int maxScore, bool isPlayer);
    // Called once for each side with the scores swapped, so the first argument is the score of the
    // bar being coloured.
    virtual Color GetBarColorForScore(int score, int otherScore) = 0;
    virtual KivoCountdownView* CreateCountdownView() = 0;
};
