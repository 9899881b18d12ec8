// The garden event on a pinned clock: the weekly schedule and its definitions, the cans an
// occurrence starts with and earns, tiers and their rewards, archives, saving and restoring.
#include <gtest/gtest.h>

#include "cardtable/end/EndTestLogic.h"
#include "cardtable/logic/TavoIGameLogic.h"
#include "cardtable/ui/TavoUIManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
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
#include "events/garden/KivoRoyalGardenEventsManager.h"
#include "support/Testing.h"
#include "support/ui/BareCardTableUIManager.h"
#include "support/ui/TestUIManager.h"
#include "ui/views/KivoMessageBoxController.h"

REFLECT(EndLogic) {}

// A game manager that carries only the settings, the install date, whether the user is new and the table.
class GardenGameManager : public KivoGameManagerBase {
    // Table and settings are both null-safe to leave alone only in part: logic starts out null and
    // is not owned, so a test that needs the table reachable through the game manager sets it,
    // while the settings are created and owned here. The remaining overrides are fixed answers.
    CORVANE_OBJECT(GardenGameManager, KivoGameManagerBase)
  public:
    KivoGameLogic* logic = nullptr;
    KivoGameLogic* gameLogicBase() const override { return logic; }
    std::unique_ptr<KivoUserSettings> settings = std::make_unique<KivoUserSettings>();
    KivoUserSettings* baseSettings() const override { return settings.get(); }
    void PauseGameplayTimer() override {}
    bool NeedsDataMigration() override { return false; }
    void MigrateUserData() override {}
    std::string GetAppStoreID() override { return "app.corvane.desktop"; }
};
REFLECT(GardenGameManager) {}

// A table of single deals that records its winning deals too.
class GardenDealsLogic : public EndLogic {
    // calls comes from EndLogic, and so does the recording of DealNextGame, which the table of
    // single deals expects without an override here.
    CORVANE_OBJECT(GardenDealsLogic, EndLogic)
  public:
    void DealNewWinningGame() override { calls.push_back("DealNewWinningGame"); }
};
REFLECT(GardenDealsLogic) {}

// A table whose game runs over several rounds, recording which of its deals was asked for.
class GardenRoundsLogic : public GardenDealsLogic, public TavoIGameLogic {
    // Adding TavoIGameLogic is what sets a game of rounds apart from a table of single deals. The
    // completed flag is set by the test itself, so the state after a last round can be staged
    // without playing any cards.
    CORVANE_OBJECT(GardenRoundsLogic, GardenDealsLogic)
  public:
    bool completed = false;
    bool IsGameCompleted() const override { return completed; }
    void DealNextRound() override { calls.push_back("DealNextRound"); }
    void DealNewGame() override { calls.push_back("DealNewGame"); }
};
REFLECT(GardenRoundsLogic) {}

REFLECT(BareCardTableUIManager) {}

