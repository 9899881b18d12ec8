// The travel event on a pinned clock: its records and their keys, the weekly schedule, the values
// remote configuration may set, won deals with their badges and blockers, saving and restoring.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "../EventsTestSupport.h"
#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/remote/FirebaseRemoteConfig.h"
#include "cardtable/end/EndTestLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/definitions/KivoEventPopupSuppression.h"
#include "events/framework/maps/screens/KivoEventsHubSagaMapScreenController.h"
#include "events/souvenir/KivoTravelSouvenirEventInstance.h"
#include "events/travel/KivoTravelEventsManager.h"
#include "events/travel/map/KivoTravelSouvenirSagaMapBlockerDefinition.h"
#include "goals/daily/KivoGoalsManager.h"
#include "goals/model/KivoGoalLibrary.h"
#include "goals/model/KivoGoalStatBase.h"
#include "goals/objective/KivoObjectiveGoal.h"
#include "goals/objective/KivoObjectiveHeaderDisplay.h"
#include "goals/objective/KivoObjectiveHeaderElements.h"
#include "goals/objective/KivoObjectiveHeaderTheme.h"
#include "platform/DesktopPlugins.h"
#include "services/remote/KivoFirebaseCrashlyticsHandler.h"
#include "support/CountedGoals.h"
#include "support/SettingsGameManager.h"
#include "support/SummerTimeClock.h"
#include "support/Testing.h"
#include "support/ui/DormantScreenFixture.h"
#include "support/ui/OutOfMovesClicks.h"
#include "support/ui/RecordingAudio.h"
#include "support/ui/TestUIManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/audio/KivoCoreAudioHooks.h"

namespace {

using Manager = KivoTravelEventsManager;
using Instance = KivoTravelEventInstance;
using Objective = KivoTravelEventDealObjective;
using Status = KivoTravelEventBadgeStatus;
using Levels = std::vector<int32_t>;
using BlockerState = KivoSagaMapBlockerDefinition::BlockerState;

// An ad manager whose rewarded videos are always on, so that blockers stand.
class VideoAds : public KivoAdManager {
    CORVANE_OBJECT(VideoAds, KivoAdManager)
  public:
    bool AreRewardedVideoAdsEnabled() override { return true; }
};

// A game manager whose table is the given one.
class TableGameManager : public SettingsGameManager {
    CORVANE_OBJECT(TableGameManager, SettingsGameManager)
  public:
    // Stays null until a test assigns it. The table is a component on a node of its own, so this
    // pointer does not own it.
    KivoGameLogic* logic = nullptr;
    KivoGameLogic* gameLogicBase() const override { return logic; }
};

// Wednesday of week 10 of 2026; its occurrence runs Tuesday 03-10 to Friday 03-13.
const DateTime kWednesday(2026, 3, 11, 10, 0, 0);

// Each test gets one manager on a clock pinned to Wednesday, with 53 bare definitions, three goals
// and two objectives that carry no art or names. SetUp builds the manager but starts no
// occurrence, so a test can still change the refresh hour, the blocker, the goals or the
// objectives before StartThisWeek runs the first update.
class TravelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The order is statics, then clock, then manager. The save test repeats it when it builds
        // a second manager, and pins the clock again after its own reset.
        StaticReset::RunAll();
        clock = std::make_shared<ManualClock>(kWednesday);
        Clock::Set(clock);
        // Definition of week w has id 100 + w.
        definitions = DataAsset::Create<KivoTravelEventDefinitionCollectionSO>();
        // The week index can reach 53, as 2028-12-31 shows below, so there is a definition for
        // that week too. With ids of 100 + week, the pinned Wednesday in week 10 must pick
        // definition 110.
        for (int week = 1; week <= 53; ++week) {
            auto definition = DataAsset::Create<KivoTravelEventDefinition>();
            definition->_definitionId = 100 + week;
            definitions->eventDefinitions.push_back(definition);
        }
        // The objectives below refer to goals 1 and 2. An id outside 1 to 3, such as the 99 used
        // by the save test, has no template here.
        for (int id = 1; id <= 3; ++id) {
            auto goal = DataAsset::Create<KivoObjectiveGoal>();
            goal->_goalID = id;
            goals.push_back(goal);
        }
        objectives = DataAsset::Create<KivoTravelEventsObjectives>();
        // The arguments are deal number, goal id and solution text: deal 7001 is played for goal
        // 1, deal 7002 for goal 2.
        objectives->objectives = {Objective(7001, 1, "solution one"), Objective(7002, 2, "solution two")};
        manager = Make();
    }
    void TearDown() override {
        // Destroys the nodes made by the test and with them the manager. The steps after it put
        // back process-wide state: the clock, and the resource roots that some tests point at the
        // shipped content. Without that, the next test in the process would inherit them.
        SceneManager::instance().Reset();
        Clock::Set(nullptr);
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    // Wires a manager by hand in place of loaded content. The save test calls it a second time,
    // and both managers then share the same definitions, goals and objectives, so what differs
    // between them comes from the store.
    Manager* Make() {
        auto* m = Node::Create("Travel")->AddComponent<Manager>();
        m->SetDefinitions(definitions);
        m->objectiveGoalsLibrary = goals;
        m->travelEventObjectives = {objectives};
        return m;
    }
    // Moves the clock and makes the manager read it at once. The manager's latest time never goes
    // back, so a test that wants an earlier moment must also write latestDateTimeEver itself.
    void At(const DateTime& now) {
        clock->SetUtcNow(now);
        manager->UpdateLatestDateTimeEver();
    }
    // One status check, as a tick past the interval makes.
    void Tick() { manager->DoUpdate(KivoTimeVals(1.5f, 1.5f)); }
    // Runs the manager's first update, which picks the occurrence for the current clock. The
    // result is empty when none is running, so tests that rely on it assert it.
    Shared<Instance> StartThisWeek() {
        manager->DoFirstUpdate();
        return manager->activeEvent();
    }

    std::shared_ptr<ManualClock> clock;
    Shared<KivoTravelEventDefinitionCollectionSO> definitions;
    std::vector<Shared<KivoObjectiveGoal>> goals;
    Shared<KivoTravelEventsObjectives> objectives;
    // The scene owns this component, so the pointer is good until SceneManager::Reset. The save
    // test replaces it with a fresh one from Make after its reset.
    Manager* manager = nullptr;
};

// ---- records

TEST(TravelRecords, BadgeLevelsParseEveryPartAndUnreadablePartsAsZero) {
    // An unreadable part keeps its place as 0 instead of being dropped, so later levels do not
    // shift. In "5, 6" the blank makes the second part unreadable, and 99999999999 is beyond the
    // int32 maximum of 2147483647, so both give 0.
    struct Case {
        const char* text;
        Levels levels;
    } cases[] = {
        {"10,20,30", {10, 20, 30}}, {"10,,30", {10, 0, 30}}, {"x", {0}}, {"5, 6", {5, 0}}, {"99999999999", {0}}};
    for (const Case& c : cases) EXPECT_EQ(Instance::FormatListOfLevelsFromString(c.text, ','), c.levels) << c.text;
}

TEST(TravelRecords, SolutionTextsCompressAndComeBackExactly) {
    // The multi-byte characters check that the text comes back byte for byte, and the run of 300
    // equal letters gives the compression something to shrink.
    Objective objective(12, 3, "Ä→ solution ✓ " + std::string(300, 'k'));
    const std::string plain = objective.solutionStringValue;
    ASSERT_TRUE(objective.CompressSolutionString());
    EXPECT_NE(objective.solutionStringValue, plain);
    const std::string packed = objective.solutionStringValue;
    // Compressing twice would need two decompressions to undo. The flag prevents it: the second
    // call returns false and leaves the packed text alone.
    EXPECT_FALSE(objective.CompressSolutionString());
    EXPECT_EQ(objective.solutionStringValue, packed);

    // A copy always holds the plain text; the source stays compressed.
    Objective copy(objective);
    EXPECT_FALSE(copy.isSolutionStringCompressed);
    EXPECT_EQ(copy.solutionStringValue, plain);
    EXPECT_TRUE(objective.isSolutionStringCompressed);

    // Decompressing mirrors compressing: the first call restores the text and clears the flag, the
    // second finds plain text and returns false.
    ASSERT_TRUE(objective.DecompressSolutionString());
    EXPECT_EQ(objective.solutionStringValue, plain);
    EXPECT_FALSE(objective.DecompressSolutionString());

    // Damaged text throws and leaves the objective as it was.
    Objective damaged(1, 1, "not base64 !");
    // The flag is set by hand so that the plain text is taken for packed text. With the flag
    // clear, DecompressSolutionString would just return false and never try to read it.
    damaged.isSolutionStringCompressed = true;
    EXPECT_ANY_THROW(damaged.DecompressSolutionString());
    EXPECT_EQ(damaged.solutionStringValue, "not base64 !");
    EXPECT_TRUE(damaged.isSolutionStringCompressed);
}

