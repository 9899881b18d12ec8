// Where a finished game leaves the user: the leagues hub closed on it leaves an empty table, whose
// one way on is the toolbar's Play, and that button glows.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "DriveSession.h"
#include "ScenarioFolder.h"

namespace fs = std::filesystem;
using nlohmann::json;
using scenario::DriveSession;

namespace {

class PlayGlow : public scenario::ScenarioFolder {
  protected:
    PlayGlow() : ScenarioFolder("play-glow") {}
};

/// The toolbar's Play as shown, or null.
json ToolbarPlay(const json& ui) {
    for (const json& b : ui["buttons"])
        if (b["node"] == "play" && b.contains("glowing")) return b;
    return nullptr;
}

}  // namespace

TEST_F(PlayGlow, AHubClosedOnAFinishedGameLeavesPlayGlowing) {
    // The hub's X (in its header; other views name a button "close" too) and the back key.
    for (const bool byBack : {false, true}) {
        SCOPED_TRACE(byBack ? "the back key" : "the hub's X");
        fs::remove_all(dir / "data");
        DriveSession drive(dir / "data", {"--seed", "3"});
        drive("wait 5");
        drive("pages");
        ASSERT_FALSE(scenario::PlayToTheEnd(drive, 10).empty());
        scenario::OnToTheHub(drive);
        json ui = drive("ui");
        ASSERT_TRUE(scenario::HasView(ui, "TavoLeaguesHubController"));
        EXPECT_FALSE(ToolbarPlay(ui)["glowing"].get<bool>()) << "the hub's own Play is the way on while it shows";

        for (int second = 0; second < 15 && scenario::HasView(ui, "TavoLeaguesHubController"); ++second) {
            if (byBack) {
                drive("back");
            } else {
                for (const json& b : ui["buttons"])
                    if (b["node"] == "close" && b["interactable"].get<bool>() && b["rect"][1].get<int>() < 100) {
                        const auto& r = b["rect"];
                        drive("tap " + std::to_string(r[0].get<int>() + r[2].get<int>() / 2) + "," +
                              std::to_string(r[1].get<int>() + r[3].get<int>() / 2));
                        break;
                    }
            }
            drive("wait 1");
            ui = drive("ui");
        }
        ASSERT_FALSE(scenario::HasView(ui, "TavoLeaguesHubController")) << ui["buttons"];
        const json play = ToolbarPlay(ui);
        ASSERT_FALSE(play.is_null()) << ui["buttons"];
        EXPECT_TRUE(play["interactable"].get<bool>());
        EXPECT_TRUE(play["glowing"].get<bool>()) << "the table is empty and Play is the way on";
        EXPECT_EQ(drive("errors")["errors"], json::array());
    }
}
