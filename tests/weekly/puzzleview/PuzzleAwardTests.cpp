// The puzzle view on a virtual clock of 60 frames a second: the layout of a puzzle, the arrival of a
// won game's piece (its stages, a tap that hurries it, the first piece that cannot be hurried, a
// picture that is missing), the gallery's order and paging, and the detail screen's swipe.
#include <gtest/gtest.h>

#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/deals/KivoGameWonResult.h"
#include "cardtable/end/EndTestLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/GridLayout.h"
#include "support/SharedHost.h"
#include "support/SummerTimeClock.h"
#include "support/Testing.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/tweens/KivoTweenerParams.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/core/KivoUtil.h"
#include "weekly/puzzles/KivoPuzzleGallery.h"
#include "weekly/puzzles/KivoPuzzleManager.h"
#include "weekly/puzzles/KivoPuzzlePieceAwardSequence.h"
#include "weekly/puzzles/KivoPuzzleProgressView.h"

// Steps the puzzle view, its award sequence, the gallery and the detail elements by hand, without
// a running game loop. The PuzzleAward fixture builds timers, tweens, options, a game manager and
// the view; Collection then adds a puzzle manager with its puzzles, and Award gives today's piece
// and starts its sequence. Collection must come before Award. Animations move through Frames,
// while the date and the age of a tap come from the separately set Clock, so a test can advance
// one without the other. PuzzleGallery builds on the same fixture.
REFLECT(EndLogic) {}

namespace {

// The smallest game manager the puzzle code can run under: it hands out the logic that SetUp
// assigns, has no user settings, and reports the puzzle features as on.
class ViewGameManager : public KivoGameManagerBase {
    CORVANE_OBJECT(ViewGameManager, KivoGameManagerBase)
  public:
    EndLogic* logic = nullptr;
    KivoGameLogic* gameLogicBase() const override { return logic; }
    KivoUserSettings* baseSettings() const override { return nullptr; }
    void PauseGameplayTimer() override {}
    bool NeedsDataMigration() override { return false; }
    void MigrateUserData() override {}
    bool PuzzleFeaturesEnabled() override { return true; }
    std::string GetAppTitle() override { return "Corvane"; }
    std::string GetAppStoreID() override { return "app.corvane.desktop"; }
};

/// A table background whose picture is a plain texture.
class PictureBackground : public KivoBackgroundDefinition {
    CORVANE_OBJECT(PictureBackground, KivoBackgroundDefinition)
  public:
    // A built-in texture spares the tests an image file while still giving the view something to
    // cut pieces from.
    Shared<Texture> LoadDefaultAsset() override { return Texture::White(); }
};

}  // namespace

// These two lines stand outside the unnamed namespace, which is closed above and opened again
// below. The classes remain visible, since both blocks are the same namespace within one
// translation unit.
REFLECT(ViewGameManager) {}
REFLECT(PictureBackground) {}

