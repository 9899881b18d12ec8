#pragma once
#include "goals/progression/KivoProgressionManager.h"

/// The card-game layer's progression: a won game counts toward the day's wins, and earns the day
/// bonuses, only when the whole game is over and the user won it.
class TavoProgressionManager : public KivoProgressionManager {
    CORVANE_OBJECT(TavoProgressionManager, KivoProgressionManager)
  public:
    void AddBonusExpForGameWon(const Shared<KivoDealBase>& deal, const KivoDailyChallengeResults* dailyChallengeResults,
                               KivoGameWonExpResult& result) override;
    void UpdateNumberOfWinsToday() override;
    virtual bool HasPlayerWonThisGame() = 0;

  protected:
    /// Whether the game logic's game is over.
    virtual bool IsGameCompleted() = 0;
};
