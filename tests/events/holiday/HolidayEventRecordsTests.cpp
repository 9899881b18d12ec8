/*
 * Checks how holiday week and archive records behave when saved to a key-value store and loaded
 * back, and how a week's definition and assets answer for colours and pictures. The fixture pins
 * the clock and holds one definition; Week() builds an instance on it, and Loaded() reads one back
 * from a store, finding the definition again by its id. The storage tests save good data, edit
 * single keys and load the result, so they depend on the exact key names and text forms written by
 * the save. Bad level text falls back or is skipped, a bad number in a week throws, and a bad
 * archive record is dropped.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/DataAsset.h"
#include "events/holiday/KivoHolidayEventArchive.h"
#include "events/holiday/KivoHolidayEventBadgeRewardDefinition.h"
#include "events/holiday/KivoHolidayEventDefinition.h"
#include "events/holiday/KivoHolidayEventInstance.h"
#include "events/holiday/KivoHolidayEventsSagaMapBadgeNodeConfig.h"
#include "support/Testing.h"

namespace {

using Levels = std::vector<int32_t>;
using Status = KivoHolidayEventBadgeStatus;

// A Tuesday inside the week that Week() builds, which runs from Sunday 8 March to Sunday 15 March
// 2026.
const DateTime kNow(2026, 3, 10, 12, 0, 0);
// The prefix is joined to the field name with nothing between them, so the node count is stored
// under HolidayEventsActive_0NumberOfNodes.
const std::string kActive = "HolidayEventsActive_0";

class HolidayRecordsTest : public ::testing::Test {
  protected:
    // The static reset comes first, so the pinned clock and the new definition are put in place on
    // top of a fresh state. The definition has no map theme and no assets until a test gives it
    // some.
    void SetUp() override {
        StaticReset::RunAll();
        Clock::Set(std::make_shared<ManualClock>(kNow));
        definition = DataAsset::Create<KivoHolidayEventDefinition>();
        definition->_definitionId = 20260308;
    }
    void TearDown() override { Clock::Set(nullptr); }

    // The week is tied to the fixture's one definition object, so a test that wants weeks of
    // different ids changes _definitionId before it calls this.
    Shared<KivoHolidayEventInstance> Week(int progress = 0) {
        auto week = MakeShared<KivoHolidayEventInstance>(definition);
        week->SetEventStartTime(DateTime(2026, 3, 8));
        week->SetEventEndTime(DateTime(2026, 3, 15));
        week->SetEventProgress(progress);
        return week;
    }
    // Builds the week from a lookup instead of a definition, since the definition has to be found
    // from the stored id. An id other than the fixture's gives null. The lambda captures the
    // fixture and reads the id when it is called, so the instance must not outlive the test.
    Shared<KivoHolidayEventInstance> Loaded(KivoDictionaryStorage& store, const std::string& prefix = kActive) {
        auto week = MakeShared<KivoHolidayEventInstance>(KivoHolidayEventInstance::TypedLookup::Unowned([this](int id) {
            return id == definition->definitionId() ? definition : Shared<KivoHolidayEventDefinition>();
        }));
        store.LoadMyDataWithPrefix(*week, prefix);
        return week;
    }

    Shared<KivoHolidayEventDefinition> definition;
};

// Each field gets a value that differs from a new week's, such as 30 nodes instead of 50, so a
// field that is not saved or not loaded shows up as its default.
TEST_F(HolidayRecordsTest, AWeekRoundTripsItsLayoutFlagsBlockerAndBadgeUnderTheHolidayPrefix) {
    auto week = Week(7);
    EXPECT_EQ(week->GetNumberOfLevelsInEvent(), 50);
    EXPECT_EQ(week->badgeLevels(), (Levels{3, 13, 25, 40, 50}));
    EXPECT_EQ(week->decorationLevels(), (Levels{5, 17, 27, 38, 47}));
    KivoSagaMapBlockerDefinition blocker(6, BlockerExclusionMode::NextLevel, {{10, 12}});
    blocker.SetBlockerState(KivoSagaMapBlockerDefinition::BlockerState::InProgress);
    blocker.SetBlockerUnblockTime(kNow + TimeSpan::FromHours(12));
    week->HandleEventStarted(30, {4, 14, 30}, {8}, {9, 14, 20}, blocker);
    week->MarkEventEndingSoonPopupSeen();
    week->MarkEventStartedPopupSeen();
    week->MarkHasShownSignOfDisengagement();
    week->rewardsStatus()->badgeStatus = Status::SecondBadge;
    week->rewardsStatus()->newlyEarnedBadge = true;
    week->rewardsStatus()->earnedDate = kNow;

    KivoDictionaryStorage store;
    store.SaveMyDataWithPrefix(*week, kActive);
    // These checks fix the stored form itself, not just the round trip: lists are comma-separated
    // text, and the badge is the number of its tier, so SecondBadge is 2. Renaming a key would
    // still round trip but would lose the data already saved under the old name.
    EXPECT_EQ(store.GetInt(kActive + "NumberOfNodes", 0), 30);
    EXPECT_EQ(store.GetString(kActive + "BadgeLevels", ""), "4,14,30");
    EXPECT_EQ(store.GetString(kActive + "ChallengeLevels", ""), "9,14,20");
    EXPECT_EQ(store.GetInt(kActive + "Reward_BadgeStatus", 0), 2);
    EXPECT_EQ(store.GetInt(kActive + "BlockerDistance", 0), 6);

    auto loaded = Loaded(store);
    // The cast turns the fixture's pointer into the interface type that GetDefinition() returns,
    // so the same object is compared through the same base.
    EXPECT_EQ(loaded->GetDefinition().get(), static_cast<KivoIEventDefinition*>(definition.get()));
    EXPECT_EQ(loaded->numberOfNodes(), 30);
    EXPECT_EQ(loaded->GetEventProgress(), 7);
    EXPECT_EQ(loaded->badgeLevels(), (Levels{4, 14, 30}));
    EXPECT_EQ(loaded->decorationLevels(), (Levels{8}));
    // Level 14 is a badge level too, and it is still in this list. challengeLevels() gives the
    // levels as stored, while GetChallengeLevels() leaves out the overlapping ones.
    EXPECT_EQ(loaded->challengeLevels(), (Levels{9, 14, 20}));
    EXPECT_TRUE(loaded->HasSeenEventStartedPopup());
    EXPECT_TRUE(loaded->HasSeenEventEndingSoonPopup());
    // This popup was not marked above, so the check catches a load that sets all the seen flags
    // together.
    EXPECT_FALSE(loaded->HasSeenEventEndedPopup());
    EXPECT_TRUE(loaded->HasUserShownSignOfDisengagement());
    EXPECT_EQ(loaded->blockerDefinition().blockerLevelsDistance, 6);
    EXPECT_EQ(loaded->blockerDefinition().blockerExclusionMode, BlockerExclusionMode::NextLevel);
    EXPECT_EQ(loaded->blockerDefinition().blockerTimerState(), KivoSagaMapBlockerDefinition::BlockerState::InProgress);
    EXPECT_EQ(loaded->blockerDefinition().blockerUnblockTime(), kNow + TimeSpan::FromHours(12));
    auto reward = loaded->rewardsStatus();
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->badgeStatus, Status::SecondBadge);
    EXPECT_EQ(reward->GetCurrentRewardStatusValue(), 2);
    EXPECT_TRUE(reward->IsNewlyEarned());
    EXPECT_EQ(reward->GetRewardEarnedDateTime(), kNow);

    // A second week under its own index keeps its own blocker.
    auto other = Week();
    store.SaveMyDataWithPrefix(*other, "HolidayEventsExpired_0");
    auto otherLoaded = Loaded(store, "HolidayEventsExpired_0");
    EXPECT_EQ(otherLoaded->blockerDefinition().blockerTimerState(),
              KivoSagaMapBlockerDefinition::BlockerState::NotStarted);
    // The first week is checked again after the second was loaded: a blocker shared between
    // instances would now read NotStarted here.
    EXPECT_EQ(loaded->blockerDefinition().blockerTimerState(), KivoSagaMapBlockerDefinition::BlockerState::InProgress);
}

// Each case saves a plain week, changes its stored text and loads it. Missing or empty badge and
// decoration text gives the default layout, while missing challenge text gives no challenge
// levels.
TEST_F(HolidayRecordsTest, StoredLevelTextsLoadByTheirOwnRules) {
    // The three lists are what the loaded week must hold after the edit. A null error means that
    // the load is expected to log nothing.
    struct Case {
        const char* what;
        std::function<void(KivoDictionaryStorage&)> edit;
        Levels badges, decorations, challenges;
        const char* error;
    } cases[] = {
        {"no challenge levels save as empty", [](auto&) {}, {3, 13, 25, 40, 50}, {5, 17, 27, 38, 47}, {}, nullptr},
        {"a missing challenge key",
         [](auto& s) { s.DeleteKey(kActive + "ChallengeLevels"); },
         {3, 13, 25, 40, 50},
         {5, 17, 27, 38, 47},
         {},
         nullptr},
        {"a part that is not a number",
         [](auto& s) { s.SetString(kActive + "BadgeLevels", "3,x,25"); },
         {3, 25},
         {5, 17, 27, 38, 47},
         {},
         "Failed to parse level number x"},
        {"empty decoration text beside badge text",
         [](auto& s) {
             // Both texts are changed so that the two rules can be told apart: the badges take 2
             // and 9 from the store, while the empty decoration text falls back to 5, 17, 27, 38,
             // 47 on its own.
             s.SetString(kActive + "BadgeLevels", "2,9");
             s.SetString(kActive + "DecorationLevels", "");
         },
         {2, 9},
         {5, 17, 27, 38, 47},
         {},
         nullptr},
        {"missing badge text",
         [](auto& s) { s.DeleteKey(kActive + "BadgeLevels"); },
         {3, 13, 25, 40, 50},
         {5, 17, 27, 38, 47},
         {},
         nullptr},
        {"challenge text",
         [](auto& s) { s.SetString(kActive + "ChallengeLevels", "7,-2,12"); },
         {3, 13, 25, 40, 50},
         {5, 17, 27, 38, 47},
         {7, -2, 12},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KivoDictionaryStorage store;
        store.SaveMyDataWithPrefix(*Week(), kActive);
        // A week without challenge levels stores the word "empty", not an empty text, and the load
        // has to turn that word back into an empty list without reporting a bad number.
        EXPECT_EQ(store.GetString(kActive + "ChallengeLevels", ""), "empty");
        EXPECT_EQ(store.GetString(kActive + "BadgeLevels", ""), "3,13,25,40,50");
        c.edit(store);
        // The optional lets the error expectation exist for some cases only, while keeping it
        // alive until the end of the loop body, past the load that logs the error.
        std::optional<ExpectErrors> errors;
        if (c.error) errors.emplace(c.error);
        auto loaded = Loaded(store);
        EXPECT_EQ(loaded->badgeLevels(), c.badges);
        EXPECT_EQ(loaded->decorationLevels(), c.decorations);
        EXPECT_EQ(loaded->challengeLevels(), c.challenges);
    }
}

// Badge and decoration levels win over challenge levels when they collide. The collision is found
// when the levels are asked for, and HandleEventStarted() accepts the list as it is.
TEST_F(HolidayRecordsTest, ABadgeOrDecorationLevelIsNeverAChallengeLevel) {
    auto week = Week();
    // Of the challenge levels, 13 is also a badge level and 5 a decoration level, which leaves 2
    // and 30 as the usable ones.
    week->HandleEventStarted(50, {3, 13}, {5}, {2, 13, 5, 30}, {});
    {
        // The texts must match the logged messages letter by letter, spelling included. The inner
        // block ends the expectation before the checks on levels 30 and 31, which overlap nothing.
        ExpectErrors errors{"Challenge level at Level 13 is set ot overlap a Badge node",
                            "Challenge level at Level 5 is set to overlap a Decoration node"};
        EXPECT_FALSE(week->IsChallengeLevel(13));
        EXPECT_FALSE(week->IsChallengeLevel(5));
        EXPECT_EQ(week->GetChallengeLevels(), (Levels{2, 30}));
    }
    EXPECT_TRUE(week->IsChallengeLevel(30));
    EXPECT_FALSE(week->IsChallengeLevel(31));
    week->DisableChallengeLevels();
    EXPECT_FALSE(week->IsChallengeLevel(30));
    EXPECT_TRUE(week->challengeLevels().empty());
}

// A collection keeps one record for each definition id. A record replaces the kept one only with
// more progress: after 20, another 20 and a 19 are refused and 21 is taken.
TEST_F(HolidayRecordsTest, ArchivesKeepTheRecordWithStrictlyMoreProgressAndRoundTrip) {
    KivoHolidayEventArchiveCollection archives;
    // The collection creates the record but does not hold it until AddOrUpdateEventArchive()
    // accepts it: five records are made in this test and two are stored.
    auto Record = [&](int progress) {
        auto record = archives.CreatEventArchive();
        record->SetDataTyped(*Week(progress));
        return record;
    };
    auto first = Record(20);
    EXPECT_EQ(first->eventProgress(), 20);
    EXPECT_TRUE(archives.AddOrUpdateEventArchive(first));
    EXPECT_FALSE(archives.AddOrUpdateEventArchive(Record(20)));
    // Compares pointers, as a replaced record with the same progress of 20 would look equal by
    // value.
    EXPECT_EQ(archives.GetEventArchivesTyped()[0], first);
    EXPECT_FALSE(archives.AddOrUpdateEventArchive(Record(19)));
    auto better = Record(21);
    EXPECT_TRUE(archives.AddOrUpdateEventArchive(better));
    EXPECT_EQ(archives.GetEventArchivesTyped()[0], better);
    // Set after the record was added: the collection holds this same object, so the save below
    // writes the third tier.
    better->rewardsStatusTyped()->badgeStatus = Status::ThirdBadge;

    // A new id on the shared definition makes the next record a different week, so it is added
    // beside the first instead of competing with it. The totals then add up to 21 + 4 = 25.
    definition->_definitionId = 20260315;
    auto second = Record(4);
    archives.AddOrUpdateEventArchive(second);
    EXPECT_EQ(archives.GetNumDealsCompleted(), 25);

    KivoDictionaryStorage store;
    archives.SaveMyData(store);
    EXPECT_EQ(store.GetInt("HolidayEventsNumArchives", 0), 2);
    EXPECT_EQ(store.GetInt("HolidayEventsArchive_0EventProgress", 0), 21);
    // The archive's badge key has the part Rewards_, while the active week's has Reward_. The two
    // must not be unified, or one of them would stop finding its stored badge.
    EXPECT_EQ(store.GetInt("HolidayEventsArchive_0Rewards_BadgeStatus", 0), 3);
    KivoHolidayEventArchiveCollection loaded;
    loaded.LoadMyData(store);
    ASSERT_EQ(loaded.GetEventArchivesTyped().size(), 2u);
    EXPECT_EQ(loaded.GetNumDealsCompleted(), 25);
    EXPECT_EQ(loaded.GetEventArchivesTyped()[0]->rewardsStatusTyped()->badgeStatus, Status::ThirdBadge);
    EXPECT_EQ(loaded.GetEventArchivesTyped()[1]->eventDefinitionId(), 20260315);
    // Counts weeks with a badge, not tiers: the third badge of the first week is one reward, and
    // the second week has none.
    EXPECT_EQ(loaded.GetNumRewardsEarned(), 1);
}

// Three good records are stored under the indexes 0, 1 and 2 with the ids 1, 2 and 3. Damage to
// one of them must leave the others loaded and in order.
TEST_F(HolidayRecordsTest, ADamagedArchiveRecordCostsOnlyItself) {
    KivoHolidayEventArchiveCollection archives;
    for (int id : {1, 2, 3}) {
        // The records keep the id they were filled with, so changing the shared definition in the
        // next round does not touch those already added.
        definition->_definitionId = id;
        auto record = archives.CreatEventArchive();
        record->SetDataTyped(*Week(id));
        archives.AddOrUpdateEventArchive(record);
    }
    // The ids are those of the records that survive. The index in a damaged key is one less than
    // the id: damage to HolidayEventsArchive_1 removes id 2 and leaves 1 and 3.
    struct Case {
        const char* what;
        std::function<void(KivoDictionaryStorage&)> damage;
        std::vector<int> ids;
    } cases[] = {
        {"a missing field", [](auto& s) { s.DeleteKey("HolidayEventsArchive_1EndTime"); }, {1, 3}},
        {"a negative progress", [](auto& s) { s.SetInt("HolidayEventsArchive_0EventProgress", -4); }, {2, 3}},
        {"a badge past the last tier",
         [](auto& s) { s.SetInt("HolidayEventsArchive_2Rewards_BadgeStatus", 6); },
         {1, 2}},
        {"a negative badge", [](auto& s) { s.SetInt("HolidayEventsArchive_1Rewards_BadgeStatus", -1); }, {1, 3}},
        {"a negative count", [](auto& s) { s.SetInt("HolidayEventsNumArchives", -1); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KivoDictionaryStorage store;
        archives.SaveMyData(store);
        c.damage(store);
        KivoHolidayEventArchiveCollection loaded;
        {
            ExpectErrors errors{""};
            loaded.LoadMyData(store);
        }
        std::vector<int> ids;
        for (auto& r : loaded.GetEventArchivesTyped()) ids.push_back(r->eventDefinitionId());
        EXPECT_EQ(ids, c.ids);
    }
}

// Unlike an archive record, which is skipped, an active week with an impossible number stops its
// own load with a FormatException, so the caller has to handle it.
TEST_F(HolidayRecordsTest, ADamagedWeekFailsItsLoadInsteadOfLoadingNonsense) {
    // The first element names std::pair, and the type deduced from it lets the others be written
    // as bare braces.
    for (auto [key, value] : {std::pair{"NumberOfNodes", -3}, {"EventProgress", -1}, {"Reward_BadgeStatus", 9}}) {
        SCOPED_TRACE(key);
        KivoDictionaryStorage store;
        store.SaveMyDataWithPrefix(*Week(3), kActive);
        store.SetInt(kActive + key, value);
        EXPECT_THROW(Loaded(store), FormatException);
    }
}

// The theme and the pictures are worked out from what the definition holds when they are asked
// for, so the test fills it step by step and asks again after each change.
TEST_F(HolidayRecordsTest, TheHubThemeAndBadgePicturesFollowTheWeeksContent) {
    // With no map theme the hub theme still exists and has a Simple background. Once a map theme
    // is set, its colours are taken over and the background becomes Tiled.
    EXPECT_EQ(definition->GetEventHubTheme()->backgroundImageSettings.backgroundImageType, ImageType::Simple);
    definition->mapTheme = DataAsset::Create<KivoHolidayEventMapTheme>();
    definition->mapTheme->mapBackgroundColor = Color{0.2f, 0.3f, 0.4f, 1};
    definition->mapTheme->subheaderColor = Color{0.5f, 0.6f, 0.7f, 1};
    const KivoEventHubWidgetThemeDefinition* theme = definition->GetEventHubTheme();
    EXPECT_EQ(theme->headerColor, (Color{0.2f, 0.3f, 0.4f, 1}));
    EXPECT_EQ(theme->footerColor, (Color{0.5f, 0.6f, 0.7f, 1}));
    EXPECT_EQ(theme->backgroundImageSettings.backgroundImageType, ImageType::Tiled);
    EXPECT_EQ(definition->mapTheme->decorationNodeCenterColor, (Color{1, 1, 1, 1}));
    EXPECT_EQ(definition->mapTheme->nodeChallengeBaseColor, (Color{0, 0, 0, 0}));

    auto assets = DataAsset::Create<KivoHolidayEventAssets>();
    definition->_holidayEventAssets = assets;
    auto colour = MakeShared<Sprite>();
    auto grey = MakeShared<Sprite>();
    auto shadow = MakeShared<Sprite>();
    assets->badgeResource.asset = colour;
    assets->_eventHubIconShadow = shadow;
    // Without a grey picture every tier shows the coloured badge.
    EXPECT_EQ(assets->GetBadgeSpriteForStatus(1), colour);
    assets->grayscaleBadgeResourceDefinition._assetBundleName = "holiday";
    assets->grayscaleBadgeResourceDefinition._resourceName = "badge_grey";
    assets->grayscaleBadgeResource.asset = grey;
    // With a grey picture set, the second tier shows it while the third and fourth show the
    // coloured badge.
    EXPECT_EQ(assets->GetBadgeSpriteForStatus(2), grey);
    EXPECT_EQ(assets->GetBadgeSpriteForStatus(3), colour);
    EXPECT_EQ(assets->eventHubLockedOverlay(), shadow);
    EXPECT_FALSE(assets->eventHubIconBarEmptyIcon());
    EXPECT_THROW(assets->GetEventHubBarIcon(0), NotImplementedException);

    KivoHolidayEventRewardsStatus record;
    record.badgeStatus = Status::FourthBadge;
    const KivoIEventBadgeRewardDefinition* badge = definition->rewards()->badgeReward();
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->GetBadgeSprite(*definition, &record), colour);
    // A null record is allowed and gives no picture, while the colour asked for without a record
    // is still plain white.
    EXPECT_FALSE(badge->GetBadgeSprite(*definition, nullptr));
    EXPECT_EQ(badge->GetBadgeColor(*definition, nullptr), (Color{1, 1, 1, 1}));
    EXPECT_EQ(badge->GetBadgeIconAspectRatioMode(), AspectMode::HeightControlsWidth);
}

TEST_F(HolidayRecordsTest, DecorationsAreReachedByIndexWithinTheirList) {
    auto assets = DataAsset::Create<KivoHolidayEventAssets>();
    assets->decorationRevealedResources.resize(2);
    auto first = MakeShared<Sprite>();
    assets->decorationRevealedResources[0].decorationRevealedResource.asset = first;
    auto second = MakeShared<Sprite>();
    assets->decorationRevealedResources[1].decorationRevealedResource.asset = second;
    EXPECT_EQ(assets->GetRevealedDecorationByIndex(1), second);
    EXPECT_EQ(assets->GetDecorationRevealedSprites(), (std::vector<Shared<Sprite>>{first, second}));
    // The list has two entries, so 2 is the first index past its end and -1 lies before its start.
    // Both give null and log an error.
    for (int index : {2, -1}) {
        ExpectErrors errors{"Unable to load decoration revealed Sprite at index"};
        EXPECT_FALSE(assets->GetRevealedDecorationByIndex(index));
    }
}

TEST_F(HolidayRecordsTest, ABadgeLookIsFoundByItsTierAndAMissingOneIsLogged) {
    HolidayEventsSagaMapBadgeNodeConfig config;
    // The first entry keeps its default status, which the lookup for FirstBadge below relies on.
    // The lookup returns a pointer into this vector, so the vector must not be resized while such
    // a pointer is in use.
    config.sagaMapBadgeConfigs.resize(2);
    config.sagaMapBadgeConfigs[1].badgeStatus = Status::ThirdBadge;
    EXPECT_EQ(config.GetBadgeConfigForBadgeStatus(Status::ThirdBadge), &config.sagaMapBadgeConfigs[1]);
    EXPECT_EQ(config.GetBadgeConfigForBadgeStatus(Status::FirstBadge), &config.sagaMapBadgeConfigs[0]);
    // NONE has no look by design and gives null before any error is expected, while a real tier
    // without an entry also logs its name.
    EXPECT_FALSE(config.GetBadgeConfigForBadgeStatus(Status::NONE));
    ExpectErrors errors{"Badge Config could not be found for badge status: FifthBadge."};
    EXPECT_FALSE(config.GetBadgeConfigForBadgeStatus(Status::FifthBadge));
}

}  // namespace
