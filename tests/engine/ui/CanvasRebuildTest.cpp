#include "UiTestKit.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UITextureAtlas.h"

namespace {
class CanvasRebuild : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        image = Rt("image", nullptr, {100, 50})->node().AddComponent<Image>();
        world = Node::Create("world");
        Frame();
    }
    float FirstVertexX() const { return canvas->vertices().at(0).position.x; }
    Image* image = nullptr;
    Node* world = nullptr;
};
}  // namespace

TEST_F(CanvasRebuild, OnlyWhatTheCanvasDrawsRebuildsIt) {
    uint64_t v = canvas->version();
    for (int i = 0; i < 5; ++i) {
        world->transform().setLocalPosition({float(i), 0, 0});
        world->setName("world" + std::to_string(i));
        Frame();
    }
    EXPECT_EQ(canvas->version(), v) << "moving a node elsewhere leaves the canvas alone";

    float x = FirstVertexX();
    image->rectTransform()->setAnchoredPosition({10, 0});
    Frame();
    EXPECT_GT(canvas->version(), v);
    EXPECT_FLOAT_EQ(FirstVertexX(), x + 10);

    // Structure: a node added, re-ordered or switched off is drawn anew.
    struct Step {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"added",
         [&] {
             Rt("second", nullptr, {20, 20})->node().AddComponent<Image>();
         }},
        {"re-ordered", [&] { image->node().SetAsLastSibling(); }},
        {"switched off", [&] { image->node().SetActive(false); }},
        {"reparented", [&] { canvasNode->Find("second")->SetParent(world, false); }},
    };
    for (auto& s : steps) {
        SCOPED_TRACE(s.what);
        v = canvas->version();
        s.change();
        Frame();
        EXPECT_GT(canvas->version(), v);
    }
}

TEST_F(CanvasRebuild, ACanvasCarriedByAPlainNodeMovesWithIt) {
    canvas->setRenderMode(CanvasRenderMode::WorldSpace);
    canvasNode->SetParent(world, false);
    Frame();
    float x = FirstVertexX();
    world->transform().setLocalPosition({25, 0, 0});
    Frame();
    EXPECT_FLOAT_EQ(FirstVertexX(), x + 25);

    // A plain node among the rectangles carries what lies under it too.
    Node* holder = Node::Create("holder", canvasNode);
    image->node().SetParent(holder, false);
    Frame();
    float y = canvas->vertices().at(0).position.y;
    holder->transform().setLocalPosition({0, 5, 0});
    Frame();
    EXPECT_FLOAT_EQ(canvas->vertices().at(0).position.y, y + 5);
}

namespace {
// What a canvas hands the renderer.
struct Geometry {
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UIBatch> batches;
    explicit Geometry(const Canvas& c) : vertices(c.vertices()), indices(c.indices()), batches(c.batches()) {}
};

void ExpectSameGeometry(const Geometry& a, const Geometry& b) {
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    for (size_t i = 0; i < a.vertices.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.vertices[i].position, b.vertices[i].position);
        EXPECT_EQ(a.vertices[i].color, b.vertices[i].color);
        EXPECT_EQ(a.vertices[i].uv, b.vertices[i].uv);
    }
    EXPECT_EQ(a.indices, b.indices);
    ASSERT_EQ(a.batches.size(), b.batches.size());
    for (size_t i = 0; i < a.batches.size(); ++i) {
        EXPECT_TRUE(a.batches[i].state == b.batches[i].state);
        EXPECT_EQ(a.batches[i].texture.get(), b.batches[i].texture.get());
        EXPECT_EQ(a.batches[i].firstVertex, b.batches[i].firstVertex);
        EXPECT_EQ(a.batches[i].vertexCount, b.batches[i].vertexCount);
        EXPECT_EQ(a.batches[i].firstIndex, b.batches[i].firstIndex);
        EXPECT_EQ(a.batches[i].indexCount, b.batches[i].indexCount);
    }
}

