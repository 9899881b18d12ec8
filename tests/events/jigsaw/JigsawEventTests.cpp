// The jigsaw event on a pinned clock: the pieces of an award and where they go, the puzzles a run
// earns, archives, the weekly schedule with its remote values, the manager's answers, saving and
// restoring past weeks.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "analytics/remote/FirebaseRemoteConfig.h"
#include "cardtable/end/EndTestLogic.h"
#include "cardtable/logic/TavoIGameLogic.h"
#include "cardtable/ui/TavoUIManager.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/definitions/KivoEventPopupSuppression.h"
#include "events/framework/hub/rewards/KivoRewardCollectionData.h"
#include "events/jigsaw/KivoJigsawEventsManager.h"
#include "events/jigsaw/KivoJigsawEventsTexts.h"
#include "events/jigsaw/KivoJigsawRewardCollectionPuzzleReward.h"
#include "events/jigsaw/ui/KivoEventHubPuzzleWidget.h"
#include "support/SettingsGameManager.h"
#include "support/Testing.h"
#include "support/ui/BareCardTableUIManager.h"
#include "support/ui/TestUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/extensions/ListExtensions.h"
#include "util/localization/KivoLocalization.h"

// Exercises the jigsaw event from single pieces up to the events manager, with the clock, the
// random seeds and the weekly definitions fixed by one fixture. Pieces travel one way: an award
// makes them pending in a puzzle, a transfer moves up to six into the holding area, placing puts
// them on the board, and collecting a finished puzzle moves on to the next. The lower-level tests
// build an instance by hand through Started, while the manager's tests let it start the week
// through StartThisWeek. A week that ends is kept as an archive, whose counts the manager adds to
// those of the running week.
REFLECT(EndLogic) {}
REFLECT(SettingsGameManager) {}

namespace {
// The table the board plays back to: it records the new deals it is asked for.
class BoardLogic : public EndLogic {
    CORVANE_OBJECT(BoardLogic, EndLogic)
  public:
    void DealNewWinningGame() override { calls.push_back("DealNewWinningGame"); }
};

// A table whose game runs over several rounds, recording which of its deals was asked for.
class RoundsBoardLogic : public BoardLogic, public TavoIGameLogic {
    CORVANE_OBJECT(RoundsBoardLogic, BoardLogic)
  public:
    // False stands for a pause between two rounds, true for a game whose last round is over. After
    // an awarding deal the board's play button deals a next round for the one and a new game for
    // the other.
    bool completed = false;
    bool IsGameCompleted() const override { return completed; }
    void DealNextRound() override { calls.push_back("DealNextRound"); }
    void DealNewGame() override { calls.push_back("DealNewGame"); }
};

// Answers with whichever table the test points it at. The pointer is not owned, since the table is
// a component of its own node, so a test can swap tables midway.
class BoardGameManager : public SettingsGameManager {
    CORVANE_OBJECT(BoardGameManager, SettingsGameManager)
  public:
    KivoGameLogic* logic = nullptr;
    KivoGameLogic* gameLogicBase() const override { return logic; }
};

}  // namespace

REFLECT(BoardLogic) {}
REFLECT(RoundsBoardLogic) {}
REFLECT(BoardGameManager) {}
REFLECT(BareCardTableUIManager) {}

namespace {

using Manager = KivoJigsawEventsManager;
using Instance = KivoJigsawEventInstance;
using Puzzles = std::vector<Shared<KivoJigsawPuzzleData>>;
using Status = KivoJigsawEventPuzzleStatus;
using Lists = std::vector<std::vector<int32_t>>;

// Wednesday 13 March 2024; with Tuesday 10:00 refreshes the week's event runs 12 to 19 March.
const DateTime kWednesday(2024, 3, 13, 12, 0, 0);

// A square puzzle with 0 in each layout cell. The layout needs size * size entries, 9 for size 3;
// the tests of awarding and placing look at piece numbers, not at cell values.
Shared<KivoJigsawPuzzleData> Puzzle(int32_t size) {
    return MakeShared<KivoJigsawPuzzleData>(size, size, std::vector<int32_t>(size_t(size * size), 0));
}

// Each puzzle gets an asset entry with nothing set in it, so indices 0 to puzzles - 1 are valid
// and the default of three makes 3 the first invalid one. badgeCollectionOnly marks a week that is
// left out of planning but can still be looked up when asked for.
Shared<KivoJigsawEventDefinition> Definition(int32_t id, int32_t puzzles = 3, bool badgeCollectionOnly = false) {
    auto definition = DataAsset::Create<KivoJigsawEventDefinition>();
    definition->_definitionId = id;
    definition->badgeCollectionOnly = badgeCollectionOnly;
    for (int32_t i = 0; i < puzzles; ++i)
        definition->_jigsawPuzzleAssets.push_back(DataAsset::Create<KivoJigsawPuzzleAssets>());
    return definition;
}

// Holds the clock, the definitions and the content data, while the manager belongs to its scene
// node. After the scene is reset the `manager` pointer must not be used until SetUp has run again,
// but Shared objects a test holds, such as an instance, live on.
class JigsawTest : public ::testing::Test {
  protected:
    // Runs before each test and also by hand inside some case loops, so it has to set again the
    // values a case may have changed, the static ones included.
    void SetUp() override {
        StaticReset::RunAll();
        clock = std::make_shared<ManualClock>(kWednesday);
        Clock::Set(clock);
        // A static switch of the list helpers, on for the length of a test; TearDown turns it off
        // so that it does not leak into other tests.
        ListExtensions::optInRepeatedRandomRolls = true;
        Seed(11);
        definitions = DataAsset::Create<KivoJigsawEventDefinitionCollection>();
        // The ids are the dates of three Sundays, 3, 10 and 17 March 2024. kWednesday falls in the
        // week of the middle one, so index 1 is the running week and there is one definition
        // before it and one after.
        definitions->SetEventDefinitions({Definition(20240303), Definition(20240310), Definition(20240317)});
        data = DataAsset::Create<KivoJigsawEventsData>();
        for (int32_t size : {3, 4, 5}) {
            auto shape = DataAsset::Create<KivoPuzzleShape>();
            shape->numPuzzlePieceRows = shape->numPuzzlePieceCols = size;
            // Each cell holds the shape's own size, so a puzzle's layout shows which shape it was
            // made from: sixteen fours can only come from the 4 x 4 one.
            shape->pieceArray.assign(size_t(size * size), size);
            data->puzzleShapes.push_back(shape);
        }
        manager = Node::Create("Jigsaw")->AddComponent<Manager>();
        manager->SetDefinitions(definitions);
        manager->jigsawEventsData = data;
        manager->eventRefreshHour = 10;
        manager->defaultEventRefreshDayOfWeek = DayOfWeek::Tuesday;
        manager->defaultEventDurationInDays = 7;
        manager->defaultNumPuzzles = 3;
        manager->defaultPuzzleSize = {3, 4, 5};
        manager->defaultPiecesAwarded = 3;
        // The latest time the manager has seen. A later reading is kept when the clock goes back,
        // so a test that plays in an earlier week sets this by hand as well as the clock.
        manager->latestDateTimeEver = kWednesday;
    }
    void TearDown() override {
        ListExtensions::optInRepeatedRandomRolls = false;
        SceneManager::instance().Reset();
        Clock::Set(nullptr);
        // The roots are static and two tests point them at the source tree, so they are put back
        // for the tests that follow.
        Resources::SetRoots({"content", "build/content"});
    }
    // Two generators are in use, the shared one and the list helpers' own, and both must be seeded
    // for a run to repeat. The factor keeps their seeds apart: 11 gives 11 and 87109.
    static void Seed(uint64_t seed) {
        Random::SetShared(seed);
        ListExtensions::defaultRandom().SetSeed(seed * 7919);
    }
    // A running instance of the week's definition with these puzzles.
    Shared<Instance> Started(const std::vector<int32_t>& sizes, int32_t perAward) {
        // Made without the manager, so the test alone drives it. perAward is also the size of the
        // first award, which HandleEventStarted makes at once: 8 leaves eight pieces pending, 0
        // leaves none.
        auto instance = MakeShared<Instance>(definitions->GetEventDefinitions()[1]);
        instance->SetEventStartTime(DateTime(2024, 3, 12, 10, 0, 0));
        instance->SetEventEndTime(DateTime(2024, 3, 19, 10, 0, 0));
        Puzzles puzzles;
        for (int32_t size : sizes) puzzles.push_back(Puzzle(size));
        instance->HandleEventStarted(puzzles, perAward);
        return instance;
    }
    // The current puzzle's pending pieces go to the holding area and onto the board.
    static void PlacePending(Instance& instance) {
        // One round moves at most six pieces, so nine pending pieces take two rounds, of six and
        // then three. All six slots are tried each time: an empty one refuses the placement and
        // changes nothing, and the filled ones are freed for the next round. The current puzzle
        // stays the same throughout, because it is collecting that moves on.
        while (!instance.GetCurrentPuzzleData()->pendingAwardedPieces().empty()) {
            instance.TransferPiecesToHoldingArea(false, nullptr);
            for (int32_t slot = 0; slot < Instance::HOLDING_AREA_CAPACITY; ++slot)
                instance.PlacePieceByHoldingAreaIndex(slot);
        }
    }
    // The clock moves first and the manager then takes its reading from it; the other way round
    // the manager would still hold the old time.
    void At(const DateTime& now) {
        clock->SetUtcNow(now);
        manager->UpdateLatestDateTimeEver();
    }
    void Tick() { manager->DoUpdate(KivoTimeVals(1.5f, 1.5f)); }
    // The first update starts the event due at the manager's time. The result is null when none
    // runs then, as on a Saturday after a three-day event, so callers check it.
    Shared<Instance> StartThisWeek() {
        manager->DoFirstUpdate();
        return manager->activeEvent();
    }

