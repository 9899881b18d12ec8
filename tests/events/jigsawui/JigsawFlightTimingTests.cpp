// The jigsaw board's piece flights on a virtual clock of 60 frames a second: pieces leave the box
// for the holding slots 0.25 s apart and the transfer ends 0.4 s after the last one left; placed
// automatically, they leave 0.3 s apart and land 0.3 s later.
#include <gtest/gtest.h>

#include <vector>

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/TreasureDataManager.h"
#include "analytics/qnes/QNESManager.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Clock.h"
#include "engine/base/Json.h"
#include "engine/base/StaticReset.h"
#include "engine/base/StringUtil.h"
#include "engine/content/ContentLoader.h"
#include "engine/net/MainThread.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "events/jigsaw/KivoJigsawEventsManager.h"
#include "events/jigsaw/ui/KivoJigsawEventProgressView.h"
#include "events/jigsaw/ui/KivoJigsawScreenController.h"
#include "events/jigsaw/ui/KivoJigsawWorldSpaceButton2D.h"
#include "platform/DesktopPlugins.h"
#include "platform/analytics/DesktopAnalyticsLog.h"
#include "support/Testing.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "weekly/puzzles/KivoPuzzleShape.h"

namespace {

// Steps the jigsaw screen's piece transfers one frame at a time, notes the frame at which each
// effect is first seen and compares it with seconds times 60. The manager supplies the event with
// its pending pieces, the screen starts a transfer and the view holds the flying pieces and their
// tween sequence. Time reaches the flights only through Frame(), which passes this step to the
// timers and tweens. The last test uses the same stepping to finish a whole event and then counts
// its completion in the captured analytics.
constexpr float kFrame = 1.0f / 60;

class JigsawFlightTiming : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        // The piece template is loaded from real content, so the roots are set before the loader
        // is reloaded. TearDown puts the relative roots back and reloads again, so that later
        // tests do not keep these paths.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        // Fixes the date inside the event's week, which began on Tuesday 12 March at 10:00.
        // Frame() does not move this clock; it only hands time steps to the timers and tweens.
        Clock::Set(std::make_shared<ManualClock>(DateTime(2024, 3, 13, 12, 0, 0)));
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();

        auto definitions = DataAsset::Create<KivoJigsawEventDefinitionCollection>();
        auto definition = DataAsset::Create<KivoJigsawEventDefinition>();
        definition->_definitionId = 20240310;
        definition->_jigsawPuzzleAssets.push_back(DataAsset::Create<KivoJigsawPuzzleAssets>());
        definitions->SetEventDefinitions({definition});
        auto data = DataAsset::Create<KivoJigsawEventsData>();
        auto shape = DataAsset::Create<KivoPuzzleShape>();
        shape->numPuzzlePieceRows = shape->numPuzzlePieceCols = 3;
        shape->pieceArray.assign(9, 4);
        data->puzzleShapes.push_back(shape);
        manager = Node::Create("Jigsaw")->AddComponent<KivoJigsawEventsManager>();
        manager->SetDefinitions(definitions);
        manager->jigsawEventsData = data;
        manager->eventRefreshHour = 10;
        manager->defaultEventRefreshDayOfWeek = DayOfWeek::Tuesday;
        manager->defaultEventDurationInDays = 7;
        manager->defaultNumPuzzles = 1;
        manager->defaultPuzzleSize = {3};
        // These three are the pieces found pending at the start of each test, as no test awards
        // them itself. The expected frames below are worked out for this count.
        manager->defaultPiecesAwarded = 3;
        manager->latestDateTimeEver = DateTime(2024, 3, 13, 12, 0, 0);