// Equality takes in the deal number, the goal id and the solution, and the solution is compared
// with case. The name and the compression flag are left out, so b still equals a after both are
// changed.
TEST(TravelRecords, ObjectivesCompareByGoalDealAndSolutionOnly) {
    Objective a(5, 2, "s"), b(5, 2, "s");
    b.name = "another name";
    b.isSolutionStringCompressed = true;
    EXPECT_TRUE(a.Equals(b));
    EXPECT_FALSE(a.Equals(Objective(5, 2, "S")));
    EXPECT_FALSE(a.Equals(Objective(6, 2, "s")));
    // The hash of this objective is pinned at 0 although its deal, goal and solution are all set.
    EXPECT_EQ(a.GetHashCode(), 0);
    EXPECT_EQ(a.name, "Goal ID: 2, Deal #5");
}

// One definition has one record per year, and a record is replaced only by better progress. For
// 2026, 20 goes in, 12 is refused and 25 replaces the 20, so the total is 25 and not 45. The
// January 2027 run is a new record, and its 3 brings the total to 28.
TEST(TravelRecords, ArchivesAreOneEventAYearKeptAtTheirBestProgress) {
    KivoTravelEventArchiveCollection archives("TravelEvents");
    EXPECT_EQ(archives.GetNumDealsCompleted(), 0);
    // Each call makes a new definition object with the same id 42, so records can match by id but
    // not by object identity.
    auto record = [&](int progress, DateTime start) {
        auto definition = DataAsset::Create<KivoTravelEventDefinition>();
        definition->_definitionId = 42;
        auto week = MakeShared<Instance>(definition);
        week->SetEventStartTime(start);
        week->SetEventEndTime(start.AddDays(3));
        week->numberOfNodes = 30;
        week->SetEventProgress(progress);
        auto archive = archives.CreatEventArchive();
        archive->SetDataTyped(*week);
        return archive;
    };
    EXPECT_TRUE(archives.AddOrUpdateEventArchive(record(20, DateTime(2026, 1, 5))));
    // The return value tells whether the collection changed: a lower progress in the same year
    // gives false and leaves the 20 in place.
    EXPECT_FALSE(archives.AddOrUpdateEventArchive(record(12, DateTime(2026, 1, 12))));
    EXPECT_EQ(archives.GetNumDealsCompleted(), 20);
    EXPECT_TRUE(archives.AddOrUpdateEventArchive(record(25, DateTime(2026, 1, 12))));
    EXPECT_EQ(archives.GetNumDealsCompleted(), 25);
    EXPECT_TRUE(archives.AddOrUpdateEventArchive(record(3, DateTime(2027, 1, 12))));
    EXPECT_EQ(archives.GetNumDealsCompleted(), 28);
}

TEST(TravelRecords, TheBadgeIsGreyUpToTheSecondAndFullAtTheThird) {
    auto assets = DataAsset::Create<KivoTravelEventAssets>();
    auto full = MakeShared<Sprite>(), grey = MakeShared<Sprite>();
    assets->badgeResource.asset = full;
    // No grey picture is named yet, so even the first badge is drawn with the full one.
    EXPECT_EQ(assets->GetBadgeSpriteForStatus(Status::FirstBadge), full);
    // Once the grey picture is named and its asset set, every status below the third badge
    // switches to it, including NONE. The third badge keeps the full picture.
    assets->grayscaleBadgeResourceDefinition._assetBundleName = "travel";
    assets->grayscaleBadgeResourceDefinition._resourceName = "grey";
    assets->grayscaleBadgeResource.asset = grey;
    for (Status s : {Status::NONE, Status::FirstBadge, Status::SecondBadge})
        EXPECT_EQ(assets->GetBadgeSpriteForStatus(s), grey);
    EXPECT_EQ(assets->GetBadgeSpriteForStatus(Status::ThirdBadge), full);
}

TEST(TravelRecords, ANewRewardsStatusSavesNothingEarned) {
    KivoTravelEventRewardsStatus status;
    KivoDictionaryStorage store;
    status.SaveMyData(store);
    // Each fallback differs from the expected value: -1 against 0, true against false, the year
    // 2000 against MinValue. A key that was never written would therefore fail the check instead
    // of passing by its fallback.
    EXPECT_EQ(store.GetInt("BadgeStatus", -1), 0);
    EXPECT_FALSE(store.GetBool("NewlyEarnedBadge", true));
    EXPECT_EQ(store.GetDateTime("BadgeEarnedDate", DateTime(2000, 1, 1)), DateTime::MinValue);
}

TEST_F(TravelTest, BadgeLooksFallBackToTheFirstBadgeAndRecolourOnlyWhereTheirModeSays) {
    const Color red(1, 0, 0, 1), blue(0, 0, 1, 1), white = Color::white();
    auto firstBorder = MakeShared<Sprite>(), thirdBorder = MakeShared<Sprite>();
    TravelEventsSagaMapBadgeConfig first, third;
    // The first look keeps its default badge status. The table below finds it under FirstBadge, so
    // that is what the default must be.
    first.mapBadgeBorderSprite = firstBorder;
    first.badgeColor = red;
    first.badgeRecolorMode = BadgeRecolorMode::RecolorLocked;
    first.shouldRecolorBorder = true;
    third.badgeStatus = Status::ThirdBadge;
    third.mapBadgeBorderSprite = thirdBorder;
    third.badgeColor = blue;
    third.badgeRecolorMode = BadgeRecolorMode::RecolorBoth;
    auto looks = DataAsset::Create<KivoTravelEventsSagaMapBadgeNodeConfig>();
    looks->sagaMapBadgeConfigs = {first, third};
    // RecolorLocked tints the badge while it is locked and leaves it white once unlocked, whereas
    // RecolorBoth tints it either way. The border has a switch of its own and takes the same badge
    // colour: the first look turns it on and gets red, the third leaves it off and gets white.
    struct Case {
        Status status;
        bool locked;
        Color badge, border;
    } cases[] = {{Status::FirstBadge, true, red, red},
                 {Status::FirstBadge, false, white, red},
                 {Status::ThirdBadge, true, blue, white},
                 {Status::ThirdBadge, false, blue, white}};
    for (const Case& c : cases) {
        EXPECT_EQ(looks->GetBadgeColorForStatus(c.status, c.locked), c.badge) << int(c.status) << c.locked;
        EXPECT_EQ(looks->GetBorderColorForStatus(c.status), c.border) << int(c.status);
    }
    {
        // A badge content forgot: reported, drawn with the first badge's pictures in white.
        ExpectErrors missing("Badge Config could not be found for badge status: SecondBadge");
        EXPECT_EQ(looks->GetBadgeBorderSpriteForStatus(Status::SecondBadge), firstBorder);
        // The fallback lends pictures but no tint. The first look would give red for a locked
        // badge and has its border switch on, yet the missing second badge gets white and a border
        // that is not recoloured.
        EXPECT_EQ(looks->GetBadgeColorForStatus(Status::SecondBadge, true), white);
        EXPECT_FALSE(looks->ShouldRecolorBorder(Status::SecondBadge));
    }

    // The hub draws a travel badge with the manager's looks, and nothing of another event's.
    manager->_sagaMapBadgeNodeConfig = looks;
    auto definition = DataAsset::Create<KivoTravelEventDefinition>();
    definition->_travelEventAssets = DataAsset::Create<KivoTravelEventAssets>();
    auto badge = MakeShared<Sprite>();
    definition->_travelEventAssets->badgeResource.asset = badge;
    KivoTravelEventRewardsStatus reached;
    reached.badgeStatus = Status::ThirdBadge;
    // The reward is handed just a definition and a status. The badge picture can come from the
    // definition's assets, but the border and colour have to come from the looks set on the
    // manager.
    const KivoTravelEventBadgeRewardDefinition& reward = definition->travelEventRewards().travelEventBadgeReward();
    EXPECT_EQ(reward.GetBadgeSprite(*definition, &reached), badge);
    EXPECT_EQ(reward.GetBadgeBorderSprite(*definition, &reached), thirdBorder);
    EXPECT_EQ(reward.GetBadgeColor(*definition, &reached), blue);
    // Types are mixed in both directions: a travel definition with a souvenir status, then a
    // souvenir definition with a travel status. Both statuses say third badge, so a match on the
    // badge's number alone would wrongly find the blue look.
    KivoTravelSouvenirEventRewardsStatus souvenir;
    souvenir.badgeStatus = KivoTravelSouvenirEventBadgeStatus::ThirdBadge;
    EXPECT_EQ(reward.GetBadgeColor(*definition, &souvenir), white);
    EXPECT_EQ(reward.GetBadgeBorderColor(*definition, &souvenir), white);
    EXPECT_FALSE(reward.GetBadgeBorderSprite(*definition, &souvenir));
    EXPECT_FALSE(reward.GetBadgeSprite(*DataAsset::Create<KivoTravelSouvenirEventDefinition>(), &reached));
}

