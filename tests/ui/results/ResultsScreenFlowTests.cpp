// The results screen as the UI manager shows and dismisses it: what its buttons start while it
// slides out, and its backdrop.
#include <gtest/gtest.h>

#include "support/SourceContentScene.h"
#include "support/Testing.h"

#include "core/app/KivoGameManagerBase.h"
#include "core/timers/KivoTimerManager.h"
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
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/DesktopPlugins.h"
#include "support/LogicGameManager.h"
#include "support/ui/TestUIManager.h"
#include "ui/results/KivoResultsController.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

REFLECT(LogicGameManager) {}

namespace {
// The scene base supplies the content setup, the timers and the tweens; the fixture adds a game
// manager and a UI manager that loads the results screen from its shipped template.
class ResultsFlowTest : public ::testing::Test, protected SourceContentScene {
  protected:
    void SetUp() override {
        Start();
        gm = Node::Create("GameManager")->AddComponent<LogicGameManager>();
        gm->setEnabled(false);
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        ui = root->AddComponent<TestUIManager>();
        ui->resultsUIPrefab = Template::Load("ui/results/Results");
    }
    void TearDown() override { Stop(); }
    // Plays frames by hand: the clock moves on first, so that whatever runs after it sees the new
    // time, then timers, tweens and the UI manager in turn. The tests leave spare time in what
    // they ask for, as float rounding may add a step.
    void Tick(float seconds, float step = 0.05f) {
        for (float t = 0; t < seconds; t += step) {
            Time::BeginFrame(step, Time::realtimeSinceStartup() + step);
            timers->DoUpdate({step, step});
            tweens->DoUpdate({step, step});
            ui->DoUpdate({step, step});
        }
    }

    LogicGameManager* gm = nullptr;
    TestUIManager* ui = nullptr;
};

TEST_F(ResultsFlowTest, AButtonTappedAgainWhileTheScreenLeavesStartsNothingMore) {
    KivoResultsController* screen = ui->ShowResultsUI(true);
    ASSERT_TRUE(screen);
    // Lets the screen finish coming in, so that the presses below meet a screen at rest.
    Tick(0.8f);
    int menu = 0, next = 0;
    // As the game's buttons do: each first dismisses the screen, then starts what it names.
    screen->SetupButtonOne("Menu", {ui, [&] {
                                        ++menu;
                                        ui->DismissResultsUI();
                                    }});
    screen->SetupButtonTwo("New deal", {ui, [&] {
                                            ++next;
                                            ui->DismissResultsUI();
                                        }});
    KivoResultsElements* e = screen->currentlyDisplayedElement();
    ASSERT_TRUE(e && e->buttonOne && e->buttonTwo);
    e->buttonTwo->Press();
    // A single step starts the dismissal without finishing it. Both later presses therefore land
    // on buttons that still exist but belong to a leaving screen, and neither callback may run.
    Tick(0.05f);
    e->buttonTwo->Press();
    e->buttonOne->Press();
    EXPECT_EQ(next, 1);
    EXPECT_EQ(menu, 0);
    Tick(0.8f);
    // The ignored presses must not have disturbed the dismissal, which still has to run to its
    // end.
    EXPECT_FALSE(ui->IsResultsUIShowing());
}

TEST_F(ResultsFlowTest, TheBackdropFadesInBehindTheScreen) {
    KivoResultsController* screen = ui->ShowResultsUI(true);
    ASSERT_TRUE(screen && screen->background);
    Tick(0.8f);
    // The target must be visible at all, or the comparison after it would pass with a backdrop
    // that stayed fully clear.
    EXPECT_GT(screen->backgroundColor.a, 0.f);
    EXPECT_FLOAT_EQ(screen->background->color().a, screen->backgroundColor.a);
}
}  // namespace
