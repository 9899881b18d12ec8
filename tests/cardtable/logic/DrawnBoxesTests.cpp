// The table's own message boxes on a real UI manager: what they say, what their buttons do, that
// cards cannot be touched under them, and two of them drawn at phone size into build/pictures.
#include <gtest/gtest.h>

#include "support/SharedHost.h"
#include "support/Testing.h"

#include <filesystem>
#include <string>

#include "TestLogic.h"
#include "cardtable/end/KivoIWinningSequence.h"
#include "cardtable/end/KivoWinningSequenceQueue.h"
#include "cardtable/input/KivoHoldUndoBehavior.h"
#include "celebrations/banners/KivoLevelUpSequence.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "goals/objective/KivoObjectiveAchievedSequence.h"
#include "support/ui/TestUIManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

/// An end-of-game step that stays until skipped; a goal award answers taps itself.
class WaitingStep : public KivoIWinningSequence {
  public:
    // Kept but not called here, so the queue stays on this step until it is skipped or cancelled.
    Action done;
    bool canBeSkipped() const override { return true; }
    bool canBeAutoSkipped() const override { return false; }
    void StartSequence(Action onComplete) override { done = std::move(onComplete); }
    void CancelSequence(bool, bool) override {}
    void SkipSequence() override {}
    float GetDuration() const override { return 10; }
    void DoUpdate(KivoTimeVals) override {}
    void DoFirstUpdate() override {}
};

class GoalAwardStep : public WaitingStep, public KivoITapToSkip {
  public:
    int taps = 0;
    // Answers true from the first tap on, meaning the step has dealt with the tap itself; the
    // count shows how many taps reached it.
    bool PerformTapToSkip() override { return ++taps > 0; }
};

/// A level-up or objective step that waits without showing anything.
class WaitingLevelUp : public KivoLevelUpSequence {
  public:
    WaitingLevelUp() : KivoLevelUpSequence(3, 2) {}
    // Drops the callback, so the step never reports its end and is still current when the touch
    // arrives.
    void StartSequence(Action) override {}
};
class WaitingObjective : public KivoObjectiveAchievedSequence {
  public:
    void StartSequence(Action) override {}
};

namespace {

using Type = KivoDealBase::Type;

class TableBoxesTest : public ::testing::Test {
  protected:
    // These tests draw, so a graphics context has to exist before the first of them runs.
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    void SetUp() override {
        StaticReset::RunAll();
        // Full paths make the test independent of the working directory. The loader must reload
        // after the roots change, or it would go on with the content it read before.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        // Set before the canvas and its scaler exist, and the same size that Draw renders at.
        Camera::SetScreenSize(540, 960);
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        // No main loop runs here, so first updates and frames are driven by hand.
        tweens->DoFirstUpdate();
        logic = Node::Create("Logic")->AddComponent<TestLogic>();
        logic->CreateReplayer();
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        auto* scaler = root->AddComponent<CanvasScaler>();
        scaler->screenMatchMode = ScreenMatchMode::Expand;
        ui = root->AddComponent<TestUIManager>();
        ui->messageBoxUIPrefab = Template::Load("ui/views/MessageBox");
    }
    // Puts the relative roots back and reloads, so later suites do not work on this fixture's
    // paths.
    void TearDown() override {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    // Runs the time in small frames, about fifty for 2.5 seconds, so timers and tweens pass
    // through their middle states instead of jumping to the end. The clock moves first, then
    // timers and tweens, then the UI and the logic that react to them.
    void Tick(float seconds, float step = 0.05f) {
        for (float t = 0; t < seconds; t += step) {
            Time::BeginFrame(step, Time::realtimeSinceStartup() + step);
            timers->DoUpdate({step, step});
            tweens->DoUpdate({step, step});
            ui->DoUpdate({step, step});
            logic->DoUpdate({step, step});
        }
    }
    // Null when no box is showing. Title() follows this pointer without a check, so each test
    // first asserts that a box is there.
    KivoMessageBoxController* Box() const { return ui->GetShowingUI<KivoMessageBoxController>(); }
    std::string Title() const { return Box()->currentlyDisplayedElement()->titleText->text(); }
    // The layout is brought up to date before the frame is rendered, and the folder is made before
    // the picture is saved. The ASSERT leaves only this helper; the test itself goes on.
    void Draw(const char* name) {
        Canvas::ForceUpdateCanvases();
        Graphics::RenderFrame(540, 960);
        std::filesystem::create_directories(SourcePath("build/pictures"));
        ASSERT_TRUE(Graphics::Screenshot(SourcePath(std::string("build/pictures/") + name).string()));
    }

    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    TestLogic* logic = nullptr;
    TestUIManager* ui = nullptr;
};

TEST_F(TableBoxesTest, AStoppedReplayOffersANewDealOrWatchingAgain) {
    auto deal = MakeDeal(Type::Winning);
    // One stored move is enough for the deal to have a solution to replay.
    deal->solution = std::vector<KivoMoveData>{KivoMoveData(1, 2, 1, 0, 1, false)};
    logic->DealGame(deal, false);
    // Lets the deal's animation finish, because a replay is refused while cards are being dealt.
    Tick(2.5f);
    logic->ReplaySolutionForDeal(deal);
    ASSERT_TRUE(logic->IsGameBeingReplayed());
    logic->StopReplay();
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Title(), "Replay over");
    EXPECT_FALSE(logic->IsGameBeingReplayed());
    Tick(1.0f);
    Draw("table_replay_finished.png");