    std::shared_ptr<ManualClock> clock;
    Shared<KivoJigsawEventDefinitionCollection> definitions;
    Shared<KivoJigsawEventsData> data;
    Manager* manager = nullptr;
};

// ---- pieces

TEST_F(JigsawTest, EveryPuzzleStartsWithAnInteriorPieceAndThenAnyPieceMayCome) {
    // Pieces are numbered row by row from 0, and an interior piece is in neither the first nor the
    // last row or column. In a 4 x 4 puzzle piece 5 is row 1, column 1, while 4 and 7 are on the
    // edge; a 3 x 3 puzzle has just the one interior piece, 4.
    struct Case {
        int32_t size;
        std::set<int32_t> interior;
    } cases[] = {{3, {4}}, {4, {5, 6, 9, 10}}};
    for (const Case& c : cases)
        for (uint64_t seed = 1; seed <= 30; ++seed) {
            // Seeded before the instance is made, because the first award is drawn inside Started.
            // Thirty seeds make it unlikely that the rule holds by a lucky roll.
            Seed(seed);
            Shared<Instance> instance = Started({c.size}, 1);
            const std::vector<int32_t>& pending = instance->GetCurrentPuzzleData()->pendingAwardedPieces();
            ASSERT_EQ(pending.size(), 1u);
            EXPECT_TRUE(c.interior.contains(pending[0])) << c.size << " seed " << seed << ": " << pending[0];
        }
    // Later pieces reach the edge as well.
    std::set<int32_t> seen;
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        Seed(seed);
        // Index 1 is the second piece of an award of two, the first one that is free to lie
        // anywhere. Among thirty draws at least one should be below 4, which is the top row.
        seen.insert(Started({4}, 2)->GetCurrentPuzzleData()->pendingAwardedPieces()[1]);
    }
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](int32_t p) { return p < 4; }));
}

TEST_F(JigsawTest, AnAwardFillsTheCurrentPuzzleFirstAndOverflowsIntoTheNext) {
    // Eight of the first puzzle's nine pieces are out, so exactly one number is left in `missing`,
    // and the next award has to begin with it.
    Shared<Instance> instance = Started({3, 3, 3}, 8);
    const std::vector<int32_t> first = instance->puzzleData[0]->pendingAwardedPieces();
    std::set<int32_t> missing{0, 1, 2, 3, 4, 5, 6, 7, 8};
    for (int32_t piece : first) missing.erase(piece);
    ASSERT_EQ(missing.size(), 1u);

    // The answer has one list for each puzzle, in order. Three pieces split into the one missing
    // piece, two for the second puzzle and none for the third. The second puzzle opens with 4, the
    // only interior piece of a 3 x 3 grid, and the pending total goes from 8 to 11.
    const Lists awarded = instance->AwardNewPieces(3);
    ASSERT_EQ(awarded.size(), 3u);
    EXPECT_EQ(awarded[0], std::vector<int32_t>{*missing.begin()});
    ASSERT_EQ(awarded[1].size(), 2u);
    EXPECT_EQ(awarded[1][0], 4);
    EXPECT_TRUE(awarded[2].empty());
    EXPECT_EQ(instance->GetTotalPendingAwardedPieces(), 11);

    // Once every piece of every puzzle is out, an award brings empty lists and nothing changes.
    instance->AwardNewPieces(100);
    // The request for 100 handed out just the 16 pieces that were left, 27 in all. From then on an
    // award still answers with a list for each puzzle, and a single award answers -1, since 0 is a
    // real piece.
    EXPECT_EQ(instance->GetTotalAvailableToAwardPieces(), 0);
    EXPECT_EQ(instance->AwardNewPieces(3), Lists(3));
    EXPECT_EQ(instance->AwardNewPiece(0), -1);
    EXPECT_EQ(instance->GetTotalPendingAwardedPieces(), 27);
}

TEST_F(JigsawTest, ATransferMovesTheMostRecentPiecesIntoTheSlotsAndSignalsTheLast) {
    for (bool animated : {false, true}) {
        SCOPED_TRACE(animated ? "animated" : "direct");
        // Eight pending pieces against six slots, so the transfer fills the holding area and
        // leaves two behind.
        Shared<Instance> instance = Started({4}, 8);
        const std::vector<int32_t> awarded = instance->GetCurrentPuzzleData()->pendingAwardedPieces();
        struct Flight {
            int32_t piece, slot, pendingAtStart;
        };
        std::vector<Flight> flights;
        std::vector<Instance::ArrivalCallback> arrivals;
        int readyCount = 0;
        struct Board : Lifetime {
        } board;
        // The first callback notes each flight and keeps its arrival callback unfired, so the test
        // decides when the pieces land. The second is counted: it should come once for an animated
        // transfer and not at all for a direct one.
        instance->Configure({&board,
                             [&](int32_t piece, int32_t slot, int32_t pending, Instance::ArrivalCallback arrived) {
                                 flights.push_back({piece, slot, pending});
                                 arrivals.push_back(std::move(arrived));
                             }},
                            {&board, [&] { ++readyCount; }}, {&board, [] {}});
        std::vector<int32_t> completedWith;
        const std::vector<int32_t> moved =
            instance->TransferPiecesToHoldingArea(animated, [&](int32_t last) { completedWith.push_back(last); });

        // The last six awarded, newest first: of a0 to a7 the slots get a7, a6, a5, a4, a3, a2,
        // while a0 and a1 stay pending in their order. The instance is in this state as soon as
        // the call returns, even though animated pieces have yet to land.
        const std::vector<int32_t> expected(awarded.rbegin(), awarded.rbegin() + 6);
        EXPECT_EQ(moved, expected);
        EXPECT_EQ(instance->holdingAreaPieces(), expected);
        EXPECT_EQ(instance->holdingAreaPieceCount(), 6);
        EXPECT_EQ(instance->GetCurrentPuzzleData()->pendingAwardedPieces(),
                  (std::vector<int32_t>{awarded[0], awarded[1]}));
        if (animated) {
            ASSERT_EQ(flights.size(), 6u);
            for (int32_t i = 0; i < 6; ++i) {
                EXPECT_EQ(flights[size_t(i)].slot, i);
                // Each flight is told the pending count from before the transfer, 8, not a count
                // that falls by one for each piece.
                EXPECT_EQ(flights[size_t(i)].pendingAtStart, 8);
            }
            EXPECT_EQ(readyCount, 1);
            // The completion waits for the arrivals to be reported, so it must not have come yet;
            // a direct transfer gives it within the call.
            EXPECT_TRUE(completedWith.empty());
            for (auto& arrived : arrivals) arrived();
        } else {
            EXPECT_TRUE(flights.empty());
            EXPECT_EQ(readyCount, 0);
        }
        // In both modes the completion comes exactly once, with the piece of the last slot, a2 in
        // the order above.
        EXPECT_EQ(completedWith, std::vector<int32_t>{expected.back()});
    }
}

TEST_F(JigsawTest, OnlyAHeldPieceIsPlacedAndPlacingCountsProgress) {
    Shared<Instance> instance = Started({3, 3}, 3);
    instance->TransferPiecesToHoldingArea(false, nullptr);
    const int32_t held = instance->holdingAreaPieces()[0];
    // Three pieces fill slots 0 to 2. Slot 4 is empty, 9 lies past the six slots, and -1 is the
    // mark of an empty slot, which must not be taken for a held piece. A refused placement neither
    // changes the count nor marks the event as attempted.
    EXPECT_FALSE(instance->PlacePieceByHoldingAreaIndex(4));
    EXPECT_FALSE(instance->PlacePieceByHoldingAreaIndex(9));
    EXPECT_FALSE(instance->PlacePieceByPuzzleIndex(-1));
    EXPECT_EQ(instance->holdingAreaPieceCount(), 3);
    EXPECT_FALSE(instance->HasEventBeenAttempted());

    EXPECT_TRUE(instance->PlacePieceByPuzzleIndex(held));
    // The slot is emptied in place and the other pieces do not move up, so a slot's index keeps
    // its meaning from one placement to the next.
    EXPECT_EQ(instance->holdingAreaPieces()[0], -1);
    EXPECT_EQ(instance->holdingAreaPieceCount(), 2);
    EXPECT_TRUE(instance->GetCurrentPuzzleData()->completedPieceList().contains(held));
    EXPECT_TRUE(instance->HasEventBeenAttempted());
    EXPECT_EQ(instance->GetEventProgress(), 1);
    EXPECT_EQ(instance->rewardsStatus()->totalPuzzlePiecesCompleted(), 1);
    EXPECT_EQ(instance->GetPlayfieldButtonBadgeNumber(), 2);
    EXPECT_FALSE(instance->PlacePieceByPuzzleIndex(held));
}

TEST_F(JigsawTest, CollectingAPuzzleMovesOnButNeverPastTheLast) {
    Shared<Instance> instance = Started({3, 3}, 9);
    PlacePending(*instance);
    ASSERT_TRUE(instance->GetCurrentPuzzleData()->IsPuzzleCompleted());
    // Cleared by hand, so that the flag seen after collecting can only have been raised by the
    // collecting itself.
    instance->rewardsStatus()->SetNewlyEarned(false);
    instance->HandleRewardCollected();
    EXPECT_EQ(instance->currentPuzzleIndex(), 1);
    EXPECT_EQ(instance->rewardsStatus()->puzzleStatus(), Status::FirstPuzzle);
    EXPECT_TRUE(instance->rewardsStatus()->IsNewlyEarned());
    EXPECT_FALSE(instance->IsEventCompleted());

    instance->AwardNewPieces(9);
    PlacePending(*instance);
    // The event is complete once the last piece is placed, but its card stays interactable until
    // that puzzle is collected. Collecting then raises the status to SecondPuzzle and leaves the
    // index at 1, the last valid one of two puzzles.
    EXPECT_TRUE(instance->IsEventCompleted());
    EXPECT_TRUE(instance->IsEventCardInteractable());
    instance->HandleRewardCollected();
    EXPECT_EQ(instance->currentPuzzleIndex(), 1);
    EXPECT_EQ(instance->rewardsStatus()->puzzleStatus(), Status::SecondPuzzle);
    EXPECT_FALSE(instance->IsEventCardInteractable());
}