Shared<Texture> Picture(Color32 c) {
    auto tex = Texture::Create(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) tex->SetPixel(x, y, x > y ? c : Color32(0, 0, 0, 255));
    return tex;
}

// The scene both in-place tests start from: a picture, a label, and a faded group holding a dim image.
struct PatchScene {
    Image* picture;
    Label* label;
    RectTransform* faded;
    CanvasGroup* group;
    Image* dim;
};

class PatchSceneTest : public UiTest {
  protected:
    PatchScene MakePatchScene(const Shared<Texture>& picture) {
        PatchScene s{};
        s.picture = Rt("Picture", nullptr, {40, 30})->node().AddComponent<Image>();
        s.picture->setSprite(Sprite::Create(picture));
        s.label = Rt("Label", nullptr, {300, 60})->node().AddComponent<Label>();
        s.label->setFontSize(30);
        s.label->setText("Score 12");
        s.label->rectTransform()->setAnchoredPosition({0, 100});
        s.faded = Rt("Faded", nullptr, {300, 300});
        s.group = s.faded->node().AddComponent<CanvasGroup>();
        s.group->setAlpha(0.37f);
        s.dim = Rt("Dim", &s.faded->node(), {50, 50})->node().AddComponent<Image>();
        return s;
    }
};

// A graphic whose colour, text or picture changes is written again in place when the walk would
// batch it the same way; otherwise the canvas is walked. Either way it draws what a walk draws.
TEST_F(PatchSceneTest, AGraphicChangedInPlaceDrawsWhatAWalkDraws) {
    auto red = Picture(Color32(255, 0, 0, 255)), blue = Picture(Color32(0, 0, 255, 255));
    auto [picture, label, faded, group, dim] = MakePatchScene(red);
    dim->rectTransform()->setAnchoredPosition({-200, -200});
    auto* inner = Rt("Inner", &faded->node(), {30, 30});
    auto* own = inner->node().AddComponent<CanvasGroup>();
    own->setAlpha(0.61f);
    inner->node().AddComponent<Image>()->setColor(Color(1, 1, 1, 0.9f));
    auto* blank = Rt("Blank", &faded->node(), {30, 30})->node().AddComponent<Label>();  // draws nothing
    // Drawn from its own texture, in a batch of its own above the others.
    auto tiled = Picture(Color32(0, 255, 0, 255));
    tiled->setWrapMode(WrapMode::Repeat);
    auto* over = Rt("Over", nullptr, {20, 20})->node().AddComponent<Image>();
    over->setSprite(Sprite::Create(tiled));
    over->rectTransform()->setAnchoredPosition({200, -150});
    Frame();

    struct Step {
        const char* what;
        std::function<void()> change;
        bool inPlace;
    } steps[] = {
        {"recoloured", [&] { picture->setColor(Color(0.2f, 0.9f, 0.4f, 0.8f)); }, true},
        {"same number of letters", [&] { label->setText("Score 34"); }, true},
        {"under a faded group", [&] { dim->setColor(Color(1, 0.5f, 0, 1)); }, true},
        {"group faded", [&] { group->setAlpha(0.52f); }, true},
        {"blank text recoloured", [&] { blank->setColor(Color(0, 1, 0, 1)); }, true},
        {"inner group apart from its parents", [&] { own->ignoreParentGroups = true, own->setAlpha(0.7f); }, true},
        {"fading", [&] { over->CrossFadeColor(Color(0, 0, 0, 0.5f), 0.05f, true, true); }, true},
        {"grown clear of the others",
         [&] {
             over->rectTransform()->setSizeDelta({30, 20});
         },
         true},
        {"grown onto the text",
         [&] {
             over->rectTransform()->setSizeDelta({600, 400});
         },
         false},
        {"grown over no more than it covered",
         [&] {
             over->rectTransform()->setSizeDelta({610, 410});
         },
         true},
        {"moved over no more than it covered",
         [&] {
             over->rectTransform()->setAnchoredPosition({205, -150});
         },
         true},
        {"moved onto the text",
         [&] {
             over->rectTransform()->setAnchoredPosition({200, 0});
         },
         false},
        {"more letters", [&] { label->setText("Score 1234"); }, false},
        {"another picture", [&] { picture->setSprite(Sprite::Create(blue)); }, false},
    };
    for (auto& step : steps) {
        SCOPED_TRACE(step.what);
        const uint64_t walks = canvas->walks(), version = canvas->version();
        step.change();
        for (int i = 0; i < 5; ++i) Frame();
        EXPECT_GT(canvas->version(), version);
        EXPECT_EQ(canvas->walks() == walks, step.inPlace);
        const Geometry patched(*canvas);
        canvas->SetDirty();
        canvas->Rebuild();
        ExpectSameGeometry(patched, Geometry(*canvas));
    }
}

