// The UI manager's openers of the framework's end-of-deal screens, on a small scene with the
// shipped templates: the leaderboard refused for deals without boards and for a second copy, the
// results screen, and the nickname popup, each closed again; show me how to win starts only once
// the board and a calendar under it have both left.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "support/Testing.h"

#include "cardtable/deals/KivoDealBase.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/timers/KivoTimerManager.h"
#include "daily/challenges/ui/screen/KivoDailyChallengesController.h"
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
#include "engine/ui/RectTransform.h"
#include "platform/DesktopPlugins.h"
#include "support/ui/TestUIManager.h"
#include "ui/leaderboard/KivoLeaderboardController.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/nickname/KivoNicknamePopupController.h"
#include "ui/results/KivoResultsController.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoBackgroundDimmer.h"

namespace {
// Answers the manager's queries with nulls and no-ops and passes one signal on to a test:
// blockingViewDismissed runs whenever the table is told that a blocking view has gone.
class OpenerGameManager : public KivoGameManagerBase {
    CORVANE_OBJECT(OpenerGameManager, KivoGameManagerBase)
  public:
    int timerPauses = 0;
    std::function<void()> blockingViewDismissed;
    KivoGameLogic* gameLogicBase() const override { return nullptr; }
    KivoUserSettings* baseSettings() const override { return nullptr; }
    void PauseGameplayTimer() override { ++timerPauses; }
    void OnBlockingViewDismissed() override {
        // The callback stays empty unless a test sets it, and calling an empty std::function
        // throws, hence the check.
        if (blockingViewDismissed) blockingViewDismissed();
    }
    bool NeedsDataMigration() override { return false; }
    void MigrateUserData() override {}
    std::string GetAppStoreID() override { return "app.corvane.desktop"; }
};

// A deal with a fixed date and no deck or solution, so the type passed in is the one thing that
// differs between the deals of these tests.
class OpenerDeal : public KivoDealBase {
  public:
    explicit OpenerDeal(Type type) : KivoDealBase(type, DateTime(2026, 3, 1)) {}
    std::string GetAnalyticsNameForLayout() override { return ""; }
    KivoDeck* GetDeck() override { return nullptr; }
    std::optional<std::vector<KivoMoveData>> GetSolutionMoves() override { return std::nullopt; }
    int GetNumSolutionMoves() override { return 0; }
};
}  // namespace

REFLECT(OpenerGameManager) {}

