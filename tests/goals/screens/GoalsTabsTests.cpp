// The tabbed goals screen from its real templates: which tabs a layout keeps and where it starts,
// tabs kept in step across layouts, the achievements page's rows and claims (bars, flips, the list
// closing up, a resize mid-claim), the Special tab's card order, and repeatable objectives.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "core/app/KivoGameManagerBase.h"
#include "core/player/KivoPlayerProfile.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "goals/achievements/TavoAchievementView.h"
#include "goals/achievements/TavoAchievementsListView.h"
#include "goals/achievements/TavoAchievementsManager.h"
#include "goals/achievements/TavoAchievementsScreenPageView.h"
#include "goals/daily/TavoGoalsManager.h"
#include "goals/model/KivoGoalStats.h"
#include "goals/objective/TavoObjective.h"
#include "goals/objective/TavoObjectiveResultRule.h"
#include "goals/progression/KivoProgressionManager.h"
#include "goals/screens/TavoSpecialGoalsUICard.h"
#include "goals/screens/special/TavoSpecialGoalsTabView.h"
#include "goals/screens/toggle/TavoGoalsScreenController.h"
#include "goals/screens/toggle/TavoGoalsScreenElements.h"
#include "goals/screens/toggle/TavoGoalsScreenToggleMenuView.h"
#include "support/ui/TestUIManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoBadge.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "ui/widgets/layout/KivoHorizontalFill.h"
#include "ui/widgets/toggles/KivoToggleGroup.h"
#include "util/links/KivoLinkManager.h"

namespace {
/// A game whose goals manager offers lifetime achievements.
class TabsGoalsManager : public TavoGoalsManager {
    CORVANE_OBJECT(TabsGoalsManager, TavoGoalsManager)
  public:
    // On by default, so most tests get the Daily and Achievements tabs. The Daily-only test
    // switches it off before opening the screen, because the layouts drop their tab row and the
    // other pages as they open.
    bool lifetime = true;
    bool AreLifetimeAchievementsAvailable() override { return lifetime; }
};

/// A Special card with a fixed priority and expiry.
class FixedCard : public TavoSpecialGoalsUICard {
    CORVANE_OBJECT(FixedCard, TavoSpecialGoalsUICard)
  public:
    int priority = 0;
    DateTime expires = DateTime::MinValue;
    int GetFixedPriority() const override { return priority; }
    DateTime GetExpirationDate() const override { return expires; }
    // Init and Populate are empty, so a card can be built from bare nodes, with no template and no
    // event data behind it. Sorting then depends on nothing but the two values above.
    void Init() override {}
    void Populate() override {}
};

// Pays 4 points for a met objective. An objective without a rule pays 1, so the two cases can be
// told apart by the points the listener receives.
class CountingRule : public TavoObjectiveResultRule {
    CORVANE_OBJECT(CountingRule, TavoObjectiveResultRule)
  public:
    int CalculatePointsForObjectiveResult() override { return 4; }
};
}  // namespace

REFLECT(TabsGoalsManager) {}
REFLECT(FixedCard) {}
REFLECT(CountingRule) {}

