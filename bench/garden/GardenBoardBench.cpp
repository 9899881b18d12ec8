// A full 8 x 8 garden on the board, drawn every frame: forty cans spent by taps once the pools are
// warm make no scene object, and a frame of the finished-garden celebration (every cell's weeds,
// lawn and flowers sampled from their clips) keeps its CPU time (without the time in GL calls)
// within the table's 1 ms at the median.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "core/timers/KivoTimerManager.h"
#include "engine/base/Clock.h"
#include "engine/host/EngineLoop.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "events/garden/KivoRoyalGardenEventsManager.h"
#include "events/garden/KivoRoyalGardenMiniGameData.h"
#include "events/garden/board/KivoRoyalGardenBoardView.h"
#include "events/garden/board/KivoRoyalGardenMoveCounter.h"
#include "events/garden/screen/KivoRoyalGardenScreen.h"
#include "ui/tweens/KivoTweenManager.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kWidth = 540, kHeight = 960;
constexpr int kSide = 8;

/// Squares of four in every corner of every 2 x 2 block but one; the rest single flowers.
Shared<KivoRoyalGardenMiniGameData> FullBoard() {
    auto board = MakeShared<KivoRoyalGardenMiniGameData>();
    board->gridWidth = board->gridHeight = kSide;
    board->revealedSpots = Kivo2DBoolArray(kSide, kSide);
    // Sixteen blocks of 2 x 2, alternating like a chessboard. Block (0, 0) sums to 0 and gets a
    // square of four; block (2, 0) sums to 2 and gets a single flower in its first cell. That
    // makes eight squares and eight singles on 40 of the 64 cells.
    for (int bx = 0; bx < kSide; bx += 2)
        for (int by = 0; by < kSide; by += 2) {
            auto piece = MakeShared<KivoRoyalGardenMiniGamePiece>();
            piece->shapeIndex = (bx + by) % 4 == 0 ? 4 : 0;
            if (piece->shapeIndex == 4)
                piece->positions = {{bx, by}, {bx + 1, by}, {bx, by + 1}, {bx + 1, by + 1}};
            else
                piece->positions = {{bx, by}};
            board->boardPieces.push_back(piece);
        }
    return board;
}

// Builds the running event, its managers and the board in the constructor. When a step fails, the
// constructor sets `error` and returns early, leaving later members empty, so check `error` before
// using the rest. There is no teardown here: the benchmark resets the scene after each garden.
struct Garden {
    Ref<KivoRoyalGardenEventsManager> manager;
    Ref<KivoTimerManager> timers;
    Ref<KivoTweenManager> tweens;
    Ref<KivoRoyalGardenBoardView> board;
    const char* error = nullptr;

    Garden() {
        Resources::SetRoots({CORVANE_SOURCE_DIR "/content", CORVANE_SOURCE_DIR "/build/content"});
        Camera::SetScreenSize(kWidth, kHeight);
        auto* made = Node::Create("garden")->AddComponent<KivoRoyalGardenEventsManager>();
        made->SetDefinitions(DataAsset::Load<KivoRoyalGardenEventDefinitionCollection>(
            "data/events/garden/RoyalGardenEventDefinitions"));
        made->SetRoyalGardenDefinition(
            DataAsset::Load<KivoRoyalGardenDefinition>("data/events/garden/RoyalGardenDefinition"));
        made->defaultCansConfig =
            DataAsset::Load<KivoRoyalGardenAwardedCansConfig>("data/events/garden/RoyalGardenAwardedCansConfig");
        // The event week opens on Tuesday at 10, and the latest known time is one second after
        // such an opening, the same instant the benchmark's clock is set to. These fields must be
        // in place before DoFirstUpdate, after which an active event is expected.
        made->eventRefreshHour = 10;
        made->eventRefreshDayOfWeek = DayOfWeek::Tuesday;
        made->eventDurationInDays = 7;
        made->latestDateTimeEver = DateTime(2025, 6, 10, 10, 0, 1);
        manager = Ref<KivoRoyalGardenEventsManager>(made);
        manager->DoFirstUpdate();
        if (!manager->activeEvent()) {
            error = "no garden week";
            return;
        }
        Node* managers = Node::Create("managers");
        timers = Ref<KivoTimerManager>(managers->AddComponent<KivoTimerManager>());
        tweens = Ref<KivoTweenManager>(managers->AddComponent<KivoTweenManager>());

        Node* screenNode = Node::Create("screen");
        auto* screen = screenNode->AddComponent<KivoRoyalGardenScreen>();
        Node* cameraNode = Node::Create("camera", screenNode);
        auto* camera = cameraNode->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 6;
        camera->transparencySortMode = TransparencySortMode::CustomAxis;
        camera->transparencySortAxis = {0, 1, 0};
        screen->screenCamera = Ref<Camera>(camera);
        board = Ref<KivoRoyalGardenBoardView>(
            Instantiate<KivoRoyalGardenBoardView>(Template::Load("events/garden/board/BoardView"), screenNode));
        auto* counter =
            Instantiate<KivoRoyalGardenMoveCounter>(Template::Load("events/garden/board/MoveCounter"), screenNode);
        if (!board || !counter) {
            error = "no board templates";
            return;
        }
        board->transform().setLocalPosition({0, 0, 0});
        // The screen gets its board and counter before either Init runs, and the board's contents
        // follow after both.
        screen->gardenBoardView = board;
        screen->moveCounter = Ref<KivoRoyalGardenMoveCounter>(counter);
        counter->Init();
        board->Init();
        manager->activeEvent()->gardenGameData = FullBoard();
        // More than the 52 taps of a run need, so the taps do not run out of cans.
        manager->activeEvent()->unusedWateringCans = 100;
        // Comes last, once the pieces and the cans are in the event's data, to bring the board in
        // line with them.
        board->SyncBoard();
    }
};

