/*
 * Draws small shapes into off-screen targets and compares single pixels with colours worked out by
 * hand. Meshes go straight to Graphics::DrawMesh with a material, while batched quads are recorded
 * in a DrawList between BeginGroup and EndGroup and reach the target only when Batcher::Execute
 * runs. The active target and the matrix stack are state shared by all drawing calls, so a push
 * needs its pop and a test must not leave its target active. Target ties both to a scope; the
 * atlas test does the same steps by hand. RenderTest supplies the GL context they need.
 */
#include <gtest/gtest.h>

#include "RenderTestHost.h"
#include "engine/base/Exception.h"
#include "engine/render/DrawList.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace {
Shared<Material> Unlit(const char* shader, Color c) {
    auto s = Shader::Find(shader);
    EXPECT_TRUE(s);
    auto m = Material::Create(s);
    m->setColor(c);
    return m;
}

// A quad from (x0, y0) to (x1, y1) at depth z, wound to face the viewer (or away when flipped).
Shared<Mesh> QuadMesh(float x0, float y0, float x1, float y1, float z, bool away = false) {
    auto m = Mesh::Create();
    Vector3 v[] = {{x0, y0, z}, {x0, y1, z}, {x1, y1, z}, {x1, y0, z}};
    m->setVertices(v);
    // With y up, 0, 1, 2 runs bottom left, top left, top right, which is clockwise and counts as
    // the front. Swapping the last two indices of each triangle reverses the winding without
    // moving a vertex.
    std::vector<uint32_t> front{0, 1, 2, 0, 2, 3}, back{0, 2, 1, 0, 3, 2};
    m->setTriangles(away ? back : front);
    return m;
}

// Scope guard for drawing. While it lives, draws land in its own target, one unit per pixel with y
// up, and pixels nothing has touched read opaque blue. The destructor leaves no target active
// instead of restoring an earlier one, so two of these must not overlap.
struct Target {
    Shared<RenderTarget> rt;
    explicit Target(int w = 32, int h = 32, int depth = 24) : rt(RenderTarget::Create(w, h, depth)) {
        RenderTarget::SetActive(rt);
        Graphics::Clear(true, true, Color(0, 0, 1, 1));
        Graphics::PushPixelMatrix(w, h, false);
    }
    ~Target() {
        Graphics::PopMatrix();
        RenderTarget::SetActive(nullptr);
    }
    // Copies the whole target back on every call, so it shows what has been drawn up to that
    // moment and can be used between two draws. Row 0 is the bottom row.
    Color32 At(int x, int y) const {
        auto t = rt->ToTexture();
        return t->GetPixel32(x, y);
    }
};
}  // namespace

TEST_F(RenderTest, TriangleIsDrawnAndReadBackAndBackFacesAreCulled) {
    Target t;
    auto red = Unlit("Unlit/Color", Color(1, 0, 0, 1));
    auto tri = Mesh::Create();
    Vector3 v[] = {{4, 4, 0}, {16, 28, 0}, {28, 4, 0}};
    tri->setVertices(v);
    uint32_t idx[] = {0, 1, 2};
    tri->setTriangles(idx);
    Graphics::DrawMesh(*tri, Matrix4x4(), *red);
    // At row 10 the slanted sides lie near x 7 and x 25, so x 16 is well inside. The point (2, 30)
    // is above the tip at y 28 and keeps the clear colour.
    EXPECT_EQ(t.At(16, 10), Color32(255, 0, 0, 255));
    EXPECT_EQ(t.At(2, 30), Color32(0, 0, 255, 255));

    auto away = QuadMesh(0, 0, 32, 32, 0, true);
    auto green = Unlit("Unlit/Color", Color(0, 1, 0, 1));
    // This quad covers the whole target, so (2, 30) would turn green if culling let it through.
    Graphics::DrawMesh(*away, Matrix4x4(), *green);
    EXPECT_EQ(t.At(2, 30), Color32(0, 0, 255, 255)) << "a back face was drawn";
}

TEST_F(RenderTest, TransparentMaterialsBlendOverWhatIsThere) {
    Target t;
    auto half = Unlit("Unlit/Transparent", Color(1, 0, 0, 0.5f));
    auto q = QuadMesh(0, 0, 32, 32, 0);
    Graphics::DrawMesh(*q, Matrix4x4(), *half);
    Color32 c = t.At(10, 10);
    // Half of red over half of the blue background: 255 * 0.5 = 127.5 in both channels, with 2
    // either way for rounding.
    EXPECT_NEAR(c.r, 128, 2);
    EXPECT_EQ(c.g, 0);
    EXPECT_NEAR(c.b, 127, 2);
}

