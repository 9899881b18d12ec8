// The UI drawn for real through the offscreen GL context: batching, masks and text.
#include <cstdlib>

#include "UiTestKit.h"
#include "engine/host/EngineLoop.h"
#include "engine/host/Host.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UITextureAtlas.h"
#include "support/Testing.h"

namespace {
class DrawingTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (host()) return;
        host() = new Host();
        HostOptions o;
        o.headless = true;
        o.width = 400;
        o.height = 300;
        ASSERT_TRUE(host()->Start(o)) << "no offscreen GL ES 3 context";
    }
    static Host*& host() {
        static Host* h = nullptr;
        return h;
    }
    void SetUp() override {
        host()->SetSize(400, 300);
        root = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        canvas = root->AddComponent<Canvas>();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
    }
    RectTransform* Box(const char* name, Node* parent, Vector2 size, Vector2 at) {
        Node* n = Node::Create(name, parent ? parent : root, &RectTransform::StaticType());
        auto* rt = n->transformAs<RectTransform>();
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(at);
        return rt;
    }
    /// Draws a frame and reads it back; pixel (x, y) from the bottom-left.
    Shared<Texture> Draw() {
        EngineLoop::instance().RequestRedraw();
        EngineLoop::instance().Tick(1.0 / 60);
        TempFolder dir;
        auto path = dir / "frame.png";
        EXPECT_TRUE(Graphics::Screenshot(path.string()));
        if (const char* keep = std::getenv("CORVANE_KEEP_SHOTS"))
            Graphics::Screenshot(
                (std::filesystem::path(keep) /
                 (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png"))
                    .string());
        return Texture::Load(path.string());
    }
    Node* root = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(DrawingTest, ImagesInOneTextureShareADrawCall) {
    auto tex = Texture::Create(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) tex->SetPixel(x, y, Color32(255, 255, 255, 255));
    auto sprite = Sprite::Create(tex);
    for (int i = 0; i < 50; ++i) {
        auto* img = Box("Tile", nullptr, {6, 6}, {-150.0f + 6 * i, 0})->node().AddComponent<Image>();
        img->setSprite(sprite);
        img->setColor(i % 2 ? Color(0.95f, 0.71f, 0.24f) : Color(0.18f, 0.49f, 0.88f));
    }
    auto shot = Draw();
    ASSERT_TRUE(shot);
    EXPECT_EQ(canvas->batches().size(), 1u);
    Color32 c = shot->GetPixel32(200 - 150 + 1, 150);
    EXPECT_GT(c.b, 200);  // the first tile is blue
}

TEST_F(DrawingTest, SmallPicturesAndTextShareOneTextureAndLookTheSame) {
    auto picture = [](Color32 a, Color32 b) {
        auto tex = Texture::Create(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) tex->SetPixel(x, y, (x + y) % 2 ? a : b);
        return tex;
    };
    auto red = picture(Color32(255, 0, 0, 255), Color32(120, 0, 0, 255));
    auto blue = picture(Color32(0, 0, 255, 255), Color32(0, 0, 90, 128));
    auto tiled = picture(Color32(0, 255, 0, 255), Color32(0, 90, 0, 255));
    tiled->setWrapMode(WrapMode::Repeat);  // reads beyond its edges: keeps its own texture
    auto image = [&](const char* name, Vector2 at, const Shared<Texture>& tex) {
        auto* img = Box(name, nullptr, {37, 29}, at)->node().AddComponent<Image>();
        if (tex) img->setSprite(Sprite::Create(tex));
        return img;
    };
    image("Red", {-120, 60}, red);
    auto* text = Box("Text", nullptr, {200, 60}, {0, 0})->node().AddComponent<Label>();
    text->setFont(Font::Get("Quicksand Bold"));
    text->setFontSize(30);
    text->setText("Batch");
    image("Blue", {120, 60}, blue);
    image("Plain", {0, -80}, nullptr);  // white
    auto shared = Draw();
    ASSERT_TRUE(shared);
    EXPECT_EQ(canvas->batches().size(), 1u);

    UITextureAtlas::enabled = false;
    canvas->SetDirty();
    auto alone = Draw();
    UITextureAtlas::enabled = true;
    ASSERT_TRUE(alone);
    EXPECT_EQ(canvas->batches().size(), 4u);
    int differing = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) differing += shared->GetPixel32(x, y) != alone->GetPixel32(x, y);
    EXPECT_EQ(differing, 0);

    // A changed picture is copied again; a wrapping one stays apart.
    red->SetPixels32(std::vector<Color32>(64, Color32(255, 255, 0, 255)));
    image("Tiled", {-120, -80}, tiled);
    canvas->SetDirty();
    auto changed = Draw();
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->GetPixel32(200 - 120, 150 + 60), Color32(255, 255, 0, 255));
    EXPECT_EQ(canvas->batches().size(), 2u);
}

