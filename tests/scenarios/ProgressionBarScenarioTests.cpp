// The progression bar over the table is made at start-up, before the remote switch that gives it the
// user's avatar has arrived; the first bar a round's experience banner shows must already be that one,
// and the rounds after it must go on.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "DriveSession.h"
#include "ScenarioFolder.h"

using nlohmann::json;

namespace {

class ProgressionBarScenario : public scenario::ScenarioFolder {
  protected:
    ProgressionBarScenario() : ScenarioFolder("progression-bar", {"data"}) {}
};

}  // namespace

TEST_F(ProgressionBarScenario, TheFirstRoundsExperienceBannerShowsTheBarWithTheAvatar) {
    std::ofstream(dir / "script.txt")
        << "wait 5\npages\nwait 8\nshow tableBanner experience\nwait 1\nui\nplay 2\nerrors\n";
    const std::vector<json> answers = scenario::RunScript(
        dir / "script.txt", "--seed 1 --window 1024x768 --tablet --data-dir '" + (dir / "data").string() + "'");
    json ui, play, errors;
    for (const json& a : answers) {
        if (a["cmd"] == "show") ASSERT_TRUE(a["ok"].get<bool>()) << a;
        if (a["cmd"] == "ui") ui = a;
        if (a["cmd"] == "play") play = a;
        if (a["cmd"] == "errors") errors = a;
    }
    ASSERT_TRUE(ui.is_object()) << "no answer to ui";
    const json& views = ui["views"];
    EXPECT_NE(std::find(views.begin(), views.end(), "TavoPlayerProfileProgressionBarElements"), views.end()) << views;
    const json& buttons = ui["buttons"];
    EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(), [](const json& b) { return b["node"] == "avatarButton"; }))
        << buttons;
    // The bar made anew must not leave the table waiting on the one it replaced.
    ASSERT_TRUE(play.is_object()) << "no answer to play";
    EXPECT_TRUE(play["ok"].get<bool>()) << play;
    EXPECT_EQ(play["rounds"].size(), 2u) << play;
    EXPECT_EQ(errors["errors"], json::array());
}