namespace {
using Options = TavoGoalsScreenToggleMenuView::Options;
using S = TavoAchievement::AchievementState;

// Builds a curve from a value per claim count plus a step for claims past the end of the list. The
// first value applies while nothing has been claimed, so {2, 5} asks for 2 wins first and {40, 60}
// pays 40 for them.
Shared<TavoAchievementCurve> Curve(std::vector<int> values, int increase) {
    auto curve = DataAsset::Create<TavoAchievementCurve>();
    curve->valuesPerTimesClaimed = std::move(values);
    curve->valueIncreasePerExtraClaimCount = increase;
    return curve;
}

// Builds an in-memory achievement whose final value decides how many levels it has. With 5 the
// requirements run 2, then 5; with 2 the first level is already the last, and claiming it pays the
// final reward of 500. This function shares its name with the engine's Template, but
// Template::Load further down still finds the engine's, since lookup before :: ignores functions.
Shared<TavoAchievement> Template(int id, int finalValue) {
    auto a = DataAsset::Create<TavoAchievement>();
    a->setName(Format("Achievement{0}", id));
    a->_goalID = id;
    a->_finalValue = finalValue;
    a->_finalXPReward = 500;
    a->displayFormatString.setKeyText("Game.GOAL_FINISH_ROUNDS");
    a->requirementCurve = Curve({2, 5}, 5);
    a->xpAwardedCurve = Curve({40, 60}, 20);
    auto stat = DataAsset::Create<KivoGoalStatWinCount>();
    stat->_isProgressive = true;
    stat->setLogicOp(LogicalOperators::GreaterThanOrEqual);
    a->stats = {stat};
    return a;
}

// Builds a small game in the scene: timers, tweens, progression, achievements, daily goals and a
// test UI manager that opens the real screen templates. Tests put the managers in the wanted state
// first, then call Open, because the starting tab and the rows are worked out from that state.
// Time moves when Tick is called.
class GoalsTabsTest : public ::testing::Test {
  protected:
    // The order matters: statics are reset before any manager is created, content roots are set
    // before anything is loaded from them, and the progression manager has its levels and profile
    // before achievements and goals are set up.
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(540, 960);
        // A fixed morning hour keeps the goals manager's day independent of when the tests run, so
        // no test can fall across midnight.
        Clock::Set(std::make_shared<ManualClock>(DateTime(2026, 3, 10, 9, 0, 0, DateTimeKind::Utc)));
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        progression = Node::Create("Progression")->AddComponent<KivoProgressionManager>();
        auto levels = DataAsset::Create<KivoProgressionLevelData>();
        // The list is cleared first so that a position in it equals the level: entry 2 holds the
        // 100 experience of level 2. The 100000 of entry 3 lies far above the 540 that the largest
        // claim below pays, so level 2 is the highest reached there.
        levels->levelData.clear();
        // Level 1 from 0, level 2 from 100 experience.
        for (uint32_t t : {0u, 0u, 100u, 100000u}) levels->levelData.push_back({t});
        progression->levelData = levels;
        progression->titles = DataAsset::Create<KivoProgressionTitleData>();
        profile = MakeShared<KivoPlayerProfile>();
        profile->ResetProgression();
        progression->SetProgressionProfile(profile);

