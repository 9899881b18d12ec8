// The ladder's content queries: gem groups, participant display data, the players per game, the
// history archive's stored text and the screen table's defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/StaticReset.h"
#include "engine/scene/DataAsset.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "leagues/config/TavoLeaguesHistoryArchive.h"
#include "leagues/config/TavoLeaguesTierDefinition.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "leagues/ui/TavoLeaguesLazyLoadingDefinitions.h"
#include "support/Testing.h"

namespace {
// Builds small ladder configurations in memory and checks what their queries answer. WithGems
// turns a list of keys into tiers, one per key and in order, so a position in the list is the tier
// number that the queries take. The grouping, display data and player count tests start from it,
// while the archive and screen table tests create their own objects. The fixture runs the static
// reset ahead of each test body.
Shared<TavoLeaguesConfiguration> WithGems(const std::vector<std::string>& keys) {
    auto config = DataAsset::Create<TavoLeaguesConfiguration>();
    for (const std::string& key : keys) {
        auto tier = DataAsset::Create<TavoLeaguesTierDefinition>();
        tier->gemTier = key;
        config->_baseTierDefinitions.push_back(tier);
    }
    return config;
}
}  // namespace

class LeaguesConfigurationTest : public ::testing::Test {
  protected:
    void SetUp() override { StaticReset::RunAll(); }
};

TEST_F(LeaguesConfigurationTest, GemGroupsStartWhereTheKeyChangesAndTheLastGroupIsItsOwnMilestone) {
    // The key changes at index 2 (A to B) and at index 5 (B to C); with the first tier that gives
    // the starts 0, 2 and 5.
    auto config = WithGems({"A", "A", "B", "B", "B", "C"});
    EXPECT_EQ(config->GetGemTierStartingIndexes(), (std::vector<int>{0, 2, 5}));
    struct Case {
        int tier, group, groupStart, milestone;
        bool final;
    };
    // Tier 3 lies in group 1, which starts at 2, and its milestone is the next group's start, 5.
    // Tier 5 has no next group, so its milestone is its own group's start. Tier 9 is past the six
    // tiers and is still answered as part of the last group.
    for (const Case& c : {Case{0, 0, 0, 2, false}, Case{1, 0, 0, 2, false}, Case{3, 1, 2, 5, false},
                          Case{4, 1, 2, 5, false}, Case{5, 2, 5, 5, true}, Case{9, 2, 5, 5, true}}) {
        SCOPED_TRACE(c.tier);
        EXPECT_EQ(config->FindGemCategoryIndexOfGivenTier(c.tier), c.group);
        EXPECT_EQ(config->FindStartingTierOfGemTierOfGivenTier(c.tier), c.groupStart);
        EXPECT_EQ(config->FindMilestoneTierFromLeaguesTier(c.tier), c.milestone);
        EXPECT_EQ(config->IsLeaguesTierInTheFinalGemTier(c.tier), c.final);
    }
    EXPECT_TRUE(config->IsLeaguesTierInTheHighestAchievableTier(5));
    EXPECT_FALSE(config->IsLeaguesTierInTheHighestAchievableTier(4));

    // A key repeated after another group starts a group of its own.
    EXPECT_EQ(WithGems({"A", "B", "A"})->GetGemTierStartingIndexes(), (std::vector<int>{0, 1, 2}));
    // Without tiers there is no group to look in, and the answer is 0 whatever tier is asked for.
    EXPECT_EQ(WithGems({})->FindMilestoneTierFromLeaguesTier(3), 0);
}

