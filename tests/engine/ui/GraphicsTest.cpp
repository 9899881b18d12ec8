#include <algorithm>

#include "UiTestKit.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/SpriteSheet.h"
#include "engine/ui/UITextureAtlas.h"

namespace {
/// The distinct x and y coordinates of a mesh, sorted.
std::pair<std::vector<float>, std::vector<float>> Grid(const UIMesh& m) {
    std::vector<float> xs, ys;
    for (auto& v : m.vertices) {
        xs.push_back(v.position.x);
        ys.push_back(v.position.y);
    }
    auto uniq = [](std::vector<float>& a) {
        std::sort(a.begin(), a.end());
        a.erase(std::unique(a.begin(), a.end(), [](float p, float q) { return std::fabs(p - q) < 1e-3f; }), a.end());
    };
    uniq(xs);
    uniq(ys);
    return {xs, ys};
}

TEST_F(UiTest, SlicedTiledAndAspectImagesBuildTheirQuads) {
    auto sprite = Sprite::Create(Texture::Create(30, 30), Rect{0, 0, 30, 30}, {0.5f, 0.5f}, 100, {10, 10, 10, 10});
    auto* img = Rt("Image", nullptr, {100, 50})->node().AddComponent<Image>();
    img->setSprite(sprite);

    img->setType(ImageType::Sliced);
    auto [xs, ys] = Grid(img->mesh());
    EXPECT_EQ(img->mesh().indices.size(), 9u * 6);
    EXPECT_EQ(xs, (std::vector<float>{-50, -40, 40, 50}));  // borders keep their size
    EXPECT_EQ(ys, (std::vector<float>{-25, -15, 15, 25}));
    img->setFillCenter(false);
    EXPECT_EQ(img->mesh().indices.size(), 8u * 6);

    img->setType(ImageType::Tiled);
    EXPECT_EQ(img->mesh().indices.size(), 4u * 2 * 6);  // 30-unit tiles: 4 across, 2 down, the last cut
    auto tiled = Grid(img->mesh());
    EXPECT_FLOAT_EQ(tiled.first.back(), 50);

    img->setType(ImageType::Simple);
    img->setPreserveAspect(true);
    auto simple = Grid(img->mesh());
    EXPECT_EQ(simple.first, (std::vector<float>{-25, 25}));  // a square sprite in a wide box
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->rect().size(), (Vector2{30, 30}));
    EXPECT_FLOAT_EQ(img->preferredWidth(), 30);
}

TEST_F(UiTest, FilledImagesCoverTheirShare) {
    auto* img = Rt("Bar", nullptr, {200, 20})->node().AddComponent<Image>();
    img->setType(ImageType::Filled);
    img->setFillMethod(FillMethod::Horizontal);
    img->setFillAmount(0.25f);
    auto g = Grid(img->mesh());
    EXPECT_EQ(g.first, (std::vector<float>{-100, -50}));
    img->setFillOrigin(1);
    g = Grid(img->mesh());
    EXPECT_EQ(g.first, (std::vector<float>{50, 100}));
    img->setFillAmount(7);  // clamped
    EXPECT_FLOAT_EQ(img->fillAmount(), 1);
    img->setFillAmount(0);
    EXPECT_TRUE(img->mesh().empty());

    // Radial fills cover the share of the area their angle spans.
    img->rectTransform()->setSizeDelta({100, 100});
    img->setFillMethod(FillMethod::Radial360);
    for (float amount : {0.125f, 0.5f, 0.8f}) {
        img->setFillAmount(amount);
        const UIMesh& m = img->mesh();
        float area = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            Vector3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                    c = m.vertices[m.indices[i + 2]].position;
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        EXPECT_NEAR(area, 10000 * amount, 10000 * 0.02f) << amount;
    }
}

TEST_F(UiTest, SafeAreaAnchorsInsideTheScreensSafeRectangle) {
    SafeArea::SetScreenSafeArea({0, 40, 800, 500});  // 40 px at the bottom, 60 at the top
    RectTransform* rt = Rt("Safe");
    rt->node().AddComponent<SafeArea>();
    Frame();
    EXPECT_NEAR(rt->anchorMin().y, 40.0f / 600, 1e-5f);
    EXPECT_NEAR(rt->anchorMax().y, 540.0f / 600, 1e-5f);
    auto w = rt->GetWorldCorners();
    EXPECT_NEAR(w[0].y, 40, 1e-3f);
    EXPECT_NEAR(w[2].y, 540, 1e-3f);
    SafeArea::ResetStatics();
}

