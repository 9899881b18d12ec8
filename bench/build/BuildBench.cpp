// A clean release build of everything (the game, the driver, every test and benchmark) on 8 cores,
// without the compiler cache: at most 12 minutes. It takes that long, and means something only on
// a quiet machine, so it runs only when CORVANE_BENCH_BUILD=1; the load average at its start is
// reported beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../support/BenchApp.h"
#include "../support/BenchChild.h"

namespace fs = std::filesystem;

namespace {

double LoadAverage() {
    std::ifstream f("/proc/loadavg");
    double one = -1;
    f >> one;
    return one;
}

bool Run(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    bench::Child child(argv, env);
    if (!child.Started()) return false;
    std::string line;
    while (child.ReadLine(line, 3600)) {
    }
    child.Wait();
    return true;
}

void CleanReleaseBuildOn8Cores(benchmark::State& state) {
    const char* wanted = std::getenv("CORVANE_BENCH_BUILD");
    if (!wanted || std::string(wanted) != "1") {
        state.SkipWithError("set CORVANE_BENCH_BUILD=1 to time a clean release build (12 minutes or more)");
        return;
    }
    const std::vector<std::string> env = {"CCACHE_DISABLE=1"};
    double configure = 0, build = 0, load = 0;
    for (auto _ : state) {
        bench::Folder tree("build");
        load = LoadAverage();
        auto t0 = std::chrono::steady_clock::now();
        // The release preset's settings, in a folder of its own and without the cache.
        if (!Run({"/usr/bin/cmake", "-S", CORVANE_SOURCE_DIR, "-B", tree.path.string(), "-G", "Ninja",
                  "-DCMAKE_BUILD_TYPE=Release", "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG",
                  "-DCMAKE_CXX_COMPILER=clang++-16", "-DCMAKE_C_COMPILER=clang-16",
                  "-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=mold", "-DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=mold"},
                 env)) {
            state.SkipWithError("cmake did not start");
            return;
        }
        auto t1 = std::chrono::steady_clock::now();
        if (!Run({"/usr/bin/cmake", "--build", tree.path.string(), "--", "-j8"}, env) ||
            !fs::exists(tree.path / "corvane")) {
            state.SkipWithError("the build failed");
            return;
        }
        auto t2 = std::chrono::steady_clock::now();
        configure = std::chrono::duration<double>(t1 - t0).count();
        build = std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["configureSeconds"] = configure;
    state.counters["buildMinutes"] = build / 60;
    state.counters["loadAverageAtStart"] = load;
}

}  // namespace

BENCHMARK(CleanReleaseBuildOn8Cores)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
