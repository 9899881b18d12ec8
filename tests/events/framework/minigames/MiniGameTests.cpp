/*
 * Checks how a mini game's play timer, its completion and loss handling and its manager work
 * together, using a game that writes what reaches it into a log. The game manager passes touches
 * and updates to the active game, while the play time advances through a separate timer manager
 * that the tests tick by hand. The timer starts at the first move, waits while the game is
 * deactivated, and stops on a win or a loss. A deal has to come before the next first move for the
 * count to start from zero again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/storage/KivoDictionaryStorage.h"
#include "core/timers/KivoTimerBase.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "events/framework/minigames/KivoMiniGameBase.h"
#include "events/framework/minigames/KivoMiniGameManager.h"
#include "support/Testing.h"

namespace {

/// A mini game that records what reaches it, in order.
class TestMiniGame : public KivoMiniGameBase {
  public:
    // Owned by the fixture. Games a test makes for itself leave it null, and Note then drops their
    // entries.
    std::vector<std::string>* log = nullptr;
    bool HasGameInProgress() override { return true; }
    std::string GetMiniGameTypeName() override { return "Test"; }
    // Notes the real-time delta, the second of the two values, so {0.1, 0.25} is logged as "tick
    // 0.25".
    void DoUpdate(KivoTimeVals t) override { Note(Format("tick {0}", t.deltaRealTime())); }
    void OnTouchStarted(Vector3 p) override { Note(Format("down {0}", p.x)); }
    void OnTouchEnded(Vector3 p) override { Note(Format("up {0}", p.x)); }
    // The handler runs before the flag is cleared, so it still sees the value left by the previous
    // round. FirstMove keeps the same order, with the handler running before the flag is raised.
    void Deal() {
        HandleMiniGameDealt(nullptr);
        miniGameFirstMove = false;
    }
    void FirstMove() {
        HandleMiniGameFirstMove(nullptr);
        miniGameFirstMove = true;
    }
    KivoTimerBase::States timerState() const { return miniGameplayTimer()->currentState(); }
    float timerSeconds() const { return miniGameplayTimer()->time(); }

  protected:
    // The parameters pass through unchanged; the log entry is what shows that a handler got as far
    // as its analytics.
    AnalyticsParams GetMiniGameEndGameRelatedAnalytics(AnalyticsParams p) override {
        Note("end-game analytics");
        return p;
    }
    AnalyticsParams GetMiniGameBaseRelatedAnalytics(AnalyticsParams p) override {
        Note("base analytics");
        return p;
    }

  private:
    void Note(std::string s) {
        if (log) log->push_back(std::move(s));
    }
};

class MiniGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        manager = Node::Create("MiniGames")->AddComponent<KivoMiniGameManager>();
        game->log = &log;
    }
    void TearDown() override { SceneManager::instance().Reset(); }
    // Advances the timer manager alone. The game manager isn't updated, so no "tick" entries reach
    // the log from here.
    void Tick(float seconds) { timers->DoUpdate({seconds, seconds}); }

    KivoTimerManager* timers = nullptr;
    KivoMiniGameManager* manager = nullptr;
    // Built with the fixture, before SetUp creates the timer manager, so a game must be able to
    // have its timer without one.
    Shared<TestMiniGame> game = MakeShared<TestMiniGame>();
    std::vector<std::string> log;
};

TEST_F(MiniGameTest, ATimerOfNoSecondsExistsBeforeAnyLoadOrDeal) {
    // Activating, saving and deactivating a fresh game starts nothing and fails on nothing.
    EXPECT_EQ(game->timerState(), KivoTimerBase::States::NotStarted);
    manager->ActivateGame(game);
    EXPECT_TRUE(game->IsActive());
    EXPECT_EQ(game->timerState(), KivoTimerBase::States::NotStarted);
    KivoDictionaryStorage store;
    game->SaveMyData(store);
    // The default of -1 tells a stored zero from a key that was not written.
    EXPECT_EQ(store.GetFloat("MiniGameplayTimer", -1.0f), 0.0f);
    manager->DeactivateGame(game);
    EXPECT_FALSE(game->IsActive());
    EXPECT_EQ(game->timerState(), KivoTimerBase::States::NotStarted);
}

TEST_F(MiniGameTest, ThePlayTimeCountsFromTheFirstMoveAndSurvivesASave) {
    manager->ActivateGame(game);
    game->Deal();
    // These two seconds pass after the deal but before the first move, so they don't count.
    Tick(2.0f);
    EXPECT_EQ(game->timerSeconds(), 0.0f);
    game->FirstMove();
    Tick(3.0f);
    EXPECT_FLOAT_EQ(game->timerSeconds(), 3.0f);
    // Put aside, the count waits; taken up again, it goes on.
    manager->DeactivateGame(game);
    // Four seconds go by while the game is put aside. The total afterwards is 3 + 1 = 4, not 8.
    Tick(4.0f);
    manager->ActivateGame(game);
    Tick(1.0f);
    EXPECT_FLOAT_EQ(game->timerSeconds(), 4.0f);

    KivoDictionaryStorage store;
    game->SaveMyData(store);
    auto restored = MakeShared<TestMiniGame>();
    restored->LoadMyData(store);
    EXPECT_TRUE(restored->miniGameFirstMove);
    EXPECT_FLOAT_EQ(restored->timerSeconds(), 4.0f);
    // Loading brings back the seconds and the first-move flag but leaves the timer at rest.
    // Activating the game sets it going from 4, which makes 5 after one more second.
    EXPECT_EQ(restored->timerState(), KivoTimerBase::States::NotStarted);
    manager->ActivateGame(restored);
    Tick(1.0f);
    EXPECT_FLOAT_EQ(restored->timerSeconds(), 5.0f);
}

TEST_F(MiniGameTest, ALossBeforeTheFirstMoveCountsNothing) {
    manager->ActivateGame(game);
    game->Deal();
    log.clear();
    game->HandleMiniGameLost(nullptr);
    // Without a first move the loss sends no analytics at all.
    EXPECT_TRUE(log.empty());
    game->FirstMove();
    Tick(2.0f);
    game->HandleMiniGameLost(nullptr);
    EXPECT_EQ(log.back(), "end-game analytics");
    // The loss stopped the timer, so this tick leaves the count at 2.
    Tick(2.0f);
    EXPECT_FLOAT_EQ(game->timerSeconds(), 2.0f);
}

TEST_F(MiniGameTest, CompletionRunsTheLatestActivatorFirstThenTheWin) {
    manager->ActivateGame(game, Delegate<void()>::Unowned([this] { log.push_back("first activator"); }));
    manager->ActivateGame(game, Delegate<void()>::Unowned([this] { log.push_back("second activator"); }));
    game->FirstMove();
    Tick(1.0f);
    log.clear();
    // Activating the same game again replaced its callback instead of adding one, so the first
    // activator isn't called. The second one runs before the win is handled.
    game->onGameCompleteCallback();
    EXPECT_EQ(log, (std::vector<std::string>{"second activator", "end-game analytics"}));
    Tick(1.0f);
    EXPECT_FLOAT_EQ(game->timerSeconds(), 1.0f);
    // The count stays frozen until the next deal starts it afresh.
    game->Deal();
    game->FirstMove();
    Tick(0.5f);
    EXPECT_FLOAT_EQ(game->timerSeconds(), 0.5f);
}

TEST_F(MiniGameTest, TheManagerForwardsToTheActiveGameOnly) {
    // With no active game, the touch and the update are dropped without an error.
    manager->OnTouchStarted({1, 0, 0});
    manager->DoUpdate({0.1f, 0.1f});
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(manager->IsMiniGameActive());
    manager->ActivateGame(game);
    manager->OnTouchStarted({1, 0, 0});
    manager->OnTouchEnded({2, 0, 0});
    manager->DoUpdate({0.1f, 0.25f});
    EXPECT_EQ(log, (std::vector<std::string>{"down 1", "up 2", "tick 0.25"}));
    EXPECT_EQ(manager->GetActiveGame(), game);
}

TEST_F(MiniGameTest, DeactivatingAGameThatIsNotActiveIsLoggedAndStillDeactivatesIt) {
    auto other = MakeShared<TestMiniGame>();
    manager->ActivateGame(game);
    // Activated directly, behind the manager's back, so the manager still regards the first game
    // as the active one.
    other->Activate({});
    ExpectError("Attempting to deactivate a mini game that is not currently active");
    manager->DeactivateGame(other);
    EXPECT_FALSE(other->IsActive());
    // The manager gives up its active game even though a different one was passed in, and that
    // game itself stays activated.
    EXPECT_FALSE(manager->IsMiniGameActive());
    EXPECT_TRUE(game->IsActive());
}

TEST_F(MiniGameTest, AGameThatDoesNotNameItselfIsLogged) {
    struct Unnamed : KivoMiniGameBase {
        bool HasGameInProgress() override { return false; }
    } unnamed;
    // The base class logs the error and still returns a usable default name.
    ExpectError("All mini games must name their own name type");
    EXPECT_EQ(unnamed.GetMiniGameTypeName(), "Mini Game");
}

}  // namespace