    Box()->currentlyDisplayedElement()->OnButton2Clicked();  // watch again
    EXPECT_TRUE(logic->currReplayFromSMHTW);
    EXPECT_EQ(logic->currDealBase(), deal);  // the same deal again, dealt as a replay
    EXPECT_TRUE(logic->IsCurrGameReplay());
    EXPECT_EQ(deal->dealEntryPoint, "ShowMeHowToWin");
}

TEST_F(TableBoxesTest, TheUndoTipCoversTheTableAndCardsWaitUnderIt) {
    auto behaviour = MakeShared<KivoHoldUndoBehavior>();
    // With a threshold of 1 the first undo only reaches it and shows nothing; the second goes past
    // it and brings the box.
    behaviour->individualUndoThreshold = 1;
    behaviour->numPromptsToUser = 2;
    logic->holdUndoBehavior = behaviour;
    logic->DealGame(MakeDeal(), false);
    Tick(2.5f);
    ASSERT_TRUE(logic->CanCardsBeTouchedRightNow());
    logic->PerformUndo();
    EXPECT_EQ(Box(), nullptr);
    logic->PerformUndo();
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Title(), "Undo faster");
    // The deal is finished and the game is running, so only the open box can be what blocks the
    // cards.
    EXPECT_FALSE(logic->CanCardsBeTouchedRightNow());
    Tick(1.0f);
    Draw("table_undo_tip.png");
}

TEST_F(TableBoxesTest, TheOutOfMovesBoxDealsTheNextGameFromItsPrompt) {
    logic->DealGame(MakeDeal(), false);
    Tick(2.5f);
    logic->ShowOutOfMovesMessage();
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Title(), "No more moves");
    Tick(1.0f);
    Draw("table_out_of_moves.png");
    // The new deal is the box's main answer: it stands first in the row and wears the main answer's look,
    // keeping on wears the declining one.
    KivoMessageBoxElements* shown = Box()->currentlyDisplayedElement();
    using Color = KivoMessageBoxController::ButtonColor;
    const KivoMessageBoxButtonStyle* main = Box()->GetButtonStyleForColor(Color::Blue, *shown);
    const KivoMessageBoxButtonStyle* quiet = Box()->GetButtonStyleForColor(Color::Grey, *shown);
    ASSERT_TRUE(main && quiet);
    // The cast to a reference throws if the button's graphic is not an Image, so a wrong graphic
    // ends the test at once.
    auto spriteOf = [](KivoTMPButton& button) { return dynamic_cast<Image&>(*button.targetGraphic).sprite(); };
    EXPECT_EQ(spriteOf(*shown->button2), main->sprite);
    EXPECT_EQ(spriteOf(*shown->button1), quiet->sprite);
    // If both styles shared one sprite, the two checks above would pass even with the buttons
    // swapped.
    EXPECT_NE(main->sprite, quiet->sprite);
    // Takes the left edge from the first world corner, so the order is judged by where the buttons
    // stand on screen and not by their numbers.
    auto leftOf = [](KivoTMPButton& button) {
        return button.node().transformAs<RectTransform>()->GetWorldCorners()[0].x;
    };
    EXPECT_LT(leftOf(*shown->button2), leftOf(*shown->button1));
    Box()->currentlyDisplayedElement()->OnButton2Clicked();
    EXPECT_EQ(logic->calls.back(), "DealNextGame");
    // The entry point waits here until DealGame hands it to the next deal, which then carries it
    // as its origin.
    EXPECT_EQ(logic->pendingDealEntryPoint, "OutOfMovesPrompt");
}