namespace {

// One step of Frames, so Frames(30) is half a second of animation.
constexpr float kFrame = 1.0f / 60;

// Makes a fresh object at every call, so changing the timing of one animation cannot alter
// another.
Shared<KivoTweenerParams> Params(float duration, float delay) {
    auto p = DataAsset::Create<KivoTweenerParams>();
    p->duration = duration;
    p->delay = delay;
    return p;
}

class PuzzleAward : public ::testing::Test {
  protected:
    void SetUp() override {
        // Statics are reset before the clock and the random seed are set, so the reset cannot undo
        // either of them.
        StaticReset::RunAll();
        // The fixture's today is 13 March; tests that need a further daily piece set a clock on
        // the 14th or 15th.
        Clock::Set(std::make_shared<ManualClock>(DateTime(2024, 3, 13, 12, 0, 0)));
        // A fixed seed makes random choices repeat from run to run.
        Random::SetShared(3);
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        // Nothing else calls the first update in this fixture, so it is done here before any tween
        // is started.
        tweens->DoFirstUpdate();
        options = DataAsset::Create<KivoCustomizationOptions>();
        logic = Node::Create("Logic")->AddComponent<EndLogic>();
        logic->setEnabled(false);
        logic->playCustomizationOptions = options;
        game = Node::Create("GameManager")->AddComponent<ViewGameManager>();
        game->setEnabled(false);
        game->logic = logic;
        // The install lies 71 days before the clock's today, so the player is not on a first day.
        game->freshInstallDateTime = DateTime(2024, 1, 2, 9, 0, 0);

        Node* viewNode = Node::Create("PuzzleView");
        view = viewNode->AddComponent<KivoPuzzleProgressView>();
        view->puzzleContainer = &Node::Create("Container", viewNode)->transform();
        // Pop-in 0.3, slide-in 0.4, landing 0.5, flash 0.2, slide-out 0.4 after 0.6.
        view->animPiecePopInParams = Params(0.3f, 0);
        view->animPuzzleSlideInParams = Params(0.4f, 0);
        view->animPieceLandingParams = Params(0.5f, 0);
        view->animPieceFlashParams = Params(0.2f, 0);
        view->animShowButtonsParams = Params(0, 0.5f);
        // Slide-out takes 1.0 s with its delay. The four stages before it take 0.3 + 0.4 + 0.5 +
        // 0.2 = 1.4 s, so an award left alone runs 2.4 s.
        view->animPuzzleSlideOutParams = Params(0.4f, 0.6f);
        // The loop goes over the addresses of the view's fields, so the assignment reaches the
        // view itself and each field gets its own object.
        for (auto* p :
             {&view->animPuzzleFadeOutBevelsParams, &view->animPuzzleLightenParams, &view->animPuzzleDarkenParams})
            *p = Params(0.2f, 0);
    }
    void TearDown() override {
        // The nodes go while the manual clock is still set; the clock is let go after them.
        SceneManager::instance().Reset();
        Clock::Set(nullptr);
    }
    /// Puzzles of these sizes with their pictures; backgrounds of `missing` are left out.
    KivoPuzzleManager& Collection(const std::vector<int32_t>& sizes, int32_t missing = -1, int32_t cols = 0) {
        manager = Node::Create("Puzzles")->AddComponent<KivoPuzzleManager>();
        std::vector<Shared<KivoBackgroundDefinition>> backgrounds;
        for (size_t i = 0; i < sizes.size(); ++i) {
            auto shape = DataAsset::Create<KivoPuzzleShape>();
            shape->numPuzzlePieceRows = sizes[i];
            // Without a column count the puzzle is square. Sizes {4} with cols 6 give four rows of
            // six, 24 pieces.
            shape->numPuzzlePieceCols = cols > 0 ? cols : sizes[i];
            // Outlines are dealt out in piece order and wrap after 24, so piece 7 has outline 7
            // and piece 25 would have outline 0 again.
            for (int32_t k = 0; k < shape->numPieces(); ++k) shape->pieceArray.push_back(k % 25);
            auto descriptor = DataAsset::Create<KivoPuzzleDescriptor>();
            // Ids count from 1 and picture ids from 701, so the puzzle at index 0 is puzzle 1 with
            // picture 701. The gallery tests name puzzles by these picture ids.
            descriptor->uniqueId = int32_t(i) + 1;
            descriptor->imageCustomizationId = 700 + int32_t(i) + 1;
            descriptor->puzzleShape = shape;
            manager->puzzleDescriptors.push_back(descriptor);
            auto background = DataAsset::Create<PictureBackground>();
            // Must equal the descriptor's imageCustomizationId, as that number is what ties a
            // puzzle to its picture.
            background->_uniqueId = 700 + int32_t(i) + 1;
            background->_isPuzzleUnlockOption = true;
            background->_displayOrder = int32_t(i);
            // `missing` is an index from 0, not an id. The default -1 matches no index, so no
            // background is left out.
            if (int32_t(i) != missing) backgrounds.push_back(background);
        }
        options->UpdateBackgrounds(backgrounds);
        options->LoadRuntimeDefinitions();
        manager->puzzleProgressView = view;
        // Comes last, once the descriptors, the backgrounds and the view are in place for the
        // manager to find.
        manager->DoFirstUpdate();
        return *manager;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Timers run before tweens in every frame, and both get the same step. Changing the
            // order could shift a stage by a frame.
            timers->DoUpdate({kFrame, kFrame});
            tweens->DoUpdate({kFrame, kFrame});
        }
    }
    /// Starts the end-of-game step for today's piece; `ended` turns true when the queue may go on.
    Shared<KivoPuzzlePieceAwardSequence> Award(bool& ended) {
        KivoGameWonResult won(false, 0, 0, 0, 0, 0, false, false, false);
        // Asks for the daily piece at the clock's date. A second award within one test needs a new
        // date first, or the expectation below fails.
        won.puzzleResult = manager->AwardNewPieceIfPossible();
        EXPECT_TRUE(won.puzzleResult->pieceAdded);
        auto sequence = MakeShared<KivoPuzzlePieceAwardSequence>(won);
        // The callback keeps a reference to the caller's flag, so that flag must outlive the
        // running sequence.
        sequence->StartSequence({view, [&ended] { ended = true; }});
        return sequence;
    }
    /// Renders need a GL context.
    void AddCamera() {
        // ASSERT needs a void function and leaves just this helper, not the calling test.
        ASSERT_NE(SharedHost(), nullptr);
        view->puzzleCamera = Node::Create("Camera", &view->node())->AddComponent<Camera>();
        view->puzzleCamera->orthographic = true;
    }
    // Reads the first vertex as standing for the whole piece. The fallback has alpha 0.5, which is
    // neither the 1 of a placed piece nor the 0 of a missing one, so a lost node or an empty mesh
    // fails either expectation.
    Color VertexColor(int32_t piece) const {
        Node* node = view->GetPuzzlePieceObjectFromPieceIndex(piece);
        auto* renderer = node ? node->GetComponent<MeshRenderer>() : nullptr;
        return renderer && renderer->mesh && !renderer->mesh->colors().empty() ? Color(renderer->mesh->colors()[0])
                                                                               : Color(0.5f, 0.5f, 0.5f, 0.5f);
    }

    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    Shared<KivoCustomizationOptions> options;
    EndLogic* logic = nullptr;
    ViewGameManager* game = nullptr;
    KivoPuzzleProgressView* view = nullptr;
    KivoPuzzleManager* manager = nullptr;
};