TEST_F(DrawingTest, RectMaskClipsChildrenAndTextIsDrawn) {
    RectTransform* frame = Box("Frame", nullptr, {100, 100}, {0, 0});
    frame->node().AddComponent<RectMask>();
    auto* inner = Box("Inner", &frame->node(), {300, 300}, {0, 0})->node().AddComponent<Image>();
    inner->setColor(Color(0.18f, 0.66f, 0.4f));
    RectTransform* textBox = Box("Text", nullptr, {380, 60}, {0, 110});
    auto* label = textBox->node().AddComponent<Label>();
    label->setFont(Font::Get("Quicksand Bold"));
    label->setFontSize(40);
    label->setText("Corvane <color=#F2B63D>gold</color>");
    label->setAlignment(TextAlign::Center);
    label->setEffectPreset("Shadow");
    auto shot = Draw();
    ASSERT_TRUE(shot);
    EXPECT_GT(shot->GetPixel32(200, 150).g, 150);      // inside the mask
    EXPECT_LT(shot->GetPixel32(200, 150 + 80).g, 60);  // clipped away
    // Some pixels of the text line are white and some are gold.
    int white = 0, gold = 0;
    for (int x = 10; x < 390; ++x)
        for (int y = 240; y < 290; ++y) {
            Color32 p = shot->GetPixel32(x, y);
            if (p.r > 230 && p.g > 230 && p.b > 230) ++white;
            if (p.r > 220 && p.g > 150 && p.g < 200 && p.b < 100) ++gold;
        }
    EXPECT_GT(white, 50);
    EXPECT_GT(gold, 20);
}

TEST_F(DrawingTest, StencilMaskFillsAndTextEffects) {
    // A mask shaped as a half-filled pie over a larger square: only the pie's half shows.
    RectTransform* disc = Box("Disc", nullptr, {120, 120}, {-110, -40});
    auto* discImage = disc->node().AddComponent<Image>();
    discImage->setType(ImageType::Filled);
    discImage->setFillMethod(FillMethod::Radial360);
    discImage->setFillOrigin(2);
    discImage->setFillAmount(0.5f);  // the right half
    disc->node().AddComponent<Mask>()->showMaskGraphic = false;
    Box("Inside", &disc->node(), {200, 200}, {0, 0})
        ->node()
        .AddComponent<Image>()
        ->setColor(Color(0.85f, 0.28f, 0.23f));
    // A three-quarter clockwise fill from the top.
    RectTransform* pie = Box("Pie", nullptr, {120, 120}, {60, -40});
    auto* pieImage = pie->node().AddComponent<Image>();
    pieImage->setType(ImageType::Filled);
    pieImage->setFillOrigin(2);
    pieImage->setFillAmount(0.75f);
    pieImage->setColor(Color(0.95f, 0.71f, 0.24f));
    RectTransform* textBox = Box("Text", nullptr, {380, 80}, {0, 95});
    auto* label = textBox->node().AddComponent<Label>();
    label->setFontSize(30);
    label->setText("<i>Italic</i>, <u>underlined</u> and <b>bold</b> with an outline \u2663");
    label->setEffectPreset("Outline");
    label->setAlignment(TextAlign::Center);
    auto shot = Draw();
    ASSERT_TRUE(shot);
    Vector2 discCentre{200 - 110, 150 - 40};
    EXPECT_GT(shot->GetPixel32(int(discCentre.x) + 30, int(discCentre.y)).r, 180);      // inside the pie
    EXPECT_LT(shot->GetPixel32(int(discCentre.x) - 30, int(discCentre.y)).r, 40);       // masked away
    EXPECT_LT(shot->GetPixel32(int(discCentre.x) + 30, int(discCentre.y) + 75).r, 40);  // beyond the mask
    Vector2 pieCentre{200 + 60, 150 - 40};
    EXPECT_GT(shot->GetPixel32(int(pieCentre.x) + 30, int(pieCentre.y) + 10).r, 180);  // upper right: filled
    EXPECT_LT(shot->GetPixel32(int(pieCentre.x) - 30, int(pieCentre.y) + 10).r, 40);  // upper left: the missing quarter
}
// A mask whose picture is a disc clips its children to the disc, not to its square: the corners of
// the square stay as they were, drawn or not.
TEST_F(DrawingTest, AStencilMaskTakesTheShapeOfItsPicture) {
    auto disc = Texture::Create(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float dx = x + 0.5f - 16, dy = y + 0.5f - 16;
            disc->SetPixel(x, y, Color32(255, 255, 255, dx * dx + dy * dy < 15 * 15 ? 255 : 0));
        }
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "mask drawn" : "mask hidden");
        RectTransform* frame = Box("Frame", nullptr, {120, 120}, {0, 0});
        auto* image = frame->node().AddComponent<Image>();
        image->setSprite(Sprite::Create(disc));
        image->setColor(Color(0.18f, 0.49f, 0.88f));
        frame->node().AddComponent<Mask>()->showMaskGraphic = shown;
        Box("Inside", &frame->node(), {200, 200}, {0, 0})
            ->node()
            .AddComponent<Image>()
            ->setColor(Color(0.85f, 0.28f, 0.23f));
        auto shot = Draw();
        ASSERT_TRUE(shot);
        EXPECT_GT(shot->GetPixel32(200, 150).r, 180);  // the disc's middle shows the child
        for (Vector2Int corner : {Vector2Int(200 - 55, 150 - 55), Vector2Int(200 + 55, 150 + 55)}) {
            const Color32 c = shot->GetPixel32(corner.x, corner.y);
            EXPECT_LT(c.r, 40) << "a corner of the square took the child at " << corner.x << "," << corner.y;
            EXPECT_LT(c.b, 40) << "a clear corner of the mask's picture drew";
        }
        Destroy(&frame->node());
        SceneManager::instance().EndOfFrame();
    }
}
}  // namespace