// ---- the schedule

TEST_F(TravelTest, ABlockerLastsItsRealHoursOverASummerTimeChange) {
    ExpectTwelveHourBlockerLastsItsRealHours(*manager);
}

TEST_F(TravelTest, AWednesdayStartsThisWeeksOccurrenceAndQueuesNextWeeks) {
    Shared<Instance> active = StartThisWeek();
    ASSERT_TRUE(active);
    // The refresh hour is left at its default here, so the occurrence runs from midnight on
    // Tuesday to midnight on Friday, three days.
    EXPECT_EQ(active->GetEventStartTime(), DateTime(2026, 3, 10));
    EXPECT_EQ(active->GetEventEndTime(), DateTime(2026, 3, 13));
    // The Wednesday has week index 10, which gives definition 100 + 10.
    EXPECT_EQ(active->eventDefinitionId(), 110);
    ASSERT_TRUE(manager->upcomingEvent());
    EXPECT_EQ(manager->upcomingEvent()->GetEventStartTime(), DateTime(2026, 3, 17));
    EXPECT_EQ(active->numberOfNodes, 30);
    EXPECT_EQ(active->badgeLevels(), (Levels{10, 20, 30}));
    ASSERT_TRUE(manager->currentDealObjective);
    // The drawn objective must carry a goal of its own to track, already in progress, or the first
    // deal would have nothing to judge.
    EXPECT_TRUE(manager->currentDealObjective->backingGoal);
    EXPECT_EQ(manager->currentDealObjective->backingGoal->currentGoalState(), KivoGoal::GoalState::InProgress);
    ASSERT_TRUE(manager->sagaMapConfigData);
    EXPECT_EQ(manager->sagaMapConfigData->totalNumLevels, 30);
    // The three special places are the badge levels 10, 20 and 30. No blocker distance is set in
    // this fixture, so no blocker adds to them.
    EXPECT_EQ(manager->sagaMapConfigData->specialNodeLocations.count(), 3u);
    // The seed equals the week's definition id.
    EXPECT_EQ(manager->sagaMapConfigData->propsPlacementSeed, 110);
}

TEST_F(TravelTest, BeforeTheRefreshHourTheQueuedWeekIsTheNextAndTheHourStartsToday) {
    // With a refresh hour of 6, this week's occurrence starts on Tuesday at 06:00 instead of
    // midnight.
    manager->eventRefreshHour = 6;
    At(DateTime(2026, 3, 10, 3, 0, 0));
    // The manager's latest time does not go back by itself, so the earlier moment is written
    // directly. Otherwise a reading from the pinned Wednesday could win and this week would count
    // as started.
    manager->latestDateTimeEver = DateTime(2026, 3, 10, 3, 0, 0);
    manager->DoFirstUpdate();
    EXPECT_FALSE(manager->activeEvent());
    ASSERT_TRUE(manager->upcomingEvent());
    // At 03:00 this week's start at 06:00 is still ahead, yet the queued occurrence is the one a
    // week later. The current week is picked up by the status check once its hour has passed.
    EXPECT_EQ(manager->upcomingEvent()->GetEventStartTime(), DateTime(2026, 3, 17, 6, 0, 0));
    // One second past the refresh hour. The start time checked below is still the exact hour and
    // not the moment of the tick.
    At(DateTime(2026, 3, 10, 6, 0, 1));
    Tick();
    ASSERT_TRUE(manager->activeEvent());
    EXPECT_EQ(manager->activeEvent()->GetEventStartTime(), DateTime(2026, 3, 10, 6, 0, 0));
}

TEST_F(TravelTest, AnEndedOccurrenceIsArchivedAndAMissedUpcomingOneDropped) {
    StartThisWeek();
    manager->activeEvent()->SetEventProgress(4);
    // A Saturday, past the end on Friday at midnight. The tick must move the occurrence from
    // active to expired and archive it in one go.
    At(DateTime(2026, 3, 14, 9, 0, 0));
    Tick();
    EXPECT_FALSE(manager->activeEvent());
    ASSERT_TRUE(manager->expiredEvent());
    EXPECT_EQ(manager->travelEventArchiveCollection().GetNumDealsCompleted(), 4);
    // The expired occurrence is still held next to its archive record, but its four deals are
    // counted once.
    EXPECT_EQ(manager->GetNumDealsCompleted(), 4);

    // Away for two weeks: the queued 03-17 occurrence passed unplayed and is dropped, never archived.
    At(DateTime(2026, 3, 25, 12, 0, 0));
    Tick();
    ASSERT_TRUE(manager->activeEvent());
    // The 25th is a Wednesday, so the occurrence running is that of Tuesday the 24th, and the next
    // one to queue is the 31st.
    EXPECT_EQ(manager->activeEvent()->GetEventStartTime(), DateTime(2026, 3, 24));
    EXPECT_EQ(manager->upcomingEvent()->GetEventStartTime(), DateTime(2026, 3, 31));
    EXPECT_EQ(manager->travelEventArchiveCollection().GetEventArchivesTyped().size(), 1u);
}

// The clock moved on two weeks while the app ran, with no frame between: the ended occurrence is archived
// once and this week's starts, not the ended one again from the reading before the move.
TEST_F(TravelTest, AClockMovedOnWhileRunningStartsThisWeeksOccurrenceNotTheEndedOneAgain) {
    ASSERT_TRUE(StartThisWeek());
    // The clock is set directly and not through At, so the manager's latest time is still the old
    // one when the tick begins. Using At here would hide the case this test is for.
    clock->SetUtcNow(DateTime(2026, 3, 25, 12, 0, 0));
    Tick();
    ASSERT_TRUE(manager->activeEvent());
    EXPECT_EQ(manager->activeEvent()->GetEventStartTime(), DateTime(2026, 3, 24));
    // A second tick makes sure the ended occurrence is not archived again on a later check.
    Tick();
    EXPECT_EQ(manager->travelEventArchiveCollection().GetEventArchivesTyped().size(), 1u);
}

TEST_F(TravelTest, WeekIndexesFoldAYear53OntoWeek1AndTheClockNeverMovesTheScheduleBack) {
    // This is a Sunday, and it shares index 10 with the Wednesday after it, which uses definition
    // 110.
    EXPECT_EQ(Manager::GetWeekIndexForDate(DateTime(2026, 3, 8)), 10);
    // 2028 has a week 53; 2026 does not, and its last days fold onto week 1.
    EXPECT_EQ(Manager::GetWeekIndexForDate(DateTime(2028, 12, 31)), 53);
    EXPECT_EQ(Manager::GetWeekIndexForDate(DateTime(2026, 12, 31)), 52);
    // The latest time is moved on by two hours, then the clock is set back to one hour. The second
    // reading is earlier than the first and must be ignored, so a clock turned back cannot reopen
    // an earlier part of the schedule.
    At(kWednesday.AddHours(2));
    clock->SetUtcNow(kWednesday.AddHours(1));
    manager->UpdateLatestDateTimeEver();
    EXPECT_EQ(manager->latestDateTimeEver, kWednesday.AddHours(2));
}

// ---- remote values

