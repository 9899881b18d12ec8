// The first league game's three scripted rounds, played by taps in the driver from a fresh install,
// and the content they rely on.
#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Resources.h"
#include "game/logic/CorvaneDealDataAsset.h"
#include "game/rules/bots/CorvaneBotDefinition.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "leagues/config/TavoLeaguesTierDefinition.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "scenarios/DriveSession.h"
#include "support/Testing.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::vector<json> Drive(const fs::path& dir, const std::string& script) {
    std::ofstream(dir / "script.txt") << script;
    return scenario::RunScript(dir / "script.txt", "--data-dir '" + (dir / "data").string() + "'");
}

bool Holds(const json& hand, const std::string& card) {
    for (const auto& c : hand)
        if (c.get<std::string>() == card) return true;
    return false;
}
}  // namespace

TEST(StartingDeals, AFreshInstallPlaysTheThreeLessonsAsScripted) {
    ASSERT_TRUE(fs::exists(scenario::DriverPath())) << "build corvane-drive beside the tests";
    fs::path dir = fs::temp_directory_path() / ("corvane-starting-deals-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    auto answers = Drive(dir, "wait 3\nplay 1\nplay 1\nplay 1\nerrors\n");
    fs::remove_all(dir);
    ASSERT_EQ(answers.size(), 5u);
    for (const auto& a : answers) ASSERT_TRUE(a["ok"].get<bool>()) << a.dump();
    // Cards are rank then suit: 1 ace, T ten; suits 1 spades, 2 diamonds, 3 clubs, 4 hearts.
    const json& first = answers[1]["rounds"][0];
    const json& second = answers[2]["rounds"][0];
    const json& third = answers[3]["rounds"][0];

    // One: the user passes without choosing, the left seat passes, the partner orders hearts up; the
    // user leads the first trick and holds no diamond but two trumps.
    EXPECT_EQ(first["dealer"], 3);
    ASSERT_GE(first["bids"].size(), 3u);
    EXPECT_EQ(first["bids"][0]["seat"], 0);
    EXPECT_EQ(first["bids"][0]["suit"], 0);
    EXPECT_EQ(first["bids"][1]["suit"], 0);
    EXPECT_EQ(first["bids"][2]["seat"], 2);
    EXPECT_EQ(first["bids"][2]["suit"], 4);
    EXPECT_EQ(first["tricks"][0]["plays"][0]["seat"], 0);
    EXPECT_TRUE(Holds(first["hands"][0], "94") && Holds(first["hands"][0], "T4"));

    // Two: spades turned up, the user bids first and holds both black jacks.
    EXPECT_EQ(second["upcard"], "K1");
    EXPECT_EQ(second["bids"][0]["seat"], 0);
    EXPECT_EQ(second["bids"][0]["suit"], 1);
    EXPECT_TRUE(Holds(second["hands"][0], "J1") && Holds(second["hands"][0], "J3"));

    // Three: the user deals, clubs are ordered up, and the user throws a card away.
    EXPECT_EQ(third["dealer"], 0);
    EXPECT_EQ(third["upcard"], "Q3");
    ASSERT_EQ(third["bids"].size(), 2u);
    EXPECT_EQ(third["bids"][1]["suit"], 3);
    EXPECT_FALSE(third["discard"].get<std::string>().empty());

    EXPECT_TRUE(answers[4]["errors"].empty()) << answers[4].dump();
}

TEST(StartingDeals, TheirComputerSeatsAreTheFirstTiersOwnParticipants) {
    StaticReset::RunAll();
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ContentLoader::instance().Reload();
    auto config = DataAsset::Load<TavoLeaguesConfiguration>("data/leagues/LeaguesConfiguration");
    ASSERT_TRUE(config);
    ASSERT_FALSE(config->tierDefinitions().empty());
    std::set<int> special;
    for (const auto& d : config->tierDefinitions().front()->GetSpecialBotDefinitions()) special.insert(d->uniqueId);
    std::set<int> pool;
    for (const auto& d : config->participantDefinitions) pool.insert(d->uniqueId);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        auto deal = DataAsset::Load<CorvaneDealDataAsset>("data/leagues/StartingDeal" + std::to_string(n));
        ASSERT_TRUE(deal);
        std::set<int> seats;
        for (const auto& bot : deal->GetSeatBotDefinitions()) {
            ASSERT_TRUE(bot);
            seats.insert(bot->GetUniqueId());
            EXPECT_FALSE(pool.count(bot->GetUniqueId()));  // a pool draw would seat strangers
        }
        EXPECT_EQ(seats, special);
        // Five cards a seat and a kitty of four whose first card is the upcard of the stated suit.
        std::set<std::string> cards;
        for (const std::string* hand :
             {&deal->playerHand, &deal->leftBotHand, &deal->topBotHand, &deal->rightBotHand, &deal->kitty}) {
            std::istringstream words(*hand);
            std::string card;
            while (words >> card) EXPECT_TRUE(cards.insert(card).second) << card;
        }
        EXPECT_EQ(cards.size(), 24u);
        char suit = "?SDCH"[static_cast<int>(deal->upcardSuit)];
        EXPECT_EQ(deal->kitty.substr(1, 1), std::string(1, suit));
    }
}
