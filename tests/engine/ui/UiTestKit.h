#pragma once
// A canvas on a known screen, and helpers to build UI trees in tests.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutRebuilder.h"

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Input::Reset();
        PointerDispatcher::Reset();
        Camera::SetScreenSize(800, 600);
        canvasNode = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        canvas = canvasNode->AddComponent<Canvas>();
        Canvas::ForceUpdateCanvases();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        LayoutRebuilder::Reset();
        Input::Reset();
        PointerDispatcher::Reset();
    }

    /// A UI node under `parent` (the canvas when null) with its rectangle set.
    RectTransform* Rt(const char* name, Node* parent = nullptr, Vector2 size = {100, 100}) {
        Node* n = Node::Create(name, parent ? parent : canvasNode, &RectTransform::StaticType());
        auto* rt = n->transformAs<RectTransform>();
        rt->setSizeDelta(size);
        return rt;
    }

    /// One frame of input, update and layout, at 60 frames a second unless told otherwise.
    void Frame(double dt = 1.0 / 60) {
        now += dt;
        Time::BeginFrame(dt, now);
        Input::BeginFrame(now);
        PointerDispatcher::Process();
        SceneManager::instance().Update();
        SceneManager::instance().LateUpdate();
        Canvas::UpdateAll(Time::deltaTime(), Time::unscaledDeltaTime());
        SceneManager::instance().EndOfFrame();
    }
    void Tap(Vector2 p) {
        Input::FeedMouseButton(0, true, p);
        Frame();
        Input::FeedMouseButton(0, false, p);
        Frame();
    }

    Node* canvasNode = nullptr;
    Canvas* canvas = nullptr;
    double now = 0;
};
