// The dealt table of a first start, while the game waits on the user: CPU time and draw
// calls of a drawn frame (at most 1 ms median, 4 ms at the 99th percentile, 40 draw calls) and a
// save (at most 10 ms without the sync); and a whole game played by the driver (at most 5 s).
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../support/BenchApp.h"
#include "../support/BenchChild.h"
#include "core/app/KivoGameManagerBase.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"

namespace fs = std::filesystem;

namespace {

using bench::kFrame;

/// The app at the table of a first start: how to play closed, the user awaited.
struct Table {
    bench::Folder data;  // outlives the app, which saves into it as it quits
    bench::App app;
    std::shared_ptr<ManualClock>& clock = app.clock;

    explicit Table(const fs::path& parent = fs::temp_directory_path()) : data("table", parent) {}
    bool Open(std::string& error) {
        return app.Open(data.path, true, true, error) && bench::ReachTheUsersTurn(app, error);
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
    // CORVANE_BENCH_SHOT=FILE.png pictures the table that is timed.
    if (const char* shot = std::getenv("CORVANE_BENCH_SHOT"); shot && !rebuildAll) {
        Graphics::RenderFrame(table.app.host.width(), table.app.host.height());
        Graphics::Screenshot(shot);
    }
    auto& loop = EngineLoop::instance();
    loop.alwaysDraw = true;
    loop.timeFrames = true;
    std::vector<double> cpu, gl, raster;
    for (auto _ : state) {
        if (rebuildAll)
            for (Canvas* c : Canvas::AllCanvases()) c->SetDirty();
        table.clock->AdvanceSeconds(kFrame);
        loop.Tick(kFrame);
        cpu.push_back(loop.lastFrameMs());
        gl.push_back(Graphics::glMillisecondsLastFrame());
        // A software rasteriser draws only when made to finish, as showing the frame would.
        auto start = std::chrono::steady_clock::now();
        glFinish();
        raster.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    loop.alwaysDraw = false;
    if (!bench::UserAwaited()) state.SkipWithError("the table stopped waiting on the user");
    double glSum = 0;
    for (double v : gl) glSum += v;
    std::sort(cpu.begin(), cpu.end());
    auto at = [&](double q) { return cpu.empty() ? 0 : cpu[std::min(cpu.size() - 1, size_t(q * double(cpu.size())))]; };
    state.counters["cpuMsMedian"] = at(0.5);
    state.counters["cpuMsP99"] = at(0.99);
    state.counters["glMsMean"] = gl.empty() ? 0 : glSum / double(gl.size());
    std::sort(raster.begin(), raster.end());
    state.counters["finishMsMedian"] = raster.empty() ? 0 : raster[raster.size() / 2];
    state.counters["drawCalls"] = Graphics::drawCalls();
}

void TableFrameWhileTheUserIsAwaited(benchmark::State& state) { DrawnFrames(state, false); }
void TableFrameWithEveryCanvasRebuilt(benchmark::State& state) { DrawnFrames(state, true); }

/// Frames at the table as the game runs them while the user thinks: drawn only when something
/// changed. Their share drawn and their CPU time are what idling costs.
void TableFrameWhileNothingMoves(benchmark::State& state) {
    Table table;
    std::string error;
    if (!table.Open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto& loop = EngineLoop::instance();
    loop.timeFrames = true;
    const uint64_t drawnBefore = loop.framesDrawn();
    std::vector<double> cpu;
    for (auto _ : state) {
        table.clock->AdvanceSeconds(kFrame);
        loop.Tick(kFrame);
        cpu.push_back(loop.lastFrameMs() + Graphics::glMillisecondsLastFrame());
    }
    double sum = 0;
    for (double v : cpu) sum += v;
    state.counters["drawnShare"] = cpu.empty() ? 0 : double(loop.framesDrawn() - drawnBefore) / double(cpu.size());
    state.counters["msMean"] = cpu.empty() ? 0 : sum / double(cpu.size());
}

/// The game's own save at the table (every manager's data, the text, its cipher and the atomic
/// file chain), with the data folder in memory when the machine has one, so that the sync to disk
/// costs nothing and the figure is the save's own work.
void SaveAtTheTable(benchmark::State& state) {
    const fs::path shm = "/dev/shm";
    const bool inMemory = fs::is_directory(shm);
    Table table(inMemory ? shm : fs::temp_directory_path());
    std::string error;
    if (!table.Open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto manager = KivoGameManagerBase::instance();
    if (!manager) {
        state.SkipWithError("no game manager");
        return;
    }
    const fs::path file = table.data.path / "KivoPlayerPrefsA.txt";
    std::vector<double> ms;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        manager->SavePreferences(true);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["msMedian"] = ms.empty() ? 0 : ms[ms.size() / 2];
    state.counters["bytes"] = fs::exists(file) ? double(fs::file_size(file)) : 0;
    state.counters["inMemory"] = inMemory;
}

/// The running score after the round a `play` answer tells, or false when it tells none.
bool ScoreOf(const std::string& answer, int& us, int& them) {
    const auto at = answer.rfind("\"score\":[");
    return at != std::string::npos && std::sscanf(answer.c_str() + at, "\"score\":[%d,%d]", &us, &them) == 2;
}

/// One game to ten points by `drive`, to the answer of the round that ends it.
struct GameRun {
    bool ended = false;
    int rounds = 0;
    double seconds = 0;
    bench::Usage usage;
    // What the driver's own looking took, as its answers tell (a driver that tells none: 0).
    double driverCpuSeconds = 0;
};
GameRun PlayOneGame(const fs::path& drive) {
    std::string script;
    for (int i = 0; i < 40; ++i) script += "play 1\n";  // more rounds than any game lasts
    GameRun run;
    bench::Child driver({drive.string(), "--seed", "1"});
    if (!driver.Started()) return run;
    driver.Write(script);
    auto start = std::chrono::steady_clock::now();
    std::string line;
    while (!run.ended && driver.ReadLine(line)) {
        int us = 0, them = 0;
        if (line.rfind("{\"ok\":true,\"cmd\":\"play\"", 0) == 0 && ScoreOf(line, us, them)) {
            ++run.rounds;
            run.ended = us >= 10 || them >= 10;
        }
        if (auto at = line.rfind("\"driverCpuSeconds\":"); at != std::string::npos)
            run.driverCpuSeconds += std::atof(line.c_str() + at + 19);
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.usage = driver.Kill();
    return run;
}

/// A whole game to ten points, played by real taps in the driver on its virtual clock: from the
/// driver's start to the answer of its last round. The driver is stopped at that answer; the CPU
/// time of the game is the process's less what the driver's own looking took
/// (`processCpuSecondsPerGame` is the whole, `driverCpuSecondsPerGame` the driver's). `CORVANE_BENCH_BESIDE=PATH` names
/// another build's corvane-drive that plays a game in turn with this one in each iteration (`beside...` counters), so
/// that two trees are compared under the same load.
void WholeGameInTheDriver(benchmark::State& state) {
    const fs::path drive = fs::path(CORVANE_SOURCE_DIR) / "build/release/corvane-drive";
    const char* besideVar = std::getenv("CORVANE_BENCH_BESIDE");
    const fs::path beside = besideVar ? besideVar : "";
    for (const fs::path& p : {drive, beside})
        if (!p.empty() && !fs::exists(p)) {
            state.SkipWithError(("no driver at " + p.string()).c_str());
            return;
        }
    struct Sums {
        double seconds = 0, cpuSeconds = 0, driverCpuSeconds = 0, peakMB = 0;
        int runs = 0, rounds = 0;
    } ours, theirs;
    auto play = [&](const fs::path& d, Sums& sums) {
        GameRun run = PlayOneGame(d);
        if (!run.ended) return false;
        sums.seconds += run.seconds;
        sums.cpuSeconds += run.usage.cpuSeconds;
        sums.driverCpuSeconds += run.driverCpuSeconds;
        sums.peakMB = std::max(sums.peakMB, run.usage.peakMB);
        sums.rounds = run.rounds;
        ++sums.runs;
        return true;
    };
    for (auto _ : state) {
        if (!play(drive, ours) || (!beside.empty() && !play(beside, theirs))) {
            state.SkipWithError("a driver did not play a game to its end");
            break;
        }
    }
    auto report = [&](const std::string& prefix, const Sums& s) {
        auto name = [&](const char* n) {
            std::string out = prefix + n;
            if (!prefix.empty())
                out[prefix.size()] = char(std::toupper(static_cast<unsigned char>(out[prefix.size()])));
            return out;
        };
        state.counters[name("wallSecondsPerGame")] = s.runs ? s.seconds / s.runs : 0;
        const double game = s.cpuSeconds - s.driverCpuSeconds;
        state.counters[name("cpuSecondsPerGame")] = s.runs ? game / s.runs : 0;
        state.counters[name("processCpuSecondsPerGame")] = s.runs ? s.cpuSeconds / s.runs : 0;
        state.counters[name("driverCpuSecondsPerGame")] = s.runs ? s.driverCpuSeconds / s.runs : 0;
        state.counters[name("rounds")] = s.rounds;
        // A seed's game grows or shrinks with the rules and the bots; a round's cost is comparable.
        state.counters[name("cpuSecondsPerRound")] = s.runs && s.rounds ? game / s.runs / s.rounds : 0;
        state.counters[name("peakMB")] = s.peakMB;
    };
    report("", ours);
    if (!beside.empty()) report("beside", theirs);
}

}  // namespace

BENCHMARK(TableFrameWhileTheUserIsAwaited)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(TableFrameWithEveryCanvasRebuilt)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(TableFrameWhileNothingMoves)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveAtTheTable)->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(WholeGameInTheDriver)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