using Stage = KivoPuzzleProgressView::AwardAnimStage;

TEST_F(PuzzleAward, LayoutFitsTheSafeAreaAndCutsEachPieceFromItsCell) {
    KivoPuzzleManager& puzzles = Collection({3});
    view->UpdateWithPuzzleProgress(puzzles.currPuzzleProgress, false);
    const Rect area = view->cameraRect;
    // The height follows the screen's height but is capped at 0.8 of the area's width. With a
    // width of 1000, the puzzle is at most 800 high.
    const float height = std::min(area.height * view->puzzleHeightRelativeToScreenHeightLandscape, 0.8f * area.width);
    const float portraitHeight =
        std::min(area.height * view->puzzleHeightRelativeToScreenHeightPortrait, 0.8f * area.width);
    // The host's window may lie either way, so matching the height for one of the two orientations
    // is enough.
    EXPECT_TRUE(std::abs(view->puzzleHeight - height) < 0.01f || std::abs(view->puzzleHeight - portraitHeight) < 0.01f);
    // Three rows and three columns make the picture square.
    EXPECT_FLOAT_EQ(view->puzzleWidth, view->puzzleHeight);
    // A piece's square is 1.5 times its cell, leaving room for tabs beyond the cell's edge. A
    // puzzle 600 high has cells of 200 and pieces of 300.
    EXPECT_NEAR(view->puzzlePieceSize, view->puzzleHeight / 3 / 0.6666667f, 0.01f);
    // All nine pieces exist as objects, the missing ones too; their vertex colour hides them.
    ASSERT_EQ(view->currPieces.size(), 9u);
    // Placed pieces are white, missing ones transparent black.
    for (int32_t k = 0; k < 9; ++k) {
        const bool placed = puzzles.currPuzzleProgress->completedPieceList.contains(k);
        EXPECT_EQ(VertexColor(k).a, placed ? 1.0f : 0.0f) << k;
    }
    // Piece 7 has outline 7: atlas row 1, column 2, its cell shrunk by half a percent.
    Node* seven = view->GetPuzzlePieceObjectFromPieceIndex(7);
    ASSERT_NE(seven, nullptr);
    // The name holds two pairs. In a puzzle three wide, 7 / 3 = 2 and 7 % 3 = 1 give row 2, column
    // 1; in an atlas five wide, 7 / 5 = 1 and 7 % 5 = 2 give row 1, column 2.
    EXPECT_EQ(seven->name(), "Piece_2,1__1,2");
    const std::vector<Vector2>& atlas = seven->GetComponent<MeshRenderer>()->mesh->uv(2);
    ASSERT_FALSE(atlas.empty());
    // Starts at the top of the texture range, so the first vertex already lowers it.
    float minX = 1, minY = 1;
    for (const Vector2& uv : atlas) {
        minX = std::min(minX, uv.x);
        minY = std::min(minY, uv.y);
    }
    // Column 2 of five starts at 2 / 5 = 0.4. Half a percent of the 0.2 cell is 0.001, split over
    // both sides, which moves the edge in by 0.0005.
    EXPECT_NEAR(minX, 0.4005f, 1e-4f);
    // Rows count from the top while v grows upwards, so row 1 spans 0.6 to 0.8, and its lower edge
    // moves in by the same 0.0005.
    EXPECT_NEAR(minY, 0.6005f, 1e-4f);
    view->PerformCleanup(false);
    EXPECT_TRUE(view->currPieces.empty());
    EXPECT_EQ(view->currPuzzleImage, nullptr);
}

