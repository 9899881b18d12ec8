// A 1000-level events-hub map with props, dragged and flicked from its first level to its last
// and back, drawn every frame: the live pieces stay five, no piece is made after the first
// screenful (and no prop once each prop zone has met its pool, in the first thirty levels), and a
// map frame's CPU time (without the time in GL calls) stays within 1 ms at the median.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/host/EngineLoop.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapConfigData.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapDefinitions.h"
#include "events/framework/maps/props/KivoSagaMapPropsDefinitions.h"
#include "events/framework/maps/scroller/KivoEventsHubSagaMapProceduralVerticalScroller.h"
#include "events/framework/maps/scroller/KivoEventsHubSagaMapScrollerElement.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kLevels = 1000;
constexpr int kWidth = 540, kHeight = 960;
/// The props repeat every 30 levels, ten pieces of 4.5 units: a screenful past that, every zone
/// has met its pool.
constexpr double kFirstPropsLoop = 10 * 4.5 + 16;

/// The travel maps' kind of configuration: one that gives the strip its props.
class PropsConfig : public KivoEventsHubSagaMapConfigData {
  public:
    using KivoEventsHubSagaMapConfigData::KivoEventsHubSagaMapConfigData;
    Shared<KivoSagaMapPropsDefinitions> props;
    Shared<KivoSagaMapPropsDefinitions> GetPropsDefinitionsIfAny() override { return props; }
};

struct Map {
    KivoEventsHubSagaMapProceduralVerticalScroller* scroller = nullptr;
    std::string error;

    Map() {
        Resources::SetRoots({CORVANE_SOURCE_DIR "/content", CORVANE_SOURCE_DIR "/build/content"});
        Camera::SetScreenSize(kWidth, kHeight);
        Node* canvas = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        canvas->AddComponent<Canvas>();
        if (!Instantiate(Template::Load("events/maps/eventsHub/backgrounds/Meadow"))) error = "no background";
        Node* strip = Instantiate(Template::Load("events/maps/eventsHub/Strip"));
        scroller = strip ? strip->GetComponent<KivoEventsHubSagaMapProceduralVerticalScroller>() : nullptr;
        if (!scroller) {
            error = "no strip";
            return;
        }
        auto config = MakeShared<PropsConfig>(
            Ref<KivoEventsHubSagaMapWorldSpaceController>{}, DataAsset::Create<KivoEventsHubSagaMapDefinitions>(),
            MapPathConfigData{Color(0.98f, 0.96f, 0.9f, 0.9f), Color(0.95f, 0.71f, 0.24f, 1)}, nullptr, kLevels);
        config->props = DataAsset::Load<KivoSagaMapPropsDefinitions>("events/maps/eventsHub/props/MapProps");
        scroller->Configure(config, {}, &canvas->transform());
        scroller->setScrollRect({-4.5f, -8, 9, 16});
        scroller->UpdateEndingElementIndex();
        scroller->SetScrollerAtNodeIndex(0);
    }
    ~Map() { SceneManager::instance().Reset(); }
};

/// Screen points per world unit: 960 pixels show 16 units.
constexpr float kPixelsPerUnit = kHeight / 16.0f;

