/*
 * Builds small scenes from nodes and components, renders them off screen and checks pixels, draw
 * counts and coordinate conversions. A camera either renders on its own through Render or takes
 * part in Graphics::RenderFrame, and the result is read back from its target or from the screen
 * target. PixelCamera makes world positions equal pixel positions, so expected coverage can be
 * worked out from node positions and sizes. Nodes belong to the scene, not to the test, and the
 * fixture resets the scene after each test so that its cameras and renderers do not show up in the
 * next. The last test needs neither scene nor GL host.
 */
#include <gtest/gtest.h>

#include "RenderTestHost.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeInfo.h"
#include "support/Testing.h"

namespace {
// A 9x9 picture: red corners (3x3), green edges, blue centre.
Shared<Sprite> NineSlice() {
    auto tex = Texture::Create(9, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            // Both flags set means a corner, one means an edge and none means the centre, in bands
            // of three texels that match the border given to the sprite below.
            bool ex = x < 3 || x >= 6, ey = y < 3 || y >= 6;
            tex->SetPixel(x, y,
                          ex && ey     ? Color32(255, 0, 0, 255)
                          : (ex || ey) ? Color32(0, 255, 0, 255)
                                       : Color32(0, 0, 255, 255));
        }
    tex->setFilterMode(FilterMode::Point);
    tex->Apply();
    // One pixel per unit makes the sprite 9 units wide, and the middle pivot centres it on its
    // node.
    return Sprite::Create(tex, Rect(0, 0, 9, 9), {0.5f, 0.5f}, 1.0f, {3, 3, 3, 3});
}

// A camera whose view covers world x and y from 0 to 32 on a 32x32 target. Pixel-perfect
// orthographic projection gives one unit per pixel around the camera, so standing at (16, 16) puts
// the world origin in the bottom left corner. It looks along +z from z -10, so content at z 0 or 1
// is in front of it.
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
    // Reads the target back afresh, so it shows the latest render; call Render or RenderFrame
    // first.
    Color32 At(int x, int y) { return target->ToTexture()->GetPixel32(x, y); }
};
}  // namespace

class SceneDrawingTest : public RenderTest {
  protected:
    // Tests create nodes without deleting them. Camera::main() and RenderFrame find cameras
    // through the scene, so one left behind would change what a later test sees.
    void TearDown() override { SceneManager::instance().Reset(); }
};

TEST_F(SceneDrawingTest, SlicedSpriteKeepsItsCornersAndStretchesTheMiddle) {
    PixelCamera cam;
    Node* n = Node::Create("Panel");
    n->transform().setPosition({16, 16, 0});
    auto* sr = n->AddComponent<SpriteRenderer>();
    sr->sprite = NineSlice();
    sr->drawMode = SpriteDrawMode::Sliced;
    sr->size = {30, 30};
    cam.camera->Render();
    // The panel covers x, y in [1, 31): 3-pixel corners, stretched edges, a stretched centre.
    EXPECT_EQ(cam.At(2, 2), Color32(255, 0, 0, 255));
    EXPECT_EQ(cam.At(29, 29), Color32(255, 0, 0, 255));
    // Corners keep 3 pixels, so the bottom left one ends at x 4: (5, 2) is already in the bottom
    // edge, stretched from 3 to 24 pixels.
    EXPECT_EQ(cam.At(5, 2), Color32(0, 255, 0, 255));
    EXPECT_EQ(cam.At(16, 29), Color32(0, 255, 0, 255));
    EXPECT_EQ(cam.At(16, 16), Color32(0, 0, 255, 255));
    EXPECT_EQ(cam.At(0, 0), Color32(0, 0, 0, 255));

    sr->drawMode = SpriteDrawMode::Simple;  // its own 9x9 size
    cam.camera->Render();
    // Centred on 16, the 9-unit sprite spans 11.5 to 20.5. The centre of pixel 12 is one unit in,
    // inside the red corner, while (5, 5), which the panel covered before, is background again.
    EXPECT_EQ(cam.At(12, 12), Color32(255, 0, 0, 255));
    EXPECT_EQ(cam.At(16, 16), Color32(0, 0, 255, 255));
    EXPECT_EQ(cam.At(5, 5), Color32(0, 0, 0, 255));
}

