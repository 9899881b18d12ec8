// Building a screen from its template: the podium race's screen (fifteen stands, a chart, two
// headers), which a tap on the race's widget builds anew every time. Cloned under an inactive
// canvas, so that the time is the clone's own and no view hook runs.
#include <benchmark/benchmark.h>

#include "engine/host/EngineLoop.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {

void InstantiatePodiumScreen(benchmark::State& state) {
    Host host;
    HostOptions options;
    options.headless = true;
    options.width = 540;
    options.height = 960;
    if (!host.Start(options)) {
        state.SkipWithError("no offscreen GL ES 3 context");
        return;
    }
    Resources::SetRoots({CORVANE_SOURCE_DIR "/content", CORVANE_SOURCE_DIR "/build/content"});
    Camera::SetScreenSize(options.width, options.height);
    auto& loop = EngineLoop::instance();
    Node* canvas = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
    canvas->AddComponent<Canvas>();
    canvas->SetActive(false);
    Shared<Template> layout = Template::Load("dynamicevents/podium/ScreenLayout");
    if (!layout || layout->empty()) {
        state.SkipWithError("the podium screen's template did not load");
    } else {
        const size_t before = SceneManager::instance().nodeCount();
        size_t built = 0;
        for (auto _ : state) {
            Node* screen = Instantiate(layout, canvas);
            state.PauseTiming();
            built = SceneManager::instance().nodeCount() - before;
            if (screen) DestroyImmediate(screen);
            loop.Tick(1.0 / 60);
            state.ResumeTiming();
        }
        state.counters["nodes"] = double(built);
    }
    DestroyImmediate(canvas);
    loop.Tick(1.0 / 60);
    SceneManager::instance().Reset();
    host.Shutdown();
}
BENCHMARK(InstantiatePodiumScreen)->Unit(benchmark::kMillisecond);

}  // namespace
