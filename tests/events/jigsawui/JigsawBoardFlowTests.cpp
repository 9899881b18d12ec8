// The board as shipped, with the events hub and the jigsaw week laid as the dormant overlay lays them.
// It keeps a layout for every shape of screen and each plays the earned animation of a collected
// puzzle, but the board moves on once and its sounds are heard once; and its first showing's tutorial
// comes once, however the screen turns while it stands, and a puzzle collected is not offered again.
#include "events/jigsawui/JigsawWeekFixture.h"

#include <algorithm>
#include <vector>

#include "core/timers/KivoTimerManager.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/layout/LinearLayout.h"
#include "events/jigsaw/KivoJigsawEventInstance.h"
#include "events/jigsaw/KivoJigsawPuzzleData.h"
#include "events/jigsaw/ui/KivoJigsawEventProgressView.h"
#include "events/jigsaw/ui/KivoJigsawFtueController.h"
#include "events/jigsaw/ui/KivoJigsawScreenController.h"
#include "events/jigsaw/ui/KivoJigsawWorldSpaceButton2D.h"
#include "support/ui/RecordingAudio.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "ui/widgets/toggles/KivoToggle.h"
#include "ui/widgets/toggles/KivoToggleGroup.h"
#include "util/audio/KivoCoreAudioHooks.h"

namespace {

constexpr float kFrame = 1.0f / 60;

}  // namespace

