// The dealer's discard by hand: a card dragged onto the discard popup's slot lands there, as a tap
// would put it, and one dropped elsewhere goes back to the hand; the upcard just taken up cannot be
// thrown away, and a trump is asked about first.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scenarios/DriveSession.h"
#include "scenarios/ScenarioFolder.h"

using scenario::json;

namespace {

class DiscardDropDriveTest : public scenario::ScenarioFolder {
  protected:
    DiscardDropDriveTest() : ScenarioFolder("discard-drop") {}

    // The hand as `table` tells it after the script, and every answer.
    std::vector<json> Drive(const std::string& drop) {
        std::ofstream(dir / "script.txt") << "wait 5\npages\nwait 1\nshow tableDiscard\nwait 2\ntable\n"
                                          << drop << "\nwait 1\ntable\nerrors\n";
        return scenario::RunScript(dir / "script.txt", "--window 540x960");
    }
    static std::vector<std::string> Hand(const json& table) {
        std::vector<std::string> cards;
        for (const auto& c : table["places"]["hand"]) cards.push_back(c["card"]);
        return cards;
    }
};

TEST_F(DiscardDropDriveTest, ACardDroppedOnTheSlotIsPickedAndOneDroppedElsewhereReturns) {
    struct Case {
        const char* drop;
        bool picked;
    };
    for (const Case& c : {Case{"drag 92 slot", true}, Case{"drag 92 270,500", false}}) {
        std::vector<json> answers = Drive(c.drop);
        std::vector<json> tables;
        for (const json& a : answers) {
            EXPECT_TRUE(a["ok"].get<bool>()) << a.dump();
            if (a["cmd"] == "table") tables.push_back(a);
        }
        ASSERT_EQ(tables.size(), 2u) << c.drop;
        ASSERT_FALSE(answers.empty());
        EXPECT_TRUE(answers.back()["errors"].empty()) << answers.back().dump();
        const std::vector<std::string> before = Hand(tables[0]), after = Hand(tables[1]);
        ASSERT_EQ(before.front(), "92") << "the shown deal changed: pick another card";
        EXPECT_EQ(tables[1]["phase"], "Discard");
        EXPECT_EQ(after.size(), c.picked ? before.size() - 1 : before.size()) << c.drop;
        EXPECT_EQ(std::find(after.begin(), after.end(), "92") == after.end(), c.picked) << c.drop;
    }
}

TEST_F(DiscardDropDriveTest, TheUpcardStaysInTheHandAndATrumpIsAskedAboutFirst) {
    // Q3 is the upcard the user ordered into the hand; J3 is a trump that came with the deal.
    std::vector<json> answers = Drive("tap Q3\nwait 1\nui\ntap J3\nwait 1\nui");
    std::vector<json> tables, uis;
    for (const json& a : answers) {
        EXPECT_TRUE(a["ok"].get<bool>()) << a.dump();
        if (a["cmd"] == "table") tables.push_back(a);
        if (a["cmd"] == "ui") uis.push_back(a);
    }
    ASSERT_EQ(tables.size(), 2u);
    ASSERT_EQ(uis.size(), 2u);
    EXPECT_TRUE(answers.back()["errors"].empty()) << answers.back().dump();
    const std::vector<std::string> before = Hand(tables[0]);
    ASSERT_EQ(before.size(), 6u);
    ASSERT_NE(std::find(before.begin(), before.end(), "Q3"), before.end()) << "the shown deal changed";
    EXPECT_EQ(Hand(tables[1]), before) << "no card left the hand";
    EXPECT_EQ(tables[1]["phase"], "Discard");
    auto shows = [](const json& ui, const char* view) {
        const auto& views = ui["views"];
        return std::find(views.begin(), views.end(), view) != views.end();
    };
    EXPECT_TRUE(shows(uis[0], "CorvaneAltDiscardController")) << "the upcard only shook";
    EXPECT_FALSE(shows(uis[0], "CorvaneBiddingController"));
    EXPECT_TRUE(shows(uis[1], "CorvaneBiddingController")) << "the trump is asked about";
    EXPECT_FALSE(shows(uis[1], "CorvaneAltDiscardController"));
}

}  // namespace
