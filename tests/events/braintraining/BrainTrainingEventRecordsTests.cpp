/*
 * Exercises the event and archive records without a manager: points fill two meters, full meters
 * earn a badge and move the tier on, and the result is saved to a key store, loaded again or
 * copied into an archive. One definition is shared by the whole fixture: events take their tiers
 * from it and loading finds it by its id, so a test that changes it affects the events made from
 * it. Damage is made by saving a good record and then overwriting or deleting single keys. The
 * clock stands at noon on 11 March 2026, inside the event's days from the 10th to the 13th.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/Clock.h"
#include "engine/base/Exception.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/DataAsset.h"
#include "events/braintraining/KivoBrainTrainingEventArchive.h"
#include "events/braintraining/KivoBrainTrainingEventDefinition.h"
#include "events/braintraining/KivoBrainTrainingEventInstance.h"
#include "support/Testing.h"

namespace {

using Tier = KivoBrainTrainingEventBadgeTier;
using Tiers = std::vector<KivoBrainTrainingEventTierPointsConfig>;

const DateTime kNow(2026, 3, 11, 12, 0, 0);
// The prefix is joined to a key without a separator, as in BrainTrainingEventsActive_0CurrentTier.
const std::string kActive = "BrainTrainingEventsActive_0";

// Scale 1 asks for 2, 4, 6 and 8 card points and 1, 2, 3 and 4 mini-game points, 20 and 10 in all.
// Another scale multiplies these, so a test can tell an event's own tiers from the definition's.
Tiers MakeTiers(int scale) {
    return {{Tier::First, 2 * scale, 1 * scale},
            {Tier::Second, 4 * scale, 2 * scale},
            {Tier::Third, 6 * scale, 3 * scale},
            {Tier::Fourth, 8 * scale, 4 * scale}};
}

class BrainTrainingRecordsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Clock::Set(std::make_shared<ManualClock>(kNow));
        definition = DataAsset::Create<KivoBrainTrainingEventDefinition>();
        definition->_definitionId = 1;
        definition->brainTrainingTiers = MakeTiers(1);
    }
    void TearDown() override { Clock::Set(nullptr); }

    Shared<KivoBrainTrainingEventInstance> Event() {
        auto event = MakeShared<KivoBrainTrainingEventInstance>(definition);
        event->SetEventStartTime(DateTime(2026, 3, 10));
        event->SetEventEndTime(DateTime(2026, 3, 13));
        return event;
    }
    // The event starts without a definition and gets a lookup instead, which turns the saved id
    // back into the fixture's definition and answers an unknown id with null. A damaged tier
    // number makes this call throw.
    Shared<KivoBrainTrainingEventInstance> Loaded(KivoDictionaryStorage& store) {
        auto event = MakeShared<KivoBrainTrainingEventInstance>(
            KivoBrainTrainingEventInstance::TypedLookup::Unowned([this](int id) {
                return id == definition->definitionId() ? definition : Shared<KivoBrainTrainingEventDefinition>();
            }));
        store.LoadMyDataWithPrefix(*event, kActive);
        return event;
    }
    // Fills both meters of the current tier and earns its badge.
    static void CompleteTier(KivoBrainTrainingEventInstance& event) {
        // 100 is above the largest requirement of the scale 1 tiers, so the clamp leaves each
        // meter exactly full. Adding points does not move the tier by itself; that takes the call
        // after them.
        event.IncrementCardGamePoints(100);
        event.IncrementMiniGamePoints(100);
        event.AttemptToProgressToNextTier();
    }

    Shared<KivoBrainTrainingEventDefinition> definition;
};

// The meters are clamped at both ends, and a mini-game increment returns the change that really
// took place, which can be smaller than the one asked for.
TEST_F(BrainTrainingRecordsTest, PointsStayWithinTheCurrentRequirementAndFollowTheProgress) {
    auto event = Event();
    event->IncrementCardGamePoints(1);
    event->IncrementCardGamePoints(5);  // one point was missing
    EXPECT_EQ(event->cardGamePoints, 2);
    // The first tier needs one mini-game point, so 1 of the 4 is applied; the next call finds the
    // meter full and applies 0.
    EXPECT_EQ(event->IncrementMiniGamePoints(4), 1);
    EXPECT_EQ(event->IncrementMiniGamePoints(1), 0);
    // Progress is the sum of both meters, 2 + 1, and the number of levels is the sum of what the
    // current tier requires, here also 2 + 1.
    EXPECT_EQ(event->GetEventProgress(), 3);
    EXPECT_EQ(event->GetNumberOfLevelsInEvent(), 3);
    event->IncrementCardGamePoints(-3);
    EXPECT_EQ(event->cardGamePoints, 0);
    // The meter held 1, so taking away 5 changes it by -1.
    EXPECT_EQ(event->IncrementMiniGamePoints(-5), -1);
    EXPECT_EQ(event->GetEventProgress(), 0);
}

TEST_F(BrainTrainingRecordsTest, TiersAdvanceToTheFourthWhichCompletesTheEvent) {
    auto event = Event();
    event->IncrementCardGamePoints(2);
    // One full meter is not enough: the tier stays and no badge animation is asked for.
    event->AttemptToProgressToNextTier();  // the mini-game meter is empty
    EXPECT_EQ(event->currentTier, Tier::First);
    EXPECT_FALSE(event->hasPendingBadgeAnimation);

    CompleteTier(*event);
    EXPECT_EQ(event->currentTier, Tier::Second);
    EXPECT_EQ(event->rewardsStatus()->highestCompletedBadgeTier, Tier::First);
    EXPECT_TRUE(event->hasPendingBadgeAnimation);
    // Both meters start again from zero in the new tier, so points beyond the old requirement are
    // not carried over.
    EXPECT_EQ(event->cardGamePoints + event->miniGamePoints, 0);
    event->hasPendingBadgeAnimation = false;

    event->IncrementCardGamePoints(3);
    // The totals add the finished tiers to the current meter: 2 + 3 card points of 2 + 4 + 6 + 8,
    // and 1 + 0 mini-game points of 1 + 2 + 3 + 4.
    EXPECT_EQ(event->GetTotalCardGamePointsEarned(), 5);
    EXPECT_EQ(event->GetTotalCardGamePointsNeeded(), 20);
    EXPECT_EQ(event->GetTotalMiniGamePointsEarned(), 1);
    EXPECT_EQ(event->GetTotalMiniGamePointsNeeded(), 10);

    // These two calls finish the second and third tiers. Reaching the fourth does not complete the
    // event; its own meters must be filled as well.
    CompleteTier(*event);
    CompleteTier(*event);
    EXPECT_EQ(event->currentTier, Tier::Fourth);
    EXPECT_EQ(event->cardGamePoints, 0);
    EXPECT_FALSE(event->IsEventCompleted());
    event->hasPendingBadgeAnimation = false;

    CompleteTier(*event);
    EXPECT_EQ(event->currentTier, Tier::Fourth);
    // There is no fifth tier to move to, so the last meters keep their 8 and 4 points. The total
    // stays right at 12 + 8 = 20.
    EXPECT_EQ(event->cardGamePoints, 8);
    EXPECT_EQ(event->miniGamePoints, 4);
    EXPECT_TRUE(event->hasPendingBadgeAnimation);
    EXPECT_TRUE(event->IsEventCompleted());
    EXPECT_EQ(event->rewardsStatus()->highestCompletedBadgeTier, Tier::Fourth);
    EXPECT_EQ(event->GetTotalCardGamePointsEarned(), 20);

    // The hub card stays open until the page has shown the final fill.
    EXPECT_TRUE(event->IsEventCardInteractable());
    // The start points tell how far the page has animated each meter. The card closes once both
    // have caught up with the final 8 and 4.
    event->cardGameAnimationStartPoints = 8;
    EXPECT_TRUE(event->IsEventCardInteractable());
    event->miniGameAnimationStartPoints = 4;
    EXPECT_FALSE(event->IsEventCardInteractable());
    Clock::Set(std::make_shared<ManualClock>(DateTime(2026, 3, 14)));
    // The mini-game meter is again behind, which kept the card open before, but on the 14th the
    // event is over and that decides.
    event->miniGameAnimationStartPoints = 0;
    EXPECT_FALSE(event->IsEventCardInteractable());
}

TEST_F(BrainTrainingRecordsTest, OwnTiersTakePrecedenceOnlyWhenAllFourAreThere) {
    auto event = Event();
    // A list of one tier is passed over, so the requirement is the definition's 2 and not 50.
    event->SetBrainTrainingTiers({{Tier::First, 50, 60}});
    EXPECT_EQ(event->GetCurrentTierPointsConfig()->cardGamePointsRequired(), 2);
    event->SetBrainTrainingTiers(MakeTiers(3));
    EXPECT_EQ(event->GetCurrentTierPointsConfig()->cardGamePointsRequired(), 6);
    // At scale 3 the mini-game points are 3 + 6 + 9 + 12.
    EXPECT_EQ(event->GetTotalMiniGamePointsNeeded(), 30);

    // A list of four that lacks a tier falls back to the definition, logged.
    event->SetBrainTrainingTiers(
        {{Tier::First, 6, 3}, {Tier::Second, 12, 6}, {Tier::Third, 18, 9}, {Tier::Third, 18, 9}});
    ExpectErrors errors{"Unable to find KivoBrainTrainingEventTierPointsConfig for tier: Fourth, returning default"};
    // The list has the right length, but its third tier stands twice and the fourth is missing;
    // the 8 comes from the definition.
    EXPECT_EQ(event->GetTierPointsConfig(Tier::Fourth)->cardGamePointsRequired(), 8);
}

TEST_F(BrainTrainingRecordsTest, AnEventRoundTripsItsPointsFlagsTiersAndBadge) {
    auto event = Event();
    // The event gets tiers of its own, so that there is a tier string to save.
    event->SetBrainTrainingTiers(MakeTiers(1));
    CompleteTier(*event);
    // Both amounts stay below the second tier's 4 and 2, so they are stored unclamped and the tier
    // does not change.
    event->IncrementCardGamePoints(3);
    event->IncrementMiniGamePoints(1);
    event->SetCardGamePendingInvalidPoints(2);
    event->SetMiniGamePendingInvalidPoints(5);
    event->cardGameAnimationStartPoints = 1;
    event->miniGameAnimationStartPoints = 2;
    event->IncrementCompletedMiniGames();
    event->IncrementCompletedMiniGames();
    event->MarkEventStartedPopupSeen();
    event->MarkEventPageSeen();
    event->MarkHasShownSignOfDisengagement();
    event->rewardsStatus()->newlyEarnedBadge = true;
    event->rewardsStatus()->earnedDate = kNow;

    KivoDictionaryStorage store;
    store.SaveMyDataWithPrefix(*event, kActive);
    // Each tier is written as its number, its card points and its mini-game points, closed by a
    // semicolon.
    EXPECT_EQ(store.GetString(kActive + "eventTierPointsConfig", ""), "1,2,1;2,4,2;3,6,3;4,8,4;");
    // The running tier is already the second while the highest badge is still the first, so the
    // two keys must not be mixed up.
    EXPECT_EQ(store.GetInt(kActive + "CurrentTier", 0), 2);
    EXPECT_EQ(store.GetInt(kActive + "Reward_HighestCompletedBadgeTier", 0), 1);

    auto loaded = Loaded(store);
    EXPECT_EQ(loaded->GetDefinition().get(), static_cast<KivoIEventDefinition*>(definition.get()));
    EXPECT_EQ(loaded->currentTier, Tier::Second);
    EXPECT_EQ(loaded->cardGamePoints, 3);
    EXPECT_EQ(loaded->miniGamePoints, 1);
    EXPECT_EQ(loaded->GetEventProgress(), 4);
    EXPECT_EQ(loaded->cardGamePendingInvalidPoints, 2);
    EXPECT_EQ(loaded->miniGamePendingInvalidPoints, 5);
    EXPECT_EQ(loaded->cardGameAnimationStartPoints, 1);
    EXPECT_EQ(loaded->miniGameAnimationStartPoints, 2);
    EXPECT_EQ(loaded->totalMiniGamesCompleted, 2);
    EXPECT_TRUE(loaded->hasPendingBadgeAnimation);
    EXPECT_TRUE(loaded->hasSeenEventPage);
    EXPECT_TRUE(loaded->HasSeenEventStartedPopup());
    // This popup was never marked, so the flag must come back false among others that are true.
    EXPECT_FALSE(loaded->HasSeenEventEndedPopup());
    EXPECT_TRUE(loaded->HasUserShownSignOfDisengagement());
    EXPECT_EQ(loaded->brainTrainingTiers.size(), 4u);
    EXPECT_EQ(loaded->CreateTierPointsConfigString(), "1,2,1;2,4,2;3,6,3;4,8,4;");
    auto reward = loaded->rewardsStatus();
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->highestCompletedBadgeTier, Tier::First);
    EXPECT_TRUE(reward->IsNewlyEarned());
    EXPECT_EQ(reward->GetRewardEarnedDateTime(), kNow);
}

// A bad tier string costs the event its own tiers and nothing more. The cases are a missing tier,
// a tier with two entries, and requirements that are zero, not a number, negative or above 999.
TEST_F(BrainTrainingRecordsTest, ADamagedTierStringIsDroppedAloneAndTheDefinitionsTiersServe) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"1,20,10;2,40,20;3,60,30;", "data doesn't contain matching number of tiers Fourth"},
        {"1,20,10;2,40;3,60,30;4,80,40;", "data per tier does not contain 3 entries!"},
        {"1,20,10;2,40,0;3,60,30;4,80,40;", "invalid tier points data"},
        {"1,20,10;2,x,20;3,60,30;4,80,40;", "invalid tier points data"},
        // Out of the remote range: a negative one would cross the meter's bounds.
        {"1,20,10;2,-4,20;3,60,30;4,80,40;", "invalid tier points data"},
        {"1,20,10;2,40,1000;3,60,30;4,80,40;", "invalid tier points data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto event = Event();
        event->IncrementCardGamePoints(1);
        KivoDictionaryStorage store;
        store.SaveMyDataWithPrefix(*event, kActive);
        // The string is replaced after a regular save, so it is the one damaged value in the
        // store.
        store.SetString(kActive + "eventTierPointsConfig", c.text);
        Shared<KivoBrainTrainingEventInstance> loaded;
        {
            ExpectErrors errors{std::string("Unable to parse brain training point threshold - ") + c.error};
            loaded = Loaded(store);
        }
        EXPECT_TRUE(loaded->brainTrainingTiers.empty());
        EXPECT_EQ(loaded->cardGamePoints, 1);
        // The 2 is the definition's; most of the strings above would have given 20 for the first
        // tier.
        EXPECT_EQ(loaded->GetCurrentTierPointsConfig()->cardGamePointsRequired(), 2);
    }
    // Empty parts are dropped, and 1 and 999 are valid requirements.
    auto event = Event();
    KivoDictionaryStorage store;
    store.SaveMyDataWithPrefix(*event, kActive);
    // The doubled comma in the second tier leaves three usable entries, and the last tier needs no
    // closing semicolon.
    store.SetString(kActive + "eventTierPointsConfig", ";1,999,1;;2,4,,2;3,6,3;4,8,4");
    EXPECT_EQ(Loaded(store)->GetCurrentTierPointsConfig()->cardGamePointsRequired(), 999);
}

// Tiers run from 1 to 4. Unlike a bad tier string, a number outside them is not repaired: the
// exception leaves the load and no event is returned.
TEST_F(BrainTrainingRecordsTest, ADamagedTierFailsTheEventsLoad) {
    for (auto [key, value] :
         {std::pair{"CurrentTier", 0}, {"CurrentTier", 5}, {"Reward_HighestCompletedBadgeTier", 5}}) {
        SCOPED_TRACE(key);
        KivoDictionaryStorage store;
        store.SaveMyDataWithPrefix(*Event(), kActive);
        store.SetInt(kActive + key, value);
        EXPECT_THROW(Loaded(store), FormatException);
    }
}

TEST_F(BrainTrainingRecordsTest, ArchivesKeepMiniGamesWonAndADamagedRecordCostsOnlyItself) {
    KivoBrainTrainingEventArchiveCollection archives;
    for (int id : {1, 2, 3}) {
        // The three events share one definition whose id changes on each pass, so a record must
        // take over the id when its data is set. The dates are the same for all three, yet three
        // records are kept.
        definition->_definitionId = id;
        auto event = Event();
        for (int i = 0; i < id; ++i) event->IncrementCompletedMiniGames();
        if (id == 2) event->rewardsStatus()->highestCompletedBadgeTier = Tier::Third;
        auto record = archives.CreatEventArchive();
        record->SetDataTyped(*event);
        EXPECT_TRUE(archives.AddOrUpdateEventArchive(record));
    }
    // The events won 1, 2 and 3 mini games.
    EXPECT_EQ(archives.GetNumMiniGamesCompleted(), 6);

    KivoDictionaryStorage store;
    archives.SaveMyData(store);
    EXPECT_EQ(store.GetInt("BrainTrainingEventsNumArchives", 0), 3);
    // Archive keys count from 0, so index 2 is the record of definition 3.
    EXPECT_EQ(store.GetInt("BrainTrainingEventsArchive_2MiniGamesCompleted", 0), 3);
    KivoBrainTrainingEventArchiveCollection loaded;
    loaded.LoadMyData(store);
    ASSERT_EQ(loaded.GetEventArchivesTyped().size(), 3u);
    EXPECT_EQ(loaded.GetNumMiniGamesCompleted(), 6);
    EXPECT_EQ(loaded.GetEventArchivesTyped()[1]->highestBadgeTierCompleted(), Tier::Third);
    // Only the second event was given a badge, so one reward is counted although there are three
    // archives.
    EXPECT_EQ(loaded.GetNumRewardsEarned(), 1);

    // The second record gets a badge tier that does not exist and the third loses its end time.
    // Both are left out on loading, while the first keeps its id and its one mini game.
    store.SetInt("BrainTrainingEventsArchive_1Rewards_HighestCompletedBadgeTier", 9);
    store.DeleteKey("BrainTrainingEventsArchive_2EndTime");
    KivoBrainTrainingEventArchiveCollection damaged;
    {
        ExpectErrors errors{""};
        damaged.LoadMyData(store);
    }
    ASSERT_EQ(damaged.GetEventArchivesTyped().size(), 1u);
    EXPECT_EQ(damaged.GetEventArchivesTyped()[0]->eventDefinitionId(), 1);
    EXPECT_EQ(damaged.GetNumMiniGamesCompleted(), 1);
}

TEST_F(BrainTrainingRecordsTest, AssetsFindIconsAndBadgesWithinTheirLists) {
    auto assets = DataAsset::Create<KivoBrainTrainingEventAssets>();
    // An empty list gives no icon instead of reaching outside it.
    EXPECT_FALSE(assets->GetEventHubBarIcon(0));
    assets->eventHubIconBarIconsList.resize(3);
    std::vector<Shared<Sprite>> icons;
    for (auto& icon : assets->eventHubIconBarIconsList) {
        icons.push_back(MakeShared<Sprite>());
        icon.eventHubIconBarIconResource.asset = icons.back();
    }
    // An index outside the list is brought to the nearest end: -1 gives the first icon and 7 the
    // last of three.
    EXPECT_EQ(assets->GetEventHubBarIcon(-1), icons[0]);
    EXPECT_EQ(assets->GetEventHubBarIcon(1), icons[1]);
    EXPECT_EQ(assets->GetEventHubBarIcon(7), icons[2]);

    auto blank = MakeShared<Sprite>();
    assets->blankBadgeResource.asset = blank;
    assets->brainTrainingEventsBadgeConfigs.resize(2);
    // The third tier's badge sits at index 1, so it has to be found by its tier and not by its
    // position.
    assets->brainTrainingEventsBadgeConfigs[1].badgeTier = Tier::Third;
    auto third = MakeShared<Sprite>();
    assets->brainTrainingEventsBadgeConfigs[1].badgeResource.asset = third;
    EXPECT_EQ(assets->GetBadgeSpriteForTier(Tier::Third), third);
    {
        ExpectErrors none{"Error: Returning blank sprite as badge config is null. This should not happen."};
        // Asking for no tier gives the blank badge and the one error. A real tier without a
        // config, as below, logs the failed search as well.
        EXPECT_EQ(assets->GetBadgeSpriteForTier(Tier::NONE), blank);
    }
    ExpectErrors errors{
        "Badge Config could not be found for badge tier: Fourth. Did you forget to assign it in the inspector?",
        "Error: Returning blank sprite as badge config is null."};
    EXPECT_EQ(assets->GetBadgeSpriteForTier(Tier::Fourth), blank);

    definition->_brainTrainingEventAssets = assets;
    KivoBrainTrainingEventRewardsStatus record;
    record.highestCompletedBadgeTier = Tier::Third;
    const KivoIEventBadgeRewardDefinition* badge = definition->rewards()->badgeReward();
    ASSERT_TRUE(badge);
    // The reward reaches the sprite through the definition's assets and the tier in the record.
    // Without a record it gives no sprite at all, not even the blank one.
    EXPECT_EQ(badge->GetBadgeSprite(*definition, &record), third);
    EXPECT_FALSE(badge->GetBadgeSprite(*definition, nullptr));
    EXPECT_EQ(badge->GetBadgeBorderRectTransformScale(), (Vector3{1.75f, 1.75f, 0}));
    EXPECT_EQ(BrainTrainingEventGameType::GetPointsToDisplay(3, 8), "3/8");
}

TEST_F(BrainTrainingRecordsTest, ADefinitionLogsATierItLacks) {
    definition->brainTrainingTiers.pop_back();
    ExpectErrors errors{"Unable to find KivoBrainTrainingEventTierPointsConfig for tier: Fourth"};
    // The definition has no further list to fall back on, so a missing tier is logged and gives
    // null.
    EXPECT_FALSE(definition->GetEventPointsConfigForTier(Tier::Fourth));
}

}  // namespace
