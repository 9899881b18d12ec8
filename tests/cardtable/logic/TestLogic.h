/*
 * Lets tests drive the shared game logic without a real game behind it. A test sets public fields
 * on the table, such as whether the game is won or moves are refused, and the overrides hand those
 * values back when the base logic asks. Many of the hooks append their name to one list, so a test
 * can check both which were reached and in what order. The deal and playfield types work the same
 * way, with settable answers and simple counters.
 */
#pragma once
// A small concrete table for the game-logic tests: no playfield or hints, one state per side,
// and hooks that record what the base asked of the game.
#include <optional>
#include <string>
#include <vector>

#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/deals/KivoGameWonResult.h"
#include "cardtable/logic/TavoGameLogic.h"
#include "cardtable/logic/TavoGameLogicState.h"
#include "cardtable/playfield/KivoPlayfield.h"
#include "cardtable/playfield/KivoPlayfieldPositioner.h"
#include "engine/scene/Node.h"

class TestDeal : public KivoDealBase {
  public:
    // The default date is fixed, so results that depend on it do not change with the day the tests
    // run.
    explicit TestDeal(Type t = Type::Random, const DateTime& date = DateTime(2026, 3, 4)) : KivoDealBase(t, date) {}
    std::string GetAnalyticsNameForLayout() override { return "TestLayout"; }
    KivoDeck* GetDeck() override { return nullptr; }
    std::optional<std::vector<KivoMoveData>> GetSolutionMoves() override { return solution; }
    // A missing solution and an empty one both count as 0; only GetSolutionMoves tells them apart.
    int GetNumSolutionMoves() override { return solution ? int(solution->size()) : 0; }
    std::optional<std::vector<KivoMoveData>> solution;
};

// Loads the same encoded order every time, so tests that need a dealt order get a repeatable one.
// A TestDeal constructed directly skips this step.
inline Shared<TestDeal> MakeDeal(KivoDealBase::Type type = KivoDealBase::Type::Random) {
    auto deal = MakeShared<TestDeal>(type);
    deal->LoadEncodedDealOrder("1494T4J4");
    return deal;
}

/// A playfield that only counts what the logic asks of it; `changed` is its answer to a resize.
class TestPlayfield : public KivoPlayfield {
    CORVANE_OBJECT(TestPlayfield, KivoPlayfield)
  public:
    bool changed = true;
    // Both counters run for the life of the object and are not reset here, so compare against an
    // earlier reading when a test has several phases.
    int positioned = 0;
    int prepared = 0;
    KivoPlayfieldPositioner* positioner() const override { return nullptr; }
    // The argument is taken by value and not stored, so a positioner passed in is destroyed with
    // the call and positioner() stays null.
    void setPositioner(std::unique_ptr<KivoPlayfieldPositioner>) override {}
    void DoFirstUpdate() override {}
    void PositionAllCards() override { ++positioned; }
    void AddDealCardsToStacks() override {}
    bool UpdatePlayfield() override { return changed; }
    void PrepareCardsForDeal() override { ++prepared; }
};

class TestLogic : public TavoGameLogic {
    CORVANE_OBJECT(TestLogic, TavoGameLogic)
  public:
    // The two sides start with separate state objects, so a change to the player's state does not
    // show up in the replay's.
    Shared<KivoGameLogicState> player = MakeShared<TavoGameLogicState>();
    Shared<KivoGameLogicState> replay = MakeShared<TavoGameLogicState>();
    Shared<KivoGameWonResult> wonResult;
    bool won = false;
    bool waitingOnWinAnimation = false;
    bool refuseMoves = false;
    // Entries are in call order and accumulate until the test clears them.
    std::vector<std::string> calls;