        achievements = Node::Create("Achievements")->AddComponent<TavoAchievementsManager>();
        achievements->_achievementsLibrary = DataAsset::Create<TavoAchievementsLibrary>();
        // Two levels to go for the first two; the third is finished at its first level.
        achievements->_achievementsLibrary->_allAchievements = {Template(1, 5), Template(2, 5), Template(3, 2)};
        goals = Node::Create("Goals")->AddComponent<TabsGoalsManager>();
        goals->_goalLibrary = DataAsset::Load<KivoGoalLibrary>("data/goals/GoalLibrary");
        goals->starterGoals = std::make_unique<KivoStarterGoalsController>(goals->_goalLibrary->starterGoals);
        // Loading from an empty storage stands for a player with no saved goals. Tests read the
        // active daily goals right after SetUp, so the load and the updates have to happen here.
        KivoDictionaryStorage empty;
        goals->LoadMyData(empty);
        goals->DoUpdate({0.1f, 0.1f});
        goals->DoUpdate({0.1f, 0.1f});
        // With both tutorials marked as seen, opening the screen does not wait on a tutorial
        // before its rows and tabs can be checked.
        goals->OnGoalsTutorialWasShown();
        goals->OnGoalsAchievementsTutorialWasShown();

        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        auto* canvas = root->AddComponent<Canvas>();
        canvas->setRenderMode(CanvasRenderMode::ScreenSpaceOverlay);
        // The app's 2048-unit canvas: the screen's panels fit as they do on a phone.
        auto* scaler = root->AddComponent<CanvasScaler>();
        // The canvas, the scaler and the template paths must be in place before DoFirstUpdate and
        // the first ShowGoalsUI, which opens the tabbed screen from the path set here.
        ui = root->AddComponent<TestUIManager>();
        ui->uiRootCanvas.canvas = canvas;
        ui->uiRootCanvas.scaler = scaler;
        ui->defs->goalsMainMenuPath.setAssetPath("Resources/goals/screens/toggle/GoalsTabsScreen.xml");
        ui->defs->levelUpPath.setAssetPath("Resources/ui/progression/LevelUp.xml");
        ui->defs->goalsAchievementsTutorialPopupPath.setAssetPath("Resources/goals/tutorials/AchievementsTutorial.xml");
        ui->DoFirstUpdate();
    }
    // Resetting the scene removes the nodes that hold the managers, so the raw pointers of the
    // fixture are stale from here until SetUp assigns them again. One test relies on that pair of
    // calls to get a fresh game for each of its cases.
    void TearDown() override {
        Clock::Set(nullptr);
        SceneManager::instance().Reset();
        StaticReset::RunAll();
    }
    // Runs whole frames of one step until the time is used up; a time that is not a multiple of
    // the step is rounded up to the next frame. Within a frame timers and tweens run first, then
    // the UI and the open screen, and layout is forced last so that the next frame reads settled
    // positions.
    void Tick(float seconds, float step = 1.0f / 30) {
        // The small tolerance absorbs float error in the running sum. For 0.5 s at 1/30, t is
        // about 0.5 after 15 steps; if it came out a hair below, a bare comparison with 0.5 would
        // run a 16th frame.
        for (float t = 0; t < seconds - 1e-4f; t += step) {
            Time::BeginFrame(step, Time::realtimeSinceStartup() + step);
            timers->DoUpdate({step, step});
            tweens->DoUpdate({step, step});
            ui->DoUpdate({step, step});
            // Looked up anew in every frame, since there is no controller before the screen is
            // opened.
            if (ui->goalController) ui->goalController->DoUpdate({step, step});
            Canvas::ForceUpdateCanvases();
            SceneManager::instance().EndOfFrame();
        }
    }
    /// Brings an achievement to where its current level is reached.
    void Reach(int index) {
        // The index is a position in the active list, not a goal ID: Reach(0) completes the
        // achievement with ID 1, while VisibleRow takes the ID.
        TavoAchievement& a = *achievements->GetActiveAchievements()[size_t(index)];
        // Hands over just the missing amount. For a fresh achievement that is 2 - 0 = 2, which
        // turns 0/2 into 2/2 and makes it claimable.
        a.CatchUpToExternalProgress(a.GetProgressMaxValue() - a.GetProgressCurValue(true), 0, false);
    }
    // Gives the opening half a second to settle. The cast yields null when no screen opened or it
    // is not the tabbed one, so callers assert the result before using it.
    TavoGoalsScreenController* Open() {
        ui->ShowGoalsUI();
        Tick(0.5f);
        return dynamic_cast<TavoGoalsScreenController*>(ui->goalController.get());
    }
    // Collects every instanced layout, not just the one on display, because a tab change or a
    // claim must leave the hidden layouts in the same state.
    std::vector<TavoGoalsScreenElements*> Layouts(TavoGoalsScreenController& screen) {
        std::vector<TavoGoalsScreenElements*> all;
        for (const auto& e : screen.GetInstancedLayouts())
            if (auto* layout = dynamic_cast<TavoGoalsScreenElements*>(e.get())) all.push_back(layout);
        return all;
    }
    // Refers to the page of the layout on display at the time of the call, so after a resize an
    // earlier reference may belong to a hidden layout. The page must exist, which is not the case
    // when lifetime achievements are off.
    TavoAchievementsScreenPageView& Page(TavoGoalsScreenController& screen) {
        return *screen.currentlyDisplayedScreenElement()->achievementParent;
    }
    // Reads the list's data rather than its rows, so cells scrolled out of view are included, in
    // list order.
    static std::vector<std::string> CellIds(TavoAchievementsListView& list) {
        std::vector<std::string> ids;
        for (const auto& cell : list.listData) ids.push_back(cell->ID());
        return ids;
    }
    // Looks through the visible rows alone and returns null when the goal has none, so a null
    // result does not mean that the goal is missing from the list.
    TavoAchievementView* VisibleRow(TavoAchievementsListView& list, int goalId) {
        for (TavoAchievementView* row : list.GetVisibleAchievementViews())
            if (row->achievementIndex() == goalId) return row;
        return nullptr;
    }

    // The manager pointers do not own anything: the components belong to scene nodes. The profile
    // is the exception, held here by a shared handle.
    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    KivoProgressionManager* progression = nullptr;
    Shared<KivoPlayerProfile> profile;
    TavoAchievementsManager* achievements = nullptr;
    TabsGoalsManager* goals = nullptr;
    TestUIManager* ui = nullptr;
};

// ---- tabs

TEST_F(GoalsTabsTest, WithOnlyDailyGoalsTheRowAndTheOtherPagesGoAndDailyStandsAlone) {
    goals->lifetime = false;
    TavoGoalsScreenController* screen = Open();
    ASSERT_TRUE(screen);
    ASSERT_FALSE(Layouts(*screen).empty());
    for (TavoGoalsScreenElements* layout : Layouts(*screen)) {
        EXPECT_FALSE(layout->toggleMenuView);
        EXPECT_FALSE(layout->achievementParent);
        EXPECT_FALSE(layout->specialParent);
        ASSERT_TRUE(layout->dailyGoalsParent);
        EXPECT_TRUE(layout->dailyGoalsParent->activeSelf());
        EXPECT_EQ(layout->GetOnlyContentWhenToggleIsDisabled(), Options::Daily);
    }
    EXPECT_EQ(screen->GetCurrentMenuSelection(), Options::Daily);
}