// Pictures stay placed while any live canvas shows them, even one that is never rebuilt: the
// shared texture then grows only as far as the pictures in view need, and gives back the room of
// pictures that left the screen instead of growing again.
TEST_F(DrawingTest, TheSharedTextureKeepsThePicturesInViewAndGrowsOnlyForThem) {
    GlyphAtlas::Reset();
    UITextureAtlas::Reset();
    ASSERT_EQ(GlyphAtlas::instance().width(), GlyphAtlas::kFirstSide);
    auto picture = [](uint8_t shade) {
        auto tex = Texture::Create(400, 400);
        tex->SetPixels32(std::vector<Color32>(400 * 400, Color32(shade, 0, 0, 255)));
        return tex;
    };
    // Each on a canvas of its own, drawn once and then left alone, at its own size so that its
    // copy is whole.
    auto show = [&](const char* name, const Shared<Texture>& tex) {
        Node* n = Node::Create(name, nullptr, &RectTransform::StaticType());
        n->AddComponent<Canvas>();
        auto* img = Box("Image", n, {400, 400}, {0, 0})->node().AddComponent<Image>();
        img->setSprite(Sprite::Create(tex));
        return n;
    };
    auto ticks = [](int n) {
        for (int i = 0; i < n; ++i) EngineLoop::instance().Tick(1.0 / 60);
    };
    auto a = picture(10), b = picture(20), c = picture(30), d = picture(40);
    show("A", a);
    Node* second = show("B", b);
    ticks(3);
    const uint64_t before = UITextureAtlas::generation();
    ticks(100);
    EXPECT_EQ(UITextureAtlas::generation(), before) << "two pictures fit: nothing is packed again";

    // A third no longer fits beside them, and the other two are still in view.
    show("C", c);
    ticks(100);
    EXPECT_EQ(GlyphAtlas::instance().width(), GlyphAtlas::kFirstSide + GlyphAtlas::kGrowth) << "one step, not more";
    const uint64_t grown = UITextureAtlas::generation();
    ticks(150);
    EXPECT_EQ(UITextureAtlas::generation(), grown) << "the pictures in view stay where they are";

    // One leaves the screen and another comes: its room is taken back rather than grown into.
    Destroy(second);
    show("D", d);
    ticks(150);
    EXPECT_EQ(GlyphAtlas::instance().width(), GlyphAtlas::kFirstSide + GlyphAtlas::kGrowth);
    Rect uv;
    EXPECT_TRUE(UITextureAtlas::Find(d, uv)) << "the newcomer found room";
    const uint64_t settled = UITextureAtlas::generation();
    ticks(150);
    EXPECT_EQ(UITextureAtlas::generation(), settled);
    SceneManager::instance().Reset();
    ticks(1);
    GlyphAtlas::Reset();
    UITextureAtlas::Reset();
}

// A picture drawn at a quarter of its size is shared as a quarter-size copy; once it is drawn
// larger, even by a move that needs no rebuild, it is copied again in full.
TEST_F(DrawingTest, APictureThatGrowsOnScreenIsSharedInFullerDetail) {
    GlyphAtlas::Reset();
    UITextureAtlas::Reset();
    auto tex = Texture::Create(100, 100);
    tex->SetPixels32(std::vector<Color32>(100 * 100, Color32(0, 200, 0, 255)));
    auto* rt = Box("Image", nullptr, {25, 25}, {0, 0});
    rt->node().AddComponent<Image>()->setSprite(Sprite::Create(tex));
    auto level = [&] {
        for (const auto& p : UITextureAtlas::Placements())
            if (p.source.get() == tex.get() && p.packed) return p.level;
        return -1;
    };
    auto frame = Draw();
    EXPECT_EQ(level(), 2);
    EXPECT_EQ(frame->GetPixel32(200, 150), Color32(0, 200, 0, 255));
    rt->setLocalScale({4, 4, 1});
    frame = Draw();
    EXPECT_EQ(level(), 0);
    EXPECT_EQ(frame->GetPixel32(200 + 40, 150 + 40), Color32(0, 200, 0, 255));
    SceneManager::instance().Reset();
    EngineLoop::instance().Tick(1.0 / 60);
    GlyphAtlas::Reset();
    UITextureAtlas::Reset();
}
