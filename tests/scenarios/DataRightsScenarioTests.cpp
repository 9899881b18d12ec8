// The player's data rights, met as a player meets them: once they have had their data deleted,
// nothing more about them is recorded or sent, however long the app stays open.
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

TEST_F(DataRightsScenario, AfterTheDataIsDeletedNoEventBreadcrumbOrSessionIsRecorded) {
    DriveSession drive(dir / "data", {"--dormant", "all"});
    ASSERT_TRUE(drive("wait 5")["ok"].get<bool>());
    ASSERT_TRUE(drive("play 1")["ok"].get<bool>());
    ASSERT_TRUE(drive("show dataRightsDelete done")["ok"].get<bool>());
    drive("wait 2");
    const size_t events = Lines("analytics.jsonl").size();
    const size_t crashes = Lines("crashes.jsonl").size();
    ASSERT_GT(events, 0u);

    // The player leaves the app and comes back hours and then a day later: the goals renew, the
    // sessions would restart, the screens would be counted.
    for (const char* gap : {"7200", "90000"}) {
        drive("pause");
        drive(std::string("clock ") + gap);
        drive("resume");
        drive("wait 30");
    }
    const std::vector<std::string> after = Lines("analytics.jsonl");
    EXPECT_EQ(after.size(), events) << "recorded after the deletion: " << after.back();
    const std::vector<std::string> crashLog = Lines("crashes.jsonl");
    for (size_t i = crashes; i < crashLog.size(); ++i)
        EXPECT_EQ(crashLog[i].find("[Analytics]"), std::string::npos) << crashLog[i];

    // The next launch asks for the consent again before anything is recorded.
    ASSERT_TRUE(drive("restart")["ok"].get<bool>());
    drive("wait 3");
    const json ui = drive("ui");
    bool asked = false;
    for (const json& view : ui["views"])
        asked = asked || view.get<std::string>().find("ConsentPopup") != std::string::npos;
    EXPECT_TRUE(asked) << ui["views"];
    EXPECT_EQ(Lines("analytics.jsonl").size(), events);
}

}  // namespace