// A canvas inside another that does not sort itself is drawn by the outer one: each change in it,
// the first or a later one, is drawn by the next frame, and a drawn frame leaves nothing marked.
TEST_F(UiTest, ANestedCanvasIsDrawnByItsRootAfterEveryChange) {
    auto shader = Shader::Parse(R"(@shader Test/Flat
@pass Only
@vertex
void main() { gl_Position = vec4(in_Position, 1.0); }
@fragment
void main() { out_Color = vec4(1.0); }
)",
                                "flat.shader");
    ASSERT_TRUE(shader);
    auto* panel = Rt("Panel", nullptr, {500, 400});
    panel->node().AddComponent<Canvas>();
    auto* picture = Rt("Picture", &panel->node(), {40, 30})->node().AddComponent<Image>();
    picture->setSprite(Sprite::Create(Picture(Color32(255, 0, 0, 255))));
    auto* label = Rt("Label", &panel->node(), {300, 60})->node().AddComponent<Label>();
    label->setText("Score 12");
    label->rectTransform()->setAnchoredPosition({0, 100});
    // A row wider than its viewport: narrowing the viewport moves only its clip.
    auto* viewport = Rt("Viewport", &panel->node(), {200, 100});
    viewport->setAnchoredPosition({0, -100});
    viewport->node().AddComponent<RectMask>();
    Rt("Row", &viewport->node(), {300, 40})->node().AddComponent<Image>();
    Frame();
    Frame();

    struct Step {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"recoloured", [&] { picture->setColor(Color(0.2f, 0.9f, 0.4f, 0.8f)); }},
        {"another text", [&] { label->setText("Score 1234"); }},
        {"another picture", [&] { picture->setSprite(Sprite::Create(Picture(Color32(0, 0, 255, 255)))); }},
        {"another material", [&] { picture->setMaterial(Material::Create(shader)); }},
        {"the viewport narrowed",
         [&] {
             viewport->setSizeDelta({100, 100});
         }},
        {"another material again", [&] { picture->setMaterial(Material::Create(shader)); }},
        {"the default material", [&] { picture->setMaterial(nullptr); }},
        {"switched off", [&] { picture->node().SetActive(false); }},
    };
    for (auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        Frame();
        EXPECT_FALSE(Canvas::anyDirty());
        const Geometry drawn(*canvas);
        canvas->SetDirty();
        canvas->Rebuild();
        ExpectSameGeometry(drawn, Geometry(*canvas));
        for (size_t i = 0; i < drawn.batches.size() && i < canvas->batches().size(); ++i)
            EXPECT_EQ(drawn.batches[i].material.get(), canvas->batches()[i].material.get());
    }
}

TEST_F(UiTest, AGroupsFlagsLeaveWhatIsDrawnAlone) {
    auto* panel = Rt("Panel", nullptr, {200, 200});
    auto* group = panel->node().AddComponent<CanvasGroup>();
    panel->node().AddComponent<Image>();
    Frame();
    const uint64_t version = canvas->version();
    group->setInteractable(false);
    group->setBlocksRaycasts(false);
    Frame();
    EXPECT_EQ(canvas->version(), version);
    std::vector<RaycastResult> hits;
    Canvas::RaycastGraphics({400, 300}, hits);
    EXPECT_TRUE(hits.empty()) << "the hit test still asks the group";
    group->setBlocksRaycasts(true);
    Canvas::RaycastGraphics({400, 300}, hits);
    EXPECT_EQ(hits.size(), 1u);
}