void MapStripDraggedEndToEnd(benchmark::State& state) {
    Host host;
    HostOptions options;
    options.headless = true;
    options.width = kWidth;
    options.height = kHeight;
    if (!host.Start(options)) {
        state.SkipWithError("no offscreen GL ES 3 context");
        return;
    }
    auto& loop = EngineLoop::instance();
    for (auto _ : state) {
        Map map;
        if (!map.error.empty()) {
            state.SkipWithError(map.error.c_str());
            break;
        }
        auto* scroller = map.scroller;
        loop.alwaysDraw = true;
        loop.timeFrames = true;
        loop.onBeforeFrame.Add(Delegate<void()>::Unowned([scroller] { scroller->DoUpdate(kFrame, kFrame); }));

        std::vector<double> cpu;
        size_t minLive = 1000, maxLive = 0, nodesAfterFirstScreen = 0, nodesAfterFirstLoop = 0;
        size_t elementsAfterFirstScreen = 0;
        auto elements = [scroller] { return scroller->spawnedElements.size() + scroller->elementPool.size(); };
        int highestElement = 0, frames = 0;
        // How far the strip itself has moved, as the scroller reports each moving frame.
        double travelled = 0;
        scroller->onScrolling.Add(
            Delegate<void(float)>::Unowned([&travelled](float speed) { travelled += std::abs(speed); }));
        auto frame = [&] {
            loop.Tick(kFrame);
            cpu.push_back(loop.lastFrameMs());
            ++frames;
            minLive = std::min(minLive, scroller->spawnedElements.size());
            maxLive = std::max(maxLive, scroller->spawnedElements.size());
            highestElement = std::max(highestElement, scroller->spawnedElements.back()->currentIndex());
            if (nodesAfterFirstScreen == 0 && travelled >= 16) {
                nodesAfterFirstScreen = SceneManager::instance().nodeCount();
                elementsAfterFirstScreen = elements();
            }
            if (nodesAfterFirstLoop == 0 && travelled >= kFirstPropsLoop)
                nodesAfterFirstLoop = SceneManager::instance().nodeCount();
        };
        // A flick: the finger runs across the screen in 15 frames, lets go, and the strip coasts.
        auto flick = [&](float unitsPerFrame) {
            Vector2 at{kWidth / 2.0f, unitsPerFrame < 0 ? kHeight - 60.0f : 60.0f};
            scroller->OnPointerDown(at);
            for (int i = 0; i < 15; ++i) {
                at.y += unitsPerFrame * kPixelsPerUnit;
                scroller->OnDrag(at);
                frame();
            }
            scroller->OnPointerUp(at);
            for (int i = 0; i < 90 && scroller->dragOffset != 0; ++i) frame();
        };
        // Up the map to its last level, then back down to its first.
        for (int guard = 0; guard < 1000 && !scroller->HasReachedLimitNode(); ++guard) flick(-0.9f);
        for (int i = 0; i < 3; ++i) flick(-0.9f);  // against the top limit
        for (int guard = 0; guard < 1000 && scroller->spawnedElements.front()->currentIndex() != 0; ++guard)
            flick(0.9f);
        for (int i = 0; i < 3; ++i) flick(0.9f);  // against the bottom limit
        loop.onBeforeFrame.RemoveAll();
        loop.alwaysDraw = false;

        size_t nodesAtEnd = SceneManager::instance().nodeCount();
        std::sort(cpu.begin(), cpu.end());
        auto at = [&](double q) {
            return cpu.empty()
                       ? 0
                       : cpu[std::min(cpu.size() - 1, static_cast<size_t>(q * static_cast<double>(cpu.size())))];
        };
        state.counters["cpuMsMedian"] = at(0.5);
        state.counters["cpuMsP99"] = at(0.99);
        state.counters["frames"] = frames;
        state.counters["liveElementsMin"] = static_cast<double>(minLive);
        state.counters["liveElementsMax"] = static_cast<double>(maxLive);
        state.counters["highestElement"] = highestElement;
        state.counters["elementsMadeAfterFirstScreen"] =
            static_cast<double>(elements()) - static_cast<double>(elementsAfterFirstScreen);
        state.counters["nodesMadeAfterFirstScreen"] =
            static_cast<double>(nodesAtEnd) - static_cast<double>(nodesAfterFirstScreen);
        state.counters["nodesMadeAfterFirstPropsLoop"] =
            static_cast<double>(nodesAtEnd) - static_cast<double>(nodesAfterFirstLoop);
        state.counters["drawCalls"] = Graphics::drawCalls();
        if (const char* shot = std::getenv("CORVANE_BENCH_SHOT")) {
            Graphics::RenderFrame(kWidth, kHeight);
            Graphics::Screenshot(shot);
        }
        if (highestElement < scroller->GetElementIndexBasedOnNodeIndex(kLevels - 1))
            state.SkipWithError("the strip never reached the map's last level");
        if (scroller->spawnedElements.front()->currentIndex() != 0)
            state.SkipWithError("the strip never came back to the first level");
    }
}
BENCHMARK(MapStripDraggedEndToEnd)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
