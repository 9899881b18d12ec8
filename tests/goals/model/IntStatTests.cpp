// The integer statistics over a small table: which won deals a win count takes, unique deals and
// their saved list, time and move limits (during a replay too), and a suspended league game
// measured again on resume.
// The table's reflection is in StreakStatTests.cpp, in the same program.

#include <gtest/gtest.h>

#include "support/LogicGameManager.h"
#include "support/Testing.h"

#include "cardtable/deals/KivoDealReplayer.h"
#include "cardtable/logic/TestLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/timers/KivoTimerBase.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "goals/model/KivoGoalStats.h"

// Plays small hand-built games against integer goal statistics and checks what each one counts,
// stores and reports. Every test builds its stats with IntStat, writes the game's state straight
// into the TestLogic that the fixture owns, then calls the stat's evaluation and reads back its
// value or verdict. The deal, timer, move counts and stacks stay on that logic between cases, so
// each case must set whatever its stat reads. The last test also needs a game manager, because
// suspending and resuming are not handed a logic.
REFLECT(LogicGameManager) {}

namespace {

using Type = KivoDealBase::Type;
using Op = LogicalOperators;

// Makes a fresh stat asset on each call, so no count carries over between cases. Progressive is
// the default, which the win counts use; the limit and replay tests pass false.
template <class T>
Shared<T> IntStat(Op op, int target, bool progressive = true) {
    auto stat = DataAsset::Create<T>();
    stat->_isProgressive = progressive;
    stat->setLogicOp(op);
    stat->setTarget(target);
    return stat;
}

class IntStatTest : public ::testing::Test {
  protected:
    // Statics are reset before the node is created, so nothing left by an earlier test reaches the
    // new logic.
    void SetUp() override {
        StaticReset::RunAll();
        logic = Node::Create("Logic")->AddComponent<TestLogic>();
    }
    void TearDown() override {
        // The node goes first, while the statics its component may use still stand. The logic
        // pointer must not be used after this.
        DestroyImmediate(&logic->node());
        StaticReset::RunAll();
    }
    // Each call makes a new deal object, but calls without an order share one card order. The
    // unique-deal test leans on this: calling Deal again with the default order gives a deal that
    // counts as already won.
    void Deal(Type type, std::string_view order = "1494T4J4") {
        auto deal = MakeShared<TestDeal>(type);
        deal->LoadEncodedDealOrder(order);
        logic->player->setCurrDealBase(deal);
    }
    // One whole won game: dealt, won, over.
    bool Win(KivoGoalStatBase& stat) {
        // Needs a Deal call first, as the win is judged against the player's current deal. The
        // result is taken before GameOver, so it is the verdict of the win itself.
        stat.EvaluateGameDealt();
        bool achieved = stat.EvaluateGameWin(logic);
        stat.GameOver();
        return achieved;
    }