TEST_F(PuzzleAward, RendersKeepThePuzzlesShapeAndTidyUpAfter) {
    KivoPuzzleManager& puzzles = Collection({4}, -1, 6);
    AddCamera();
    Shared<KivoBackgroundDefinition> inProgress = options->GetBackgroundForId(701);
    const int32_t placed = puzzles.currPuzzleProgress->GetNumPiecesCompleted();
    // Six columns to four rows is a ratio of 1.5. Height 300 gives 450, and 301 gives 451.5, which
    // must be rounded to 452 rather than cut to 451.
    for (const auto& [height, width] : {std::pair{300, 450}, std::pair{301, 452}}) {
        Shared<RenderTarget> render = view->ConvertPuzzleToRenderTexture(*inProgress, height, 1);
        ASSERT_NE(render, nullptr);
        EXPECT_EQ(render->width(), width) << height;
        EXPECT_EQ(render->height(), height);
        // The caller releases the texture it was given, here before the next size is drawn.
        render->Release();
    }
    EXPECT_TRUE(view->currPieces.empty());
    EXPECT_FALSE(view->puzzleCamera->enabled());
    // Drawing the puzzle must leave the player's progress as it was, so the count taken beforehand
    // still holds.
    EXPECT_EQ(puzzles.currPuzzleProgress->GetNumPiecesCompleted(), placed);
}

TEST_F(PuzzleAward, AnUnfinishedPuzzleRunsItsStagesAndEndsAfterItsDuration) {
    Collection({3});
    bool ended = false;
    Shared<KivoPuzzlePieceAwardSequence> sequence = Award(ended);
    EXPECT_FALSE(sequence->canBeSkipped());
    EXPECT_FALSE(sequence->canBeAutoSkipped());
    EXPECT_FLOAT_EQ(sequence->GetDuration(), 0.3f + 0.4f + 0.5f + 0.2f + 0.6f + 0.4f);
    EXPECT_EQ(view->awardAnimStage, Stage::INTRO);
    // 1.4 s brings the award to the end of the flash, about 84 frames; the two extra absorb
    // rounding and the change of stage. The slide-out is still in its 0.6 s delay then.
    Frames(int(1.4f * 60) + 2);
    EXPECT_EQ(view->awardAnimStage, Stage::OUTRO_INCOMPLETE);
    EXPECT_FALSE(ended);
    // Another second covers the slide-out's delay and movement, again with two frames to spare.
    Frames(int(1.0f * 60) + 2);
    EXPECT_TRUE(ended);
    EXPECT_EQ(view->awardAnimStage, Stage::NOT_RUNNING);
    EXPECT_TRUE(view->currPieces.empty());
}

