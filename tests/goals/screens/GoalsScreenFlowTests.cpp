// The goals screen and its tutorial as the UI manager opens them: the first opening waits on the
// tutorial, Done closes and reports, a skip asks first, a tap cuts a running award short, and the
// new-goals reminder waits for any screen but the play menu before it opens the goals.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "cardtable/end/KivoWinningSequenceQueue.h"
#include "celebrations/banners/KivoGoalCompletedSequence.h"
#include "celebrations/banners/KivoLevelUpSequence.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/player/KivoPlayerProfile.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "goals/daily/KivoGoalsManager.h"
#include "goals/progression/KivoProgressionManager.h"
#include "goals/screens/KivoGoalView.h"
#include "goals/screens/KivoGoalsController.h"
#include "goals/screens/KivoGoalsTutorialController.h"
#include "support/ui/TestUIManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoPlayMenuController.h"
#include "ui/tweens/KivoSequenceSteps.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/links/KivoLinkManager.h"

namespace {
// The smallest concrete game manager the tests can put in the scene. It has no game logic and no
// settings, so both getters return null, and it reports no data to migrate.
class FlowGameManager : public KivoGameManagerBase {
    CORVANE_OBJECT(FlowGameManager, KivoGameManagerBase)
  public:
    KivoGameLogic* gameLogicBase() const override { return nullptr; }
    KivoUserSettings* baseSettings() const override { return nullptr; }
    void PauseGameplayTimer() override {}
    bool NeedsDataMigration() override { return false; }
    void MigrateUserData() override {}
    std::string GetAppStoreID() override { return "app.corvane.desktop"; }
};
}  // namespace

REFLECT(FlowGameManager) {}

namespace {
using State = KivoGoal::GoalState;

// Opens the goals through a real UI manager flow, unlike a fixture that shows the screen by hand.
// The screen is not stored here: the helpers ask ui for it on each call, since it comes and goes
// during a test.
class GoalsScreenFlowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(540, 960);
        // The wall clock stays at nine in the morning, because Tick moves the engine's frame time
        // and not this clock. The day therefore cannot turn in the middle of a test.
        Clock::Set(std::make_shared<ManualClock>(DateTime(2026, 3, 10, 9, 0, 0, DateTimeKind::Utc)));
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        Node::Create("GameManager")->AddComponent<FlowGameManager>();
        progression = Node::Create("Progression")->AddComponent<KivoProgressionManager>();
        progression->levelData = DataAsset::Create<KivoProgressionLevelData>();
        progression->titles = DataAsset::Create<KivoProgressionTitleData>();
        profile = MakeShared<KivoPlayerProfile>();
        profile->ResetProgression();
        progression->SetProgressionProfile(profile);
        goals = Node::Create("Goals")->AddComponent<KivoGoalsManager>();
        goals->_goalLibrary = DataAsset::Load<KivoGoalLibrary>("data/goals/GoalLibrary");
        goals->starterGoals = std::make_unique<KivoStarterGoalsController>(goals->_goalLibrary->starterGoals);
        // With nothing saved, the goals tutorial counts as not yet shown. The first test relies on
        // that; the others call OnGoalsTutorialWasShown before they open the screen, so that no
        // tutorial holds it up.
        KivoDictionaryStorage empty;
        goals->LoadMyData(empty);
        goals->DoUpdate({0.1f, 0.1f});
        goals->DoUpdate({0.1f, 0.1f});

        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        ui = root->AddComponent<TestUIManager>();
        // The message box template and the two screen paths are filled in before the manager's
        // first update. The skip questions, the goals screen and the tutorial are found through
        // them.
        ui->messageBoxUIPrefab = Template::Load("ui/views/MessageBox");
        ui->defs->goalsMainMenuPath.setAssetPath("Resources/goals/screens/GoalsScreen.xml");
        ui->defs->goalsTutorialPopupPath.setAssetPath("Resources/goals/tutorials/GoalsTutorial.xml");
        ui->DoFirstUpdate();
    }
    void TearDown() override {
        Clock::Set(nullptr);
        SceneManager::instance().Reset();
        StaticReset::RunAll();
    }
    void Tick(float seconds, float step = 1.0f / 30) {
        // The small margin keeps rounding from adding a frame: 0.5 seconds at 1/30 runs 15 frames
        // and 0.2 seconds runs 6.
        for (float t = 0; t < seconds - 1e-4f; t += step) {
            Time::BeginFrame(step, Time::realtimeSinceStartup() + step);
            timers->DoUpdate({step, step});
            tweens->DoUpdate({step, step});
            ui->DoUpdate({step, step});
            // Checked again on each frame, because the screen may open or close in the middle of
            // one Tick.
            if (ui->goalController) ui->goalController->DoUpdate({step, step});
            SceneManager::instance().EndOfFrame();
        }
    }
    KivoGoalsController* Screen() const { return ui->goalController.get(); }
    // Needs an open screen, so tests assert Screen() before they use it. Tutorial and Box, in
    // contrast, give null when no such view is showing, and tests use that to see that one has
    // closed.
    KivoGoalsElements* Shown() const { return Screen()->currentlyDisplayedElement(); }
    KivoGoalsTutorialController* Tutorial() const { return ui->GetShowingUI<KivoGoalsTutorialController>(); }
    KivoMessageBoxController* Box() const { return ui->GetShowingUI<KivoMessageBoxController>(); }

    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    KivoProgressionManager* progression = nullptr;
    Shared<KivoPlayerProfile> profile;
    KivoGoalsManager* goals = nullptr;
    TestUIManager* ui = nullptr;
};

