// A tap by a node's name lands on the button that `ui` lists under that name, even where a picture
// of the same name is drawn later: the lost league game's Continue button ("back") under the podium
// race's row highlight ("back" too) goes on to the leagues, and does not open the race.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "DriveSession.h"
#include "ScenarioFolder.h"

using nlohmann::json;
using scenario::DriveSession;

namespace {
class TapByName : public scenario::ScenarioFolder {
  protected:
    TapByName() : ScenarioFolder("tap-by-name") {}
};

bool Shows(const json& ui, const std::string& node) {
    for (const json& b : ui["buttons"])
        if (b["node"] == node) return true;
    return false;
}
}  // namespace

TEST_F(TapByName, ReachesTheListedButtonBeforeAPictureOfTheSameName) {
    DriveSession drive(dir, {"--window", "540x960", "--dormant", "dynamic"});
    for (const char* step : {"wait 4", "pages", "show gameResults lost", "wait 6"})
        ASSERT_TRUE(drive(step)["ok"].get<bool>()) << step;
    const json before = drive("ui");
    const json* back = nullptr;
    for (const json& b : before["buttons"])
        if (b["node"] == "back") back = &b;
    ASSERT_TRUE(back) << before["buttons"];
    ASSERT_TRUE(Shows(before, "target")) << "no podium row under the results: " << before["buttons"];
    const json tap = drive("tap back");
    ASSERT_TRUE(tap["ok"].get<bool>()) << tap;
    const auto& r = (*back)["rect"];
    const double x = tap["at"][0].get<double>(), y = tap["at"][1].get<double>();
    EXPECT_TRUE(x >= r[0].get<int>() && x <= r[0].get<int>() + r[2].get<int>() && y >= r[1].get<int>() &&
                y <= r[1].get<int>() + r[3].get<int>())
        << "tapped at " << tap["at"] << ", the button is at " << r;
    ASSERT_TRUE(drive("wait 2")["ok"].get<bool>());
    const json after = drive("ui");
    EXPECT_FALSE(Shows(after, "historyKey")) << "the race opened in place of the leagues";
    EXPECT_FALSE(Shows(after, "back")) << "the results stayed up";
}