// A walk copies the vertices of a graphic that did not change from the walk before; whatever
// changed around it, the canvas draws what placing every graphic afresh draws.
TEST_F(PatchSceneTest, AWalkDrawsUnchangedGraphicsAsPlacingThemAfreshDoes) {
    auto red = Picture(Color32(255, 0, 0, 255)), green = Picture(Color32(0, 255, 0, 255));
    auto [picture, label, faded, group, dim] = MakePatchScene(red);
    dim->setSprite(Sprite::Create(green));
    dim->rectTransform()->setAnchoredPosition({-200, -200});
    auto* viewport = Rt("Viewport", nullptr, {200, 100});
    viewport->setAnchoredPosition({200, 0});
    viewport->node().AddComponent<RectMask>();
    auto* row = Rt("Row", &viewport->node(), {180, 40});
    row->node().AddComponent<Image>()->setSprite(Sprite::Create(red));
    Frame();

    auto fresh = [&] {
        for (auto* g : canvasNode->GetComponentsInChildren<Graphic>(true)) g->SetVerticesDirty();
        canvas->SetDirty();
        canvas->Rebuild();
        return Geometry(*canvas);
    };
    struct Step {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"nothing drawn changed", [] {}},
        {"the shared texture placed the pictures elsewhere",
         [&] {
             UITextureAtlas::Reset();
             Rect uv;
             ASSERT_TRUE(UITextureAtlas::Find(Picture(Color32(9, 9, 9, 255)), uv));
         }},
        {"a picture's pixels changed", [&] { red->SetPixel(3, 3, Color32(1, 2, 3, 255)); }},
        {"a group faded", [&] { group->setAlpha(0.8f); }},
        {"a node above moved",
         [&] {
             faded->setAnchoredPosition({30, 10});
         }},
        {"a row moved out of view",
         [&] {
             row->setAnchoredPosition({0, 300});
         }},
        {"the row back in view",
         [&] {
             row->setAnchoredPosition({0, 10});
         }},
        {"the canvas scaled", [&] { canvas->setScaleFactor(1.5f); }},
        {"pictures drawn from their own textures", [&] { UITextureAtlas::enabled = false; }},
    };
    struct Restore {
        ~Restore() { UITextureAtlas::enabled = true; }
    } restore;
    for (auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // Walked as the change comes, then once more: the shared texture may settle a picture's
        // place in the frame after a change.
        for (int i = 0; i < 2; ++i) {
            canvas->SetDirty();
            Frame();
        }
        const Geometry walked(*canvas);
        ExpectSameGeometry(walked, fresh());
    }
}

