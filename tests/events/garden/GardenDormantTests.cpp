// The garden laid as the driver lays it: its shipped content loads, a week runs from it, and a
// restore link reaches the manager under the events hub.
#include <gtest/gtest.h>

#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/Clock.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/minigames/KivoMiniGameManager.h"
#include "events/garden/KivoRoyalGardenAudioHooks.h"
#include "events/garden/KivoRoyalGardenEventsManager.h"
#include "events/jigsaw/KivoJigsawEventsManager.h"
#include "support/DormantFixture.h"

namespace {

// Runs the garden from its shipped data on a clock the test sets. The base class tears down first,
// while that clock is still in place, and only then is it removed, so it cannot leak into the next
// test.
class GardenDormantTest : public DormantFixture {
  protected:
    void TearDown() override {
        DormantFixture::TearDown();
        Clock::Set(nullptr);
    }
};

TEST_F(GardenDormantTest, TheLaidGardenRunsTheWeekOfItsShippedContent) {
    // One second past ten on a Tuesday, so the week that starts at 10:00:00 has just begun.
    auto clock = std::make_shared<ManualClock>(DateTime(2025, 6, 10, 10, 0, 1));
    // The clock is set before the nodes are laid, so they read the test's time from the start.
    Clock::Set(clock);
    std::vector<Node*> nodes = LayDormant("garden");
    ASSERT_TRUE(FeatureNode(nodes, "garden"));
    ASSERT_TRUE(KivoEventsHubManager::instance());
    ASSERT_TRUE(KivoMiniGameManager::instance());
    Ref<KivoRoyalGardenEventsManager> garden = KivoRoyalGardenEventsManager::instance();
    ASSERT_TRUE(garden);
    garden->latestDateTimeEver = clock->UtcNow();
    FirstUpdate();
    EXPECT_TRUE(KivoRoyalGardenEventsManager::IsFeatureAvailable());
    // Counts of the shipped content. Adding or removing a definition or a tier means changing
    // these numbers too.
    ASSERT_EQ(garden->royalGardenEventDefinitionCollection()->GetEventDefinitions().size(), 66u);
    ASSERT_EQ(garden->royalGardenDefinition()->tierDatas().size(), 3u);

    Shared<KivoRoyalGardenEventInstance> week = garden->activeEvent();
    ASSERT_TRUE(week);
    EXPECT_EQ(week->eventDefinitionId(), 20250608);
    EXPECT_EQ(week->GetEventHubBadgeNumber(), 5);
    EXPECT_TRUE(week->GetEventPromptIcon());
    EXPECT_TRUE(garden->GetFlowerPotSpriteForTier(KivoRoyalGardenEventGardenStatus::ThirdGarden));

    // Each tier's board is drawn from its shipped size and fits its cans' worth of cells.
    for (int32_t tier = 0; tier < 3; ++tier) {
        // Preparing the screen supplies the board for the tier now due. The board is fetched after
        // it on each pass, because the one from the pass before belongs to a finished tier.
        garden->PrepareToShow();
        Shared<KivoRoyalGardenMiniGameData> board = garden->gardenGameData();
        ASSERT_TRUE(board->IsValid()) << tier;
        // The shipped boards are 4, 5 and 6 wide for tiers 0, 1 and 2.
        EXPECT_EQ(board->gridWidth, 4 + tier);
        // Revealing every cell reveals every piece, so the board is won without playing it. The
        // win is then reported in two steps, first the immediate part and then the end of its
        // animation, and after the third tier the event is complete.
        board->revealedSpots.FillArrayWithValue(1);
        garden->OnBoardWonImmediate();
        garden->OnBoardWonAnimationComplete();
    }
    EXPECT_TRUE(week->IsEventCompleted());
    Update(1.5f);

    EXPECT_TRUE(garden->HandleMultiRestoreParameters({{"royalGarden", "2"}}));
    // A reference into the manager's own collection, taken after the restore has filled it. The
    // earlier week comes first, and the last entry is a completed one.
    const auto& archives = garden->royalGardenEventArchiveCollection().GetEventArchivesTyped();
    ASSERT_EQ(archives.size(), 2u);
    EXPECT_EQ(archives[0]->eventDefinitionId(), 20250601);
    EXPECT_TRUE(archives[1]->eventCompleted());
}

TEST_F(GardenDormantTest, EveryWeekFromTheGardensStartOnHasAGarden) {
    Clock::Set(std::make_shared<ManualClock>(DateTime(2025, 6, 10, 9, 0, 0)));
    LayDormant("garden");
    Ref<KivoRoyalGardenEventsManager> garden = KivoRoyalGardenEventsManager::instance();
    ASSERT_TRUE(garden);
    // Later years find their weeks by place in the list, the weeks before the garden came in included.
    // A week that takes the same definition as the week before gets no occurrence, so each differs.
    DateTime start = garden->GetNextRefreshDate(KivoRoyalGardenEventsManager::dateFeatureIntroduced());
    // Zero matches no definition's id, so the first week has nothing to clash with.
    int32_t previous = 0;
    // Steps through more than 3,900 weeks. The dates are passed in directly, so the clock does not
    // have to move.
    for (DateTime week = start; week < DateTime(2100, 1, 1); week = week.AddDays(7)) {
        Shared<KivoRoyalGardenEventDefinition> definition = garden->GetEventDefinitionByDate(week, false);
        ASSERT_TRUE(definition) << week.ToString("yyyy-MM-dd");
        // Only neighbouring weeks have to differ. With 66 definitions for all these weeks, each
        // must come round again later.
        ASSERT_NE(definition->definitionId(), previous) << week.ToString("yyyy-MM-dd");
        previous = definition->definitionId();
    }
}

TEST_F(GardenDormantTest, TheWeekAfterAWeekFiftyThreeRunsAGarden) {
    // 2028 ends in a week 53 whose Tuesday is 2 January 2029, which counts as week 1 of 2029.
    auto clock = std::make_shared<ManualClock>(DateTime(2029, 1, 2, 10, 0, 1));
    Clock::Set(clock);
    LayDormant("garden");
    Ref<KivoRoyalGardenEventsManager> garden = KivoRoyalGardenEventsManager::instance();
    ASSERT_TRUE(garden);
    garden->latestDateTimeEver = clock->UtcNow();
    FirstUpdate();
    // Holding on to this instance keeps it alive past its week, so it can be compared with the
    // expired event below.
    Shared<KivoRoyalGardenEventInstance> first = garden->activeEvent();
    ASSERT_TRUE(first);
    ASSERT_TRUE(garden->upcomingEvent());

    // Exactly seven days on, again one second past the start. Moving the clock does not switch
    // events by itself: the update after it does.
    clock->SetUtcNow(DateTime(2029, 1, 9, 10, 0, 1));
    Update(1.5f);
    // The same instance must move from active to expired, not a copy of it.
    EXPECT_EQ(garden->expiredEvent(), first);
    ASSERT_TRUE(garden->activeEvent());
    EXPECT_NE(garden->activeEvent()->eventDefinitionId(), first->eventDefinitionId());
    EXPECT_EQ(garden->activeEvent()->GetEventStartTime(), DateTime(2029, 1, 9, 10, 0, 0));
}

TEST_F(GardenDormantTest, TheGardensSoundsAllHaveClipsAndLaterLandingsRepeatTheLast) {
    auto hooks = DataAsset::Load<KivoRoyalGardenAudioHooks>("data/events/garden/RoyalGardenAudioHooks");
    ASSERT_TRUE(hooks);
    ASSERT_EQ(hooks->royalGardenWateringCansEarnedHit.size(), 4u);
    // Four hooks are loaded, with indices 0 to 3, so index 4 falls back to the last. Comparing
    // addresses shows that the entry itself is returned.
    EXPECT_EQ(hooks->GetRoyalGardenWateringCanEarnedHitAudioHook(4), &hooks->royalGardenWateringCansEarnedHit[3]);
    EXPECT_EQ(hooks->GetRoyalGardenWateringCanEarnedHitAudioHook(1), &hooks->royalGardenWateringCansEarnedHit[1]);
    EXPECT_FALSE(hooks->royalGardenGrassGrow.empty());
    EXPECT_FALSE(hooks->royalGardenFlowerGrow.empty());
    // Samples single hooks and entries from the lists. Each needs both its normal and its reduced
    // clip.
    for (KivoAudioHook* hook : {&hooks->royalGardenScreenAppear, &hooks->royalGardenSparklesLand,
                                &hooks->royalGardenGrassGrow[0], &hooks->royalGardenWateringCansEarnedHit[3]}) {
        EXPECT_TRUE(hook->_clip);
        EXPECT_TRUE(hook->_reducedAudioClip);
    }
    KivoRoyalGardenAudioHooks empty;
    // With no entries there is no last one to repeat, so the result is null.
    EXPECT_EQ(empty.GetRoyalGardenWateringCanEarnedHitAudioHook(0), nullptr);
}

TEST_F(GardenDormantTest, TheGardenAndTheJigsawSavedInOneStoreEachGetBackTheirOwnFlags) {
    LayDormant("garden,jigsaw");
    Ref<KivoJigsawEventsManager> jigsaw = KivoJigsawEventsManager::instance();
    Ref<KivoRoyalGardenEventsManager> garden = KivoRoyalGardenEventsManager::instance();
    ASSERT_TRUE(jigsaw && garden);
    // The two managers get opposite values for matching flags. If they shared a key, the garden's
    // later save would overwrite the jigsaw's value and the checks below would see it.
    jigsaw->hasViewedActiveEventPuzzleMenu = true;
    jigsaw->hasSeenEarnedPieceAnimation = false;
    garden->hasViewedActiveEventGameScreen = false;
    garden->hasSeenEarnedCansAnimation = true;
    // The driver saves the garden after the game manager's chain has saved the jigsaw.
    KivoDictionaryStorage store;
    jigsaw->SaveMyData(store);
    garden->SaveMyData(store);

    // Removes the first managers, so the flags can only come back from the store. The references
    // must then be fetched again from the new instances.
    SceneManager::instance().Reset();
    LayDormant("garden,jigsaw");
    jigsaw = KivoJigsawEventsManager::instance();
    garden = KivoRoyalGardenEventsManager::instance();
    ASSERT_TRUE(jigsaw && garden);
    jigsaw->LoadMyData(store);
    garden->LoadMyData(store);
    EXPECT_TRUE(jigsaw->hasViewedActiveEventPuzzleMenu);
    EXPECT_FALSE(jigsaw->hasSeenEarnedPieceAnimation);
    EXPECT_FALSE(garden->hasViewedActiveEventGameScreen);
    EXPECT_TRUE(garden->hasSeenEarnedCansAnimation);

    // A garden saved before its flags had keys of their own finds them under the shared names.
    KivoDictionaryStorage older;
    older.SetBool("ShouldShowActiveEventBouncingBox", true);
    older.SetBool("hasSeenEarnedPieceAnimation", true);
    // The store holds only the shared names, and the first flag was false just before, so its
    // turning true shows that the old name was read.
    garden->LoadMyData(older);
    EXPECT_TRUE(garden->hasViewedActiveEventGameScreen);
    EXPECT_TRUE(garden->hasSeenEarnedCansAnimation);
}

}  // namespace
