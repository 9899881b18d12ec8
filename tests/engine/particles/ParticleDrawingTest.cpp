/*
 * Renders particles and reads pixels back to check where they appear. One test draws a single
 * motionless particle through a world camera, then adds a canvas graphic to the same node and
 * expects the camera to stop drawing it. The other plays a burst on an overlay canvas and looks
 * for its colour in a saved screenshot.
 */
#include <gtest/gtest.h>

#include "engine/particles/ParticleSystem.h"
#include "engine/particles/UIParticles.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTestHost.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/Testing.h"

namespace {
class ParticleDrawingTest : public RenderTest {
  protected:
    void TearDown() override { SceneManager::instance().Reset(); }

    // Leaves exactly one particle, at rest on the node. The system is stopped and cleared first,
    // so that nothing it emitted by itself is counted, and with no shape and no speed the particle
    // stays where it is born.
    static ParticleSystem* StillParticle(Node* n, float size, Color color) {
        auto* ps = n->AddComponent<ParticleSystem>();
        ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
        ps->shape = ParticleShape::None;
        ps->startSpeed = ParticleRange(0);
        ps->startSize = ParticleRange(size);
        ps->startColor = ParticleColorRange(color);
        ps->Emit(1);
        return ps;
    }
};
}  // namespace

TEST_F(ParticleDrawingTest, WorldParticlesDrawAsSquaresFacingTheCamera) {
    Node* cam = Node::Create("Camera");
    cam->transform().setPosition({16, 16, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographic = true;
    camera->pixelPerfect = true;
    camera->backgroundColor = Color(0, 0, 0, 1);
    // A 32 by 32 target seen from (16, 16) makes world and pixel coordinates the same.
    camera->targetTexture = RenderTarget::Create(32, 32, 24);

    Node* n = Node::Create("Spark");
    n->transform().setPosition({16, 16, 0});
    StillParticle(n, 8, Color(1, 0, 0, 1));
    camera->Render();
    // Reads the target anew at each call, so the same helper serves after the second render.
    auto px = [&](int x, int y) { return camera->targetTexture->ToTexture()->GetPixel32(x, y); };
    EXPECT_EQ(px(16, 16), Color32(255, 0, 0, 255));
    // The square of 8 around (16, 16) spans 12 to 20, so this point is inside and x = 10 is not.
    EXPECT_EQ(px(13, 18), Color32(255, 0, 0, 255));
    EXPECT_EQ(px(10, 16), Color32(0, 0, 0, 255)) << "outside the 8-unit square";

    n->AddComponent<UIParticles>();
    camera->Render();
    EXPECT_EQ(px(16, 16), Color32(0, 0, 0, 255)) << "with a canvas graphic beside it, it draws there instead";
}

// A confetti burst on an overlay canvas reaches the screen.
TEST_F(ParticleDrawingTest, ConfettiBurstOnACanvas) {
    Node* canvas = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
    canvas->AddComponent<Canvas>();
    Node* n = Node::Create("Confetti", canvas, &RectTransform::StaticType());
    auto* ps = n->AddComponent<ParticleSystem>();
    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    // A fixed seed keeps the picture, and so the pixel count below, the same from run to run.
    ps->randomSeed = 11;
    ps->looping = false;
    ps->duration = 0.5f;
    ps->rateOverTime = 0;
    ps->bursts = {ParticleBurst{}};
    ps->bursts[0].count = ParticleRange(60);
    ps->shape = ParticleShape::Circle;
    ps->shapeRadius = 2;
    ps->startSpeed = ParticleRange(10, 24);
    ps->startSize = ParticleRange(2, 4);
    ps->startRotation = ParticleRange(0, 360);
    ps->startLifetime = ParticleRange(2);
    ps->gravityModifier = 1;
    ps->startColor = ParticleSystem::ParseColorRange("#F2B63D,#2F7DE1");
    ps->uiScale = 1;
    n->AddComponent<UIParticles>();
    ps->Play();
    // Half a second of steps. The particles live for 2 seconds and the steady rate is 0, so the 60
    // of the burst are still there.
    for (int i = 0; i < 30; ++i) ps->Step(1.0f / 60);
    EXPECT_EQ(ps->particleCount(), 60);
    Canvas::ForceUpdateCanvases();
    Graphics::RenderFrame(64, 64);
    TempFolder dir;
    std::string path = (dir.path() / "confetti.png").string();
    ASSERT_TRUE(Graphics::Screenshot(path));
    auto shot = Texture::Load(path);
    ASSERT_TRUE(shot);
    int coloured = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            Color32 c = shot->GetPixel32(x, y);
            // The gold end of the range has red 242 and blue 61 and passes. The blue end has red
            // 47 and blue 225 and does not.
            if (c.r > 200 && c.b < 120) ++coloured;  // gold
        }
    EXPECT_GT(coloured, 20);
}
