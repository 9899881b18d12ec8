// A view leaving with the genie effect from its shipped template: it leaves the stack at once, the
// effect runs to the target and then reports, and a resize in flight cuts it short once.
#include <gtest/gtest.h>

#include "support/SharedHost.h"
#include "support/Testing.h"

#include "core/timers/KivoTimerManager.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "support/ui/TestUIManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/tweens/KivoUIGenieEffect.h"
#include "ui/views/KivoMessageBoxController.h"

namespace {
// Fixture with a message box already on screen and a target rectangle to send it to. Each test
// starts the effect itself and drives it with Tick.
class GenieDismissalTest : public ::testing::Test {
  protected:
    // The effect needs a GL context to draw with, so the shared host is checked once, before any
    // test of the suite.
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(540, 960);
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        auto* canvas = root->AddComponent<Canvas>();
        canvas->setRenderMode(CanvasRenderMode::ScreenSpaceOverlay);
        auto* scaler = root->AddComponent<CanvasScaler>();
        ui = root->AddComponent<TestUIManager>();
        // Canvas, scaler, box template and effect path are all assigned by hand, and before
        // DoFirstUpdate, so that the manager's first update finds them in place.
        ui->uiRootCanvas.canvas = canvas;
        ui->uiRootCanvas.scaler = scaler;
        ui->messageBoxUIPrefab = Template::Load("ui/views/MessageBox");
        ui->defs->uiGenieEffectPrefab.setAssetPath("Assets/Resources/ui/manager/GenieEffect.xml");
        ui->DoFirstUpdate();
        Node* t = Node::Create("target", root, &RectTransform::StaticType());
        // The cast holds because the node was created with RectTransform as its transform type.
        target = static_cast<RectTransform*>(&t->transform());
        target->setSizeDelta({200, 200});
        // Right of and below its anchor, away from the box, so the effect has a distance to cover.
        target->setAnchoredPosition({600, -900});
        box = ui->CreateMessageBox();
        ui->ShowMessageBox(box);
        // Lets the box finish appearing, so that a test dismisses a settled view and not one still
        // moving in.
        Tick(1.0f);
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    void Tick(float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) {
            timers->DoUpdate({0.05f, 0.05f});
            tweens->DoUpdate({0.05f, 0.05f});
            ui->DoUpdate({0.05f, 0.05f});
            // Comes last in each step so that the canvases are rebuilt from the positions the
            // tweens and the UI have just set.
            Canvas::ForceUpdateCanvases();
        }
    }
    // Looks at direct children of the UI root, which is where the effect's node is placed while it
    // runs.
    int EffectsUnderRoot() const {
        int count = 0;
        ui->node().ForEachChild([&](Node& n) {
            if (n.GetComponent<KivoUIGenieEffect>()) ++count;
        });
        return count;
    }

    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    TestUIManager* ui = nullptr;
    RectTransform* target = nullptr;
    KivoMessageBoxController* box = nullptr;
};
}  // namespace

TEST_F(GenieDismissalTest, TheViewLeavesAtOnceAndTheEffectReportsWhenItArrives) {
    std::vector<std::string> order;
    ui->DismissViewWithGenieEffect(
        box, target, [&] { order.push_back("completed"); }, nullptr, [&] { order.push_back("before"); });
    // No Tick has run yet, so the before callback must have been called inside the dismissal
    // itself, while completion is still outstanding.
    EXPECT_EQ(order, (std::vector<std::string>{"before"}));
    EXPECT_FALSE(ui->IsViewDisplayed());  // no dismiss tween: the picture does the leaving
    ASSERT_EQ(ui->activeGenieEffectTweeners.size(), 1u);
    EXPECT_EQ(EffectsUnderRoot(), 1);
    Tick(1.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"before", "completed"}));
    EXPECT_TRUE(ui->activeGenieEffectTweeners.empty());
    // The tweener list empties on completion, but the effect's node is given a further moment to
    // be destroyed before it is counted.
    Tick(0.1f);
    EXPECT_EQ(EffectsUnderRoot(), 0);
}

TEST_F(GenieDismissalTest, ARotationInFlightEndsTheEffectOnce) {
    int completions = 0;
    ui->DismissViewWithGenieEffect(box, target, [&] { ++completions; });
    // Two steps of 0.05 seconds: the effect has started and is still short of its end.
    Tick(0.1f);
    // Swapping width and height acts as the rotation. The manager notices it during the next step,
    // which is why a single short Tick is enough for the completion to arrive.
    Camera::SetScreenSize(960, 540);
    Tick(0.05f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(ui->activeGenieEffectTweeners.empty());
    // A full second is the time in which the undisturbed effect completes in the test above, so a
    // tween left running would report again here and raise the count to 2.
    Tick(1.0f);
    EXPECT_EQ(completions, 1);
}