TEST_F(GoalsScreenFlowTest, TheFirstOpeningWaitsOnTheTutorialAndDoneClosesAndReports) {
    int done = 0;
    ui->ShowGoalsUI([&] { ++done; }, false);
    ASSERT_TRUE(Screen());
    Tick(0.5f);
    EXPECT_TRUE(ui->IsViewDisplayed(Screen()));
    // The tutorial is the only step: shown at once, and seen as soon as it shows.
    ASSERT_TRUE(Tutorial());
    EXPECT_TRUE(goals->hasEverShownGoalsTutorial());
    EXPECT_EQ(Tutorial()->currentGoalsTutorialElement()->goalView->textDescription->text(),
              KivoLocalization::Get(LocKey::KivoKey("GOAL_INFO_POPUP_EXAMPLE")));
    // Done stays locked while the tutorial is up and is free again once the tutorial has closed,
    // so the player cannot leave from underneath it.
    EXPECT_FALSE(Shown()->GetDoneButtonInteractable());
    Tutorial()->OnCloseButtonPressed();
    Tick(0.5f);
    EXPECT_FALSE(Tutorial());
    EXPECT_TRUE(Shown()->GetDoneButtonInteractable());

    // While the screen is up the rows re-read their goals when they turn over.
    goals->setHasEverSkippedGoal(true);
    // SkipGoal replaces the goal without a question; HandleSkipButtonClicked is the way in that
    // may ask first. The text below is compared with the goal now in slot 1, so a row still
    // showing the old goal would fail.
    Screen()->SkipGoal(1);
    Tick(1);
    EXPECT_EQ(Shown()->GetGoalViewAtIndex(1)->textDescription->text(),
              goals->GetActiveGoalAtIndex(1)->GetGoalDisplayDescription(false));

    Shown()->buttonDone->onClick.Invoke();
    Tick(0.5f);
    // Exactly one report is expected, and the manager must have let go of the screen by then.
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(ui->goalController);
}

TEST_F(GoalsScreenFlowTest, AFirstSkipExplainsItselfAndAGoalInProgressAsksBeforeItIsLost) {
    goals->OnGoalsTutorialWasShown();
    ui->ShowGoalsUI({}, false);
    Tick(0.5f);
    // The name is copied because the goal in the slot is about to be replaced; a pointer to the
    // goal would not tell whether the slot had changed.
    const std::string first = goals->GetActiveGoalAtIndex(2)->name();
    Screen()->HandleSkipButtonClicked(2);
    Tick(0.3f);
    ASSERT_TRUE(Box());
    // Opening the question must not skip anything yet: the goal changes only after the answer.
    EXPECT_EQ(goals->GetActiveGoalAtIndex(2)->name(), first);
    // The blue button confirms.
    Box()->currentlyDisplayedElement()->button2->onClick.Invoke();
    Tick(1);
    EXPECT_NE(goals->GetActiveGoalAtIndex(2)->name(), first);
    EXPECT_TRUE(goals->hasEverSkippedGoal());

    // A goal with progress asks again; the red button leaves it.
    auto* stat = goals->GetActiveGoalAtIndex(1)->stats.front().get();
    // The first skip has set hasEverSkippedGoal, so the explanation can no longer be what opens a
    // box. One point of progress gives the goal something to lose, and that alone has to bring up
    // the second question.
    stat->SetProgressCurrentValue(1);
    ASSERT_TRUE(goals->GetActiveGoalAtIndex(1)->HasActiveProgress());
    const std::string second = goals->GetActiveGoalAtIndex(1)->name();
    Screen()->HandleSkipButtonClicked(1);
    Tick(0.3f);
    ASSERT_TRUE(Box());
    Box()->currentlyDisplayedElement()->button1->onClick.Invoke();
    Tick(0.5f);
    EXPECT_EQ(goals->GetActiveGoalAtIndex(1)->name(), second);
}

