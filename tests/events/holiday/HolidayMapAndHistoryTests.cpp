// The holiday manager's map configuration, its prompts' conditions and boxes' texts, analytics
// data, restore links and the weekly events' history taken over, on a pinned clock.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/TreasureDataManager.h"
#include "analytics/qnes/QNESManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Clock.h"
#include "engine/base/Json.h"
#include "engine/base/StaticReset.h"
#include "engine/base/StringUtil.h"
#include "engine/host/Application.h"
#include "engine/net/MainThread.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/definitions/KivoEventPopupSuppression.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "events/holiday/KivoHolidayEventsTexts.h"
#include "goals/objective/KivoObjectiveGoal.h"
#include "goals/objective/KivoObjectiveHeaderTheme.h"
#include "platform/DesktopPlugins.h"
#include "platform/analytics/DesktopAnalyticsLog.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "support/SetRemoteValues.h"
#include "support/SettingsGameManager.h"
#include "support/SummerTimeClock.h"
#include "support/Testing.h"
#include "util/localization/KivoLocalization.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"

namespace {

using Manager = KivoHolidayEventsManager;
using Objective = KivoHolidayEventDealObjective;
using Status = KivoHolidayEventBadgeStatus;
using NodeType = KivoEventsHubSagaMapConfigData::NodeType;
namespace texts = kivo_holiday_events_texts;

// An ad manager whose rewarded videos are always on, so that blockers stand.
class VideoAds : public KivoAdManager {
    CORVANE_OBJECT(VideoAds, KivoAdManager)
  public:
    // Needs no started ad stack, so a test gets blockers by adding this component alone, before
    // the map configuration is created.
    bool AreRewardedVideoAdsEnabled() override { return true; }
};

// A manager whose week's deal is always on the table.
class PlayingManager : public Manager {
    CORVANE_OBJECT(PlayingManager, Manager)
  public:
    bool IsPlayingEventDeal() const override { return true; }
};

// A manager whose migration fails, as a damaged weekly history would make it.
class FailingMigrationManager : public Manager {
    CORVANE_OBJECT(FailingMigrationManager, Manager)
  public:
    // Throws before anything is marked as migrated, so the manager's flag keeps its value and a
    // later start can try again.
    void MigrateDataFromWeeklyEvents() override { throw std::runtime_error("weekly archive unreadable"); }
};

// Gives each test a manager with its own content: objectives for a whole year, a definition for
// each Sunday and a clock that moves only when told. Most tests call Start() to bring up the week
// around a given time and then work on the manager's fields directly.
class HolidayHistoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        clock = std::make_shared<ManualClock>(DateTime(2026, 3, 10, 12, 0, 0));
        Clock::Set(clock);
        data = DataAsset::Create<KivoHolidayEventsData>();
        // A look for each badge, as content has: the map asks for them.
        for (int badge = 1; badge <= 5; ++badge) {
            data->sagaMapBadgeNodeConfig.sagaMapBadgeConfigs.emplace_back();
            // The cast relies on the tiers being numbered from 1 to 5, the same numbers that are
            // stored for a badge.
            data->sagaMapBadgeNodeConfig.sagaMapBadgeConfigs.back().badgeStatus = KivoHolidayEventBadgeStatus(badge);
        }
        for (int id = 1; id <= 3; ++id) {
            auto goal = DataAsset::Create<KivoObjectiveGoal>();
            goal->_goalID = id;
            data->objectiveGoalsLibrary.push_back(goal);
        }
        auto set = DataAsset::Create<KivoHolidayEventsObjectives>();
        set->maxObjectivesPerWeek = 50;
        // Fifty objectives for each week of the year, matching maxObjectivesPerWeek, so a week
        // never runs short. The first argument goes up by one each time, which keeps the
        // objectives apart.
        for (int i = 0; i < Manager::NUM_WEEKS_IN_YEAR * 50; ++i) set->allDealObjectives.emplace_back(10000 + i, 1, -1);
        set->tutorialDealObjectives.emplace_back(500, 1, -1);
        set->easyDealObjectives.emplace_back(900, 2, -1);
        data->allEventObjectives.push_back(set);
        data->objectiveGroups = DataAsset::Create<KivoHolidayEventsObjectiveGroups>();