TEST_F(UiTest, InlineSpritesComeFromTheNamedSheetTheLabelsOwnOrTheDefault) {
    auto sprite = [](const char* name, int w, int h) {
        auto s = Sprite::Create(Texture::Create(w, h));
        s->name = name;
        return s;
    };
    auto wide = sprite("wide", 40, 10), square = sprite("square", 10, 10), gold = sprite("club", 10, 10);
    auto def = MakeShared<SpriteSheet>();
    def->Add("Spade", square);
    SpriteSheet::Register(def);  // no name: the default sheet
    auto suitsGold = MakeShared<SpriteSheet>();
    suitsGold->name = "SuitsGold";
    suitsGold->Add("Club", gold);
    SpriteSheet::Register(suitsGold);

    auto* label = Rt("Label", nullptr, {600, 100})->node().AddComponent<Label>();
    label->setSpriteSheet(SpriteSheet::Of(wide));
    EXPECT_EQ(label->ResolveSprite("", "wide"), wide);
    EXPECT_EQ(label->ResolveSprite("", "spade"), square);  // not the label's: the default, any case
    EXPECT_EQ(label->ResolveSprite("SuitsGold", "Club"), gold);
    EXPECT_FALSE(label->ResolveSprite("SuitsGold", "wide"));  // a named sheet is the only one asked
    EXPECT_FALSE(label->ResolveSprite("../secret", "x"));
    EXPECT_FALSE(label->ResolveSprite("", "missing"));

    // Sprites keep their picture's proportions in the line.
    label->setText("<sprite name=wide>");
    label->CalculateLayoutInputHorizontal();
    float wideWidth = label->preferredWidth();
    label->setText("<sprite name=Spade>");
    label->CalculateLayoutInputHorizontal();
    EXPECT_NEAR(wideWidth, 4 * label->preferredWidth(), 1.0f);

    // The one resolver is asked first; a null answer falls through to the sheets.
    Label::SetSpriteResolver([&](std::string_view sheet, std::string_view name) -> Shared<Sprite> {
        return sheet.empty() && name == "Spade" ? wide : Shared<Sprite>();
    });
    EXPECT_EQ(label->ResolveSprite("", "Spade"), wide);
    EXPECT_EQ(label->ResolveSprite("SuitsGold", "Club"), gold);
    Label::SetSpriteResolver(nullptr);
}

TEST_F(UiTest, LabelsMeasureWrapAndRebuildOnlyWhenChanged) {
    auto* label = Rt("Label", nullptr, {300, 100})->node().AddComponent<Label>();
    label->setText("A fairly long line of text to wrap");
    label->setFontSize(40);
    EXPECT_GT(label->layout().lines().size(), 1u);
    label->CalculateLayoutInputHorizontal();
    label->CalculateLayoutInputVertical();
    EXPECT_GT(label->preferredWidth(), 300);
    EXPECT_NEAR(label->preferredHeight(), label->renderedSize().y, 0.01f);
    EXPECT_FALSE(label->raycastTarget);  // text lets taps through

    Frame();
    uint64_t v = canvas->version();
    Frame();
    EXPECT_EQ(canvas->version(), v);  // nothing changed, nothing rebuilt
    label->setText("Changed");
    Frame();
    EXPECT_GT(canvas->version(), v);
    // The same effect again leaves the text as it is drawn; another one draws it anew.
    label->setEffectPreset("Outline");
    Frame();
    v = canvas->version();
    label->setEffectPreset("Outline");
    label->setEffect(TextEffect(label->effect()));
    EXPECT_FALSE(label->verticesDirty());
    Frame();
    EXPECT_EQ(canvas->version(), v);
    TextEffect wider = label->effect();
    wider.outlineWidth += 1;
    label->setEffect(wider);
    EXPECT_TRUE(label->verticesDirty());
    Frame();
    EXPECT_GT(canvas->version(), v);
    label->setMaxVisibleCharacters(3);
    EXPECT_EQ(label->characterCount(), 7u);
}
}  // namespace