TEST_F(JigsawTest, AtTheEndAwardedPiecesEarnThePuzzlesTheyCoverInOrder) {
    struct Case {
        const char* name;
        std::vector<int32_t> sizes;
        int32_t collected;    // puzzles collected before the end
        int32_t extraPieces;  // then awarded, left pending
        Status status;
    } cases[] = {
        {"second puzzle short", {3, 3}, 1, 5, Status::FirstPuzzle},
        {"second puzzle covered", {3, 3}, 1, 9, Status::SecondPuzzle},
        // Ten pieces of a 5 x 5 puzzle do not pay for the 3 x 3 one after it.
        {"earlier puzzle uncovered", {5, 3}, 0, 10, Status::NONE},
        {"nothing placed, all pending", {3, 3, 3}, 0, 18, Status::SecondPuzzle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An award size of 0 leaves nothing pending at the start, so a case counts only the pieces
        // it hands out itself.
        Shared<Instance> instance = Started(c.sizes, 0);
        for (int32_t i = 0; i < c.collected; ++i) {
            // Exactly the current puzzle's number of pieces, so nothing spills into the next
            // puzzle and blurs the count of extraPieces.
            instance->AwardNewPieces(instance->GetNumberOfPiecesForCurrentPuzzle());
            PlacePending(*instance);
            instance->HandleRewardCollected();
        }
        instance->AwardNewPieces(c.extraPieces);
        // With true the event is settled as at its end: pending pieces count as if placed, puzzle
        // by puzzle, and the first puzzle not covered stops the count. After one collected puzzle,
        // 5 more pieces leave the second short and 9 earn it; 18 pending over three 3 x 3 puzzles
        // earn two.
        instance->UpdatePuzzleCompletionState(true);
        EXPECT_EQ(instance->rewardsStatus()->puzzleStatus(), c.status);
    }
}

TEST_F(JigsawTest, SettlingTheEndNeverLowersOrReannouncesPuzzlesAlreadyEarned) {
    Shared<Instance> instance = Started({3, 3, 3}, 0);
    for (int32_t i = 0; i < 2; ++i) {
        instance->AwardNewPieces(9);
        PlacePending(*instance);
        instance->HandleRewardCollected();
    }
    auto rewards = instance->rewardsStatus();
    ASSERT_EQ(rewards->puzzleStatus(), Status::SecondPuzzle);
    // With the flag down and nothing new awarded, settling has to leave the status, the flag and
    // the 18 placed pieces as they are.
    rewards->SetNewlyEarned(false);
    instance->UpdatePuzzleCompletionState(true);
    EXPECT_EQ(rewards->puzzleStatus(), Status::SecondPuzzle);
    EXPECT_FALSE(rewards->IsNewlyEarned());
    EXPECT_EQ(rewards->totalPuzzlePiecesCompleted(), 18);

    instance->AwardNewPieces(9);
    // Now nine pending pieces cover the third puzzle, so the status rises and the flag goes up
    // with it. The flag follows a rise in status, not the act of settling.
    instance->UpdatePuzzleCompletionState(true);
    EXPECT_EQ(rewards->puzzleStatus(), Status::ThirdPuzzle);
    EXPECT_TRUE(rewards->IsNewlyEarned());
}

// ---- saving

TEST_F(JigsawTest, AnInstanceComesBackWithEverySlotPieceAndFlag) {
    // Five pieces go to slots 0 to 4 and slot 1 is then placed, which leaves a gap between held
    // pieces. The award of 8 gives the last 4 of the first puzzle and 4 of the second, so both
    // puzzles have pending pieces to save.
    Shared<Instance> instance = Started({3, 4}, 5);
    instance->TransferPiecesToHoldingArea(false, nullptr);
    instance->PlacePieceByHoldingAreaIndex(1);
    instance->AwardNewPieces(8);
    instance->MarkEventStartedPopupSeen();
    instance->setEngagedWithEventStartedPrompt(true);
    KivoDictionaryStorage store;
    store.SaveMyDataWithPrefix(*instance, "PuzzleEventsActive_0");
    // A key is joined from the record's prefix, the puzzle's own prefix with its number, and the
    // field. Puzzle numbers count from 0, so number 1 is the 4 x 4 puzzle.
    EXPECT_EQ(store.GetInt("PuzzleEventsActive_0PuzzleEventPuzzle1.PuzzleEventRows", 0), 4);

    // The save holds the definition's id, not the definition itself, so the new instance is given
    // a lookup to find it by. The lookup goes through the manager, which outlives `loaded` here.
    auto loaded = MakeShared<Instance>(
        Instance::TypedLookup::Unowned([this](int32_t id) { return manager->GetEventDefinitionByIdTyped(id); }));
    store.LoadMyDataWithPrefix(*loaded, "PuzzleEventsActive_0");
    ASSERT_EQ(loaded->numPuzzles(), 2);
    EXPECT_TRUE(loaded->IsValid());
    EXPECT_EQ(loaded->eventDefinitionId(), 20240310);
    EXPECT_EQ(loaded->holdingAreaPieces(), instance->holdingAreaPieces());
    EXPECT_EQ(loaded->holdingAreaPieceCount(), 4);
    EXPECT_EQ(loaded->numPiecesToAward, 5);
    EXPECT_TRUE(loaded->HasSeenEventStartedPopup());
    EXPECT_TRUE(loaded->engagedWithEventStartedPrompt());
    EXPECT_TRUE(loaded->HasEventBeenAttempted());
    // Callbacks are not part of a save, so whoever loads an instance has to configure them again.
    EXPECT_FALSE(loaded->callbacksConfigured);
    for (int32_t i = 0; i < 2; ++i) {
        const auto &a = *instance->puzzleData[size_t(i)], &b = *loaded->puzzleData[size_t(i)];
        EXPECT_EQ(a.eventPuzzleRows(), b.eventPuzzleRows());
        EXPECT_EQ(a.eventPuzzleLayout(), b.eventPuzzleLayout());
        EXPECT_EQ(a.completedPieceList(), b.completedPieceList());
        EXPECT_EQ(a.pendingAwardedPieces(), b.pendingAwardedPieces());
    }
    EXPECT_EQ(loaded->rewardsStatus()->totalPuzzlePiecesCompleted(), 1);
}

// Each save writes a puzzle's lists as they stand, whether changed through the setters or in place.
TEST(JigsawPuzzleSave, EachSaveWritesTheListsAsTheyStand) {
    KivoJigsawPuzzleData puzzle(2, 2, {3, 1, 0, 2});
    KivoDictionaryStorage store;
    // Each call saves into the same store, so a list that was not written again would show its
    // earlier text. The default "?" tells a key that was never written from one written as an
    // empty list.
    auto written = [&] {
        puzzle.SaveMyData(store);
        return std::vector<std::string>{store.GetString("PuzzleEventPieces", "?"),
                                        store.GetString("completedPieceListKey", "?"),
                                        store.GetString("PendingAwardedPieces", "?")};
    };
    using Texts = std::vector<std::string>;
    EXPECT_EQ(written(), (Texts{"3 1 0 2 ", "", ""}));
    puzzle.completedPieceList().insert(2);
    puzzle.pendingAwardedPieces().push_back(0);
    EXPECT_EQ(written(), (Texts{"3 1 0 2 ", "2 ", "0 "}));
    // Changed in place to lists of the same length: the new values are written.
    puzzle.completedPieceList() = {3};
    puzzle.pendingAwardedPieces()[0] = 1;
    EXPECT_EQ(written(), (Texts{"3 1 0 2 ", "3 ", "1 "}));
    puzzle.SetCompletedPuzzlePieces({0, 1, 3});
    puzzle.ResetPendingPieces();
    EXPECT_EQ(written(), (Texts{"3 1 0 2 ", "0 1 3 ", ""}));
    // A puzzle loaded over it writes what it loaded.
    KivoDictionaryStorage other;
    // Grid and layout come from a saved 1 x 2 puzzle, and the completed list is put into the store
    // by hand. After the load the first puzzle's layout and its completed 0, 1 and 3 must be gone.
    KivoJigsawPuzzleData({1, 2, {5, 4}}).SaveMyData(other);
    other.SetString("completedPieceListKey", "1 ");
    puzzle.LoadMyData(other);
    EXPECT_EQ(written(), (Texts{"5 4 ", "1 ", ""}));
}

TEST_F(JigsawTest, OlderSavesLoadTheirSlotsAndTheirSinglePuzzle) {
    KivoDictionaryStorage store;
    // In this form the puzzle's keys stand at the top level, with neither a puzzle count nor a
    // puzzle number, and a single puzzle is built from them. The number of held pieces follows
    // from the slot text: one entry that is not -1.
    store.SetInt("EventDefinition", 20240310);
    store.SetString("HoldingAreaPieces", "-1 7 -1 -1 -1 -1 ");
    store.SetInt("PuzzleEventRows", 4);
    store.SetInt("PuzzleEventCols", 4);
    store.SetString("PuzzleEventPieces", "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 ");
    store.SetString("completedPieceListKey", "1 2 ");
    store.SetString("PendingAwardedPieces", "9 ");
    store.SetBool("Reward_PuzzleCompleted", true);
    Instance loaded(Instance::TypedLookup::Unowned([](int32_t) { return Shared<KivoJigsawEventDefinition>(); }));
    loaded.LoadMyData(store);
    EXPECT_EQ(loaded.holdingAreaPieces(), (std::vector<int32_t>{-1, 7, -1, -1, -1, -1}));
    EXPECT_EQ(loaded.holdingAreaPieceCount(), 1);
    ASSERT_EQ(loaded.numPuzzles(), 1);
    EXPECT_EQ(loaded.GetNumberOfPiecesForCurrentPuzzle(), 16);
    EXPECT_EQ(loaded.GetNumPiecesCompletedForCurrentPuzzle(), 2);
    EXPECT_EQ(loaded.GetTotalPendingAwardedPieces(), 1);
    // The store has no award size, and 1 is what it falls back to. The old flag for a completed
    // puzzle is read as FirstPuzzle, and the status is marked as pending migration.
    EXPECT_EQ(loaded.numPiecesToAward, 1);
    EXPECT_EQ(loaded.rewardsStatus()->puzzleStatus(), Status::FirstPuzzle);
    EXPECT_TRUE(loaded.rewardsStatus()->isPendingMigration());

    // The archive of such an event takes its piece count from its progress.
    KivoDictionaryStorage archived;
    archived.SetInt("EventDefinition", 20240310);
    archived.SetInt("EventProgress", 12);
    archived.SetBool("Rewards_PuzzleCompleted", true);
    KivoJigsawEventArchive archive;
    archive.LoadMyData(archived);
    EXPECT_EQ(archive.GetTotalNumPiecesCollected(), 12);
    EXPECT_FALSE(archive.rewardsStatusTyped()->isPendingMigration());

    // Without a puzzle count or a readable single puzzle there is no puzzle.
    KivoDictionaryStorage empty;
    Instance none(Instance::TypedLookup::Unowned([](int32_t) { return Shared<KivoJigsawEventDefinition>(); }));
    none.LoadMyData(empty);
    // An event without puzzles has no slots either: the list is empty, not six entries of -1.
    EXPECT_EQ(none.numPuzzles(), 0);
    EXPECT_TRUE(none.holdingAreaPieces().empty());
}

// ---- archives and content

TEST_F(JigsawTest, AWeekKeepsOneArchiveAndOnlyMoreProgressReplacesIt) {
    // Makes an archive from a real instance and then overrides the three values by which archives
    // are compared. Each call makes a new definition object, so two archives can be matched only
    // by its id and their dates.
    auto archiveOf = [](int32_t id, DateTime start, int32_t status, int32_t pieces, int32_t progress) {
        auto instance = MakeShared<Instance>(Definition(id));
        instance->SetEventStartTime(start);
        instance->SetEventEndTime(start.AddDays(7));
        instance->HandleEventStarted({Puzzle(3)}, 0);
        auto archive = MakeShared<KivoJigsawEventArchive>();
        archive->SetDataTyped(*instance);
        archive->rewardsStatusTyped()->setPuzzleStatus(status);
        archive->rewardsStatusTyped()->SetTotalNumPiecesCompleted(pieces);
        archive->setEventProgress(progress);
        return archive;
    };
    KivoJigsawEventArchiveCollection collection("PuzzleEvents");
    EXPECT_TRUE(collection.AddOrUpdateEventArchive(archiveOf(5, DateTime(2023, 12, 26), 1, 25, 0)));
    // December 2023 and January 2024 are different weeks of the same definition.
    EXPECT_TRUE(collection.AddOrUpdateEventArchive(archiveOf(5, DateTime(2024, 1, 2), 0, 0, 0)));
    EXPECT_EQ(collection.GetEventArchivesTyped().size(), 2u);

    // The archive already kept has status 1, 25 pieces and progress 0. Status decides first, then
    // pieces, then progress, and a full tie keeps the old one: 20 pieces lose in spite of progress
    // 9, progress 3 wins on equal pieces, and status 2 wins with no pieces at all.
    struct Case {
        int32_t status, pieces, progress;
        bool replaces;
    } cases[] = {{1, 20, 9, false}, {1, 25, 0, false}, {1, 25, 3, true}, {2, 0, 0, true}};
    for (const Case& c : cases) {
        KivoJigsawEventArchiveCollection week("PuzzleEvents");
        week.AddOrUpdateEventArchive(archiveOf(5, DateTime(2024, 3, 5), 1, 25, 0));
        // March and June share a definition and a year, so they meet as one archive, and the start
        // time tells which of the two was kept.
        week.AddOrUpdateEventArchive(archiveOf(5, DateTime(2024, 6, 4), c.status, c.pieces, c.progress));
        ASSERT_EQ(week.GetEventArchivesTyped().size(), 1u);
        EXPECT_EQ(week.GetEventArchivesTyped()[0]->startTime() == DateTime(2024, 6, 4), c.replaces)
            << c.status << " " << c.pieces << " " << c.progress;
    }
    // Status outweighs pieces here too: 20 pieces with a puzzle earned replace 40 without one, and
    // the collection's total is 20 afterwards, not 60.
    KivoJigsawEventArchiveCollection older("PuzzleEvents");
    older.AddOrUpdateEventArchive(archiveOf(5, DateTime(2024, 3, 5), 0, 40, 0));
    older.AddOrUpdateEventArchive(archiveOf(5, DateTime(2024, 3, 6), 1, 20, 0));
    EXPECT_EQ(older.GetEventArchivesTyped()[0]->rewardsStatusTyped()->puzzleStatus(), Status::FirstPuzzle);
    EXPECT_EQ(older.GetNumPuzzlesCompleted(), 1);
    EXPECT_EQ(older.GetNumPiecesCollected(), 20);

    EXPECT_FALSE(data->GetPuzzleShapeForSize(6, 6));
    EXPECT_EQ(data->GetPuzzleShapeForSize(4, 4)->pieceArray.size(), 16u);
    // The expected error is declared before the call that logs it. Three puzzles have indices 0 to
    // 2, so 3 is the first one refused, with a null result.
    ExpectError("Invalid Puzzle Index (3)");
    EXPECT_FALSE(definitions->GetEventDefinitions()[0]->GetPuzzleAssetsForIndex(3));
}

TEST_F(JigsawTest, TheRewardCollectionShowsTheBadgesOfThePuzzlesAWeekEarned) {
    auto* entry = Node::Create("Entry")->AddComponent<KivoJigsawRewardCollectionPuzzleReward>();
    auto* widget = Node::Create("Widget")->AddComponent<KivoEventHubPuzzleWidget>();
    // One badge container for each number of puzzles earned, with its new-mark off, so a mark
    // found on afterwards was turned on by Init.
    for (int32_t earned = 1; earned <= 3; ++earned) {
        PuzzleBadgeContainerInfo container;
        container.puzzleReward = earned;
        container.newKeywordIndicator = Ref<Node>(Node::Create("New"));
        container.newKeywordIndicator->SetActive(false);
        widget->jigsawPuzzleBadgeContainerInfo.push_back(container);
    }
    entry->puzzleWidget = Ref<KivoEventHubPuzzleWidget>(widget);
    definitions->GetEventDefinitions()[1]->_jigsawEventRewards.puzzleReward =
        DataAsset::Create<KivoJigsawPuzzleRewardDefinition>();

    Shared<Instance> instance = Started({3, 3, 3}, 0);
    // Two of the three puzzles are collected, which gives status SecondPuzzle with the
    // newly-earned flag up. The widget should pick the single container for 2, the highest earned,
    // and show its new-mark.
    for (int32_t i = 0; i < 2; ++i) {
        instance->AwardNewPieces(9);
        PlacePending(*instance);
        instance->HandleRewardCollected();
    }
    // The test's puzzles name no thumbnail picture.
    ExpectError("oad asset");
    entry->Init(MakeShared<KivoEventsRewardCollectionData>(*instance));
    ASSERT_TRUE(widget->badgeContainer());
    EXPECT_EQ(widget->badgeContainer()->puzzleReward, 2);
    EXPECT_TRUE(widget->badgeContainer()->newKeywordIndicator->activeSelf());

    ExpectError("Provided reward data is not event reward data");
    // Reward data of the base type carries no event result, so it is refused with an error and the
    // container chosen before stays.
    entry->Init(MakeShared<KivoRewardCollectionData>(nullptr, nullptr, DateTime(), DateTime()));
    EXPECT_EQ(widget->badgeContainer()->puzzleReward, 2);
}

// ---- the schedule

// On the refresh day before its hour, last week's event still runs and this week's is the one to come.
TEST_F(JigsawTest, TheWeeksEventRunsFromTheRefreshHourForItsDays) {
    // A three-day event from Tuesday 12 March 10:00 ends on Friday the 15th, so Saturday has none.
    // At 09:00 on the 12th the seven-day event of 5 March still has an hour to run, while a
    // three-day one ended on the 8th.
    struct Case {
        const char* name;
        DateTime now;
        int32_t duration;
        std::optional<DateTime> activeStart;
        DateTime upcomingStart;
        int32_t definition = 20240310;
    } cases[] = {
        {"Wednesday noon", kWednesday, 7, DateTime(2024, 3, 12, 10, 0, 0), DateTime(2024, 3, 19, 10, 0, 0)},
        {"Tuesday before the hour", DateTime(2024, 3, 12, 9, 0, 0), 7, DateTime(2024, 3, 5, 10, 0, 0),
         DateTime(2024, 3, 12, 10, 0, 0), 20240303},
        {"Tuesday before the hour, three days", DateTime(2024, 3, 12, 9, 0, 0), 3, std::nullopt,
         DateTime(2024, 3, 12, 10, 0, 0)},
        {"Saturday after three days", DateTime(2024, 3, 16, 12, 0, 0), 3, std::nullopt,
         DateTime(2024, 3, 19, 10, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a manager that has not started a week, so the old one goes with the
        // scene and SetUp builds the next.
        SceneManager::instance().Reset();
        SetUp();
        manager->defaultEventDurationInDays = c.duration;
        // Set directly because the Tuesday cases lie before the Wednesday that SetUp leaves here.
        manager->latestDateTimeEver = c.now;
        At(c.now);
        Shared<Instance> active = StartThisWeek();
        ASSERT_EQ(static_cast<bool>(active), c.activeStart.has_value());
        if (active) {
            EXPECT_EQ(active->GetEventStartTime(), *c.activeStart);
            EXPECT_EQ(active->GetEventEndTime(), c.activeStart->AddDays(c.duration));
            EXPECT_EQ(active->eventDefinitionId(), c.definition);
        }
        ASSERT_TRUE(manager->upcomingEvent());
        EXPECT_EQ(manager->upcomingEvent()->GetEventStartTime(), c.upcomingStart);
    }
}

TEST_F(JigsawTest, ANewWeekStartsWithItsPuzzlesAndTheFirstAward) {
    Shared<Instance> active = StartThisWeek();
    ASSERT_TRUE(active);
    ASSERT_EQ(active->numPuzzles(), 3);
    EXPECT_EQ(active->puzzleData[2]->eventPuzzleRows(), 5);
    EXPECT_EQ(active->puzzleData[1]->eventPuzzleLayout(), std::vector<int32_t>(16, 4));
    EXPECT_EQ(active->numPiecesToAward, 3);
    const std::vector<int32_t>& pending = active->GetCurrentPuzzleData()->pendingAwardedPieces();
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[0], 4);
    // Starting a week does not fill the holding area: the three pieces stay pending until a
    // transfer. The manager has also configured the callbacks, which an instance loaded on its own
    // lacks.
    EXPECT_EQ(active->holdingAreaPieces(), std::vector<int32_t>(6, -1));
    EXPECT_TRUE(active->callbacksConfigured);
}

TEST_F(JigsawTest, AtTheRefreshHourLastWeeksEventEndsArchivedAndThisWeeksStarts) {
    At(DateTime(2024, 3, 6, 12, 0, 0));
    // Back to the week of 3 March, whose event started on Tuesday the 5th; the manager's reading
    // has to go back along with the clock.
    manager->latestDateTimeEver = DateTime(2024, 3, 6, 12, 0, 0);
    Shared<Instance> last = StartThisWeek();
    ASSERT_TRUE(last);
    ASSERT_EQ(last->eventDefinitionId(), 20240303);
    // Nine pieces of the first puzzle placed and three more of the second pending at the end.
    last->AwardNewPieces(6);
    PlacePending(*last);
    last->HandleRewardCollected();
    last->AwardNewPieces(3);

    // One second past the refresh hour, so a single update both ends last week's event and starts
    // the new one.
    At(DateTime(2024, 3, 12, 10, 0, 1));
    Tick();
    EXPECT_EQ(manager->expiredEvent(), last);
    Shared<Instance> active = manager->activeEvent();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->eventDefinitionId(), 20240310);
    EXPECT_EQ(active->GetEventStartTime(), DateTime(2024, 3, 12, 10, 0, 0));

    auto& archives = manager->jigsawEventArchiveCollection().GetEventArchivesTyped();
    ASSERT_EQ(archives.size(), 1u);
    EXPECT_EQ(archives[0]->eventDefinitionId(), 20240303);
    EXPECT_EQ(archives[0]->rewardsStatusTyped()->puzzleStatus(), Status::FirstPuzzle);
    // Only placed pieces reach the archive: the three left pending do not cover the second puzzle
    // and are not counted. The 3 added to the 9 in the total below are the new week's opening
    // award.
    EXPECT_EQ(archives[0]->GetTotalNumPiecesCollected(), 9);
    EXPECT_FALSE(archives[0]->eventCompleted());
    EXPECT_EQ(manager->GetNumPuzzlesCompleted(), 1);
    EXPECT_EQ(manager->GetTotalNumPiecesEarned(), 9 + 3);
}

TEST_F(JigsawTest, RemoteValuesOutOfRangeFallBackToTheDefaults) {
    // Values out of range are treated in two ways. A duration or puzzle count goes to the nearest
    // limit: 0 and -5 days give 1, 9 days give 7, and 0 puzzles give 1. A start day, award or
    // puzzle size goes back to its default: days 7 and -1 give 2, which is Tuesday, awards of 0
    // and 7 give 3, and sizes 2 and 10 give 4 and 5.
    struct Case {
        std::vector<std::pair<const char*, int>> values;
        int32_t day, duration, puzzles, pieces;
        std::vector<int32_t> sizes;
    } cases[] = {
        {{}, 2, 7, 3, 3, {3, 4, 5}},
        {{{"duration_of_jigsaw_event", 0}, {"jigsaw_event_start_day", 7}}, 2, 1, 3, 3, {3, 4, 5}},
        {{{"duration_of_jigsaw_event", -5}, {"jigsaw_event_start_day", -1}}, 2, 1, 3, 3, {3, 4, 5}},
        {{{"duration_of_jigsaw_event", 9}, {"jigsaw_event_start_day", 5}}, 5, 7, 3, 3, {3, 4, 5}},
        {{{"amount_of_jigsaw_pieces_awarded_per_game", 0}, {"jigsaw_event_num_puzzles", 0}}, 2, 7, 1, 3, {3, 4, 5}},
        {{{"amount_of_jigsaw_pieces_awarded_per_game", 7}}, 2, 7, 3, 3, {3, 4, 5}},
        {{{"amount_of_jigsaw_pieces_awarded_per_game", 6}, {"duration_of_jigsaw_event", 2}}, 2, 2, 3, 6, {3, 4, 5}},
        {{{"jigsaw_event_puzzle_1_size", 9}, {"jigsaw_event_puzzle_2_size", 2}, {"jigsaw_event_puzzle_3_size", 10}},
         2,
         7,
         3,
         3,
         {9, 4, 5}},
    };
    for (const Case& c : cases) {
        // The config is new for each case but the manager is not, so a value the config lacks has
        // to return to its default: the last case expects 7 days right after one that set 2.
        FirebaseRemoteConfig config;
        for (const auto& [key, value] : c.values) config.fallbackCache.Set(key, AnalyticsValue(std::to_string(value)));
        manager->UpdateDataWithFirebaseRemoteConfigValues(&config);
        SCOPED_TRACE(c.values.empty() ? "defaults" : c.values[0].first);
        EXPECT_EQ(manager->firebaseEventRefreshDayOfWeek, c.day);
        EXPECT_EQ(manager->GetEventDurationInDays(), c.duration);
        EXPECT_EQ(manager->GetNumOfPuzzlesForNextEvent(), c.puzzles);
        EXPECT_EQ(manager->GetPiecesAwardedPerDeal(), c.pieces);
        EXPECT_EQ(manager->firebasePuzzleSize, c.sizes);
    }
    ExpectError("Unable to find puzzle size for puzzle number 3");
    // Puzzle numbers count from 0 here, so 3 is past the three sizes, and the answer is 0 together
    // with the error.
    EXPECT_EQ(manager->GetPuzzleSizeForPuzzleNumber(3), 0);
    EXPECT_EQ(manager->GetDefaultPuzzleSizeForPuzzleNumber(3), 0);
}

TEST_F(JigsawTest, ANewDurationRemakesTheQueuedEventButNotTheRunningOne) {
    Shared<Instance> active = StartThisWeek();
    ASSERT_TRUE(active && manager->upcomingEvent());
    FirebaseRemoteConfig config;
    config.fallbackCache.Set("duration_of_jigsaw_event", AnalyticsValue(std::string("3")));
    manager->UpdateDataWithFirebaseRemoteConfigValues(&config);
    manager->CheckFireBaseEventDataChanges();
    EXPECT_EQ(manager->activeEvent()->GetEventEndTime(), DateTime(2024, 3, 19, 10, 0, 0));
    ASSERT_TRUE(manager->upcomingEvent());
    // The queued event still starts on 19 March at 10:00 and now ends three days later. The
    // running one keeps the end it was started with, so its deadline does not move midway.
    EXPECT_EQ(manager->upcomingEvent()->GetEventEndTime(), DateTime(2024, 3, 22, 10, 0, 0));
}

TEST_F(JigsawTest, AWeekTakesTheDefinitionOfItsSundayElseTheOneAtItsPlace) {
    for (int day = 10; day <= 16; ++day)
        EXPECT_EQ(manager->GetEventDefinitionByDate(DateTime(2024, 3, day, 8, 0, 0), false)->definitionId(), 20240310)
            << day;
    // No id for 7 January 2024 (week index 1): the first definition of the list stands in.
    EXPECT_EQ(manager->GetEventDefinitionByDate(DateTime(2024, 1, 9), false)->definitionId(), 20240303);
    // Week index 20 lies past the list.
    EXPECT_FALSE(manager->GetEventDefinitionByDate(DateTime(2024, 5, 15), false));
    // A week kept for restoring only is left out of planning.
    definitions->GetEventDefinitions()[2]->badgeCollectionOnly = true;
    // The second argument says whether such weeks count: with false the week of 17 March has no
    // definition, with true it is still found.
    EXPECT_FALSE(manager->GetEventDefinitionByDate(DateTime(2024, 3, 18), false));
    EXPECT_EQ(manager->GetEventDefinitionByDate(DateTime(2024, 3, 18), true)->definitionId(), 20240317);
    EXPECT_EQ(manager->GetFirstDefinitionDateTime(), DateTime(2024, 3, 3));
}

// A week that takes the same definition as the week before gets no event, so the shipped list gives
// every week a definition of its own, on whichever weekday the remote values start the weeks.
TEST_F(JigsawTest, TheShippedWeeksEachHaveADefinitionOfTheirOwn) {
    // This test needs the real content and not the fixture's, and the loader is reloaded so that
    // it reads from the new roots.
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ContentLoader::instance().Reload();
    auto shipped = DataAsset::Load<KivoJigsawEventDefinitionCollection>("data/events/jigsaw/JigsawEventDefinitions");
    ASSERT_TRUE(shipped);
    manager->SetDefinitions(shipped);
    const DateTime first = manager->GetFirstDefinitionDateTime();
    // The weeks are walked from seven starting weekdays, because the start day is a remote value
    // and a shift of a few days can move a date into another definition's week.
    for (int32_t weekday = 0; weekday < 7; ++weekday) {
        // 0 stands for no previous week, so each walk begins with nothing to clash with. The first
        // gap or repeat ends the test with the date in its message.
        int32_t previous = 0;
        for (DateTime week = first.AddDays(weekday); week < DateTime(2100, 1, 1); week = week.AddDays(7)) {
            Shared<KivoJigsawEventDefinition> definition = manager->GetEventDefinitionByDate(week, false);
            ASSERT_TRUE(definition) << week.ToString("yyyy-MM-dd");
            ASSERT_NE(definition->definitionId(), previous) << week.ToString("yyyy-MM-dd");
            previous = definition->definitionId();
        }
    }
}

// ---- the manager

TEST_F(JigsawTest, AWonDealOfAnOrdinaryKindBringsItsPieces) {
    Shared<Instance> active = StartThisWeek();
    ASSERT_TRUE(active);
    auto* logic = Node::Create("Logic")->AddComponent<EndLogic>();
    manager->kivoGameLogic = Ref<KivoGameLogic>(logic);
    using Type = KivoDealBase::Type;
    for (Type type :
         {Type::Random, Type::Winning, Type::Daily, Type::Tutorial, Type::Numbered, Type::Multi, Type::WeeklyEvent,
          Type::HolidayEvent, Type::TravelEvent, Type::TravelSouvenirEvent, Type::OnlineGame}) {
        logic->player->setCurrDealBase(MakeShared<EndDeal>(type));
        // The five ordinary kinds bring pieces; event deals, Multi deals and online games do not.
        // A table with no deal, checked after the loop, counts as none.
        const bool awards = type == Type::Random || type == Type::Winning || type == Type::Daily ||
                            type == Type::Tutorial || type == Type::Numbered;
        EXPECT_EQ(manager->IsPlayingEventDeal(), awards) << EnumName(type);
    }
    logic->player->setCurrDealBase(nullptr);
    EXPECT_FALSE(manager->IsPlayingEventDeal());

    // Two pieces left in the first puzzle, three per award: one goes on to the next.
    active->AwardNewPieces(4);
    // Seven of the nine pieces are out, 3 from the start and 4 from here. The table has no deal by
    // now and OnDealComplete awards all the same: whether a deal counts is a separate question,
    // which IsPlayingEventDeal answers.
    ASSERT_EQ(manager->GetNumPiecesLeftForCurrentPuzzle(), 2);
    manager->OnDealComplete();
    const Lists& pending = manager->GetPendingAwardedPieces();
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[0].size(), 2u);
    ASSERT_EQ(pending[1].size(), 1u);
    EXPECT_TRUE((std::set<int32_t>{5, 6, 9, 10}).contains(pending[1][0]));
    EXPECT_TRUE(pending[2].empty());
    EXPECT_EQ(manager->NumberOfAwardedPuzzlePiecePending(), 3);

    struct Case {
        int32_t left, extra;
    } cases[] = {{10, 3}, {2, 2}, {0, 0}};
    for (const Case& c : cases) {
        // Awarding everything above `left` brings the stock down to it, so the cases have to go
        // downwards: from 40 left, awards of 30, 8 and 2 reach 10, 2 and 0. The extra offer is the
        // usual 3, or whatever is left when that is less.
        active->AwardNewPieces(manager->GetTotalNumPiecesLeft() - c.left);
        EXPECT_EQ(manager->GetNumExtraPiecesToAward(), c.extra) << c.left;
        EXPECT_EQ(manager->ShouldShowExtraPiecesPopup(), c.extra > 0);
    }
    // Cleared first, or the lists of the earlier deal would still count. With no piece left to
    // award, the next deal adds nothing.
    manager->ClearPendingAwardedPiece();
    manager->OnDealComplete();
    EXPECT_FALSE(manager->IsAwardedPuzzlePiecePending());
}

