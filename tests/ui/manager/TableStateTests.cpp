// The facade's answers that depend on the table: the back key during a replay and on its way from the
// top view to the table, links while the table is busy, the welcome back's texts for a game in
// progress, and banners during a winning sequence.
#include <gtest/gtest.h>

#include "support/BareGameLogic.h"
#include "support/Testing.h"

#include <string>
#include <vector>

#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/end/KivoIWinningSequence.h"
#include "cardtable/end/KivoWinningSequenceQueue.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/KivoGameLogicState.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/timers/KivoTimerManager.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "platform/JavaBridge.h"
#include "support/ui/TestUIManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/core/KivoUtil.h"
#include "util/links/KivoLinkManager.h"

namespace {
/// A deal of a given type and day, nothing more.
class TableDeal : public KivoDealBase {
  public:
    using KivoDealBase::KivoDealBase;
    std::string GetAnalyticsNameForLayout() override { return "Table"; }
    KivoDeck* GetDeck() override { return nullptr; }
    std::optional<std::vector<KivoMoveData>> GetSolutionMoves() override { return std::nullopt; }
    int GetNumSolutionMoves() override { return 0; }
};

// Holds one deal and hands it back, so a test can change the deal in play by assigning the field,
// with no cards laid.
class TableState : public KivoGameLogicState {
  public:
    Shared<KivoDealBase> deal;
    Shared<KivoDealBase> currDealBase() const override { return deal; }
    void setCurrDealBase(Shared<KivoDealBase> d) override { deal = std::move(d); }
};

/// A table whose state the test sets: replaying, dealing, in progress.
class TableLogic : public BareGameLogic {
    CORVANE_OBJECT(TableLogic, BareGameLogic)
  public:
    bool replaying = false;
    bool inProgress = false;
    // Counters, not flags: a test can tell a call made once from one made twice.
    int replaysStopped = 0;
    int randomDeals = 0;

    bool IsGameBeingReplayed() const override { return replaying; }
    // Clears the flag as well as counting, as ending a replay must; otherwise the next back key
    // would still find a replay running.
    void StopReplay() override {
        ++replaysStopped;
        replaying = false;
    }
    bool IsGameInProgress() const override { return inProgress; }
    bool IsPlayingMultiplayerMatch() const override { return false; }
    void DealNewRandomGame() override { ++randomDeals; }
    int undos = 0;
    void PerformUndo() override { ++undos; }

    // Empty until a test sets it, and then playerLogicStateBase answers null. The test keeps its
    // own share of the same object, so a deal it swaps in there is seen here at once.
    Shared<KivoGameLogicState> state;
    KivoGameLogicState* playerLogicStateBase() const override { return state.get(); }
};

/// A celebration that runs until it is told to stop.
class EndlessSequence : public KivoIWinningSequence {
  public:
    bool canBeSkipped() const override { return true; }
    bool canBeAutoSkipped() const override { return false; }
    // Drops the completion callback it is given, so the sequence never reports its own end. The
    // queue goes on counting it as playing until it is cancelled.
    void StartSequence(Action) override {}
    void CancelSequence(bool, bool) override {}
    void SkipSequence() override {}
    float GetDuration() const override { return 10; }
    void DoUpdate(KivoTimeVals) override {}
    void DoFirstUpdate() override {}
};

class TableGameManager : public KivoGameManagerBase {
    CORVANE_OBJECT(TableGameManager, KivoGameManagerBase)
  public:
    // Neither pointer is owned. The fixture sets the table; the settings stay null except in the
    // test that lends its own.
    TableLogic* logic = nullptr;
    KivoUserSettings* settings = nullptr;
    KivoGameLogic* gameLogicBase() const override { return logic; }
    KivoUserSettings* baseSettings() const override { return settings; }
    void PauseGameplayTimer() override {}
    bool NeedsDataMigration() override { return false; }
    void MigrateUserData() override {}
    std::string GetAppStoreID() override { return "app.corvane.desktop"; }
};

}  // namespace

REFLECT(TableLogic) {}
REFLECT(TableGameManager) {}

namespace {
// Builds a small scene with a game manager, a table and the UI facade, so that each test only
// flips the table's flags and asks the facade.
class TableStateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Comes first: the managers made below are reached through instance(), and what an earlier
        // test left there must not stand in their way.
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(720, 1280);
        Node::Create("Timers")->AddComponent<KivoTimerManager>();
        Node::Create("Tweens")->AddComponent<KivoTweenManager>()->DoFirstUpdate();
        gm = Node::Create("GameManager")->AddComponent<TableGameManager>();
        logic = Node::Create("Table")->AddComponent<TableLogic>();
        // Joined before the UI's first update, so the facade finds a table behind the game manager
        // from the start.
        gm->logic = logic;
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        ui = root->AddComponent<TestUIManager>();
        // Both the message boxes made by the tests and the welcome back are built from this
        // template, so it has to be set before either is asked for.
        ui->messageBoxUIPrefab = Template::Load("ui/views/MessageBox");
        ui->DoFirstUpdate();
        // A key that the facade does handle. A Cancel in the tests below therefore comes from the
        // table's state and not from an unknown key.
        link.handledKey = "welcomeback";
    }
    // The roots and the loaded content outlive the fixture, so they are put back once the scene is
    // gone; the next test may rely on the relative roots.
    void TearDown() override {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    // Gives an empty string when no message box is up, so a missing box fails the text comparison
    // instead of reading through null.
    std::string ShownBody() const {
        auto* box = ui->GetShowingUI<KivoMessageBoxController>();
        return box ? box->currentlyDisplayedElement()->mainText->text() : "";
    }

    TableGameManager* gm = nullptr;
    TableLogic* logic = nullptr;
    TestUIManager* ui = nullptr;
    PendingLink link;
};
}  // namespace

