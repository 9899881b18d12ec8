// The events button's toast lifts the background camera for as long as it slides and shows, and
// lets it go back once it is cancelled.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/ui/TestUIManager.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoToastManager.h"
#include "ui/views/toasts/KivoPlayfieldButtonToast.h"

// The toast is driven directly, without a toast manager and without ticking, so both depth changes
// have to happen inside the calls that cause them.
TEST(PlayfieldToastCamera, TheBackgroundCameraStaysInFrontWhileTheToastSlides) {
    StaticReset::RunAll();
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ContentLoader::instance().Reload();
    Camera::SetScreenSize(720, 1280);
    KivoTweenManager* tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
    tweens->DoFirstUpdate();
    Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    root->AddComponent<Canvas>();
    auto* ui = root->AddComponent<TestUIManager>();
    auto* camera = Node::Create("Background")->AddComponent<Camera>();
    // The resting depth, set before the manager receives the camera; the last check expects
    // exactly this value back.
    camera->depth = -1;
    ui->backgroundCamera = Ref<Camera>(camera);
    ui->DoFirstUpdate();

    // Instantiated under the canvas root, so the toast is part of the UI hierarchy whose manager
    // holds the camera.
    Node* n = Instantiate(Template::Load("ui/views/toasts/PlayfieldButtonToastLayout"), root);
    ASSERT_TRUE(n);
    auto* toast = n->GetComponent<KivoPlayfieldButtonToastElement>();
    KivoToastManager::ToastDisplayInfo info;
    info.type = KivoToastManager::ToastType::EventPlayfieldButton;
    info.config = std::make_shared<KivoToastConfig>(
        "Event points +20", ToastImages::None, 3.0f, [] {}, nullptr, true);
    toast->HandleToastForAnimation(info);
    EXPECT_TRUE(toast->node().activeSelf());
    EXPECT_NE(toast->currentToastTweener(), nullptr);
    // The lift from -1 to 1 comes with the start of the tween, before its first step.
    EXPECT_EQ(camera->depth, 1);

    // Cancelled before the tween could reach its end, so the cancelling itself has to restore the
    // depth.
    toast->CancelTweener();
    EXPECT_EQ(camera->depth, -1);
    // The scene goes before the statics, so components are destroyed while the singletons they may
    // use still exist.
    SceneManager::instance().Reset();
    StaticReset::RunAll();
}
