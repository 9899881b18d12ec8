/*
 * Drives trails and sprites through the engine loop and a camera, then checks point counts or
 * pixels read back from a 32x32 target. Ticking the loop lets trails lay and age their points,
 * while an explicit Render draws the scene into the target, so a pixel shows the state at the last
 * Render. The scene lives in a singleton, which is why it is reset after each test.
 */
#include <gtest/gtest.h>

#include "RenderTestHost.h"
#include "engine/host/EngineLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "support/Testing.h"

namespace {
// Centred on (16, 16), the middle of the target, so the tests can treat world x and y as pixel x
// and y. The target is a member initialiser, so it exists before the constructor hands it to the
// camera.
struct PixelCamera {
    Node* node;
    Camera* camera;
    Shared<RenderTarget> target = RenderTarget::Create(32, 32, 24);
    PixelCamera() {
        node = Node::Create("Camera");
        node->transform().setPosition({16, 16, -10});
        camera = node->AddComponent<Camera>();
        camera->orthographic = true;
        camera->pixelPerfect = true;
        camera->backgroundColor = Color(0, 0, 0, 1);
        camera->targetTexture = target;
    }
    Color32 At(int x, int y) { return target->ToTexture()->GetPixel32(x, y); }
};

// A single texel at 1/side pixels per unit spans side units: for 12, one texel at 1/12 per unit is
// 12 units wide. The pivot is the centre, so a node's position is the middle of its square.
Shared<Sprite> Square(Color32 c, float side) {
    auto tex = Texture::Create(1, 1);
    tex->SetPixel(0, 0, c);
    tex->Apply();
    return Sprite::Create(tex, Rect(0, 0, 1, 1), {0.5f, 0.5f}, 1.0f / side);
}

// Each frame advances a fixed sixtieth of a second, so ages in the tests can be counted in frames.
void Frames(int n) {
    for (int i = 0; i < n; ++i) EngineLoop::instance().Tick(1.0 / 60);
}
}  // namespace

class TrailAndSortingTest : public RenderTest {
  protected:
    void TearDown() override {
        SceneManager::instance().Reset();
        // One tick after the reset lets the loop pass over the reset scene before another test
        // adds to it.
        Frames(1);
    }
};

