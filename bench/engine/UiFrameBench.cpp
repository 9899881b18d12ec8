// Frame cost of a busy UI: 2,000 images on one canvas, 200 of them moving every frame, and the
// same screen when nothing changes (which must not be drawn again).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/host/EngineLoop.h"
#include "engine/host/Host.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

// The two are divided to find which tiles move: 2000 / 200 = 10, so every tenth. Keep kNodes a
// multiple of kMoving, or the count drifts: 300 would give a step of 6 and 334 moving tiles. A
// kMoving above kNodes would make the step zero and the remainder undefined.
constexpr int kNodes = 2000;
constexpr int kMoving = 200;

// The screen both benchmarks run on. Open must have answered true before the tiles are used. The
// pointers in `moving` do not own their tiles, which hang under `root` and go with it in the
// destructor, while the host is still up.
struct BusyScreen {
    Host host;
    Node* root = nullptr;
    std::vector<RectTransform*> moving;

    bool Open() {
        HostOptions o;
        o.headless = true;
        o.width = 540;
        o.height = 960;
        if (!host.Start(o)) return false;
        root = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        auto sprite = Sprite::Create(Texture::White());
        for (int i = 0; i < kNodes; ++i) {
            auto* n = Node::Create("Tile", root, &RectTransform::StaticType());
            auto* rt = n->transformAs<RectTransform>();
            rt->setSizeDelta({48, 48});
            // Forty columns by fifty rows. Tile 41 is column 1, row 1, at (-494, -912). The steps
            // of 26 and 38 are smaller than the 48-unit tile, so neighbours overlap.
            rt->setAnchoredPosition({float(i % 40) * 26 - 520, float(i / 40) * 38 - 950});
            n->AddComponent<Image>()->setSprite(sprite);
            if (i % (kNodes / kMoving) == 0) moving.push_back(rt);
        }
        // Settle layout and the first picture.
        EngineLoop::instance().Tick(1.0 / 60);
        EngineLoop::instance().Tick(1.0 / 60);
        return true;
    }
    ~BusyScreen() {
        if (root) DestroyImmediate(root);
        EngineLoop::instance().Tick(1.0 / 60);
        host.Shutdown();
    }
};

void Report(benchmark::State& state, double cpuMs, int64_t frames) {
    state.counters["cpuMsPerFrame"] = frames ? cpuMs / double(frames) : 0;
    state.counters["drawCalls"] = Graphics::drawCalls();
}

void UiFrame2000Nodes200Moving(benchmark::State& state) {
    BusyScreen screen;
    if (!screen.Open()) {
        state.SkipWithError("no GL ES 3 context");
        return;
    }
    auto& loop = EngineLoop::instance();
    loop.timeFrames = true;
    double cpuMs = 0;
    int64_t frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < screen.moving.size(); ++i) {
            auto p = screen.moving[i]->anchoredPosition();
            // Each tile goes up 1.5 on one frame and back down on the next, so it changes every
            // frame without drifting away. Neighbours in the list go opposite ways.
            screen.moving[i]->setAnchoredPosition({p.x, p.y + ((frame + int64_t(i)) % 2 ? 1.5f : -1.5f)});
        }
        loop.Tick(1.0 / 60);
        // The engine's own figure for the tick, so moving the tiles above is in the library's time
        // but not in this counter.
        cpuMs += loop.lastFrameMs();
    }
    Report(state, cpuMs, frame);
}
BENCHMARK(UiFrame2000Nodes200Moving)->Unit(benchmark::kMillisecond);

void UiFrameUnchanged(benchmark::State& state) {
    BusyScreen screen;
    if (!screen.Open()) {
        state.SkipWithError("no GL ES 3 context");
        return;
    }
    auto& loop = EngineLoop::instance();
    loop.timeFrames = true;
    double cpuMs = 0;
    int64_t frames = 0;
    // Taken after Open has drawn its settling frames, so framesDrawn counts only those drawn in
    // the loop and should stay 0.
    int drawnBefore = Graphics::framesDrawn();
    for (auto _ : state) {
        loop.Tick(1.0 / 60);
        cpuMs += loop.lastFrameMs();
        ++frames;
    }
    Report(state, cpuMs, frames);
    state.counters["framesDrawn"] = Graphics::framesDrawn() - drawnBefore;
}
BENCHMARK(UiFrameUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
