#pragma once
// A view stack over the shipped content on an upright phone, with the tweens and the stack stepped
// by hand. Header only: engine tests link none of it.
#include <gtest/gtest.h>

#include <array>

#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "support/Testing.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoUIManagerBase.h"

class ViewStackFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(720, 1280);
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        ui = root->AddComponent<KivoUIManagerBase>();
        ui->DoFirstUpdate();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    /// A window of this size, as the app takes one: the layout it picks and the canvas scaled to it.
    void Window(int width, int height) {
        Camera::SetScreenSize(width, height);
        KivoUIManagerBase::ResetTabletCheck();
        ui->CheckCurrentLayout();
        CanvasScaler* scaler = ui->node().GetComponent<CanvasScaler>();
        if (!scaler) scaler = ui->node().AddComponent<CanvasScaler>();
        ui->UpdateCanvasScaler(*scaler);
    }
    /// The corners of a node's rectangle in the canvas, from the bottom left clockwise.
    static std::array<Vector3, 4> Corners(Node* n) { return n->transformAs<RectTransform>()->GetWorldCorners(); }
    void Tick(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) {
            tweens->DoUpdate({0.05f, 0.05f});
            ui->DoUpdate({0.05f, 0.05f});
        }
    }
    KivoTweenManager* tweens = nullptr;
    KivoUIManagerBase* ui = nullptr;
};
