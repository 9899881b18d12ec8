// Dynamic difficulty by whole gem groups, the bot-set lists of a level and their draws.
#include "../LadderFixture.h"
#include "game/rules/bots/CorvaneBotDefinition.h"
#include "leagues/config/TavoLeaguesBotParameterCollection.h"
#include "leagues/difficulty/TavoLeaguesDynamicDifficultyManager.h"
#include "leagues/points/TavoLeaguesPointsAllocationManager.h"

namespace {
Shared<CorvaneBotParametersObject> Set(int weight = 1, std::vector<TavoBotSeatIndexWeightPair> seats = {}) {
    auto set = DataAsset::Create<CorvaneBotParametersObject>();
    set->_weight = weight;
    set->seatWeights.list = std::move(seats);
    return set;
}

// Tiers with the given gem keys, each tier with one bot set of its own.
std::vector<TierSpec> Gems(const std::vector<std::string>& keys) {
    std::vector<TierSpec> specs;
    for (size_t i = 0; i < keys.size(); ++i) specs.push_back({keys[i], 100 * static_cast<int>(i + 1)});
    return specs;
}
}  // namespace

class DifficultyTest : public LadderTest {
  protected:
    std::vector<Shared<CorvaneBotParametersObject>> tierSets;
    std::vector<Shared<CorvaneBotParametersObject>> beyondSets;
    TavoLeaguesDynamicDifficultyManager* dd = nullptr;

    // Starts a ladder on those tiers with `beyond` beyond-highest collections and the user in `tier`.
    void Ladder(const std::vector<std::string>& keys, int tier, int beyond = 0) {
        config = MakeConfiguration(Gems(keys));
        tierSets.clear();
        beyondSets.clear();
        for (auto& t : config->_baseTierDefinitions) {
            tierSets.push_back(Set());
            t->botsParameters = {tierSets.back()};
        }
        for (int k = 0; k < beyond; ++k) {
            auto c = DataAsset::Create<TavoLeaguesBotParameterCollection>();
            beyondSets.push_back(Set());
            c->botsParameters = {beyondSets.back()};
            config->beyondHighestTierBotParameters.push_back(c);
        }
        Start();
        ladder->SetHumanPlayerCurrentLeagueTier(tier);
        ladder->dynamicDifficultyManager = MakeShared<TavoLeaguesDynamicDifficultyManager>();
        dd = ladder->dynamicDifficultyManager.get();
    }
    int Level() { return ladder->GetCurrentBotDifficultyLevel({}); }
    // The level's drawn set, by which tier or beyond collection it belongs to.
    const KivoISaveable* Drawn() { return ladder->GetRandomBotParameters(1, {}, 0).at(0); }
};

TEST_F(DifficultyTest, LossesMoveDownByWholeGroupsAndWinsBringThemBack) {
    Ladder({"A", "A", "A", "B", "B", "B", "C", "C"}, 4);  // starts [0, 3, 6]
    EXPECT_EQ(Level(), 4);
    dd->OnLeaguesGameLost();
    EXPECT_EQ(Level(), 4);
    dd->OnLeaguesGameLost();
    EXPECT_TRUE(dd->isDynamicDifficultyLossActive);
    EXPECT_EQ(Level(), 1);
    EXPECT_EQ(Drawn(), &tierSets[1]->GetBotParameters());
    dd->OnLeaguesGameWon();
    EXPECT_FALSE(dd->isDynamicDifficultyActive());
    EXPECT_EQ(Level(), 4);

    // A third loss cannot go below group 0, and two wins are then needed.
    dd->OnLeaguesGameLost();
    dd->OnLeaguesGameLost();
    dd->OnLeaguesGameLost();
    EXPECT_EQ(dd->GetGemTierAdjustment(), -2);
    EXPECT_EQ(Level(), 1);
    dd->OnLeaguesGameWon();
    EXPECT_EQ(Level(), 1);
    dd->OnLeaguesGameWon();
    EXPECT_EQ(Level(), 4);
}

TEST_F(DifficultyTest, AShiftIntoASmallerGroupStopsAtItsLastTier) {
    Ladder({"A", "A", "B", "B", "B", "B", "C"}, 5);  // starts [0, 2, 6]
    dd->OnLeaguesGameLost();
    dd->OnLeaguesGameLost();
    EXPECT_EQ(Level(), 1);
}

TEST_F(DifficultyTest, WinStreaksInTheFinalGroupReachTheBeyondHighestSetsWhenAllowed) {
    Ladder({"A", "A", "A", "B", "B", "B", "C", "C"}, 7, 2);
    dd->firebaseAppSupportsGrandmasterWinningStreak = true;
    dd->OnLeaguesGameWon();
    dd->OnLeaguesGameWon();
    EXPECT_EQ(Level(), 8);
    EXPECT_EQ(Drawn(), &beyondSets[0]->GetBotParameters());
    dd->OnLeaguesGameWon();
    EXPECT_EQ(Level(), 9);
    EXPECT_EQ(Drawn(), &beyondSets[1]->GetBotParameters());
    EXPECT_EQ(ladder->GetHighestDifficultyLevelOfCurrentBotTrack(), 9);
    dd->OnLeaguesGameLost();
    EXPECT_FALSE(dd->isDynamicDifficultyActive());
    EXPECT_EQ(Level(), 7);

    // Below the final group, or with the switch off, wins change nothing.
    ladder->SetHumanPlayerCurrentLeagueTier(2);
    dd->OnLeaguesGameWon();
    dd->OnLeaguesGameWon();
    EXPECT_EQ(Level(), 2);
}