// A change of structure walks the canvas that draws what changed (and the canvases around it),
// not every canvas; a change that names no place still walks them all.
TEST_F(CanvasRebuild, AChangeOfStructureWalksOnlyTheCanvasesAroundIt) {
    Node* otherNode = Node::Create("Other", nullptr, &RectTransform::StaticType());
    auto* other = otherNode->AddComponent<Canvas>();
    Rt("otherImage", otherNode, {30, 30})->node().AddComponent<Image>();
    Node* holder = Node::Create("holder", canvasNode);
    Rt("held", holder, {40, 40})->node().AddComponent<Image>();
    auto* doomed = Rt("doomed", nullptr, {10, 60})->node().AddComponent<Image>();
    // Its node is destroyed after it, when the picture can no longer be asked for it.
    Node* doomedNode = &doomed->node();
    auto* faded = Rt("faded", nullptr, {70, 20});
    faded->node().AddComponent<Image>();
    auto* group = faded->node().AddComponent<CanvasGroup>();
    group->setAlpha(0.5f);
    auto* inner = Rt("inner", nullptr, {80, 80});
    inner->node().AddComponent<Image>();
    auto* sorting = inner->node().AddComponent<Canvas>();
    sorting->overrideSorting = true;
    sorting->setEnabled(false);
    Frame();

    struct Step {
        const char* what;
        std::function<void()> change;
        bool mine, others;  // which canvases are walked
    } steps[] = {
        {"an image added",
         [&] {
             Rt("added", nullptr, {20, 20})->node().AddComponent<Image>();
         },
         true, false},
        {"a node switched off", [&] { image->node().SetActive(false); }, true, false},
        {"a node re-ordered among its siblings", [&] { faded->node().SetAsFirstSibling(); }, true, false},
        {"a picture destroyed", [&] { Destroy(doomed); }, true, false},
        {"its node destroyed", [&] { Destroy(doomedNode); }, true, false},
        {"a plain node moved among the rectangles",
         [&] {
             holder->transform().setLocalPosition({0, 7, 0});
         },
         true, false},
        {"a group switched off", [&] { group->setEnabled(false); }, true, false},
        {"a canvas inside that sorts itself switched on", [&] { sorting->setEnabled(true); }, true, false},
        {"a node made outside every canvas", [&] { Node::Create("loose", world); }, false, false},
        {"moved to the other canvas", [&] { holder->SetParent(otherNode, false); }, true, true},
        {"a change that names no place", [&] { SceneManager::instance().MarkStructureChanged(); }, true, true},
    };
    for (auto& s : steps) {
        SCOPED_TRACE(s.what);
        const uint64_t mine = canvas->walks(), others = other->walks();
        s.change();
        Frame();
        EXPECT_EQ(canvas->walks() > mine, s.mine);
        EXPECT_EQ(other->walks() > others, s.others);
        // Whatever was left alone draws what a walk draws.
        for (Canvas* c : {canvas, other}) {
            const Geometry kept(*c);
            c->SetDirty();
            c->Rebuild();
            ExpectSameGeometry(kept, Geometry(*c));
        }
    }
}
}  // namespace

namespace {
// Rows moving inside a clipped viewport are placed again in place while the viewport's clip stays
// and each row stays in view, or out of it.
TEST_F(UiTest, ClippedRowsMoveInPlaceWhileTheyStayInOrOutOfView) {
    // Plain rows drawn from the shared texture are magnified past what its copy allows a move.
    UITextureAtlas::enabled = false;
    struct Restore {
        ~Restore() { UITextureAtlas::enabled = true; }
    } restore;
    auto* viewport = Rt("Viewport", nullptr, {200, 100});
    viewport->node().AddComponent<RectMask>();
    auto* content = Rt("Content", &viewport->node(), {200, 400});
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 4; ++i) {
        auto* row = Rt(("Row" + std::to_string(i)).c_str(), &content->node(), {180, 40});
        row->node().AddComponent<Image>()->setColor(Color(0.2f * i, 0.5f, 1, 1));
        row->setAnchoredPosition({0, 30.0f - 45 * i});  // the third half in view, the last out of it
        rows.push_back(row);
    }
    auto* after = Rt("After", nullptr, {30, 30})->node().AddComponent<Image>();
    after->rectTransform()->setAnchoredPosition({300, 0});
    Frame();
    const uint64_t settled = canvas->walks();
    Frame();
    ASSERT_EQ(canvas->walks(), settled);

    struct Step {
        const char* what;
        std::function<void()> change;
        bool inPlace;
    } steps[] = {
        {"a row moved in view",
         [&] {
             rows[0]->setAnchoredPosition({5, 25});
         },
         true},
        {"a row moved while out of view",
         [&] {
             rows[3]->setAnchoredPosition({0, -160});
         },
         true},
        {"a row moved out of view",
         [&] {
             rows[0]->setAnchoredPosition({0, 200});
         },
         false},
        {"a row moved into view",
         [&] {
             rows[3]->setAnchoredPosition({0, 0});
         },
         false},
        {"the viewport moved",
         [&] {
             viewport->setAnchoredPosition({10, 10});
         },
         false},
    };
    for (auto& step : steps) {
        SCOPED_TRACE(step.what);
        const uint64_t walks = canvas->walks(), version = canvas->version();
        step.change();
        Frame();
        EXPECT_GT(canvas->version(), version);
        EXPECT_EQ(canvas->walks() == walks, step.inPlace);
        const Geometry moved(*canvas);
        canvas->SetDirty();
        canvas->Rebuild();
        ExpectSameGeometry(moved, Geometry(*canvas));
    }
}
}  // namespace