TEST_F(PuzzleAward, TheFirstPieceCannotBeHurriedButALaterOneSkipsToItsPlace) {
    KivoPuzzleManager& puzzles = Collection({3});
    bool ended = false;
    Shared<KivoPuzzlePieceAwardSequence> sequence = Award(ended);
    // The view's refusal to hurry depends on this being the very first piece earned, so the
    // premise is checked first.
    ASSERT_EQ(puzzles.numPiecesEarned, 1);
    // Three frames are 0.05 s, well inside the 0.3 s pop-in, so the tap lands in the intro.
    Frames(3);
    // The argument tells a tap (false) from a resize of the window (true).
    sequence->AdvanceAnimation(false);
    EXPECT_EQ(view->awardAnimStage, Stage::INTRO);
    // 200 frames are about 3.3 s, longer than the 2.4 s the whole award lasts, so it must have
    // ended by itself.
    Frames(200);
    ASSERT_TRUE(ended);

    // The next day's piece: a tap in the intro puts it in place, a second tap ends it at once.
    Clock::Set(std::make_shared<ManualClock>(DateTime(2024, 3, 14, 12, 0, 0)));
    // The flag is still true from the first award and would make the checks below meaningless.
    ended = false;
    sequence = Award(ended);
    Frames(3);
    sequence->AdvanceAnimation(false);
    EXPECT_EQ(view->awardAnimStage, Stage::OUTRO_INCOMPLETE);
    EXPECT_FALSE(ended);
    sequence->AdvanceAnimation(false);
    EXPECT_TRUE(ended);
    EXPECT_EQ(view->awardAnimStage, Stage::NOT_RUNNING);
}

// A rotation right after a tap only redraws the slide-out; a later one ends it.
TEST_F(PuzzleAward, AResizeSoonAfterATapRedrawsALaterOneEnds) {
    KivoPuzzleManager& puzzles = Collection({3});
    // Pretends one piece was earned before, so the awards below count as later ones and a tap can
    // hurry them.
    puzzles.numPiecesEarned = 1;
    // The limit between redrawing and ending lies somewhere after 0.2 s and by 0.3 s.
    for (const auto& [seconds, endsNow] : {std::pair{0.2, false}, std::pair{0.3, true}}) {
        // Each round has its own day, the 14th and then the 15th, as just one piece is given per
        // day.
        auto clock = std::make_shared<ManualClock>(DateTime(2024, 3, endsNow ? 15 : 14, 12, 0, 0));
        Clock::Set(clock);
        bool ended = false;
        Shared<KivoPuzzlePieceAwardSequence> sequence = Award(ended);
        Frames(3);
        sequence->AdvanceAnimation(false);
        ASSERT_EQ(view->awardAnimStage, Stage::OUTRO_INCOMPLETE);
        // Only the clock moves here and no frame runs, so the slide-out cannot end by itself
        // before the resize arrives.
        clock->Advance(TimeSpan::FromSeconds(seconds));
        sequence->AdvanceAnimation(true);
        EXPECT_EQ(ended, endsNow) << seconds;
        if (!endsNow) {
            EXPECT_NE(view->backgroundObject, nullptr);
            // Two seconds outlast the redrawn slide-out, which takes 1.0 s with its delay:
            // redrawing must not lose the ending.
            Frames(120);
            EXPECT_TRUE(ended);
        }
    }
}

// A tap at 01:59:59.9 summer time and a rotation 0.3 s later, at 01:00:00.2 once the clocks have gone
// back: the rotation is too late to only redraw.
TEST_F(PuzzleAward, ARotationAsTheClocksGoBackIsLateAsItsRealTime) {
    KivoPuzzleManager& puzzles = Collection({3});
    puzzles.numPiecesEarned = 1;
    auto zone = SummerTimeClock::LondonAutumn(DateTime(2027, 10, 31, 0, 59, 59, 900, DateTimeKind::Utc));
    Clock::Set(zone);
    bool ended = false;
    Shared<KivoPuzzlePieceAwardSequence> sequence = Award(ended);
    Frames(3);
    sequence->AdvanceAnimation(false);
    ASSERT_EQ(view->awardAnimStage, Stage::OUTRO_INCOMPLETE);
    // The real gap is 0.3 s, but the local time steps back by 59 minutes 59.7 seconds. A
    // difference of local times would be negative and pass for a resize soon after the tap.
    zone->SetUtcNow(DateTime(2027, 10, 31, 1, 0, 0, 200, DateTimeKind::Utc));
    sequence->AdvanceAnimation(true);
    EXPECT_TRUE(ended);
}

