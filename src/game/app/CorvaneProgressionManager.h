#pragma once
#include <cstdint>

#include "engine/base/Ref.h"
#include "goals/progression/KivoProgressionLevelData.h"
#include "goals/progression/KivoProgressionManager.h"

class KivoProgressionController;

/// The game's experience amounts: a won round earns a little, a won game a lot, and the game's
/// length decides how much.
class CorvaneProgressionLevelData : public KivoProgressionLevelData {
    CORVANE_OBJECT(CorvaneProgressionLevelData, KivoProgressionLevelData)
  public:
    uint32_t expEarnedOnRoundWon = 20;
    uint32_t expEarnedOnShortGameWon = 100;
    uint32_t expEarnedOnLongGameWon = 200;

    /// The won game's amount for the game being played; the short game's without a loaded model.
    uint32_t GetExpEarnedOnGameWon() override;
    uint32_t GetExpEarnedOnRoundWon() const { return expEarnedOnRoundWon; }
};

/// Experience for the game: every won round counts, the game's last round counts as the game.
class CorvaneProgressionManager : public KivoProgressionManager {
    CORVANE_OBJECT(CorvaneProgressionManager, KivoProgressionManager)
  public:
    Shared<CorvaneProgressionLevelData> corvaneLevelData;
    int32_t minProgressionParticlesCount = 5;

    bool IsProgressionAvailable() override { return true; }
    void DoFirstUpdate() override;
    void DoUpdate(KivoTimeVals timeVals) override;
    Shared<KivoGameWonExpResult> AddExpForGameWon(const Shared<KivoDealBase>& deal,
                                                  const KivoDailyChallengeResults* dailyChallengeResults) override;

  private:
    CorvaneProgressionLevelData* LevelData() const;
    /// Gives the UI manager's bar, once, the particle floor and the spot where a running XP boost shows.
    void DressProgressionBar();

    Ref<KivoProgressionController> dressedBar_;
};