TEST_F(JigsawTest, TheUserIsEngagedPastTheFirstPuzzleOrTwoPlacedPiecesOrByThePrompt) {
    Shared<Instance> active = StartThisWeek();
    ASSERT_TRUE(active);
    EXPECT_FALSE(manager->IsUserEngagedInEvent());
    active->setEngagedWithEventStartedPrompt(true);
    EXPECT_TRUE(manager->IsUserEngagedInEvent());
    active->setEngagedWithEventStartedPrompt(false);
    // The prompt flag is down again, so only placed pieces can count. Two are not enough and a
    // third is, so the limit is more than two.
    manager->ForceAddPiecesToPuzzle(2);
    EXPECT_FALSE(manager->IsUserEngagedInEvent());
    manager->ForceAddPiecesToPuzzle(1);
    EXPECT_TRUE(manager->IsUserEngagedInEvent());
    // Prompts switched off: no engagement counts.
    manager->eventPopupSuppression().SetDoNotShowEventPromptsChecked(true);
    EXPECT_FALSE(manager->IsUserEngagedInEvent());
    manager->eventPopupSuppression().SetDoNotShowEventPromptsChecked(false);

    // On the second puzzle with nothing of it placed.
    manager->ForceAddPiecesToPuzzle(9);
    PlacePending(*active);
    active->HandleRewardCollected();
    ASSERT_EQ(active->currentPuzzleIndex(), 1);
    // Makes sure that the engagement below comes from being past the first puzzle and not from
    // pieces placed on the second.
    ASSERT_EQ(active->GetNumPiecesCompletedForCurrentPuzzle(), 0);
    EXPECT_TRUE(manager->IsUserEngagedInEvent());
}