TEST_F(PuzzleAward, TheLastPieceWaitsForTheOverlaysButtons) {
    KivoPuzzleManager& puzzles = Collection({3, 3});
    // All but one of the first puzzle placed.
    while (puzzles.currPuzzleProgress->GetNumPiecesCompleted() < 8) puzzles.AwardNewPiece();
    // Forgets when the last piece was given. The loop above gave its pieces on the same day, so
    // the daily rule would otherwise refuse the ninth one that Award asks for.
    puzzles.lastPieceAwardedDateTime.reset();
    bool ended = false;
    Shared<KivoPuzzlePieceAwardSequence> sequence = Award(ended);
    // Five seconds are more than twice what an unfinished puzzle's award takes, so a stage still
    // open now is truly waiting.
    Frames(300);
    EXPECT_EQ(view->awardAnimStage, Stage::OUTRO_COMPLETE);
    // Taps do nothing now; only the overlay's buttons close it.
    sequence->AdvanceAnimation(false);
    EXPECT_EQ(view->awardAnimStage, Stage::OUTRO_COMPLETE);
    EXPECT_FALSE(ended);
    // Closes the overlay through the view's own slide-out, with the completion handler that ends
    // the award. This stands in for pressing one of the overlay's buttons.
    view->StartPuzzleSlideOutAnimations(true, nullptr, {view, &KivoPuzzleProgressView::OnAwardAnimationComplete},
                                        false);
    // Half a second covers the 0.4 s slide but not the 0.6 s delay, so the slide has to start at
    // once here.
    Frames(30);
    EXPECT_TRUE(ended);
}

// A descriptor whose background went missing would stall the end-of-game queue after a win.
TEST_F(PuzzleAward, APuzzleWithoutItsPictureEndsAtOnce) {
    // The expected messages are registered before Collection and Award, either of which may log
    // them.
    ExpectError("Could not find background");
    ExpectError("No table background");
    ExpectError("cannot be shown");
    // The 0 leaves out picture 701, the one that the sole puzzle points to.
    Collection({3}, 0);
    bool ended = false;
    Award(ended);
    // No frame has run, so the callback must have come from within StartSequence. The piece itself
    // was still awarded, as Award checks.
    EXPECT_TRUE(ended);
    EXPECT_EQ(view->awardAnimStage, Stage::NOT_RUNNING);
}

// ---- the gallery and the detail screen

class PuzzleGallery : public PuzzleAward {
  protected:
    /// Tiles for the gallery's order; the layout needs no scene beyond its pool's template.
    KivoPuzzleGalleryElements* Gallery(Vector2 cell = {100, 100}) {
        // The test's backgrounds have no thumbnails.
        ExpectError("Unable to load the image");
        // Nodes of the interface are created with a RectTransform in place of the plain transform.
        Node* node = Node::Create("Gallery", nullptr, &RectTransform::StaticType());
        auto* gallery = node->AddComponent<KivoPuzzleGalleryElements>();
        gallery->optionsLayout = Node::Create("Grid", node, &RectTransform::StaticType())->AddComponent<GridLayout>();
        gallery->optionsLayout->setCellSize(cell);
        Node* tile = Node::Create("Tile", node, &RectTransform::StaticType());
        gallery->optionTemplate = tile->AddComponent<KivoCustomizeItem>();
        gallery->optionTemplate->targetImage =
            Node::Create("Image", tile, &RectTransform::StaticType())->AddComponent<RawImage>();
        // Builds the tiles from the template, so the grid, the cell size and the template's image
        // have to be assigned above it.
        gallery->LoadContentForType();
        return gallery;
    }
    // Lists the picture ids in the order shown. A tile that is gone or has no model gives 0, so a
    // gap shows up as a wrong list instead of a crash.
    static std::vector<int32_t> Order(const KivoPuzzleGalleryElements& g) {
        std::vector<int32_t> ids;
        for (const Ref<KivoCustomizeItem>& t : g.activeViews)
            ids.push_back(t && t->Model() ? t->Model()->UniqueId() : 0);
        return ids;
    }
};