TEST_F(TravelTest, RemoteMapValuesStandOnlyWhenAllPass) {
    using Values = std::vector<std::pair<const char*, int>>;
    // Each row gives the remote values and what the manager must use after loading them. Without a
    // badge value of its own the last badge follows the number of nodes, so 150 nodes give 10, 20,
    // 150. A row with a report must end on the defaults throughout. In the last row a distance of
    // 9 puts the first blocker at level 1 + 9 = 10, which is the first badge's level.
    struct Case {
        const char* name;
        Values values;
        int nodes;
        Levels badges;
        int distance;
        const char* report;
    } cases[] = {
        {"none", {}, 30, {10, 20, 30}, -1, nullptr},
        {"150 nodes", {{"travel_saga_map_total_number_of_nodes", 150}}, 150, {10, 20, 150}, -1, nullptr},
        {"40 nodes, badges 8 and 16",
         {{"travel_saga_map_total_number_of_nodes", 40},
          {"travel_saga_map_badge_1_level", 8},
          {"travel_saga_map_badge_2_level", 16}},
         40,
         {8, 16, 40},
         -1,
         nullptr},
        {"blocker every 4 levels from 2",
         {{"travel_saga_map_blocker_level_distance", 4}, {"travel_saga_map_blocker_exclude_start_level", 2}},
         30,
         {10, 20, 30},
         4,
         nullptr},
        {"0 nodes",
         {{"travel_saga_map_total_number_of_nodes", 0}},
         30,
         {10, 20, 30},
         -1,
         "\"travel_saga_map_total_number_of_nodes : 0\" is outside the range expected: [1, 150]."},
        {"151 nodes", {{"travel_saga_map_total_number_of_nodes", 151}}, 30, {10, 20, 30}, -1, "[1, 150]"},
        {"badges 5 and 5",
         {{"travel_saga_map_badge_1_level", 5}, {"travel_saga_map_badge_2_level", 5}},
         30,
         {10, 20, 30},
         -1,
         "unique ascending order"},
        {"distance 0",
         {{"travel_saga_map_blocker_level_distance", 0}},
         30,
         {10, 20, 30},
         -1,
         "-1 for no blocker or a value greater than 1."},
        {"distance -2", {{"travel_saga_map_blocker_level_distance", -2}}, 30, {10, 20, 30}, -1, "-1 for no blocker"},
        {"distance 30", {{"travel_saga_map_blocker_level_distance", 30}}, 30, {10, 20, 30}, -1, "-1 for no blocker"},
        {"distance without a start",
         {{"travel_saga_map_blocker_level_distance", 5}},
         30,
         {10, 20, 30},
         -1,
         "\"travel_saga_map_blocker_exclude_start_level : 0\" is outside the range."},
        {"blocker on a badge",
         {{"travel_saga_map_blocker_level_distance", 9}, {"travel_saga_map_blocker_exclude_start_level", 30}},
         30,
         {10, 20, 30},
         -1,
         "was already assigned to one of the badges"},
    };
    // One manager loads every row in turn. The rows after "150 nodes" and "blocker every 4 levels
    // from 2" therefore also show that values accepted earlier do not linger.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled just for the refused rows and gone at the end of each round, so an accepted row
        // declares no expected error.
        std::optional<ExpectErrors> reported;
        if (c.report) reported.emplace(c.report);
        // Pending exceptions pile up over the rounds, so each round compares with the count at its
        // start and not with zero.
        const size_t before = KivoFirebaseCrashlyticsHandler::pendingExceptions().size();
        FirebaseRemoteConfig config;
        // The values are stored as text, so the load also has to turn them back into numbers. The
        // config is new in each round and holds this row's keys alone.
        for (const auto& [key, value] : c.values) config.fallbackCache.Set(key, AnalyticsValue(std::to_string(value)));
        manager->TryLoadSagaMapRemoteConfigValues(&config);
        const auto& all = KivoFirebaseCrashlyticsHandler::pendingExceptions();
        EXPECT_EQ(manager->GetNumDealsForNextEvent(), c.nodes);
        EXPECT_EQ(manager->GetBadgeLevelsForNextEvent(), c.badges);
        EXPECT_EQ(manager->GetBlockerDefinitionForNextEvent().blockerLevelsDistance, c.distance);
        if (!c.report) {
            EXPECT_EQ(all.size(), before);
        } else {
            // Asserted and not just expected, because the next line reads the last element and
            // needs a list that is not empty.
            ASSERT_GT(all.size(), before);
            EXPECT_NE(all.back().message.find(c.report), std::string::npos) << all.back().message;
        }
    }
}

// ---- won deals, badges and blockers

TEST_F(TravelTest, BadgesFollowTheHighestBadgeLevelReached) {
    StartThisWeek();
    // The rows stand on both sides of each badge level: 9 and 10, 19 and 20, 29 and 30. A badge
    // counts from the moment its level is reached.
    struct Case {
        int progress;
        Status status;
    } cases[] = {{0, Status::NONE},        {9, Status::NONE},         {10, Status::FirstBadge},
                 {19, Status::FirstBadge}, {20, Status::SecondBadge}, {29, Status::SecondBadge},
                 {30, Status::ThirdBadge}};
    for (const Case& c : cases) EXPECT_EQ(manager->GetBadgeStatusForLevel(c.progress), c.status) << c.progress;
    // A fourth badge level never goes past the third badge.
    manager->activeEvent()->HandleEventStarted(40, {5, 10, 20, 40}, {});
    ExpectErrors tooMany("KivoTravelEventBadgeStatus does not support 4 badges");
    EXPECT_EQ(manager->GetBadgeStatusForLevel(40), Status::ThirdBadge);
}

TEST_F(TravelTest, WinningEveryLevelCompletesTheOccurrenceWithTheThirdBadge) {
    Shared<Instance> active = StartThisWeek();
    // Nine wins stay one short of the first badge level of 10, and the next win must bring the
    // badge at once.
    for (int i = 0; i < 9; ++i) manager->OnDealComplete();
    EXPECT_EQ(active->rewardsStatus()->badgeStatus, Status::NONE);
    manager->OnDealComplete();
    EXPECT_EQ(active->rewardsStatus()->badgeStatus, Status::FirstBadge);
    EXPECT_EQ(manager->currentDealObjective->backingGoal->currentGoalState(), KivoGoal::GoalState::Awarded);
    // This makes 35 wins on a map of 30 levels. The extra five must change nothing, so progress
    // stays at 30.
    for (int i = 0; i < 25; ++i) manager->OnDealComplete();
    EXPECT_EQ(active->GetEventProgress(), 30);
    EXPECT_TRUE(active->IsEventCompleted());
    EXPECT_EQ(active->rewardsStatus()->badgeStatus, Status::ThirdBadge);
    // Completion ends the event for the player even though its Friday end has not come: the clock
    // has not moved.
    EXPECT_FALSE(manager->IsEventInProgress());
    // Three badge levels were passed, but the occurrence counts as one reward earned.
    EXPECT_EQ(manager->GetNumRewardsEarned(), 1);
}

TEST_F(TravelTest, ReachingTheBlockerLevelStartsItsTwelveHourTimer) {
    // The ad manager has to exist before the occurrence starts, since blockers depend on rewarded
    // videos being on.
    Node::Create("Ads")->AddComponent<VideoAds>();
    // A blocker every 5 levels, with level 30 excluded because the last badge stands there.
    manager->defaultBlockerDefinition =
        KivoSagaMapBlockerDefinition(5, BlockerExclusionMode::SkipPosition, {BlockerExcludeRange{30, 30}});
    Shared<Instance> active = StartThisWeek();
    // The remote values are reset to the defaults at the start: the distance comes with them.
    KivoSagaMapBlockerDefinition& blocker = *active->blockerDefinition();
    ASSERT_EQ(blocker.blockerLevelsDistance, 5);
    // Counting starts from level 1, so the blockers stand at 1 + 5 = 6 and then every five levels
    // up to 26. The next would be 31, past the end of the map.
    EXPECT_EQ(blocker.GetBlockerLevelsForFiniteSagaMap(30), (std::vector<int>{6, 11, 16, 21, 26}));
    // Level 1 is unlocked from the start, so four wins unlock level 5. The fifth unlocks level 6,
    // the first blocker, and that starts the timer.
    for (int i = 0; i < 4; ++i) manager->OnDealComplete();
    EXPECT_EQ(blocker.blockerTimerState(), BlockerState::NotStarted);
    manager->OnDealComplete();
    EXPECT_EQ(manager->highestUnlockedLevel(), 6);
    EXPECT_EQ(blocker.blockerTimerState(), BlockerState::InProgress);
    // The clock is pinned, so the unblock time is exact: 10:00 plus twelve hours is 22:00 on the
    // same day.
    EXPECT_EQ(blocker.blockerUnblockTime(), kWednesday.AddHours(12));
    // The occurrence's blocker is its own: the manager's default is untouched.
    EXPECT_EQ(manager->defaultBlockerDefinition.blockerTimerState(), BlockerState::NotStarted);
}

