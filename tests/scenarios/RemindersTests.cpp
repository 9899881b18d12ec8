// The come-back reminders through the whole app: scheduled on the desktop once notifications are
// allowed, each shown when its day comes, and gone with the user's data.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DriveSession.h"
#include "ScenarioFolder.h"

using nlohmann::json;

namespace {

class Reminders : public scenario::ScenarioFolder {
  protected:
    Reminders() : ScenarioFolder("reminders", {"data"}) {}

    std::vector<json> Drive(const std::string& script) {
        std::ofstream(dir / "script.txt") << script;
        return scenario::RunScript(dir / "script.txt",
                                   "--data-dir '" + (dir / "data").string() + "' --date 2026-03-02T10:00:00");
    }
    json Schedule() const {
        std::ifstream in(dir / "data" / "notifications.json");
        return json::parse(in);
    }
    std::vector<int> ScheduledCodes() const {
        std::vector<int> codes;
        const json schedule = Schedule();
        for (const json& n : schedule["scheduled"]) codes.push_back(n["requestCode"].get<int>());
        return codes;
    }
    void Allow() const {
        json state = Schedule();
        state["permission"] = 1;
        std::ofstream(dir / "data" / "notifications.json") << state.dump();
    }
};

}  // namespace

TEST_F(Reminders, ComeBackRemindersAreScheduledOnceAllowedAndShownWhenDue) {
    Drive("wait 3\nerrors\n");
    EXPECT_TRUE(ScheduledCodes().empty()) << "never asked, never scheduled";
    // The come-back channel, and the game-events one because the special-event collection ships in the scene.
    const json channels = Schedule()["channels"];
    EXPECT_EQ(channels.size(), 2u);
    EXPECT_TRUE(channels.contains("DynamicEventsNotificationChannelID"));

    Allow();
    std::vector<json> answers = Drive("wait 6\nerrors\n");
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(answers.back()["errors"], json::array());
    EXPECT_EQ(ScheduledCodes(), (std::vector<int>{7, 8, 9}));
    const json first = Schedule()["scheduled"][0];
    EXPECT_EQ(first["title"], "Corvane");
    EXPECT_EQ(json::parse(first["data"].get<std::string>())["parameter_notification_time_interval"], 14);

    // Fifteen days on, the first reminder has been shown and only the later two wait.
    Drive("wait 1\nclock 1296000\nwait 2\n");
    EXPECT_EQ(ScheduledCodes(), (std::vector<int>{8, 9}));
}
