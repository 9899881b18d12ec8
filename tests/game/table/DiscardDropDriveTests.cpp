// The dealer's discard by hand: a card dragged onto the discard popup's slot lands there, as a tap
// would put it, and one dropped elsewhere goes back to the hand.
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

}  // namespace