TEST_F(TravelTest, EachFrameJudgesTheObjectiveUnlessItsGoalWaitsForAMoveOrTheGameOver) {
    StartThisWeek();
    auto* logic = Node::Create("Logic")->AddComponent<EndLogic>();
    Node::Create("Game")->AddComponent<TableGameManager>()->logic = logic;
    // The table must hold a travel deal for the manager to judge its objective, so the logic
    // starts one and the game manager hands it out.
    logic->StartDeal(DealType::TravelEvent, 0);
    using GoalState = KivoGoal::GoalState;
    struct Case {
        const char* name;
        bool afterMoveOnly, atGameOverOnly;
        GoalState after;
    } cases[] = {{"any time", false, false, GoalState::Achieved},
                 {"after a move only", true, false, GoalState::InProgress},
                 {"at game over only", false, true, GoalState::InProgress}};
    for (const Case& c : cases) {
        // A goal without stats is met as soon as it is judged.
        KivoObjectiveGoal& goal = *manager->currentDealObjective->backingGoal;
        goal._onlyEvaluatePostMovePerformed = c.afterMoveOnly;
        goal._onlyEvaluateOnGameOver = c.atGameOverOnly;
        // The state is put back for each case, because the first case leaves the goal achieved.
        goal.setCurrentGoalState(GoalState::InProgress);
        // A frame of a tenth of a second and not the 1.5 seconds of Tick: judging is done frame by
        // frame, apart from the status check.
        manager->DoUpdate(KivoTimeVals(0.1f, 0.1f));
        EXPECT_EQ(goal.currentGoalState(), c.after) << c.name;
    }
}

// The level after a won one is dealt with an objective still to meet, not the one just awarded.
TEST_F(TravelTest, TheLevelAfterAWinIsDealtWithAnObjectiveStillToMeet) {
    StartThisWeek();
    auto* logic = Node::Create("Logic")->AddComponent<EndLogic>();
    Node::Create("Game")->AddComponent<TableGameManager>()->logic = logic;
    std::vector<KivoGoal::GoalState> dealt;
    // Takes the place of the real dealing and notes the goal's state at the moment the level is
    // dealt. A check after the call could not tell whether the objective was changed before or
    // after dealing.
    manager->travelDealDealer = [&](Manager& travel, KivoGameLogic&) {
        dealt.push_back(travel.currentDealObjective->backingGoal->currentGoalState());
    };
    manager->DealNextTravelEventGame();
    manager->OnDealComplete();
    // The win alone does not move the number on; it becomes 2 when the next level is dealt.
    EXPECT_EQ(manager->GetEventDealNumberForAnalytics(), 1);
    manager->DealNextTravelEventGame();
    EXPECT_EQ(dealt, (std::vector<KivoGoal::GoalState>(2, KivoGoal::GoalState::InProgress)));
    EXPECT_EQ(manager->GetEventDealNumberForAnalytics(), 2);
    // A level dealt after a win is a new one and must not count as a replay.
    EXPECT_EQ(manager->numReplaysOfCurrentObjective, 0);
}

TEST_F(TravelTest, WithNoObjectiveToDrawTheOccurrenceStillStartsWhole) {
    // The manager holds this same asset, so clearing it here empties the manager's list as well.
    objectives->objectives.clear();
    // Two reports are expected: one for the draw that found nothing, and one for the deal number
    // asked for further down.
    ExpectErrors none({"is missing or empty; no objective was drawn", "returned an invalid deal number"});
    Shared<Instance> active = StartThisWeek();
    ASSERT_TRUE(active);
    // The missing objective must not stop the start halfway: nodes and map data are still set up,
    // and the deal number reads -1.
    EXPECT_FALSE(manager->currentDealObjective);
    EXPECT_EQ(active->numberOfNodes, 30);
    EXPECT_TRUE(manager->sagaMapConfigData);
    EXPECT_EQ(manager->GetCurrentDealNumber(), -1);
}

// The objective header takes the theme's decoration tints with its pictures.
TEST_F(TravelTest, TheObjectiveHeaderWearsTheThemesDecorationColours) {
    // The header, its pictures and the goals come from the shipped content, which the fixture's
    // roots may not reach. TearDown sets the roots back.
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ContentLoader::instance().Reload();
    // The shipped goals, which know how the header shows them.
    manager->objectiveGoalsLibrary.clear();
    for (const char* name : {"FinishOneRound", "TakeThreeTricks", "FinishRoundNoHints"})
        manager->objectiveGoalsLibrary.push_back(
            DataAsset::Load<KivoObjectiveGoal>(std::string("data/events/travel/goals/") + name));
    // Goals and objectives are replaced together and before the start, since the objective is
    // drawn then and needs its goal in the library.
    manager->travelEventObjectives = {
        DataAsset::Load<KivoTravelEventsObjectives>("data/events/travel/TravelEventObjectives")};
    StartThisWeek();
    ASSERT_TRUE(manager->currentDealObjective && manager->currentDealObjective->backingGoal);
    Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    root->AddComponent<Canvas>();
    auto* ui = root->AddComponent<TestUIManager>();
    ui->defs = nullptr;
    Node* bar = Instantiate(Template::Load("ui/menus/Header"), root);
    ASSERT_TRUE(bar);
    // The header has to be in place and initialised before the manager is asked to dress it,
    // because the objective's elements are taken from the layout it currently shows.
    ui->inGameHeader = Ref<KivoHeaderController>(bar->GetComponent<KivoHeaderController>());
    ASSERT_TRUE(ui->inGameHeader);
    ui->inGameHeader->Init(&ui->currentLayout(), &ui->supportedLayouts());
    ASSERT_TRUE(ui->inGameHeader->currentlyDisplayedElement());
    KivoObjectiveHeaderElements* objective =
        ui->inGameHeader->currentlyDisplayedElement()->objectiveHeaderElements.get();
    ASSERT_TRUE(objective && objective->objectiveLeftDecoration && objective->objectiveRightDecoration);
    // The weekly ribbons, tinted.
    auto shipped = DataAsset::Load<KivoObjectiveHeaderTheme>("data/weekly/WeeklyHeaderTheme");
    ASSERT_TRUE(shipped);
    auto theme = DataAsset::Create<KivoObjectiveHeaderTheme>();
    // The shipped pictures are reused so that there are decorations to tint; the colours are the
    // test's own.
    theme->headerDecorationLeftResourceDefinition = shipped->headerDecorationLeftResourceDefinition;
    theme->headerDecorationRightResourceDefinition = shipped->headerDecorationRightResourceDefinition;
    // The sides get different colours, so a left and right mix-up would show.
    theme->leftHeaderDecorationColor = Color(1, 0, 0, 1);
    theme->rightHeaderDecorationColor = Color(0, 0, 1, 1);
    manager->defaultHeaderTheme = theme;
    // The occurrence began before the header and the theme existed, so the objective's display is
    // set up again by hand.
    manager->InitializeUIForCurrentDealObjective();
    EXPECT_EQ(objective->objectiveLeftDecoration->color(), theme->leftHeaderDecorationColor);
    EXPECT_EQ(objective->objectiveRightDecoration->color(), theme->rightHeaderDecorationColor);
}

// A won level's celebration that ends after its occurrence has expired still gives input back.
TEST_F(TravelTest, ACelebrationEndingAfterTheWeekEndedGivesInputBack) {
    StartThisWeek();
    Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    root->AddComponent<Canvas>();
    auto* ui = root->AddComponent<TestUIManager>();
    ui->defs = nullptr;
    // Input is off, as it is while a celebration runs. The callback below has to turn it on again.
    ui->DisableInput();
    // A Saturday, one day past the end, so the tick clears the active occurrence before the
    // celebration reports that it is over.
    At(DateTime(2026, 3, 14, 10, 0, 0));
    Tick();
    ASSERT_FALSE(manager->activeEvent());
    // The callback arrives with no active occurrence to look at. If it returned early for that
    // reason, input would stay off for good.
    manager->OnSagaMapEarnBadgeAnimationCompleted(true);
    EXPECT_TRUE(ui->IsInputEnabled());
}

TEST_F(TravelTest, AVideoThatEndsAfterTheMapIsGoneGoesOnAtOnce) {
    StartThisWeek();
    // Without a map there is nothing to wait for or animate, which is the case tested: play has to
    // go on directly.
    ASSERT_FALSE(manager->sagaMapWorldSpaceController);
    // The count must stand above 0 first, or the check for 0 at the end would pass without
    // anything having happened.
    manager->eventPopupSuppression().IncrementEventIgnoredCounter();
    manager->OnAdRewardedPlayLevel();
    // The continuation ran: the next level was asked for, which clears the ignored count.
    EXPECT_EQ(manager->eventPopupSuppression().eventIgnoredCounter(), 0);
}

