#pragma once
// Views drawn for real through the offscreen GL context at phone portrait, phone landscape and
// tablet sizes, on a canvas over the felt, with the timers and tweens stepped frame by frame.
// CORVANE_KEEP_SHOTS=folder keeps the pictures. Header only: engine tests link none of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/timers/KivoTimerManager.h"
#include "engine/content/ContentLoader.h"
#include "engine/host/EngineLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/ScreenShapes.h"
#include "support/SharedHost.h"
#include "support/Testing.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoLayout.h"

class DrawnScreenFixture : public ::testing::TestWithParam<ScreenShape> {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    void SetUp() override {
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        const ScreenShape& shape = GetParam();
        SharedHost()->SetSize(shape.width, shape.height);
        Camera::SetScreenSize(shape.width, shape.height);
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        MakeManagers();
        canvas = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        canvas->AddComponent<Canvas>();
        auto* scaler = canvas->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {2048, 2732};
        scaler->screenMatchMode = ScreenMatchMode::Expand;
        auto* felt = Node::Create("felt", canvas, &RectTransform::StaticType())->AddComponent<Image>();
        felt->setSprite(Resources::Load<Sprite>("art/kit/felt"));
        felt->node().transformAs<RectTransform>()->setAnchors({0, 0}, {1, 1});
        felt->node().transformAs<RectTransform>()->setSizeDelta({0, 0});
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
    }
    /// The managers a view needs, made after the timers and before the canvas.
    virtual void MakeManagers() {}
    /// What one frame steps by hand before the engine's own frame.
    virtual void Step(const KivoTimeVals& dt) {
        tweens->DoUpdate(dt);
        timers->DoUpdate(dt);
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            Step(KivoTimeVals{1.0f / 60, 1.0f / 60});
            EngineLoop::instance().Tick(1.0 / 60);
        }
    }
    void Shot(const std::string& what) {
        EngineLoop::instance().RequestRedraw();
        EngineLoop::instance().Tick(1.0 / 60);
        TempFolder dir;
        EXPECT_TRUE(Graphics::Screenshot((dir / "frame.png").string()));
        if (const char* keep = std::getenv("CORVANE_KEEP_SHOTS"))
            Graphics::Screenshot((std::filesystem::path(keep) / (what + "_" + GetParam().name + ".png")).string());
    }
    template <class T>
    T* Make(const char* path, Node* parent = nullptr) {
        Node* n = Instantiate(Template::Load(path), parent ? parent : canvas);
        EXPECT_TRUE(n) << path;
        T* view = n ? n->GetComponent<T>() : nullptr;
        EXPECT_TRUE(view) << path;
        return view;
    }
    /// Every layout of this shape's device.
    KivoLayout Supported() const { return KivoLayout{GetParam().layout.device, -1, -1, -1}; }

    KivoTweenManager* tweens = nullptr;
    KivoTimerManager* timers = nullptr;
    Node* canvas = nullptr;
};
