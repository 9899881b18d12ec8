// The title block of the game results and of the score popup: the results turn their pages from the
// header's arrows and title each page; the popup has one page, no arrows and its own title.
#include <gtest/gtest.h>

#include "support/FourSeats.h"
#include "support/Testing.h"

#include "core/timers/KivoTimerManager.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneTeam.h"
#include "game/results/CorvaneGameResultsController.h"
#include "game/results/CorvaneMidGameScoreController.h"
#include "game/rules/bots/CorvaneBotRules.h"
#include "platform/DesktopPlugins.h"
#include "ui/progression/TavoResultsHeaderView.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

namespace {

// Seats four players at a table with known totals, 10 to 7 with the round index at 4, builds the
// real results and popup templates under a UI root and reads back which header arrows are active
// and what the title says. SetUp hangs the logic on a game manager, and both tests run in two
// layouts that differ in their second field. Arrows are pressed by invoking their click event, so
// no touch input or frame update is involved, and each view is destroyed before the next layout's
// is built.
class ResultsHeaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        DesktopPlugins::Install();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Node::Create("Timers")->AddComponent<KivoTimerManager>();
        Node::Create("Tweens")->AddComponent<KivoTweenManager>()->DoFirstUpdate();
        logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
        SeatFourPlayers(*logic);
        logic->GetAllyTeam()->SetTotalScore(10);
        logic->GetOpponentTeam()->SetTotalScore(7);
        // A fatal failure here ends SetUp early and GoogleTest then skips the test body, so no
        // test runs with gameLogic unlinked or root still null.
        ASSERT_TRUE(logic->playerLogicState);
        logic->playerLogicState->currentRoundIndex = 4;
        auto* gm = Node::Create("GameManager")->AddComponent<CorvaneGameManager>();
        gm->gameLogic = Ref<CorvaneGameLogic>(logic);
        root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    // A missing button counts as not shown, so the popup's checks hold whether its header lacks
    // the arrows or merely has them switched off. activeSelf reads the button's own flag and says
    // nothing of its parents.
    static bool Shown(const Ref<KivoTMPButton>& button) { return button && button->node().activeSelf(); }

    CorvaneGameLogic* logic = nullptr;
    Node* root = nullptr;
    const KivoLayout phone{1, -1, -1, -1};
};

TEST_F(ResultsHeaderTest, TheResultsTurnTheirPagesFromTheHeadersArrowsAndTitleEachPage) {
    for (const KivoLayout& layout : {KivoLayout{1, 1, 2, 2}, KivoLayout{1, 2, 2, 2}}) {
        Node* made = Instantiate(Template::Load("game/results/GameResults"), root);
        ASSERT_NE(made, nullptr);
        auto* view = made->GetComponent<CorvaneGameResultsController>();
        view->Init(&layout, &phone);
        // The display context is set before ViewWillBeShown; the checks below read what that call
        // left, without a frame in between.
        view->SetDisplayContext(false);
        view->ViewWillBeShown();
        CorvaneGameResultsElements* e = view->currentlyDisplayedElement();
        ASSERT_TRUE(e && e->headerView);
        TavoResultsHeaderView& header = *e->headerView;

        // The podium first, with the way back to the scores.
        EXPECT_TRUE(e->pageTwo->activeSelf());
        EXPECT_TRUE(Shown(header.leftArrowButton));
        EXPECT_FALSE(Shown(header.rightArrowButton));
        EXPECT_EQ(header.headerLabel->text(), "Your team won!");

        header.leftArrowButton->onClick.Invoke();
        EXPECT_TRUE(e->pageOne->activeSelf());
        EXPECT_FALSE(e->pageTwo->activeSelf());
        EXPECT_FALSE(Shown(header.leftArrowButton));
        EXPECT_TRUE(Shown(header.rightArrowButton));
        // The 4 is currentRoundIndex as SetUp left it, shown without adding one.
        EXPECT_EQ(header.headerLabel->text(), "Final score after round 4");

        header.rightArrowButton->onClick.Invoke();
        EXPECT_TRUE(e->pageTwo->activeSelf());
        EXPECT_TRUE(Shown(header.leftArrowButton));
        EXPECT_EQ(header.headerLabel->text(), "Your team won!");
        // Destroyed at once and not at the end of a frame, since no frame runs here; the second
        // layout then starts without the first view under root.
        DestroyImmediate(made);
    }
}

TEST_F(ResultsHeaderTest, TheScorePopupHasOneTitledPageWithoutArrows) {
    for (const KivoLayout& layout : {KivoLayout{1, 1, 2, 2}, KivoLayout{1, 2, 2, 2}}) {
        Node* made = Instantiate(Template::Load("game/results/MidGameScore"), root);
        ASSERT_NE(made, nullptr);
        auto* view = made->GetComponent<CorvaneMidGameScoreController>();
        view->Init(&layout, &phone);
        // Filling in the score is enough for the title and arrows: the popup is checked without
        // ViewWillBeShown.
        view->ConfigureScoreInfo(3, 10, logic->GetAllyTeam(), logic->GetOpponentTeam());
        CorvaneMidGameScoreElement* e = view->currentlyDisplayedElement();
        ASSERT_TRUE(e && e->headerView);
        EXPECT_FALSE(Shown(e->headerView->leftArrowButton));
        EXPECT_FALSE(Shown(e->headerView->rightArrowButton));
        EXPECT_EQ(e->headerView->headerLabel->text(), "Score");
        DestroyImmediate(made);
    }
}

}  // namespace
