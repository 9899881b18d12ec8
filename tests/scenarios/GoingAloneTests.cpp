// Going alone as a new user meets it, with the shipped settings: the first strong hand the user orders
// up is asked whether to play it alone, and a lone hand that takes every trick scores four.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "DriveSession.h"
#include "ScenarioFolder.h"

namespace fs = std::filesystem;
using nlohmann::json;
using scenario::DriveSession;

namespace {

class GoingAlone : public scenario::ScenarioFolder {
  protected:
    GoingAlone() : ScenarioFolder("going-alone") {}
};

bool Offers(const json& ui, const std::string& node) {
    for (const json& b : ui["buttons"])
        if (b["node"] == node) return true;
    return false;
}

// A copy of the shipped content whose ad parameters give every random deal the one seed `dealSeed`, so
// that the hands a test needs are dealt whatever else draws on the shared numbers.
fs::path DealingOneSeed(const fs::path& into, int dealSeed) {
    fs::remove_all(into);
    fs::copy(CORVANE_SOURCE_DIR "/content", into, fs::copy_options::recursive);
    const fs::path file = into / "BuiltInAdparams/corvane.json";
    json params = json::parse(std::ifstream(file));
    params["Params"]["RandomSeedMinValue"] = dealSeed;
    params["Params"]["RandomSeedMaxValue"] = dealSeed + 1;
    std::ofstream(file) << params.dump(2);
    return into;
}

}  // namespace

// Deal 150172 gives the user the five highest trumps of hearts, the jacks of hearts and diamonds, the ace,
// king and queen, with the nine of hearts turned up. The lessons and the round after them are dealt the
// same whatever the deal seed; in the next the user bids after the two seats left of the dealer, who pass.
TEST_F(GoingAlone, AStrongHandIsAskedAndItsLoneMarchScoresFour) {
    const fs::path content = DealingOneSeed(dir / "content", 150172);
    DriveSession drive(dir / "data", {"--seed", "6"}, content.string());
    ASSERT_TRUE(drive("wait 2")["ok"].get<bool>());
    ASSERT_TRUE(drive("pages")["ok"].get<bool>());
    // The rounds as the driver plays them: every bid it names for the user is one the lessons make or a
    // weak one, and an offer would be declined.
    const json played = drive("play 3");
    ASSERT_TRUE(played["ok"].get<bool>()) << played.dump();
    for (const json& round : played["rounds"])
        for (const json& bid : round["bids"]) EXPECT_FALSE(bid["alone"].get<bool>());
    const json before = played["rounds"].back()["score"];

    // On from the round's results, and the level they reach, to the user's bid in the next round.
    json table;
    for (int i = 0; i < 240; ++i) {
        const json ui = drive("ui");
        if (Offers(ui, "nextButton")) drive("tap nextButton");
        if (Offers(ui, "done")) drive("tap done");
        table = drive("table");
        if (table["phase"] == "Bidding" && table["turn"] == 0 && Offers(ui, "orderUpButton")) break;
        drive("wait 0.25");
    }
    ASSERT_EQ(table["turn"], 0) << table.dump();
    EXPECT_EQ(table["hands"][0], json({"K4", "J4", "14", "J2", "Q4"})) << "the deal of that seed changed";

    ASSERT_TRUE(drive("tap orderUpButton")["ok"].get<bool>());
    bool asked = false;
    for (int i = 0; i < 40 && !asked; ++i) {
        drive("wait 0.1");
        asked = Offers(drive("ui"), "goAlone");
    }
    ASSERT_TRUE(asked) << "ordering up this hand asks whether to go alone";
    ASSERT_TRUE(drive("tap goAlone")["ok"].get<bool>());

    // The user plays the lone hand by real taps, each card the first it may play: five trumps that beat
    // every other card. Only a lone hand that takes every trick scores four.
    json after;
    for (int i = 0; i < 400; ++i) {
        after = drive("table");
        if (after["score"] != before) break;
        if (after["turn"] == 0 && !after["playable"].empty())
            ASSERT_TRUE(drive("tap " + after["playable"][0].get<std::string>())["ok"].get<bool>());
        else
            drive("wait 0.25");
    }
    EXPECT_EQ(after["score"], json({before[0].get<int>() + 4, before[1].get<int>()})) << after.dump();
}