TEST_F(SceneDrawingTest, SpriteMasksShowSpritesOnlyInsideThem) {
    PixelCamera cam;
    // One texel at 1/8 pixel per unit gives 8 units, so around (8, 8) the mask covers 4 to 12.
    auto white = Sprite::Create(Texture::White(), Rect(0, 0, 1, 1), {0.5f, 0.5f}, 1.0f / 8);  // 8x8 units
    Node* maskNode = Node::Create("Mask");
    maskNode->transform().setPosition({8, 8, 0});
    maskNode->AddComponent<SpriteMask>()->sprite = white;
    Node* big = Node::Create("Masked");
    big->transform().setPosition({16, 16, 0});
    auto* sr = big->AddComponent<SpriteRenderer>();
    // The same texel at 1/32 pixel per unit fills the whole 32x32 view, so only the mask decides
    // which pixels turn white.
    sr->sprite = Sprite::Create(Texture::White(), Rect(0, 0, 1, 1), {0.5f, 0.5f}, 1.0f / 32);
    sr->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    cam.camera->Render();
    EXPECT_EQ(cam.At(8, 8), Color32(255, 255, 255, 255));
    EXPECT_EQ(cam.At(24, 24), Color32(0, 0, 0, 255));
    sr->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
    cam.camera->Render();
    EXPECT_EQ(cam.At(8, 8), Color32(0, 0, 0, 255));
    EXPECT_EQ(cam.At(24, 24), Color32(255, 255, 255, 255));
}

TEST_F(SceneDrawingTest, CamerasConvertBetweenScreenAndWorld) {
    Node* n = Node::Create("Camera");
    n->transform().setPosition({0, 0, -10});
    auto* cam = n->AddComponent<Camera>();
    cam->targetTexture = RenderTarget::Create(200, 100);
    // The angle is vertical: at distance 10 half the height is 10 * tan(45°) = 10 units, and the
    // 2:1 target makes half the width 20.
    cam->fieldOfView = 90;
    // The centre of the screen lies on the view axis; the top edge at 45 degrees.
    Vector3 w = cam->ScreenToWorldPoint({100, 50, 10});
    EXPECT_TRUE(w.Approximately({0, 0, 0}, 1e-4f)) << w.ToString();
    Vector3 top = cam->ScreenToWorldPoint({100, 100, 10});
    EXPECT_NEAR(top.y, 10, 1e-3f);
    // x 5 of a half width of 20 is a quarter of the way from centre to edge: 100 + 0.25 * 100 =
    // 125. The z returned is the distance along the view, from -10 to 0.
    Vector3 s = cam->WorldToScreenPoint({5, 0, 0});
    EXPECT_NEAR(s.x, 125, 1e-3f);
    EXPECT_NEAR(s.z, 10, 1e-4f);
    Ray r = cam->ScreenPointToRay({100, 100});
    EXPECT_NEAR(r.direction.y, std::sqrt(0.5f), 1e-3f);

    cam->orthographic = true;
    cam->pixelPerfect = true;
    // Now one unit is one pixel: the top right corner lies 100 and 50 units from the centre, and
    // depth 5 from z -10 gives -5.
    Vector3 o = cam->ScreenToWorldPoint({200, 100, 5});
    EXPECT_TRUE(o.Approximately({100, 50, -5}, 1e-3f)) << o.ToString();
}

TEST_F(SceneDrawingTest, FramesDrawCamerasByDepthAndScreenshotsArePng) {
    Node* a = Node::Create("Back");
    auto* back = a->AddComponent<Camera>();
    back->backgroundColor = Color(1, 0, 0, 1);
    back->depth = 0;
    Node* b = Node::Create("Front");
    auto* front = b->AddComponent<Camera>();
    front->backgroundColor = Color(0, 1, 0, 1);
    // The back camera fills the whole screen, so the green half survives only if the higher depth
    // is drawn later.
    front->depth = 1;
    front->rect = Rect(0.5f, 0, 0.5f, 1);  // the right half
    EXPECT_EQ(Camera::main(), back);
    Graphics::RenderFrame(64, 64);
    EXPECT_FALSE(Graphics::isDirty());
    TempFolder dir;
    std::string path = (dir.path() / "shot.png").string();
    ASSERT_TRUE(Graphics::Screenshot(path));
    // Loading the file again checks the written picture itself, including that left and right are
    // kept.
    auto shot = Texture::Load(path);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 64);
    EXPECT_EQ(shot->GetPixel32(10, 10), Color32(255, 0, 0, 255));
    EXPECT_EQ(shot->GetPixel32(50, 10), Color32(0, 255, 0, 255));
}

