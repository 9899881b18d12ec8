#pragma once
// A base table for the end-of-game tests: no playfield, statistics or hints, one state per side,
// and the game's hooks recording what the end-of-game flow asked of them. Each test program that
// includes it registers EndLogic once (REFLECT(EndLogic) {}).
#include <optional>
#include <string>
#include <vector>

#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/deals/KivoGameWonResult.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/TavoGameLogicState.h"
#include "engine/scene/Reflect.h"

using Calls = std::vector<std::string>;
using DealType = KivoDealBase::Type;

class EndDeal : public KivoDealBase {
  public:
    explicit EndDeal(Type t) : KivoDealBase(t, DateTime(2026, 3, 4)) {}
    std::string GetAnalyticsNameForLayout() override { return "EndLayout"; }
    KivoDeck* GetDeck() override { return nullptr; }
    std::optional<std::vector<KivoMoveData>> GetSolutionMoves() override { return std::nullopt; }
    int GetNumSolutionMoves() override { return 0; }
};

/// The base table with the game's hooks recording what the end-of-game flow asked of them.
class EndLogic : public KivoGameLogic {
    CORVANE_OBJECT(EndLogic, KivoGameLogic)
  public:
    Shared<KivoGameLogicState> player = MakeShared<TavoGameLogicState>();
    Shared<KivoGameLogicState> replay = MakeShared<TavoGameLogicState>();
    Shared<KivoGameWonResult> wonResult;
    bool logStatistics = true;
    bool afterGamePromptShows = true;
    bool nicknamePrompt = false;
    bool collectsCelebrations = false;
    Calls calls;

    std::vector<KivoCard::Suit> supportedSuits() const override { return {KivoCard::Suit::Spades}; }
    KivoPlayfield* playfieldBase() const override { return nullptr; }
    KivoHintManager* hintManagerBase() const override { return nullptr; }
    KivoStatistics* statisticsBase() const override { return nullptr; }
    KivoGameLogicState* playerLogicStateBase() const override { return player.get(); }
    void setPlayerLogicStateBase(Shared<KivoGameLogicState> s) override { player = std::move(s); }
    KivoGameLogicState* replayLogicStateBase() const override { return replay.get(); }
    void setReplayLogicStateBase(Shared<KivoGameLogicState> s) override { replay = std::move(s); }
    KivoGameState* savedGameStateBase() const override { return nullptr; }
    Shared<KivoGameWonResult> gameWonResultBase() const override { return wonResult; }
    void setGameWonResultBase(Shared<KivoGameWonResult> r) override { wonResult = std::move(r); }
    void UpdateGameTimeLabel(bool) override {}
    bool HasGameBeenWon() override { return false; }
    bool IsOutOfMoves() override { return false; }
    int CalculateGameScore() override { return 0; }
    void DealNextGame() override { calls.push_back("DealNextGame"); }
    void DealNewRandomGame() override {}
    void PrepareUIForNewDeal(const Shared<KivoDealBase>&, bool) override {}
    void SaveGameState(KivoIStorageWriter&) override {}
    void LoadGameInProgress(KivoIStorageReader&) override {}
    void LoadDeal(KivoIStorageReader&) override {}
    void LoadStatistics(KivoIStorageReader&) override {}
    void ResumeSavedGame() override {}
    bool IsWaitingOnAnimationForGameWon() override { return false; }
    Shared<KivoGameWonResult> GetGameWonResults(const Shared<KivoDealBase>&) override {
        calls.push_back("GetGameWonResults");
        return MakeShared<KivoGameWonResult>(false, 120, 60, 20, 0, 0, true, false, false);
    }
    void ReportNewDealOrSolution(KivoGameLogicState*, const Shared<KivoGameWonResult>&) override {}
    std::string GetGameWonMessage(bool, const Shared<KivoGameWonResult>&) override { return "won"; }
    std::string GetLeaderboardRankMessage(const Shared<KivoGameWonResult>&, const Shared<KivoDealBase>&) override {
        return "rank";
    }
    void ConfigureResultsScreen(const Shared<KivoGameWonResult>&, KivoResultsController&) override {}
    bool CanMoveBeMade(const KivoMoveData&) override { return true; }
    void OnReplayCompleteNewDeal() override {}

    bool ShouldLogStatisticsOnGameWon() override { return logStatistics; }
    bool IsCollectingWinningAnimations() override { return collectsCelebrations; }
    void ReportGameWonAnalytics(const Shared<KivoDealBase>& d, const Shared<KivoGameWonResult>& r,
                                const KivoDailyChallengeResults& dc) override {
        calls.push_back("ReportGameWonAnalytics");
        KivoGameLogic::ReportGameWonAnalytics(d, r, dc);
    }
    void HandleUIForGameWon(const Shared<KivoDealBase>& d, const Shared<KivoGameWonResult>& r,
                            const KivoDailyChallengeResults& dc) override {
        calls.push_back("HandleUIForGameWon");
        KivoGameLogic::HandleUIForGameWon(d, r, dc);
    }
    void SendDealCollectionReport(bool won, const Shared<KivoDealBase>&) override {
        calls.push_back(won ? "DealCollection won" : "DealCollection lost");
    }
    void OnGameLost() override {
        calls.push_back("OnGameLost");
        KivoGameLogic::OnGameLost();
    }
    void OnResultsScreenSkipped(bool showPlayMenu) override {
        calls.push_back(showPlayMenu ? "ResultsSkipped menu" : "ResultsSkipped");
        KivoGameLogic::OnResultsScreenSkipped(showPlayMenu);
    }
    bool CheckForNicknamePromptOnGameWon() override {
        calls.push_back("Nickname");
        return nicknamePrompt;
    }
    bool ShowAfterGamePrompts() override {
        calls.push_back("AfterGamePrompt");
        return afterGamePromptShows;
    }

    void StartDeal(DealType type, int moves, bool isReplay = false) {
        KivoGameLogicState* state = isReplay ? replay.get() : player.get();
        state->setCurrDealBase(MakeShared<EndDeal>(type));
        state->gameInProgress = true;
        state->isCurrGameReplay = isReplay;
        state->movesMade = moves;
    }
};
