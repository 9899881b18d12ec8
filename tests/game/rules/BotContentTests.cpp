// The authored bot definitions and parameter sets load, and each difficulty has its opponents.
#include <set>

#include "engine/scene/DataAsset.h"
#include "game/rules/bots/CorvaneBotDefinition.h"
#include "game/rules/bots/CorvaneBotRules.h"
#include "game/rules/bots/CorvaneDealerWeightParameters.h"
#include "support/Testing.h"

// One set gathers the ids of all three folders and of the two single assets, so an id used twice
// fails even when its two owners are in different folders.
TEST(CorvaneBotContent, DefinitionsLoadWithDistinctIds) {
    std::set<int> ids;
    for (const char* folder : {"data/bots/normal", "data/bots/hard", "data/bots/tutorial"}) {
        auto definitions = DataAsset::LoadAll<CorvaneBotDefinition>(folder);
        EXPECT_GE(definitions.size(), 2u) << folder;
        for (auto& d : definitions) {
            // The `second` of an insert is false when the id was already in the set; the path then
            // names the asset that came later.
            EXPECT_TRUE(ids.insert(d->GetUniqueId()).second) << d->path();
            EXPECT_FALSE(d->GetBotParameters().botName.empty()) << d->path();
        }
    }
    auto hints = DataAsset::Load<CorvaneBotDefinition>("data/bots/Hints");
    auto partner = DataAsset::Load<CorvaneBotDefinition>("data/bots/Partner");
    ASSERT_TRUE(hints && partner);
    EXPECT_TRUE(ids.insert(hints->GetUniqueId()).second);
    EXPECT_TRUE(ids.insert(partner->GetUniqueId()).second);

    // A bot takes the definition's values as its own copy.
    auto hard = DataAsset::LoadAll<CorvaneBotDefinition>("data/bots/hard");
    CorvaneBotRules bot;
    bot.SetDefinition(*hard.front());
    EXPECT_EQ(bot.GetUniqueID(), hard.front()->GetUniqueId());
    EXPECT_TRUE(bot.botParams.BotsCanGoAlone);
    // Changing the bot's flag must leave the asset as it was, since other bots can be set up from
    // the same definition.
    bot.botParams.BotsCanGoAlone = false;
    EXPECT_TRUE(hard.front()->GetBotParameters().BotsCanGoAlone);

    EXPECT_GE(DataAsset::LoadAll<CorvaneBotParametersObject>("data/bots/league").size(), 2u);
    auto weights = DataAsset::Load<CorvaneDealerWeightParametersObject>("data/bots/dealer/Default");
    ASSERT_TRUE(weights);
    auto w = weights->GetDealerWeightParameters().GetValuesAsArray();
    // The weights are shares of one hundred, one for each of the four players who may deal.
    EXPECT_EQ(w[0] + w[1] + w[2] + w[3], 100);
}