TEST_F(LeaguesConfigurationTest, DisplayDataReachesTheStoredDefinitionOfTheSameIdOnly) {
    auto config = WithGems({"A", "B"});
    config->participantDefinitions = {TavoLeaguesParticipantDefinition::Make(10, "Pool"),
                                      TavoLeaguesParticipantDefinition::Make(11, "Other")};
    // This participant belongs to a tier and not to the pool, so an update must search the tiers'
    // lists too.
    config->_baseTierDefinitions[1]->specialBotDefinitions = {TavoLeaguesParticipantDefinition::Make(20, "Special")};

    // These are separate objects that share only an id with the stored ones. The checks below read
    // the stored objects.
    auto pool = TavoLeaguesParticipantDefinition::Make(10, "Renamed");
    pool->assetBundleName = "bundle-10";
    pool->uniqueFileId = 7;
    auto special = TavoLeaguesParticipantDefinition::Make(20, "Champion");
    special->assetBundleName = "bundle-20";
    // Id 99 is neither in the pool nor among a tier's special bots. The expectation has to stand
    // before the call that reports the error.
    ExpectError("no participant with id 99");
    config->SetAllParticipantDefinitions({pool, special, TavoLeaguesParticipantDefinition::Make(99, "Stranger")});

    EXPECT_EQ(config->participantDefinitions[0]->GetName(), "Renamed");
    EXPECT_EQ(config->participantDefinitions[0]->assetBundleName, "bundle-10");
    EXPECT_EQ(config->participantDefinitions[0]->uniqueFileId, 7);
    EXPECT_EQ(config->participantDefinitions[1]->GetName(), "Other");
    const auto& stored = config->_baseTierDefinitions[1]->specialBotDefinitions[0];
    EXPECT_EQ(stored->GetName(), "Champion");
    EXPECT_EQ(stored->assetBundleName, "bundle-20");

    // A position whose stored definition has another id is left alone.
    config->SetSpecificParticipantDefinition(1, *pool);
    // Position 1 holds id 11 while the definition passed in has id 10.
    EXPECT_EQ(config->participantDefinitions[1]->GetName(), "Other");

    const auto all = config->GetAllParticipantDefinitions();
    // Two from the pool and one from the second tier, with the pool first.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2]->uniqueId, 20);
}

TEST_F(LeaguesConfigurationTest, PlayersPerGameFollowTheOverrideOnlyWhileOneIsSet) {
    auto config = WithGems({"A"});
    EXPECT_EQ(config->NUM_PLAYERS_PER_LEAGUE_GAME(), 4);
    config->SetNumPlayersInLeaguesGame(2);
    EXPECT_EQ(config->NUM_PLAYERS_PER_LEAGUE_GAME(), 2);
    // A value of -1 means that no override is set, so the default of 4 returns.
    config->SetNumPlayersInLeaguesGame(-1);
    EXPECT_EQ(config->NUM_PLAYERS_PER_LEAGUE_GAME(), 4);
}

TEST_F(LeaguesConfigurationTest, TheHistoryArchiveIsStoredAsCompactJsonAndReadBack) {
    TavoLeaguesHistoryArchive archive;
    archive.data = TavoLeaguesHistoryArchive::Deserialize("");
    // With false the call only looks up; with true, as below, it adds a missing participant with
    // zero counts.
    EXPECT_EQ(archive.GetParticipantData(7, false), nullptr);
    TavoLeaguesParticipantHistoryData* made = archive.GetParticipantData(7, true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->ttoW, 0);
    made->ttoW = 2;
    archive.GetParticipantData(12, true)->ttoL = 1;
    // Looking 7 up again, not reading through the earlier pointer, also shows that adding 12 left
    // the first record intact.
    EXPECT_EQ(archive.GetParticipantData(7, false)->ttoW, 2);

    const std::string text = TavoLeaguesHistoryArchive::Serialize(archive.data);
    // The whole text is compared, so a renamed key, another order, a dropped zero or added spacing
    // fails here.
    EXPECT_EQ(text, R"({"participants":[{"id":7,"ttoW":2,"ttoL":0},{"id":12,"ttoW":0,"ttoL":1}]})");

    TavoLeaguesHistoryArchive loaded;
    loaded.data = TavoLeaguesHistoryArchive::Deserialize(text);
    ASSERT_NE(loaded.GetParticipantData(12, false), nullptr);
    EXPECT_EQ(loaded.GetParticipantData(12, false)->ttoL, 1);
    EXPECT_EQ(loaded.data.participants.size(), 2u);
}

TEST_F(LeaguesConfigurationTest, TheScreenTableMakesItsScreensAtStartupUnlessTheContentSaysOtherwise) {
    auto defs = DataAsset::Create<TavoLeaguesLazyLoadingDefinitions>();
    EXPECT_TRUE(defs->shouldInstantiateAtStartup);
}