TEST_F(TableBoxesTest, DecliningTheAutoCompleteOfferStartsTheStopwatch) {
    logic->DealGame(MakeDeal(), false);
    Tick(2.5f);
    logic->OnAutoCompleteReady();  // this table is never ready by itself, so the offer is asked for
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Title(), "Finish for you?");
    Tick(1.0f);
    Draw("table_auto_complete.png");
    Box()->currentlyDisplayedElement()->OnButton1Clicked();
    EXPECT_TRUE(logic->declinedAutoComplete);
    // The stopwatch is started by the refusal; the timers get one update before its state is read.
    timers->DoUpdate({0.1f, 0.1f});
    EXPECT_EQ(logic->player->gameplayTimer->currentState(), KivoTimerBase::States::Running);
}

TEST_F(TableBoxesTest, ATapThatSkipsAGoalAwardCountsOneSkipOfTheDay) {
    ui->firebaseTapToSkipEnabled = true;
    auto goal = MakeShared<GoalAwardStep>();
    logic->_winningSequencesQueue->Enqueue({goal});
    // The goal step never completes, so it is still the current step for both touches below.
    logic->_winningSequencesQueue->BeginSequences({});
    ASSERT_TRUE(logic->IsDoingWinningSequence());
    // One touch gives one tap to the step and one skip to the day's count.
    logic->OnTouchStarted({});
    EXPECT_EQ(goal->taps, 1);
    EXPECT_EQ(logic->GetDailyTapToSkips(), 1);
    // Without tap-to-skip a touch cancels the animations and counts nothing.
    ui->firebaseTapToSkipEnabled = false;
    logic->OnTouchStarted({});
    EXPECT_EQ(goal->taps, 1);
    EXPECT_EQ(logic->GetDailyTapToSkips(), 1);
}

// Level-up and objective steps leave the count at 0, although the touch reaches them just the
// same; the plain skippable step is the counter-check that gives 1.
TEST_F(TableBoxesTest, ATapOnAStepThatCannotBeCutShortCountsNoSkip) {
    ui->firebaseTapToSkipEnabled = true;
    struct Case {
        Shared<KivoIWinningSequence> step;
        int skips;
    };
    for (const Case& c : {Case{MakeShared<WaitingLevelUp>(), 0}, Case{MakeShared<WaitingObjective>(), 0},
                          Case{MakeShared<WaitingStep>(), 1}}) {
        // The step of the case before never ends by itself, so it is cancelled first; otherwise it
        // would still be the current one. The daily count also goes back to 0, so each case counts
        // alone.
        logic->_winningSequencesQueue->CancelAllSequences(false);
        logic->tapToSkipDailyUses = 0;
        logic->_winningSequencesQueue->Enqueue({c.step});
        logic->_winningSequencesQueue->BeginSequences({});
        ASSERT_TRUE(logic->IsDoingWinningSequence());
        logic->OnTouchStarted({});
        EXPECT_EQ(logic->GetDailyTapToSkips(), c.skips);
    }
}

// Only the deal type differs between the three questions, so the type alone decides.
TEST_F(TableBoxesTest, NoMoreMovesIsNeverOfferedOnDailyOrMultiDeals) {
    EXPECT_FALSE(logic->ShouldShowOutOfMovesMessageForDeal(MakeDeal(Type::Daily)));
    EXPECT_FALSE(logic->ShouldShowOutOfMovesMessageForDeal(MakeDeal(Type::Multi)));
    EXPECT_TRUE(logic->ShouldShowOutOfMovesMessageForDeal(MakeDeal(Type::Random)));
}

}  // namespace