    // Owned by its node; SetUp creates it and TearDown destroys it.
    TestLogic* logic = nullptr;
};

TEST_F(IntStatTest, AWinCountTakesTheDealTypeItAsksForAndATutorialAsARandomDeal) {
    // With specific false the required type is ignored, so a daily deal counts although Random is
    // required. With it true the types must match, except that a tutorial passes as Random; it
    // does not pass as Daily.
    struct Case {
        bool specific;
        Type required, dealt;
        int counted;
    } cases[] = {
        {false, Type::Random, Type::Daily, 1},   {true, Type::Random, Type::Random, 1},
        {true, Type::Random, Type::Tutorial, 1}, {true, Type::Daily, Type::Tutorial, 0},
        {true, Type::Random, Type::Daily, 0},    {true, Type::Daily, Type::Daily, 1},
    };
    for (const Case& c : cases) {
        auto stat = IntStat<KivoGoalStatWinCount>(Op::GreaterThanOrEqual, 1);
        stat->requireSpecificDealType = c.specific;
        stat->requiredDealType = c.required;
        Deal(c.dealt);
        // The target is 1, so one counted win also meets the goal, and the returned verdict must
        // agree with the count.
        EXPECT_EQ(Win(*stat), c.counted == 1) << int(c.required) << " " << int(c.dealt);
        EXPECT_EQ(stat->GetTotalTrackedValues(), c.counted) << int(c.required) << " " << int(c.dealt);
    }
}

TEST_F(IntStatTest, UniqueDealsCountOnceAndOnlyTheWinCountKeepsItsListAcrossARestart) {
    auto count = IntStat<KivoGoalStatWinCount>(Op::GreaterThanOrEqual, 3);
    count->requireUniqueDeals = true;
    auto streak = IntStat<KivoGoalStatWinStreak>(Op::GreaterThanOrEqual, 3);
    streak->requireUniqueDeals = true;
    // Both stats go through the same wins: the first deal twice gives 1, a deal with another order
    // gives 2. Until a save is involved they behave alike.
    for (KivoGoalStatInt* stat :
         {static_cast<KivoGoalStatInt*>(count.get()), static_cast<KivoGoalStatInt*>(streak.get())}) {
        Deal(Type::Random);
        Win(*stat);
        Win(*stat);
        EXPECT_EQ(stat->GetTotalTrackedValues(), 1) << "the same deal twice";
        Deal(Type::Random, "2494T4J4");
        Win(*stat);
        EXPECT_EQ(stat->GetTotalTrackedValues(), 2);
    }
    EXPECT_EQ(count->completedDealsString, "1494T4J4,2494T4J4");

    // One store for each stat, so neither can read what the other wrote.
    KivoDictionaryStorage countStore, streakStore;
    count->SaveMyData(countStore);
    streak->SaveMyData(streakStore);
    auto loadedCount = IntStat<KivoGoalStatWinCount>(Op::GreaterThanOrEqual, 3);
    loadedCount->requireUniqueDeals = true;
    loadedCount->LoadMyData(countStore);
    EXPECT_EQ(loadedCount->completedDealsString, count->completedDealsString);
    EXPECT_EQ(loadedCount->GetTotalTrackedValues(), 2);
    auto loadedStreak = IntStat<KivoGoalStatWinStreak>(Op::GreaterThanOrEqual, 3);
    loadedStreak->requireUniqueDeals = true;
    loadedStreak->LoadMyData(streakStore);
    EXPECT_EQ(loadedStreak->completedDealsString, "");
    // The streak's count of 2 was loaded but its list was not, so this deal, already won before
    // the save, counts again: 2 + 1 = 3.
    Deal(Type::Random);
    Win(*loadedStreak);
    EXPECT_EQ(loadedStreak->GetTotalTrackedValues(), 3) << "a streak's list lives in memory only";

    // A reset empties the win count's list, so its deals count again; a lost game that breaks a
    // streak keeps the streak's list.
    loadedCount->ResetGoalStatProgress();
    EXPECT_EQ(loadedCount->completedDealsString, "");
    EXPECT_EQ(loadedCount->GetTotalTrackedValues(), 0);
    // The current deal is still the default one dealt above, which stood in the loaded list until
    // the reset.
    Win(*loadedCount);
    EXPECT_EQ(loadedCount->GetTotalTrackedValues(), 1);
    // This is the original streak, whose list in memory still holds both deals; the loaded copy
    // would not show the difference.
    streak->EvaluateGameLoss(logic, false);
    EXPECT_EQ(streak->GetTotalTrackedValues(), 0);
    Win(*streak);
    EXPECT_EQ(streak->GetTotalTrackedValues(), 0) << "a deal won before the break is no new deal";
}

TEST_F(IntStatTest, TimeAndMoveLimitsFailOnceReachedAndOtherOperatorsNever) {
    // Time is compared in whole seconds: 120.9 still counts as 120 and passes "at most 120", while
    // 121.0 fails. "Less than 120" fails at 120.0 exactly. A GreaterThan goal cannot fail by time,
    // since more time may still pass.
    struct TimeCase {
        Op op;
        float seconds;
        bool failed;
    } times[] = {
        {Op::LessThan, 119.9f, false},       {Op::LessThan, 120.0f, true},     {Op::LessThanOrEqual, 120.9f, false},
        {Op::LessThanOrEqual, 121.0f, true}, {Op::GreaterThan, 500.0f, false}, {Op::GreaterThan, 0.0f, false},
    };
    for (const TimeCase& c : times) {
        auto stat = IntStat<KivoGoalStatTime>(c.op, 120, false);
        // The timer starts at the case's seconds, so nothing has to tick.
        logic->player->gameplayTimer =
            MakeShared<KivoCountupTimer>(KivoCountupTimer::INFINITE_COUNT_UP_TIME, c.seconds, nullptr);
        stat->Evaluate(logic);
        EXPECT_EQ(stat->IsFailed(), c.failed) << int(c.op) << " at " << c.seconds;
    }

    // With countUndos the moves made are compared and the stack is ignored: 20 made passes
    // although 30 are stacked. Without it the stack's size counts: 21 made but 20 stacked passes
    // "at most 20", and 20 stacked fails "less than 20" with none made.
    struct MoveCase {
        Op op;
        bool countUndos;
        int made, stacked;
        bool achievable;
    } moves[] = {
        {Op::LessThanOrEqual, true, 20, 30, true},  {Op::LessThanOrEqual, true, 21, 0, false},
        {Op::LessThanOrEqual, false, 21, 20, true}, {Op::LessThan, false, 0, 20, false},
        {Op::GreaterThanOrEqual, true, 0, 0, true}, {Op::GreaterThanOrEqual, true, 99, 99, true},
    };
    for (const MoveCase& c : moves) {
        auto stat = IntStat<KivoGoalStatMoves>(c.op, 20, false);
        stat->countUndosAsMoves = c.countUndos;
        logic->player->movesMade = c.made;
        // Only the size of the stack matters here, so it is filled with copies of one move; assign
        // also drops the entries of the case before.
        logic->player->moveDataStack.assign(size_t(c.stacked), KivoMoveData(0, 1, 1, 0.0f, 0, false));
        stat->Evaluate(logic);
        EXPECT_EQ(stat->CanBeAchievedThisDeal(logic), c.achievable) << int(c.op) << " " << c.made << "/" << c.stacked;
    }

    // While a replay runs, the moves made are still the player's, the stack is the replayed table's.
    logic->replayer = MakeShared<KivoDealReplayer>(logic);
    // The state is set by hand, so no replay has to be run.
    logic->replayer->currentState = KivoDealReplayer::ReplayState::WaitingForMove;
    logic->player->movesMade = 7;
    logic->replay->movesMade = 40;
    logic->player->moveDataStack.assign(3, KivoMoveData(0, 1, 1, 0.0f, 0, false));
    logic->replay->moveDataStack.assign(12, KivoMoveData(0, 1, 1, 0.0f, 0, false));
    // The four counts all differ (7 and 40 made, 3 and 12 stacked), so a result of 7 or 12 shows
    // which table it was read from.
    for (bool countUndos : {true, false}) {
        auto stat = IntStat<KivoGoalStatMoves>(Op::GreaterThanOrEqual, 1, false);
        stat->countUndosAsMoves = countUndos;
        stat->Evaluate(logic);
        EXPECT_EQ(stat->GetTotalTrackedValues(), countUndos ? 7 : 12) << countUndos;
    }
    // Set back by hand as well, so TearDown destroys a logic with no replay under way.
    logic->replayer->currentState = KivoDealReplayer::ReplayState::Stopped;
}

TEST_F(IntStatTest, ResumingASuspendedGameTakesItsMeasuredProgressOutOfTheStoredValue) {
    auto* game = Node::Create("GameManager")->AddComponent<LogicGameManager>();
    // The suspend and resume calls take no logic, so the running game has to be reachable through
    // this manager.
    game->logic = logic;
    // Suspending adds the game's progress to the stored value, and resuming takes off what is
    // measured then. First case: 5 + 3 = 8 stored, then 8 - 3 = 5 with 3 pending. Second: 1 + 2 =
    // 3, and 3 - 6 is held at 0 with 6 pending.
    struct Case {
        bool progressive;
        int before, inGame, measuredOnResume;
        int stored, pending;
    } cases[] = {
        {true, 5, 3, 3, 5, 3},   // not counted twice: 5 + 3, not 11
        {true, 1, 2, 6, 0, 6},   // more measured than stored: the stored value stops at 0
        {false, 5, 3, 3, 0, 0},  // a stat that is not progressive starts over
    };
    for (const Case& c : cases) {
        auto stat = IntStat<KivoGoalStatUndos>(Op::GreaterThanOrEqual, 50, c.progressive);
        stat->storedValue = c.before;
        logic->player->undosUsed = c.inGame;
        stat->Evaluate(logic);
        stat->SuspendGoalProgressIfNeeded();
        EXPECT_EQ(stat->storedValue, c.progressive ? c.before + c.inGame : 0);
        logic->player->undosUsed = c.measuredOnResume;
        stat->ResumeSuspendedGoalProgressIfNeeded();
        EXPECT_EQ(std::pair(stat->storedValue, stat->pendingMaxValue), std::pair(c.stored, c.pending))
            << c.before << "+" << c.inGame;
    }
    // Destroyed before TearDown destroys the logic it points to.
    DestroyImmediate(&game->node());
}

}  // namespace
