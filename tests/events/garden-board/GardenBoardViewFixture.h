/*
 * Builds a garden that can be played without its interface, and gives tests the means to lay a
 * board and pass time. SetUp works in a fixed order: clock, garden manager with its active event,
 * timers and tweens, screen and camera, and last the counter and the board view. A test then makes
 * a record with MakeBoard, hands it to Play, and moves on with Frame or Run. Those two advance
 * frame time, timers and tweens but do not set the manual clock, so the event's week stands still
 * meanwhile.
 */
#pragma once
// The garden manager made from its shipped week data and the board's content, a week running, and the board's own
// templates placed under a bare garden screen: enough for the board view and its cells without the screen's interface.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/timers/KivoTimerManager.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/base/Clock.h"
#include "engine/render/Camera.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "events/garden/KivoRoyalGardenEventsManager.h"
#include "events/garden/KivoRoyalGardenMiniGameData.h"
#include "events/garden/board/KivoRoyalGardenBoardView.h"
#include "events/garden/board/KivoRoyalGardenMoveCounter.h"
#include "events/garden/screen/KivoRoyalGardenScreen.h"
#include "support/DormantFixture.h"
#include "ui/tweens/KivoTweenManager.h"

class GardenBoardViewFixture : public DormantFixture {
  protected:
    using Cells = std::vector<Vector2Int>;

    void SetUp() override {
        DormantFixture::SetUp();
        Time::Reset();
        // A Tuesday, one second past ten. With the refresh day and hour set below, the seven-day
        // week has just begun.
        clock = std::make_shared<ManualClock>(DateTime(2025, 6, 10, 10, 0, 1));
        // Installed before the manager exists, so that its first update already reads this time.
        Clock::Set(clock);
        // The garden as the dormant scene lays it, from its shipped data.
        auto* made = Node::Create("garden")->AddComponent<KivoRoyalGardenEventsManager>();
        made->SetDefinitions(DataAsset::Load<KivoRoyalGardenEventDefinitionCollection>(
            "data/events/garden/RoyalGardenEventDefinitions"));
        made->SetRoyalGardenDefinition(BoardDefinition());
        made->defaultCansConfig =
            DataAsset::Load<KivoRoyalGardenAwardedCansConfig>("data/events/garden/RoyalGardenAwardedCansConfig");
        made->eventRefreshHour = 10;
        made->eventRefreshDayOfWeek = DayOfWeek::Tuesday;
        made->eventDurationInDays = 7;
        made->latestDateTimeEver = clock->UtcNow();
        garden = Ref<KivoRoyalGardenEventsManager>(made);
        // Has to come after the definitions and the refresh settings, since the active event
        // checked next is made from them.
        garden->DoFirstUpdate();
        // Play and the tests use the active event without a null check, so setup stops here if
        // there is none.
        ASSERT_TRUE(garden->activeEvent());
        Node* managers = Node::Create("managers");
        // An existing manager is reused, so that Frame drives the one that instance() returns
        // rather than a second one beside it.
        timers = KivoTimerManager::instance() ? KivoTimerManager::instance()
                                              : Ref<KivoTimerManager>(managers->AddComponent<KivoTimerManager>());
        tweens = KivoTweenManager::instance() ? KivoTweenManager::instance()
                                              : Ref<KivoTweenManager>(managers->AddComponent<KivoTweenManager>());

        Node* screenNode = Node::Create("screen");
        screen = Ref<KivoRoyalGardenScreen>(screenNode->AddComponent<KivoRoyalGardenScreen>());
        Node* cameraNode = Node::Create("camera", screenNode);
        cameraNode->transform().setLocalPosition({0, 0, -50});
        Camera* camera = cameraNode->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 6;
        screen->screenCamera = Ref<Camera>(camera);
        board = Ref<KivoRoyalGardenBoardView>(
            Instantiate<KivoRoyalGardenBoardView>(Template::Load("events/garden/board/BoardView"), screenNode));
        ASSERT_TRUE(board);
        screen->gardenBoardView = board;
        counter = Ref<KivoRoyalGardenMoveCounter>(
            Instantiate<KivoRoyalGardenMoveCounter>(Template::Load("events/garden/board/MoveCounter"), screenNode));
        ASSERT_TRUE(counter);
        screen->moveCounter = counter;
        // Both Init calls wait until the screen holds its camera, board and counter.
        counter->Init();
        board->Init();
    }
    void TearDown() override {
        // The base tears down while the manual clock is still installed; the clock goes
        // afterwards, so it does not reach the next test.
        DormantFixture::TearDown();
        Clock::Set(nullptr);
    }