TEST_F(GoalsScreenFlowTest, ATapCutsTheAwardShortButTheLevelReachedIsStillShown) {
    goals->OnGoalsTutorialWasShown();
    ui->firebaseTapToSkipEnabled = true;
    // The slot is made to look won by hand: the state on the goal and a matching delta on the
    // pending list, here for 20 experience. Both have to be there before the step opens the
    // screen.
    goals->GetActiveGoalAtIndex(0)->setCurrentGoalState(State::Awarded);
    goals->goalsProgressionDeltas.push_back(progression->AddExpToPlayer(20, true, true));
    auto step = MakeShared<KivoGoalCompletedSequence>();
    int stepDone = 0;
    // Starting the step is what opens the goals screen, and the callback counts how often the step
    // reports its end.
    step->StartSequence(KivoIWinningSequence::Action::Unowned([&] { ++stepDone; }));
    ASSERT_TRUE(Screen());
    Tick(0.2f);
    // After 6 frames the award must still have steps waiting, or the tap below would have nothing
    // to cut short and the test would prove nothing.
    ASSERT_GT(Screen()->GetWinningSequenceQueue()->Length(), 0);
    EXPECT_TRUE(step->PerformTapToSkip());
    // Checked with no Tick in between: the tap itself has to unlock Done and bring back the rows
    // the award had not yet reached.
    EXPECT_TRUE(Shown()->GetDoneButtonInteractable());
    for (int slot = 0; slot < 3; ++slot) EXPECT_TRUE(Shown()->GetGoalViewAtIndex(slot)->IsViewEnabled()) << slot;
    // Nothing waits any more: a second tap finds nothing to skip.
    EXPECT_FALSE(step->PerformTapToSkip());
    Shown()->buttonDone->onClick.Invoke();
    Tick(0.5f);
    EXPECT_EQ(stepDone, 1);
}
// A level-up on the screen's queue that only notes its start, so no popup opens.
class NotedLevelUp : public KivoLevelUpSequence {
  public:
    // The log is held by reference and belongs to the test, which shares it with the award steps
    // so that the order across both kinds can be compared.
    explicit NotedLevelUp(std::vector<std::string>& l) : KivoLevelUpSequence(2, 1), log(l) {}
    // The Action is dropped without being called, so the level-up never reports its end and the
    // queue goes on counting it as playing.
    void StartSequence(Action) override { log.push_back("start level-up"); }
    std::vector<std::string>& log;
};

