// The driver's play taps a running event's widget beside the table once a play, as a curious user
// would: tapped at every look, it reopened the event's screen each time that closed.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "DriveSession.h"
#include "ScenarioFolder.h"

using nlohmann::json;
using scenario::DriveSession;

namespace {

class PlayEventWidget : public scenario::ScenarioFolder {
  protected:
    PlayEventWidget() : ScenarioFolder("play-widget") {}
};

}  // namespace

TEST_F(PlayEventWidget, OpensTheEventScreenOnceAPlay) {
    {
        DriveSession drive(dir, {"--dormant", "dynamic"});
        for (int round = 0; round < 2; ++round) {
            const json played = drive("play 1");
            ASSERT_TRUE(played["ok"].get<bool>()) << played;
        }
    }
    // Each opening of an event's screen is logged for analytics.
    std::ifstream log(dir / "analytics.jsonl");
    ASSERT_TRUE(log) << "no analytics log in " << dir;
    int opened = 0;
    for (std::string line; std::getline(log, line);)
        if (line.find("\"event\":\"EventDetailOpen\"") != std::string::npos) ++opened;
    EXPECT_GE(opened, 1) << "play never tapped the event's widget";
    EXPECT_LE(opened, 2) << "play tapped the event's widget more than once a play";
}