TEST_F(TrailAndSortingTest, TrailLaysPointsAsItMovesAndForgetsThemAfterItsTime) {
    Node* n = Node::Create("Trail");
    auto* trail = n->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 1;
    n->transform().setPosition({0, 0, 0});
    // The first frame lays a point where the node stands, with no movement needed.
    Frames(1);
    EXPECT_EQ(trail->positionCount(), 1);
    n->transform().setPosition({0.5f, 0, 0});  // too close to the last point
    Frames(1);
    EXPECT_EQ(trail->positionCount(), 1);
    n->transform().setPosition({2, 0, 0});
    Frames(1);
    // The distance is measured from the last point laid, at x = 0, so 2 units pass the minimum of
    // 1. Points are kept oldest first, which puts the new one at index 1.
    ASSERT_EQ(trail->positionCount(), 2);
    EXPECT_EQ(trail->GetPosition(1), Vector3(2, 0, 0));

    // A stopped trail lays nothing new; what it laid ages out.
    trail->emitting = false;
    // Three units on, far enough for a point, so only the emitting flag holds it back.
    n->transform().setPosition({5, 0, 0});
    Frames(1);
    EXPECT_EQ(trail->positionCount(), 2);
    // 31 frames are about 0.517 s, just over the trail's 0.5 s, so even the newest point has
    // expired.
    Frames(31);
    EXPECT_EQ(trail->positionCount(), 0);

    // Clear forgets the points at once; time 0 lays none at all.
    trail->emitting = true;
    // The first of these frames lays a point; the node then rests, so the other two add none.
    Frames(3);
    EXPECT_EQ(trail->positionCount(), 1);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
    trail->time = 0;
    Frames(2);
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(TrailAndSortingTest, TrailDrawsAStripFromItsTailToItsHead) {
    PixelCamera cam;
    Node* n = Node::Create("Trail");
    auto* trail = n->AddComponent<TrailRenderer>();
    trail->time = 10;
    // Equal widths give a strip without taper: 4 units around y = 16 cover 14 to 18.
    trail->startWidth = trail->endWidth = 4;
    trail->minVertexDistance = 0.5f;
    n->transform().setPosition({4, 16, 0});
    Frames(1);
    n->transform().setPosition({12, 16, 0});
    Frames(1);
    n->transform().setPosition({20, 16, 0});  // the head: not yet a point, drawn all the same
    cam.camera->Render();
    EXPECT_EQ(cam.At(6, 16), Color32(255, 255, 255, 255));
    // Lies between the last point at x = 12 and the head at 20, so it is white only if the strip
    // reaches the head.
    EXPECT_EQ(cam.At(18, 17), Color32(255, 255, 255, 255));
    EXPECT_EQ(cam.At(24, 16), Color32(0, 0, 0, 255));  // beyond the head
    EXPECT_EQ(cam.At(12, 22), Color32(0, 0, 0, 255));  // beyond its width
    trail->Clear();
    // Stopped as well as cleared, so that no strip is drawn from the node's present position.
    trail->emitting = false;
    cam.camera->Render();
    EXPECT_EQ(cam.At(12, 16), Color32(0, 0, 0, 255));
}

TEST_F(TrailAndSortingTest, CameraCanSortTransparentSpritesAlongItsOwnAxis) {
    PixelCamera cam;
    // Two overlapping squares at the same depth: the view's order leaves them as added, the
    // last on top; sorted along y, the lower one stands in front.
    Node* low = Node::Create("Low");
    low->transform().setPosition({16, 12, 0});
    low->AddComponent<SpriteRenderer>()->sprite = Square(Color32(0, 255, 0, 255), 12);
    Node* high = Node::Create("High");
    high->transform().setPosition({16, 20, 0});
    high->AddComponent<SpriteRenderer>()->sprite = Square(Color32(255, 0, 0, 255), 12);
    cam.camera->Render();
    // The squares cover y 6 to 18 and 14 to 26, so y = 16 lies in both and shows which was drawn
    // last.
    EXPECT_EQ(cam.At(16, 16), Color32(255, 0, 0, 255));

    cam.camera->transparencySortMode = TransparencySortMode::CustomAxis;
    // Sprites farther along the axis are drawn first: the high one at 20, then the low one at 12
    // on top. With the axis reversed they stand at -20 and -12, and the order flips.
    cam.camera->transparencySortAxis = {0, 1, 0};
    cam.camera->Render();
    EXPECT_EQ(cam.At(16, 16), Color32(0, 255, 0, 255));
    // Above the low square's top edge, so the high one still shows here although it is now behind.
    EXPECT_EQ(cam.At(16, 25), Color32(255, 0, 0, 255));

    // The axis reversed puts the higher one in front again.
    cam.camera->transparencySortAxis = {0, -1, 0};
    cam.camera->Render();
    EXPECT_EQ(cam.At(16, 16), Color32(255, 0, 0, 255));
}

TEST_F(TrailAndSortingTest, SpriteMaterialOffsetScrollsARepeatingTexture) {
    PixelCamera cam;
    auto tex = Texture::Create(2, 1);
    tex->SetPixel(0, 0, Color32(255, 0, 0, 255));
    tex->SetPixel(1, 0, Color32(0, 0, 255, 255));
    tex->setFilterMode(FilterMode::Point);
    // Repeat lets a shifted coordinate past 1 come round again; Point keeps the two colours
    // unmixed.
    tex->setWrapMode(WrapMode::Repeat);
    tex->Apply();
    Node* n = Node::Create("Background");
    n->transform().setPosition({16, 16, 0});
    auto* sr = n->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(tex, Rect(0, 0, 2, 1), {0.5f, 0.5f}, 1.0f / 16);  // 32x16 units
    sr->material = Material::Create(Shader::Find("Sprites/Default"));
    EXPECT_EQ(sr->material->mainTextureOffset(), Vector2(0, 0));
    EXPECT_EQ(sr->material->mainTextureScale(), Vector2(1, 1));
    cam.camera->Render();
    EXPECT_EQ(cam.At(8, 16), Color32(255, 0, 0, 255));
    EXPECT_EQ(cam.At(24, 16), Color32(0, 0, 255, 255));

    // Half the texture's width is one texel. Pixel 8 moves from u = 0.25 to 0.75, which is blue;
    // pixel 24 moves from 0.75 to 1.25, which wraps to 0.25, red.
    sr->material->setMainTextureOffset({0.5f, 0});
    EXPECT_EQ(sr->material->mainTextureOffset(), Vector2(0.5f, 0));
    // Setting the offset must leave the scale alone.
    EXPECT_EQ(sr->material->mainTextureScale(), Vector2(1, 1));
    cam.camera->Render();
    EXPECT_EQ(cam.At(8, 16), Color32(0, 0, 255, 255));
    EXPECT_EQ(cam.At(24, 16), Color32(255, 0, 0, 255));
}