namespace {

class JigsawBoardFlow : public JigsawWeekFixture {
  protected:
    void SetUp() override {
        JigsawWeekFixture::SetUp();
        audio = Node::Create("Audio")->AddComponent<RecordingAudio>();
        audio->hooks = DataAsset::Load<KivoCoreAudioHooks>("audio/KivoCoreAudioHooks");
        ASSERT_TRUE(audio->hooks);
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        ASSERT_NO_FATAL_FAILURE(LayWeek(true, true));
        game->settings->isAudioEnabled = true;
        // A returning user, past the tutorial, the box's first showing and the pointer.
        jigsaw->hasViewedPuzzleMenu = true;
        jigsaw->hasViewedActiveEventPuzzleMenu = true;
        jigsaw->hasJigsawPointerDismissed = true;
    }
    void Frames(float seconds) {
        for (int i = 0; i < int(seconds / kFrame + 0.5f); ++i) {
            Time::BeginFrame(kFrame, Time::realtimeSinceStartup() + kFrame);
            timers->DoUpdate({kFrame, kFrame});
            tweens->DoUpdate({kFrame, kFrame});
            Update(kFrame);
        }
    }
    /// Wins rounds and places their pieces until the current puzzle is finished, or but `leave` of
    /// its pieces, then waiting in the holding area.
    void FinishCurrentPuzzle(int leave = 0) {
        KivoJigsawEventInstance& event = *jigsaw->activeEvent();
        auto placed = [&event] { return int(event.GetCurrentPuzzleData()->completedPieceList().size()); };
        const int target = event.GetCurrentPuzzleData()->GetNumberOfPieces() - leave;
        for (int round = 0; round < 20 && placed() < target; ++round) {
            event.TransferPiecesToHoldingArea(false, nullptr);
            for (int32_t slot = 0; slot < int32_t(event.holdingAreaPieces().size()); ++slot)
                if (placed() < target) event.PlacePieceByHoldingAreaIndex(slot);
            if (placed() < target && event.GetCurrentPuzzleData()->pendingAwardedPieces().empty())
                jigsaw->OnDealComplete();
        }
        ASSERT_EQ(placed(), target);
        if (leave > 0 && event.holdingAreaPieceCount() == 0) event.TransferPiecesToHoldingArea(false, nullptr);
        ASSERT_EQ(event.holdingAreaPieceCount(), leave);
    }
    KivoJigsawScreenController* OpenBoard() {
        jigsaw->ShowPuzzleUI("DeepLink");
        Frames(0.5f);
        KivoJigsawScreenController* screen = jigsaw->jigsawController.get();
        EXPECT_TRUE(screen);
        if (screen) EXPECT_GE(screen->GetInstancedLayouts().size(), 2u);
        return screen;
    }

    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    RecordingAudio* audio = nullptr;
};

TEST_F(JigsawBoardFlow, APuzzleCollectedOnTheBoardMovesOnAndIsHeardOnce) {
    ASSERT_NO_FATAL_FAILURE(FinishCurrentPuzzle());
    jigsaw->OnDealComplete();
    Shared<KivoJigsawEventInstance> event = jigsaw->activeEvent();
    KivoJigsawScreenController* screen = OpenBoard();
    ASSERT_TRUE(screen);
    int viewed = 0;
    screen->onPuzzleEventPuzzleBoardViewed.Add(Delegate<void()>::Unowned([&viewed] { ++viewed; }));

    screen->OnPlayButtonClicked();
    EXPECT_EQ(event->currentPuzzleIndex(), 1);
    Frames(6.0f);
    EXPECT_EQ(viewed, 1);
    EXPECT_EQ(screen->currentPuzzleIndexShowing, 1);
    EXPECT_GT(event->holdingAreaPieceCount(), 0);
    EXPECT_TRUE(jigsaw->IsPuzzleUIShowing());
    // The layouts off screen play their animation unheard.
    const KivoCoreAudioHooks& hooks = *audio->hooks;
    EXPECT_EQ(audio->Times(hooks.weeklyEventFinalConfettiFlutter), 1);
    EXPECT_EQ(audio->Times(hooks.weeklyEventBadgeMove), 1);
    EXPECT_EQ(audio->Times(hooks.weeklyEventCompleteBadgeLand), 1);
}

// A screen that turns just as the board opens holds back the first viewing until the new layout; a
// further turn while the tutorial stands brings no second one.
TEST_F(JigsawBoardFlow, TheFirstViewingsTutorialComesOnceThoughTheScreenTurnsMeanwhile) {
    jigsaw->hasViewedPuzzleMenu = false;
    jigsaw->hasViewedActiveEventPuzzleMenu = false;
    ui->setNeedsToTriggerSizeChange(true);
    jigsaw->ShowPuzzleUI("DeepLink");
    auto tutorials = [this] { return ui->node().GetComponentsInChildren<KivoJigsawFtueController>(true).size(); };
    EXPECT_EQ(tutorials(), 0u);
    for (int turn = 0; turn < 2; ++turn) {
        ui->DoUpdate({kFrame, kFrame});
        Frames(0.5f);
        EXPECT_EQ(tutorials(), 1u) << "turn " << turn;
        ui->setNeedsToTriggerSizeChange(true);
    }
}

// A turn of the screen while a collected puzzle's animation runs ends it: the next puzzle's thumbnail,
// still to grow in, stands whole in its row on every layout.
TEST_F(JigsawBoardFlow, ATurnDuringTheEarnedAnimationLeavesTheNextThumbnailWhole) {
    ASSERT_NO_FATAL_FAILURE(FinishCurrentPuzzle());
    KivoJigsawScreenController* screen = OpenBoard();
    ASSERT_TRUE(screen);
    std::vector<Vector3> before;
    for (const auto& layout : screen->GetInstancedLayouts()) {
        KivoToggle* next =
            layout && layout->puzzleToggleGroup ? layout->puzzleToggleGroup->GetToggleAtIndex(1) : nullptr;
        ASSERT_TRUE(next);
        before.push_back(next->node().transform().localScale());
    }
    screen->OnPlayButtonClicked();
    Frames(1.0f);
    screen->HandleScreenSizeChanged(KivoUIManagerBase::currentLayout());
    Frames(1.0f);
    size_t i = 0;
    for (const auto& layout : screen->GetInstancedLayouts()) {
        KivoToggle* next = layout->puzzleToggleGroup->GetToggleAtIndex(1);
        EXPECT_EQ(next->node().transform().parent(), &layout->puzzleToggleLayoutGroup->node().transform());
        EXPECT_EQ(next->node().transform().localScale(), before[i++]);
    }
}

// On the first viewing, the box lands after the tutorial and sends the pieces to the holding area:
// input stays off until they have arrived, so none can be touched on its way.
TEST_F(JigsawBoardFlow, TheFirstViewingsPiecesCannotBeTouchedOnTheirWayOutOfTheBox) {
    jigsaw->hasViewedPuzzleMenu = false;
    jigsaw->hasViewedActiveEventPuzzleMenu = false;
    Shared<KivoJigsawEventInstance> event = jigsaw->activeEvent();
    jigsaw->ShowPuzzleUI("DeepLink");
    Frames(0.5f);
    std::vector<KivoJigsawFtueController*> tutorials =
        ui->node().GetComponentsInChildren<KivoJigsawFtueController>(true);
    ASSERT_EQ(tutorials.size(), 1u);
    tutorials[0]->DismissView();
    for (int frame = 0; frame < 300 && event->holdingAreaPieceCount() == 0; ++frame) Frames(kFrame);
    ASSERT_GT(event->holdingAreaPieceCount(), 0);
    Shared<KivoTweenSequenceController> flights =
        jigsaw->jigsawProgressView->puzzlePiecesFlyingToHoldingAreaSequenceController();
    ASSERT_TRUE(flights && flights->isPlaying());
    EXPECT_FALSE(ui->IsInputEnabled());
    Frames(1.5f);
    EXPECT_FALSE(flights->isPlaying());
    EXPECT_TRUE(ui->IsInputEnabled());
}

// Home pressed as soon as the completing piece has landed collects the puzzle; the completion's own
// step, due a second after the touch, then finds it collected and leaves the earned animation be.
TEST_F(JigsawBoardFlow, APuzzleCollectedAsItsLastPieceLandsIsNotOfferedForCollectingAgain) {
    ASSERT_NO_FATAL_FAILURE(FinishCurrentPuzzle(1));
    Shared<KivoJigsawEventInstance> event = jigsaw->activeEvent();
    KivoJigsawScreenController* screen = OpenBoard();
    ASSERT_TRUE(screen);
    int32_t last = -1;
    for (int32_t piece : event->holdingAreaPieces())
        if (piece >= 0) last = piece;
    ASSERT_GE(last, 0);
    jigsaw->jigsawProgressView->OnPuzzlePieceTapped(0, last);
    ASSERT_TRUE(event->GetPuzzleDataForIndex(0)->IsPuzzleCompleted());
    Frames(0.4f);
    ASSERT_TRUE(ui->IsInputEnabled());
    screen->HomeButtonPressed();
    ASSERT_EQ(event->currentPuzzleIndex(), 1);

    // Past the second after the touch, the earned animation still holds the board.
    Frames(1.0f);
    KivoJigsawScreenElements* layout = screen->currentlyDisplayedElement();
    ASSERT_TRUE(layout && layout->puzzleCompleteLabel && layout->buttonPlay);
    EXPECT_FALSE(ui->IsInputEnabled());
    EXPECT_FALSE(layout->puzzleCompleteLabel->node().activeSelf());
    EXPECT_FALSE(layout->buttonPlay->interactable());
}

// The same with the event's last pieces placed automatically: Home pressed just as the last one
// lands collects the last puzzle, and the landing's own step, due shortly after, leaves the earned
// animation be rather than offering the puzzle again.
TEST_F(JigsawBoardFlow, ALastPuzzleCollectedAsItsLastAutomaticPieceLandsIsNotOfferedAgain) {
    Shared<KivoJigsawEventInstance> event = jigsaw->activeEvent();
    ASSERT_EQ(event->numPuzzles(), 3);
    for (int p = 0; p < 2; ++p) {
        ASSERT_NO_FATAL_FAILURE(FinishCurrentPuzzle());
        event->HandleRewardCollected();
    }
    Shared<KivoJigsawPuzzleData> puzzle = event->GetCurrentPuzzleData();
    ASSERT_EQ(event->currentPuzzleIndex(), 2);
    const size_t target = size_t(puzzle->GetNumberOfPieces() - 3);
    for (int round = 0; round < 40 && puzzle->completedPieceList().size() < target; ++round) {
        if (puzzle->pendingAwardedPieces().empty() && event->holdingAreaPieceCount() == 0) jigsaw->OnDealComplete();
        event->TransferPiecesToHoldingArea(false, nullptr);
        for (int32_t slot = 0; slot < int32_t(event->holdingAreaPieces().size()); ++slot)
            if (puzzle->completedPieceList().size() < target) event->PlacePieceByHoldingAreaIndex(slot);
    }
    for (int round = 0; round < 3 && event->GetNumPiecesAwardedForCurrentPuzzle() < puzzle->GetNumberOfPieces();
         ++round)
        jigsaw->OnDealComplete();
    // The last pieces still in the box.
    for (int32_t slot = 0; slot < int32_t(event->holdingAreaPieces().size()); ++slot)
        if (int32_t piece = event->RemoveHoldingAreaPiece(slot); piece >= 0)
            puzzle->pendingAwardedPieces().push_back(piece);
    ASSERT_EQ(puzzle->pendingAwardedPieces().size(), 3u);
    jigsaw->firebaseAutoPlacementFeatureAvailable = true;
    jigsaw->isAutoPlacementToggledOn = true;
    KivoJigsawScreenController* screen = OpenBoard();
    ASSERT_TRUE(screen);
    for (int frame = 0; frame < 120 && !event->IsEventCompleted(); ++frame) Frames(kFrame);
    ASSERT_TRUE(event->IsEventCompleted());
    ASSERT_TRUE(ui->IsInputEnabled());
    screen->HomeButtonPressed();
    ASSERT_TRUE(puzzle->rewardCollected());

    Frames(0.5f);
    KivoJigsawScreenElements* layout = screen->currentlyDisplayedElement();
    ASSERT_TRUE(layout && layout->puzzleCompleteLabel && layout->buttonPlay);
    EXPECT_FALSE(ui->IsInputEnabled());
    EXPECT_FALSE(layout->puzzleCompleteLabel->node().activeSelf());
    EXPECT_FALSE(layout->buttonPlay->interactable());
}

}  // namespace