namespace {
// Whatever a frame patched in place or walked anew, each canvas draws, and is hit, as a fresh walk
// of it would have it; and a frame that is not drawn is hit the same, without building geometry.
// The same changes, one after another, with a frame drawn after each or, as in the driver's play,
// none at all: a canvas left marked keeps the graphics list it was last walked for until a change
// of its own.
class HitsAfterChanges : public UiTest {
  protected:
    // What each probe hit (node names and depths), every probe of every change.
    using Hits = std::vector<std::pair<std::string, int>>;
    std::vector<std::vector<Hits>> Run(bool drawn);
};

TEST_F(HitsAfterChanges, AfterEachChangeTheCanvasesDrawAndAreHitAsAFreshWalkHasThem) { Run(true); }

TEST_F(HitsAfterChanges, WhileNothingIsDrawnEachChangeIsHitAsWhenEachIsDrawn) {
    const auto drawn = Run(true);
    TearDown();
    SetUp();
    const auto undrawn = Run(false);
    ASSERT_EQ(drawn.size(), undrawn.size());
    for (size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(drawn[i], undrawn[i]) << "after change " << i;
}

std::vector<std::vector<HitsAfterChanges::Hits>> HitsAfterChanges::Run(bool drawn) {
    Node* otherNode = Node::Create("Other", nullptr, &RectTransform::StaticType());
    auto* other = otherNode->AddComponent<Canvas>();
    other->setSortingOrder(1);
    auto* badge = Node::Create("badge", otherNode, &RectTransform::StaticType())->AddComponent<Image>();
    badge->rectTransform()->setSizeDelta({40, 40});
    badge->rectTransform()->setAnchoredPosition({0, -200});

    auto* panel = Rt("panel", nullptr, {300, 300});
    panel->node().AddComponent<Image>();
    auto* group = panel->node().AddComponent<CanvasGroup>();
    auto* a = Rt("a", &panel->node(), {80, 80})->node().AddComponent<Image>();
    auto* b = Rt("b", &panel->node(), {80, 80})->node().AddComponent<Image>();
    b->rectTransform()->setAnchoredPosition({40, 0});
    auto* hidden = Rt("hidden", nullptr, {60, 60})->node().AddComponent<Image>();
    hidden->rectTransform()->setAnchoredPosition({-250, 0});
    hidden->node().SetActive(false);
    auto* view = Rt("view", nullptr, {100, 100});
    view->setAnchoredPosition({250, 0});
    view->node().AddComponent<RectMask>();
    auto* row = Rt("row", &view->node(), {100, 40})->node().AddComponent<Image>();
    Node* holder = Node::Create("holder", canvasNode);  // a plain node among the rectangles
    Rt("held", holder, {30, 30})->node().AddComponent<Image>();
    auto* nested = Rt("nested", nullptr, {200, 100});
    nested->setAnchoredPosition({0, 180});
    nested->node().AddComponent<Canvas>();  // drawn and hit through the canvas above it
    Frame();

    auto probe = [] {
        std::vector<Hits> all;
        for (float x = 0; x <= 800; x += 20)
            for (float y = 60; y <= 540; y += 20) {
                std::vector<RaycastResult> hits;
                Canvas::RaycastGraphics({x, y}, hits);
                Hits h;
                for (auto& r : hits) h.push_back({r.node->name(), r.depth});
                all.push_back(std::move(h));
            }
        return all;
    };
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"a node made elsewhere", [&] { Node::Create("elsewhere"); }},
        {"a graphic added to the other canvas",
         [&] { Node::Create("more", otherNode, &RectTransform::StaticType())->AddComponent<Image>(); }},
        {"a plain node without graphics under the canvas", [&] { Node::Create("empty", canvasNode); }},
        {"a graphic shown", [&] { hidden->node().SetActive(true); }},
        {"a graphic re-ordered", [&] { b->node().SetAsFirstSibling(); }},
        {"a graphic moved to another parent", [&] { a->node().SetParent(&view->node(), false); }},
        {"a plain node moved",
         [&] {
             holder->transform().setLocalPosition({0, 50, 0});
         }},
        {"a raycast flag cleared", [&] { b->raycastTarget = false; }},
        {"a group's blocking cleared", [&] { group->setBlocksRaycasts(false); }},
        {"a group switched off", [&] { group->setEnabled(false); }},
        {"a viewport moved",
         [&] {
             view->setAnchoredPosition({220, 20});
         }},
        {"a viewport's clip switched off", [&] { view->node().GetComponent<RectMask>()->setEnabled(false); }},
        {"a row moved",
         [&] {
             row->rectTransform()->setAnchoredPosition({0, 70});
         }},
        {"a graphic switched off", [&] { hidden->setEnabled(false); }},
        {"a graphic moved to the other canvas", [&] { b->node().SetParent(otherNode, false); }},
        {"a graphic added under a nested canvas",
         [&] {
             Rt("inNested", &nested->node(), {50, 50})->node().AddComponent<Image>();
         }},
        {"a graphic added to the other canvas again",
         [&] { Node::Create("last", otherNode, &RectTransform::StaticType())->AddComponent<Image>(); }},
    };
    std::vector<std::vector<Hits>> seen;
    for (auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // As the driver's play runs frames: laid out but not drawn.
        Canvas::UpdateAll(1 / 60.0f, 1 / 60.0f, false);
        const uint64_t versions = canvas->version() + other->version();
        const std::vector<Hits> undrawn = probe();
        EXPECT_EQ(canvas->version() + other->version(), versions) << "a hit test built geometry";
        if (!drawn) {
            seen.push_back(undrawn);
            continue;
        }
        Frame();
        const Geometry built(*canvas), builtOther(*other);
        const std::vector<Hits> hits = probe();
        EXPECT_EQ(undrawn, hits);
        for (Canvas* c : {canvas, other}) {
            c->SetDirty();
            c->Rebuild();
        }
        ExpectSameGeometry(built, Geometry(*canvas));
        ExpectSameGeometry(builtOther, Geometry(*other));
        EXPECT_EQ(hits, probe());
        seen.push_back(hits);
    }
    return seen;
}
}  // namespace

