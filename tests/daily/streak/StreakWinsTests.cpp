// Which finished deals add a day to the streak: the framework's rule, the card game's rule of a
// completed game (or of every round when the remote switch says so), and the game's league gate.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "cardtable/end/EndTestLogic.h"
#include "core/time/KivoDateTime.h"
#include "daily/streak/CorvaneDailyStreakManager.h"
#include "daily/streak/KivoDailyStreakManager.h"
#include "daily/streak/TavoDailyStreakManager.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "platform/DesktopPlugins.h"
#include "support/LogicGameManager.h"

REFLECT(EndLogic) {}

namespace {

/// A table whose game is won when the test says so.
class WinsLogic : public EndLogic {
    CORVANE_OBJECT(WinsLogic, EndLogic)
  public:
    // Set apart from the deals, so a test can finish a round without the game being won.
    bool gameWon = false;
    bool HasGameBeenWon() override { return gameWon; }
};

/// The framework's streak, switched on.
class FrameworkStreak : public KivoDailyStreakManager {
    CORVANE_OBJECT(FrameworkStreak, KivoDailyStreakManager)
  public:
    bool IsFeatureEnabled() const override { return true; }
};

}  // namespace

REFLECT(WinsLogic) {}
REFLECT(LogicGameManager) {}
REFLECT(FrameworkStreak) { r.OwnNode(false); }

namespace {

class StreakWinsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        DesktopPlugins::Install();
        logic = Node::Create("logic")->AddComponent<WinsLogic>();
        gm = Node::Create("GameManager")->AddComponent<LogicGameManager>();
        // The streak managers below are created without a reference to the table, so it has to be
        // attached to the game manager first.
        gm->logic = logic;
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        StaticReset::RunAll();
    }
    WinsLogic* logic = nullptr;
    LogicGameManager* gm = nullptr;
};

TEST_F(StreakWinsTest, TheFrameworkSkipsMultiDealsAndTablesWithoutADeal) {
    auto* streak = Node::Create("streak")->AddComponent<FrameworkStreak>();
    EXPECT_TRUE(streak->ShouldAvoidLoggingStreakForCurrentDeal()) << "no deal on the table";
    logic->StartDeal(DealType::Multi, 3);
    EXPECT_TRUE(streak->ShouldAvoidLoggingStreakForCurrentDeal());
    // The same table with an ordinary deal counts, so it is the deal type that made the difference
    // and not the number passed with it.
    logic->StartDeal(DealType::Random, 3);
    EXPECT_FALSE(streak->ShouldAvoidLoggingStreakForCurrentDeal());

    // The game-won path logs today once the rule lets the deal count.
    logic->OnGameWon();
    EXPECT_TRUE(streak->IsActivityLogged(KivoDateTime::Now()));
}

TEST_F(StreakWinsTest, TheCardGameCountsACompletedGameOrEveryRoundWhenSwitchedOn) {
    auto* streak = Node::Create("streak")->AddComponent<TavoDailyStreakManager>();
    struct Case {
        const char* name;
        bool roundActivation;
        bool hasDeal;
        bool gameWon;
        bool avoid;
    };
    // Without round activation the answer follows whether the game is won. With it, neither a won
    // game nor even a deal is asked for.
    const Case cases[] = {
        {"a round of a game still going", false, true, false, true},
        {"the round that completes the game", false, true, true, false},
        {"a multi deal's completed game: the card game's rule replaces the framework's", false, true, true, false},
        {"round activation: any completed round", true, true, false, false},
        {"round activation asks for nothing of the table", true, false, false, false},
    };
    for (const Case& c : cases) {
        streak->firebaseDailySteakRoundActivationEnabled = c.roundActivation;
        logic->gameWon = c.gameWon;
        // Takes away the deal left by the previous case. Without this the last case would still
        // find one on the table.
        logic->player->setCurrDealBase(nullptr);
        // The multi deal is picked by its position in the table, so reordering the cases means
        // changing this index. The comparison of addresses also needs the loop variable to be a
        // reference.
        if (c.hasDeal) logic->StartDeal(&c == &cases[2] ? DealType::Multi : DealType::Random, 3);
        EXPECT_EQ(streak->ShouldAvoidLoggingStreakForCurrentDeal(), c.avoid) << c.name;
    }
}

TEST_F(StreakWinsTest, WithoutALeagueTierTheGameCountsNoWin) {
    auto* streak = Node::Create("streak")->AddComponent<CorvaneDailyStreakManager>();
    // A random deal in a won game is what the card game's rule above accepts. Here the win is
    // still refused, because the fixture sets up no league tier.
    logic->StartDeal(DealType::Random, 3);
    logic->gameWon = true;
    EXPECT_TRUE(streak->ShouldAvoidLoggingStreakForCurrentDeal());
}

}  // namespace