TEST_F(TravelTest, PlayingFromTheMapDuringAGoalsDealAsksFirstAndItsDealButtonPlays) {
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ContentLoader::instance().Reload();
    StartThisWeek();
    Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    root->AddComponent<Canvas>();
    auto* ui = root->AddComponent<TestUIManager>();
    ui->defs = nullptr;  // message boxes and nothing else of its own
    ui->messageBoxUIPrefab = Template::Load("ui/views/MessageBox");
    auto* goals = Node::Create("Goals")->AddComponent<KivoGoalsManager>();
    goals->setIsCurrDealFromGoals(true);
    // Dealing the next level clears the ignored count: it shows whether play went on.
    manager->eventPopupSuppression().IncrementEventIgnoredCounter();
    manager->OnSagaMapPlayButtonClicked();
    KivoMessageBoxController* box = ui->GetShowingUI<KivoMessageBoxController>();
    ASSERT_NE(box, nullptr);
    // The count is still 1, so the level was not dealt behind the open box.
    EXPECT_EQ(manager->eventPopupSuppression().eventIgnoredCounter(), 1);
    // The second button is the one that deals the travel level and gives up the goals deal.
    box->currentlyDisplayedElement()->OnButton2Clicked();
    EXPECT_EQ(manager->eventPopupSuppression().eventIgnoredCounter(), 0);

    // Outside a goals deal the level is dealt at once.
    goals->setIsCurrDealFromGoals(false);
    // The view is closed first, so the second round starts with no box on the screen.
    ui->DismissAllViewsImmediately();
    manager->eventPopupSuppression().IncrementEventIgnoredCounter();
    manager->OnSagaMapPlayButtonClicked();
    EXPECT_EQ(manager->eventPopupSuppression().eventIgnoredCounter(), 0);
}

// ---- analytics

// Each button of the out-of-moves box reports its option under the box's name: back, and retry
// before the first replay, a new deal after it.
TEST_F(TravelTest, TheOutOfMovesBoxReportsTheOptionClicked) {
    ShippedContentInReach shipped;
    StartThisWeek();
    ExpectOutOfMovesBoxReportsTheOptionClicked(*manager);
}

TEST_F(TravelTest, ThePopupSettingIsNullWhileTheUserSwitchesEventsOff) {
    StartThisWeek();
    // The same event is filled three times, so each call must overwrite the value left by the one
    // before.
    AnalyticsEvent data;
    manager->PopulatePlayerData(data);
    // No game manager exists yet, and the setting already reads as on.
    EXPECT_EQ(data.Get("setting_travel_event_popup"), AnalyticsValue(std::string("On")));
    auto* game = Node::Create("Game")->AddComponent<SettingsGameManager>();
    game->settings->eventsEnabled = false;
    manager->PopulatePlayerData(data);
    EXPECT_EQ(data.Get("setting_travel_event_popup"), AnalyticsValue(std::string("Null")));
    // Events are switched on again because "Null" would otherwise hide the user's choice about
    // popups, which is what gives "Off".
    game->settings->eventsEnabled = true;
    manager->eventPopupSuppression().SetDoNotShowEventPromptsChecked(true);
    manager->PopulatePlayerData(data);
    EXPECT_EQ(data.Get("setting_travel_event_popup"), AnalyticsValue(std::string("Off")));
}

// While its deal is played the week adds its columns to what the event already holds, keeping
// those values but for the objective's two, and counts as numbers.
TEST_F(TravelTest, PlayerDataOfATravelDealKeepsWhatTheEventHolds) {
    Shared<Instance> active = StartThisWeek();
    ASSERT_TRUE(active);
    // One win before the deal in play gives the counters below something to show: one deal
    // completed, while no week is completed yet.
    manager->OnDealComplete();
    auto* logic = Node::Create("Logic")->AddComponent<EndLogic>();
    Node::Create("Game")->AddComponent<TableGameManager>()->logic = logic;
    logic->StartDeal(DealType::TravelEvent, 0);
    // The fixture's weeks have no names.
    ExpectErrors unnamed("There was no translation");
    // Starts from an event that already holds values, so that both sides can be checked: the
    // columns added and the values that must survive.
    const AnalyticsEvent data = PlayerDataOverAnotherEvent();
    ExpectAnotherEventKept(data);
    EXPECT_EQ(data.Get("parameter_current_event_type"), AnalyticsValue(std::string("TravelEvent")));
    EXPECT_EQ(data.Get("parameter_objective_event_deal_number"),
              AnalyticsValue(manager->GetEventDealNumberForAnalytics()));
    EXPECT_EQ(data.Get("parameter_rv_watched_current_session"), AnalyticsValue(0));
    // The day is that of the occurrence's start, Tuesday, not the Wednesday on which the data is
    // collected.
    EXPECT_EQ(data.Get("parameter_event_start_day_of_week"), AnalyticsValue(int32_t(DayOfWeek::Tuesday)));
    EXPECT_EQ(data.Get("parameter_current_event_week"), AnalyticsValue(std::string("Week 10")));
    // The deals available are the levels between the highest unlocked one and the next blocker.
    EXPECT_EQ(data.Get("parameter_objective_event_deals_available"),
              AnalyticsValue(manager->currentBlockerLevel() - manager->highestUnlockedLevel()));
    EXPECT_EQ(data.Get("stat_total_travel_events_completed"), AnalyticsValue(0));
    EXPECT_EQ(data.Get("stat_travel_badges"), AnalyticsValue(manager->GetNumRewardsEarned()));
    EXPECT_EQ(data.Get("stat_total_travel_deals_completed"), AnalyticsValue(1));
    EXPECT_TRUE(std::holds_alternative<std::string>(data.Get("parameter_travel_event_start_date")));
    // The video data is a small event of its own with exactly three values, not the whole set of
    // player columns.
    const AnalyticsEvent video = manager->GetTravelEventsRVTreasureData();
    EXPECT_EQ(video.size(), 3u);
    EXPECT_EQ(video.Get("parameter_objective_event_deal_number"),
              AnalyticsValue(manager->GetEventDealNumberForAnalytics()));
}

// Play on the new-week prompt clears the ignored count, but not under the hub's reduced popups,
// where engagement clears it.
TEST_F(TravelTest, PlayOnTheNewWeekPromptClearsTheIgnoredCountOutsideReducedPopups) {
    StartThisWeek();
    Node::Create("Events")->AddComponent<KivoEventsHubManager>();
    auto* game = Node::Create("Game")->AddComponent<SettingsGameManager>();
    // The install age decides whether the hub reduces its popups. At 10 days it does not, so Play
    // clears the count to 0. At 40 days it does, so the count just raised to 1 stays.
    for (int installedDaysAgo : {10, 40}) {
        SCOPED_TRACE(installedDaysAgo);
        game->freshInstallDateTime = kWednesday.AddDays(-installedDaysAgo);
        manager->eventPopupSuppression().IncrementEventIgnoredCounter();
        manager->NewEventPromptPlayNowPressed();
        EXPECT_EQ(manager->eventPopupSuppression().eventIgnoredCounter(), installedDaysAgo > 30 ? 1 : 0);
    }
}

// ---- saving and restoring

