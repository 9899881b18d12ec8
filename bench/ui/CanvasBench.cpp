// The UI's own share of a frame, without drawing: canvas rebuilds, layout passes and text
// layout, on trees the size of a busy screen.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/LinearLayout.h"

namespace {

// A canvas of `count` image tiles, laid out once before any timing. The nodes are held by raw
// pointer and the destructor resets the whole scene, so no other scene content survives it and two
// of these cannot be alive side by side.
struct Tiles {
    Node* root = nullptr;
    std::vector<RectTransform*> moving;
    explicit Tiles(int count, int movingEvery) {
        Camera::SetScreenSize(540, 960);
        root = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        for (int i = 0; i < count; ++i) {
            auto* n = Node::Create("Tile", root, &RectTransform::StaticType());
            auto* rt = n->transformAs<RectTransform>();
            rt->setSizeDelta({48, 48});
            // Forty tiles to a row, 26 apart across and 38 apart up: tile 41 is column 1 of row 1,
            // at (-494, -912). With 2000 tiles there are 50 rows, the last at 912. At 48 wide,
            // neighbours overlap.
            rt->setAnchoredPosition({float(i % 40) * 26 - 520, float(i / 40) * 38 - 950});
            n->AddComponent<Image>();
            // Zero means that no tile moves, and the test also keeps the remainder from dividing
            // by zero. With 10, tiles 0, 10, 20 and so on are picked, 200 out of 2000.
            if (movingEvery > 0 && i % movingEvery == 0) moving.push_back(rt);
        }
        // The first build happens here, so the timed loops see only later updates.
        Canvas::ForceUpdateCanvases();
    }
    ~Tiles() { SceneManager::instance().Reset(); }
};

// Nothing is touched between updates, so this is the floor that the moving cases are to be read
// against.
void CanvasUnchanged(benchmark::State& state) {
    Tiles tiles(2000, 0);
    for (auto _ : state) Canvas::UpdateAll(1.0f / 60, 1.0f / 60);
}
BENCHMARK(CanvasUnchanged)->Unit(benchmark::kMicrosecond);

void Canvas200Of2000Moving(benchmark::State& state) {
    Tiles tiles(2000, 10);
    int64_t frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < tiles.moving.size(); ++i) {
            auto p = tiles.moving[i]->anchoredPosition();
            // The sign flips with each frame, so a tile swings between two heights and never
            // drifts away: tile 0 goes up 1.5 in frame 1 and back in frame 2, while the next one
            // in the list does the opposite.
            tiles.moving[i]->setAnchoredPosition({p.x, p.y + ((frame + int64_t(i)) % 2 ? 1.5f : -1.5f)});
        }
        Canvas::UpdateAll(1.0f / 60, 1.0f / 60);
    }
}
BENCHMARK(Canvas200Of2000Moving)->Unit(benchmark::kMicrosecond);

// A card sliding across the table while the screen's canvas stands still.
void CanvasBesideAMovingWorldNode(benchmark::State& state) {
    Tiles tiles(2000, 0);
    // Created without a parent, so it stands outside the canvas's tree.
    Node* card = Node::Create("Card");
    float x = 0;
    for (auto _ : state) {
        // The position differs in each iteration: it climbs by 0.5 to 100.5, then starts again at
        // 0.
        x = x > 100 ? 0 : x + 0.5f;
        card->transform().setLocalPosition({x, 0, 0});
        Canvas::UpdateAll(1.0f / 60, 1.0f / 60);
    }
}
BENCHMARK(CanvasBesideAMovingWorldNode)->Unit(benchmark::kMicrosecond);