TEST_F(DifficultyTest, TheLadderReportsItsGamesAndSavesTheStreaks) {
    Ladder({"A", "A", "B", "B", "C", "C"}, 2);
    ladder->dynamicDifficultyManager = ladder->MakeDifficultyManager();
    ladder->OnLeaguesGameLost();
    ladder->OnLeaguesGameLost();
    EXPECT_EQ(Level(), 0);
    ladder->SaveMyData(store);
    TavoLeaguesDynamicDifficultyManager loaded;
    loaded.LoadMyData(store);
    EXPECT_TRUE(loaded.isDynamicDifficultyLossActive);
    EXPECT_EQ(loaded.consecutiveLosses, 2);
    EXPECT_EQ(loaded.GetGemTierAdjustment(), -1);
    ladder->OnLeaguesGameWon();
    EXPECT_EQ(Level(), 2);
}

TEST_F(DifficultyTest, TracksOverridesAndNoviceGames) {
    Ladder({"A", "A", "B"}, 2, 1);
    // An unknown track is ignored; a known one replaces the tiers' sets.
    auto track = DataAsset::Create<TavoLeaguesBotParameterOverride>();
    track->id = "easy";
    auto easySet = Set();
    for (int i = 0; i < 4; ++i) {
        auto c = DataAsset::Create<TavoLeaguesBotParameterCollection>();
        c->botsParameters = {easySet};
        track->tierOverrides.push_back(c);
    }
    config->alternateLeaguesTierBotParameters = {track};
    ladder->firebaseAppAlternateBotTrackId = "hard";
    EXPECT_EQ(Drawn(), &tierSets[2]->GetBotParameters());
    EXPECT_EQ(ladder->GetHighestDifficultyLevelOfCurrentBotTrack(), 3);
    ladder->firebaseAppAlternateBotTrackId = "easy";
    EXPECT_EQ(Drawn(), &easySet->GetBotParameters());
    EXPECT_EQ(ladder->GetHighestDifficultyLevelOfCurrentBotTrack(), 3);
    ladder->firebaseAppAlternateBotTrackId.clear();

    // After a change of points scheme exactly one draw is at level 0.
    ladder->pointsAllocationManager = MakeShared<TavoLeaguesPointsAllocationManager>(config);
    ladder->pointsAllocationManager->needsNoviceBotOverride = true;
    EXPECT_EQ(Drawn(), &tierSets[0]->GetBotParameters());
    EXPECT_EQ(Drawn(), &tierSets[2]->GetBotParameters());
}

TEST_F(DifficultyTest, PlainDrawsRepeatTheShuffledListAndWeightedDrawsRespectSeats) {
    Ladder({"A"}, 0);
    auto a = Set(), b = Set();
    auto drawn = TavoLeaguesConfiguration::ChooseNumRandomBotParameters({a, b}, 3);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_NE(drawn[0], drawn[1]);
    EXPECT_EQ(drawn[0], drawn[2]);
    ExpectError("No bot parameters to pull from");
    EXPECT_EQ(TavoLeaguesConfiguration::ChooseNumRandomBotParameters({}, 2),
              (std::vector<const TavoIBotParameters*>{nullptr, nullptr}));

    // Each set wants one seat only: the weighted draw seats them there, whatever the drawing order.
    auto seat0 = Set(1, {{0, 5}, {1, 0}, {2, 0}});
    auto seat1 = Set(1, {{0, 0}, {1, 5}, {2, 0}});
    auto seat2 = Set(1, {{0, 0}, {1, 0}, {2, 5}});
    for (int round = 0; round < 10; ++round) {
        auto seated = ladder->GetRandomBotParametersWithWeights({seat2, seat0, seat1}, 3);
        ASSERT_TRUE(seated);
        EXPECT_EQ((*seated)[0], &seat0->GetBotParameters());
        EXPECT_EQ((*seated)[1], &seat1->GetBotParameters());
        EXPECT_EQ((*seated)[2], &seat2->GetBotParameters());
    }
    // A list may name one set twice, as the tiers' lists do: each copy takes a seat of its own.
    auto front = Set(1, {{0, 5}, {1, 5}, {2, 0}});
    auto back = Set(1, {{0, 0}, {1, 0}, {2, 5}});
    for (int round = 0; round < 10; ++round) {
        auto seated = ladder->GetRandomBotParametersWithWeights({front, front, back}, 3);
        ASSERT_TRUE(seated);
        EXPECT_EQ((*seated)[0], &front->GetBotParameters());
        EXPECT_EQ((*seated)[1], &front->GetBotParameters());
        EXPECT_EQ((*seated)[2], &back->GetBotParameters());
    }
    // Nobody can sit at seat 2: no weighted answer, so the plain draw is used.
    auto never2 = Set(1, {{0, 5}, {1, 5}, {2, 0}});
    EXPECT_FALSE(ladder->GetRandomBotParametersWithWeights({never2, seat0, seat1}, 3));
    ladder->firebaseBotWeightingEnabled = true;
    EXPECT_EQ(ladder->GetRandomBotParameters({never2, seat0, seat1}, 3).size(), 3u);
}
