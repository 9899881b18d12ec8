// A table with nothing on it: every question the game logic leaves to a game is answered empty,
// false or null, so that a test's table overrides only what the test is about. It adds no type of
// its own: a test's table names it as its base (CORVANE_OBJECT(MyTable, BareGameLogic)) and
// registers under the game logic.
#pragma once
#include <string>
#include <vector>

#include "cardtable/logic/KivoGameLogic.h"

class BareGameLogic : public KivoGameLogic {
  public:
    std::vector<KivoCard::Suit> supportedSuits() const override { return {}; }
    KivoPlayfield* playfieldBase() const override { return nullptr; }
    KivoHintManager* hintManagerBase() const override { return nullptr; }
    KivoStatistics* statisticsBase() const override { return nullptr; }
    KivoGameLogicState* playerLogicStateBase() const override { return nullptr; }
    void setPlayerLogicStateBase(Shared<KivoGameLogicState>) override {}
    KivoGameLogicState* replayLogicStateBase() const override { return nullptr; }
    void setReplayLogicStateBase(Shared<KivoGameLogicState>) override {}
    KivoGameState* savedGameStateBase() const override { return nullptr; }
    Shared<KivoGameWonResult> gameWonResultBase() const override { return nullptr; }
    void setGameWonResultBase(Shared<KivoGameWonResult>) override {}
    void UpdateGameTimeLabel(bool) override {}
    bool HasGameBeenWon() override { return false; }
    bool IsOutOfMoves() override { return false; }
    int CalculateGameScore() override { return 0; }
    void DealNextGame() override {}
    void DealNewRandomGame() override {}
    void PrepareUIForNewDeal(const Shared<KivoDealBase>&, bool) override {}
    void SaveGameState(KivoIStorageWriter&) override {}
    void LoadGameInProgress(KivoIStorageReader&) override {}
    void LoadDeal(KivoIStorageReader&) override {}
    void LoadStatistics(KivoIStorageReader&) override {}
    void ResumeSavedGame() override {}
    bool IsWaitingOnAnimationForGameWon() override { return false; }
    Shared<KivoGameWonResult> GetGameWonResults(const Shared<KivoDealBase>&) override { return nullptr; }
    void ReportNewDealOrSolution(KivoGameLogicState*, const Shared<KivoGameWonResult>&) override {}
    std::string GetGameWonMessage(bool, const Shared<KivoGameWonResult>&) override { return {}; }
    std::string GetLeaderboardRankMessage(const Shared<KivoGameWonResult>&, const Shared<KivoDealBase>&) override {
        return {};
    }
    void ConfigureResultsScreen(const Shared<KivoGameWonResult>&, KivoResultsController&) override {}
    bool CanMoveBeMade(const KivoMoveData&) override { return false; }
    void OnReplayCompleteNewDeal() override {}
};