        // Definitions for every Sunday from 2021 to 2026, by id; the weekly ids map to id + 1.
        definitions = DataAsset::Create<KivoHolidayEventDefinitionCollectionSO>();
        std::vector<Shared<KivoHolidayEventDefinition>> list;
        // Steps through the Sundays in sevens from 3 January 2021 and stops before 2027. The id is
        // the date written as one number: 8 March 2026 gives 2026 * 10000 + 3 * 100 + 8 =
        // 20260308.
        for (DateTime sunday(2021, 1, 3); sunday.year() < 2027; sunday = sunday.AddDays(7)) {
            auto definition = DataAsset::Create<KivoHolidayEventDefinition>();
            definition->_definitionId = sunday.year() * 10000 + sunday.month() * 100 + sunday.day();
            // Each definition gets its own theme object, so a test that changes the colours of one
            // week leaves the others alone.
            definition->mapTheme = DataAsset::Create<KivoHolidayEventMapTheme>();
            list.push_back(definition);
        }
        definitions->SetEventDefinitions(list);
        // Comes last because Make() hands the manager the data and the definitions built above.
        manager = Make<Manager>();
    }
    // Undoes what is shared by the whole process: the network override that one test sets, the
    // scene's nodes and the pinned clock. Without this, a later test would start with another
    // test's managers.
    void TearDown() override {
        Application::setInternetReachabilityOverride(std::nullopt);
        SceneManager::instance().Reset();
        Clock::Set(nullptr);
    }
    // Sets up a manager of the given class by hand in place of a scene. The content must be
    // assigned before LoadDealObjectives() is called, and the tutorials are switched off so that
    // weeks begin with ordinary deals unless a test turns them on.
    template <class T>
    T* Make() {
        T* made = Node::Create("Holiday")->AddComponent<T>();
        made->_holidayEventsData = data;
        made->eventDefinitionCollection = definitions;
        made->defaultHeaderTheme = DataAsset::Create<KivoObjectiveHeaderTheme>();
        made->tutorialsAreActive = false;
        made->LoadDealObjectives();
        return made;
    }
    // Moves the clock and the manager's latest known time together, then runs one update, which is
    // where weeks start and expire. A second call with a later time turns the running week into
    // the expired one. The result is null when no week is active.
    Shared<KivoHolidayEventInstance> Start(const DateTime& now) {
        clock->SetUtcNow(now);
        manager->latestDateTimeEver = now;
        manager->DoUpdate(KivoTimeVals(0.0f, 1.5f));
        return manager->activeEvent();
    }
    std::vector<Shared<KivoHolidayEventArchive>> Archives() const {
        return manager->holidayEventArchiveCollection()->GetEventArchivesTyped();
    }
    // Builds one week of the older weekly history. The last two arguments decide whether it counts
    // as a travel or a holiday week and which badge tier it earned, with 0 for none.
    static Shared<KivoWeeklyEventsWeekArchive> WeeklyWeek(const DateTime& sunday, int deals, bool completed,
                                                          KivoWeeklyEventType type, int badge) {
        auto week = MakeShared<KivoWeeklyEventsWeekArchive>();
        // One less than the holiday id of the same Sunday, taken from the number and not from the
        // date: 15 February 2026 gives 20260214, and 1 March gives 20260300.
        week->definitionId = sunday.year() * 10000 + sunday.month() * 100 + sunday.day() - 1;
        week->startDate = sunday;
        week->endDate = sunday.AddDays(7).AddSeconds(-1);
        week->dealsCompleted = deals;
        week->hasBeenCompleted = completed;
        week->eventType = type;
        week->badgeEarnedStatus = KivoWeeklyEventBadgeStatus(badge);
        return week;
    }

    std::shared_ptr<ManualClock> clock;
    Shared<KivoHolidayEventsData> data;
    Shared<KivoHolidayEventDefinitionCollectionSO> definitions;
    // Start() and Archives() work on this pointer, so a test that makes its own manager has to
    // assign it here before using them.
    Manager* manager = nullptr;
};

// ---- the map's configuration

TEST_F(HolidayHistoryTest, TheMapTakesTheWeeksThemeLevelsAndItsOwnBlocker) {
    // Before the first update there is no active week, so there is no map to configure and the
    // result is null.
    EXPECT_FALSE(manager->CreateSagaMapConfigData());
    Node::Create("Ads")->AddComponent<VideoAds>();
    auto week = Start(DateTime(2026, 3, 10, 12, 0, 0));
    ASSERT_TRUE(week);
    // Level 13 is a badge and a decoration level, level 8 a challenge level, level 25 both kinds.
    week->HandleEventStarted(30, {3, 13, 25}, {5, 13}, {8, 25}, KivoSagaMapBlockerDefinition(5, {}, {}));
    // Refers to the theme inside the definition, not to a copy, so the colours set here are the
    // ones found when the configuration is created below.
    KivoHolidayEventMapTheme& theme = *week->eventDefinition()->mapTheme;
    theme.mapPathColor = Color(0.1f, 0.2f, 0.3f, 1);
    theme.nodeDarkColor = Color(0.4f, 0, 0, 1);
    theme.StartColor = Color(0, 0.5f, 0, 1);
    theme.nodeChallengeOutlineColor = Color(0, 0, 0.6f, 1);
    theme.decorationCardBackColor = Color(0.7f, 0.7f, 0, 1);
    Shared<KivoHolidayEventsSagaMapConfigData> config;
    {
        // Levels 13 and 25 each have two kinds, and each clash is reported with its level number
        // while the configuration is built.
        ExpectErrors errors({"13", "25"});
        config = manager->CreateSagaMapConfigData();
    }
    ASSERT_TRUE(config);
    EXPECT_EQ(config->totalNumLevels, 30);
    EXPECT_EQ(config->mapPathConfigData.pathBaseColor, theme.mapPathColor);
    // One theme colour feeds both the shadow and the lock, so changing nodeDarkColor changes the
    // two together.
    EXPECT_EQ(config->baseNodeConfigData.nodeShadowColor, theme.nodeDarkColor);
    EXPECT_EQ(config->baseNodeConfigData.nodeLockColor, theme.nodeDarkColor);
    EXPECT_EQ(config->baseNodeConfigData.nodeOutlineInProgressColor, theme.StartColor);
    EXPECT_EQ(config->challengeNodeLevelConfigData.nodeOutlineLockedColor, theme.nodeChallengeOutlineColor);
    EXPECT_EQ(config->challengeNodeLevelConfigData.nodeOutlineInProgressColor, theme.StartColor);
    // Level 13 counts among the two decorations and again among the three badges. The clash is
    // settled in specialNodeLocations, not by removing the level from one of the lists.
    ASSERT_EQ(config->decorationNodeLevelConfigData.size(), 2u);
    EXPECT_EQ(config->decorationNodeLevelConfigData.at(5)->cardBackSpriteColor, theme.decorationCardBackColor);
    EXPECT_EQ(config->badgeNodeLevelConfigData.size(), 3u);
    EXPECT_EQ(config->specialNodeLocations.GetOr(3, NodeType::Normal), NodeType::Badge);
    // Decoration wins over badge, and badge wins over challenge: level 13 becomes a decoration
    // node and level 25 a badge node.
    EXPECT_EQ(config->specialNodeLocations.GetOr(13, NodeType::Normal), NodeType::Decoration);
    EXPECT_EQ(config->specialNodeLocations.GetOr(8, NodeType::Normal), NodeType::Challenge);
    EXPECT_EQ(config->specialNodeLocations.GetOr(25, NodeType::Normal), NodeType::Badge);
    EXPECT_TRUE(manager->IsDecorationLevel(13));
    EXPECT_FALSE(manager->IsDecorationLevel(3));
    // What the map writes to its blocker is the week's, and so is saved with it.
    EXPECT_EQ(config->blockerDefinition->blockerLevel(), 6);
    // Written through the configuration and read back through the week. A copied blocker would
    // leave the week at its old state, and the change would be lost on saving.
    config->blockerDefinition->SetBlockerState(KivoSagaMapBlockerDefinition::BlockerState::Completed);
    EXPECT_EQ(week->blockerDefinition().blockerTimerState(), KivoSagaMapBlockerDefinition::BlockerState::Completed);
}