TEST_F(GoalsTabsTest, TheStartingTabIsTheBadgedOneThenTheRememberedOneThenDaily) {
    // Each case sets up a claimable achievement, a leftover set of old goals and a remembered tab,
    // then names the tab expected to open and the value remembered afterwards.
    struct Case {
        const char* name;
        bool claimable;
        bool oldGoals;
        int remembered;
        Options expected;
        int rememberedAfter;
    };
    // A tab chosen by its badge is also remembered: the first case turns 0 into 1 and the last
    // turns 1 into 0. A remembered 2 has no tab here, so Daily opens, but the stored 2 is left as
    // it was.
    const Case cases[] = {
        {"a claimable achievement badges its tab", true, false, 0, Options::Achievements, 1},
        {"no badge: the remembered tab", false, false, 1, Options::Achievements, 1},
        {"a remembered tab that is not a tab here", false, false, 2, Options::Daily, 2},
        {"old goals badge Daily before Achievements", true, true, 1, Options::Daily, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the whole game for each case, so that badges and remembered tabs do not carry
        // over. Every fixture pointer changes here, and the state has to be set after SetUp and
        // before Open.
        TearDown();
        SetUp();
        if (c.claimable) Reach(0);
        if (c.oldGoals) goals->oldGoals = goals->currentGoals;
        goals->lastKnownScreenTabContentType = c.remembered;
        TavoGoalsScreenController* screen = Open();
        ASSERT_TRUE(screen);
        for (TavoGoalsScreenElements* layout : Layouts(*screen)) {
            ASSERT_TRUE(layout->toggleMenuView);
            EXPECT_EQ(layout->toggleMenuView->toggleTabs,
                      (std::vector<Options>{Options::Daily, Options::Achievements}));
            EXPECT_EQ(layout->toggleMenuView->GetCurrentSelection(), c.expected);
            EXPECT_EQ(layout->dailyGoalsParent->activeSelf(), c.expected == Options::Daily);
            EXPECT_EQ(layout->achievementParent->node().activeSelf(), c.expected == Options::Achievements);
        }
        EXPECT_EQ(goals->lastKnownScreenTabContentType, c.rememberedAfter);
    }
}

TEST_F(GoalsTabsTest, ATappedTabShowsOnEveryLayoutIsRememberedAndSurvivesASave) {
    TavoGoalsScreenController* screen = Open();
    ASSERT_TRUE(screen);
    TavoGoalsScreenToggleMenuView& row = *screen->currentlyDisplayedScreenElement()->toggleMenuView;
    ASSERT_EQ(row.GetCurrentSelection(), Options::Daily);
    // Calls the handler as a tap on the second toggle would. Index 1 means Achievements because
    // the row holds Daily and Achievements in that order.
    row.dailyLifeTimeToggle->onSelectionChanged(1);
    for (TavoGoalsScreenElements* layout : Layouts(*screen)) {
        EXPECT_EQ(layout->toggleMenuView->GetCurrentSelection(), Options::Achievements);
        EXPECT_TRUE(layout->achievementParent->node().activeSelf());
        EXPECT_FALSE(layout->dailyGoalsParent->activeSelf());
    }
    EXPECT_EQ(screen->GetCurrentMenuSelection(), Options::Achievements);
    KivoDictionaryStorage saved;
    goals->SaveMyData(saved);
    // Cleared between saving and loading, so the 1 checked below can have come from the storage
    // alone.
    goals->lastKnownScreenTabContentType = 0;
    goals->LoadMyData(saved);
    EXPECT_EQ(goals->lastKnownScreenTabContentType, 1);
}

TEST_F(GoalsTabsTest, WithoutTheCardGameGoalsManagerARowStartsOnDailyAndRemembersNothing) {
    // The framework's goals manager has nowhere to keep the tab.
    DestroyImmediate(goals);
    goals = nullptr;
    // The first manager's link flag is released before a second goals manager is created, and the
    // check below confirms that the plain one has become the instance.
    KivoLinkManager::UnregisterLinkHandler(KivoGoalsManager::NOTIFICATION_FLAG);
    auto* plain = Node::Create("PlainGoals")->AddComponent<KivoGoalsManager>();
    ASSERT_EQ(KivoGoalsManager::instance().get(), plain);
    Node* holder = Node::Create("Holder", &ui->node(), &RectTransform::StaticType());
    Node* copy = Instantiate(Template::Load("goals/screens/toggle/TabRow"), holder);
    auto* row = copy->GetComponent<TavoGoalsScreenToggleMenuView>();
    Node* daily = Node::Create("daily", holder);
    Node* lifetime = Node::Create("lifetime", holder);
    // The row is given bare nodes as its contents, so what it does with them can be seen directly:
    // the selected one is active and the other is not.
    row->Init({{Options::Daily, daily}, {Options::Achievements, lifetime}});
    EXPECT_EQ(row->GetCurrentSelection(), Options::Daily);
    EXPECT_TRUE(daily->activeSelf());
    EXPECT_FALSE(lifetime->activeSelf());
    row->dailyLifeTimeToggle->onSelectionChanged(1);
    EXPECT_EQ(row->GetCurrentSelection(), Options::Achievements);
    EXPECT_TRUE(lifetime->activeSelf());
}

TEST_F(GoalsTabsTest, AnAwardDueOpensOnDailyWhateverTabWouldStart) {
    // The claimable achievement and the remembered tab both point to Achievements, so opening on
    // Daily can be due to nothing but the pending award.
    Reach(0);
    goals->lastKnownScreenTabContentType = 1;
    KivoGoal* goal = goals->GetActiveGoalAtIndex(0);
    goal->setCurrentGoalState(KivoGoal::GoalState::Awarded);
    // An award is two things together: the goal's Awarded state and the experience delta waiting
    // in the goals manager for the award sequence to consume.
    goals->goalsProgressionDeltas.push_back(progression->AddExpToPlayer(uint32_t(goal->xpAwarded()), true, true));
    ui->ShowGoalsUI({}, true);
    // Kept short, and Open is not used, because the last check needs the award sequence to be
    // still under way.
    Tick(0.2f);
    auto* screen = dynamic_cast<TavoGoalsScreenController*>(ui->goalController.get());
    ASSERT_TRUE(screen);
    for (TavoGoalsScreenElements* layout : Layouts(*screen))
        EXPECT_EQ(layout->toggleMenuView->GetCurrentSelection(), Options::Daily);
    EXPECT_FALSE(screen->goalAwardSequenceDone);
}

// ---- the achievements page

TEST_F(GoalsTabsTest, RowsShowTheirLookForEveryState) {
    Reach(0);
    achievements->GetActiveAchievements()[1]->CatchUpToExternalProgress(1, 0, false);
    // The player is at level 1, so a minimum level of 5 locks the third achievement once the
    // status is updated below. This has to happen before the screen builds its rows.
    achievements->GetActiveAchievements()[2]->_minLvlRequired = 5;
    achievements->UpdateLockedStatusOnAchievements();
    TavoGoalsScreenController* screen = Open();
    ASSERT_TRUE(screen);
    screen->UpdateViewFromToggleChange(Options::Achievements);
    Tick(0.2f);
    TavoAchievementsListView& list = *Page(*screen).achievementList;
    struct Case {
        int id;
        S state;
        bool button, claimFace, lock, completed;
        const char* progress;
        const char* buttonText;
    };
    // The three rows cover claimable, in progress and locked. The locked row hides its whole
    // button, yet its label still reads Reward, since the text follows the claimable state and not
    // the button's visibility.
    const Case cases[] = {
        {1, S::Achieved, true, true, false, false, "2/2", "Claim"},
        {2, S::InProgress, true, false, false, false, "1/2", "Reward"},
        {3, S::Locked, false, false, true, false, "0/2", "Reward"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        TavoAchievementView* row = VisibleRow(list, c.id);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->model()->currentAchievementState(), c.state);
        EXPECT_EQ(row->buttonClaim->node().activeSelf(), c.button);
        EXPECT_EQ(row->buttonClaimBg->node().activeSelf(), c.claimFace);
        EXPECT_EQ(row->lockImg->node().activeSelf(), c.lock);
        EXPECT_EQ(row->parentCompletedText->activeSelf(), c.completed);
        EXPECT_EQ(row->textProgress->text(), c.progress);
        EXPECT_EQ(row->buttonClaimTxt->text(), c.buttonText);
    }
    EXPECT_EQ(VisibleRow(list, 3)->lockLevelTxt->text(), "Level 5 required");
    // Claimable first, locked last.
    EXPECT_EQ(CellIds(list), (std::vector<std::string>{"ACHIEVEMENT", "ACHIEVEMENT", "ACHIEVEMENT"}));
    EXPECT_EQ(list.GetVisibleAchievementViews().front()->achievementIndex(), 1);
}

TEST_F(GoalsTabsTest, ClaimingOneRowPaysItAndTheListClosesUpWithoutTheClaimAllRow) {
    Reach(0);
    Reach(1);
    TavoGoalsScreenController* screen = Open();
    ASSERT_TRUE(screen);
    // No tab has to be chosen: the claimable achievements badge this one, and a badged tab opens
    // first. With two of them waiting, the list also gains a claim-all row at its top.
    ASSERT_EQ(screen->GetCurrentMenuSelection(), Options::Achievements);
    TavoAchievementsListView& list = *Page(*screen).achievementList;
    EXPECT_EQ(CellIds(list), (std::vector<std::string>{"CLAIM_ALL", "ACHIEVEMENT", "ACHIEVEMENT", "ACHIEVEMENT"}));
    EXPECT_EQ(screen->currentlyDisplayedScreenElement()
                  ->toggleMenuView->toggleContentBadges[Options::Achievements]
                  ->node()
                  .activeSelf(),
              true);
    TavoAchievementView* row = VisibleRow(list, 1);
    ASSERT_TRUE(row);
    row->UI_HandleClaimClicked();
    // The experience is paid on the click itself, before any animation has run. The list refuses
    // input meanwhile, so a second claim cannot start while the rows are moving.
    EXPECT_EQ(progression->GetExpForCurrentPlayerLevel(), 40u);
    EXPECT_FALSE(list.isCurrentlyInteractable);
    Tick(1.0f);
    EXPECT_LT(row->sliderToUse->FillAmount(), 0.6f);  // draining
    Tick(4.0f);
    EXPECT_EQ(CellIds(list), (std::vector<std::string>{"ACHIEVEMENT", "ACHIEVEMENT", "ACHIEVEMENT"}));
    EXPECT_TRUE(list.animationContainer->children().empty());
    EXPECT_TRUE(list.isCurrentlyInteractable);
    // Both queues must be empty once the animation is over; a delta left in either would be shown
    // again by whatever reads the queue next.
    EXPECT_TRUE(achievements->achievementsProgressionDeltas.empty());
    EXPECT_TRUE(progression->progressionDeltaQueue.empty());
    const auto& claimed = *achievements->GetActiveAchievements()[0];
    // The first claim moves the achievement on to its next level, so it is in progress again
    // instead of finished. It keeps position 0 in the manager's list, although the screen now
    // shows the other achievement first.
    EXPECT_EQ(claimed.currentAchievementState(), S::InProgress);
    EXPECT_EQ(claimed.timesClaimed, 1);
    // The other one still waits and now comes first.
    EXPECT_EQ(list.GetVisibleAchievementViews().front()->achievementIndex(), 2);
}

TEST_F(GoalsTabsTest, ClaimAllPaysEveryRowAndAFinalLevelShowsItsFinishedLook) {
    Reach(0);
    Reach(2);
    TavoGoalsScreenController* screen = Open();
    ASSERT_TRUE(screen);
    TavoAchievementsListView& list = *Page(*screen).achievementList;
    ASSERT_EQ(CellIds(list).front(), "CLAIM_ALL");
    Page(*screen).HandleClaimAllButtonClickedNotEndGameFlow();
    // 40 and 500: past the 100 of level 2.
    EXPECT_EQ(progression->GetPlayerLevel(), 2u);
    // Experience is counted from the start of the current level: 40 + 500 = 540, less the 100
    // where level 2 begins, leaves 440.
    EXPECT_EQ(progression->GetExpForCurrentPlayerLevel(), 440u);
    // The third achievement's final value equals its first requirement of 2, so a single claim
    // uses up all its levels.
    EXPECT_EQ(achievements->GetActiveAchievements()[2]->currentAchievementState(), S::Maxed);
    Tick(1.0f);
    EXPECT_FALSE(ui->levelUpController);  // only once the rows have moved
    Tick(6.0f);
    EXPECT_TRUE(ui->levelUpController);
    EXPECT_EQ(CellIds(list).size(), 3u);
    TavoAchievementView* finished = VisibleRow(list, 3);
    ASSERT_TRUE(finished);
    EXPECT_TRUE(finished->parentCompletedText->activeSelf());
    EXPECT_FALSE(finished->buttonClaim->node().activeSelf());
    EXPECT_EQ(finished->timesCompletedText->text(), "1");
    // A full vertical scale shows that the row's animation ran to its end and did not leave it
    // squashed.
    EXPECT_EQ(finished->node().transform().localScale().y, 1.0f);
    EXPECT_TRUE(list.isCurrentlyInteractable);

    // Announced before the call that logs it. By now the first achievement is in progress on its
    // next level and the third is maxed, so claim-all finds nothing to pay.
    ExpectError("there are no claimable achievements");
    Page(*screen).HandleClaimAllButtonClickedNotEndGameFlow();
}

TEST_F(GoalsTabsTest, AResizeDuringAClaimEndsItWithNothingLeftOverOrQueued) {
    Reach(0);
    TavoGoalsScreenController* screen = Open();
    ASSERT_TRUE(screen);
    // This reference stays with the layout shown before the resize. It is checked again after 5
    // more seconds, to catch a late animation step that would block the old list again.
    TavoAchievementsListView& list = *Page(*screen).achievementList;
    VisibleRow(list, 1)->UI_HandleClaimClicked();
    Tick(2.2f);  // the rows are lifted out and falling
    screen->HandleScreenSizeChanged(KivoLayout(1, 2, -1, -1));
    Tick(0.1f);
    for (TavoGoalsScreenElements* layout : Layouts(*screen)) {
        TavoAchievementsListView& l = *layout->achievementParent->achievementList;
        EXPECT_TRUE(l.animationContainer->children().empty());
        EXPECT_TRUE(l.isCurrentlyInteractable);
    }
    EXPECT_TRUE(achievements->achievementsProgressionDeltas.empty());
    Tick(5.0f);
    EXPECT_TRUE(list.isCurrentlyInteractable);
}

TEST_F(GoalsTabsTest, TheButtonOfARowStillInProgressClaimsAndMovesNothing) {
    achievements->GetActiveAchievements()[0]->CatchUpToExternalProgress(1, 0, false);
    TavoGoalsScreenController* screen = Open();
    ASSERT_TRUE(screen);
    screen->UpdateViewFromToggleChange(Options::Achievements);
    Tick(0.2f);
    TavoAchievementsListView& list = *Page(*screen).achievementList;
    // At 1 of 2 the button is visible but shows the reward, so pressing it must pay nothing and
    // must not start the claim animation or block the list.
    VisibleRow(list, 1)->UI_HandleClaimClicked();
    EXPECT_EQ(progression->GetExpForCurrentPlayerLevel(), 0u);
    EXPECT_TRUE(list.isCurrentlyInteractable);
    EXPECT_TRUE(list.animationContainer->children().empty());
}

// ---- the Special tab

TEST(SpecialGoalsTabTest, CardsRunByPriorityThenExpiryAndAllButTheLastShowTheirDivider) {
    // These tests use no fixture, so they reset the statics themselves at both ends to keep apart
    // from the tests around them.
    StaticReset::RunAll();
    Node* column = Node::Create("Cards", nullptr, &RectTransform::StaticType());
    // Makes a card under the shared column, with the divider image that sorting switches on or
    // off. Creation order sets the first sibling order, and the cards are created out of their
    // expected order, so the sort has to move them.
    auto card = [column](const char* name, int priority, DateTime expires) {
        Node* node = Node::Create(name, column, &RectTransform::StaticType());
        auto* c = node->AddComponent<FixedCard>();
        c->priority = priority;
        c->expires = expires;
        Node* divider = Node::Create("divider", node, &RectTransform::StaticType());
        c->belowCardDividerImage = Ref<Image>(divider->AddComponent<Image>());
        return c;
    };
    auto* finishedLate =
        card("finishedLate", TavoSpecialGoalsUICard::FINISHED_EVENTS_BASE_PRIORITY, DateTime(2026, 5, 2));
    auto* opponent = card("opponent", TavoSpecialGoalsUICard::SPECIAL_OPPONENTS_PRIORITY, DateTime(2026, 6, 1));
    auto* finishedEarly =
        card("finishedEarly", TavoSpecialGoalsUICard::FINISHED_EVENTS_BASE_PRIORITY, DateTime(2026, 5, 1));
    auto* active = card("active", TavoSpecialGoalsUICard::ACTIVE_EVENTS_BASE_PRIORITY, DateTime(2026, 7, 1));
    Node* tabNode = Node::Create("Tab", nullptr, &RectTransform::StaticType());
    auto* tab = tabNode->AddComponent<TavoSpecialGoalsTabView>();
    std::vector<Ref<TavoSpecialGoalsUICard>> cards{
        Ref<TavoSpecialGoalsUICard>(finishedLate), Ref<TavoSpecialGoalsUICard>(opponent),
        Ref<TavoSpecialGoalsUICard>(finishedEarly), Ref<TavoSpecialGoalsUICard>(active)};
    // Reorders the vector in place, and the nodes along with it. The active card comes first
    // despite the latest expiry, 1 July, because priority decides before expiry; the two finished
    // cards tie on priority, so 1 May goes before 2 May.
    tab->SortUICards(cards);
    std::vector<std::string> order;
    for (const auto& c : cards) order.push_back(c->node().name());
    EXPECT_EQ(order, (std::vector<std::string>{"active", "opponent", "finishedEarly", "finishedLate"}));
    for (size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i]->node().siblingIndex(), int(i));
        // With four cards, the first three show their divider and the last hides it, as nothing
        // follows it.
        EXPECT_EQ(cards[i]->belowCardDividerImage->node().activeSelf(), i + 1 < cards.size()) << order[i];
    }
    // Without the opponent's card the tab shows only what the events give (none here).
    tab->Init(true, true, true);
    // The cards sorted above were in a local vector and never became the tab's own, so they do not
    // count here.
    EXPECT_TRUE(tab->displayedCards.empty());
    EXPECT_TRUE(tab->GetDisplayableDynamicEvents(false).empty());
    SceneManager::instance().Reset();
    StaticReset::RunAll();
}