namespace {

using Manager = KivoRoyalGardenEventsManager;
using Instance = KivoRoyalGardenEventInstance;
using Status = KivoRoyalGardenEventGardenStatus;

// Tuesday 10 June 2025, one second after the refresh hour: this week's occurrence runs from
// 10:00 today to 10:00 next Tuesday, under the definition of Sunday 8 June.
const DateTime kStart(2025, 6, 10, 10, 0, 1);

// The id doubles as a date written year, month, day: 20250608 stands for Sunday 8 June 2025, and
// lookups by date depend on that form.
Shared<KivoRoyalGardenEventDefinition> Definition(int32_t id, bool badgeCollectionOnly = false) {
    auto definition = DataAsset::Create<KivoRoyalGardenEventDefinition>();
    definition->_definitionId = id;
    definition->badgeCollectionOnly = badgeCollectionOnly;
    return definition;
}

// A shape of a single cell keeps boards simple: each piece covers exactly one position, so
// revealing that position uncovers the whole piece.
KivoRoyalGardenShape OneCell() {
    KivoRoyalGardenShape shape;
    shape.cells = Kivo2DBoolArray(1, 1);
    shape.cells(0, 0) = 1;
    return shape;
}

class GardenEventTest : public ::testing::Test {
  protected:
    // Runs the static reset before installing the seed and the clock, so that both are set on
    // clean state. The manager comes last because Make reads the clock, the definitions, the
    // garden and the cans. The schedule test calls this again for each of its cases, so everything
    // here has to be repeatable.
    void SetUp() override {
        StaticReset::RunAll();
        Random::SetShared(3);
        clock = std::make_shared<ManualClock>(kStart);
        Clock::Set(clock);
        definitions = DataAsset::Create<KivoRoyalGardenEventDefinitionCollection>();
        definitions->SetEventDefinitions(
            {Definition(20250525), Definition(20250601), Definition(20250608), Definition(20250615)});
        garden = DataAsset::Create<KivoRoyalGardenDefinition>();
        garden->shapes = {OneCell()};
        // One grid of 4 by 2, eight cells, serves all three tiers and takes at most four one-cell
        // pieces, so the pieces can fill no more than half of it.
        KivoRoyalGardenGridSizeConfig config;
        config.width = 4;
        config.height = 2;
        config.shapeIndicesAllowed = {0};
        config.tiersAllowed = {1, 2, 3};
        config.maxNumPieces = 4;
        garden->gridSizeConfigs = {config};
        // Three tier entries make three gardens per occurrence. The tests for completing, capping
        // and restoring gardens all count on this number.
        garden->_tierDatas.resize(3);
        cans = DataAsset::Create<KivoRoyalGardenAwardedCansConfig>();
        manager = Make();
    }
    // The scene goes first, while the pinned clock is still installed. The resource roots are put
    // back because the play button test points them at absolute paths, which would otherwise carry
    // over into later tests.
    void TearDown() override {
        SceneManager::instance().Reset();
        Clock::Set(nullptr);
        StaticReset::RunAll();
        Resources::SetRoots({"content", "build/content"});
    }
    // Builds a configured manager that has not been started: no occurrence exists until Start runs
    // the first update or LoadMyData reads a save. The refresh on Tuesday at 10 and the length of
    // seven days make each occurrence end exactly when the next one begins.
    Manager* Make() {
        auto* made = Node::Create("Garden")->AddComponent<Manager>();
        made->SetDefinitions(definitions);
        made->SetRoyalGardenDefinition(garden);
        made->defaultCansConfig = cans;
        made->eventRefreshHour = 10;
        made->eventRefreshDayOfWeek = DayOfWeek::Tuesday;
        made->eventDurationInDays = 7;
        made->latestDateTimeEver = clock->UtcNow();
        return made;
    }
    // Moves the clock and then lets the manager take note of the new time. Use it for time going
    // forward; the tests that turn the clock back, or only read texts, set the clock directly.
    void At(const DateTime& now) {
        clock->SetUtcNow(now);
        manager->UpdateLatestDateTimeEver();
    }
    void Tick() { manager->DoUpdate(KivoTimeVals(1.5f, 1.5f)); }
    // Runs the manager's first update and hands back the occurrence it started, or null when none
    // may run. Callers assert on the result before using it.
    Shared<Instance> Start() {
        manager->DoFirstUpdate();
        return manager->activeEvent();
    }
    // Reveals every cell of the current board and completes its tier.
    void CompleteTier() {
        manager->PrepareToShow();
        Shared<KivoRoyalGardenMiniGameData> board = manager->gardenGameData();
        board->revealedSpots.FillArrayWithValue(1);
        manager->OnBoardWonImmediate();
        manager->OnBoardWonAnimationComplete();
    }
    // Puts a deal of the given kind on the table without playing it. The table is created on the
    // first call and linked to the manager only then; later calls just swap the current deal, so a
    // manager made afterwards in the same test would not get the table from here.
    EndLogic* PlayDeal(KivoDealBase::Type type) {
        if (!logic) {
            logic = Node::Create("Logic")->AddComponent<EndLogic>();
            manager->kivoGameLogic = Ref<KivoGameLogic>(logic);
        }
        logic->player->setCurrDealBase(MakeShared<EndDeal>(type));
        return logic;
    }

