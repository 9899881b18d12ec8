// The player's data rights, met as a player meets them: once they have had their data deleted,
// the records of their play are gone too, and nothing more about them is recorded or sent,
// however long the app stays open.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DriveSession.h"
#include "ScenarioFolder.h"

using nlohmann::json;
using scenario::DriveSession;

namespace {

class DataRightsScenario : public scenario::ScenarioFolder {
  protected:
    DataRightsScenario() : ScenarioFolder("data-rights") {}

    std::vector<std::string> Lines(const char* file) const {
        std::vector<std::string> lines;
        std::ifstream in(dir / "data" / file);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.push_back(line);
        return lines;
    }
};

TEST_F(DataRightsScenario, AfterTheDataIsDeletedTheRecordsOfThePlayGoAndNothingMoreIsRecorded) {
    DriveSession drive(dir / "data", {"--dormant", "all"});
    ASSERT_TRUE(drive("wait 5")["ok"].get<bool>());
    ASSERT_TRUE(drive("play 1")["ok"].get<bool>());
    ASSERT_FALSE(Lines("analytics.jsonl").empty());
    ASSERT_FALSE(Lines("crashes.jsonl").empty());
    ASSERT_TRUE(drive("show dataRightsDelete done")["ok"].get<bool>());
    drive("wait 2");
    // What the services were told about the player's games and device goes with the saves.
    EXPECT_EQ(Lines("analytics.jsonl"), std::vector<std::string>{});
    EXPECT_EQ(Lines("crashes.jsonl"), std::vector<std::string>{});

    // The player leaves the app and comes back hours and then a day later: the goals renew, the
    // sessions would restart, the screens would be counted.
    for (const char* gap : {"7200", "90000"}) {
        drive("pause");
        drive(std::string("clock ") + gap);
        drive("resume");
        drive("wait 30");
    }
    EXPECT_EQ(Lines("analytics.jsonl"), std::vector<std::string>{});
    EXPECT_EQ(Lines("crashes.jsonl"), std::vector<std::string>{});

    // The next launch asks for the consent again before anything is recorded.
    ASSERT_TRUE(drive("restart")["ok"].get<bool>());
    drive("wait 3");
    const json ui = drive("ui");
    bool asked = false;
    for (const json& view : ui["views"])
        asked = asked || view.get<std::string>().find("ConsentPopup") != std::string::npos;
    EXPECT_TRUE(asked) << ui["views"];
    EXPECT_EQ(Lines("analytics.jsonl"), std::vector<std::string>{});
}

}  // namespace
