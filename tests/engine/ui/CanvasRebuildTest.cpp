#include "UiTestKit.h"
#include "engine/ui/Image.h"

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