    /// The board's half of the shipped garden content: its six flowers, a path stone (0) and a bush (1).
    static Shared<KivoRoyalGardenDefinition> BoardDefinition() {
        auto definition = DataAsset::Create<KivoRoyalGardenDefinition>();
        const std::string board = "events/garden/board/";
        // The position in the list is the shape index that MakeBoard takes: shape 2 draws with
        // FlowerCell2. The shapes here have one cell, but a record lists the cells of its pieces
        // itself, so a test may give shape 1 two cells.
        for (int i = 0; i < 6; ++i) {
            KivoRoyalGardenShape shape;
            shape.cells = Kivo2DBoolArray(1, 1);
            shape.cells(0, 0) = 1;
            shape._boardPieceCellViewTemplate = Template::Load(board + "FlowerCell" + std::to_string(i));
            definition->shapes.push_back(shape);
        }
        // The order fixes the decoration indices used by the tests. The group is a separate
        // number: the path stone has index 0 and group 3, the bush index 1 and group 1.
        for (auto [name, group] : {std::pair{"PathStoneCell", 3}, std::pair{"BushCell", 1}}) {
            KivoRoyalGardenDecorationConfig config;
            config._boardDecorationCellViewTemplate = Template::Load(board + name);
            config.groupID = group;
            definition->decorations.push_back(config);
        }
        definition->_emptyCellViewTemplate = Template::Load(board + "EmptyCell");
        definition->_dirtCellViewTemplate = Template::Load(board + "DirtCell");
        definition->_useWateringCanEffect = Template::Load(board + "WateringCan");
        KivoRoyalGardenGridSizeConfig size;
        // Describes a 3 by 3 grid for the definition. MakeBoard does not consult it, and tests lay
        // boards from 0 by 0 up to 6 by 1.
        size.width = size.height = 3;
        size.shapeIndicesAllowed = {0};
        size.tiersAllowed = {1, 2, 3};
        size.maxNumPieces = 2;
        definition->gridSizeConfigs = {size};
        // One default record for each of the three tiers allowed above.
        definition->_tierDatas.resize(3);
        return definition;
    }

    /// A board of the given size with flower pieces (shape, cells) and decorations (index, top-left).
    static Shared<KivoRoyalGardenMiniGameData> MakeBoard(int32_t w, int32_t h,
                                                         std::vector<std::pair<int32_t, Cells>> pieces,
                                                         std::vector<std::pair<int32_t, Vector2Int>> decorations = {}) {
        auto made = MakeShared<KivoRoyalGardenMiniGameData>();
        made->gridWidth = w;
        made->gridHeight = h;
        // Every cell starts covered. Nothing here checks that pieces and decorations lie inside
        // the grid or apart from each other; the caller sees to that.
        made->revealedSpots = Kivo2DBoolArray(w, h);
        for (auto& [shape, cells] : pieces) {
            auto piece = MakeShared<KivoRoyalGardenMiniGamePiece>();
            piece->shapeIndex = shape;
            piece->positions = cells;
            made->boardPieces.push_back(piece);
        }
        for (auto& [index, at] : decorations) {
            auto decoration = MakeShared<KivoRoyalGardenMiniGameDecoration>();
            decoration->decorationIndex = index;
            decoration->topLeftPosition = at;
            made->boardDecorations.push_back(decoration);
        }
        return made;
    }

    /// Puts the board in play with the given cans and draws it.
    Shared<KivoRoyalGardenMiniGameData> Play(Shared<KivoRoyalGardenMiniGameData> record, int32_t cans) {
        // The record and the cans must be in place before SyncBoard draws from them. The same
        // record is returned, so a test can watch its cells being revealed.
        garden->activeEvent()->gardenGameData = record;
        garden->activeEvent()->unusedWateringCans = cans;
        board->SyncBoard();
        return record;
    }

    // Frame time moves first, so code run by the timers or tweens sees the new frame. Timers are
    // updated before tweens.
    void Frame(float dt) {
        now += dt;
        Time::BeginFrame(dt, now);
        KivoTimeVals vals(dt, dt);
        timers->DoUpdate(vals);
        tweens->DoUpdate(vals);
    }
    void Run(float seconds) {
        // The small margin absorbs rounding in the summed steps: Run(0.05f) gives five frames,
        // where a sum just below 0.05 would otherwise add a sixth. Run(0) gives none.
        for (float t = 0; t < seconds - 1e-4f; t += step) Frame(step);
    }

    // A hundredth of a second per frame, which is also the finest time a test can tell apart.
    static constexpr float step = 1 / 100.0f;
    std::shared_ptr<ManualClock> clock;
    Ref<KivoRoyalGardenEventsManager> garden;
    Ref<KivoTimerManager> timers;
    Ref<KivoTweenManager> tweens;
    Ref<KivoRoyalGardenScreen> screen;
    Ref<KivoRoyalGardenBoardView> board;
    Ref<KivoRoyalGardenMoveCounter> counter;
    double now = 0;
};
