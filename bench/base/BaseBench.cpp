/*
 * Times the engine's base pieces one at a time: composite formatting, float text, JSON, the
 * ordered map, the routine scheduler and the DES cipher. Each benchmark prepares its input ahead
 * of the timed loop where that cost should not count. Results that nothing else reads go to
 * DoNotOptimize, so the compiler cannot drop the work that made them.
 */
#include <benchmark/benchmark.h>

#include "engine/base/Des.h"
#include "engine/base/Format.h"
#include "engine/base/Json.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/Parse.h"
#include "engine/base/Random.h"
#include "engine/base/Task.h"

namespace {
enum class Suit { None, Spades, Diamonds, Clubs, Hearts };
ENUM_NAMES(Suit, None, Spades, Diamonds, Clubs, Hearts)

void FormatComposite(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        // The counter changes the arguments each round: at i = 3 they are 1234570 and 1.5.
        benchmark::DoNotOptimize(
            Format("{0:N0} of {1,-4} {2} {3:F2} {4}", 1234567 + i, "ab", Suit::Hearts, 0.5 * i, true));
        ++i;
    }
}
BENCHMARK(FormatComposite);

void FloatRoundTrip(benchmark::State& state) {
    Random r(1);
    for (auto _ : state) {
        // Drawn inside the loop, so the figure includes the draw as well as both conversions.
        float f = r.Range(-1000.0f, 1000.0f);
        benchmark::DoNotOptimize(ParseFloat(ToString(f)));
    }
}
BENCHMARK(FloatRoundTrip);

std::string SampleJson() {
    JsonValue root;
    for (int i = 0; i < 200; ++i) {
        JsonValue item;
        item["id"] = i;
        item["name"] = "item " + std::to_string(i);
        item["weight"] = i * 0.25;
        item["tags"].Push("a");
        item["tags"].Push("b");
        root["items"].Push(std::move(item));
    }
    return root.Dump();
}

void JsonParseAndDump(benchmark::State& state) {
    std::string text = SampleJson();
    for (auto _ : state) {
        auto v = JsonValue::Parse(text);
        benchmark::DoNotOptimize(v.Dump());
    }
    // Counts the text once a round, though a round both parses and dumps it.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(JsonParseAndDump);

void OrderedMapChurn(benchmark::State& state) {
    std::vector<std::string> keys;
    for (int i = 0; i < 1000; ++i) keys.push_back("key" + std::to_string(i));
    for (auto _ : state) {
        // A new map each round, so its building and destruction are timed too; the keys are made
        // beforehand.
        OrderedMap<std::string, int> m;
        for (int i = 0; i < 1000; ++i) m.Add(keys[i], i);
        // Takes out keys 0, 3, ... 999, which is 334 of them, and leaves 666 to walk.
        for (int i = 0; i < 1000; i += 3) m.Remove(keys[i]);
        int sum = 0;
        for (auto& [k, v] : m) sum += v;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(OrderedMapChurn);

// Never returns, so the scheduler has the same number of routines waiting in every round.
Task Waiting() {
    for (;;) co_await NextFrame{};
}

// One frame's routine pass with many routines waiting a frame each.
void TaskFrame(benchmark::State& state) {
    TaskScheduler s;
    for (int i = 0; i < state.range(0); ++i) s.Start(Waiting());
    uint64_t frame = 1;
    for (auto _ : state) {
        ++frame;
        // The first round is frame 2 at 0.032 s, since the counter rises before its use.
        s.BeginFrame(frame, static_cast<double>(frame) * 0.016, static_cast<double>(frame) * 0.016);
        s.RunRoutines();
        s.RunEndOfFrame();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(TaskFrame)->Arg(1000);

// A save's length of text through the cipher: enciphering is one chain of blocks.
void DesEncrypt(benchmark::State& state) {
    std::string text(static_cast<size_t>(state.range(0)), '\0');
    // 7 shares no factor with 26, so the text runs through the whole alphabet: a, h, o, v, c and
    // on.
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i * 7 % 26);
    for (auto _ : state) benchmark::DoNotOptimize(Des::EncryptCbc(text, "Bench8ky", "Bench8ky"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(DesEncrypt)->Arg(64 << 10);

void DesDecrypt(benchmark::State& state) {
    std::string text(static_cast<size_t>(state.range(0)), 'x');
    // Enciphered once outside the loop, so only deciphering is timed.
    const std::string cipher = Des::EncryptCbc(text, "Bench8ky", "Bench8ky");
    for (auto _ : state) benchmark::DoNotOptimize(Des::DecryptCbc(cipher, "Bench8ky", "Bench8ky"));
    // Counts plain bytes, as DesEncrypt does, so the two rates compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(DesDecrypt)->Arg(64 << 10);
}  // namespace

BENCHMARK_MAIN();