TEST_F(SceneDrawingTest, PerspectiveCamerasDrawMeshesWithDepthAndLayers) {
    Node* camNode = Node::Create("Camera");
    auto* cam = camNode->AddComponent<Camera>();
    cam->targetTexture = RenderTarget::Create(32, 32, 24);
    cam->backgroundColor = Color(0, 0, 0, 1);
    auto quad = [&](const char* name, float z, float size, Color c, int layer) {
        Node* n = Node::Create(name);
        n->transform().setPosition({0, 0, z});
        n->setLayer(layer);
        auto* mr = n->AddComponent<MeshRenderer>();
        mr->mesh = Mesh::Quad({size, size});
        auto m = Material::Create(Shader::Find("Unlit/Color"));
        m->setColor(c);
        mr->setSharedMaterial(m);
        return mr;
    };
    // Seen from the origin, the far quad spans about 11 pixels around the centre, the near one 5.
    quad("Far", 20, 8, Color(1, 0, 0, 1), 0);
    quad("Near", 10, 2, Color(0, 1, 0, 1), 3);
    cam->Render();
    auto px = [&](int x, int y) { return cam->targetTexture->ToTexture()->GetPixel32(x, y); };
    EXPECT_EQ(px(16, 16), Color32(0, 255, 0, 255));
    // The near quad covers roughly x 13 to 19 and the far one x 10 to 22, so column 12 belongs to
    // the far quad alone.
    EXPECT_EQ(px(12, 16), Color32(255, 0, 0, 255)) << "the far quad shows around the near one";
    EXPECT_EQ(px(1, 1), Color32(0, 0, 0, 255));
    // Clears only the bit of layer 3, which holds the near quad; the far one on layer 0 then shows
    // through at the centre.
    cam->cullingMask = ~(1u << 3);
    cam->Render();
    EXPECT_EQ(px(16, 16), Color32(255, 0, 0, 255)) << "a layer outside the mask is not drawn";
    // Turned round, the camera sees the back faces, which are culled.
    camNode->transform().setPosition({0, 0, 40});
    camNode->transform().setEulerAngles({0, 180, 0});
    // All layers are let in again, so a black centre can only come from culling: from z 40 looking
    // back, both quads are still ahead of the camera.
    cam->cullingMask = ~0u;
    cam->Render();
    EXPECT_EQ(px(16, 16), Color32(0, 0, 0, 255));
}

