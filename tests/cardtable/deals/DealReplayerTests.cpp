/*
 * Feeds KivoDealReplayer time steps by hand and watches its move index, state and finish callback.
 * Start has to come first: it hands over a deal with a given number of made-up moves, and its
 * zero-length update brings the replayer to its timer. The callback fills results, with false for
 * a replay that ran to its end and true for one that was stopped.
 */
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/deals/KivoDealReplayer.h"
#include "engine/base/StaticReset.h"
#include "support/Testing.h"

namespace {

using State = KivoDealReplayer::ReplayState;
using Speed = KivoDealReplayer::ReplaySpeed;

class SolvedDeal : public KivoDealBase {
  public:
    explicit SolvedDeal(int moves) : KivoDealBase(Type::Winning, DateTime(2026, 1, 1)), numMoves(moves) {}
    std::string GetAnalyticsNameForLayout() override { return ""; }
    KivoDeck* GetDeck() override { return nullptr; }
    std::optional<std::vector<KivoMoveData>> GetSolutionMoves() override {
        std::vector<KivoMoveData> moves;
        for (int i = 0; i < numMoves; ++i) moves.emplace_back(i, i + 1, 1, 0.f, 1, false);
        return moves;
    }
    int GetNumSolutionMoves() override { return numMoves; }
    int numMoves;
};

// Without a game logic every move counts as carried out at once, so the replayer's own timing shows.
class DealReplayerTest : public ::testing::Test {
  protected:
    void SetUp() override { StaticReset::RunAll(); }
    void TearDown() override { StaticReset::RunAll(); }
    void Start(int moves, Speed speed) {
        replayer.ReplaySolution(
            MakeShared<SolvedDeal>(moves), [this](bool stopped) { results.push_back(stopped); }, speed);
        // No time passes here, so the first wait is still whole when a test begins to step.
        replayer.DoUpdate({0, 0});  // the deal is dealt
    }
    void Step(float s) { replayer.DoUpdate({s, s}); }
    KivoDealReplayer replayer{nullptr};
    std::vector<bool> results;
};

TEST_F(DealReplayerTest, WaitsBetweenMovesByItsSpeed) {
    Start(3, Speed::Triple);
    EXPECT_EQ(replayer.currentState, State::WaitingForTimer);
    EXPECT_TRUE(replayer.IsReplayingMoves());
    Step(0.2f);
    EXPECT_EQ(replayer.moveIndex, 0);
    // Brings the wait at triple speed to 0.25 seconds, which is enough where 0.2 was not. Normal
    // speed below needs a full second.
    Step(0.05f);
    EXPECT_EQ(replayer.moveIndex, 1);
    replayer.ResumeAtNormalSpeed();
    Step(0.9f);
    EXPECT_EQ(replayer.moveIndex, 1);
    Step(0.1f);
    EXPECT_EQ(replayer.moveIndex, 2);
    Step(1.0f);
    EXPECT_EQ(replayer.moveIndex, 3);
    EXPECT_TRUE(replayer.IsDoneReplayingMoves());
    // Reported with the last move, before EndReplay is called.
    EXPECT_EQ(results, std::vector<bool>{false});
    replayer.EndReplay();
    EXPECT_FALSE(replayer.IsActive());
    // Ending also puts the speed back to Double, so a chosen speed does not carry over.
    EXPECT_EQ(replayer.currentSpeed, Speed::Double);
}

TEST_F(DealReplayerTest, PauseStepsOneMoveAtATime) {
    Start(3, Speed::Double);
    replayer.PauseReplay();
    // Five seconds would cover all three moves, but time does not count while paused.
    Step(5);
    EXPECT_EQ(replayer.moveIndex, 0);
    // The first call paused; a further call while paused carries out one move.
    replayer.PauseReplay();
    EXPECT_EQ(replayer.moveIndex, 1);
    replayer.PauseReplay();
    EXPECT_EQ(replayer.moveIndex, 2);
    replayer.ResumeReplay();
    Step(0.5f);
    EXPECT_EQ(replayer.moveIndex, 3);
    EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(DealReplayerTest, StoppingReportsOnce) {
    Start(3, Speed::Double);
    replayer.StopReplay();
    EXPECT_EQ(results, std::vector<bool>{true});
    // Time after a stop neither moves the replay on nor calls back again.
    Step(5);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(replayer.currentState, State::WaitingToEnd);
}

}  // namespace