// The canvases in render order are kept between asks; each change that moves one in or out of
// the list, or along it, must show in the next answer.
TEST_F(UiTest, TheCanvasesInRenderOrderFollowEveryChange) {
    auto make = [](const char* name, Node* parent) {
        return Node::Create(name, parent, &RectTransform::StaticType())->AddComponent<Canvas>();
    };
    Canvas* b = make("B", nullptr);
    Node* holder = Node::Create("holder");  // a plain node carrying a canvas
    Canvas* c = make("C", holder);
    Canvas* nested = make("Nested", Node::Create("plain", canvasNode));
    using List = std::vector<Canvas*>;
    EXPECT_EQ(Canvas::AllCanvases(), (List{canvas, b, c}));
    const struct Step {
        const char* what;
        std::function<void()> change;
        List expected;
    } steps[] = {
        {"a sort order lowered", [&] { b->setSortingOrder(-1); }, {b, canvas, c}},
        {"drawn by a camera", [&] { canvas->setRenderMode(CanvasRenderMode::ScreenSpaceCamera); }, {canvas, b, c}},
        {"a nested canvas sorting itself", [&] { nested->overrideSorting = true; }, {canvas, b, c, nested}},
        {"a plain node carrying a canvas moved under another",
         [&] { holder->SetParent(&b->node(), false); },
         {canvas, b, nested}},
        {"a canvas switched off", [&] { b->setEnabled(false); }, {canvas, nested}},
        {"a canvas switched on again", [&] { b->setEnabled(true); }, {canvas, b, nested}},
        {"the nested canvas no longer sorting itself", [&] { nested->overrideSorting = false; }, {canvas, b}},
    };
    for (auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(Canvas::AllCanvases(), step.expected);
    }
}