// With a distance of 5 the blocker stands on level 6. Five wins unlock that level, and reaching it
// starts the timer without the map being opened.
TEST_F(HolidayHistoryTest, WinningUpToTheBlockerArmsItForTwelveHours) {
    Node::Create("Ads")->AddComponent<VideoAds>();
    auto week = Start(DateTime(2026, 3, 10, 12, 0, 0));
    ASSERT_TRUE(week);
    week->HandleEventStarted(30, {3, 13, 25}, {5, 17}, {}, KivoSagaMapBlockerDefinition(5, {}, {}));
    // DoFirstUpdate() leaves a configuration in this field, but Start() runs only DoUpdate(), so
    // the test fills it by hand. It is created after HandleEventStarted() so that it carries the
    // new blocker.
    manager->sagaMapConfigData = manager->CreateSagaMapConfigData();
    for (int i = 0; i < 5; ++i) manager->OnDealComplete();
    EXPECT_EQ(manager->highestUnlockedLevel(), 6);
    EXPECT_EQ(week->blockerDefinition().blockerTimerState(), KivoSagaMapBlockerDefinition::BlockerState::InProgress);
    // Noon on 10 March plus twelve hours is midnight at the start of 11 March.
    EXPECT_EQ(week->blockerDefinition().blockerUnblockTime(), DateTime(2026, 3, 11, 0, 0, 0));
    EXPECT_TRUE(manager->GetBlockerDefinitionForCurrentEvent().IsLevelBlocked(6));
    // Without a map on screen the video's reward deals at once and leaves the blocker as it is.
    manager->OnAdRewardedPlayLevel();
    EXPECT_EQ(week->blockerDefinition().blockerTimerState(), KivoSagaMapBlockerDefinition::BlockerState::InProgress);
}

// ---- prompts and boxes

TEST_F(HolidayHistoryTest, EndingSoonCountsWholeHoursAndEachPromptIsOncePerWeek) {
    // Starts in the middle of the week, far from its end, so at first only the prompt for a new
    // week applies.
    auto week = Start(DateTime(2026, 3, 10, 12, 0, 0));
    ASSERT_TRUE(week);
    EXPECT_TRUE(manager->CanShowNewEventPrompt());
    EXPECT_FALSE(manager->CanShowEventEndingSoonPrompt());  // not attempted yet
    // An attempt swaps the prompts: the week no longer needs announcing, and a warning about its
    // end now makes sense.
    week->MarkEventAttempted();
    EXPECT_FALSE(manager->CanShowNewEventPrompt());
    // The time left is cut down to whole hours and must be below 24: 23:59 counts as 23 and is
    // shown, 24:30 counts as 24 and is not, and 0:30 counts as 0 and is still shown.
    struct Case {
        TimeSpan left;
        bool shown;
    } cases[] = {{TimeSpan(23, 59, 0), true}, {TimeSpan(24, 30, 0), false}, {TimeSpan(0, 30, 0), true}};
    for (const Case& c : cases) {
        // Moves the clock alone, without an update, so the same week stays active while the
        // prompt's condition is asked at different times.
        clock->SetUtcNow(week->GetEventEndTime() - c.left);
        EXPECT_EQ(manager->CanShowEventEndingSoonPrompt(), c.shown) << c.left.totalMinutes();
    }
    week->MarkEventEndingSoonPopupSeen();
    EXPECT_FALSE(manager->CanShowEventEndingSoonPrompt());

    // An ended week that was attempted asks once, unless it was completed.
    clock->SetUtcNow(DateTime(2026, 3, 10, 12, 0, 0));
    EXPECT_FALSE(manager->CanShowEventExpiredPrompt());
    // One second past midnight on the next Sunday. The update inside Start() makes the old week
    // the expired one, which the prompt asks about.
    Start(DateTime(2026, 3, 15, 0, 0, 1));
    ASSERT_EQ(manager->expiredEvent(), week);
    EXPECT_TRUE(manager->CanShowEventExpiredPrompt());
    // Progress equal to the number of levels is what makes a week completed, and a completed week
    // has nothing left to tell the user.
    week->SetEventProgress(week->GetNumberOfLevelsInEvent());
    EXPECT_FALSE(manager->CanShowEventExpiredPrompt());
}

// The body is the objective, a line break, the reason and then a hint. With no replays used yet
// the hint offers another try; after one replay it says that the next deal is eased.
TEST_F(HolidayHistoryTest, TheSoftFailTextTellsWhetherTheNextTryReplaysOrEases) {
    ASSERT_TRUE(Start(DateTime(2026, 3, 10, 12, 0, 0)));
    ASSERT_TRUE(manager->currentDealObjective);
    // The fixture's goals have no wording.
    ExpectErrors unworded("There was no translation for 0");
    const std::string objective = manager->GetDealObjectiveText();
    const std::string reason = KivoLocalization::Get(texts::SOFT_FAIL_NOT_REACHABLE);
    EXPECT_EQ(manager->GetDealObjectiveSoftFailPopupBodyText(),
              objective + "\n" + reason + " " + KivoLocalization::Get(texts::SOFT_FAIL_RETRY_HINT));
    manager->numReplaysOfCurrentObjective = 1;
    EXPECT_EQ(manager->GetDealObjectiveSoftFailPopupBodyText(),
              objective + "\n" + reason + " " + KivoLocalization::Get(texts::NEXT_DEAL_EASED));
    // Without an objective the text is empty and an error is logged, so a caller gets a usable
    // string and not an exception.
    manager->currentDealObjective.reset();
    ExpectErrors errors("GetDealObjectiveText() called with null deal objective.");
    EXPECT_EQ(manager->GetDealObjectiveText(), "");
}

