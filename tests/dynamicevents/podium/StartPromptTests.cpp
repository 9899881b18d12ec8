#include <gtest/gtest.h>

#include "PodiumFixture.h"
#include "dynamicevents/podium/ui/TavoPodiumCompetitionStartController.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "support/ui/TestUIManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/ads/KivoHouseAdController.h"

using namespace podium_test;

namespace {

// The race's prompt on the user's turn, over a view stack of the shipped content.
class PodiumStartPromptTest : public PodiumTest {
  protected:
    void SetUp() override {
        PodiumTest::SetUp();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(720, 1280);
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        auto* canvas = root->AddComponent<Canvas>();
        canvas->setRenderMode(CanvasRenderMode::ScreenSpaceOverlay);
        auto* scaler = root->AddComponent<CanvasScaler>();
        ui = root->AddComponent<TestUIManager>();
        ui->uiRootCanvas.canvas = canvas;
        ui->uiRootCanvas.scaler = scaler;
        ui->DoFirstUpdate();
        definition->eventStartPopupController = Template::Load("dynamicevents/podium/Start");
        event = Start();
        ASSERT_TRUE(event);
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
        PodiumTest::TearDown();
    }
    void Tick(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) {
            tweens->DoUpdate({0.05f, 0.05f});
            ui->DoUpdate({0.05f, 0.05f});
        }
    }
    bool Turn() { return collection->AttemptToDoDynamicEventActionsOnPlayerTurn(); }

    KivoTweenManager* tweens = nullptr;
    TestUIManager* ui = nullptr;
    Shared<TavoPodiumCompetitionEventInstance> event;
};

TEST_F(PodiumStartPromptTest, ThePromptWaitsWhileAViewCoversTheTableAndComesAtTheNextTurnOverTheBareTable) {
    auto* cover = ui->InstantiateMultiLayoutUI<KivoHouseAdController>("ui/views/ads/HouseAd");
    ASSERT_TRUE(cover);
    ui->ShowView(cover);
    Tick(1);
    for (int turn = 0; turn < 2; ++turn) EXPECT_FALSE(Turn());
    EXPECT_FALSE(ui->IsShowingUI<TavoPodiumCompetitionStartController>());
    EXPECT_FALSE(event->GetTypedProgressArchive().hasShownStartPopup);

    ui->DismissView(cover);
    Tick(1);

    EXPECT_TRUE(Turn());
    EXPECT_TRUE(ui->IsShowingUI<TavoPodiumCompetitionStartController>());
    EXPECT_TRUE(event->GetTypedProgressArchive().hasShownStartPopup);
}

}  // namespace
