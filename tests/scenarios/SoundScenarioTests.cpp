// What the player hears, through the driver's `voices`: a looping sound goes with the screen that
// plays it, however the screen goes.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "DriveSession.h"
#include "ScenarioFolder.h"

using nlohmann::json;
using scenario::DriveSession;

namespace {

class SoundScenario : public scenario::ScenarioFolder {
  protected:
    SoundScenario() : ScenarioFolder("sound-scenario") {}
};

// The hooks of the sources sounding now.
std::vector<std::string> Heard(DriveSession& drive) {
    std::vector<std::string> hooks;
    const json reply = drive("voices");
    for (const json& voice : reply["voices"])
        if (voice["state"] == "playing") hooks.push_back(voice.value("hook", voice["clip"].get<std::string>()));
    return hooks;
}

bool Has(const std::vector<std::string>& hooks, const std::string& hook) {
    return std::find(hooks.begin(), hooks.end(), hook) != hooks.end();
}

// A finished picture twinkles on under its buttons; when the week's end sweeps every view away, the
// overlay with them, the twinkle stops too.
TEST_F(SoundScenario, TheFinishedPicturesLoopEndsWhenItsOverlayIsSweptAway) {
    DriveSession drive(dir / "data", {"--dormant", "all"});
    drive("wait 1");
    ASSERT_TRUE(drive("show puzzleAward complete")["ok"]);
    drive("wait 2");
    ASSERT_TRUE(Has(Heard(drive), "puzzleCompleteLooping"));
    drive("clock 604800");
    drive("wait 3");
    EXPECT_FALSE(scenario::HasView(drive("ui"), "KivoPuzzleViewController"));
    EXPECT_FALSE(Has(Heard(drive), "puzzleCompleteLooping"));
}

// The leagues button pressed twice before the hub has come in opens it once, with one sound.
TEST_F(SoundScenario, ALeaguesButtonPressedTwiceSoundsTheHubOnce) {
    DriveSession drive(dir / "data");
    drive("wait 5");
    drive("pages");
    drive("wait 3");
    ASSERT_TRUE(drive("tap undo")["ok"]);
    drive("tap undo");
    const json voices = drive("voices");
    int hubs = 0;
    for (const json& voice : voices["voices"]) hubs += voice["clip"] == "hub_appear";
    EXPECT_EQ(hubs, 1) << voices.dump();
    EXPECT_TRUE(scenario::HasView(drive("ui"), "TavoLeaguesHubController"));
}

}  // namespace