// Whether a canvas is a root is kept between asks: a canvas that comes or goes above it, or a move,
// must show in the next answer.
TEST_F(UiTest, ACanvasIsARootUntilACanvasStandsAboveIt) {
    Node* holder = Node::Create("holder", nullptr, &RectTransform::StaticType());
    Canvas* inner = Node::Create("inner", holder, &RectTransform::StaticType())->AddComponent<Canvas>();
    EXPECT_TRUE(inner->isRootCanvas());
    Canvas* outer = holder->AddComponent<Canvas>();
    EXPECT_FALSE(inner->isRootCanvas());
    EXPECT_EQ(Canvas::AllCanvases(), (std::vector<Canvas*>{canvas, outer}));
    outer->setEnabled(false);
    EXPECT_FALSE(inner->isRootCanvas()) << "a canvas switched off above still holds it";
    DestroyImmediate(outer);
    EXPECT_TRUE(inner->isRootCanvas());
    inner->node().SetParent(canvasNode, false);
    EXPECT_FALSE(inner->isRootCanvas());
}

// A node's canvas is looked for only on the nodes that canvases were attached to: every node finds the
// one the whole walk up finds, as canvases are added, nested, cloned, destroyed with their nodes or
// alone, two to a node, and on nodes made after them.
TEST_F(UiTest, EveryNodeFindsTheCanvasTheWalkUpFinds) {
    std::vector<Node*> nodes{canvasNode};
    auto grow = [&](Node* under, int depth) {
        for (int i = 0; i < depth; ++i) {
            under = Node::Create("n", under, &RectTransform::StaticType());
            nodes.push_back(under);
        }
        return under;
    };
    Node* leaf = grow(canvasNode, 4);
    Node* inner = leaf->parent()->parent();
    Node* plain = Node::Create("plain");
    nodes.push_back(plain);
    grow(plain, 2);
    auto agree = [&](const char* when) {
        for (Node* n : nodes)
            if (n->isAlive())
                EXPECT_EQ(Canvas::OnOrAbove(*n), n->GetComponentInParent<Canvas>(true)) << when << " " << n->path();
    };
    agree("one canvas");
    auto* nested = inner->AddComponent<Canvas>();
    agree("nested");
    EXPECT_EQ(Canvas::OnOrAbove(*leaf), nested);
    auto* second = inner->AddComponent<Canvas>();
    DestroyImmediate(nested);
    agree("first of two gone");
    EXPECT_EQ(Canvas::OnOrAbove(*leaf), second);
    Frame();
    agree("freed");
    Node* copy = Instantiate(*inner, plain);
    ASSERT_NE(copy, nullptr);
    nodes.push_back(copy);
    nodes.push_back(&copy->transform().GetChild(0)->node());
    agree("cloned");
    EXPECT_NE(Canvas::OnOrAbove(*nodes.back()), second);
    EXPECT_NE(Canvas::OnOrAbove(*nodes.back()), nullptr);
    inner->SetActive(false);
    agree("inactive");
    // Each node is let go of as it dies, before the frame frees it.
    auto bury = [&](Node* n) {
        Destroy(n);
        std::erase_if(nodes, [](Node* m) { return !m->isAlive(); });
        Frame();
    };
    bury(inner);
    agree("node gone");
    for (int i = 0; i < 20; ++i) {
        Node* fresh = grow(canvasNode, 2);
        if (i % 2) fresh->parent()->AddComponent<Canvas>();
        agree("made after");
        EXPECT_EQ(Canvas::OnOrAbove(*fresh) == canvas, i % 2 == 0);
        bury(fresh->parent());
    }
}