TEST_F(GoalsScreenFlowTest, ATapSkipsEveryWaitingAwardStepAroundTheLevelUpAndKeepsTheRest) {
    goals->OnGoalsTutorialWasShown();
    ui->firebaseTapToSkipEnabled = true;
    auto step = MakeShared<KivoGoalCompletedSequence>();
    step->StartSequence({});
    ASSERT_TRUE(Screen());
    Tick(0.5f);
    KivoWinningSequenceQueue* queue = Screen()->GetWinningSequenceQueue();
    ASSERT_TRUE(queue);
    // No award was pending, so the queue comes up idle and empty, and what it holds later is
    // exactly what the test puts in.
    ASSERT_FALSE(queue->IsSequencePlaying());
    ASSERT_EQ(queue->Length(), 0);
    // Nothing waits: the tap is not used.
    EXPECT_FALSE(step->PerformTapToSkip());

    std::vector<std::string> log;
    auto award = [&](const std::string& name, bool skippable) {
        // Builds a step that writes down its start and an interrupted cancel; a cancel that is no
        // interruption leaves no entry. The name is captured by value because the steps outlive
        // the call, while the log is shared by reference.
        return MakeShared<KivoSequenceableAction>(
            [&log, name](KivoSequenceableAction::Action) { log.push_back("start " + name); },
            [&log, name](bool interrupted) {
                if (interrupted) log.push_back("cancel " + name);
            },
            skippable, false);
    };
    // Each skippable step goes itself, not whatever stands at the head.
    Shared<KivoSequenceableAction> kept = award("kept", false);
    // The step that may not be skipped stands at the head on purpose. Taking steps off the front
    // would remove kept; the right result is a lone "cancel first" with kept still waiting, and no
    // "start" entry, as the tap does not set kept going.
    queue->Enqueue({kept, award("first", true)});
    EXPECT_TRUE(step->PerformTapToSkip());
    EXPECT_EQ(log, (std::vector<std::string>{"cancel first"}));
    ASSERT_EQ(queue->Length(), 1);
    EXPECT_EQ(queue->GetWinningSequences().front().get(), static_cast<KivoIWinningSequence*>(kept.get()));
    // Empties the queue so that kept does not stand in front of the next round.
    queue->CancelAllSequences(false);

    // The level-up starts, and the award steps behind it are skipped too.
    log.clear();
    Shared<KivoSequenceableAction> last = award("last", false);
    // The tap walks the whole list: first is cancelled, the level-up is started, after is
    // cancelled behind it, and last stays because it is not skippable. The started level-up has
    // left the waiting list, so the length is 1 and not 2.
    queue->Enqueue({award("first", true), MakeShared<NotedLevelUp>(log), award("after", true), last});
    EXPECT_TRUE(step->PerformTapToSkip());
    EXPECT_EQ(log, (std::vector<std::string>{"cancel first", "start level-up", "cancel after"}));
    // Still playing because NotedLevelUp does not call back, which also keeps last from starting.
    EXPECT_TRUE(queue->IsSequencePlaying());
    ASSERT_EQ(queue->Length(), 1);
    EXPECT_EQ(queue->GetWinningSequences().front().get(), static_cast<KivoIWinningSequence*>(last.get()));
    EXPECT_TRUE(Shown()->GetDoneButtonInteractable());
}

// The new-goals reminder opens the goals over the play menu, which it closes; under another screen
// it waits its turn, and over the goals themselves there is nothing left for it to do.
TEST_F(GoalsScreenFlowTest, TheReminderWaitsUnderAScreenOpensOverThePlayMenuAndIsDroppedOverTheGoals) {
    goals->OnGoalsTutorialWasShown();
    Node* menu = Instantiate(Template::Load("ui/menus/PlayMenu"), &ui->node());
    ASSERT_NE(menu, nullptr);
    ui->playMenu = menu->GetComponent<KivoPlayMenuController>();
    ASSERT_TRUE(ui->playMenu);
    PendingLink link;
    // The key marks the link as the goals reminder. The same link is offered three times below,
    // and only what is on display differs: Wait under the message box, Handle over the play menu,
    // Cancel over the goals.
    link.handledKey = KivoGoalsManager::NOTIFICATION_FLAG;

    // The message box serves as the screen that is not the play menu. It is dismissed and given
    // time to close before the menu is shown, or the next attempt could still be told to wait.
    KivoMessageBoxController* box = ui->CreateMessageBox();
    ASSERT_NE(box, nullptr);
    ui->ShowMessageBox(box);
    Tick(0.5f);
    EXPECT_EQ(goals->AttemptHandleLink(link, HandlingContext::None), LinkStatus::Wait);
    EXPECT_FALSE(Screen());
    ui->DismissMessageBox(box);
    Tick(0.5f);

    ui->ShowPlayMenu();
    Tick(1);
    ASSERT_TRUE(ui->IsViewDisplayed(ui->playMenu.get()));
    EXPECT_EQ(goals->AttemptHandleLink(link, HandlingContext::None), LinkStatus::Handle);
    // The swap takes time, so both halves are checked after a second: the menu gone and the goals
    // on display.
    Tick(1);
    EXPECT_FALSE(ui->IsViewDisplayed(ui->playMenu.get()));
    ASSERT_TRUE(Screen());
    EXPECT_TRUE(ui->IsViewDisplayed(Screen()));
    EXPECT_EQ(goals->AttemptHandleLink(link, HandlingContext::None), LinkStatus::Cancel);
}
}  // namespace
