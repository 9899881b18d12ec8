// Goals and their statistics: evaluation order, state events, runtime copies, rolls and their
// fallbacks, rebuilding by name, starter lists, and the card-game goal's saved round counter.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/StaticReset.h"
#include "goals/model/KivoGoalLibrary.h"
#include "goals/model/KivoGoalStats.h"
#include "goals/model/KivoSocialAchievement.h"
#include "util/extensions/ListExtensions.h"

namespace {

using State = KivoGoal::GoalState;
using Difficulty = KivoGoal::GoalDifficulty;

// A stat whose answers the test sets, and which counts what it was asked.
class ProbeStat : public KivoGoalStatBase {
    CORVANE_OBJECT(ProbeStat, KivoGoalStatBase)
  public:
    // With these defaults a fresh probe agrees to a won or lost game but does not count as
    // achieved when the current state is evaluated.
    bool achieved = false;
    bool winAnswer = true;
    bool lossAnswer = true;
    // Each instance counts for itself. Runtime goals hold copies of their stats, so read the
    // counts from the copy and not from the probe handed to the template.
    int wins = 0, losses = 0, gameOvers = 0, evaluations = 0;
    bool IsAchieved() override { return achieved; }
    // Returns the same flag as IsAchieved, so setting achieved changes both answers together. The
    // win and loss answers do not depend on it.
    bool Evaluate(KivoGameLogic*) override {
        ++evaluations;
        return achieved;
    }
    // The call is counted before the answer goes back, so a refusal still shows up in wins.
    bool EvaluateGameWin(KivoGameLogic*) override {
        ++wins;
        return winAnswer;
    }
    bool EvaluateGameLoss(KivoGameLogic*, bool) override {
        ++losses;
        return lossAnswer;
    }
    void GameOver() override { ++gameOvers; }
};

// Builds a template stat that is met at target wins or more. A progressive one adds up wins over
// several games, so Rounds(3) is met by the third win; otherwise a single game has to reach the
// target.
Shared<KivoGoalStatWinCount> Rounds(int target, bool progressive = true) {
    auto stat = DataAsset::Create<KivoGoalStatWinCount>();
    stat->_isProgressive = progressive;
    stat->setLogicOp(LogicalOperators::GreaterThanOrEqual);
    stat->setTarget(target);
    return stat;
}

// Builds a template, not a goal in play. The stats list may hold null entries, which the runtime
// copy drops, and a weight of 0 is allowed.
Shared<CorvaneGoal> Goal(std::string name, int id, Difficulty difficulty, std::vector<Shared<KivoGoalStatBase>> stats,
                         int weight = 100) {
    auto goal = DataAsset::Create<CorvaneGoal>();
    goal->setName(std::move(name));
    goal->_goalID = id;
    goal->difficulty = difficulty;
    goal->stats = std::move(stats);
    goal->setWeight(weight);
    return goal;
}

// Tests play on a copy so that the template keeps its own state and counts. The state is set here,
// before a test can subscribe to the copy, so this change never appears in a test's event count.
Shared<KivoGoal> Runtime(const Shared<KivoGoal>& goal) {
    auto copy = KivoGoalLibrary::CreateRuntimeGoalFromTemplate(goal);
    copy->setCurrentGoalState(State::InProgress);
    return copy;
}

class GoalModelTest : public ::testing::Test {
  protected:
    // Static state is reset on both sides of a test, so nothing leaks in from an earlier test or
    // out to a later one.
    void SetUp() override { StaticReset::RunAll(); }
    void TearDown() override { StaticReset::RunAll(); }
};

TEST_F(GoalModelTest, WonGamesStopAtTheFirstFalseLostGamesReachEveryStatAndGameOverAlwaysDoes) {
    auto first = DataAsset::Create<ProbeStat>();
    auto second = DataAsset::Create<ProbeStat>();
    first->winAnswer = false;
    first->lossAnswer = false;
    auto goal = Runtime(Goal("probe", 1, Difficulty::Easy, {first, second}));
    // The copy keeps the order of the stats, so a answers for first and b for second, with the
    // answers set on the templates above.
    auto a = goal->stats[0].As<ProbeStat>();
    auto b = goal->stats[1].As<ProbeStat>();
    goal->ProcessGameWon(nullptr);
    // a refuses the win, so b is never asked and its wins stay 0, yet both are told that the game
    // is over.
    EXPECT_EQ((std::vector<int>{a->wins, b->wins, a->gameOvers, b->gameOvers}), (std::vector<int>{1, 0, 1, 1}));
    goal->ProcessGameLost(nullptr, false);
    // The counts run on from the won game. The loss reaches b although a refuses it, and the
    // second game over brings both to 2.
    EXPECT_EQ((std::vector<int>{a->losses, b->losses, a->gameOvers, b->gameOvers}), (std::vector<int>{1, 1, 2, 2}));
    EXPECT_EQ(goal->currentGoalState(), State::InProgress);

    // Lost games can achieve a goal too; once achieved it is never evaluated again.
    a->lossAnswer = true;
    // b has agreed to losses from the start, so a was the only stat holding the goal back. Every
    // stat must agree before a loss achieves the goal.
    goal->ProcessGameLost(nullptr, false);
    EXPECT_EQ(goal->currentGoalState(), State::Achieved);
    goal->ProcessGameWon(nullptr);
    EXPECT_EQ(a->wins, 1);

    // The template's stats were never touched.
    EXPECT_EQ(first->wins + first->losses + first->gameOvers, 0);
}

TEST_F(GoalModelTest, CurrentStateEvaluationAndGoalsWithoutStats) {
    auto probe = DataAsset::Create<ProbeStat>();
    auto goal = Runtime(Goal("probe", 1, Difficulty::Easy, {probe}));
    auto stat = goal->stats[0].As<ProbeStat>();
    int events = 0;
    // The listener writes to a local by reference, so it must not be called once this test has
    // returned.
    goal->onGoalStateChanged.Subscribe(Delegate<void(KivoGoalBase*)>::Unowned([&](KivoGoalBase*) { ++events; }));
    goal->ProcessCurrentGameState(nullptr, false);
    EXPECT_EQ(stat->evaluations, 1);
    EXPECT_EQ(goal->currentGoalState(), State::InProgress);
    // A stat without a number of its own reads as 0 of 1, and as 1 once the goal is achieved.
    EXPECT_EQ((std::pair{goal->GetProgressCurValue(false), goal->GetProgressMaxValue()}), (std::pair{0, 1}));
    stat->achieved = true;
    goal->ProcessCurrentGameState(nullptr, false);
    EXPECT_EQ(goal->currentGoalState(), State::Achieved);
    goal->setCurrentGoalState(State::Achieved);
    // The one event comes from the step from InProgress to Achieved just above.
    EXPECT_EQ(events, 1) << "setting the same state fires nothing";
    EXPECT_EQ(goal->GetProgressCurValue(false), 1);

    auto empty = Runtime(Goal("empty", 2, Difficulty::Easy, {}));
    // With no stat to refuse it, the first win achieves the goal.
    empty->ProcessGameWon(nullptr);
    EXPECT_EQ(empty->currentGoalState(), State::Achieved);

    // Evaluated only at game over: moves never achieve it.
    auto atEnd = Goal("atEnd", 3, Difficulty::Easy, {});
    atEnd->_onlyEvaluateOnGameOver = true;
    auto later = Runtime(atEnd);
    // The goal has no stat that could hold it back, so it stays InProgress because of the flag.
    later->ProcessCurrentGameState(nullptr, false);
    EXPECT_EQ(later->currentGoalState(), State::InProgress);

    // Destroying a goal drops its listeners.
    goal->OnDestroy();
    EXPECT_EQ(goal->onGoalStateChanged.listenerCount(), 0u);
}

TEST_F(GoalModelTest, IntegerStatsCountAcrossGamesAndReadFullOnceAchieved) {
    auto goal = Runtime(Goal("three", 1, Difficulty::Easy, {Rounds(3)}));
    // The pointer leads to the stat inside the runtime copy, so writing storedValue through it
    // changes what this goal reports.
    auto* rounds = goal->GetGoalStatOfType<KivoGoalStatWinCount>();
    ASSERT_TRUE(rounds);
    goal->ProcessGameDealt();
    goal->ProcessGameWon(nullptr);
    goal->ProcessGameWon(nullptr);
    EXPECT_EQ((std::pair{goal->GetProgressCurValue(false), goal->GetProgressMaxValue()}), (std::pair{2, 3}));
    EXPECT_EQ(rounds->storedValue, 2);
    goal->ProcessGameWon(nullptr);
    EXPECT_EQ(goal->currentGoalState(), State::Achieved);
    // Lowering the stored value behind an achieved goal separates the two readings: passing false
    // gives the full 3, passing true gives the stored 1.
    rounds->storedValue = 1;
    EXPECT_EQ(goal->GetProgressCurValue(false), 3) << "an achieved goal reads its maximum";
    EXPECT_EQ(goal->GetProgressCurValue(true), 1);

    // Not progressive: each game stands alone.
    auto single = Runtime(Goal("single", 2, Difficulty::Easy, {Rounds(2, false)}));
    // Each win counts 1 against a target of 2 and is not carried over, so two wins do not add up.
    single->ProcessGameWon(nullptr);
    single->ProcessGameWon(nullptr);
    EXPECT_EQ(single->currentGoalState(), State::InProgress);

    // A streak breaks on a loss, unless the same deal is being replayed.
    auto streakStat = DataAsset::Create<KivoGoalStatWinStreak>();
    streakStat->_isProgressive = true;
    streakStat->setLogicOp(LogicalOperators::GreaterThanOrEqual);
    streakStat->setTarget(3);
    auto streak = Runtime(Goal("streak", 3, Difficulty::Easy, {streakStat}));
    streak->ProcessGameWon(nullptr);
    streak->ProcessGameWon(nullptr);
    // The second argument marks a replay of the same deal. With true the streak stays at 2, with
    // false it falls to 0.
    streak->ProcessGameLost(nullptr, true);
    EXPECT_EQ(streak->GetProgressCurValue(false), 2);
    streak->ProcessGameLost(nullptr, false);
    EXPECT_EQ(streak->GetProgressCurValue(false), 0);
}

TEST_F(GoalModelTest, RuntimeCopiesKeepTheNameDropMissingStatsAndSaveByPrefix) {
    auto goalTemplate = Goal("FinishTwo", 7, Difficulty::Medium, {Rounds(2), nullptr});
    // Every copy made from this template reports the null stat again, so each creation below needs
    // its own expected error in front of it.
    ExpectError("Goal Stat MISSING! stat[1] on goal \"FinishTwo\"");
    auto goal = Runtime(goalTemplate);
    EXPECT_EQ(goal->name(), "FinishTwo");
    EXPECT_TRUE(goal->RuntimeInstance());
    EXPECT_EQ(goal->stats.size(), 1u);
    // The copy owns a separate stat, so progress in play cannot reach the template or another copy
    // of it.
    EXPECT_NE(goal->stats[0].get(), goalTemplate->stats[0].get());
    goal->ProcessGameWon(nullptr);
    goal->isEased = true;

    KivoDictionaryStorage store;
    store.SaveMyDataWithPrefix(*goal, "G.");
    // The key is built from the caller's prefix, the stat's place in the list and the stat's own
    // key. The fallback of -1 shows that the value was really written, which matters most for the
    // round counter's 0 below.
    EXPECT_EQ(store.GetInt("G.STAT0.StoredValue", -1), 1);
    EXPECT_EQ(store.GetInt("G.NumRoundsWhileInProgress", -1), 0);
    ExpectError("Goal Stat MISSING!");
    // Created without the Runtime helper, so the InProgress checked below must come from the store
    // and not from the test's own setup.
    auto loaded = KivoGoalLibrary::CreateRuntimeGoalFromTemplate(goalTemplate);
    store.LoadMyDataWithPrefix(*loaded, "G.");
    EXPECT_EQ(loaded->currentGoalState(), State::InProgress);
    EXPECT_TRUE(loaded->isEased);
    EXPECT_EQ(loaded->GetProgressCurValue(false), 1);

    // A goal saved before the round counter existed reads 1.
    KivoDictionaryStorage old;
    // Only the status is written. The missing counter therefore falls back to 1, while a newer
    // save that holds 0 keeps its 0.
    old.SetInt("G.Status", int(State::Achieved));
    ExpectError("Goal Stat MISSING!");
    auto fromOld = KivoGoalLibrary::CreateRuntimeGoalFromTemplate(goalTemplate);
    old.LoadMyDataWithPrefix(*fromOld, "G.");
    EXPECT_EQ(fromOld.As<TavoGoal>()->numRoundsCompletedWhileInProgress, 1);
    EXPECT_EQ(fromOld->currentGoalState(), State::Achieved);

    // Templates are never written by storage.
    old.LoadMyDataWithPrefix(*goalTemplate, "G.");
    // The store holds Achieved, so a template still reading New shows that the load passed it by.
    EXPECT_EQ(goalTemplate->currentGoalState(), State::New);
}

TEST_F(GoalModelTest, RollsFilterByDifficultyExclusionsAndWinsAndFallBackRatherThanFail) {
    auto library = DataAsset::Create<KivoGoalLibrary>();
    auto zeroA = Goal("zeroA", 1, Difficulty::Easy, {Rounds(1)}, 0);
    auto zeroB = Goal("zeroB", 2, Difficulty::Easy, {Rounds(1)}, 0);
    auto late = Goal("late", 3, Difficulty::Easy, {Rounds(1)});
    late->gamesUntilAvailable = 10;
    auto medium = Goal("medium", 4, Difficulty::Medium, {Rounds(3)});
    library->_allGoals = {zeroA, zeroB, late, medium};

    // Both open Easy goals weigh 0 and late, the only one with weight, needs 10 games. With no
    // weight to draw by, the roll takes the first candidate, and repeating it guards against a
    // lucky draw.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(library->RollGoal(Difficulty::Easy, 0, 0, nullptr)->name(), "zeroA");
    std::vector<int> excluded{1};
    EXPECT_EQ(library->RollGoal(Difficulty::Easy, 0, 0, &excluded)->name(), "zeroB");
    EXPECT_EQ(library->RollGoal(Difficulty::Medium, 0, 0, &excluded)->name(), "medium");
    // With every candidate excluded the roll repeats a goal instead of leaving the slot empty.
    std::vector<int> all{1, 2};
    // The fallback drops the exclusions but not the games requirement: late is not excluded, yet
    // at 0 games it is still passed over for zeroA.
    EXPECT_EQ(library->RollGoal(Difficulty::Easy, 0, 0, &all)->name(), "zeroA");
    std::vector<int> onlyLate{1, 2};
    // The requirement is inclusive, so late opens at exactly 10 games and is the one Easy goal not
    // excluded.
    EXPECT_EQ(library->RollGoal(Difficulty::Easy, 10, 0, &onlyLate)->name(), "late");
    ExpectError("The goal library has no Hard goal");
    // A difficulty with no goals at all has nothing to fall back on, so the result is null and
    // callers must be ready for it.
    EXPECT_FALSE(library->RollGoal(Difficulty::Hard, 0, 0, nullptr));

    std::vector<int> none;
    // A null list and an empty one mean the same: nothing is excluded.
    EXPECT_FALSE(KivoGoalLibrary::IsGoalExcluded(*zeroA, nullptr));
    EXPECT_FALSE(KivoGoalLibrary::IsGoalExcluded(*zeroA, &none));
    auto ranged = Goal("ranged", 5, Difficulty::Easy, {});
    ranged->minExpRequired = 100;
    ranged->maxExpRequired = 200;
    // Both bounds are inclusive: 99 and 201 fail, while 100 and 200 pass.
    EXPECT_EQ(
        (std::vector<bool>{KivoGoalLibrary::HasRequiredXP(*ranged, 99), KivoGoalLibrary::HasRequiredXP(*ranged, 100),
                           KivoGoalLibrary::HasRequiredXP(*ranged, 200), KivoGoalLibrary::HasRequiredXP(*ranged, 201)}),
        (std::vector<bool>{false, true, true, false}));
    // A maximum of 0 switches off the whole range and not just its upper end: 0 XP passes although
    // the minimum is still 100.
    ranged->maxExpRequired = 0;
    EXPECT_TRUE(KivoGoalLibrary::HasRequiredXP(*ranged, 0));

    // Rebuilding by name prefers the library over the starter lists.
    auto starters = DataAsset::Create<KivoStarterGoalLibrary>();
    // Shares its name with the library's medium goal but not its id, so the id tells which list
    // answered: 4 for the library, 99 for the starters.
    auto shadow = Goal("medium", 99, Difficulty::Medium, {});
    auto onlyStarter = Goal("onlyStarter", 98, Difficulty::Easy, {});
    starters->easyGoals = {shadow, onlyStarter};
    library->starterGoals = starters;
    EXPECT_EQ(library->CreateGoalInstanceForName("medium")->goalID(), 4);
    EXPECT_EQ(library->CreateGoalInstanceForName("onlyStarter")->goalID(), 98);
    // A name found in neither place gives null, as can happen with a saved goal that no longer
    // exists.
    EXPECT_FALSE(library->CreateGoalInstanceForName("gone"));
}

TEST_F(GoalModelTest, StarterListsHandOutInOrderEachBoundedByItsOwnLength) {
    auto starters = DataAsset::Create<KivoStarterGoalLibrary>();
    starters->easyGoals = {Goal("e1", 1, Difficulty::Easy, {}), nullptr, Goal("e3", 3, Difficulty::Easy, {})};
    starters->mediumGoals = {Goal("m1", 11, Difficulty::Medium, {})};
    starters->hardGoals = {Goal("h1", 21, Difficulty::Hard, {}), Goal("h2", 22, Difficulty::Hard, {}),
                           Goal("h3", 23, Difficulty::Hard, {}), Goal("h4", 24, Difficulty::Hard, {})};
    KivoStarterGoalsController controller(starters);
    EXPECT_EQ(controller.GetNextGoal(Difficulty::Easy)->name(), "e1");
    ExpectError("Starter Goal is missing for Easy Goals at Element 1");
    // The empty element uses up its turn: it is reported, null is returned and the index still
    // moves on, so the next call reaches e3 instead of stopping here for good.
    EXPECT_FALSE(controller.GetNextGoal(Difficulty::Easy));
    EXPECT_EQ(controller.GetNextGoal(Difficulty::Easy)->name(), "e3");
    EXPECT_FALSE(controller.HasMoreGoalsAvailableForDifficulty(Difficulty::Easy));
    EXPECT_EQ(controller.GetNextGoal(Difficulty::Medium)->name(), "m1");
    EXPECT_FALSE(controller.GetNextGoal(Difficulty::Medium)) << "a shorter list is never read past its end";
    for (const char* name : {"h1", "h2", "h3"}) EXPECT_EQ(controller.GetNextGoal(Difficulty::Hard)->name(), name);
    EXPECT_FALSE(controller.GetNextGoal(Difficulty::Hard)) << "the easy list's length bounds the others";
    EXPECT_FALSE(controller.HasMoreGoalsAvailableForExtra());
    EXPECT_FALSE(controller.HasAnyRemainingGoals());

    KivoDictionaryStorage store;
    store.SaveMyDataWithPrefix(controller, "S.");
    KivoStarterGoalsController loaded(starters);
    store.LoadMyDataWithPrefix(loaded, "S.");
    // The indexes are the next positions to hand out. Easy stands at 3 because the null element
    // was counted, and medium stays at 1 although it was asked twice, since a refused call moves
    // nothing.
    EXPECT_EQ((std::vector<int>{loaded.nextEasyGoal, loaded.nextMediumGoal, loaded.nextHardGoal}),
              (std::vector<int>{3, 1, 3}));
    loaded.ResetNextGoalIndexes();
    EXPECT_TRUE(loaded.HasAnyRemainingGoals());

    // A damaged save with negative indexes starts the lists over rather than read before their start.
    store.SetInt("S.NextEasyGoalIndex", -1);
    store.SetInt("S.NextExtraGoalIndex", -3);
    // Filled only now, because the checks above need the extra list to be empty.
    starters->extraGoals = {Goal("x1", 31, Difficulty::Hard, {})};
    KivoStarterGoalsController damaged(starters);
    store.LoadMyDataWithPrefix(damaged, "S.");
    EXPECT_EQ(damaged.GetNextGoal(Difficulty::Easy)->name(), "e1");
    EXPECT_EQ(damaged.GetNextExtraGoal()->name(), "x1");
}

TEST_F(GoalModelTest, PlatformAchievementsFoldProgressIntoTheirAchievedFlag) {
    auto achievementTemplate = DataAsset::Create<KivoSocialAchievement>();
    achievementTemplate->stats = {Rounds(3)};
    auto achievement =
        KivoGoalLibrary::CreateRuntimeGoalFromTemplateBase(achievementTemplate).As<KivoSocialAchievement>();
    // A false result does not stop the achievement from working: its progress stat is there and
    // goes on counting locally.
    EXPECT_FALSE(achievement->Initialize()) << "no platform service to report to";
    ASSERT_TRUE(achievement->progressStat);
    EXPECT_TRUE(achievement->ShouldEvaluateGoalForState());
    // The outside progress brings the count to 2 of 3, one short, so the single win below
    // completes it.
    achievement->CatchUpToExternalProgress(2);
    EXPECT_FALSE(achievement->CheckAchievedStatus());
    achievement->ProcessGameWon(nullptr);
    EXPECT_TRUE(achievement->isAchieved);
    EXPECT_FALSE(achievement->ShouldEvaluateGoalForState());
    EXPECT_EQ(achievement->GetProgressCurValue(false), 3);

    KivoDictionaryStorage store;
    store.SaveMyDataWithPrefix(*achievement, "A.");
    EXPECT_TRUE(store.GetBool("A.IsAchieved", false));
    // Reset after saving, so the flag seen after the load can only have come from the store.
    achievement->ResetAchievementProgress();
    EXPECT_FALSE(achievement->isAchieved);
    EXPECT_EQ(achievement->GetProgressCurValue(false), 0);
    store.LoadMyDataWithPrefix(*achievement, "A.");
    EXPECT_TRUE(achievement->isAchieved);
}

}  // namespace

// Lists the answers but not the counters. Tests set answers on a template and rely on its runtime
// copy giving the same ones, so a new answer field belongs here too.
REFLECT(ProbeStat) {
    r.Field("achieved", &ProbeStat::achieved);
    r.Field("winAnswer", &ProbeStat::winAnswer);
    r.Field("lossAnswer", &ProbeStat::lossAnswer);
}
