// Renderer costs: the batcher on thousands of quads, a world of sprites with some moving, and a
// frame in which nothing changed (which is not drawn at all).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/host/EngineLoop.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace {
// Sprite i moves when i is a multiple of kSprites / kMoving, here 10, so indices 0, 10 up to 1990
// give exactly 200. The division is whole-number, so keep kSprites a multiple of kMoving.
constexpr int kSprites = 2000;
constexpr int kMoving = 200;

// One host, started on first use and never deleted, serves the benchmarks here. The result of
// Start is not kept, so callers check isStarted() before touching GL.
Host& TheHost() {
    static Host* host = [] {
        auto* h = new Host();
        HostOptions o;
        o.headless = true;
        h->Start(o);
        return h;
    }();
    return *host;
}

// Each iteration times both filling the list and executing it; the textures and the target are
// made once, outside the loop.
void BatchQuads(benchmark::State& state) {
    if (!TheHost().isStarted()) return state.SkipWithError("no GL ES 3 context");
    auto a = Texture::Create(4, 4), b = Texture::Create(4, 4);
    DrawList list;
    auto target = RenderTarget::Create(540, 960);
    RenderTarget::SetActive(target);
    Matrix4x4 vp = Matrix4x4::Ortho(0, 540, 0, 960, -10, 10) * Matrix4x4::Scale({1, 1, -1});
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        list.Clear();
        list.BeginGroup(3000, 0, 0);
        for (int i = 0; i < kSprites; ++i) {
            DrawState s;
            // Indices 0-499 take b, 500-999 a, then b and a again, so neighbouring runs differ in
            // texture.
            s.texture = (i / 500) % 2 ? a.get() : b.get();  // four runs of one texture each
            DrawVertex* v = list.AddQuads(s, 1);
            // A grid of 40 columns by 50 rows. Every tenth quad rises by 0 to 6 with the frame, so
            // the vertices change between iterations. The last quad ends at x 523 and at most y
            // 953, inside the 540 by 960 target.
            float x = float(i % 40) * 13, y = float(i / 40) * 19 + (i % 10 == 0 ? float(frame % 7) : 0);
            Color32 c(255, 255, 255, 255);
            v[0] = {{x, y, 0}, c, {0, 0}}, v[1] = {{x, y + 16, 0}, c, {0, 1}};
            v[2] = {{x + 16, y + 16, 0}, c, {1, 1}}, v[3] = {{x + 16, y, 0}, c, {1, 0}};
        }
        list.EndGroup();
        // Reset in every iteration, so the counter read after the loop covers the last one alone.
        Batcher::ResetCounters();
        Batcher::Execute(list, vp, Rect(0, 0, 540, 960));
    }
    RenderTarget::SetActive(nullptr);
    state.counters["drawCalls"] = Batcher::drawCalls();
}
BENCHMARK(BatchQuads)->Unit(benchmark::kMicrosecond);

// Fills the shared scene and empties it again on destruction, so the pointers in moving hold only
// while this lives. The host must be started first, since the constructor ticks a frame.
struct SpriteWorld {
    std::vector<Transform*> moving;
    SpriteWorld() {
        Node* cam = Node::Create("Camera");
        cam->transform().setPosition({270, 480, -10});
        auto* c = cam->AddComponent<Camera>();
        c->orthographic = true;
        c->pixelPerfect = true;
        auto sprite = Sprite::Create(Texture::White(), Rect(0, 0, 1, 1), {0.5f, 0.5f}, 1.0f / 12);
        for (int i = 0; i < kSprites; ++i) {
            Node* n = Node::Create("Sprite");
            n->transform().setPosition({float(i % 40) * 13, float(i / 40) * 19, 0});
            n->AddComponent<SpriteRenderer>()->sprite = sprite;
            if (i % (kSprites / kMoving) == 0) moving.push_back(&n->transform());
        }
        // The first frame runs here, outside the timed loops.
        EngineLoop::instance().Tick(1.0 / 60);
    }
    ~SpriteWorld() { SceneManager::instance().Reset(); }
};

void SpriteFrame2000Sprites200Moving(benchmark::State& state) {
    if (!TheHost().isStarted()) return state.SkipWithError("no GL ES 3 context");
    SpriteWorld world;
    auto& loop = EngineLoop::instance();
    loop.timeFrames = true;
    double cpuMs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        ++frames;
        for (size_t i = 0; i < world.moving.size(); ++i) {
            Vector3 p = world.moving[i]->position();
            // The sign flips each frame and between neighbours: sprite 0 goes up 1.5 in frame 1
            // and down 1.5 in frame 2, so nothing drifts however many iterations run.
            world.moving[i]->setPosition({p.x, p.y + ((frames + int64_t(i)) % 2 ? 1.5f : -1.5f), 0});
        }
        loop.Tick(1.0 / 60);
        cpuMs += loop.lastFrameMs();
    }
    state.counters["cpuMsPerFrame"] = frames ? cpuMs / double(frames) : 0;
    state.counters["drawCalls"] = Graphics::drawCalls();
}
BENCHMARK(SpriteFrame2000Sprites200Moving)->Unit(benchmark::kMicrosecond);

void UnchangedSpriteFrame(benchmark::State& state) {
    if (!TheHost().isStarted()) return state.SkipWithError("no GL ES 3 context");
    SpriteWorld world;
    auto& loop = EngineLoop::instance();
    loop.Tick(1.0 / 60);
    int64_t drawn = 0;
    // Sums what Tick returns, so the counter stays 0 if no frame was drawn.
    for (auto _ : state) drawn += loop.Tick(1.0 / 60);
    state.counters["framesDrawn"] = double(drawn);
}
BENCHMARK(UnchangedSpriteFrame)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
