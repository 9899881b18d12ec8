// The driver's play goes on after the window turns while the level-up dialog is up: its Continue
// closes the dialog, and the round's results that follow must come in with their Next in the new
// shape, or play finds nothing to tap and the table waits for good.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "DriveSession.h"
#include "ScenarioFolder.h"

using nlohmann::json;
using scenario::DriveSession;
using scenario::HasView;

namespace {

class PlayTurnedLevelUp : public scenario::ScenarioFolder {
  protected:
    PlayTurnedLevelUp() : ScenarioFolder("play-turned-level-up") {}
};

}  // namespace

TEST_F(PlayTurnedLevelUp, PlaysOnAfterATurnDuringTheDialog) {
    for (auto [before, after] : {std::pair{"1280 720", "720 1280"}, std::pair{"720 1280", "1280 720"}}) {
        SCOPED_TRACE(std::string(before) + " then " + after);
        const std::filesystem::path data = dir / (std::string(before) == "1280 720" ? "wide" : "upright");
        std::filesystem::create_directories(data);
        DriveSession drive(data, {"--seed", "1"});
        const std::vector<std::string> start{std::string("resize ") + before, "wait 0.5", "play 3", "wait 12"};
        for (const std::string& command : start) ASSERT_TRUE(drive(command)["ok"]) << command;
        ASSERT_TRUE(HasView(drive("ui"), "KivoLevelUpController")) << "the first level is reached by now";
        ASSERT_TRUE(drive(std::string("resize ") + after)["ok"]);
        const json played = drive("play 1");
        EXPECT_TRUE(played["ok"].get<bool>()) << played["error"] << drive("ui")["buttons"];
        EXPECT_EQ(drive("errors")["errors"], json::array());
    }
}