TEST_F(HolidayHistoryTest, PlayerDataOutsideAHolidayDealHasOnlyTheWeeksTotals) {
    AnalyticsEvent data;
    // Nothing is added before a week has started, not even totals of zero.
    manager->PopulatePlayerData(data);
    EXPECT_TRUE(data.empty());
    auto week = Start(DateTime(2026, 3, 10, 12, 0, 0));
    ASSERT_TRUE(week);
    for (int i = 0; i < 4; ++i) manager->OnDealComplete();
    // Stands for a value from another feature. No holiday deal is being played, so the manager
    // must leave it as it is.
    data.Set("parameter_current_event", std::string("another event"));
    manager->PopulatePlayerData(data);
    EXPECT_EQ(data.Get("parameter_current_event"), AnalyticsValue(std::string("another event")));
    // Four wins pass the first badge level, 3, but not the second, 13, which gives four deals and
    // one badge.
    EXPECT_EQ(data.Get("stat_total_holiday_event_deals_completed"), AnalyticsValue(4));
    EXPECT_EQ(data.Get("stat_holiday_badges"), AnalyticsValue(1));
    EXPECT_EQ(data.Get("stat_total_holiday_events_completed"), AnalyticsValue(0));
    EXPECT_EQ(data.Get("setting_holiday_event_popup"), AnalyticsValue(std::string("On")));
    EXPECT_TRUE(data.Contains("parameter_holiday_event_start_date"));
    // The value set beforehand and the five columns checked above it. The exact size catches
    // columns of a played deal slipping in.
    EXPECT_EQ(data.size(), 6u);
    // The fixture's weeks have no names.
    ExpectErrors unnamed("There was no translation for 0");
    // The data for a rewarded video describes the week even when no deal is being played, unlike
    // the player data above.
    const AnalyticsEvent video = manager->GetHolidayEventsRVTreasureData();
    EXPECT_EQ(video.Get("parameter_current_event_type"), AnalyticsValue(std::string("HolidayEvent")));
    EXPECT_EQ(video.Get("parameter_objective_event_deal_number"),
              AnalyticsValue(manager->GetEventDealNumberForAnalytics()));
    EXPECT_EQ(video.Get("parameter_is_objective_event_tutorial_deal"), AnalyticsValue(false));
}

// While its deal is played the week adds its columns to what other features wrote, keeping theirs
// but for the objective's own two, and counts as numbers.
TEST_F(HolidayHistoryTest, PlayerDataOfAHolidayDealKeepsWhatOthersWrote) {
    // One holiday manager at a time.
    StaticReset::RunAll();
    // The reset comes before the new manager is made, so the pinned clock is put back in place for
    // it.
    Clock::Set(clock);
    // Takes the place of the fixture's manager, so Start() drives the playing one from here on.
    manager = Make<PlayingManager>();
    auto week = Start(DateTime(2026, 3, 10, 12, 0, 0));
    ASSERT_TRUE(week);
    manager->OnDealComplete();
    ExpectErrors unnamed("There was no translation for 0");
    AnalyticsEvent data;
    data.Set("parameter_current_event", std::string("another event"));
    data.Set("parameter_num_objectives_in_event", 7);
    data.Set("parameter_deal_objective_type", std::string("another goal"));
    manager->PopulatePlayerData(data);
    EXPECT_EQ(data.Get("parameter_current_event"), AnalyticsValue(std::string("another event")));
    EXPECT_EQ(data.Get("parameter_num_objectives_in_event"), AnalyticsValue(7));
    // The objective's type is replaced because the holiday deal's own objective is the one in
    // play, while the number of objectives above keeps the 7 written before.
    EXPECT_NE(data.Get("parameter_deal_objective_type"), AnalyticsValue(std::string("another goal")));
    EXPECT_EQ(data.Get("parameter_current_event_type"), AnalyticsValue(std::string("HolidayEvent")));
    EXPECT_EQ(data.Get("parameter_objective_event_deal_number"),
              AnalyticsValue(manager->GetEventDealNumberForAnalytics()));
    EXPECT_EQ(data.Get("parameter_is_objective_event_tutorial_deal"), AnalyticsValue(false));
    // Days count from Sunday as 0. The week starts on 8 March, the tenth Sunday of 2026, hence
    // Week 10 below.
    EXPECT_EQ(data.Get("parameter_event_start_day_of_week"), AnalyticsValue(0));
    EXPECT_EQ(data.Get("parameter_current_event_week"), AnalyticsValue(std::string("Week 10")));
    EXPECT_EQ(data.Get("parameter_objective_event_deals_available"),
              AnalyticsValue(manager->currentBlockerLevel() - manager->highestUnlockedLevel()));
}

// ---- restore links

