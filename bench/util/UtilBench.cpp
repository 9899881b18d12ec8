// A typed event with ten listeners triggered once a frame should cost no allocation once its
// snapshot exists; the deal shuffle runs for every deal and every bot's look-ahead.
#include <benchmark/benchmark.h>

#include <memory>
#include <numeric>
#include <vector>

#include "util/events/KivoEvent.h"
#include "util/extensions/ListExtensions.h"

namespace {

struct Listener : Lifetime {
    int heard = 0;
    void Hear(int v) { heard += v; }
};

void BM_EventTriggerTenListeners(benchmark::State& state) {
    std::vector<std::unique_ptr<Listener>> listeners;
    KivoEvent<int> event;
    for (int i = 0; i < 10; ++i) {
        listeners.push_back(std::make_unique<Listener>());
        event += {listeners.back().get(), &Listener::Hear};
    }
    for (auto _ : state) event.Trigger(1);
    benchmark::DoNotOptimize(listeners.front()->heard);
}
BENCHMARK(BM_EventTriggerTenListeners);

void BM_SeededDeckShuffle(benchmark::State& state) {
    std::vector<int> deck(52);
    std::iota(deck.begin(), deck.end(), 1);
    int seed = 0;
    for (auto _ : state) {
        ListExtensions::Shuffle(deck, ++seed);
        benchmark::DoNotOptimize(deck.data());
    }
}
BENCHMARK(BM_SeededDeckShuffle);

}  // namespace
BENCHMARK_MAIN();