// ---- objectives

TEST(TavoObjectiveTest, EachSuccessStartsOverAndPaysItsRulesPoints) {
    StaticReset::RunAll();
    for (bool withRule : {false, true}) {
        SCOPED_TRACE(withRule);
        auto objective = DataAsset::Create<TavoObjective>();
        objective->numberOfRequiredPerObjective = 3;
        if (withRule) objective->resultRule = DataAsset::Create<CountingRule>();
        auto stat = DataAsset::Create<KivoGoalStatWinCount>();
        stat->_isProgressive = true;
        stat->setLogicOp(LogicalOperators::GreaterThanOrEqual);
        objective->stats = {stat};
        objective->setRuntimeInstance(true);
        ASSERT_TRUE(objective->Initialize());
        EXPECT_EQ(objective->GetProgressMaxValue(), 3);
        std::vector<int> points;
        Node* owner = Node::Create("owner");
        objective->AddAwardPointsListener({owner, [&points](int p) { points.push_back(p); }});
        // Six wins at three per objective meet it twice, on the third and sixth win. Progress
        // starts over after each success, so it ends at 0 with nothing active.
        for (int round = 0; round < 6; ++round) objective->ProcessGameWon(nullptr);
        EXPECT_EQ(objective->numberOfTimesMetObjective, 2);
        // The parentheses matter: they make two entries of the same value, {4, 4} or {1, 1}, where
        // braces would make a list of 2 and that value.
        EXPECT_EQ(points, (std::vector<int>(2, withRule ? 4 : 1)));
        EXPECT_EQ(objective->GetProgressCurValue(true), 0);
        EXPECT_FALSE(objective->HasActiveProgress());

        KivoDictionaryStorage saved;
        objective->SaveMyData(saved);
        // A second objective set up from scratch, so the 2 read back below can come from nowhere
        // but the save. The required number and the stat are set by hand before loading.
        auto again = DataAsset::Create<TavoObjective>();
        again->stats = {DataAsset::Create<KivoGoalStatWinCount>()};
        again->stats[0].As<KivoGoalStatWinCount>()->_isProgressive = true;
        again->setRuntimeInstance(true);
        again->numberOfRequiredPerObjective = 3;
        ASSERT_TRUE(again->Initialize());
        again->LoadMyData(saved);
        EXPECT_EQ(again->numberOfTimesMetObjective, 2);
    }
    // Without stats there is nothing to measure, so Initialize reports failure.
    auto empty = DataAsset::Create<TavoObjective>();
    EXPECT_FALSE(empty->Initialize());
    StaticReset::RunAll();
}
}  // namespace