TEST_F(HolidayHistoryTest, ARestoreLinkArchivesCompletedPastWeeksOnce) {
    // The running week starts on Sunday 8 March, so the past weeks are counted back from there.
    ASSERT_TRUE(Start(DateTime(2026, 3, 11, 9, 0, 0)));  // a Wednesday
    // A link without the holiday parameter is not meant for this manager and is turned down
    // silently. A bad number of weeks is turned down with an error, and that includes text such as
    // 2x that merely begins with a number.
    struct Refused {
        std::map<std::string, std::string> parameters;
        const char* error;
    } refused[] = {
        {{{"travel", "3"}}, nullptr},
        {{{"holiday", "three"}}, "Number of weeks to restore is not an integer"},
        {{{"holiday", "2x"}}, "Number of weeks to restore is not an integer"},
        {{{"holiday", "0"}}, "Restore weeks = 0."},
        {{{"holiday", "-2"}}, "Restore weeks = -2."},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.parameters.begin()->second);
        if (r.error) {
            ExpectErrors errors(r.error);
            EXPECT_FALSE(manager->HandleMultiRestoreParameters(r.parameters));
        } else {
            EXPECT_FALSE(manager->HandleMultiRestoreParameters(r.parameters));
        }
        // A refused link must leave the history untouched, so this is checked after each one.
        EXPECT_TRUE(Archives().empty());
    }
    ASSERT_TRUE(manager->HandleMultiRestoreParameters({{"holiday", "3"}}));
    auto archives = Archives();
    ASSERT_EQ(archives.size(), 3u);
    std::set<int> ids;
    for (const auto& archive : archives) {
        ids.insert(archive->eventDefinitionId());
        // A restored week counts as fully played, with all 50 levels done and therefore the last
        // badge.
        EXPECT_EQ(archive->eventProgress(), 50);
        EXPECT_EQ(archive->rewardsStatusTyped()->badgeStatus, Status::FifthBadge);
    }
    // The three Sundays before 8 March. The running week is not among them.
    EXPECT_EQ(ids, (std::set<int>{20260215, 20260222, 20260301}));
    // Using the link again still succeeds but adds nothing: the weeks are already archived, and a
    // record with the same progress does not replace them.
    EXPECT_TRUE(manager->HandleMultiRestoreParameters({{"holiday", "3"}}));
    EXPECT_EQ(Archives().size(), 3u);
}

TEST_F(HolidayHistoryTest, ARestoreStopsAtTheFeaturesFirstWeek) {
    // A Wednesday in the week that starts on 23 January 2022. Ten weeks are asked for, but only
    // three lie between the first holiday week and this one.
    ASSERT_TRUE(Start(DateTime(2022, 1, 26, 9, 0, 0)));
    EXPECT_TRUE(manager->HandleMultiRestoreParameters({{"holiday", "10"}}));
    // The weeks of 16, 9 and 2 January 2022; 26 December 2021 is before the feature.
    EXPECT_EQ(Archives().size(), 3u);
}

// With weeks turning over in the morning, the running week's last morning, before the refresh
// hour, is not past yet.
TEST_F(HolidayHistoryTest, ARestoreOnTheWeeksLastMorningLeavesTheRunningWeekAlone) {
    // Set before Start(), so that the week's own start and end are worked out with the morning
    // hour.
    manager->eventRefreshHour = 10;
    Shared<KivoHolidayEventInstance> week = Start(DateTime(2026, 3, 11, 9, 0, 0));
    ASSERT_TRUE(week);
    // An hour before the end is already Sunday by the calendar. Counting back from the date alone
    // would take the running week for a past one.
    const DateTime lastMorning = week->GetEventEndTime() - TimeSpan(1, 0, 0);
    clock->SetUtcNow(lastMorning);
    // Set together with the clock but without an update, so the running week stays as it was when
    // the restore is handled.
    manager->latestDateTimeEver = lastMorning;
    ASSERT_TRUE(manager->HandleMultiRestoreParameters({{"holiday", "1"}}));
    ASSERT_EQ(Archives().size(), 1u);
    // The single restored week starts exactly seven days before the running one, at the same
    // refresh hour.
    EXPECT_EQ(Archives()[0]->startTime(), week->GetEventStartTime().AddDays(-7));
}

// A sixth badge level has no tier of its own: the restored weeks carry the fifth and load again.
TEST_F(HolidayHistoryTest, ARestoreWithMoreBadgeLevelsThanTiersGivesTheFifthBadge) {
    // Six thresholds against five tiers. They must be in place before Start(), as the week takes
    // its badge levels from them.
    manager->dealsToBadgeStatus = {3, 13, 25, 40, 45, 50};
    {
        // The map's look of the week asks for the sixth level's tier.
        ExpectErrors errors("does not support 6 badges");
        ASSERT_EQ(Start(DateTime(2026, 3, 11, 9, 0, 0))->badgeLevels().size(), 6u);
        ASSERT_TRUE(manager->HandleMultiRestoreParameters({{"holiday", "2"}}));
    }
    // The trip through the store is the point here: an archive with a badge number past the last
    // tier is dropped on load, so a restored week carrying a 6 would vanish the next time the
    // history is read.
    KivoDictionaryStorage store;
    manager->holidayEventArchiveCollection()->SaveMyData(store);
    KivoHolidayEventArchiveCollection loaded;
    loaded.LoadMyData(store);
    ASSERT_EQ(loaded.GetEventArchivesTyped().size(), 2u);
    for (const auto& archive : loaded.GetEventArchivesTyped())
        EXPECT_EQ(archive->rewardsStatusTyped()->badgeStatus, Status::FifthBadge);
}

// ---- the weekly events' history