TEST_F(JigsawTest, TheEndOfGamePiecesShowForAnOrdinaryDealOfAnEngagedUser) {
    using Type = KivoDealBase::Type;
    // The defaults describe an engaged user with pieces pending after a Random deal, and a case
    // names what differs. inGame is the answer asked with false, onResults the one asked with
    // true. Events off, prompts off or no engagement silence only the first. A Multi deal, nothing
    // pending, or a held-back user or tutorial before the board has been seen silence both.
    struct Case {
        const char* name;
        bool existingUser = true, suppressed = false, viewedMenu = false, eventsEnabled = true, engaged = true,
             promptsOff = false, pending = true;
        Type deal = Type::Random;
        bool inGame, onResults;
    } cases[] = {
        {.name = "engaged", .inGame = true, .onResults = true},
        {.name = "not engaged", .engaged = false, .inGame = false, .onResults = true},
        {.name = "events off", .eventsEnabled = false, .inGame = false, .onResults = true},
        {.name = "prompts off", .promptsOff = true, .inGame = false, .onResults = true},
        {.name = "new user held back", .existingUser = false, .suppressed = true, .inGame = false, .onResults = false},
        {.name = "new user who saw the board",
         .existingUser = false,
         .suppressed = true,
         .viewedMenu = true,
         .inGame = true,
         .onResults = true},
        {.name = "new user past the hold", .existingUser = false, .inGame = true, .onResults = true},
        {.name = "tutorial before the board", .deal = Type::Tutorial, .inGame = false, .onResults = false},
        {.name = "tutorial after the board",
         .viewedMenu = true,
         .deal = Type::Tutorial,
         .inGame = true,
         .onResults = true},
        {.name = "multi deal", .deal = Type::Multi, .inGame = false, .onResults = false},
        {.name = "nothing pending", .pending = false, .inGame = false, .onResults = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneManager::instance().Reset();
        SetUp();
        auto* game = Node::Create("Game")->AddComponent<SettingsGameManager>();
        game->isExistingUser = c.existingUser;
        game->settings->eventsEnabled = c.eventsEnabled;
        auto* hub = Node::Create("Hub")->AddComponent<KivoEventsHubManager>();
        KivoDictionaryStorage hubStore;
        // The hold on new users runs to a stored date: three days ahead of the clock means held
        // back, three days behind means over. The hub takes the date by loading a store.
        hubStore.SetDateTime(KivoEventsHubManager::SUPPRESS_FEATURES_DATE_KEY,
                             c.suppressed ? kWednesday.AddDays(3) : kWednesday.AddDays(-3));
        hub->LoadMyData(hubStore);
        Shared<Instance> active = StartThisWeek();
        ASSERT_TRUE(active);
        auto* logic = Node::Create("Logic")->AddComponent<EndLogic>();
        manager->kivoGameLogic = Ref<KivoGameLogic>(logic);
        logic->player->setCurrDealBase(MakeShared<EndDeal>(c.deal));
        manager->hasViewedPuzzleMenu = c.viewedMenu;
        active->setEngagedWithEventStartedPrompt(c.engaged);
        manager->eventPopupSuppression().SetDoNotShowEventPromptsChecked(c.promptsOff);
        // Pieces become pending after a Multi deal too, so that case is refused for its kind and
        // not for lack of pieces.
        if (c.pending) manager->OnDealComplete();
        EXPECT_EQ(manager->ShouldShowJigsawWinningSequence(false), c.inGame);
        EXPECT_EQ(manager->ShouldShowJigsawWinningSequence(true), c.onResults);
    }
}

TEST_F(JigsawTest, WithoutAnActiveEventEveryAnswerIsEmpty) {
    // The fixture only prepares the manager; without a first update no week has started, and
    // activeEvent is null for the whole test.
    EXPECT_EQ(manager->GetTotalNumPiecesLeft(), 0);
    EXPECT_EQ(manager->GetNumExtraPiecesToAward(), 0);
    EXPECT_TRUE(manager->CreateJigsawAnalyticsParams().empty());
    EXPECT_TRUE(manager->GetAllPendingAwardedPieceImages().empty());
    // Empty until the callback runs, which tells a callback that never came from one that reported
    // failure.
    std::optional<std::pair<bool, size_t>> answer;
    // The call returns true although there are no pieces to be had. The failure reaches the caller
    // through the callback, which has run by the time the call returns and carries no lists.
    EXPECT_TRUE(manager->AwardExtraPieces(
        3,
        [&](bool success, const Lists& pieces) {
            answer = {success, pieces.size()};
        },
        "test", nullptr));
    EXPECT_EQ(answer, std::make_optional(std::pair<bool, size_t>{false, 0}));
    manager->OnDealComplete();
    manager->ForceAddPiecesToPuzzle(3);
    EXPECT_FALSE(manager->IsAwardedPuzzlePiecePending());
    EXPECT_FALSE(manager->ShouldShowJigsawWinningSequence(true));
}

TEST_F(JigsawTest, TheAnalyticsNameTheEventAndCountPlacedPiecesFromOne) {
    Shared<Instance> active = StartThisWeek();
    ASSERT_TRUE(active);
    AnalyticsParams params = manager->CreateJigsawAnalyticsParams();
    EXPECT_EQ(params.Get("parameter_puzzle_id"), "20240310");
    EXPECT_EQ(params.Get("parameter_puzzle_pieces_required"), "50");
    EXPECT_EQ(params.Get("parameter_puzzle_pieces_earned_in_event"), "3");
    // Nothing is placed yet and the value is 1 all the same. It stays 1 with one piece placed and
    // becomes 2 with two, so a reader of the analytics cannot tell none from one.
    EXPECT_EQ(params.Get("parameter_puzzle_pieces_placed"), "1");
    manager->ForceAddPiecesToPuzzle(1);
    EXPECT_EQ(manager->CreateJigsawAnalyticsParams().Get("parameter_puzzle_pieces_placed"), "1");
    manager->ForceAddPiecesToPuzzle(1);
    EXPECT_EQ(manager->CreateJigsawAnalyticsParams().Get("parameter_puzzle_pieces_placed"), "2");

    AnalyticsEvent player;
    // Set before the call to show that a total already in the event is kept. The values of the
    // running event are filled in beside it: 2 placed, and 3 + 2 earned.
    player.Set("stat_total_jigsaw_puzzle_pieces_placed", AnalyticsValue(int32_t(99)));
    manager->PopulatePlayerData(player);
    EXPECT_EQ(std::get<int32_t>(player.Get("stat_total_jigsaw_puzzle_pieces_placed")), 99);
    EXPECT_EQ(std::get<int32_t>(player.Get("stat_jigsaw_event_currency_used")), 2);
    EXPECT_EQ(std::get<int32_t>(player.Get("stat_jigsaw_event_currency_earned")), 5);
    EXPECT_EQ(std::get<std::string>(player.Get("setting_jigsaw_event_popup")), "On");
}

TEST_F(JigsawTest, ThePlayerDataCountsThePastWeeksWithTheRunningOne) {
    auto* game = Node::Create("Game")->AddComponent<SettingsGameManager>();
    At(DateTime(2024, 3, 6, 12, 0, 0));
    manager->latestDateTimeEver = DateTime(2024, 3, 6, 12, 0, 0);
    Shared<Instance> last = StartThisWeek();
    ASSERT_TRUE(last);
    last->AwardNewPieces(6);
    PlacePending(*last);
    last->HandleRewardCollected();
    At(DateTime(2024, 3, 12, 10, 0, 1));
    Tick();
    Shared<Instance> active = manager->activeEvent();
    // `last` is still held here after its week expired, so comparing the pointers is valid and
    // shows that a new instance took over.
    ASSERT_TRUE(active && active != last);
    manager->ForceAddPiecesToPuzzle(1);

    EXPECT_EQ(manager->GetNumRewardsEarned(), 1);
    EXPECT_EQ(manager->GetNumPuzzlesCompleted(), 1);
    AnalyticsEvent player;
    player.Set("parameter_jigsaw_event_tier", AnalyticsValue(int32_t(5)));
    manager->PopulatePlayerData(player);
    EXPECT_EQ(std::get<int32_t>(player.Get("stat_total_jigsaw_events_completed")), 0);
    // Totals join both weeks: 9 from the archive, and from the running week the opening 3 and the
    // 1 forced in, of which only the forced one is placed. The currency values below count the
    // running week alone, 1 used and 4 earned.
    EXPECT_EQ(std::get<int32_t>(player.Get("stat_total_jigsaw_puzzle_pieces_earned")), 9 + 1 + 3);
    EXPECT_EQ(std::get<int32_t>(player.Get("stat_total_jigsaw_puzzle_pieces_placed")), 9 + 1);
    EXPECT_FALSE(std::get<bool>(player.Get("isAutoPlacementToggledOn")));
    EXPECT_EQ(std::get<int32_t>(player.Get("parameter_jigsaw_event_tier")), 5);
    EXPECT_EQ(std::get<std::string>(player.Get("parameter_jigsaw_event_start_date")),
              DateTime(2024, 3, 12, 10, 0, 0).ToShortDateString());
    EXPECT_EQ(std::get<int32_t>(player.Get("stat_jigsaw_event_currency_used")), 1);
    EXPECT_EQ(std::get<int32_t>(player.Get("stat_jigsaw_event_currency_earned")), 4);

    struct Case {
        bool eventsEnabled, promptsOff;
        const char* popup;
    } cases[] = {{true, false, "On"}, {true, true, "Off"}, {false, false, "Null"}, {false, true, "Null"}};
    for (const Case& c : cases) {
        // Two settings feed one value: with events off it is Null whatever the prompts say, else
        // On or Off follows the prompts. The same analytics event is filled again each round, so
        // this value has to be overwritten, unlike the tier, which keeps the caller's 5.
        game->settings->eventsEnabled = c.eventsEnabled;
        manager->eventPopupSuppression().SetDoNotShowEventPromptsChecked(c.promptsOff);
        manager->PopulatePlayerData(player);
        EXPECT_EQ(std::get<std::string>(player.Get("setting_jigsaw_event_popup")), c.popup) << c.popup;
    }
}

TEST_F(JigsawTest, TheManagerComesBackWithItsEventFlagsAndLatestReading) {
    Shared<Instance> active = StartThisWeek();
    ASSERT_TRUE(active);
    // Three pieces are held and the first is placed, so the save has a gap in its slots and a
    // completed piece.
    active->TransferPiecesToHoldingArea(false, nullptr);
    active->PlacePieceByHoldingAreaIndex(0);
    manager->hasViewedPuzzleMenu = true;
    manager->hasJigsawPointerDismissed = true;
    manager->SetAutoPlacementEnabled(true);
    KivoDictionaryStorage store;
    manager->SaveMyData(store);
    // The key names are spelled out because stored data is found by them: renaming one would lose
    // what an existing save holds under it.
    EXPECT_TRUE(store.GetBool("ShouldShowPuzzleEventFTUE", false));
    EXPECT_EQ(store.GetInt("PuzzleEventsNumActive", 0), 1);
    EXPECT_TRUE(store.HasKey("PuzzleEventsActive_0HoldingAreaPieces"));
    EXPECT_EQ(store.GetDateTime("PuzzleEventsLatestDateTimeEver", DateTime()), kWednesday);

    // The old manager and the static state go, as in a restart. The store, the definitions and
    // `active` are held by the test, so the loaded event can still be compared with the saved one.
    SceneManager::instance().Reset();
    StaticReset::RunAll();
    // The clock set back a day: the later reading is kept.
    clock->SetUtcNow(kWednesday.AddDays(-1));
    Clock::Set(clock);
    // The new manager is given no puzzle shapes, because the saved puzzles carry their own
    // layouts.
    auto* again = Node::Create("Jigsaw")->AddComponent<Manager>();
    again->SetDefinitions(definitions);
    again->LoadMyData(store);
    EXPECT_EQ(again->latestDateTimeEver, kWednesday);
    EXPECT_TRUE(again->hasViewedPuzzleMenu);
    EXPECT_TRUE(again->hasJigsawPointerDismissed);
    EXPECT_FALSE(again->hasViewedActiveEventPuzzleMenu);
    EXPECT_TRUE(again->isAutoPlacementToggledOn);
    Shared<Instance> loaded = again->activeEvent();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->holdingAreaPieces(), active->holdingAreaPieces());
    EXPECT_EQ(loaded->GetNumPiecesCompletedForCurrentPuzzle(), 1);
    EXPECT_EQ(loaded->GetCurrentPuzzleData()->pendingAwardedPieces(),
              active->GetCurrentPuzzleData()->pendingAwardedPieces());
}