TEST_F(PuzzleGallery, ShowsTheOneInProgressFirstThenTheFinishedThenTheNextLocked) {
    KivoPuzzleManager& puzzles = Collection({3, 3, 3, 3, 3});
    // Two finished, the third with three pieces.
    while (puzzles.GetNumPuzzlesCompleted() < 2) puzzles.AwardNewPiece();
    for (int i = 0; i < 3; ++i) puzzles.AwardNewPiece();
    KivoPuzzleGalleryElements* gallery = Gallery();
    // Picture 705 is absent: of the puzzles not yet begun, just the next one is shown.
    EXPECT_EQ(Order(*gallery), (std::vector<int32_t>{703, 701, 702, 704}));
    EXPECT_TRUE(gallery->activeViews[0]->Model()->IsInProgress);
    EXPECT_EQ(gallery->activeViews[0]->Model()->currProgressAmount, 3);
    EXPECT_TRUE(gallery->activeViews[3]->Model()->IsLocked);
    // Paging never goes into the locked tile nor past the ends.
    const KivoResourceDefinition* first = gallery->activeViews[0]->Model();
    // Index 2 is the last open tile; index 3 holds the locked one, so going forward from here
    // gives null.
    const KivoResourceDefinition* last = gallery->activeViews[2]->Model();
    EXPECT_EQ(gallery->HandleItemChanged(first, true), gallery->activeViews[1]->Model());
    EXPECT_EQ(gallery->HandleItemChanged(first, false), nullptr);
    EXPECT_EQ(gallery->HandleItemChanged(last, true), nullptr);
    gallery->CleanupResources();
    // These marks sit on the shared background definition, which the options keep alive after the
    // gallery's cleanup. Left set, they would carry over to whatever uses the definition next.
    EXPECT_FALSE(first->IsInProgress);
    EXPECT_FALSE(first->IsPuzzleGalleryPuzzle);
}

// The puzzle in progress is drawn for its tile: cut to the tile's shape, never stretched.
TEST_F(PuzzleGallery, TheInProgressTileShowsItsRenderUndistorted) {
    KivoPuzzleManager& puzzles = Collection({3, 3});
    puzzles.AwardNewPiece();
    // The tile's picture is rendered while the gallery loads, so the camera has to exist before
    // Gallery is called.
    AddCamera();
    struct Case {
        Vector2 cell;
        Rect uv;
    };
    // The render is square. For a 560 by 760 cell the width used is 560 / 760 = 0.7368 and the
    // margin (1 - 0.7368) / 2 = 0.1316. For 600 by 400 the height used is 2 / 3, with 1 / 6 cut
    // from both top and bottom.
    for (const Case& c :
         {Case{{560, 760}, {0.1315789f, 0, 0.7368421f, 1}}, Case{{600, 400}, {0, 1.0f / 6, 1, 2.0f / 3}}}) {
        KivoPuzzleGalleryElements* gallery = Gallery(c.cell);
        ASSERT_EQ(Order(*gallery).front(), 701);
        ASSERT_NE(gallery->inProgressPuzzleTexture, nullptr);
        const Rect uv = gallery->activeViews[0]->targetImage->uvRect();
        EXPECT_NEAR(uv.x, c.uv.x, 1e-3f) << c.cell.x;
        EXPECT_NEAR(uv.y, c.uv.y, 1e-3f) << c.cell.x;
        EXPECT_NEAR(uv.width, c.uv.width, 1e-3f) << c.cell.x;
        EXPECT_NEAR(uv.height, c.uv.height, 1e-3f) << c.cell.x;
        // Lets go of this gallery's render before the next cell shape builds its own.
        gallery->CleanupResources();
    }
}

TEST_F(PuzzleGallery, APuzzleNotYetBegunShowsAsTheLockedTile) {
    KivoPuzzleManager& puzzles = Collection({3, 3, 3});
    while (puzzles.GetNumPuzzlesCompleted() < 1) puzzles.AwardNewPiece();
    KivoPuzzleGalleryElements* gallery = Gallery();
    EXPECT_EQ(Order(*gallery), (std::vector<int32_t>{701, 702}));
    // The id -1 means no puzzle is in progress. The loop stops with the piece that finishes the
    // first puzzle, so the second has none yet.
    EXPECT_EQ(gallery->inProgressPuzzleId, -1);
    EXPECT_TRUE(gallery->activeViews[1]->Model()->IsLocked);
}