namespace {
TEST_F(UiTest, MovedGraphicsArePlacedAgainWithoutLosingTheDrawOrder) {
    // Images and text of one texture would share a batch: the order is seen between textures.
    UITextureAtlas::enabled = false;
    struct Restore {
        ~Restore() { UITextureAtlas::enabled = true; }
    } restore;
    auto* a = Rt("A", nullptr, {10, 10})->node().AddComponent<Image>();
    auto* text = Rt("Text", nullptr, {200, 50})->node().AddComponent<Label>();
    text->setText("xxxxxx");
    text->setAlignment(TextAlign::Center);
    text->setVerticalAlignment(TextVerticalAlign::Middle);
    text->rectTransform()->setAnchoredPosition({0, 200});
    auto* b = Rt("B", nullptr, {10, 10})->node().AddComponent<Image>();  // drawn after the text
    b->rectTransform()->setAnchoredPosition({100, 0});
    Frame();
    ASSERT_EQ(canvas->batches().size(), 2u);  // both images share one batch below the text
    auto xOf = [&](Graphic* g) {
        // The first vertex of the graphic's quad, found by its colour-free position.
        float best = Mathf::Infinity;
        for (auto& v : canvas->vertices())
            if (std::fabs(v.position.y - (g->transform().position().y - 5)) < 0.01f)
                best = std::min(best, v.position.x);
        return best;
    };
    EXPECT_FLOAT_EQ(xOf(a), 395);
    a->rectTransform()->setAnchoredPosition({40, 0});
    Frame();
    EXPECT_FLOAT_EQ(xOf(a), 435);  // moved in place
    EXPECT_EQ(canvas->batches().size(), 2u);
    // Moved onto the text, the last image must now draw above it: the canvas is walked again.
    b->rectTransform()->setAnchoredPosition({0, 200});
    Frame();
    EXPECT_EQ(canvas->batches().size(), 3u);
    // Re-ordered below the text, it joins the first batch again.
    b->node().SetAsFirstSibling();
    Frame();
    EXPECT_EQ(canvas->batches().size(), 2u);
}
}  // namespace

namespace {
TEST_F(UiTest, AFrameThatIsNotDrawnLeavesTheGeometryToTheNextDrawing) {
    auto* image = Rt("Image", nullptr, {100, 100})->node().AddComponent<Image>();
    Frame();
    const uint64_t built = canvas->version();
    image->rectTransform()->setAnchoredPosition({300, 0});
    Canvas::UpdateAll(1 / 60.0f, 1 / 60.0f, false);
    EXPECT_EQ(canvas->version(), built);
    // The hit test sees where the image is now, and so does one after a graphic came.
    std::vector<RaycastResult> hits;
    Canvas::RaycastGraphics({400 + 300, 300}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].node.get(), &image->node());
    auto* cover = Rt("Cover", nullptr, {50, 50})->node().AddComponent<Image>();
    cover->rectTransform()->setAnchoredPosition({300, 0});
    hits.clear();
    Canvas::RaycastGraphics({400 + 300, 300}, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].node.get(), &cover->node());
    EXPECT_EQ(canvas->version(), built) << "hit tests build no geometry";
    Canvas::RebuildDirty();
    EXPECT_GT(canvas->version(), built);
}
}  // namespace

namespace {
TEST(UITextureAtlasTest, RoomHeldByPicturesNoLongerDrawnIsHadBackWithoutChurning) {
    UITextureAtlas::Reset();
    GlyphAtlas::Reset();
    while (GlyphAtlas::instance().Grow()) {
    }
    auto big = [] { return Texture::Create(UITextureAtlas::kMaxSide - 112, UITextureAtlas::kMaxSide - 112); };
    std::vector<Shared<Texture>> first;
    Rect uv;
    for (int i = 0; i < 64; ++i) {
        auto t = big();
        if (!UITextureAtlas::Find(t, uv)) break;
        first.push_back(t);
    }
    ASSERT_GT(first.size(), 2u);
    auto late = big();
    EXPECT_FALSE(UITextureAtlas::Find(late, uv)) << "the pictures' half of the atlas is full";
    // While every packed picture is still drawn, nothing is given up.
    for (int frame = 0; frame < 200; ++frame) {
        EXPECT_FALSE(UITextureAtlas::BeginFrame());
        for (auto& t : first) UITextureAtlas::Find(t, uv);
        UITextureAtlas::Find(late, uv);
    }
    // Once the first ones are no longer drawn, the next frames pack the late one.
    first.resize(1);
    const uint64_t generation = UITextureAtlas::generation();
    bool compacted = false;
    for (int frame = 0; frame < 200 && !compacted; ++frame) {
        compacted = UITextureAtlas::BeginFrame();
        if (!compacted) UITextureAtlas::Find(late, uv);
    }
    EXPECT_TRUE(compacted);
    EXPECT_GT(UITextureAtlas::generation(), generation);
    EXPECT_TRUE(UITextureAtlas::Find(late, uv));
    EXPECT_TRUE(UITextureAtlas::Find(first[0], uv));
    UITextureAtlas::Reset();
    GlyphAtlas::Reset();
}
}  // namespace