// A damaged puzzle count, grid or index leaves the week out rather than walking billions of pieces.
TEST_F(JigsawTest, ADamagedPuzzleCountGridOrIndexLeavesItsWeekOut) {
    ASSERT_TRUE(StartThisWeek());
    ASSERT_TRUE(manager->upcomingEvent());
    const int32_t upcoming = manager->upcomingEvent()->eventDefinitionId();
    struct Case {
        const char* key;
        int32_t value;
        const char* logged;
    };
    // Each case spoils one value of a good save with puzzles of 3 x 3, 4 x 4 and 5 x 5: the count,
    // a side of a grid or the current index. Valid indices are 0 to 2, so 3 is the first past the
    // end. The lowest int32_t is written as a subtraction because 2147483648 by itself does not
    // fit in an int.
    const std::vector<Case> cases = {{"NumPuzzlesInEvent", 100000, "puzzle count 100000"},
                                     {"NumPuzzlesInEvent", -3, "puzzle count -3"},
                                     {"PuzzleEventPuzzle1.PuzzleEventRows", 1000000, "grid 1000000 x 4"},
                                     {"PuzzleEventPuzzle0.PuzzleEventCols", -2, "grid 3 x -2"},
                                     {"PuzzleIndex", -2147483647 - 1, "index -2147483648 of 3"},
                                     {"PuzzleIndex", 3, "index 3 of 3"}};
    std::vector<std::unique_ptr<KivoDictionaryStorage>> stores;
    // The stores are all written before the first load, since the loop below resets the scene and
    // with it the manager that writes them.
    for (const Case& c : cases) {
        stores.push_back(std::make_unique<KivoDictionaryStorage>());
        manager->SaveMyData(*stores.back());
        stores.back()->SetInt(std::string("PuzzleEventsActive_0") + c.key, c.value);
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        SceneManager::instance().Reset();
        StaticReset::RunAll();
        Clock::Set(clock);
        // Two messages are expected from each load, one saying what was wrong with the record and
        // one counting the records lost. They are declared before LoadMyData, which logs them.
        ExpectErrors lost{cases[i].logged, "PuzzleEvents events: 1 of 1 saved records"};
        auto* again = Node::Create("Jigsaw")->AddComponent<Manager>();
        again->SetDefinitions(definitions);
        again->LoadMyData(*stores[i]);
        EXPECT_FALSE(again->activeEvent()) << cases[i].key << " " << cases[i].value;
        // The queued event is saved as a record of its own, so losing the active one must not take
        // it along.
        ASSERT_TRUE(again->upcomingEvent());
        EXPECT_EQ(again->upcomingEvent()->eventDefinitionId(), upcoming);
    }
}