// A screen's canvas walked again whole, as a change of structure has it: panels of rows, each a
// background, an icon and a badge, some under a clipped viewport.
void CanvasWalkOfAScreen(benchmark::State& state) {
    Camera::SetScreenSize(540, 960);
    Node* root = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
    auto* canvas = root->AddComponent<Canvas>();
    for (int p = 0; p < 6; ++p) {
        auto* panel = Node::Create("Panel", root, &RectTransform::StaticType());
        panel->transformAs<RectTransform>()->setSizeDelta({500, 140});
        panel->transformAs<RectTransform>()->setAnchoredPosition({0, float(p) * 150 - 400});
        panel->AddComponent<Image>();
        // Panels 1, 3 and 5 clip their rows. In all the canvas holds 6 panels, 36 rows and 72
        // bits, 114 images.
        if (p % 2) panel->AddComponent<RectMask>();
        for (int r = 0; r < 6; ++r) {
            auto* row = Node::Create("Row", panel, &RectTransform::StaticType());
            row->transformAs<RectTransform>()->setSizeDelta({480, 20});
            row->transformAs<RectTransform>()->setAnchoredPosition({0, float(r) * 22 - 60});
            row->AddComponent<Image>();
            for (int k = 0; k < 2; ++k) {
                auto* bit = Node::Create("Bit", row, &RectTransform::StaticType());
                bit->transformAs<RectTransform>()->setSizeDelta({18, 18});
                bit->transformAs<RectTransform>()->setAnchoredPosition({float(k) * 40 - 200, 0});
                bit->AddComponent<Image>()->setColor(Color(1, 0.5f, 0.25f, 1));
            }
        }
    }
    Canvas::ForceUpdateCanvases();
    for (auto _ : state) {
        // Marked dirty and rebuilt directly, not through UpdateAll, so the figure is the rebuild
        // of this one canvas.
        canvas->SetDirty();
        canvas->Rebuild();
        benchmark::DoNotOptimize(canvas->vertices().data());
    }
    // Comes after the last use of `canvas`, which belongs to the scene being reset.
    SceneManager::instance().Reset();
}
BENCHMARK(CanvasWalkOfAScreen)->Unit(benchmark::kMicrosecond);

// One row in the middle of the column changes its height in each iteration, and the update then
// has to bring the whole list up to date. Label text is set once, before the timing.
void ColumnOf200LabelsRelayout(benchmark::State& state) {
    Camera::SetScreenSize(540, 960);
    Node* root = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
    root->AddComponent<Canvas>();
    auto* list = Node::Create("List", root, &RectTransform::StaticType());
    list->transformAs<RectTransform>()->setSizeDelta({500, 12000});  // room for every row, as in a scrolled list
    auto* col = list->AddComponent<ColumnLayout>();
    col->setChildControlHeight(true);
    col->setChildControlWidth(true);
    std::vector<LayoutElement*> elements;
    for (int i = 0; i < 200; ++i) {
        auto* n = Node::Create("Row", list, &RectTransform::StaticType());
        n->AddComponent<Label>()->setText("Row number " + std::to_string(i));
        elements.push_back(n->AddComponent<LayoutElement>());
    }
    Canvas::ForceUpdateCanvases();
    float h = 40;
    for (auto _ : state) {
        // Toggles between 40 and 41, the first pass setting 41, so the value set is never the one
        // already there. Both are exact as floats, which makes the equality test sound.
        h = h == 40 ? 41 : 40;
        elements[100]->setPreferredHeight(h);
        Canvas::UpdateAll(1.0f / 60, 1.0f / 60);
    }
    SceneManager::instance().Reset();
}
BENCHMARK(ColumnOf200LabelsRelayout)->Unit(benchmark::kMicrosecond);

// The text goes in raw in each pass, so reading its bold and colour tags is part of the cost,
// along with placing the glyphs in a width of 1400.
void ShapeAndWrapParagraph(benchmark::State& state) {
    TextSettings s;
    s.font = Font::Get("Inter");
    s.fontSize = 68;
    const char* text =
        "Win the trick with the <b>highest trump</b>, or the highest card of the suit led. "
        "<color=#F2B63D>Gold</color> marks the trump suit; going alone doubles the points.";
    TextLayout layout;
    for (auto _ : state) {
        layout.Layout(text, s, {1400, 0});
        benchmark::DoNotOptimize(layout.glyphs().data());
    }
}
BENCHMARK(ShapeAndWrapParagraph)->Unit(benchmark::kMicrosecond);

// A name of thousands of letters a server may send, cut to one line of a name's room with an ellipsis.
void EllipsisOfALongName(benchmark::State& state) {
    TextSettings s;
    s.font = Font::Get("Inter");
    s.fontSize = 45;
    s.wrap = false;
    s.overflow = TextOverflow::Ellipsis;
    // The length comes from the benchmark's argument. From 4000 to 16000 letters the input grows
    // fourfold while the visible line stays 500 wide, so the two figures show how much the hidden
    // part costs.
    const std::string name(static_cast<size_t>(state.range(0)), 'W');
    TextLayout layout;
    for (auto _ : state) {
        layout.Layout(name, s, {500, 0});
        benchmark::DoNotOptimize(layout.glyphs().data());
    }
}
BENCHMARK(EllipsisOfALongName)->Arg(16)->Arg(4000)->Arg(16000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
