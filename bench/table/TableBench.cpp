// The dealt table: draw calls and CPU time of a drawn frame while the game waits for the user's
// bid (at most 40 draw calls and 1 ms), and a whole game played by the driver (at most 5 s).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KivoApp.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"
#include "engine/host/EngineLoop.h"
#include "engine/host/Files.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"

namespace fs = std::filesystem;

namespace {

constexpr double kFrame = 1.0 / 60;

/// The app started headless on a virtual clock in a fresh data folder, as the driver starts it.
struct Table {
    fs::path data;
    std::unique_ptr<Files> files;
    Host host;
    std::shared_ptr<ManualClock> clock;
    bool started = false;

    bool Open(std::string& error) {
        data = fs::temp_directory_path() / ("corvane-bench-table-" + std::to_string(::getpid()));
        fs::remove_all(data);
        fs::create_directories(data);
        clock = std::make_shared<ManualClock>(DateTime(2026, 1, 31, 12, 0, 0, DateTimeKind::Utc));
        Clock::Set(clock);
        Random::SetShared(1);
        files = std::make_unique<Files>(data.string());
        Files::SetCurrent(files.get());
        HostOptions o;
        o.headless = true;
        o.width = 540;
        o.height = 960;
        if (!host.Start(o)) {
            error = "no GL ES 3 context";
            return false;
        }
        Resources::SetRoots({CORVANE_SOURCE_DIR "/content", CORVANE_SOURCE_DIR "/build/content"});
        error = KivoApp::Start({});
        if (!error.empty()) return false;
        started = true;
        // Dealt, the upcard shown, the user's first bid awaited.
        Frames(8 * 60);
        return true;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock->AdvanceSeconds(kFrame);
            host.PumpEvents();
            EngineLoop::instance().Tick(kFrame);
        }
    }
    ~Table() {
        if (started) {
            EngineLoop::instance().Quit();
            SceneManager::instance().Reset();
            Resources::ClearCache();
        }
        host.Shutdown();
        Input::Reset();
        PointerDispatcher::Reset();
        StaticReset::RunAll();
        Files::SetCurrent(nullptr);
        files.reset();
        Clock::Set(nullptr);
        fs::remove_all(data);
    }
};

/// Drawn frames at the table; with `rebuildAll` every canvas is laid out again each frame, as
/// when everything on screen moves.
void DrawnFrames(benchmark::State& state, bool rebuildAll) {
    Table table;
    std::string error;
    if (!table.Open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto& loop = EngineLoop::instance();
    loop.alwaysDraw = true;
    std::vector<double> cpu;
    double glMs = 0;
    for (auto _ : state) {
        if (rebuildAll)
            for (Canvas* c : Canvas::AllCanvases()) c->SetDirty();
        table.clock->AdvanceSeconds(kFrame);
        loop.Tick(kFrame);
        cpu.push_back(loop.lastFrameMs());
        glMs += Graphics::glMillisecondsLastFrame();
    }
    loop.alwaysDraw = false;
    std::sort(cpu.begin(), cpu.end());
    double sum = 0;
    for (double v : cpu) sum += v;
    state.counters["cpuMsMedian"] = cpu.empty() ? 0 : cpu[cpu.size() / 2];
    state.counters["cpuMsMean"] = cpu.empty() ? 0 : sum / double(cpu.size());
    state.counters["glMsMean"] = cpu.empty() ? 0 : glMs / double(cpu.size());
    state.counters["drawCalls"] = Graphics::drawCalls();
}

void TableFrameWhileTheBidIsAwaited(benchmark::State& state) { DrawnFrames(state, false); }
void TableFrameWithEveryCanvasRebuilt(benchmark::State& state) { DrawnFrames(state, true); }

/// The running score after the round a `play` answer tells, or false when it tells none.
bool ScoreOf(const std::string& answer, int& us, int& them) {
    const auto at = answer.rfind("\"score\":[");
    return at != std::string::npos && std::sscanf(answer.c_str() + at, "\"score\":[%d,%d]", &us, &them) == 2;
}

/// A whole game to ten points, played by real taps in the driver on its virtual clock: from the
/// driver's start to the answer of the round that ends the game.
void WholeGameInTheDriver(benchmark::State& state) {
    const fs::path drive = fs::path(CORVANE_SOURCE_DIR) / "build/release/corvane-drive";
    if (!fs::exists(drive)) {
        state.SkipWithError("build corvane-drive in the release preset");
        return;
    }
    const fs::path script = fs::temp_directory_path() / ("corvane-bench-game-" + std::to_string(::getpid()));
    {
        std::FILE* f = std::fopen(script.c_str(), "w");
        if (!f) {
            state.SkipWithError("cannot write the script");
            return;
        }
        for (int i = 0; i < 40; ++i) std::fputs("play 1\n", f);  // more rounds than any game lasts
        std::fclose(f);
    }
    const std::string cmd = drive.string() + " --seed 1 '" + script.string() + "' 2>/dev/null";
    double seconds = 0;
    int runs = 0, rounds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        std::FILE* pipe = ::popen(cmd.c_str(), "r");
        std::string line;
        std::array<char, 65536> buf{};
        bool ended = false;
        rounds = 0;
        while (!ended && pipe && std::fgets(buf.data(), buf.size(), pipe)) {
            line += buf.data();
            if (line.empty() || line.back() != '\n') continue;
            int us = 0, them = 0;
            if (line.rfind("{\"ok\":true,\"cmd\":\"play\"", 0) == 0 && ScoreOf(line, us, them)) {
                ++rounds;
                ended = us >= 10 || them >= 10;
            }
            line.clear();
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        // Closing the pipe ends the driver at its next answer.
        if (pipe) ::pclose(pipe);
        if (!ended) {
            state.SkipWithError("the driver did not play a game to its end");
            break;
        }
    }
    fs::remove(script);
    state.counters["wallSecondsPerGame"] = runs ? seconds / runs : 0;
    state.counters["rounds"] = rounds;
}

}  // namespace

BENCHMARK(TableFrameWhileTheBidIsAwaited)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(TableFrameWithEveryCanvasRebuilt)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(WholeGameInTheDriver)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