TEST_F(JigsawTest, ARestoreLinkArchivesPastWeeksWithEveryPuzzleEarned) {
    ExpectError("Skipping Reward Collection Restore");
    // The value has to be a number above 0 under the jigsaw key. A refused request returns false
    // and leaves no archive behind.
    for (const char* bad : {"x", "0", "-2", ""})
        EXPECT_FALSE(manager->HandleMultiRestoreParameters({{"jigsaw", bad}})) << bad;
    EXPECT_FALSE(manager->HandleMultiRestoreParameters({{"travel", "2"}}));
    EXPECT_TRUE(manager->jigsawEventArchiveCollection().GetEventArchivesTyped().empty());

    // With no config the defaults are taken, Tuesday and sizes 3, 4 and 5, from which the restored
    // start of 5 March and the piece count below follow.
    manager->UpdateDataWithFirebaseRemoteConfigValues(nullptr);
    // Two weeks are asked for; only the week of 3 March lies within the definitions' dates.
    EXPECT_TRUE(manager->HandleMultiRestoreParameters({{"jigsaw", "2"}}));
    auto& archives = manager->jigsawEventArchiveCollection().GetEventArchivesTyped();
    ASSERT_EQ(archives.size(), 1u);
    EXPECT_EQ(archives[0]->eventDefinitionId(), 20240303);
    EXPECT_EQ(archives[0]->startTime(), DateTime(2024, 3, 5, 10, 0, 0));
    // A restored week counts its puzzles as earned, 50 pieces in all, but has no progress and is
    // not marked completed. By the order in which archives are compared, a played record with the
    // same status and pieces and some progress would replace it.
    EXPECT_EQ(archives[0]->rewardsStatusTyped()->puzzleStatus(), Status::ThirdPuzzle);
    EXPECT_EQ(archives[0]->GetTotalNumPiecesCollected(), 9 + 16 + 25);
    EXPECT_FALSE(archives[0]->eventCompleted());
    EXPECT_EQ(archives[0]->eventProgress(), 0);
}