        Node* viewNode = Node::Create("Pieces");
        view = viewNode->AddComponent<KivoJigsawEventProgressView>();
        view->puzzlePiecePrefab = Template::Load("events/jigsaw/Piece");
        view->puzzleContainer = &Node::Create("Container", viewNode)->transform();
        view->holdingAreaRotations = {0};
        // The manager and the screen share this one view, and both are linked to it before the
        // manager's first update.
        manager->jigsawProgressView = view;
        screen =
            Node::Create("Screen", nullptr, &RectTransform::StaticType())->AddComponent<KivoJigsawScreenController>();
        screen->jigsawProgressView = view;
        manager->jigsawController = screen;
        manager->DoFirstUpdate();
        // Taken only after the first update, which needs everything above in place; the tests
        // assert it before using it.
        event = manager->activeEvent();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Clock::Set(nullptr);
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    // Timers go before tweens, so whatever a timer starts is already there when the tweens of the
    // same frame run. Swapping them could shift the measured frames by one.
    void Frame() {
        timers->DoUpdate({kFrame, kFrame});
        tweens->DoUpdate({kFrame, kFrame});
    }
    /// The frame (from 1) at which `happened` first holds, within `frames`; -1 when never.
    template <class F>
    static int FirstFrame(std::vector<int>& marks, size_t index, int frame, F happened) {
        // Marks must start at -1. Once a mark is set, the condition is not evaluated again, so a
        // later change cannot overwrite the first frame.
        if (marks[index] < 0 && happened()) marks[index] = frame;
        return marks[index];
    }

    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    KivoJigsawEventsManager* manager = nullptr;
    KivoJigsawEventProgressView* view = nullptr;
    KivoJigsawScreenController* screen = nullptr;
    Shared<KivoJigsawEventInstance> event;
};

TEST_F(JigsawFlightTiming, PiecesLeaveTheBoxAQuarterSecondApartAndTheTransferEndsAtNinetyHundredths) {
    ASSERT_TRUE(event);
    // A copy made before the transfer, so the expected order does not depend on what the transfer
    // does to the pending list.
    const std::vector<int32_t> pending = event->GetCurrentPuzzleData()->pendingAwardedPieces();
    ASSERT_EQ(pending.size(), 3u);
    screen->TransferPiecesToHoldingArea(true, nullptr);
    // Last awarded goes first, into slot 0.
    const std::vector<int32_t> order{pending[2], pending[1], pending[0]};
    // Held for the whole loop, so that isPlaying() can still be asked after the sequence has
    // ended.
    Shared<KivoTweenSequenceController> flights = view->puzzlePiecesFlyingToHoldingAreaSequenceController();
    ASSERT_TRUE(flights->isPlaying());
    std::vector<int> left(3, -1);
    int ended = -1;
    // 90 frames are 1.5 s, well past the expected end at 0.9 s. Each frame is stepped before it is
    // read, so frame n shows the state after n/60 s.
    for (int frame = 1; frame <= 90; ++frame) {
        Frame();
        for (size_t k = 0; k < 3; ++k)
            FirstFrame(left, k, frame, [&] {
                // A piece counts as gone once it has turned by more than one degree. The lookup
                // may give null, which just leaves the mark unset for this frame.
                KivoJigsawWorldSpaceButton2D* piece = view->GetPieceObject(0, order[k]);
                return piece && piece->node().transform().localEulerAngles().z > 1.0f;
            });
        if (ended < 0 && !flights->isPlaying()) ended = frame;
    }
    // 0, 0.25 and 0.5 s, the first frame of each flight; the sequence ends at 0.9 s.
    EXPECT_NEAR(left[0], 1, 1);
    // 0.25 s times 60 is 15 frames, and the flight first shows in the next one, 16; likewise 0.5 s
    // gives 30 and then 31. A mark left at -1 falls outside the tolerance and fails.
    EXPECT_NEAR(left[1], 16, 1);
    EXPECT_NEAR(left[2], 31, 1);
    // The last piece leaves at 0.5 s and the sequence runs 0.4 s more: 0.9 times 60 is 54.
    EXPECT_NEAR(ended, 54, 1);
    EXPECT_EQ(event->holdingAreaPieceCount(), 3);
}