TEST_F(SceneDrawingTest, SmallMeshesOfOneMaterialShareADrawCallAndLookTheSame) {
    PixelCamera pc;
    auto shared = Material::Create(Shader::Find("Unlit/Transparent"));
    // A shader that reads the object matrix for more than placing the vertex keeps its own draw.
    auto wavy = Shader::Parse(R"(@shader Test/Wavy
@queue Transparent
@common
#ifdef CORVANE_VERTEX
out vec4 v_color;
#else
in vec4 v_color;
#endif
@pass Main
@vertex
void main() {
    v_color = in_Color * vec4(1.0, corvane_ObjectToWorld[3].x > 20.0 ? 1.0 : 0.0, 1.0, 1.0);
    gl_Position = corvane_MatrixVP * corvane_ObjectToWorld * vec4(in_Position, 1.0);
}
@fragment
void main() { out_Color = v_color; }
)",
                              "wavy.shader");
    auto own = Material::Create(wavy);
    auto quad = [&](const char* name, Vector3 at, Color32 colour, const Shared<Material>& material) {
        Node* n = Node::Create(name);
        n->transform().setPosition(at);
        n->transform().setLocalScale({-4, -4, 1});  // turned half round: moved on the CPU, still facing
        auto* mr = n->AddComponent<MeshRenderer>();
        auto mesh = Mesh::Quad();
        std::vector<Color32> colours(4, colour);
        // The colour sits in the vertices, not in the material, so quads of different colours can
        // still share one draw.
        mesh->setColors(std::span<const Color32>(colours));
        mr->mesh = mesh;
        mr->setSharedMaterial(material);
        return n;
    };
    // Each quad is 4 units wide, so A covers x 4 to 8, B 12 to 16 and C 20 to 24. The gap at x 10
    // must stay black, which shows that merging kept each quad at its own place.
    quad("A", {6, 6, 1}, Color32(255, 0, 0, 255), shared);
    quad("B", {14, 6, 1}, Color32(0, 255, 0, 255), shared);
    Node* c = quad("C", {22, 6, 1}, Color32(0, 0, 255, 255), shared);
    Graphics::RenderFrame(32, 32);
    EXPECT_EQ(Graphics::drawCalls(), 1);
    EXPECT_EQ(pc.At(6, 6), Color32(255, 0, 0, 255));
    EXPECT_EQ(pc.At(14, 6), Color32(0, 255, 0, 255));
    EXPECT_EQ(pc.At(22, 6), Color32(0, 0, 255, 255));
    EXPECT_EQ(pc.At(10, 6), Color32(0, 0, 0, 255));

    c->GetComponent<MeshRenderer>()->setSharedMaterial(own);
    // D stands at x 6, not beyond 20, so the shader multiplies its green by 0 and white comes out
    // as (255, 0, 255).
    quad("D", {6, 14, 1}, Color32(255, 255, 255, 255), own);
    Graphics::RenderFrame(32, 32);
    // A and B still merge into one call, while C and D take one each although they share a
    // material: 1 + 1 + 1 = 3. The count is for the last frame, not added to the 1 before.
    EXPECT_EQ(Graphics::drawCalls(), 3);
    EXPECT_EQ(pc.At(22, 6), Color32(0, 0, 255, 255)) << "placed right of x 20, the object matrix says so";
    EXPECT_EQ(pc.At(6, 14), Color32(255, 0, 255, 255));
}

TEST_F(SceneDrawingTest, TemporaryTargetsAreReusedAfterRelease) {
    auto a = RenderTarget::GetTemporary(16, 16, 0, TextureFormat::RGBA32, FilterMode::Point);
    // The first target is still in use, so an equal request must get another object.
    auto b = RenderTarget::GetTemporary(16, 16);
    EXPECT_NE(a.get(), b.get());
    RenderTarget::ReleaseTemporary(a);
    auto c = RenderTarget::GetTemporary(16, 16);
    EXPECT_EQ(a.get(), c.get());
    // The reused target was made with point filtering, so the filter has to be set again for every
    // request, not carried over from the previous user.
    EXPECT_EQ(c->texture()->filterMode(), FilterMode::Bilinear);
    EXPECT_TRUE(RenderTarget::SupportsFormat(TextureFormat::RGHalf));
}

TEST_F(SceneDrawingTest, ScreenOutsideEveryViewportIsClearedToBlack) {
    Node* n = Node::Create("Left");
    auto* cam = n->AddComponent<Camera>();
    cam->backgroundColor = Color(1, 1, 1, 1);
    cam->rect = Rect(0, 0, 0.5f, 1);
    Graphics::RenderFrame(64, 64);
    cam->rect = Rect(0, 0, 0.25f, 1);  // the camera shrinks: the strip it left must not keep white
    Graphics::RenderFrame(64, 64);
    auto shot = Graphics::screenTarget()->ToTexture();
    EXPECT_EQ(shot->GetPixel32(8, 8), Color32(255, 255, 255, 255));
    // Column 24 was white in the first frame, when the viewport reached x 32. Now it ends at 16,
    // and the camera's own clear no longer touches this strip.
    EXPECT_EQ(shot->GetPixel32(24, 8), Color32(0, 0, 0, 255)) << cam->pixelRect().ToString();
}