TEST_F(TravelTest, SavedKeysComeBackAndEachInstanceKeepsItsOwnBlocker) {
    Node::Create("Ads")->AddComponent<VideoAds>();
    manager->defaultBlockerDefinition =
        KivoSagaMapBlockerDefinition(5, BlockerExclusionMode::SkipPosition, {BlockerExcludeRange{30, 30}});
    Shared<Instance> active = StartThisWeek();
    // Five wins unlock level 6, the first blocker at a distance of 5, so the saved occurrence has
    // a running timer.
    for (int i = 0; i < 5; ++i) manager->OnDealComplete();
    active->MarkEventEndingSoonPopupSeen();
    manager->numReplaysOfCurrentObjective = 1;
    // A copy, because the manager and its objective are destroyed by the reset further down.
    const Objective saved = *manager->currentDealObjective;
    KivoDictionaryStorage store;
    manager->SaveMyData(store);
    // These keys are the save format: renaming one would lose the value in existing saves. Active
    // occurrences are numbered, here 0, and their fields follow that prefix. The fallback passed
    // to each read differs from the expected value, so a missing key fails.
    EXPECT_EQ(store.GetInt("TravelEventsActive_0NumberOfNodes", 0), 30);
    EXPECT_EQ(store.GetString("TravelEventsActive_0BadgeLevels", ""), "10,20,30");
    // The timer state is stored as a number, and 1 is InProgress.
    EXPECT_EQ(store.GetInt("TravelEventsActive_0BlockerTimerState", 0), 1);
    EXPECT_EQ(store.GetInt("TravelEventsActive_0Reward_BadgeStatus", -1), 0);
    EXPECT_TRUE(store.GetBool("TravelEventsActive_0HasShownEventEndingSoonPopup", false));
    EXPECT_EQ(store.GetInt("TravelEventsCurrentDealObjective.DealNumber", 0), saved.dealNumber);
    EXPECT_EQ(store.GetString("TravelEventsCurrentDealObjective.Solution", ""), saved.solutionStringValue);
    EXPECT_EQ(store.GetInt("TravelEventsNumReplaysCurrentObjective", 0), 1);
    EXPECT_EQ(store.GetInt("TravelEventsNumUpcoming", 0), 1);

    // The scene and the statics go, as they would with a restart. What is checked afterwards can
    // come from the store alone, since Make starts with fixture data.
    SceneManager::instance().Reset();
    StaticReset::RunAll();
    Clock::Set(clock);
    manager = Make();
    // Loading is tested without a first update, so nothing is started or drawn anew over the
    // restored values.
    manager->LoadMyData(store);
    ASSERT_TRUE(manager->activeEvent() && manager->upcomingEvent());
    EXPECT_EQ(manager->activeEvent()->GetEventProgress(), 5);
    EXPECT_TRUE(manager->activeEvent()->HasSeenEventEndingSoonPopup());
    EXPECT_EQ(manager->activeEvent()->blockerDefinition()->blockerTimerState(), BlockerState::InProgress);
    // The active occurrence's timer runs and the queued one's does not. With a shared blocker both
    // would show the same state.
    EXPECT_EQ(manager->upcomingEvent()->blockerDefinition()->blockerTimerState(), BlockerState::NotStarted);
    EXPECT_NE(manager->activeEvent()->blockerDefinition(), manager->upcomingEvent()->blockerDefinition());
    ASSERT_TRUE(manager->currentDealObjective);
    EXPECT_TRUE(manager->currentDealObjective->Equals(saved));
    // The save holds the goal's id, not the goal itself. The backing goal is made again from the
    // library's template with that id.
    EXPECT_TRUE(manager->currentDealObjective->backingGoal);
    EXPECT_EQ(manager->numReplaysOfCurrentObjective, 1);
    EXPECT_EQ(manager->latestDateTimeEver, kWednesday);

    // An objective whose goal has no template is dropped at load; empty badge levels take the defaults.
    store.SetInt("TravelEventsCurrentDealObjective.GoalId", 99);
    store.SetString("TravelEventsActive_0BadgeLevels", "");
    // The defaults are changed before loading, so 4, 8, 30 proves that they were used and that 10,
    // 20, 30 did not remain from the first load.
    manager->dealsToBadgeStatus = {4, 8, 30};
    manager->LoadMyData(store);
    EXPECT_FALSE(manager->currentDealObjective);
    EXPECT_EQ(manager->activeEvent()->badgeLevels(), (Levels{4, 8, 30}));
}

TEST_F(TravelTest, ARestoreLinkArchivesTheMostRecentEndedWeeksCompleted) {
    // Text, zero and a negative number are refused, each with its own report, and none may archive
    // anything.
    struct Case {
        const char* value;
        bool restored;
    } refused[] = {{"x", false}, {"0", false}, {"-2", false}};
    ExpectErrors skipped({"weeks to restore is not an integer", "Restore weeks = 0.", "Restore weeks = -2."});
    for (const Case& c : refused) EXPECT_EQ(manager->HandleMultiRestoreParameters({{"travel", c.value}}), c.restored);
    // A key for something other than travel is passed over: nothing is restored.
    EXPECT_FALSE(manager->HandleMultiRestoreParameters({{"holiday", "3"}}));
    EXPECT_TRUE(manager->travelEventArchiveCollection().GetEventArchivesTyped().empty());

    ASSERT_TRUE(manager->HandleMultiRestoreParameters({{"travel", "3"}}));
    // A reference to the collection's own list, so the checks further down see the records added
    // by later restores.
    auto& archives = manager->travelEventArchiveCollection().GetEventArchivesTyped();
    ASSERT_EQ(archives.size(), 3u);
    // This week's occurrence of 03-10 is still running and is left out. Counting back from it
    // gives 03-03, 02-24 and 02-17, newest first.
    EXPECT_EQ(archives[0]->startTime(), DateTime(2026, 3, 3));
    EXPECT_EQ(archives[2]->startTime(), DateTime(2026, 2, 17));
    for (auto& a : archives) {
        EXPECT_TRUE(a->eventCompleted());
        EXPECT_EQ(a->eventProgress(), 30);
        EXPECT_EQ(a->rewardsStatusTyped()->badgeStatus, Status::ThirdBadge);
    }

    // Never before the feature was introduced.
    At(DateTime(2023, 1, 20, 12, 0, 0));
    // The clock goes back here, so the manager's latest time has to be written as well.
    manager->latestDateTimeEver = DateTime(2023, 1, 20, 12, 0, 0);
    ASSERT_TRUE(manager->HandleMultiRestoreParameters({{"travel", "5"}}));
    // Five weeks are asked for but three are added. On Friday 2023-01-20 the ended occurrences are
    // those of 01-17, 01-10 and 01-03, and the last is the earliest allowed, so the total goes
    // from 3 to 6.
    EXPECT_EQ(archives.size(), 6u);
    EXPECT_EQ(archives.back()->startTime(), DateTime(2023, 1, 3));

    // More badge levels than badges: the week keeps the last badge rather than none.
    manager->dealsToBadgeStatus = {5, 10, 20, 30};
    At(DateTime(2025, 6, 20, 12, 0, 0));
    manager->latestDateTimeEver = DateTime(2025, 6, 20, 12, 0, 0);
    // Friday 2025-06-20 at noon is past the end of that week's occurrence, so a restore of one
    // week takes it and adds the seventh record.
    ASSERT_TRUE(manager->HandleMultiRestoreParameters({{"travel", "1"}}));
    ASSERT_EQ(archives.size(), 7u);
    EXPECT_EQ(archives.back()->rewardsStatusTyped()->badgeStatus, Status::ThirdBadge);
}

}  // namespace

// These sit at global scope, between the two anonymous namespaces. SettingsGameManager and
// EndLogic come from included headers and are registered here because the tests add them, or a
// class derived from them, as components.
REFLECT(VideoAds) {}
REFLECT(SettingsGameManager) {}
REFLECT(TableGameManager) {}
REFLECT(EndLogic) {}

// ---- map pieces

namespace {

// Travel and souvenir maps hold their badges in the same way but must mark them with different
// node types, so both get the same three levels and are checked side by side.
TEST(TravelMapPieces, BadgeLevelsBecomeEachTwinsBadgeNodes) {
    using NodeType = KivoEventsHubSagaMapNodeButtonBase::NodeType;
    KivoTravelEventsSagaMapConfigData travel({}, {}, {}, {}, 30);
    KivoTravelSouvenirEventsSagaMapConfigData souvenir({}, {}, {}, {}, 30);
    for (int level : {10, 20, 30}) {
        travel.badgeNodeLevelConfigData[level] = MakeShared<KivoEventsHubSagaMapBadgeNodeConfigData>();
        souvenir.badgeNodeLevelConfigData[level] = MakeShared<KivoEventsHubSagaMapBadgeNodeConfigData>();
    }
    // Level 20 already has another type. The update must replace it, since a badge takes
    // precedence over a decoration.
    travel.specialNodeLocations.Set(20, NodeType::Decoration);
    travel.UpdateSpecialNodeLocations();
    souvenir.UpdateSpecialNodeLocations();
    for (int level : {10, 20, 30}) {
        EXPECT_EQ(travel.specialNodeLocations.GetOr(level, NodeType::Normal), NodeType::Badge);
        EXPECT_EQ(souvenir.specialNodeLocations.GetOr(level, NodeType::Normal), NodeType::TravelSouvenirBadge);
    }
    EXPECT_TRUE(travel.GetBadgeNodeConfigIfAny(20));
    // A level without a badge gives an empty result, not the nearest badge's data.
    EXPECT_FALSE(travel.GetBadgeNodeConfigIfAny(21));
    EXPECT_EQ(*travel.GetSettingsEntryPoint(), "TravelSagaMap");
}

TEST(TravelMapPieces, SouvenirBlockersStandAtTheListedLevelsInOrder) {
    KivoTravelSouvenirSagaMapBlockerDefinition blocker;
    // The list is deliberately untidy: 3 stands after the higher 5, and 40 lies beyond a map of 30
    // levels. Both are left out, so blockers stand at 5 and 12.
    blocker.blockedLevels = {5, 3, 12, 40};
    EXPECT_EQ(blocker.GetBlockerLevelsForFiniteSagaMap(30), (std::vector<int>{5, 12}));
    // The target is the next listed level above the highest one reached: 5 itself already leads on
    // to 12. This lookup is not told the map's length, so 12 leads to 40, and past the last entry
    // the answer is -1.
    struct Case {
        int highest, target;
    } cases[] = {{4, 5}, {5, 12}, {12, 40}, {40, -1}};
    for (const Case& c : cases) EXPECT_EQ(blocker.GetBlockerTargetLevel(c.highest), c.target) << c.highest;

    KivoDictionaryStorage store;
    blocker.SaveMyData(store);
    // The list is saved as it was given, including the entries that place no blocker on this map.
    EXPECT_EQ(store.GetString("BlockedDeals", ""), "5,3,12,40");
    // An unreadable part is dropped here, unlike in the badge levels, where it becomes 0. Loading
    // also replaces the old list and does not add to it.
    store.SetString("BlockedDeals", "5,x,12");
    blocker.LoadMyData(store);
    EXPECT_EQ(blocker.blockedLevels, (Levels{5, 12}));
    // An empty text is a valid save and means no blockers: the list is cleared, the blocker is off
    // and no level is a target.
    store.SetString("BlockedDeals", "");
    blocker.LoadMyData(store);
    EXPECT_TRUE(blocker.blockedLevels.empty());
    EXPECT_FALSE(blocker.IsBlockerEnabled());
    EXPECT_EQ(blocker.GetBlockerTargetLevel(1), -1);
}

}  // namespace