    std::vector<KivoCard::Suit> supportedSuits() const override {
        return {KivoCard::Suit::Spades, KivoCard::Suit::Diamonds, KivoCard::Suit::Clubs, KivoCard::Suit::Hearts};
    }
    // Not owned by this class and null until a test assigns it; the playfield must outlive its use
    // by the logic.
    TestPlayfield* playfield = nullptr;
    KivoPlayfield* playfieldBase() const override { return playfield; }
    KivoHintManager* hintManagerBase() const override { return nullptr; }
    KivoStatistics* statisticsBase() const override { return nullptr; }
    // Hands out a plain pointer while the member keeps ownership. Replacing the state through the
    // setter can free the old one, so don't hold this pointer across that call.
    KivoGameLogicState* playerLogicStateBase() const override { return player.get(); }
    void setPlayerLogicStateBase(Shared<KivoGameLogicState> s) override { player = std::move(s); }
    KivoGameLogicState* replayLogicStateBase() const override { return replay.get(); }
    void setReplayLogicStateBase(Shared<KivoGameLogicState> s) override { replay = std::move(s); }
    KivoGameState* savedGameStateBase() const override { return nullptr; }
    Shared<KivoGameWonResult> gameWonResultBase() const override { return wonResult; }
    void setGameWonResultBase(Shared<KivoGameWonResult> r) override { wonResult = std::move(r); }
    void UpdateGameTimeLabel(bool) override {}
    bool HasGameBeenWon() override { return won; }
    bool IsOutOfMoves() override { return false; }
    int CalculateGameScore() override { return 0; }
    void DealNextGame() override { calls.push_back("DealNextGame"); }
    void DealNewRandomGame() override { calls.push_back("DealNewRandomGame"); }
    void DealNewWinningGame() override { calls.push_back("DealNewWinningGame"); }
    void PrepareUIForNewDeal(const Shared<KivoDealBase>&, bool) override { calls.push_back("PrepareUIForNewDeal"); }
    void SaveGameState(KivoIStorageWriter&) override {}
    void LoadGameInProgress(KivoIStorageReader&) override { calls.push_back("LoadGameInProgress"); }
    void LoadDeal(KivoIStorageReader&) override { calls.push_back("LoadDeal"); }
    void LoadStatistics(KivoIStorageReader&) override { calls.push_back("LoadStatistics"); }
    void ResumeSavedGame() override {}
    bool IsWaitingOnAnimationForGameWon() override { return waitingOnWinAnimation; }
    // Clears the waiting flag as well as recording the call, so a test that set it sees the wait
    // end once the win has been handled.
    void OnGameWon() override {
        calls.push_back("OnGameWon");
        waitingOnWinAnimation = false;
    }
    Shared<KivoGameWonResult> GetGameWonResults(const Shared<KivoDealBase>&) override { return wonResult; }
    void ReportNewDealOrSolution(KivoGameLogicState*, const Shared<KivoGameWonResult>&) override {}
    std::string GetGameWonMessage(bool, const Shared<KivoGameWonResult>&) override { return {}; }
    std::string GetLeaderboardRankMessage(const Shared<KivoGameWonResult>&, const Shared<KivoDealBase>&) override {
        return {};
    }
    void ConfigureResultsScreen(const Shared<KivoGameWonResult>&, KivoResultsController&) override {}
    bool CanMoveBeMade(const KivoMoveData&) override { return !refuseMoves; }
    // Records the refusal and leaves the callback uncalled, unlike PerformMoveMade below.
    void OnMoveCannotBePerformed(const KivoMoveData&, OnMoveAttempted) override { calls.push_back("Refused"); }
    // The base does its work first, so anything it adds to the list comes before "Performed". The
    // callback runs last, before this method returns, and can therefore already see that entry; it
    // must be callable.
    void PerformMoveMade(const KivoMoveData& move, OnMoveAttempted onAttempted) override {
        TavoGameLogic::PerformMoveMade(move, onAttempted);
        calls.push_back("Performed");
        onAttempted();
    }
    void OnReplayCompleteNewDeal() override { calls.push_back("OnReplayCompleteNewDeal"); }
    void CleanupGameToEmptyState() override {}
    Shared<TavoSuspendedGame::TavoISuspendedGameData> GetSerializationData() override { return nullptr; }
    int GetAppUserIndex() override { return 0; }
};
