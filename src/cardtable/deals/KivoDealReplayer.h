/*
 * Holds the state of one solution replay and offers the controls that start, pause, step, stop and
 * change its speed. The replay advances through DoUpdate, which has to be called regularly, and
 * through the game logic's report that a move is done. After the last move, or a stop by the user,
 * it stays at WaitingToEnd until EndReplay clears it.
 */
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/deals/KivoMoveData.h"
#include "core/app/KivoIUpdatable.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Shared.h"

class KivoGameLogic;
class KivoDealBase;

/// Plays a deal's stored solution back on the table, one move at a time at one of three speeds.
class KivoDealReplayer : public Lifetime, public KivoIUpdatable {
  public:
    enum class ReplayState : int32_t {
        Stopped = 0,
        WaitingForDeal = 1,
        WaitingForTimer = 2,
        WaitingForMove = 3,
        WaitingToEnd = 4
    };
    // The values less one index REPLAY_WAIT_TIME, so they have to run on from 1 without gaps.
    enum class ReplaySpeed : int32_t { Normal = 1, Double = 2, Triple = 3 };
    /// The flag tells whether the user stopped the replay.
    using OnReplayComplete_t = std::function<void(bool)>;

    /// Seconds of game time between two moves, by speed (Normal, Double, Triple).
    static constexpr float REPLAY_WAIT_TIME[3] = {1.0f, 0.5f, 0.25f};

    AnalyticsParams analyticsEventArgs;
    // Not owned. When null, the replay skips dealing and counts each move as done at once.
    KivoGameLogic* gameLogic = nullptr;
    Shared<KivoDealBase> dealBeingReplayed;
    ReplayState currentState = ReplayState::Stopped;
    ReplaySpeed currentSpeed = ReplaySpeed::Double;
    OnReplayComplete_t onReplayCompleteCB;
    std::vector<KivoMoveData> replayMoves;
    bool isPaused = false;
    // Index of the next move to play; equal to the size of replayMoves once the last one has been
    // handed over.
    int moveIndex = 0;
    // Seconds of game time gathered since the current timer wait began.
    float waitTime = 0;

    explicit KivoDealReplayer(KivoGameLogic* logic) : gameLogic(logic) {}

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals timeVals) override;
    virtual void PerformNextMove();
    virtual void OnMovePerformed();
    virtual void PauseReplay();

    void ReplaySolution(Shared<KivoDealBase> deal, OnReplayComplete_t onComplete, ReplaySpeed speed);
    void ResetForNextMove();
    void OnReplayComplete(bool stoppedByUser);
    void EndReplay();
    // Still true in WaitingToEnd; it turns false once EndReplay has run.
    bool IsActive() const { return currentState != ReplayState::Stopped; }
    bool IsReplayingMoves() const {
        return currentState == ReplayState::WaitingForTimer || currentState == ReplayState::WaitingForMove;
    }
    bool IsDoneReplayingMoves() const { return currentState == ReplayState::WaitingToEnd; }
    void StopReplay();
    // Keeps the current speed, unlike the ResumeAt methods.
    void ResumeReplay() { isPaused = false; }
    void ResumeAtSpeed(ReplaySpeed speed);
    void ResumeAtNormalSpeed() { ResumeAtSpeed(ReplaySpeed::Normal); }
    void ResumeAtDoubleSpeed() { ResumeAtSpeed(ReplaySpeed::Double); }
    void ResumeAtTripleSpeed() { ResumeAtSpeed(ReplaySpeed::Triple); }
    void SkipToNextMove();
};

ENUM_NAMES(KivoDealReplayer::ReplayState, Stopped, WaitingForDeal, WaitingForTimer, WaitingForMove, WaitingToEnd)
ENUM_NAMES(KivoDealReplayer::ReplaySpeed, Normal, Double, Triple)
