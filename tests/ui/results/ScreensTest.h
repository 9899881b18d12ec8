/*
 * Gives screen tests a running scene: content comes from the source tree, and a scaled canvas with
 * tween and timer managers is built at a chosen screen size. SetUp shapes the first entry of
 * kShapes, so a test can call Make at once, then Run to advance time and Shot to capture a frame.
 * Calling Shape again empties the scene, so views must then be made anew.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/ScreenShapes.h"
#include "support/SharedHost.h"
#include "support/Testing.h"

#include "core/timers/KivoTimerManager.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/host/EngineLoop.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoLayout.h"
#include "util/localization/KivoLocalization.h"

/// A canvas like the app's, the tween and timer managers, and pictures kept with
/// CORVANE_KEEP_SHOTS=dir.
class ScreensTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        (void)KivoLocalization::GetTranslatedValue(LocKey::KivoKey("CLOSE"));
        Shape(kShapes[0]);
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    void Shape(const ScreenShape& shape) {
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
        // Host and camera must agree on the size before the new canvas is built.
        SharedHost()->SetSize(shape.width, shape.height);
        Camera::SetScreenSize(shape.width, shape.height);
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        canvas = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        canvas->AddComponent<Canvas>();
        auto* scaler = canvas->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {2048, 2048};  // the short side is 2048 units, as in the app
        // Expand uses the smaller ratio: a 1024 x 1536 screen gives min(0.5, 0.75) = 0.5, so the
        // canvas is 2048 x 3072 units.
        scaler->screenMatchMode = ScreenMatchMode::Expand;
    }
    // Both checks are non-fatal, so a bad path or a missing T reaches the caller as null.
    template <class T>
    T* Make(const char* path) {
        Node* n = Instantiate(Template::Load(path), canvas);
        EXPECT_TRUE(n) << path;
        T* view = n ? n->GetComponent<T>() : nullptr;
        EXPECT_TRUE(view) << path;
        return view;
    }
    // Steps whole frames and rounds a part up: Run(0.04f) makes three, zero makes none. The
    // managers are driven by hand, ahead of the engine's tick.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            const KivoTimeVals dt{1.0f / 60, 1.0f / 60};
            tweens->DoUpdate(dt);
            timers->DoUpdate(dt);
            EngineLoop::instance().Tick(1.0 / 60);
        }
    }
    // The capture into the temporary folder is the one checked, so a test exercises it even when
    // no pictures are kept.
    void Shot(const std::string& name) {
        EngineLoop::instance().RequestRedraw();
        EngineLoop::instance().Tick(1.0 / 60);
        TempFolder dir;
        EXPECT_TRUE(Graphics::Screenshot((dir / "frame.png").string()));
        if (const char* keep = std::getenv("CORVANE_KEEP_SHOTS"))
            Graphics::Screenshot((std::filesystem::path(keep) / (name + ".png")).string());
    }

    // The nodes belong to the scene, and Shape replaces all three pointers, so earlier copies go
    // stale.
    KivoTweenManager* tweens = nullptr;
    KivoTimerManager* timers = nullptr;
    Node* canvas = nullptr;
};