void GardenCelebrationOnAFullBoard(benchmark::State& state) {
    // A clock set by hand keeps the event's week the same whenever the benchmark is run. The null
    // at the end takes it away again.
    Clock::Set(std::make_shared<ManualClock>(DateTime(2025, 6, 10, 10, 0, 1)));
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
        // Each iteration builds a garden of its own. The counters are assigned, not added up, so
        // the report shows the last iteration's values.
        Garden garden;
        if (garden.error) {
            state.SkipWithError(garden.error);
            break;
        }
        auto timers = garden.timers;
        auto tweens = garden.tweens;
        // Makes the loop draw even a frame in which nothing has changed, so that no frame looks
        // cheap by being skipped.
        loop.alwaysDraw = true;
        loop.timeFrames = true;
        // Ticks the timers and tweens ahead of each frame with the same fixed step. The references
        // are captured by value, so the handler holds its own and does not reach into the local
        // variables.
        loop.onBeforeFrame.Add(Delegate<void()>::Unowned([timers, tweens] {
            const float dt = float(kFrame);
            KivoTimeVals vals(dt, dt);
            timers->DoUpdate(vals);
            tweens->DoUpdate(vals);
        }));
        auto& board = *garden.board;
        auto run = [&loop](int frames) {
            for (int i = 0; i < frames; ++i) loop.Tick(kFrame);
        };

        // Two cans every third of a second keep three or four pours going at once: the first dozen
        // taps fill the can pool, and the forty after them make nothing.
        auto covered = [](int i) { return Vector2Int{i % kSide, i / kSide}; };
        auto taps = [&](int from, int to) {
            // Taps go in pairs, so the range must hold an even number of them. Cell numbers run
            // along the rows: number 10 is (2, 1). Twelve taps take 6 x 20 frames and then 60
            // more, which let the last pours run on before the nodes are counted.
            for (int i = from; i < to; i += 2) {
                board.OnGridPosTapped(covered(i).x, covered(i).y);
                board.OnGridPosTapped(covered(i + 1).x, covered(i + 1).y);
                run(20);
            }
            run(60);
        };
        taps(0, 12);
        const size_t nodesWarm = SceneManager::instance().nodeCount();
        // Goes on where the warm-up stopped, so no cell is tapped twice. The last one, number 51,
        // is (3, 6), still inside the 64 cells.
        taps(12, 52);
        const size_t nodesAfterTaps = SceneManager::instance().nodeCount();

        bool done = false;
        // The win is called directly, without uncovering the rest of the board. Frame times are
        // gathered only from here on, so the taps do not weigh on the median.
        board.OnBoardWon(Delegate<void()>::Unowned([&done] { done = true; }));
        std::vector<double> cpu;
        // Stops after 600 frames, ten seconds, if the end is never reported.
        for (int guard = 0; guard < 600 && !done; ++guard) {
            loop.Tick(kFrame);
            cpu.push_back(loop.lastFrameMs());
        }
        // Without this the next iteration would add a second handler, and the old garden's timers
        // and tweens would be ticked along with the new one's.
        loop.onBeforeFrame.RemoveAll();
        std::sort(cpu.begin(), cpu.end());
        // Picks a value by its rank, so the times must be sorted first. Of 300 frames, 0.5 takes
        // index 150 and 0.99 index 297. The cap keeps a share of 1 inside the vector, and no
        // frames at all give 0.
        auto at = [&cpu](double q) {
            return cpu.empty()
                       ? 0.0
                       : cpu[std::min(cpu.size() - 1, static_cast<size_t>(q * static_cast<double>(cpu.size())))];
        };
        state.counters["cpuMsMedian"] = at(0.5);
        state.counters["cpuMsP99"] = at(0.99);
        state.counters["celebrationFrames"] = double(cpu.size());
        // Both counts become doubles before the subtraction, as unsigned ones would wrap round if
        // there were fewer nodes after the taps than before.
        state.counters["nodesMadeByWarmTaps"] = double(nodesAfterTaps) - double(nodesWarm);
        SceneManager::instance().Reset();
    }
    Clock::Set(nullptr);
}

}  // namespace

// The count is fixed because one iteration already plays 640 frames of taps before its
// celebration; otherwise the library would choose how often to repeat it.
BENCHMARK(GardenCelebrationOnAFullBoard)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