namespace {
TEST(UITextureAtlasTest, PicturesThatFindNoRoomGrowTheAtlasStepByStepUpToItsLargestSide) {
    UITextureAtlas::Reset();
    GlyphAtlas::Reset();
    auto& glyphs = GlyphAtlas::instance();
    ASSERT_EQ(glyphs.width(), GlyphAtlas::kFirstSide);
    std::vector<Shared<Texture>> pictures;
    for (int i = 0; i < 80; ++i) pictures.push_back(Texture::Create(200, 200));
    // Each frame draws them all; those without room keep their own texture for that frame.
    auto frame = [&] {
        bool rebuilt = UITextureAtlas::BeginFrame();
        int packed = 0;
        Rect uv;
        for (auto& t : pictures) packed += UITextureAtlas::Find(t, uv);
        return std::pair(rebuilt, packed);
    };
    std::vector<int> sides{glyphs.width()};
    std::vector<int> packed{frame().second};
    for (int i = 0; i < 8; ++i) {
        auto [rebuilt, count] = frame();
        // Before each step the pictures look again, in case they could stand across the shelves' ends.
        if (rebuilt && GlyphAtlas::instance().width() != sides.back())
            sides.push_back(GlyphAtlas::instance().width()), packed.push_back(count);
    }
    // A step at a time while every picture is in use: the atlas never shrinks.
    std::vector<int> steps;
    for (int side = GlyphAtlas::kFirstSide; side < GlyphAtlas::kLargestSide; side += GlyphAtlas::kGrowth)
        steps.push_back(side);
    steps.push_back(GlyphAtlas::kLargestSide);
    EXPECT_EQ(sides, steps);
    ASSERT_EQ(packed.size(), steps.size());
    for (size_t i = 1; i < packed.size(); ++i) EXPECT_LT(packed[i - 1], packed[i]) << "step " << i;
    EXPECT_LT(packed.back(), 80) << "still full at the largest side: nothing more happens";
    EXPECT_FALSE(frame().first);
    UITextureAtlas::Reset();
    GlyphAtlas::Reset();
}
}  // namespace

namespace {
TEST(UITextureAtlasTest, APictureThatChangesEveryFrameKeepsItsOwnTexture) {
    UITextureAtlas::Reset();
    GlyphAtlas::Reset();
    auto still = Texture::Create(16, 16);
    auto moving = Texture::Create(16, 16);
    Rect uv;
    int sharedFrames = 0;
    for (int frame = 0; frame < 10; ++frame) {
        UITextureAtlas::BeginFrame();
        moving->SetPixel(frame, 0, Color32(255, 0, 0, 255));
        if (UITextureAtlas::Find(moving, uv)) ++sharedFrames;
        EXPECT_TRUE(UITextureAtlas::Find(still, uv));
    }
    EXPECT_LT(sharedFrames, 5);
    // A change now and then is copied again and stays shared.
    auto seldom = Texture::Create(16, 16);
    for (int frame = 0; frame < 40; ++frame) {
        UITextureAtlas::BeginFrame();
        if (frame % 10 == 0) seldom->SetPixel(frame / 10, 0, Color32(0, 255, 0, 255));
        EXPECT_TRUE(UITextureAtlas::Find(seldom, uv)) << frame;
    }
    UITextureAtlas::Reset();
    GlyphAtlas::Reset();
}
}  // namespace

