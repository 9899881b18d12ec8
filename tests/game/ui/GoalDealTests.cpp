// A goal that asks for no particular deal, played from a screen that deals its own default game: the
// screen deals it, and that deal does not count as one from the goals.
#include <gtest/gtest.h>

#include "support/FourSeats.h"
#include "support/Testing.h"

#include "core/timers/KivoTimerManager.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneTeam.h"
#include "game/rules/bots/CorvaneBotRules.h"
#include "game/rules/model/CorvaneUtil.h"
#include "goals/daily/KivoGoalsManager.h"
#include "goals/model/KivoGoal.h"
#include "platform/DesktopPlugins.h"
#include "support/ui/TestUIManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoViewInterfaces.h"

namespace {
/// A screen with a game of its own to deal, as the daily challenges have.
class DealingScreen : public Behaviour, public KivoIPresentableUIView, public KivoIDealPreferenceUI {
    CORVANE_OBJECT(DealingScreen, Behaviour)
  public:
    // Counts the requests to deal, so the test can tell one call from none or several.
    int asked = 0;
    // Returning true tells the caller that the screen has taken care of the deal. No cards are
    // dealt here; the call is only recorded.
    bool DealDefaultGameForScreen() override {
        ++asked;
        return true;
    }
    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override {}
    bool HandleBackButtonPressed() override { return true; }
    KivoPresentationParams* GetPresentationParams() override { return nullptr; }
    Transform* GetPresentationTarget() override { return nullptr; }
    void DoUpdate(KivoTimeVals) override {}
    void DoFirstUpdate() override {}
};
}  // namespace

// Used at global scope, which is why the anonymous namespace closes above and opens again below.
// The class name is still visible here, within the same source file.
REFLECT(DealingScreen) {}

namespace {
// Sets up a UI manager, game logic and goals manager, but no table. There is no frame helper
// either: the test never advances time, so the goals manager has to reach the screen within the
// call itself.
class GoalDealTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        DesktopPlugins::Install();
        CorvaneUtil::SetRandomSeed(7);
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(720, 1280);
        Node::Create("Timers")->AddComponent<KivoTimerManager>();
        Node::Create("Tweens")->AddComponent<KivoTweenManager>()->DoFirstUpdate();
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        ui = root->AddComponent<TestUIManager>();
        ui->DoFirstUpdate();
        logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
        SeatFourPlayers(*logic);
        auto* gm = Node::Create("GameManager")->AddComponent<CorvaneGameManager>();
        // The game manager is given the logic before the goals manager is created, so the whole
        // chain is in place when a goal asks for a deal.
        gm->gameLogic = Ref<CorvaneGameLogic>(logic);
        goals = Node::Create("Goals")->AddComponent<KivoGoalsManager>();
    }
    void TearDown() override {
        // Destroys the scene first, then puts back the relative content roots and reloads, so
        // later tests do not inherit this fixture's paths.
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    TestUIManager* ui = nullptr;
    CorvaneGameLogic* logic = nullptr;
    KivoGoalsManager* goals = nullptr;
};
}  // namespace

TEST_F(GoalDealTest, AScreenWithItsOwnGameDealsItForAGoalThatAsksForNoDeal) {
    Shared<KivoGoal> anyDeal = DataAsset::Create<KivoGoal>();
    // Guards the premise: a newly created goal lists no deal descriptions, which is what makes it
    // one that any deal can satisfy.
    ASSERT_TRUE(anyDeal->GetRequiredDealDescriptions().empty());
    Node* n = Node::Create("Daily", &ui->node(), &RectTransform::StaticType());
    // The node is switched off before the component is added, so the screen starts hidden and
    // ShowView is what presents it.
    n->SetActive(false);
    auto* screen = n->AddComponent<DealingScreen>();
    ui->ShowView(screen);

    goals->DealGameForGoal(anyDeal.get());
    // Exactly one request is expected. Zero would mean the screen was passed over, and two that
    // the game was dealt twice.
    EXPECT_EQ(screen->asked, 1);
    // The goals manager keeps the origin of a deal in two places, the current deal's state and the
    // started flag, and both must stay false after the screen deals.
    EXPECT_FALSE(goals->isCurrDealFromGoals()) << "the screen's own game is not the goals' deal";
    EXPECT_FALSE(goals->wasDealStartedFromGoals);
}