TEST_F(RenderTest, DepthTestKeepsTheNearerSurface) {
    Target t;
    auto near = QuadMesh(0, 0, 32, 32, 1), far = QuadMesh(0, 0, 32, 32, 5);
    auto green = Unlit("Unlit/Color", Color(0, 1, 0, 1)), red = Unlit("Unlit/Color", Color(1, 0, 0, 1));
    // The nearer quad goes first, so draw order alone would leave red on top. Green survives only
    // because the far quad fails the depth test.
    Graphics::DrawMesh(*near, Matrix4x4(), *green);
    Graphics::DrawMesh(*far, Matrix4x4(), *red);
    EXPECT_EQ(t.At(16, 16), Color32(0, 255, 0, 255));
    // Switched off by the material, the later draw wins.
    red->zTest = CompareFunc::Always;
    Graphics::DrawMesh(*far, Matrix4x4(), *red);
    EXPECT_EQ(t.At(16, 16), Color32(255, 0, 0, 255));
}

TEST_F(RenderTest, VertexColoursAndTexturesReachThePixels) {
    Target t;
    auto tex = Texture::Create(2, 1);
    tex->SetPixel(0, 0, Color32(255, 0, 0, 255));
    tex->SetPixel(1, 0, Color32(0, 255, 0, 255));
    // Point sampling takes one texel unmixed: x 4 gives u of about 0.14, the red texel, and x 28
    // about 0.89, the green one.
    tex->setFilterMode(FilterMode::Point);
    tex->Apply();
    auto m = Unlit("Unlit/Texture", Color::white());
    m->setMainTexture(tex);
    auto q = QuadMesh(0, 0, 32, 32, 0);
    Vector2 uv[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    q->setUV(0, uv);
    // The vertex colour multiplies the texel, so a full channel comes out as 255 * 128 / 255 = 128
    // and an empty one stays 0.
    Color32 grey(128, 128, 128, 255);
    Color32 cols[] = {grey, grey, grey, grey};
    q->setColors(std::span<const Color32>(cols));
    Graphics::DrawMesh(*q, Matrix4x4(), *m);
    EXPECT_NEAR(t.At(4, 16).r, 128, 1);
    EXPECT_EQ(t.At(4, 16).g, 0);
    EXPECT_NEAR(t.At(28, 16).g, 128, 1);
}

TEST_F(RenderTest, BatchingMergesEqualStatesAndSortsGroups) {
    Target t;
    auto white = Texture::White();
    auto other = Texture::Create(1, 1);
    other->SetPixel(0, 0, Color32(255, 0, 0, 255));
    DrawList list;
    DrawState a, b;
    // The states are given raw pointers, so white and other must stay in scope until Execute has
    // run.
    a.texture = white.get();
    b.texture = other.get();
    // Group 1 (order 1) is drawn after group 0 (order 0) whatever the submission order.
    list.BeginGroup(3000, 1, 0);
    for (int i = 0; i < 100; ++i) {
        DrawVertex* v = list.AddQuads(a, 1);
        Color32 c(0, 255, 0, 255);
        v[0] = {{0, 0, 0}, c, {0, 0}}, v[1] = {{0, 16, 0}, c, {0, 1}};
        v[2] = {{16, 16, 0}, c, {1, 1}}, v[3] = {{16, 0, 0}, c, {1, 0}};
    }
    list.EndGroup();
    list.BeginGroup(3000, 0, 0);
    DrawVertex* v = list.AddQuads(b, 1);
    Color32 c(255, 255, 255, 255);
    v[0] = {{0, 0, 0}, c, {0, 0}}, v[1] = {{0, 32, 0}, c, {0, 1}};
    v[2] = {{32, 32, 0}, c, {1, 1}}, v[3] = {{32, 0, 0}, c, {1, 0}};
    list.EndGroup();
    // The result holds submission indices: the group submitted second has order 0 and comes first.
    ASSERT_EQ(list.SortedGroups(), (std::vector<uint32_t>{1, 0}));
    // Resetting here makes the count cover this Execute alone: the 100 quads of equal state merge
    // into one call and the other texture needs a second.
    Batcher::ResetCounters();
    Graphics::PushPixelMatrix(32, 32, false);
    Batcher::Execute(list, Matrix4x4::Ortho(0, 32, 0, 32, -10, 10) * Matrix4x4::Scale({1, 1, -1}), Rect(0, 0, 32, 32));
    Graphics::PopMatrix();
    EXPECT_EQ(Batcher::drawCalls(), 2);
    // The red quad covers the whole target, so green at (8, 8) also proves that the small quads
    // were drawn after it.
    EXPECT_EQ(t.At(8, 8), Color32(0, 255, 0, 255));
    EXPECT_EQ(t.At(24, 24), Color32(255, 0, 0, 255));
}

TEST_F(RenderTest, ClipRectanglesAndStencilMasksCutGeometry) {
    Target t;
    DrawList list;
    auto quad = [&](const DrawState& s, float x0, float y0, float x1, float y1, Color32 c) {
        DrawVertex* v = list.AddQuads(s, 1);
        v[0] = {{x0, y0, 0}, c, {0, 0}}, v[1] = {{x0, y1, 0}, c, {0, 1}};
        v[2] = {{x1, y1, 0}, c, {1, 1}}, v[3] = {{x1, y0, 0}, c, {1, 0}};
    };
    list.BeginGroup(3000, 0, 0);
    DrawState clip;
    clip.clipped = true;
    clip.clipRect = Rect(0, 0, 8, 32);
    quad(clip, 0, 0, 32, 16, Color32(255, 0, 0, 255));  // only x < 8 survives
    // The mask is drawn like any quad but raises the stencil instead of writing colour. It has to
    // be recorded before the quad that tests for level 1, or there would be nothing to match.
    DrawState push;
    push.stencilOp = StencilOp::Push;
    push.colorWrite = false;
    quad(push, 16, 16, 24, 24, Color32(0, 0, 0, 255));  // the mask's shape
    DrawState inside;
    inside.stencilLevel = 1;
    quad(inside, 0, 16, 32, 32, Color32(0, 255, 0, 255));  // only inside the mask
    list.EndGroup();
    Batcher::Execute(list, Matrix4x4::Ortho(0, 32, 0, 32, -10, 10) * Matrix4x4::Scale({1, 1, -1}), Rect(0, 0, 32, 32));
    EXPECT_EQ(t.At(4, 8), Color32(255, 0, 0, 255));
    EXPECT_EQ(t.At(12, 8), Color32(0, 0, 255, 255));
    EXPECT_EQ(t.At(20, 20), Color32(0, 255, 0, 255));
    // This point lies within the last quad but outside the 16 to 24 square of the mask, so the
    // background remains.
    EXPECT_EQ(t.At(4, 28), Color32(0, 0, 255, 255));
}

TEST_F(RenderTest, BlitRunsAMaterialOverATarget) {
    auto src = Texture::Create(4, 4);
    // One colour throughout, so enlarging 4x4 to 8x8 gives the same value however texels are
    // sampled. Index 27 is column 3 of row 3, since 3 * 8 + 3 = 27.
    std::vector<Color32> px(16, Color32(10, 200, 30, 255));
    src->SetPixels32(px);
    src->Apply();
    auto dst = RenderTarget::Create(8, 8);
    RenderTarget::Blit(src, dst);
    auto back = dst->ReadPixels32();
    ASSERT_EQ(back.size(), 64u);
    EXPECT_EQ(back[27], Color32(10, 200, 30, 255));
}

TEST_F(RenderTest, ATargetCopiesAnothersColourTexelForTexel) {
    auto picture = Texture::Create(4, 2);
    std::vector<Color32> px;
    for (uint8_t i = 0; i < 8; ++i)
        px.push_back({uint8_t(i * 30), uint8_t(255 - i * 7), uint8_t(i * 11 + 3), uint8_t(i * 36)});
    picture->SetPixels32(px);
    picture->Apply();
    auto source = RenderTarget::Create(4, 2);
    RenderTarget::Blit(picture, source);
    // The copy is compared with what the source target really holds, not with px, so any change
    // made by the blit cannot affect the result.
    const std::vector<Color32> drawn = source->ReadPixels32();
    Target drawing(4, 2, 0);
    drawing.rt->CopyColorFrom(*source);
    EXPECT_EQ(drawing.rt->ReadPixels32(), drawn);
    EXPECT_EQ(RenderTarget::active(), drawing.rt) << "the active target stays";
    // Both sizes hold eight texels, so this shows that width and height must match, not just the
    // total.
    EXPECT_THROW(drawing.rt->CopyColorFrom(*RenderTarget::Create(2, 4)), ArgumentException);
}

TEST_F(RenderTest, PixelProjectionFromTheTopDrawsTexturesWhereAtlasesExpect) {
    // The atlas path: a target, a y-down pixel projection, a texture drawn into a rectangle,
    // the pixels read back into a texture.
    auto rt = RenderTarget::Create(4, 2);
    RenderTarget::SetActive(rt);
    Graphics::Clear(false, true, Color::clear());
    Graphics::PushPixelMatrix(4, 2, true);
    auto red = Texture::Create(1, 1);
    red->SetPixel(0, 0, Color32(255, 0, 0, 255));
    red->Apply(false, true);
    EXPECT_FALSE(red->isReadable());
    Graphics::DrawTexture(Rect(0, 0, 2, 1), red);  // the top-left quarter
    Graphics::PopMatrix();
    auto back = Texture::Create(4, 2);
    rt->ReadPixels(Rect(0, 0, 4, 2), *back, 0, 0);
    back->Apply(false, false);
    RenderTarget::SetActive(nullptr);
    EXPECT_EQ(back->GetPixel32(0, 1), Color32(255, 0, 0, 255));  // row 1 is the top row
    EXPECT_EQ(back->GetPixel32(1, 1), Color32(255, 0, 0, 255));
    EXPECT_EQ(back->GetPixel32(0, 0), Color32(0, 0, 0, 0));
    EXPECT_EQ(back->GetPixel32(2, 1), Color32(0, 0, 0, 0));
    // Five columns asked of a target four wide: a rectangle past the edge throws instead of being
    // cut down.
    EXPECT_THROW(rt->ReadPixels(Rect(0, 0, 5, 2), *back, 0, 0), ArgumentException);
    // Whole rows land at the row asked for and leave the others; a narrower block leaves the rest of its rows.
    auto tall = Texture::Create(4, 3);
    tall->SetPixel(0, 0, Color32(0, 255, 0, 255));
    tall->SetPixel(3, 1, Color32(0, 0, 255, 255));
    RenderTarget::SetActive(rt);
    // Row 1 of the target is its top row: two red pixels, then two clear ones. All four land in
    // row 2 of tall, and the next call puts only the red pair in row 1, so the blue at (3, 1)
    // stays.
    rt->ReadPixels(Rect(0, 1, 4, 1), *tall, 0, 2);
    rt->ReadPixels(Rect(0, 1, 2, 1), *tall, 0, 1);
    RenderTarget::SetActive(nullptr);
    EXPECT_EQ(tall->GetPixel32(0, 2), Color32(255, 0, 0, 255));
    EXPECT_EQ(tall->GetPixel32(2, 2), Color32(0, 0, 0, 0));
    EXPECT_EQ(tall->GetPixel32(1, 1), Color32(255, 0, 0, 255));
    EXPECT_EQ(tall->GetPixel32(3, 1), Color32(0, 0, 255, 255));
    EXPECT_EQ(tall->GetPixel32(0, 0), Color32(0, 255, 0, 255));
}

TEST_F(RenderTest, MipMappedTexturesAverageWhenMinified) {
    // A checkerboard of black and white shrunk to a pixel reads as grey with mip maps.
    auto tex = Texture::Create(16, 16, TextureFormat::RGBA32, true);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            tex->SetPixel(x, y, (x + y) % 2 ? Color32(255, 255, 255, 255) : Color32(0, 0, 0, 255));
    tex->setFilterMode(FilterMode::Trilinear);
    tex->Apply();
    // Sixteen texels fall on one pixel each way, and log2(16) = 4 picks the 1x1 level. Every 2x2
    // block of the board holds two white and two black texels, so the levels below full size are
    // already grey near 127.5.
    Target t(2, 2, 0);
    Graphics::DrawTexture(Rect(0, 0, 1, 1), tex);
    EXPECT_NEAR(t.At(0, 0).r, 128, 8);
}