    std::shared_ptr<ManualClock> clock;
    Shared<KivoRoyalGardenEventDefinitionCollection> definitions;
    Shared<KivoRoyalGardenDefinition> garden;
    Shared<KivoRoyalGardenAwardedCansConfig> cans;
    // Both pointers refer to components on scene nodes and own nothing. Resetting the scene ends
    // their use, which is why the saving test assigns a new manager straight after its reset.
    Manager* manager = nullptr;
    EndLogic* logic = nullptr;
};

// ---- the schedule

// A week starts strictly after its refresh hour; an hour early, last week's still runs and this one is
// the week to come.
TEST_F(GardenEventTest, AWeeksOccurrenceStartsStrictlyAfterTheRefreshHour) {
    struct Case {
        const char* name;
        DateTime now;
        bool active;
        bool lastWeek = false;
    } cases[] = {
        {"an hour early", DateTime(2025, 6, 10, 9, 0, 0), true, true},
        {"on the hour", DateTime(2025, 6, 10, 10, 0, 0), false},
        {"a second after", kStart, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp has already made a manager for this test, so each case clears the scene and builds
        // its own.
        SceneManager::instance().Reset();
        SetUp();
        clock->SetUtcNow(c.now);
        // Assigned directly because the case an hour early lies before the 10:00:01 that Make has
        // just recorded as the latest time.
        manager->latestDateTimeEver = c.now;
        Shared<Instance> active = Start();
        ASSERT_EQ(bool(active), c.active);
        // At 9:00 on 10 June the week from 3 June to 10 June is still running. The Sunday before
        // its start is 1 June, hence definition 20250601.
        if (active && c.lastWeek) {
            EXPECT_EQ(active->eventDefinitionId(), 20250601);
            EXPECT_EQ(active->GetEventStartTime(), DateTime(2025, 6, 3, 10, 0, 0));
            EXPECT_EQ(active->GetEventEndTime(), DateTime(2025, 6, 10, 10, 0, 0));
            ASSERT_TRUE(manager->upcomingEvent());
            EXPECT_EQ(manager->upcomingEvent()->GetEventStartTime(), DateTime(2025, 6, 10, 10, 0, 0));
            continue;
        }
        if (active) {
            EXPECT_EQ(active->eventDefinitionId(), 20250608);
            EXPECT_EQ(active->GetEventStartTime(), DateTime(2025, 6, 10, 10, 0, 0));
            EXPECT_EQ(active->GetEventEndTime(), DateTime(2025, 6, 17, 10, 0, 0));
            // An occurrence opens with five cans already counted as earned. The three are a
            // separate figure, the award for a won deal before it is doubled.
            EXPECT_EQ(active->unusedWateringCans, 5);
            EXPECT_EQ(active->totalCansEarnedCurrentEvent, 5);
            EXPECT_EQ(active->defaultWateringCansAwarded, 3);
            EXPECT_TRUE(active->gardenGameData->boardPieces.empty());
        }
        // Also checked for the case exactly on the hour: last week has ended, this week has not
        // started, and the one queued is already that of 17 June.
        ASSERT_TRUE(manager->upcomingEvent());
        EXPECT_EQ(manager->upcomingEvent()->GetEventStartTime(), DateTime(2025, 6, 17, 10, 0, 0));
    }
}

TEST_F(GardenEventTest, AtTheNextRefreshTheOldWeekIsArchivedAndTheQueuedOneStarts) {
    Shared<Instance> first = Start();
    ASSERT_TRUE(first);
    CompleteTier();
    // A day before the end nothing may change, so the very same instance is expected, not merely
    // an equal one.
    At(DateTime(2025, 6, 16, 12, 0, 0));
    Tick();
    EXPECT_EQ(manager->activeEvent(), first);

    At(DateTime(2025, 6, 17, 10, 0, 1));
    Tick();
    // The old instance is kept as the expired event while its result goes to the archive. The week
    // had one finished tier, so the archive holds progress 1 and the first garden.
    EXPECT_EQ(manager->expiredEvent(), first);
    ASSERT_TRUE(manager->activeEvent());
    EXPECT_EQ(manager->activeEvent()->eventDefinitionId(), 20250615);
    EXPECT_EQ(manager->activeEvent()->unusedWateringCans, 5);
    auto& archives = manager->royalGardenEventArchiveCollection().GetEventArchivesTyped();
    ASSERT_EQ(archives.size(), 1u);
    EXPECT_EQ(archives[0]->eventDefinitionId(), 20250608);
    EXPECT_EQ(archives[0]->eventProgress, 1);
    EXPECT_EQ(archives[0]->rewardsStatusTyped()->gardenStatus, Status::FirstGarden);
    EXPECT_EQ(manager->GetNumGardensCompleted(), 1);

    // The clock set back a day changes nothing.
    clock->SetUtcNow(DateTime(2025, 6, 16, 10, 0, 1));
    Tick();
    Tick();
    EXPECT_EQ(manager->activeEvent()->eventDefinitionId(), 20250615);
}

TEST_F(GardenEventTest, AWeekTakesItsSundaysDefinitionElseTheOneAtItsPlace) {
    // Tuesday 10 June and Sunday 8 June itself lead to the same definition, so the Sunday counts
    // as part of the week it opens.
    EXPECT_EQ(manager->GetEventDefinitionByDate(kStart, false)->definitionId(), 20250608);
    EXPECT_EQ(manager->GetEventDefinitionByDate(DateTime(2025, 6, 8), false)->definitionId(), 20250608);
    // 2 March 2025 lies in week 9: the ninth definition, past the list here, so none.
    EXPECT_FALSE(manager->GetEventDefinitionByDate(DateTime(2025, 3, 4), false));
    // Week 2 of 2025 falls back to the second entry.
    EXPECT_EQ(manager->GetEventDefinitionByDate(DateTime(2025, 1, 14), false)->definitionId(), 20250601);

    // Index 2 is 20250608, the definition of the pinned week. Once marked for badge collection
    // only, it is returned when the second argument is true and passed over when it is false; with
    // no substitute found, no occurrence starts either.
    definitions->GetEventDefinitions()[2]->badgeCollectionOnly = true;
    EXPECT_EQ(manager->GetEventDefinitionByDate(kStart, true)->definitionId(), 20250608);
    // Week 23's place is past the list as well.
    EXPECT_FALSE(manager->GetEventDefinitionByDate(kStart, false));
    EXPECT_FALSE(Start());
}

// The garden came in on Thursday 22 May 2025: the weeks before it have definitions (later years use
// them by their place), but none of them starts or is queued.
TEST_F(GardenEventTest, NoWeekStartsOrIsQueuedBeforeTheGardenCameIn) {
    definitions->SetEventDefinitions({Definition(20250511), Definition(20250518), Definition(20250525)});
    clock->SetUtcNow(DateTime(2025, 5, 13, 10, 0, 1));
    manager->latestDateTimeEver = clock->UtcNow();
    // Shows that the week does have a definition, so the missing occurrence below is due to its
    // date and not to a failed lookup.
    ASSERT_TRUE(manager->GetEventDefinitionByDate(DateTime(2025, 5, 13), false));
    EXPECT_FALSE(Start());
    EXPECT_FALSE(manager->upcomingEvent()) << "the week of 20 May starts before the garden came in";

    // The week from 20 May to 27 May contains 22 May but begins before it, and the start is what
    // counts: it does not run, and the week of 27 May is queued instead.
    At(DateTime(2025, 5, 20, 10, 0, 1));
    Tick();
    EXPECT_FALSE(manager->activeEvent());
    ASSERT_TRUE(manager->upcomingEvent());
    EXPECT_EQ(manager->upcomingEvent()->eventDefinitionId(), 20250525);

    At(DateTime(2025, 5, 27, 10, 0, 1));
    Tick();
    ASSERT_TRUE(manager->activeEvent());
    EXPECT_EQ(manager->activeEvent()->eventDefinitionId(), 20250525);
}

// ---- cans and deals

TEST_F(GardenEventTest, AWonEventDealEarnsItsCansTwiceAndReplacesThePendingCount) {
    Shared<Instance> active = Start();
    ASSERT_TRUE(active);
    using Type = KivoDealBase::Type;
    // The first five kinds earn cans; deals of several rounds and those belonging to the weekly or
    // holiday events do not.
    for (Type type : {Type::Random, Type::Winning, Type::Daily, Type::Tutorial, Type::Numbered, Type::Multi,
                      Type::WeeklyEvent, Type::HolidayEvent}) {
        PlayDeal(type);
        const bool earns = type == Type::Random || type == Type::Winning || type == Type::Daily ||
                           type == Type::Tutorial || type == Type::Numbered;
        EXPECT_EQ(manager->IsPlayingEventDeal(), earns) << EnumName(type);
    }
    PlayDeal(Type::Random);
    // A leftover count of 4 tells replacing from adding: the deal earns 3 cans doubled, 6, so the
    // pending number must become 6 and not 10. The unused cans do add up, 5 + 6 = 11.
    manager->wateringCansPendingNotification = 4;
    manager->OnDealComplete();
    EXPECT_EQ(active->unusedWateringCans, 11);
    EXPECT_EQ(active->totalCansEarnedCurrentEvent, 11);
    EXPECT_EQ(manager->NumberOfAwardedWateringCansPending(), 6);
    EXPECT_EQ(active->GetPlayfieldButtonBadgeNumber(), 11);

    // Spending: the board takes the can, the manager counts it.
    active->unusedWateringCans -= 1;
    manager->SyncNumWateringCansSeenCollected();
    manager->OnWateringCanSpent();
    active->UpdateEventProgress();
    EXPECT_EQ(active->cansUsedCurrentTier, 1);
    EXPECT_EQ(active->totalCansUsedCurrentEvent, 1);
    EXPECT_EQ(active->latestNumWateringCansSeenCollected, 10);
    EXPECT_TRUE(active->HasEventBeenAttempted());
    EXPECT_EQ(active->totalCansEarnedCurrentEvent - active->totalCansUsedCurrentEvent, active->unusedWateringCans);
    EXPECT_FALSE(manager->CanShowNewEventPrompt());

    // Without an award configuration a won deal is worth nothing: the 10 cans stay, and the
    // pending count is again replaced, this time by 0.
    manager->defaultCansConfig = nullptr;
    manager->OnDealComplete();
    EXPECT_EQ(active->unusedWateringCans, 10);
    EXPECT_EQ(manager->NumberOfAwardedWateringCansPending(), 0);
}

// While a new user's features are held back the playfield button shows only over an event deal,
// and only once the garden has been seen.
TEST_F(GardenEventTest, ThePlayfieldButtonShowsDuringSuppressionOnlyOverAnEventDealOnceTheGardenIsSeen) {
    Shared<Instance> active = Start();
    ASSERT_TRUE(active);
    using Type = KivoDealBase::Type;
    const struct Case {
        bool viewed;
        Type deal;
        bool shows;
    } cases[] = {{false, Type::Random, false},
                 {true, Type::Random, true},
                 {true, Type::WeeklyEvent, false},
                 {false, Type::WeeklyEvent, false}};
    // Of the four combinations only a garden already seen together with a random deal shows the
    // button, and the check for the first-time experience gives the same answer in each.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.viewed << " " << EnumName(c.deal));
        manager->hasViewedRoyalGardenScreen = c.viewed;
        PlayDeal(c.deal);
        EXPECT_EQ(active->ShouldShowPlayfieldButtonDuringSuppression(), c.shows);
        EXPECT_EQ(active->ShouldShowPlayfieldButtonDuringFTUE(), c.shows);
    }
    // Seen and over an event deal: a garden switched off or finished shows none.
    manager->hasViewedRoyalGardenScreen = true;
    PlayDeal(Type::Random);
    manager->isRoyalGardenEnabled = false;
    EXPECT_FALSE(active->ShouldShowPlayfieldButtonDuringSuppression());
    manager->isRoyalGardenEnabled = true;
    EXPECT_TRUE(active->ShouldShowPlayfieldButtonDuringSuppression());
    // Finishing all three tiers ends the play although the week itself is still running, and the
    // button goes with it.
    for (int32_t tier = 0; tier < 3; ++tier) CompleteTier();
    EXPECT_FALSE(active->ShouldShowPlayfieldButtonDuringSuppression());
}

// Engagement is tracked once the install is a month old, with the events hub there.
TEST_F(GardenEventTest, EngagementCountsCansEarnedToLiftDoNotShowAndGatesTheWinningSequence) {
    // Meets the conditions for tracking before the occurrence starts: events enabled, an existing
    // user, an install 60 days old and, just below, a hub in the scene. The last part of the test
    // changes only the install date.
    auto* game = Node::Create("Game")->AddComponent<GardenGameManager>();
    game->settings->eventsEnabled = true;
    game->isExistingUser = true;
    game->freshInstallDateTime = kStart.AddDays(-60);
    Node::Create("Events")->AddComponent<KivoEventsHubManager>();
    Shared<Instance> active = Start();
    ASSERT_TRUE(active);
    KivoEventPopupSuppression& suppression = manager->eventPopupSuppression();
    // Stands in for the board, which takes the can, and then reports it to the manager. The report
    // is the step that may clear the suppression.
    auto spend = [&] {
        active->unusedWateringCans -= 1;
        manager->OnWateringCanSpent();
    };

    // The starting five are short of eight: the box stays ticked, and nothing counts as engaged.
    suppression.SetDoNotShowEventPromptsChecked(true);
    suppression.IncrementEventIgnoredCounter();
    spend();
    EXPECT_TRUE(suppression.doNotShowEventPromptsChecked());
    EXPECT_EQ(suppression.eventIgnoredCounter(), 1);
    // Even having played from the prompt does not count while only five cans have been earned. The
    // flag is cleared again so that it cannot influence the next step.
    active->engagedWithEventStartedPrompt = true;
    EXPECT_FALSE(manager->IsUserEngagedInEvent());
    active->engagedWithEventStartedPrompt = false;

    // Six more earned: the next can lifts the box and the count, though only two have been spent.
    PlayDeal(KivoDealBase::Type::Random);
    // Five and six make 11 earned cans, which passes eight. The six also stay pending from here
    // on, and the winning sequence checks below rely on that.
    manager->OnDealComplete();
    spend();
    EXPECT_FALSE(suppression.doNotShowEventPromptsChecked());
    EXPECT_EQ(suppression.eventIgnoredCounter(), 0);

    struct Case {
        const char* name;
        int32_t tier, used;
        bool prompt, engaged;
    } cases[] = {{"nothing yet", 0, 7, false, false},
                 {"a garden done", 1, 0, false, true},
                 {"eight cans spent", 0, 8, false, true},
                 {"played from the prompt", 0, 0, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The state is written straight into the occurrence, so each case stands alone and no
        // garden has to be played.
        active->currentTierIndex = c.tier;
        active->totalCansUsedCurrentEvent = c.used;
        active->engagedWithEventStartedPrompt = c.prompt;
        EXPECT_EQ(manager->IsUserEngagedInEvent(), c.engaged);
        // The end of a won game shows the cans when engaged, and on the results screen regardless.
        EXPECT_EQ(manager->ShouldShowRoyalGardenWinningSequence(false), c.engaged);
        EXPECT_TRUE(manager->ShouldShowRoyalGardenWinningSequence(true));
    }
    // Returns to the real state of two spent cans and no finished garden, under which the user is
    // not engaged.
    active->currentTierIndex = 0;
    active->totalCansUsedCurrentEvent = 2;

    // A tutorial deal shows them only once the garden has been seen; nothing pending shows nothing.
    PlayDeal(KivoDealBase::Type::Tutorial);
    EXPECT_FALSE(manager->ShouldShowRoyalGardenWinningSequence(true));
    manager->hasViewedRoyalGardenScreen = true;
    EXPECT_TRUE(manager->ShouldShowRoyalGardenWinningSequence(true));
    // Clearing the pending count removes the six cans noted when the deal was won, and with
    // nothing to present even the results screen shows no sequence.
    manager->ClearWateringCansPendingNotification();
    EXPECT_FALSE(manager->ShouldShowRoyalGardenWinningSequence(true));

    // A newer install tracks nothing: spending leaves the box as the user left it.
    game->freshInstallDateTime = kStart.AddDays(-3);
    suppression.SetDoNotShowEventPromptsChecked(true);
    spend();
    EXPECT_TRUE(suppression.doNotShowEventPromptsChecked());
}

TEST_F(GardenEventTest, TheGardensDealGoesOnWithAGameOfRoundsAndANewGameOnlyOnceItHasEnded) {
    ASSERT_TRUE(Start());
    // An empty list in dealt means that the button deals nothing and the round simply goes on. The
    // deal's kind is weighed before the rounds: a kind without cans leads to a new game whether or
    // not a round is in progress.
    struct Case {
        const char* name;
        bool rounds;
        DealType deal;
        bool inProgress, completed;
        Calls dealt;
    } cases[] = {
        {"between two rounds of a game that goes on", true, DealType::Random, false, false, {"DealNextRound"}},
        {"after the game's last round", true, DealType::Random, false, true, {"DealNewGame"}},
        {"during a round: back to it", true, DealType::Random, true, false, {}},
        {"a table of single deals", false, DealType::Random, false, false, {"DealNextGame"}},
        // A deal that earns no cans: its game's next round would earn none either.
        {"between two rounds of a holiday game", true, DealType::HolidayEvent, false, false, {"DealNewGame"}},
        {"during a round of a travel game", true, DealType::TravelEvent, true, false, {"DealNewGame"}},
        {"after a holiday game's last round", true, DealType::HolidayEvent, false, true, {"DealNewGame"}},
        {"no deal yet", true, DealType::Invalid, false, false, {"DealNewGame"}},
        {"single deals after a holiday deal", false, DealType::HolidayEvent, false, false, {"DealNewWinningGame"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GardenDealsLogic* table = nullptr;
        // Each case gets a table of its own, so its list of calls starts out empty.
        if (c.rounds) {
            auto* rounds = Node::Create("Rounds")->AddComponent<GardenRoundsLogic>();
            rounds->completed = c.completed;
            table = rounds;
        } else {
            table = Node::Create("Deals")->AddComponent<GardenDealsLogic>();
        }
        manager->kivoGameLogic = Ref<KivoGameLogic>(table);
        // For the case without a deal the player is left untouched instead of being given a deal
        // of kind Invalid.
        if (c.deal != DealType::Invalid) table->player->setCurrDealBase(MakeShared<EndDeal>(c.deal));
        table->player->gameInProgress = c.inProgress;
        manager->OnDealPlayNow();
        EXPECT_EQ(table->calls, c.dealt);
    }
}

// A holiday game under way is the user's: the garden's play button asks before giving it up, as the
// play menu does, and deals only on a forfeit. Between its rounds nothing would be forfeited.
TEST_F(GardenEventTest, ThePlayButtonOverAnotherKindOfGameUnderWayAsksBeforeGivingItUp) {
    ASSERT_TRUE(Start());
    // The message box is loaded from real content, so the roots become absolute source paths and
    // the loader rereads them before the template is requested.
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ContentLoader::instance().Reload();
    Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    root->AddComponent<Canvas>();
    auto* ui = root->AddComponent<BareCardTableUIManager>();
    ui->messageBoxUIPrefab = Template::Load("ui/views/MessageBox");
    auto* rounds = Node::Create("Rounds")->AddComponent<GardenRoundsLogic>();
    manager->kivoGameLogic = Ref<KivoGameLogic>(rounds);
    // The game manager is given the same table as the garden manager, so both speak of one game
    // under way.
    Node::Create("Game")->AddComponent<GardenGameManager>()->logic = rounds;
    rounds->player->setCurrDealBase(MakeShared<EndDeal>(DealType::HolidayEvent));
    // Yields null when no message box is showing or it has no current element. It is asked anew
    // before each click, because the element of an answered question must not be reused.
    auto box = [ui] {
        auto* shown = ui->GetShowingUI<KivoMessageBoxController>();
        return shown ? shown->currentlyDisplayedElement() : nullptr;
    };

    rounds->player->gameInProgress = true;
    manager->OnDealPlayNow();
    ASSERT_NE(box(), nullptr);
    EXPECT_TRUE(rounds->calls.empty()) << "nothing is dealt before the answer";
    // The first button keeps the holiday game, so the list of calls stays empty; the second,
    // further down, forfeits it and brings the single new deal.
    box()->OnButton1Clicked();
    EXPECT_TRUE(rounds->calls.empty()) << "kept playing";

    manager->OnDealPlayNow();
    ASSERT_NE(box(), nullptr);
    box()->OnButton2Clicked();
    EXPECT_EQ(rounds->calls, (Calls{"DealNewGame"}));

    rounds->calls.clear();
    rounds->player->gameInProgress = false;
    manager->OnDealPlayNow();
    EXPECT_EQ(rounds->calls, (Calls{"DealNewGame"}));
}

// ---- tiers

TEST_F(GardenEventTest, CompletingEveryTierCollectsEachPotAndEndsThePlay) {
    Shared<Instance> active = Start();
    ASSERT_TRUE(active);
    const Status statuses[] = {Status::FirstGarden, Status::SecondGarden, Status::ThirdGarden};
    // The tier index runs one ahead of the loop after each pass: completing tier 0 leaves index 1
    // and one stored garden, and completing tier 2 leaves index 3, past the last tier, which marks
    // the event as completed.
    for (int32_t tier = 0; tier < 3; ++tier) {
        SCOPED_TRACE(tier);
        EXPECT_TRUE(manager->IsEventInProgress());
        CompleteTier();
        EXPECT_EQ(active->gardenStatus(), statuses[tier]);
        EXPECT_EQ(active->currentTierIndex, tier + 1);
        EXPECT_EQ(active->completedGardensGameData.size(), size_t(tier + 1));
        EXPECT_TRUE(active->completedGardensGameData.back()->rewardCollected);
        EXPECT_TRUE(active->rewardsStatus()->IsNewlyEarned());
        EXPECT_EQ(active->cansUsedCurrentTier, 0);
    }
    EXPECT_TRUE(active->IsEventCompleted());
    EXPECT_FALSE(manager->IsEventInProgress());
    EXPECT_FLOAT_EQ(active->GetEventProgressPercentage(), 1.0f);
    // The five starting cans are still unspent, yet the badge reads 0, because there is no board
    // left to use them on.
    EXPECT_EQ(active->GetEventHubBadgeNumber(), 0);
    // No fourth board: the last one stays as it was.
    EXPECT_TRUE(manager->gardenGameData()->AreAllPiecesRevealed());
    // The index counts from zero, so 1 is the second finished garden. Index 4 lies past the three
    // that exist and gives null.
    EXPECT_EQ(active->GetGardenDataForIndex(1), active->completedGardensGameData[1]);
    EXPECT_FALSE(active->GetGardenDataForIndex(4));
    // A random deal would normally earn cans; with every garden finished it no longer counts as an
    // event deal.
    PlayDeal(KivoDealBase::Type::Random);
    EXPECT_FALSE(manager->IsPlayingEventDeal());
    EXPECT_EQ(manager->GetFlowerPotSpriteForTier(Status::NONE), nullptr);
}

// ---- saving

TEST_F(GardenEventTest, ASaveBringsBackTierCansPiecesAndRevealedCells) {
    Shared<Instance> active = Start();
    ASSERT_TRUE(active);
    CompleteTier();
    manager->PrepareToShow();
    Shared<KivoRoyalGardenMiniGameData> board = manager->gardenGameData();
    ASSERT_TRUE(board->IsValid());
    // Reveals just one cell of the second board, so the save has to carry a board in the middle of
    // play next to the finished one.
    board->revealedSpots(board->boardPieces[0]->positions[0].x, board->boardPieces[0]->positions[0].y) = 1;
    // Values that no fresh occurrence has, so a load that fell back to the defaults of 5 and 0
    // would be noticed.
    active->unusedWateringCans = 7;
    active->totalCansUsedCurrentEvent = 4;
    manager->hasViewedRoyalGardenScreen = true;
    manager->shouldShowRoyalGardenNewFeaturePopup = false;
    KivoDictionaryStorage store;
    manager->SaveMyData(store);
    // Keys are the occurrence's prefix followed directly by the field name. GardenIndex holds the
    // number of finished gardens, 1 here.
    EXPECT_EQ(store.GetInt("RoyalGardensEventsActive_0GardenIndex", -1), 1);
    EXPECT_TRUE(store.HasKey("RoyalGardensEventsActive_0RoyalGardenCompletedGameData0.gridWidth"));
    EXPECT_FALSE(store.GetBool("SeenRoyalGardenNewFeaturePopup", true));

    // Clears scene and static state so that nothing but the store can carry the progress over. The
    // old board stays readable for the comparison, since the test holds a shared reference to it.
    SceneManager::instance().Reset();
    StaticReset::RunAll();
    manager = Make();
    // Loading takes the place of the first update: the active occurrence must come from the save,
    // not from the schedule.
    manager->LoadMyData(store);
    Shared<Instance> loaded = manager->activeEvent();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->currentTierIndex, 1);
    EXPECT_EQ(loaded->unusedWateringCans, 7);
    EXPECT_EQ(loaded->totalCansUsedCurrentEvent, 4);
    EXPECT_EQ(loaded->gardenStatus(), Status::FirstGarden);
    ASSERT_EQ(loaded->completedGardensGameData.size(), 1u);
    EXPECT_TRUE(loaded->completedGardensGameData[0]->AreAllPiecesRevealed());
    ASSERT_EQ(loaded->gardenGameData->boardPieces.size(), board->boardPieces.size());
    for (size_t i = 0; i < board->boardPieces.size(); ++i)
        EXPECT_EQ(loaded->gardenGameData->boardPieces[i]->positions, board->boardPieces[i]->positions);
    EXPECT_EQ(loaded->gardenGameData->revealedSpots.GetData(), board->revealedSpots.GetData());
    EXPECT_TRUE(manager->hasViewedRoyalGardenScreen);
    EXPECT_FALSE(manager->shouldShowRoyalGardenNewFeaturePopup);
}

TEST_F(GardenEventTest, AnInstanceLoadsNoMoreFinishedGardensThanTiersNorNegativeCans) {
    KivoDictionaryStorage store;
    store.SetInt("EventDefinition", 20250608);
    // A count of 1 << 30, over a billion, must be cut to the three tiers that the garden has, and
    // the negative cans below must become 0. The award is absent from the store and keeps its
    // default of 3.
    store.SetInt("GardenIndex", 1 << 30);
    store.SetInt("RoyalGardenCurrentTierIndex", 3);
    store.SetInt("UnusedWateringCans", -40);
    Instance instance(
        Instance::TypedLookup::Unowned([this](int id) { return manager->GetEventDefinitionByIdTyped(id); }));
    instance.LoadMyData(store);
    EXPECT_EQ(instance.completedGardensGameData.size(), 3u);
    EXPECT_EQ(instance.unusedWateringCans, 0);
    EXPECT_EQ(instance.defaultWateringCansAwarded, 3);
    EXPECT_TRUE(instance.IsEventCompleted());
}

// ---- archives and restores

TEST_F(GardenEventTest, AWeekKeepsOneArchiveAndOnlyFurtherProgressReplacesIt) {
    // Archives are filled through LoadMyData, the same way a save would do it. The year shifts
    // start and end, so one definition can stand for two different weeks.
    auto archive = [](int32_t id, int year, Status status, int32_t progress) {
        auto made = MakeShared<KivoRoyalGardenEventArchive>();
        KivoDictionaryStorage store;
        store.SetInt("EventDefinition", id);
        store.SetDateTime("StartTime", DateTime(year, 6, 10, 10, 0, 0));
        store.SetDateTime("EndTime", DateTime(year, 6, 17, 10, 0, 0));
        store.SetInt("Rewards_GardenStatus", int32_t(status));
        store.SetInt("EventProgress", progress);
        made->LoadMyData(store);
        return made;
    };
    auto& collection = manager->royalGardenEventArchiveCollection();
    collection.AddOrUpdateEventArchive(archive(20250608, 2025, Status::FirstGarden, 1));
    // The garden reached outranks the progress number: progress 3 without a garden loses to the
    // first garden with progress 1, while the third garden with progress 0 wins further down. An
    // equal archive changes nothing, and with the same garden a higher progress replaces the old
    // entry.
    EXPECT_FALSE(collection.AddOrUpdateEventArchive(archive(20250608, 2025, Status::NONE, 3)));
    EXPECT_FALSE(collection.AddOrUpdateEventArchive(archive(20250608, 2025, Status::FirstGarden, 1)));
    EXPECT_TRUE(collection.AddOrUpdateEventArchive(archive(20250608, 2025, Status::FirstGarden, 2)));
    EXPECT_TRUE(collection.AddOrUpdateEventArchive(archive(20250608, 2025, Status::ThirdGarden, 0)));
    // The same definition a year later is another week and gets its own entry, as does another
    // definition with the same dates, which makes three.
    collection.AddOrUpdateEventArchive(archive(20250608, 2026, Status::NONE, 0));
    collection.AddOrUpdateEventArchive(archive(20250601, 2025, Status::FirstGarden, 1));
    ASSERT_EQ(collection.GetEventArchivesTyped().size(), 3u);
    EXPECT_EQ(collection.GetEventArchivesTyped()[0]->rewardsStatusTyped()->gardenStatus, Status::ThirdGarden);
    // The third garden counts as 3, the empty week as 0 and the first garden as 1, 4 in all.
    // Rewards are counted per week with any garden, so the empty one drops out and 2 remain.
    EXPECT_EQ(collection.GetNumGardensCompleted(), 4);
    EXPECT_EQ(manager->GetNumRewardsEarned(), 2);
}

TEST_F(GardenEventTest, ARestoreLinkArchivesPastWeeksAsCompletedGardens) {
    // Announces the error that the unusable values below are expected to log. A link without the
    // garden's key is refused as well.
    ExpectError("Skipping Reward Collection Restore");
    for (const char* bad : {"x", "0", "-1", ""})
        EXPECT_FALSE(manager->HandleMultiRestoreParameters({{"royalGarden", bad}})) << bad;
    EXPECT_FALSE(manager->HandleMultiRestoreParameters({{"jigsaw", "2"}}));
    // A reference to the collection's own list, so later restores and clears are visible through
    // it without fetching it again.
    auto& archives = manager->royalGardenEventArchiveCollection().GetEventArchivesTyped();
    EXPECT_TRUE(archives.empty());

    // Index 1 is 20250601, and marking it for badge collection only does not keep it out: a
    // restore brings that week back too, the latest past week first.
    definitions->GetEventDefinitions()[1]->badgeCollectionOnly = true;
    EXPECT_TRUE(manager->HandleMultiRestoreParameters({{"royalGarden", "2"}}));
    ASSERT_EQ(archives.size(), 2u);
    EXPECT_EQ(archives[0]->eventDefinitionId(), 20250601);
    EXPECT_EQ(archives[0]->startTime(), DateTime(2025, 6, 3, 10, 0, 0));
    EXPECT_EQ(archives[1]->eventDefinitionId(), 20250525);
    for (const auto& archive : archives) {
        EXPECT_TRUE(archive->eventCompleted());
        EXPECT_EQ(archive->eventProgress, 3);
        EXPECT_EQ(archive->rewardsStatusTyped()->gardenStatus, Status::ThirdGarden);
    }
    // Weeks before the garden was introduced are never made.
    manager->royalGardenEventArchiveCollection().GetEventArchivesTyped().clear();
    // Five weeks are requested, but going back from 10 June only those of 3 June and 27 May
    // qualify; the week of 20 May begins too early. The request still reports success.
    EXPECT_TRUE(manager->HandleMultiRestoreParameters({{"royalGarden", "5"}}));
    EXPECT_EQ(archives.size(), 2u);

    // On the running week's last morning, before the refresh hour, that week is not past yet.
    manager->royalGardenEventArchiveCollection().GetEventArchivesTyped().clear();
    ASSERT_TRUE(Start());
    At(DateTime(2025, 6, 17, 9, 0, 0));
    EXPECT_TRUE(manager->HandleMultiRestoreParameters({{"royalGarden", "1"}}));
    ASSERT_EQ(archives.size(), 1u);
    EXPECT_EQ(archives[0]->startTime(), DateTime(2025, 6, 3, 10, 0, 0));
}

// ---- texts

TEST_F(GardenEventTest, TheTimerNamesDaysAndHoursOrHoursMinutesAndSeconds) {
    Shared<Instance> active = Start();
    ASSERT_TRUE(active);
    struct Case {
        TimeSpan left;
        const char* text;
    } cases[] = {{TimeSpan(1, 2, 3, 4), "1d 2h 3m"},
                 {TimeSpan(0, 23, 59, 59), "23h 59m 59s"},
                 {TimeSpan(0, 0, 0, 5), "0h 0m 5s"}};
    for (const Case& c : cases) {
        // Sets the clock to exactly the remaining time before the end. From one day upwards the
        // seconds are dropped, so 1 day, 2 hours, 3 minutes and 4 seconds reads 1d 2h 3m; below a
        // day they are shown, and zero hours or minutes are still written out.
        clock->SetUtcNow(active->GetEventEndTime() - c.left);
        EXPECT_EQ(manager->GetTimeRemainingStringForCurrentEvent(false), c.text);
        EXPECT_EQ(manager->GetTimeRemainingStringForCurrentEvent(true), std::string("Ends in: ") + c.text);
    }
    // No update runs after the move, so the ended occurrence is still the active one. The closing
    // text replaces the whole line, prefix included.
    clock->SetUtcNow(active->GetEventEndTime().AddSeconds(1));
    EXPECT_EQ(manager->GetTimeRemainingStringForCurrentEvent(true), "Event over");
}

}  // namespace
