#include <gtest/gtest.h>

#include "engine/host/EngineLoop.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "support/Testing.h"

namespace {
Host& TheHost() {
    static Host* h = [] {
        auto* host = new Host();
        HostOptions o;
        o.headless = true;
        EXPECT_TRUE(host->Start(o));
        return host;
    }();
    return *h;
}
}  // namespace

TEST(Host, StartsHeadlessAsAPortraitPhoneAndResizes) {
    Host& h = TheHost();
    EXPECT_EQ(h.width(), 540);
    EXPECT_EQ(h.height(), 960);
    EXPECT_FALSE(h.isLandscape());
    EXPECT_TRUE(Graphics::hasContext());
    std::vector<std::pair<int, int>> seen;
    h.onResized += Delegate<void(int, int)>::Unowned([&](int w, int hh) { seen.push_back({w, hh}); });
    h.SetSize(960, 540);
    h.SetSize(0, 0);  // never reported as zero
    EXPECT_TRUE(h.isLandscape());
    EXPECT_EQ(Camera::screenWidth(), 960);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), (std::pair<int, int>{960, 540}));
    for (auto& s : seen) EXPECT_GT(s.first * s.second, 0);
    h.onResized.RemoveAll();
    h.SetSize(540, 960);
}

TEST(Host, TargetFrameRateStaysWithinTheCap) {
    Host& h = TheHost();
    EXPECT_EQ(h.targetFrameRate(), 60);
    h.setTargetFrameRate(30);
    EXPECT_EQ(h.targetFrameRate(), 30);
    h.setTargetFrameRate(144);
    EXPECT_EQ(h.targetFrameRate(), 60);
    h.setTargetFrameRate(0);
    EXPECT_EQ(h.targetFrameRate(), 60);
    EXPECT_EQ(h.refreshRate().numerator / h.refreshRate().denominator, 60);
}

TEST(EngineLoop, AnUnchangedFrameIsNotDrawnAgain) {
    TheHost();
    auto& loop = EngineLoop::instance();
    Node* n = Node::Create("Camera");
    n->AddComponent<Camera>();
    EXPECT_TRUE(loop.Tick(1.0 / 60));
    EXPECT_FALSE(loop.Tick(1.0 / 60));
    EXPECT_FALSE(loop.Tick(1.0 / 60));
    n->transform().setPosition({1, 0, 0});
    EXPECT_TRUE(loop.Tick(1.0 / 60)) << "a moved node is drawn";
    EXPECT_FALSE(loop.Tick(1.0 / 60));
    loop.RequestRedraw();
    EXPECT_TRUE(loop.Tick(1.0 / 60));
    Graphics::SetDirty();
    EXPECT_TRUE(loop.Tick(1.0 / 60));
    SceneManager::instance().Reset();
}
