// Going alone as a new user meets it, with the shipped settings: the first strong hand the user orders
// up is asked whether to play it alone, and a lone hand that takes every trick scores four.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "DriveSession.h"
#include "ScenarioFolder.h"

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

}  // namespace

// Seed 6 deals the user, in the seventh round, the dealer's seat with the right and left bowers, the ace
// and king of hearts under the queen of hearts: the first suit the user names outside the lessons.
TEST_F(GoingAlone, AStrongHandIsAskedAndItsLoneMarchScoresFour) {
    DriveSession drive(dir / "data", {"--seed", "6"});
    ASSERT_TRUE(drive("wait 2")["ok"].get<bool>());
    ASSERT_TRUE(drive("pages")["ok"].get<bool>());
    // Six rounds as the driver plays them: every bid it names is one the lessons make or a weak one,
    // and an offer would be declined.
    const json played = drive("play 6");
    ASSERT_TRUE(played["ok"].get<bool>()) << played.dump();
    for (const json& round : played["rounds"])
        for (const json& bid : round["bids"]) EXPECT_FALSE(bid["alone"].get<bool>());
    const json before = played["rounds"].back()["score"];

    // On from the round's results to the user's bid in the next round.
    json table;
    for (int i = 0; i < 240; ++i) {
        const json ui = drive("ui");
        if (Offers(ui, "nextButton")) drive("tap nextButton");
        table = drive("table");
        if (table["phase"] == "Bidding" && table["turn"] == 0 && Offers(ui, "orderUpButton")) break;
        drive("wait 0.25");
    }
    ASSERT_EQ(table["turn"], 0) << table.dump();
    ASSERT_EQ(table["dealer"], 0);
    EXPECT_EQ(table["hands"][0], json({"J4", "14", "93", "K4", "J2"})) << "the deal changed: choose another";

    ASSERT_TRUE(drive("tap orderUpButton")["ok"].get<bool>());
    bool asked = false;
    for (int i = 0; i < 40 && !asked; ++i) {
        drive("wait 0.1");
        asked = Offers(drive("ui"), "goAlone");
    }
    ASSERT_TRUE(asked) << "ordering up this hand asks whether to go alone";
    ASSERT_TRUE(drive("tap goAlone")["ok"].get<bool>());

    const json lone = drive("play 1");
    ASSERT_TRUE(lone["ok"].get<bool>()) << lone.dump();
    const json round = lone["rounds"][0];
    ASSERT_FALSE(round["bids"].empty());
    const json last = round["bids"].back();
    EXPECT_EQ(last["seat"], 0);
    EXPECT_EQ(last["suit"], 4);
    EXPECT_TRUE(last["alone"].get<bool>());
    for (const json& trick : round["tricks"]) EXPECT_EQ(trick["winner"], 0);
    EXPECT_EQ(round["points"], json({4, 0}));
    EXPECT_EQ(round["score"][0].get<int>(), before[0].get<int>() + 4);
}