TEST_F(HolidayHistoryTest, TheWeeklyHistoryBecomesArchivesAndTheCurrentWeekCarriesOver) {
    // The history is read from a weekly manager in the scene, so one has to exist before the
    // migration is asked about.
    auto* weekly = Node::Create("Weekly")->AddComponent<KivoWeeklyEventsManager>();
    auto week = Start(DateTime(2026, 3, 10, 12, 0, 0));
    ASSERT_TRUE(week);
    // One unfinished holiday week, one completed travel week, and one that shares its Sunday with
    // the running holiday week. Each takes a different way through the migration.
    weekly->archives.weekArchives = {
        WeeklyWeek(DateTime(2026, 2, 15), 7, false, KivoWeeklyEventType::HOLIDAY, 1),
        WeeklyWeek(DateTime(2026, 2, 22), 10, true, KivoWeeklyEventType::TRAVEL, 3),
        WeeklyWeek(DateTime(2026, 3, 8), 4, false, KivoWeeklyEventType::HOLIDAY, 2),
    };
    ASSERT_TRUE(manager->NeedsToMigrateDataFromWeeklyEvents());
    // Switched on so that the migration can be seen to switch them off: a user who has won weekly
    // deals has no need of them.
    manager->tutorialsAreActive = true;
    manager->MigrateDataFromWeeklyEvents();
    EXPECT_TRUE(manager->hasMigratedFromWeeklyEvents);
    EXPECT_FALSE(manager->tutorialsAreActive);
    auto archives = Archives();
    // Two archives from three weeks, because the one starting on 8 March goes into the running
    // week and not into the history.
    ASSERT_EQ(archives.size(), 2u);
    EXPECT_EQ(archives[0]->eventDefinitionId(), 20260215);
    EXPECT_EQ(archives[0]->eventProgress(), 7);
    EXPECT_FALSE(archives[0]->rewardsStatusTyped()->useLegacyTravelBadge);
    // The weekly record has just 10 deals but is marked as completed, so it becomes the full 50
    // levels of a holiday week. The unfinished one keeps its count of 7.
    EXPECT_EQ(archives[1]->eventProgress(), 50);
    // The badge keeps its tier but is marked for the older travel look, which the holiday week
    // above it does not need.
    EXPECT_TRUE(archives[1]->rewardsStatusTyped()->useLegacyTravelBadge);
    EXPECT_EQ(archives[1]->rewardsStatusTyped()->badgeStatus, Status::ThirdBadge);
    // This week's weekly progress is the holiday week's now.
    EXPECT_EQ(week->GetEventProgress(), 4);
    EXPECT_TRUE(week->HasSeenEventStartedPopup());
    EXPECT_TRUE(week->HasEventBeenAttempted());
    EXPECT_EQ(week->rewardsStatus()->badgeStatus, Status::SecondBadge);
    EXPECT_FALSE(manager->CanShowNewEventPrompt());
    ASSERT_TRUE(manager->currentDealObjective);
    // The deal in play is chosen again for the progress carried over: four deals are done, so the
    // objective at index 4 comes next.
    EXPECT_EQ(manager->currentDealObjective->dealNumber, manager->GetDealObjective(4)->dealNumber);
    // Once only.
    weekly->archives.weekArchives.push_back(
        WeeklyWeek(DateTime(2026, 1, 4), 3, false, KivoWeeklyEventType::HOLIDAY, 0));
    // The flag decides this, not the content of the weekly history, so a week added later is
    // ignored and a second call changes nothing.
    EXPECT_FALSE(manager->NeedsToMigrateDataFromWeeklyEvents());
    manager->MigrateDataFromWeeklyEvents();
    EXPECT_EQ(Archives().size(), 2u);
}

TEST_F(HolidayHistoryTest, AUserWhoNeverWonAWeeklyDealKeepsTheTutorials) {
    auto* weekly = Node::Create("Weekly")->AddComponent<KivoWeeklyEventsManager>();
    ASSERT_TRUE(Start(DateTime(2026, 3, 10, 12, 0, 0)));
    // A week in which no deal was won. It still becomes an archive, but it does not show that the
    // user knows the game, so the tutorials stay on.
    weekly->archives.weekArchives = {WeeklyWeek(DateTime(2026, 2, 15), 0, false, KivoWeeklyEventType::HOLIDAY, 0)};
    manager->tutorialsAreActive = true;
    manager->MigrateDataFromWeeklyEvents();
    EXPECT_TRUE(manager->tutorialsAreActive);
    EXPECT_EQ(Archives().size(), 1u);
}

TEST_F(HolidayHistoryTest, AFailedMigrationIsRetriedAndTheStartUpGoesOn) {
    Node::Create("Weekly")->AddComponent<KivoWeeklyEventsManager>();
    // Clears the fixture's manager away, as there may be one holiday manager at a time. The weekly
    // manager goes with it and is made again below, and the clock is pinned again after the static
    // reset.
    SceneManager::instance().Reset();
    StaticReset::RunAll();
    Clock::Set(clock);
    Node::Create("Weekly")->AddComponent<KivoWeeklyEventsManager>();
    auto* failing = Make<FailingMigrationManager>();
    // Kept in the fixture's pointer as well, since the manager it held before is gone with the
    // scene.
    manager = failing;
    clock->SetUtcNow(DateTime(2026, 3, 10, 12, 0, 0));
    failing->latestDateTimeEver = DateTime(2026, 3, 10, 12, 0, 0);
    {
        ExpectErrors errors("weekly archive unreadable");
        // The exception must be caught and logged inside this call. If it came out, the later
        // start-up steps would be skipped and the user would have no map.
        failing->DoFirstUpdate();
    }
    EXPECT_FALSE(failing->hasMigratedFromWeeklyEvents);
    EXPECT_TRUE(failing->NeedsToMigrateDataFromWeeklyEvents());
    // The steps after the migration ran: the map has its configuration.
    ASSERT_TRUE(failing->activeEvent());
    EXPECT_TRUE(failing->sagaMapConfigData);
    KivoDictionaryStorage store;
    failing->SaveMyData(store);
    // The default given is true, so the check passes only if the key was really written as false.
    // A missing key would fail it.
    EXPECT_FALSE(store.GetBool(Manager::HAS_MIGRATED_KEY, true));
}

