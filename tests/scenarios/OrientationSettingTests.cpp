// The Orientation setting turns the window: a desktop has no sensor, so the window takes the shape
// the setting asks for when it is chosen and when the game starts again.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DriveSession.h"
#include "ScenarioFolder.h"

using nlohmann::json;

namespace {

class OrientationSetting : public scenario::ScenarioFolder {
  protected:
    OrientationSetting() : ScenarioFolder("orientation", {"data"}) {}
};

}  // namespace

TEST_F(OrientationSetting, ChoosingLandscapeOrPortraitTurnsTheWindowAndARestartKeepsIt) {
    // A point that lies inside a window on its side only, and one inside an upright window only.
    std::ofstream(dir / "script.txt") << "wait 2\npages\nshow settings\nwait 1\n"
                                         "tap \"Landscape\"\nwait 1\n"
                                         "tap 900,300\n"  // on its side
                                         "restart\nwait 3\n"
                                         "tap 900,300\n"  // still on its side after a restart
                                         "show settings\nwait 1\nwheel \"Card faces\" -8\nwait 1\n"
                                         "tap \"Portrait\"\nwait 1\n"
                                         "tap 300,900\n";  // upright again
    const std::vector<json> answers =
        scenario::RunScript(dir / "script.txt", "--window 540x960 --data-dir '" + (dir / "data").string() + "'");
    ASSERT_EQ(answers.size(), 17u);
    for (const json& a : answers) EXPECT_TRUE(a["ok"].get<bool>()) << a.dump();
}
