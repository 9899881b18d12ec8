// The CPU cost of one frame of each card celebration (timers, tweens and the celebration's own
// step) over a whole run at 60 frames a second, on a deck of 52 cards: the mean, and the worst
// single frame in this thread's CPU time (a busy machine's preemption is no cost of ours), since
// one slow frame is a visible hitch however cheap the rest are.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "cardtable/deals/KivoDeck.h"
#include "celebrations/cards/KivoWinningAnimationObject.h"
#include "celebrations/rigged/KivoWinningAnimationRigged3DModel.h"
#include "celebrations/rigged/KivoWinningAnimationRigged3DModelController.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "ui/tweens/KivoTweenManager.h"

namespace {

// Reads the CPU time the calling thread has used so far. Only the difference of two readings means
// anything, and time in which the thread was not running is left out. Whole seconds and
// nanoseconds are joined in one double: 2 s and 500,000,000 ns give 2.5.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

using Asset = KivoWinningAnimationObject;

// One benchmark iteration plays one whole celebration, so the time the library prints is that of a
// run, its building included; the figures for a frame are in the two counters. The deck, the
// managers and the asset are built once before the loop and shared by the iterations, while the
// animation is made anew in each.
void CelebrationFrame(benchmark::State& state, Asset::AnimType type, Asset::HardCodedAnimType hardCoded,
                      const char* textAsset = "", const char* prefab = "Resources/celebrations/models/CameraRig.xml",
                      const char* clip = "") {
    // All captures run in one process, so each resets the statics, the time and the random
    // sequence before it builds anything. The seed is set once a call, not once an iteration.
    StaticReset::RunAll();
    Time::Reset();
    Random::SetShared(5);
    Node* managers = Node::Create("managers");
    // No engine loop ticks here: the frame loop below calls DoUpdate on both managers by hand.
    auto* timers = managers->AddComponent<KivoTimerManager>();
    auto* tweens = managers->AddComponent<KivoTweenManager>();
    auto* deck = Node::Create("Deck", Node::Create("table"))->AddComponent<KivoDeck>();
    deck->RebuildDeck(std::make_shared<const std::vector<KivoCard::Suit>>(std::vector<KivoCard::Suit>{
        KivoCard::Suit::Hearts, KivoCard::Suit::Clubs, KivoCard::Suit::Diamonds, KivoCard::Suit::Spades}));
    // Playfield and screen are centred on the origin. The screen reaches 20 further than the
    // playfield on the left and right (-270 against -250) and 80 further at the top and bottom
    // (-480 against -400). The card's rectangle starts at the origin instead.
    const Rect playfield{-250, -400, 500, 800}, screen{-270, -480, 540, 960}, card{0, 0, 67, 100};
    auto asset = DataAsset::Create<Asset>();
    asset->animType = type;
    asset->hardCodedAnimType = hardCoded;
    asset->sideCount = 5;
    asset->skipCount = 2;
    asset->textAsset = textAsset;  // a content path, read from the source tree's content
    asset->stepSpeedFactor = 1;
    // The figures in depth need their camera rig and layer; trails and rigged models their own templates.
    asset->prefabToInstantiate._assetPath = prefab;
    // The test reads the first character, so a capture must pass a string here and not a null
    // pointer.
    if (*clip) asset->animationToPlay = Resources::Load<AnimationClip>(clip);
    asset->cardLayerName = "Card3D";

    // These run on across the iterations: the time handed to BeginFrame keeps rising when the next
    // run starts, and the worst frame is the worst of all runs in this call.
    double now = 0, frames = 0, seconds = 0, worst = 0;
    for (auto _ : state) {
        // Making and initialising the animation comes before the stopwatch starts, so it counts in
        // the library's time but not in us_per_frame.
        auto animation = asset->GetWinningAnimation(deck, playfield, screen, card);
        animation->Initialize({}, deck, playfield, screen, card);
        bool done = false;
        // Started before StartSequence, so the cost of setting the sequence going is spread over
        // the frames in the mean. The worst frame leaves it out, as it is measured inside the loop
        // only.
        auto started = std::chrono::steady_clock::now();
        animation->StartSequence(Delegate<void()>::Unowned([&done] { done = true; }));
        // At most 720 frames, twelve seconds of play. A celebration that has not reported its end
        // by then is cut off there, and one that ends inside StartSequence runs no frame.
        for (int i = 0; i < 60 * 12 && !done; ++i) {
            double frameStarted = ThreadSeconds();
            // The time moves on before the updates, so that they run with this frame's time and
            // not the last one's.
            now += 1.0 / 60;
            Time::BeginFrame(1.0 / 60, now);
            KivoTimeVals vals(1.0f / 60, 1.0f / 60);
            // Timers first, then tweens, then the celebration, so its step comes after whatever
            // this frame's timers and tweens have changed.
            timers->DoUpdate(vals);
            tweens->DoUpdate(vals);
            animation->DoUpdate(vals);
            // The clips of rigged models, and their skinning, which drawing would run.
            AnimationSystem::Update(1.0f / 60, 1.0f / 60);
            // The cast gives null for the other kinds of celebration, which skip the skinning.
            // Skinning follows the animation update so that it works on this frame's pose.
            if (auto* rigged = dynamic_cast<KivoWinningAnimationRigged3DModel*>(animation.get()))
                if (rigged->controller && rigged->controller->meshRenderer) rigged->controller->meshRenderer->Skin();
            ++frames;
            // Read after the skinning, so the figure covers the whole frame from BeginFrame on. It
            // is CPU time while the mean is elapsed time, so on a busy machine the two do not
            // compare directly.
            worst = std::max(worst, ThreadSeconds() - frameStarted);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // Called once a run, not once a frame, and after the elapsed time has been added up, so it
        // is in neither counter.
        SceneManager::instance().EndOfFrame();
    }
    // Seconds to microseconds a frame: 0.06 s over 300 frames gives 200. With no frame run the
    // counter is 0 rather than a division by zero.
    state.counters["us_per_frame"] = frames > 0 ? seconds / frames * 1e6 : 0;
    state.counters["worst_us_frame"] = worst * 1e6;
    StaticReset::RunAll();
}

using H = Asset::HardCodedAnimType;
using T = Asset::AnimType;
// The second argument names the case in the report and for --benchmark_filter, as in
// CelebrationFrame/ZigZagPath. The hard-coded kind has no default, so cases of another type pass
// PATH_Z as well.
BENCHMARK_CAPTURE(CelebrationFrame, ZigZagPath, T::HARD_CODED, H::PATH_Z)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CelebrationFrame, Star, T::PATH_SHAPE, H::PATH_Z)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CelebrationFrame, Fans, T::HARD_CODED, H::FANS)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CelebrationFrame, Flag, T::HARD_CODED, H::FLAG)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CelebrationFrame, Gears, T::HARD_CODED, H::GEARS)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CelebrationFrame, NestedCircles, T::HARD_CODED, H::NESTED_CIRCLES)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CelebrationFrame, CardBurst, T::HARD_CODED, H::SIMPLE_PARTICLE_EXPLOSION)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CelebrationFrame, FallDown, T::HARD_CODED, H::FALL_DOWN)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CelebrationFrame, FallZigZag, T::HARD_CODED, H::FALL_ZIGZAG)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CelebrationFrame, RandomPoints, T::HARD_CODED, H::RANDOM_POINTS)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CelebrationFrame, SquareZoomIn, T::HARD_CODED, H::SQUARE_ZOOM_IN)->Unit(benchmark::kMillisecond);
// The drawn shapes name their drawing as the text asset and keep the default camera rig.
BENCHMARK_CAPTURE(CelebrationFrame, DrawnHeart, T::SVG, H::PATH_Z, "celebrations/svg/Heart")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CelebrationFrame, DrawnPinwheel, T::SVG_LEGACY, H::PATH_Z, "celebrations/svg/Pinwheel")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CelebrationFrame, DrawnInfinity, T::SVG_PATH, H::PATH_Z, "celebrations/svg/Infinity")
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(CelebrationFrame, Bounce, T::HARD_CODED, H::BOUNCE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CelebrationFrame, BouncingBalls, T::HARD_CODED, H::BOUNCING_BALLS)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CelebrationFrame, Spider, T::HARD_CODED, H::SPIDER)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CelebrationFrame, SimpleFortress, T::HARD_CODED, H::SIMPLE_FORTRESS)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CelebrationFrame, FortressCollapse, T::HARD_CODED, H::FORTRESS_COLLAPSE)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CelebrationFrame, Breakout, T::HARD_CODED, H::BREAKOUT)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CelebrationFrame, PacMan, T::HARD_CODED, H::PACMAN)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CelebrationFrame, SpaceInvaders, T::HARD_CODED, H::SPACE_INVADERS)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CelebrationFrame, HouseOfCards, T::HARD_CODED, H::HOUSE_OF_CARDS)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CelebrationFrame, OutsideCylinder, T::HARD_CODED, H::OUTSIDE_CYLINDER)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CelebrationFrame, InsideCylinder, T::HARD_CODED, H::INSIDE_CYLINDER)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CelebrationFrame, Saturn, T::HARD_CODED, H::SATURN)->Unit(benchmark::kMillisecond);
// The text asset is passed only to reach the argument behind it: the trail camera takes the place
// of the default camera rig.
BENCHMARK_CAPTURE(CelebrationFrame, BounceTrail, T::HARD_CODED, H::BOUNCE_TRAILS, "",
                  "Resources/celebrations/trails/TrailCamera.xml")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CelebrationFrame, BounceTrailSplit, T::HARD_CODED, H::BOUNCE_TRAILS_SEPARATE, "",
                  "Resources/celebrations/trails/TrailCamera.xml")
    ->Unit(benchmark::kMillisecond);
// Rigged models fill every argument: a template of their own and the clip to play. The template is
// named with its folder and extension, the clip without them.
BENCHMARK_CAPTURE(CelebrationFrame, RiggedSerpent, T::RIGGED_3D_MODEL, H::PATH_Z, "",
                  "Resources/celebrations/rigged/Serpent.xml", "celebrations/rigged/SerpentClip")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CelebrationFrame, RiggedBloom, T::RIGGED_3D_MODEL, H::PATH_Z, "",
                  "Resources/celebrations/rigged/Bloom.xml", "celebrations/rigged/BloomClip")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CelebrationFrame, TowerModel, T::MODEL_3D, H::PATH_Z, "celebrations/models/Tower")
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
