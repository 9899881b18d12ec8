// A busy table: a thousand tweens of every kind running at once, as when a full deal is dealt
// and every card, shadow and label moves. One manager tick should stay well under a millisecond.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/tweens/KivoVector3Tweener.h"

namespace {

// Each of the 250 cards carries four tweens, of two kinds: card 0 gets tweens 0, 250, 500 and 750,
// which are position, rotation, position, rotation, while card 1 gets scale and generic ones. Only
// the PingPong and Loop styles are used, so that the load stays at a thousand however many
// iterations the library runs.
void TickThousandTweens(benchmark::State& state) {
    StaticReset::RunAll();
    auto* manager = Node::Create("tweens")->AddComponent<KivoTweenManager>();
    std::vector<Node*> cards;
    for (int i = 0; i < 250; ++i) cards.push_back(Node::Create("card"));
    std::vector<Shared<KivoTweenerBase>> keep;
    float sink = 0;
    for (int i = 0; i < 1000; ++i) {
        Ref<Transform> t(&cards[static_cast<size_t>(i % 250)]->transform());
        auto easing = static_cast<KivoTweenerBase::TweenEasing>(i % 25);
        Shared<KivoTweenerBase> tween;
        switch (i % 4) {
            case 0:
                tween = KivoPositionTweener::GetPooledTween(Vector3(), Vector3(100, 50, 0), t, false, 1, 0, easing,
                                                            nullptr, KivoTweenerBase::PlayStyle::PingPong);
                break;
            case 1:
                tween = KivoScaleTweener::GetPooledTween(Vector3::one(), Vector3(2, 2, 1), t, false, 1, 0, easing,
                                                         nullptr, KivoTweenerBase::PlayStyle::Loop);
                break;
            case 2:
                tween = KivoRotationTweener::GetPooledTween(Vector3(), Vector3(0, 0, 180), t, false, 1, 0, easing,
                                                            nullptr, KivoTweenerBase::PlayStyle::PingPong);
                break;
            default:
                // This kind moves no transform; it adds to `sink` by reference, so `sink` has to
                // outlive the last tick.
                tween = MakeShared<KivoGenericTweener>(
                    KivoGenericTweener::PerformTweenFunction([&sink](float f, bool) { sink += f; }), 1.0f, 0.0f, easing,
                    nullptr, KivoTweenerBase::PlayStyle::Loop);
                break;
        }
        tween->Start();
        keep.push_back(tween);
    }
    // One tick goes by untimed, so that whatever the first update alone has to do stays out of the
    // figure.
    manager->DoUpdate(KivoTimeVals(0.016f, 0.016f));
    for (auto _ : state) {
        manager->DoUpdate(KivoTimeVals(0.016f, 0.016f));
        benchmark::DoNotOptimize(sink);
    }
    // One iteration counts as a thousand items, so the reported rate is in tweens ticked per
    // second.
    state.SetItemsProcessed(state.iterations() * 1000);
    // Clears the static state again while `keep` and `sink` still exist.
    StaticReset::RunAll();
}
BENCHMARK(TickThousandTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