// No time passes after the box is shown, so it is still sliding in when the key comes. The key
// counts as used because the replay is asked before the stack.
TEST_F(TableStateTest, TheBackKeyStopsAReplayEvenOverAView) {
    ui->ShowMessageBox(ui->CreateMessageBox());
    logic->replaying = true;
    EXPECT_TRUE(ui->OnAndroidBackButtonPressed());
    EXPECT_EQ(logic->replaysStopped, 1);
    EXPECT_TRUE(ui->IsViewDisplayed());  // the view stays; only the replay ended
}

TEST_F(TableStateTest, TheBackKeyGoesToTheTopViewAndToTheTableOnlyWhenNoneIsShown) {
    KivoUserSettings settings;
    gm->settings = &settings;
    // Stands in for the Java side: leaving the app is a moveTaskToBack call on the player's
    // current activity, and here that call is counted.
    auto player = MakeShared<JavaClass>(std::string(JavaBridge::PLAYER_CLASS));
    auto activity = MakeShared<JavaObject>("android.app.Activity");
    int toBack = 0;
    activity->Define("moveTaskToBack", [&toBack](const JavaArgs&) {
        ++toBack;
        return JavaValue(true);
    });
    player->SetStaticField("currentActivity", JavaValue(activity));
    JavaBridge::RegisterClass(player);
    // One whole keystroke, sent through the game manager rather than the facade, since the choice
    // between the top view and the table is what is tested.
    auto press = [&] {
        gm->OnAndroidBackButtonPressed();
        gm->OnAndroidBackButtonReleased();
    };
    // Runs tweens and timers in steps of 0.05 s, so tick(1.0f) is about twenty frames, enough for
    // a box to finish sliding in or out.
    auto tick = [](float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) {
            Time::BeginFrame(0.05f, Time::realtimeSinceStartup() + 0.05f);
            KivoTweenManager::instance()->DoUpdate({0.05f, 0.05f});
            KivoTimerManager::instance()->DoUpdate({0.05f, 0.05f});
        }
    };

    // The back key undoes or leaves the app, as the setting says, only with no screen up.
    for (const bool undo : {false, true}) {
        SCOPED_TRACE(undo ? "back key undoes" : "back key leaves");
        settings.backButtonUndo = undo;
        // The counts run on across both rounds, so each round compares with where it began. The
        // first round adds one to toBack, the second one to undos.
        const int undos = logic->undos, backs = toBack;
        bool cancelled = false;
        auto* box = ui->CreateMessageBox();
        box->SetCancelAction([&cancelled] { cancelled = true; });
        ui->ShowMessageBox(box);
        press();  // sliding in, the box has no use for it, and the table does not get it
        EXPECT_FALSE(cancelled);
        tick(1.0f);
        press();  // shown, the box answers
        EXPECT_TRUE(cancelled);
        tick(1.0f);
        EXPECT_FALSE(ui->IsViewDisplayed());
        // Two presses have been made by now, one during the slide and one on the shown box, and
        // neither may have reached the table.
        EXPECT_EQ(logic->undos, undos);
        EXPECT_EQ(toBack, backs);
        press();
        EXPECT_EQ(logic->undos, undos + (undo ? 1 : 0));
        EXPECT_EQ(toBack, backs + (undo ? 0 : 1));
    }
}

TEST_F(TableStateTest, LinksWaitOrCancelWhileTheTableIsBusy) {
    logic->_gameState = KivoGameLogic::State::Dealing;
    EXPECT_EQ(ui->AttemptHandleLink(link, HandlingContext::None), LinkStatus::Cancel);
    // Each busy state is undone before the next is tried, so that no answer can come from the one
    // before.
    logic->_gameState = KivoGameLogic::State::Normal;

    logic->replaying = true;
    EXPECT_EQ(ui->CanDeepLinkToView(), LinkStatus::Cancel);
    logic->replaying = false;

    logic->isAutoCompleteRunning = true;
    EXPECT_EQ(ui->AttemptHandleLink(link, HandlingContext::None), LinkStatus::Wait);
    logic->isAutoCompleteRunning = false;
    // Neither Cancel nor Wait may leave a welcome back on the screen.
    EXPECT_FALSE(ui->IsViewDisplayed());
}