// The hours come from the remote settings when there are any, and otherwise from the built-in
// default.
TEST_F(HolidayHistoryTest, ABlockerLastsTheRemoteHoursButNeverLessThanOne) {
    auto* game = Node::Create("Game")->AddComponent<SettingsGameManager>();
    auto remote = MakeShared<SetRemoteValues>();
    game->firebaseRemoteConfig = remote;
    const DateTime now(2026, 3, 10, 12, 0, 0);
    manager->latestDateTimeEver = now;
    // No remote value is set yet, so the default applies even though a remote configuration is
    // present.
    EXPECT_EQ(manager->GetNextUnblockTime(), now.AddHours(Manager::DEFAULT_CONFIG_BLOCKER_DURATION));
    // Pairs of the remote value and the hours that result. Zero and negative values are raised to
    // 1, since they would unlock the blocker at once or in the past.
    const std::pair<int, int> cases[] = {{0, 1}, {-5, 1}, {1, 1}, {30, 30}};
    for (auto [value, hours] : cases) {
        remote->ints[Manager::CONFIG_BLOCKER_DURATION_KEY] = value;
        EXPECT_EQ(manager->GetNextUnblockTime(), now.AddHours(hours)) << value;
    }
}

TEST_F(HolidayHistoryTest, ABlockerLastsItsRealHoursOverASummerTimeChange) {
    ExpectTwelveHourBlockerLastsItsRealHours(*manager);
    // Puts the fixture's pinned clock back after the helper has run.
    Clock::Set(clock);
}

// Dealing a holiday level clears the ignored-events count, which shows whether a tap led to a deal.
TEST_F(HolidayHistoryTest, OnlyTheHighestUnlockedNodeAnswersATap) {
    auto week = Start(DateTime(2026, 3, 10, 12, 0, 0));
    ASSERT_TRUE(week);
    week->HandleEventStarted(30, {3, 13, 25}, {5, 17}, {}, KivoSagaMapBlockerDefinition(5, {}, {}));
    manager->OnDealComplete();
    manager->OnDealComplete();
    // Two wins unlock level 3, which makes it the next level to play.
    ASSERT_EQ(manager->highestUnlockedLevel(), 3);
    // Two levels already won, the one just past the unlocked level and the last of the week. A tap
    // on any of them must do nothing.
    for (int level : {1, 2, 4, 30}) {
        // Raised to 1 first, so that a deal would show as a fall back to 0. The reset at the end
        // of the loop gives the next level the same starting point.
        manager->eventPopupSuppression().IncrementEventIgnoredCounter();
        manager->OnSagaMapNodeClicked(level);
        EXPECT_EQ(manager->eventPopupSuppression().eventIgnoredCounter(), 1) << level;
        manager->eventPopupSuppression().ResetEventIgnoredCounter();
    }
    manager->eventPopupSuppression().IncrementEventIgnoredCounter();
    manager->OnSagaMapNodeClicked(3);
    EXPECT_EQ(manager->eventPopupSuppression().eventIgnoredCounter(), 0);
}

// A user new to the week goes straight into the first deal, while one who has tried it sees the
// map first. The ignored count shows which way was taken.
TEST_F(HolidayHistoryTest, ChoosingAnUnattemptedWeekInTheHubDealsWithoutTheMap) {
    auto week = Start(DateTime(2026, 3, 10, 12, 0, 0));
    ASSERT_TRUE(week);
    ASSERT_FALSE(week->HasEventBeenAttempted());
    // The fixture's weeks have no names for the analytics.
    ExpectErrors unnamed("There was no translation for 0");
    manager->eventPopupSuppression().IncrementEventIgnoredCounter();
    manager->HandleEventSelected(week);
    EXPECT_EQ(manager->eventPopupSuppression().eventIgnoredCounter(), 0);
    // Checks that no map was opened, which the ignored count by itself would not tell.
    EXPECT_FALSE(manager->sagaMapUIController());
    // An attempted week opens its map instead, which deals nothing.
    week->MarkEventAttempted();
    manager->eventPopupSuppression().IncrementEventIgnoredCounter();
    manager->HandleEventSelected(week);
    EXPECT_EQ(manager->eventPopupSuppression().eventIgnoredCounter(), 1);
}

// The hub's choice is reported with every value as text.
TEST_F(HolidayHistoryTest, ChoosingAWeekInTheHubReportsTextValues) {
    DesktopPlugins::Install();
    Node* node = Node::Create("Analytics");
    auto* analytics = node->AddComponent<KivoAnalyticsManager>();
    auto* td = node->AddComponent<TreasureDataManager>();
    td->treasureDataAPIKey = "test";
    analytics->treasureDataManager = Ref<TreasureDataManager>(td);
    QNESManager::instance().Initialize("corvane", true);
    analytics->DoFirstUpdate();
    // Runs the work that the start-up has queued for the main thread, before the capture of the
    // log begins.
    MainThread::RunPending();
    DesktopAnalyticsLog::CaptureForTests(true);
    auto week = Start(DateTime(2026, 3, 10, 12, 0, 0));
    ASSERT_TRUE(week);
    week->MarkEventAttempted();
    ExpectErrors unnamed("There was no translation for 0");
    manager->HandleEventSelected(week);
    // Events wait in a queue, so they have to be sent before the log can show them.
    analytics->SendQueuedEvents();
    JsonValue chosen;
    // The log has one JSON object on each line. The last line with the wanted event is kept, and
    // if there is none, the object check below fails and prints the whole log.
    for (auto& text : Str::Split(DesktopAnalyticsLog::captured(), '\n', Str::SplitOptions::RemoveEmpty)) {
        const JsonValue line = JsonValue::Parse(text);
        if (line["event"].AsString() == "ClickedEventHubPlayCurrentEvent") chosen = line["parameters"];
    }
    DesktopAnalyticsLog::CaptureForTests(false);
    ASSERT_TRUE(chosen.isObject()) << DesktopAnalyticsLog::captured();
    // No deal has been won, so the next is number 1. There is no ad manager in this scene and so
    // no blocker, which leaves all 50 levels available.
    const std::pair<const char*, const char*> expected[] = {{"parameter_current_event_type", "HolidayEvent"},
                                                            {"parameter_current_event_week", "Week 10"},
                                                            {"parameter_objective_event_deal_number", "1"},
                                                            {"parameter_objective_event_deals_available", "50"},
                                                            {"parameter_event_start_day_of_week", "0"}};
    for (auto [key, value] : expected) {
        // The type is checked as well as the text, because a number 1 and the text 1 are different
        // values to whoever reads the event.
        EXPECT_TRUE(chosen[key].isString()) << key;
        EXPECT_EQ(chosen[key].AsString(), value) << key;
    }
    // The week's player columns that count go out as numbers.
    for (const char* key :
         {"stat_holiday_badges", "stat_total_holiday_event_deals_completed", "stat_total_holiday_events_completed"})
        EXPECT_TRUE(chosen[key].isInteger()) << key;
}