// The week the first update's status check starts has its board built as it starts, once: every piece stands in
// the board's container with none left over, and the board follows the screen. A first update that finds the week
// already running builds the board itself.
TEST_F(JigsawBoardFlow, TheBoardIsBuiltOnceAsTheWeekStartsAndAgainForAWeekAlreadyRunning) {
    KivoJigsawEventProgressView* view = jigsaw->jigsawProgressView.get();
    ASSERT_TRUE(view && view->puzzleContainer);
    const Shared<KivoJigsawEventInstance> event = jigsaw->activeEvent();
    auto expectBuilt = [&] {
        EXPECT_EQ(view->jigsawInstance, event);
        EXPECT_TRUE(view->IsPuzzleConfigured(0));
        EXPECT_TRUE(ui->onScreenSizeChanged.Contains({view, &KivoJigsawEventProgressView::HandleScreenSizeChanged}));
        size_t pieces = 0, alive = 0;
        for (const KivoJigsawEventProgressViewData& puzzle : view->puzzleViews)
            for (const auto& piece : puzzle.pieceObjects) {
                ++pieces;
                if (piece && !piece->node().isDestroyed() &&
                    piece->node().transform().parent() == view->puzzleContainer.get())
                    ++alive;
            }
        EXPECT_GT(pieces, 0u);
        EXPECT_EQ(alive, pieces);
        size_t standing = 0;
        for (size_t i = 0; i < view->puzzleContainer->childCount(); ++i)
            if (!view->puzzleContainer->GetChild(i)->node().isDestroyed()) ++standing;
        EXPECT_EQ(standing, pieces);
    };
    expectBuilt();

    // Built again and emptied since, with another listener come as the board's went: the screen's listeners number as
    // many as at the build.
    jigsaw->ConfigureActiveEvent(event);
    view->Clear();
    ASSERT_FALSE(view->IsPuzzleConfigured(0));
    ui->onScreenSizeChanged.Add({ui, [](const KivoLayout&) {}});
    jigsaw->DoFirstUpdate();
    expectBuilt();
}