TEST_F(TableStateTest, TheWelcomeBackSpeaksOfTheGameInProgressAndDealsANewOne) {
    logic->inProgress = true;
    EXPECT_EQ(ui->AttemptHandleLink(link, HandlingContext::None), LinkStatus::Handle);
    EXPECT_EQ(ShownBody(), "Your game is waiting for you. Carry on, or start a fresh deal?");
    auto* box = ui->GetShowingUI<KivoMessageBoxController>();
    ASSERT_NE(box, nullptr);
    // The second button is the fresh deal, which the count of random deals confirms.
    box->currentlyDisplayedElement()->OnButton2Clicked();
    EXPECT_EQ(logic->randomDeals, 1);
    EXPECT_FALSE(logic->ShouldShowNextInterstitial());  // the welcome-back deal skips its interstitial

    // A welcome back waits while another view is up, so the stack is emptied first, at once and
    // without running any tweens.
    ui->DismissAllViewsImmediately();
    logic->inProgress = false;
    EXPECT_EQ(ui->AttemptHandleLink(link, HandlingContext::None), LinkStatus::Handle);
    EXPECT_EQ(ShownBody(), "Good to see you again. Ready for a new deal?");
}

TEST_F(TableStateTest, TapToSkipShowsAfterItsDelayWhileACelebrationPlaysAndHidesItselfLater) {
    ui->defs->tapToSkipUIPath.setAssetPath("Assets/Resources/ui/manager/TapToSkip.xml");
    ui->tapToSkipUITimerSafeHideDelay = 2.0f;
    logic->_winningSequencesQueue->Enqueue({MakeShared<EndlessSequence>()});
    logic->_winningSequencesQueue->BeginSequences({});
    // A request to show the button makes nothing unless a sequence is playing, so the rest of the
    // test depends on this.
    ASSERT_TRUE(logic->_winningSequencesQueue->IsSequencePlaying());

    ui->SetTapToSkipVisibility(true, false, 0.5f);
    ASSERT_TRUE(ui->tapToSkipClone);
    // The reference can be kept because the button is hidden and not destroyed; its address later
    // proves that the same one is used again.
    Node& button = *ui->tapToSkipClone;
    EXPECT_FALSE(button.activeSelf());  // made hidden while its delay runs
    // Both the show delay and the safety hide are timers, so driving the timer manager alone is
    // enough.
    auto tick = [](float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) KivoTimerManager::instance()->DoUpdate({0.05f, 0.05f});
    };
    // Just past the 0.5 s delay. The 2.1 s that follow likewise just pass the 2 s after which the
    // button hides itself.
    tick(0.6f);
    EXPECT_TRUE(button.activeSelf());
    tick(2.1f);
    EXPECT_FALSE(button.activeSelf());  // the safety hide

    // Shown again, it is the same button; hiding it needs no celebration.
    ui->SetTapToSkipVisibility(true, false, 0);
    // Even a delay of zero ends at a timer tick and not inside the call, so showing and hiding
    // both need this short run.
    tick(0.1f);
    EXPECT_EQ(ui->tapToSkipClone.get(), &button);
    EXPECT_TRUE(button.activeSelf());
    logic->_winningSequencesQueue->CancelAllSequences(false);
    ui->SetTapToSkipVisibility(false, false, 0);
    tick(0.1f);
    EXPECT_FALSE(button.activeSelf());
}

TEST_F(TableStateTest, TheCalendarOpensOnTheChallengeInPlayOnlyWhileItsMonthIsStillShown) {
    // The days are worked out from the manager's own idea of today, so the test holds on whatever
    // date it runs.
    const DateTime today = KivoDailyChallengesManager::ServerNow().date();
    const DateTime firstOfMonth = KivoUtil::GetFirstDayOfMonth(today);
    auto state = MakeShared<TableState>();
    // Shared with the table, so assigning state->deal below changes the deal in play without
    // setting the state again.
    logic->state = state;
    logic->inProgress = true;
    // The last day of the month before is still on the calendar; the first day of the month that
    // has just left it is not, and the calendar opens on today instead.
    const DateTime lastMonth = firstOfMonth.AddDays(-1);
    // Suppose today is 15 March and three months were viewable: January to March are shown,
    // lastMonth is the end of February, and gone is 1 December, in the nearest month no longer
    // shown.
    const DateTime gone = firstOfMonth.AddMonths(-KivoDailyChallengesManager::NUM_VIEWABLE_MONTHS);
    // Each pair is the deal's day and the day the calendar should open on.
    for (auto [day, expected] : {std::pair{lastMonth, lastMonth}, std::pair{gone, today}}) {
        state->deal = MakeShared<TableDeal>(KivoDealBase::Type::Daily, day);
        EXPECT_EQ(ui->GetBestDailyChallengeSelection().date(), expected) << day.ToString("yyyy-MM-dd");
    }
    // Only a daily deal in play counts.
    state->deal = MakeShared<TableDeal>(KivoDealBase::Type::Random, lastMonth);
    // The same day was chosen above for a daily deal, so the type alone makes the difference here.
    EXPECT_EQ(ui->GetBestDailyChallengeSelection().date(), today);
}
