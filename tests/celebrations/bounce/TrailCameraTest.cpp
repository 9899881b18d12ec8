// The bounce trail's camera, drawn for real: what it tracks leaves copies that stay.
#include <gtest/gtest.h>

#include "../../engine/render/RenderTestHost.h"
#include "celebrations/bounce/KivoWinningAnimationBounceTrail.h"
#include "engine/host/EngineLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "support/Testing.h"

namespace {

constexpr int TRAIL_LAYER = 8;

class TrailCameraTest : public RenderTest {
  protected:
    void SetUp() override { host()->SetSize(64, 64); }
    // The scene is emptied first, then one tick lets the engine loop run without the test's nodes.
    void TearDown() override {
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
    }
    // Asks for a redraw before each tick, so a frame in which nothing moved is requested as well.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            EngineLoop::instance().RequestRedraw();
            EngineLoop::instance().Tick(1.0 / 60);
        }
    }
    // Reads the drawn frame back through a PNG in a temporary folder. If it can't be loaded, the
    // result has alpha 0 and matches none of the expected colours, which are all opaque.
    Color32 Pixel(int x, int y) {
        TempFolder dir;
        auto path = (dir.path() / "frame.png").string();
        EXPECT_TRUE(Graphics::Screenshot(path));
        auto shot = Texture::Load(path);
        return shot ? shot->GetPixel32(x, y) : Color32(0, 0, 0, 0);
    }
};

}  // namespace

// Shows a red card at one place, then at another, and expects both places to stay red, which needs
// the camera to keep what it drew before. Then the card is untracked, moved and hidden, and the
// picture must not change.
TEST_F(TrailCameraTest, TrackedMeshesLeaveCopiesThatStayUntilTheCameraGoes) {
    Node* rig = Node::Create("Trail");
    rig->setLayer(TRAIL_LAYER);
    auto* trail = rig->AddComponent<KivoWinningAnimationBounceTrailCamera>();
    Node* camNode = Node::Create("TrailCamera", rig);
    // The middle of the 64 by 64 view. With one unit to a pixel, a card at (10, 32) is looked for
    // at pixel (10, 32).
    camNode->transform().setPosition({32, 32, -10});
    auto* camera = camNode->AddComponent<Camera>();
    camera->orthographic = true;
    camera->pixelPerfect = true;
    // The camera draws this layer alone, so the card appears in it only once tracking has changed
    // the card's layer.
    camera->cullingMask = 1u << TRAIL_LAYER;
    camera->backgroundColor = Color(0, 0, 0, 1);
    // The camera and the material are handed over before Initialize, and the card is tracked after
    // it.
    trail->ourCamera = camera;
    trail->renderBlitMaterial = Resources::Load<Material>("celebrations/trails/TrailBlit");
    ASSERT_TRUE(trail->renderBlitMaterial);

    Node* card = Node::Create("Card");
    card->transform().setPosition({10, 32, 0});
    auto* renderer = card->AddComponent<MeshRenderer>();
    renderer->mesh = Mesh::Quad({8, 8});
    auto red = Material::Create(Shader::Find("Unlit/Color"));
    red->setColor(Color(1, 0, 0, 1));
    renderer->setSharedMaterial(red);
    trail->Initialize(0.04f);
    trail->AddTrackingItem(*card);
    EXPECT_EQ(card->layer(), TRAIL_LAYER) << "a tracked card moves to the camera's layer";

    Frames(4);
    card->transform().setPosition({50, 32, 0});
    Frames(4);
    EXPECT_EQ(Pixel(10, 32), Color32(255, 0, 0, 255)) << "the first place keeps its copy";
    EXPECT_EQ(Pixel(50, 32), Color32(255, 0, 0, 255));
    // A point the card never covered keeps the background, so the red comes from the card and not
    // from a filled frame.
    EXPECT_EQ(Pixel(30, 10), Color32(0, 0, 0, 255));

    // An untracked card is no longer stamped: moved and hidden, it leaves only its old copies.
    trail->RemoveItem(*card);
    card->transform().setPosition({30, 50, 0});
    card->SetActive(false);
    // Enough frames for a wrong copy at (30, 50) to appear.
    Frames(4);
    EXPECT_EQ(Pixel(50, 32), Color32(255, 0, 0, 255));
    EXPECT_EQ(Pixel(30, 50), Color32(0, 0, 0, 255));
}