// Once the install is a month old the start-up only announces new weeks.
TEST_F(HolidayHistoryTest, WithReducedPopupsTheStartUpOnlyAnnouncesANewWeek) {
    auto* game = Node::Create("Game")->AddComponent<SettingsGameManager>();
    game->settings->eventsEnabled = true;
    game->isExistingUser = true;
    Node::Create("Events")->AddComponent<KivoEventsHubManager>();
    auto ended = Start(DateTime(2026, 3, 10, 12, 0, 0));
    ASSERT_TRUE(ended);
    ended->MarkEventAttempted();
    // The second start ends the first week and opens the next, so there is both an ended week and
    // a new one to tell about.
    auto week = Start(DateTime(2026, 3, 15, 0, 0, 1));
    ASSERT_TRUE(week);
    ASSERT_EQ(manager->expiredEvent(), ended);
    ExpectErrors unnamed("There was no translation for 0");

    // The install is six weeks old on 15 March, so the reduced popups apply: the new week is
    // announced and the ended one is passed over.
    game->freshInstallDateTime = DateTime(2026, 2, 1);
    EXPECT_TRUE(manager->AttemptToShowStartupPrompt());
    EXPECT_TRUE(week->HasSeenEventStartedPopup());
    EXPECT_FALSE(ended->HasSeenEventEndedPopup());
    // Attempted and ending within the day: still nothing, the ending-soon prompt is off.
    week->MarkEventAttempted();
    // An hour before the end, in an attempted week, the ending-soon prompt would normally be due.
    // That makes the silence below a result of the reduced popups.
    clock->SetUtcNow(week->GetEventEndTime() - TimeSpan(1, 0, 0));
    EXPECT_FALSE(manager->AttemptToShowStartupPrompt());
    EXPECT_FALSE(ended->HasSeenEventEndedPopup());
    EXPECT_FALSE(week->HasSeenEventEndingSoonPopup());

    // A newer install: the ended week is told first, then the ending one.
    game->freshInstallDateTime = DateTime(2026, 3, 10);
    // One prompt for each call. The ended week comes first and the ending one has to wait for the
    // next call, so the two do not open on top of each other.
    EXPECT_TRUE(manager->AttemptToShowStartupPrompt());
    EXPECT_TRUE(ended->HasSeenEventEndedPopup());
    EXPECT_FALSE(week->HasSeenEventEndingSoonPopup());
    EXPECT_TRUE(manager->AttemptToShowStartupPrompt());
    EXPECT_TRUE(week->HasSeenEventEndingSoonPopup());
}

// The ad stack here was never started, so each video asked for is told by that error.
TEST_F(HolidayHistoryTest, ASecondPlayTapWhileTheVideoShowsAsksForNoOther) {
    // Kept as a pointer because the test later sets by hand whether a video is showing.
    auto* ads = Node::Create("Ads")->AddComponent<VideoAds>();
    // Stands in for a working network, so that the result does not depend on the machine that runs
    // the test.
    Application::setInternetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    auto week = Start(DateTime(2026, 3, 10, 12, 0, 0));
    ASSERT_TRUE(week);
    week->HandleEventStarted(30, {3, 13, 25}, {5, 17}, {}, KivoSagaMapBlockerDefinition(5, {}, {}));
    manager->sagaMapConfigData = manager->CreateSagaMapConfigData();
    for (int i = 0; i < 5; ++i) manager->OnDealComplete();
    // The video is asked for only at a blocked level, so the rest of the test would prove nothing
    // without this.
    ASSERT_TRUE(manager->GetBlockerDefinitionForCurrentEvent().IsLevelBlocked(manager->highestUnlockedLevel()));
    {
        // Each request for a video logs this one error, so its count is the number of requests. It
        // runs on through the block: 1, still 1, then 2 and 3.
        ExpectErrors asked("InitializeAds() must be called first.");
        manager->isWatchingBlockerRVFirstTime = true;  // as the map sets it when shown
        manager->PlayNextLevelOnSagaMap(false);
        EXPECT_EQ(asked.count(), 1);
        // Makes the video look as if it had just opened. The tap that follows must not ask again,
        // and the count stays at 1.
        ads->isShowingAd = true;
        ads->lastTimeAdShown = KivoDateTime::UtcNow();
        manager->PlayNextLevelOnSagaMap(false);
        EXPECT_EQ(asked.count(), 1);
        // The first tap after the map is shown again is always answered.
        manager->isWatchingBlockerRVFirstTime = true;
        manager->PlayNextLevelOnSagaMap(false);
        EXPECT_EQ(asked.count(), 2);
        // Once the video is over, a tap asks again.
        ads->isShowingAd = false;
        manager->PlayNextLevelOnSagaMap(false);
        EXPECT_EQ(asked.count(), 3);
    }
}

}  // namespace

// These stand outside the unnamed namespace, whose classes can still be named here because they
// belong to the same source file.
REFLECT(VideoAds) {}
REFLECT(FailingMigrationManager) {}
REFLECT(PlayingManager) {}
REFLECT(SettingsGameManager) {}