TEST_F(SceneDrawingTest, AGoneTargetLeavesNoDanglingTexture) {
    auto rt = RenderTarget::Create(4, 4);
    Shared<Texture> kept = rt->texture();
    EXPECT_NE(kept->Bind(), 0u);
    rt.reset();
    // Holding the texture keeps the object alive but not the storage, which goes with the target.
    // Bind then gives 0 instead of a name that no longer exists.
    EXPECT_EQ(kept->Bind(), 0u);
}

TEST_F(SceneDrawingTest, MeshesUnderACanvasAreLeftToTheCanvas) {
    // Looked up by name at run time, so this test needs no canvas header. The type must be
    // registered, or the test stops here.
    const TypeInfo* canvasType = TypeInfo::Find("Canvas");
    ASSERT_TRUE(canvasType);
    Node* camNode = Node::Create("Camera");
    auto* cam = camNode->AddComponent<Camera>();
    cam->targetTexture = RenderTarget::Create(8, 8, 24);
    cam->backgroundColor = Color(0, 0, 0, 1);
    Node* ui = Node::Create("UI");
    Node* n = Node::Create("Mesh", ui);
    n->transform().setPosition({0, 0, 5});
    auto* mr = n->AddComponent<MeshRenderer>();
    mr->mesh = Mesh::Quad({10, 10});
    mr->setSharedMaterial(Material::Create(Shader::Find("Unlit/Color")));
    cam->Render();
    EXPECT_EQ(cam->targetTexture->ToTexture()->GetPixel32(4, 4), Color32(255, 255, 255, 255));
    // The canvas goes on the parent, not on the mesh's own node, so the renderer has to look up
    // through its ancestors. The render before this shows that the quad was visible without it.
    ui->AddComponent(*canvasType);
    cam->Render();
    EXPECT_EQ(cam->targetTexture->ToTexture()->GetPixel32(4, 4), Color32(0, 0, 0, 255));
}

TEST_F(SceneDrawingTest, EachRendererCopiesAllItsMaterialsOnce) {
    auto shader = Shader::Find("Unlit/Color");
    auto a = Material::Create(shader), b = Material::Create(shader);
    Node* n1 = Node::Create("One");
    Node* n2 = Node::Create("Two");
    auto* r1 = n1->AddComponent<MeshRenderer>();
    auto* r2 = n2->AddComponent<MeshRenderer>();
    r1->sharedMaterials = {a, b};
    r2->sharedMaterials = {a, b};
    const auto& own = r1->materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], a);
    EXPECT_NE(own[1], b);
    // own is a reference into the renderer, so the copies are held here by themselves to compare
    // with what later calls return.
    Shared<Material> first = own[0], second = own[1];
    EXPECT_EQ(r1->materials()[1], second);  // copied once
    EXPECT_EQ(r1->material(), first);       // the first copy is the same one
    own[1]->setColor(Color(1, 0, 0, 1));
    EXPECT_EQ(b->color(), Color::white());  // the shared one and the other renderer keep theirs
    EXPECT_EQ(r2->sharedMaterials[1], b);
    // A shared material put in place is copied again when asked for.
    r1->sharedMaterials[1] = b;
    // The copy made earlier does not stand in for the new entry: each slot is checked again on
    // every request.
    EXPECT_NE(r1->materials()[1], b);
}

TEST(Mesh, NormalsAndTangentsFollowTheVertexCount) {
    auto m = Mesh::Quad();
    std::vector<Vector3> n(4, Vector3{0, 0, -1});
    std::vector<Vector4> t(4, Vector4{1, 0, 0, 1});
    m->setNormals(n);
    m->setTangents(t);
    EXPECT_EQ(m->normals().size(), 4u);
    EXPECT_EQ(m->tangents()[2], (Vector4{1, 0, 0, 1}));
    // Three entries do not fit the quad's four vertices, so they are refused as normals. As
    // positions they are accepted, since positions set the count the other arrays must follow.
    std::vector<Vector3> three(3);
    EXPECT_THROW(m->setNormals(three), ArgumentException);
    // New positions of another count drop what no longer fits.
    m->setVertices(three);
    EXPECT_TRUE(m->normals().empty());
    EXPECT_TRUE(m->tangents().empty());
}