TEST_F(JigsawFlightTiming, AutomaticPlacementLandsEveryThreeTenthsOfASecond) {
    ASSERT_TRUE(event);
    // Both flags are set before the transfer is asked for; the pieces are then expected in the
    // puzzle's completed list rather than waiting in the holding slots.
    manager->firebaseAutoPlacementFeatureAvailable = true;
    manager->isAutoPlacementToggledOn = true;
    screen->HandleTransferOfPiecesFromPuzzleBox(true, nullptr);
    std::vector<int> landed(3, -1);
    for (int frame = 1; frame <= 80; ++frame) {
        Frame();
        const size_t placed = event->GetCurrentPuzzleData()->completedPieceList().size();
        // Landings are told apart by count, not by piece: with two placed, marks 0 and 1 are set
        // and mark 2 still waits. Two landing in one frame would share a frame number and miss the
        // spacing below.
        for (size_t k = 0; k < 3; ++k) FirstFrame(landed, k, frame, [&] { return placed > k; });
    }
    // Departures at 0, 0.3 and 0.6 s plus a flight of 0.3 s give landings at 0.3, 0.6 and 0.9 s,
    // which are frames 18, 36 and 54.
    EXPECT_NEAR(landed[0], 18, 1);
    EXPECT_NEAR(landed[1], 36, 1);
    EXPECT_NEAR(landed[2], 54, 1);
    EXPECT_TRUE(event->GetCurrentPuzzleData()->pendingAwardedPieces().empty());
    EXPECT_FALSE(screen->isAutoAnimatingPiecesToBoardArea);
    EXPECT_EQ(screen->puzzlePiecesAutoPlacedCounter, 3);
}

// The batch that places the event's last pieces reports the finished event once, not again as
// each landing settles.
TEST_F(JigsawFlightTiming, AutomaticPlacementThatFinishesTheEventReportsItOnce) {
    ASSERT_TRUE(event);
    DesktopPlugins::Install();
    Node* node = Node::Create("Analytics");
    auto* analytics = node->AddComponent<KivoAnalyticsManager>();
    auto* td = node->AddComponent<TreasureDataManager>();
    td->treasureDataAPIKey = "test";
    analytics->treasureDataManager = Ref<TreasureDataManager>(td);
    QNESManager::instance().Initialize("corvane", true);
    analytics->DoFirstUpdate();
    MainThread::RunPending();
    // Capturing starts after the analytics start-up and its pending main-thread work have run,
    // ahead of the awards and placements under test.
    DesktopAnalyticsLog::CaptureForTests(true);
    // Six more on top of the three pending make nine, the whole 3 by 3 puzzle. As the event has
    // one puzzle, placing them all completes it.
    event->AwardNewPieces(6);
    ASSERT_EQ(event->GetCurrentPuzzleData()->pendingAwardedPieces().size(), 9u);
    manager->firebaseAutoPlacementFeatureAvailable = true;
    manager->isAutoPlacementToggledOn = true;
    screen->HandleTransferOfPiecesFromPuzzleBox(true, nullptr);
    // At 0.3 s apiece the ninth landing is due at 2.7 s, frame 162. Running to frame 240 leaves
    // over a second in which a repeated report would show up.
    for (int frame = 1; frame <= 240; ++frame) Frame();
    EXPECT_TRUE(event->IsEventCompleted());
    // Queued events have to be sent before the log is read, or a report still waiting would be
    // missed.
    analytics->SendQueuedEvents();
    int reported = 0;
    for (auto& text : Str::Split(DesktopAnalyticsLog::captured(), '\n', Str::SplitOptions::RemoveEmpty)) {
        const JsonValue line = JsonValue::Parse(text);
        // Each captured line is parsed as its own JSON object. Filtering by service as well keeps
        // the same event logged for another service from raising the count.
        if (line["service"].AsString() == "treasuredata" && line["event"].AsString() == "CompletedPassiveEvent")
            ++reported;
    }
    DesktopAnalyticsLog::CaptureForTests(false);
    EXPECT_EQ(reported, 1) << DesktopAnalyticsLog::captured();
}

}  // namespace