TEST_F(PuzzleGallery, ASwipePagesOnceWhenFarOrFastEnoughAndMostlySideways) {
    auto* detail = Node::Create("Detail")->AddComponent<KivoPuzzleDetailElements>();
    std::vector<bool> pages;
    detail->SetOnChangePageAction([&pages](const KivoResourceDefinition*, bool forward) { pages.push_back(forward); });
    // Distances are meant for a screen of 160 dots per inch. At 320 the factor is 2, so a swipe of
    // 80 becomes 160 pixels and the outcome stays the same.
    const float factor = KivoUtil::GetScreenDPI() / 160.0f;
    struct Case {
        Vector2 delta, travelled;
        bool pages;
    };
    // In order: 80 travelled is far enough, 70 is not, a step of 45 is fast enough without any
    // distance, and a step that is more vertical than sideways does not page even after 80.
    for (const Case& c : {Case{{-30, 0}, {80, 0}, true}, Case{{-30, 0}, {70, 0}, false}, Case{{45, 10}, {0, 0}, true},
                          Case{{-30, -60}, {80, 0}, false}}) {
        pages.clear();
        PointerEvent e;
        e.delta = c.delta * factor;
        // The pointer ends at 0, so a press at 80 means it has moved 80 to the left.
        e.pressPosition = {c.travelled.x * factor, 0};
        e.position = {0, 0};
        detail->OnDrag(e);
        // The same movement again, and then the end of the drag, must not turn a second page.
        detail->OnDrag(e);
        detail->OnDragEnd(e);
        EXPECT_EQ(pages.size(), c.pages ? 1u : 0u) << c.delta.x << "," << c.delta.y;
        // A step to the left has a negative x and pages forward; one to the right pages back.
        if (c.pages) EXPECT_EQ(pages[0], c.delta.x < 0);
    }
}

TEST_F(PuzzleGallery, TheDetailOfThePuzzleInProgressOffersPlayUntilTheDaysPieceThenTheReminder) {
    KivoPuzzleManager& puzzles = Collection({3, 3});
    Node* root = Node::Create("Detail", nullptr, &RectTransform::StaticType());
    auto* detail = root->AddComponent<KivoPuzzleDetailElements>();
    auto button = [root](const char* name) {
        return Node::Create(name, root, &RectTransform::StaticType())->AddComponent<KivoTMPButton>();
    };
    detail->backButtonNormal = button("back");
    detail->backButtonAlternate = button("backAlternate");
    detail->playButton = button("play");
    detail->previewButton = button("preview");
    detail->puzzleNotificationContainer = Node::Create("reminder", root, &RectTransform::StaticType());
    Shared<KivoBackgroundDefinition> first = options->GetBackgroundForId(701);
    // Set by hand, since no gallery is loaded here to mark the puzzle in progress.
    first->IsInProgress = true;
    // The order is back, the other back button, play, preview and the reminder; the expected lists
    // below follow it.
    auto shown = [&] {
        return std::vector<bool>{detail->backButtonNormal->node().activeSelf(),
                                 detail->backButtonAlternate->node().activeSelf(),
                                 detail->playButton->node().activeSelf(), detail->previewButton->node().activeSelf(),
                                 detail->puzzleNotificationContainer->activeSelf()};
    };
    detail->ConfigureWithResourceDefinition(first);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, true, false, false}));
    // Today's piece placed: the way back is the other button, and the reminder switch shows.
    ASSERT_TRUE(puzzles.AwardNewPieceIfPossible()->pieceAdded);
    // Works out the buttons again for the same puzzle, with no need to configure it anew after the
    // award.
    detail->PrepareToDisplay();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false, false, true}));
    // A finished picture can only be tried on the table. The test's puzzles have no names.
    ExpectError("no translation");
    first->IsInProgress = false;
    detail->PrepareToDisplay();
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, true, false}));
}

}  // namespace