// On the running week's last morning, before the refresh hour, that week is not past yet.
TEST_F(JigsawTest, ARestoreOnTheWeeksLastMorningLeavesTheRunningWeekAlone) {
    Shared<Instance> week = StartThisWeek();
    ASSERT_TRUE(week);
    manager->UpdateDataWithFirebaseRemoteConfigValues(nullptr);
    // Tuesday 19 March, 09:00: the refresh day has come but not its hour. Going by the day alone
    // would take the running week as past, whereas the one week asked for must be the one that
    // began on 5 March.
    At(week->GetEventEndTime() - TimeSpan(1, 0, 0));
    ASSERT_TRUE(manager->HandleMultiRestoreParameters({{"jigsaw", "1"}}));
    auto& archives = manager->jigsawEventArchiveCollection().GetEventArchivesTyped();
    ASSERT_EQ(archives.size(), 1u);
    EXPECT_EQ(archives[0]->startTime(), week->GetEventStartTime().AddDays(-7));
}

// ---- the board's play button and the new-event prompt

TEST_F(JigsawTest, TheBoardsPlayButtonReturnsToTheGameUnderWayOrDealsTheNextOne) {
    namespace texts = kivo_jigsaw_events_texts;
    const std::string play = KivoLocalization::Get(texts::PLAY_BUTTON_PLAY),
                      resume = KivoLocalization::Get(texts::PLAY_BUTTON_CONTINUE),
                      collect = KivoLocalization::Get(texts::PLAY_BUTTON_COLLECT);
    // The three texts must differ, or comparing the button's text would not tell its states apart.
    ASSERT_EQ((std::set<std::string>{play, resume, collect}).size(), 3u);
    auto* game = Node::Create("Game")->AddComponent<BoardGameManager>();
    game->isExistingUser = true;
    auto* logic = Node::Create("Logic")->AddComponent<BoardLogic>();
    game->logic = logic;
    Shared<Instance> active = StartThisWeek();
    ASSERT_TRUE(active);

    // The button offers to continue only for an awarding deal under way, and then nothing is
    // dealt. It flashes when no game is under way. A finished awarding deal leads to the next
    // game, and a Multi deal, finished or not, to a new winning one.
    struct Case {
        const char* name;
        DealType deal;
        bool inProgress;
        const std::string& text;
        bool flashes;
        const char* dealt;
    } cases[] = {
        {"awarding deal under way", DealType::Random, true, resume, false, nullptr},
        {"awarding deal finished", DealType::Winning, false, play, true, "DealNextGame"},
        {"other deal under way", DealType::Multi, true, play, false, "DealNewWinningGame"},
        {"other deal finished", DealType::Multi, false, play, true, "DealNewWinningGame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logic->calls.clear();
        logic->StartDeal(c.deal, 3);
        logic->player->gameInProgress = c.inProgress;
        EXPECT_EQ(manager->GetPuzzleUIPlayButtonText(), c.text);
        EXPECT_EQ(manager->ShouldFlashJigsawScreenPlayButton(), c.flashes);
        manager->OnDealPlayNow();
        EXPECT_EQ(logic->pendingDealEntryPoint, "JigsawBoardPlay");
        EXPECT_EQ(logic->calls, c.dealt ? Calls{c.dealt} : Calls{});
    }

    // A game of rounds goes on between two of them: the board deals its next round, and a new game
    // only once it has ended. After a deal that awards nothing, whose next round would award nothing
    // either, it is a new game.
    auto* rounds = Node::Create("Rounds")->AddComponent<RoundsBoardLogic>();
    game->logic = rounds;
    const Ref<KivoGameLogic> kept = manager->kivoGameLogic;
    // The manager holds a table of its own besides the one the game manager answers with, so both
    // are switched here and both are switched back after the cases.
    manager->kivoGameLogic = Ref<KivoGameLogic>(rounds);
    // After an awarding deal `completed` decides between a next round and a new game, while travel
    // and holiday games lead to a new game. This scene has no card-table UI, so the holiday game
    // under way is given up without a question; the next test adds the UI.
    struct RoundsCase {
        const char* name;
        DealType deal;
        bool inProgress, completed;
        const char* dealt;
    } roundsCases[] = {
        {"between two rounds", DealType::Winning, false, false, "DealNextRound"},
        {"after the game's last round", DealType::Winning, false, true, "DealNewGame"},
        {"between two rounds of a travel game", DealType::TravelEvent, false, false, "DealNewGame"},
        {"during a round of a holiday game", DealType::HolidayEvent, true, false, "DealNewGame"},
    };
    for (const RoundsCase& c : roundsCases) {
        SCOPED_TRACE(c.name);
        rounds->calls.clear();
        rounds->completed = c.completed;
        rounds->StartDeal(c.deal, 3);
        rounds->player->gameInProgress = c.inProgress;
        manager->OnDealPlayNow();
        EXPECT_EQ(rounds->calls, Calls{c.dealt});
    }
    game->logic = logic;
    manager->kivoGameLogic = kept;

    // A finished puzzle waits to be collected: the button says so and stops flashing.
    logic->StartDeal(DealType::Random, 3);
    logic->player->gameInProgress = false;
    // The amounts forced in from here on are the piece counts of the puzzles in turn: 9, 16 and
    // 25.
    manager->ForceAddPiecesToPuzzle(9);
    PlacePending(*active);
    ASSERT_TRUE(active->GetCurrentPuzzleData()->IsPuzzleCompleted());
    EXPECT_EQ(manager->GetPuzzleUIPlayButtonText(), collect);
    EXPECT_FALSE(manager->ShouldFlashJigsawScreenPlayButton());
    active->HandleRewardCollected();
    EXPECT_EQ(manager->GetPuzzleUIPlayButtonText(), play);
    EXPECT_TRUE(manager->ShouldFlashJigsawScreenPlayButton());

    // Every puzzle done: play leads to the hub, never to a deal.
    manager->ForceAddPiecesToPuzzle(16);
    active->HandleRewardCollected();
    manager->ForceAddPiecesToPuzzle(25);
    // The last puzzle is finished but not collected, and that is enough for the event to count as
    // completed.
    ASSERT_TRUE(active->IsEventCompleted());
    logic->calls.clear();
    manager->OnDealPlayNow();
    EXPECT_TRUE(logic->calls.empty());
}

// A travel game under way is the user's: the board's play button asks before giving it up, as the
// play menu does, and deals only on a forfeit. Between its rounds nothing would be forfeited.
TEST_F(JigsawTest, TheBoardsPlayButtonOverAnotherKindOfGameUnderWayAsksBeforeGivingItUp) {
    // The message box is a template from the real content, so the roots are set and the loader
    // reloaded before Template::Load asks for it.
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ContentLoader::instance().Reload();
    Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    root->AddComponent<Canvas>();
    auto* ui = root->AddComponent<BareCardTableUIManager>();
    ui->messageBoxUIPrefab = Template::Load("ui/views/MessageBox");
    auto* game = Node::Create("Game")->AddComponent<BoardGameManager>();
    auto* rounds = Node::Create("Rounds")->AddComponent<RoundsBoardLogic>();
    game->logic = rounds;
    manager->kivoGameLogic = Ref<KivoGameLogic>(rounds);
    ASSERT_TRUE(StartThisWeek());
    // Looks the box up anew at each step instead of keeping a pointer to an element that may be
    // gone; null means that none is showing.
    auto box = [ui] {
        auto* shown = ui->GetShowingUI<KivoMessageBoxController>();
        return shown ? shown->currentlyDisplayedElement() : nullptr;
    };

    rounds->StartDeal(DealType::TravelEvent, 3);
    manager->OnDealPlayNow();
    ASSERT_NE(box(), nullptr);
    EXPECT_TRUE(rounds->calls.empty()) << "nothing is dealt before the answer";
    // Button 1 keeps the game and button 2 forfeits it. Keeping must leave the table untouched and
    // the play button usable, so the second press asks again.
    box()->OnButton1Clicked();
    EXPECT_TRUE(rounds->calls.empty()) << "kept playing";

    manager->OnDealPlayNow();
    ASSERT_NE(box(), nullptr);
    box()->OnButton2Clicked();
    EXPECT_EQ(rounds->calls, Calls{"DealNewGame"});

    rounds->calls.clear();
    // Still the travel deal, but between rounds: nothing under way would be lost, so the new game
    // comes without an answer being given. It is a new game and not a next round because a travel
    // deal awards no pieces.
    rounds->player->gameInProgress = false;
    manager->OnDealPlayNow();
    EXPECT_EQ(rounds->calls, Calls{"DealNewGame"});
}

TEST_F(JigsawTest, TheNewEventPromptOffersItselfOncePerUntouchedEvent) {
    // Each reason to refuse is tried alone against an otherwise untouched event, so one of them
    // has to be enough. The mark for having been shown is kept on the instance, so it belongs to
    // that week's event and not to the user for good.
    struct Case {
        const char* name;
        bool promptsOff = false, seen = false, placed = false, completed = false;
        bool offered;
    } cases[] = {
        {.name = "untouched", .offered = true},
        {.name = "prompts switched off", .promptsOff = true, .offered = false},
        {.name = "already shown", .seen = true, .offered = false},
        {.name = "a piece placed", .placed = true, .offered = false},
        {.name = "every puzzle done", .completed = true, .offered = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneManager::instance().Reset();
        SetUp();
        Shared<Instance> active = StartThisWeek();
        ASSERT_TRUE(active);
        manager->eventPopupSuppression().SetDoNotShowEventPromptsChecked(c.promptsOff);
        if (c.seen) active->MarkEventStartedPopupSeen();
        if (c.placed) {
            active->TransferPiecesToHoldingArea(false, nullptr);
            active->PlacePieceByHoldingAreaIndex(0);
        }
        // Completed without the user's hand: pieces set straight onto the boards.
        if (c.completed)
            for (const Shared<KivoJigsawPuzzleData>& puzzle : active->puzzleData)
                for (int32_t piece = 0; piece < puzzle->GetNumberOfPieces(); ++piece)
                    puzzle->completedPieceList().insert(piece);
        EXPECT_EQ(manager->CanShowNewEventPrompt(), c.offered);
    }
}

}  // namespace
