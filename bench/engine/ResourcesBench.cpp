// Unloading an asset bundle while the cache holds the thousands of assets a session has loaded:
// a bundle's reference counter unloads it a moment after its last user lets go, many times a game.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/scene/Resources.h"

namespace {

struct Blob {
    int n = 0;
};

void UnloadBundleFromFullCache(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("corvane-bench-" + std::to_string(::getpid()));
    fs::create_directories(root / "bundle");
    Resources::SetRoots({root.string()});
    for (int64_t i = 0; i < state.range(0); ++i) Resources::Add("loaded/asset" + std::to_string(i), MakeShared<Blob>());
    Shared<AssetBundle> bundle = AssetBundle::LoadFromFolder("bundle");
    if (!bundle) {
        state.SkipWithError("the bundle's folder did not open");
    } else {
        const auto item = MakeShared<Blob>();
        for (auto _ : state) {
            Resources::Add("bundle/item", item);
            bundle->Unload(true);
        }
    }
    Resources::ClearCache();
    Resources::SetRoots({"content", "build/content"});
    fs::remove_all(root);
}
BENCHMARK(UnloadBundleFromFullCache)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