namespace {
// Texts drawn while a glyph of another finds no room in the atlas, which is cleared (and grows)
// in the midst of the canvas's walk: each text, built before, during or after, still samples its
// own glyphs, and whatever the canvas draws from the new page finds them there.
TEST_F(UiTest, TextsStandingWhenTheGlyphAtlasIsClearedMidwaySampleTheirGlyphsNewPlaces) {
    GlyphAtlas::Reset();
    auto label = [&](const char* name, const char* text, float size) {
        auto* l = Rt(name, nullptr, {700, 400})->node().AddComponent<Label>();
        l->setText(text);
        l->setFontSize(size);
        return l;
    };
    Label* before = label("Before", "More", 30);
    Label* grower = label("Grower", "", 300);
    Label* after = label("After", "Help", 30);
    Frame();
    GlyphAtlas& atlas = GlyphAtlas::instance();
    const uint64_t generation = atlas.generation();
    const float scale = canvas->pixelScale();
    const FontFace& face = *before->layout().glyphs().at(0).face;
    // The grower's first glyph stands in the atlas; small glyphs fill it to within a few rows,
    // so that its second one finds no room.
    atlas.Get(face, face.GlyphIndex(U'M'), Mathf::RoundToInt(300 * scale));
    const int margin = 100;
    for (int size = 30; size < 70 && atlas.glyphRows() < atlas.height() - margin; ++size)
        for (char32_t c = U'A'; c <= U'Z' && atlas.glyphRows() < atlas.height() - margin; ++c)
            atlas.Get(face, face.GlyphIndex(c), size);
    ASSERT_EQ(atlas.generation(), generation);
    ASSERT_GE(atlas.glyphRows(), atlas.height() - margin);
    grower->setText("MWXYZ");
    Canvas::UpdateAll(0, 0);
    ASSERT_NE(atlas.generation(), generation) << "the atlas was cleared while the canvas was walked";

    // The corners each text's quads must have: its glyphs' places in the atlas as it is now.
    std::vector<Vector2> corners;
    for (Label* l : {before, grower, after}) {
        SCOPED_TRACE(l->text());
        std::vector<AtlasGlyph> places;
        for (const LaidGlyph& g : l->layout().glyphs()) {
            const AtlasGlyph& ag =
                atlas.Get(*g.face, g.glyph, std::max(1, Mathf::RoundToInt(g.size * scale)), 0, g.synthBold);
            if (!ag.empty) places.push_back(ag);
        }
        ASSERT_EQ(places.size(), l->text().size());
        const UIMesh& mesh = l->mesh();
        ASSERT_EQ(mesh.vertices.size(), places.size() * 4);
        for (size_t i = 0; i < places.size(); ++i) {
            EXPECT_EQ(mesh.vertices[i * 4].uv, places[i].uvMin) << "glyph " << i;
            EXPECT_EQ(mesh.vertices[i * 4 + 2].uv, places[i].uvMax) << "glyph " << i;
            for (float x : {places[i].uvMin.x, places[i].uvMax.x})
                for (float y : {places[i].uvMin.y, places[i].uvMax.y}) corners.push_back({x, y});
        }
    }
    size_t drawnFromNewPage = 0;
    for (const UIBatch& b : canvas->batches()) {
        if (b.texture.get() != atlas.texture().get()) continue;  // the old page, drawn as it was
        for (uint32_t k = 0; k < b.indexCount; ++k) {
            const Vector2 uv = canvas->vertices()[b.firstVertex + canvas->indices()[b.firstIndex + k]].uv;
            EXPECT_NE(std::find(corners.begin(), corners.end(), uv), corners.end())
                << "a quad drawn from the new page samples no glyph's place: " << uv.x << ", " << uv.y;
            ++drawnFromNewPage;
        }
    }
    EXPECT_GT(drawnFromNewPage, 0u);
    SceneManager::instance().Reset();
    GlyphAtlas::Reset();
}
}  // namespace

namespace {
// An emoji in a coloured, half-faded label keeps its own colours and takes the label's alpha;
// the letters beside it take the label's colour, and its shadow the shadow's.
TEST_F(UiTest, EmojiInALabelKeepTheirColoursAndTakeItsAlpha) {
    if (!Font::EmojiFace(U'\U0001F44D')) GTEST_SKIP() << "no colour emoji font";
    GlyphAtlas::Reset();
    auto* l = Rt("Label", nullptr, {600, 100})->node().AddComponent<Label>();
    l->setText("A\U0001F44D");
    l->setColor(Color(1, 0, 0, 0.5f));
    const UIMesh& plain = l->mesh();
    ASSERT_EQ(plain.vertices.size(), 8u);
    EXPECT_EQ(plain.vertices[0].color, Color32(Color(1, 0, 0, 0.5f)));
    EXPECT_EQ(plain.vertices[4].color, Color32(Color(1, 1, 1, 0.5f)));
    TextEffect shadow;
    shadow.shadowOffset = {2, -2};
    shadow.shadowColor = Color(0, 0, 0, 1);
    l->setEffect(shadow);
    const UIMesh& shadowed = l->mesh();
    ASSERT_EQ(shadowed.vertices.size(), 16u);
    EXPECT_EQ(shadowed.vertices[4].color, Color32(Color(0, 0, 0, 0.5f)));
    EXPECT_EQ(shadowed.vertices[12].color, Color32(Color(1, 1, 1, 0.5f)));
    SceneManager::instance().Reset();
    GlyphAtlas::Reset();
}
}  // namespace