namespace {
class OpenersTest : public ::testing::Test {
  protected:
    // The order matters: statics are reset before anything is installed, the content roots are set
    // before the reload that reads them, and the tween and timer managers exist before the UI that
    // is ticked with them.
    void SetUp() override {
        StaticReset::RunAll();
        DesktopPlugins::Install();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(540, 960);
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        // No host loop runs here, so the first update is made by hand, and Tick makes the later
        // ones.
        tweens->DoFirstUpdate();
        gm = Node::Create("GameManager")->AddComponent<OpenerGameManager>();
        gm->setEnabled(false);
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        ui = root->AddComponent<TestUIManager>();
        // Names and headers are parallel lists, one header for each board, and the tests pass them
        // to the opener together.
        ui->leaderboardNames = {"First play", "Best score", "Fewest moves"};
        ui->yourBestHeaders = {"Yours", "Yours", "Yours"};
        // The leaderboard and the nickname popup are given as asset paths, to be loaded when first
        // opened, while the results screen is handed over as a template that is already loaded.
        ui->defs->leaderboardPath._assetPath = "Resources/ui/leaderboard/Leaderboard.xml";
        ui->defs->nickNamePromptPath._assetPath = "Resources/ui/nickname/NicknamePopup.xml";
        ui->resultsUIPrefab = Template::Load("ui/results/Results");
    }
    // Destroys the scene first, then puts back the relative content roots and reloads, so that a
    // later test in the same process doesn't inherit this fixture's roots.
    void TearDown() override {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    // Steps the clock, then timers, tweens and the UI, all by the same amount. A call with seconds
    // equal to step, such as Tick(0.02f, 0.02f), makes exactly one step, which lets a test look at
    // the state after each frame.
    void Tick(float seconds, float step = 0.05f) {
        for (float t = 0; t < seconds; t += step) {
            Time::BeginFrame(step, Time::realtimeSinceStartup() + step);
            timers->DoUpdate({step, step});
            tweens->DoUpdate({step, step});
            ui->DoUpdate({step, step});
        }
    }
    // Boards are requested for every type, so the type alone decides whether the deal ends up with
    // some: a Random deal is refused by the opener below and a Winning one is accepted.
    static Shared<KivoDealBase> Deal(KivoDealBase::Type type) {
        Shared<KivoDealBase> deal(MakeShared<OpenerDeal>(type));
        deal->CreateLeaderboardsForDeal();
        return deal;
    }

    // Plain pointers into the scene, which owns the components; they are dead once TearDown has
    // reset it.
    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    OpenerGameManager* gm = nullptr;
    TestUIManager* ui = nullptr;
};

TEST_F(OpenersTest, LeaderboardsOpenOnlyForDealsThatHaveThemAndOnlyOnce) {
    // Both refusals are tried while no board is open, so the null result comes from the deal and
    // not from the rule of one board at a time.
    EXPECT_EQ(ui->ShowLeaderboardForWinningDeal(Deal(KivoDealBase::Type::Random), false, "", "", {}, {}), nullptr);
    EXPECT_EQ(ui->ShowLeaderboardForWinningDeal(nullptr, false, "", "", {}, {}), nullptr);
    auto deal = Deal(KivoDealBase::Type::Winning);
    KivoLeaderboardController* screen = ui->ShowLeaderboardForWinningDeal(
        deal, true, "Leaderboard", "Deal #1", ui->GetLeaderboardNames(), ui->GetYourBestHeaders());
    ASSERT_TRUE(screen);
    Tick(0.5f);
    EXPECT_TRUE(ui->IsViewDisplayed(screen));
    EXPECT_EQ(screen->currentDeal(), deal);
    // The same deal was accepted a moment ago, so what refuses it now is the board already on
    // screen.
    EXPECT_EQ(ui->ShowLeaderboardForWinningDeal(deal, true, "", "", {}, {}), nullptr) << "one at a time";
    EXPECT_TRUE(screen->HandleBackButtonPressed());
    Tick(0.5f);
    // Asks by type because the screen destroys itself after dismissal, and the pointer may no
    // longer be valid.
    EXPECT_FALSE(ui->IsViewTypeDisplayed(KivoLeaderboardController::StaticType()));
}

// On a tablet the board is dimmed behind, and a tap there closes it as its close button does.
TEST_F(OpenersTest, OnATabletATapOnTheDimmerClosesTheLeaderboard) {
    // Drops the answer kept from an earlier check, so that isTablet judges the size set on the
    // next line and not the phone size from SetUp.
    KivoUIManagerBase::ResetTabletCheck();
    Camera::SetScreenSize(1536, 2048);  // a ten-inch screen
    ASSERT_TRUE(ui->isTablet());
    KivoLeaderboardController* screen = ui->ShowLocalLeaderboard(0, ui->GetLocalLeaderboardNames());
    ASSERT_TRUE(screen);
    // A Ref turns false when its object is destroyed, which a plain pointer can't show; the last
    // check relies on it.
    Ref<KivoLeaderboardController> alive(screen);
    Tick(0.5f);
    ASSERT_TRUE(ui->IsViewDisplayed(screen));
    ASSERT_TRUE(screen->dimmer());
    screen->dimmer()->OnEventTriggerClicked();
    Tick(0.5f);
    EXPECT_FALSE(ui->IsViewTypeDisplayed(KivoLeaderboardController::StaticType()));
    EXPECT_FALSE(alive) << "the screen destroys itself once dismissed";
}

TEST_F(OpenersTest, ShowMeHowToWinWaitsForTheBoardAndTheCalendarUnderItToLeave) {
    auto* calendar =
        ui->InstantiateMultiLayoutUI<KivoDailyChallengesController>("daily/challenger/screen/DailyChallenger");
    ASSERT_TRUE(calendar);
    // The test builds the calendar itself, so it also has to record it as the manager's daily
    // challenges menu, the field through which the manager knows of it.
    ui->dailyChallengesMenu = calendar;
    ui->ShowView(calendar);
    Tick(0.5f);
    auto deal = Deal(KivoDealBase::Type::Winning);
    KivoLeaderboardController* screen =
        ui->ShowLeaderboardForWinningDeal(deal, true, "", "", ui->GetLeaderboardNames(), ui->GetYourBestHeaders());
    ASSERT_TRUE(screen);
    Tick(0.5f);
    // The calendar must still be up beneath the board here, otherwise there would be nothing to
    // wait for and the timing checks below would prove nothing.
    ASSERT_TRUE(ui->IsDailyChallengesUIShowing());
    // The table is told that the screens are gone as the replay starts: not before the frame in
    // which the calendar has left.
    auto calendarListed = [&] {
        // Kept in a local so that begin and end belong to the same list. The search compares
        // addresses without touching the calendar, so it still works after the calendar has been
        // destroyed.
        const auto views = ui->GetDisplayedViews();
        return std::find(views.begin(), views.end(), calendar) != views.end();
    };
    // The callback reads frame by reference, so each notification is stamped with the frame being
    // ticked; -1 means the calendar has not left yet. If both happen during frame 12, toldAt holds
    // 12 and calendarGoneAt becomes 12, which passes, while a notification in frame 11 fails.
    int frame = 0, calendarGoneAt = -1;
    std::vector<int> toldAt;
    // Hooked up just before the button press, so dismissals during the setup are not recorded. A
    // notification sent from inside the press itself would be stamped 0.
    gm->blockingViewDismissed = [&] { toldAt.push_back(frame); };
    ui->OnSMHTWButtonPressed(screen, deal);
    // Sixty single steps of 0.02 seconds, 1.2 seconds in all, give both screens time to leave and
    // the replay time to start.
    for (; frame < 60; ++frame) {
        Tick(0.02f, 0.02f);
        if (calendarGoneAt < 0 && !calendarListed()) calendarGoneAt = frame;
    }
    // Without these two assertions the loop below could pass on an empty list, with no replay
    // begun at all.
    ASSERT_GE(calendarGoneAt, 0);
    ASSERT_FALSE(toldAt.empty());
    for (int at : toldAt) EXPECT_GE(at, calendarGoneAt) << "the replay began while the calendar was leaving";
    EXPECT_FALSE(ui->IsViewDisplayed(screen));
    EXPECT_FALSE(ui->IsViewDisplayed(calendar));
}

TEST_F(OpenersTest, TheResultsScreenShowsAndIsDismissed) {
    bool slidIn = false;
    // The callback reports the end of the slide in, so the flag shows that the animation finished
    // and not merely that the screen was created.
    KivoResultsController* screen = ui->ShowResultsUI(true, [&] { slidIn = true; });
    ASSERT_TRUE(screen);
    Tick(0.8f);
    EXPECT_TRUE(slidIn);
    EXPECT_TRUE(ui->IsResultsUIShowing());
    ui->DismissResultsUI();
    Tick(0.8f);
    EXPECT_FALSE(ui->IsResultsUIShowing());
}

TEST_F(OpenersTest, TheNicknamePopupClosesByItsCancelButton) {
    KivoNicknamePopupController* popup = ui->ShowNicknameUpdate();
    ASSERT_TRUE(popup);
    Tick(0.5f);
    EXPECT_TRUE(ui->IsViewDisplayed(popup));
    // True means the popup consumed the back press; it then needs some time to animate away before
    // the type check.
    EXPECT_TRUE(popup->HandleBackButtonPressed());
    Tick(0.5f);
    EXPECT_FALSE(ui->IsViewTypeDisplayed(KivoNicknamePopupController::StaticType()));
}
}  // namespace