// ---- the shipped content

namespace {

TEST(TravelContent, EveryWeekHasADefinitionWithItsPicturesAndEveryObjectiveItsGoal) {
    StaticReset::RunAll();
    DesktopPlugins::Install();
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ContentLoader::instance().Reload();
    auto definitions =
        DataAsset::Load<KivoTravelEventDefinitionCollectionSO>("data/events/travel/TravelEventDefinitions");
    ASSERT_TRUE(definitions);
    ASSERT_EQ(definitions->eventDefinitions.size(), 53u);
    // A set, so that two weeks sharing an id would make it smaller than 53.
    std::set<int32_t> ids;
    for (const auto& d : definitions->eventDefinitions) {
        // Asserted because the lines below dereference all three. The other checks only note a
        // failure, so one run lists every week with a missing picture or name.
        ASSERT_TRUE(d && d->travelEventAssets() && d->GetMapTheme());
        ids.insert(d->definitionId());
        EXPECT_FALSE(d->GetEventName().GetEnglish().empty()) << d->definitionId();
        EXPECT_TRUE(d->travelEventAssets()->GetBadgeSpriteForStatus(Status::ThirdBadge)) << d->definitionId();
        EXPECT_TRUE(d->travelEventAssets()->GetBadgeSpriteForStatus(Status::FirstBadge)) << d->definitionId();
        EXPECT_TRUE(d->travelEventAssets()->eventHubIcon()) << d->definitionId();
        EXPECT_TRUE(d->travelEventAssets()->markerSprite()) << d->definitionId();
        EXPECT_TRUE(d->GetMapTheme()->blockerSprite()) << d->definitionId();
        EXPECT_TRUE(d->GetMapTheme()->GetMapThemeMusic().audioClip) << d->definitionId();
        EXPECT_TRUE(d->travelEventRewards().hasBadgeReward());
    }
    EXPECT_EQ(ids.size(), 53u);
    auto objectives = DataAsset::Load<KivoTravelEventsObjectives>("data/events/travel/TravelEventObjectives");
    ASSERT_TRUE(objectives);
    EXPECT_FALSE(objectives->objectives.empty());
    // The ids of the goals that really load. An objective pointing at any other id would have no
    // goal to judge, and the save test shows such an objective being dropped.
    std::set<int32_t> goals;
    for (const char* name : {"FinishOneRound", "TakeThreeTricks", "FinishRoundNoHints"}) {
        auto goal = DataAsset::Load<KivoObjectiveGoal>(std::string("data/events/travel/goals/") + name);
        ASSERT_TRUE(goal) << name;
        goals.insert(goal->goalID());
    }
    for (const Objective& o : objectives->objectives) EXPECT_TRUE(goals.count(o.goalId)) << o.ToString();
    auto looks = DataAsset::Load<KivoTravelEventsSagaMapBadgeNodeConfig>("data/events/travel/TravelBadgeNodeConfig");
    ASSERT_TRUE(looks);
    for (Status s : {Status::FirstBadge, Status::SecondBadge, Status::ThirdBadge}) {
        EXPECT_TRUE(looks->GetBadgeConfigForBadgeStatus(s));
        EXPECT_TRUE(looks->GetBadgeBorderSpriteForStatus(s));
    }
    // There is no fixture to clean up here, so the test sets the roots back itself.
    Resources::SetRoots({"content", "build/content"});
    ContentLoader::instance().Reload();
}

// A goal whose header shows a count must count its progress against the target, not against a
// single "done".
TEST(TravelContent, GoalsShownWithACountCountTowardsTheirTarget) {
    StaticReset::RunAll();
    DesktopPlugins::Install();
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ContentLoader::instance().Reload();
    std::vector<Shared<KivoObjectiveGoal>> templates;
    // The directory itself is listed, so a goal added to the content is covered without a change
    // here. The file's stem is its resource name.
    for (const auto& file : std::filesystem::directory_iterator(SourcePath("content/data/events/travel/goals"))) {
        const std::string name = file.path().stem().string();
        templates.push_back(DataAsset::Load<KivoObjectiveGoal>("data/events/travel/goals/" + name));
        ASSERT_TRUE(templates.back()) << name;
    }
    // The number must be above 0, so the test cannot pass when there was nothing to check.
    EXPECT_GT(ExpectCountedGoalsCountTowardsTheirTargets(templates), 0);
    Resources::SetRoots({"content", "build/content"});
    ContentLoader::instance().Reload();
}

}  // namespace

// ---- the map's badge, on the screen the dormant overlay lays

namespace {

// Runs the travel event inside the full set of managers and a laid-out screen, unlike TravelTest,
// which wires a single manager by hand.
class TravelMapTest : public DormantScreenFixture {
  protected:
    void SetUp() override {
        DormantScreenFixture::SetUp();
        // A Wednesday, so the occurrence that began on Tuesday 02-03 is running once the managers
        // update.
        PinClock(DateTime(2026, 2, 4, 12, 0, 0));
        MakeManagers();
        ASSERT_TRUE(ui && ui->defs);
        LayDormant("travel");
        // The first update comes before the 1.5 second one, the same length of step that carries
        // the status check in TravelTest. An active occurrence is needed before the manager is
        // used.
        FirstUpdate();
        Update(1.5f);
        travel = KivoTravelEventsManager::instance().get();
        ASSERT_TRUE(travel && travel->activeEvent());
    }

    // Taken from the manager's instance after the screen is up; the fixture does not own it.
    KivoTravelEventsManager* travel = nullptr;
};

// Every layout of the map flies its own badge, but the confetti, appear, flight and landing sounds are
// heard once each.
TEST_F(TravelMapTest, ABadgesFlightIsHeardOnceThoughEveryLayoutFliesOne) {
    auto* audio = Node::Create("Audio")->AddComponent<RecordingAudio>();
    audio->hooks = DataAsset::Load<KivoCoreAudioHooks>("audio/KivoCoreAudioHooks");
    ASSERT_TRUE(audio->hooks);
    travel->ShowSagaMap(false);
    Tick(0.5f);
    ASSERT_TRUE(travel->sagaMapUIController());
    int layouts = 0;
    travel->sagaMapUIController()->ForEachLayout([&](KivoEventsHubSagaMapScreenElements&) { ++layouts; });
    // With a single layout the counts of one below would prove nothing.
    ASSERT_GE(layouts, 2);
    const int badge = travel->activeEvent()->badgeLevels().front();
    while (travel->activeEvent()->GetEventProgress() < badge) travel->OnDealComplete();
    int ended = 0;
    // Opening the map and winning deals may have played sounds already. Clearing the record here
    // leaves just those of the animation.
    audio->played.clear();
    travel->ShowBadgeEarnedAnimation(Delegate<void(bool)>::Unowned([&](bool) { ++ended; }));
    ASSERT_TRUE(travel->IsBadgeEarnedAnimationPlaying());
    // Ten seconds is meant to carry the whole sequence, from confetti to landing. The end callback
    // checked next shows that it did finish.
    Tick(10);
    // The callback also has to come once in all, not once for each layout that flies a badge.
    EXPECT_EQ(ended, 1);
    const KivoCoreAudioHooks& hooks = *audio->hooks;
    EXPECT_EQ(audio->Times(hooks.weeklyEventFinalConfettiFlutter), 1);
    EXPECT_EQ(audio->Times(hooks.weeklyEventMilestoneBadgeAppear), 1);
    EXPECT_EQ(audio->Times(hooks.weeklyEventBadgeMove), 1);
    EXPECT_EQ(audio->Times(hooks.weeklyEventMilestoneBadgeLand), 1);
}

}  // namespace
