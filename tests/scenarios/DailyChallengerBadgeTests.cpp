// The daily challenger's badge on the toolbar's Play button goes once the player has opened the play
// menu it points to, and stays gone for the rest of the day, a restart included.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "DriveSession.h"
#include "support/Testing.h"

using nlohmann::json;
using scenario::DriveSession;
using scenario::HasView;

namespace {

const json* ButtonOf(const json& ui, const std::string& node) {
    for (const json& b : ui["buttons"])
        if (b["node"] == node) return &b;
    return nullptr;
}

/// A badge's number standing on the Play button's top edge.
bool PlayButtonBadged(const json& ui) {
    const json* play = ButtonOf(ui, "play");
    if (!play) return false;
    const int left = play->at("rect")[0], top = play->at("rect")[1], width = play->at("rect")[2];
    for (const json& t : ui["texts"]) {
        if (t["node"] != "number") continue;
        const int x = t["rect"][0], y = t["rect"][1];
        if (x >= left && x <= left + width && y >= top - 20 && y <= top + 20) return true;
    }
    return false;
}

/// Taps away what the end of a game or a launch puts over the table until the toolbar's Play has taken
/// taps for three seconds: a game's end brings its experience and then its level after a pause.
json ToTheTable(DriveSession& drive) {
    json ui;
    int quiet = 0;
    for (int step = 0; step < 60; ++step) {
        ui = drive("ui");
        bool tapped = false;
        for (const char* node : {"done", "nextButton", "close", "button1"}) {
            const json* b = ButtonOf(ui, node);
            if (b && b->at("interactable").get<bool>() && drive(std::string("tap ") + node)["ok"].get<bool>()) {
                tapped = true;
                break;
            }
        }
        const json* play = ButtonOf(ui, "play");
        quiet = !tapped && play && play->at("interactable").get<bool>() ? quiet + 1 : 0;
        if (quiet == 3) return ui;
        drive("wait 1");
    }
    return ui;
}

}  // namespace

TEST(DailyChallengerBadge, OpeningThePlayMenuClearsThePlayButtonsBadge) {
    TempFolder data;
    DriveSession drive(data.path() / "data", {"--dormant", "daily"});
    // The tutorial's game keeps the badge back: it comes with the first game after it.
    for (const char* command : {"wait 5", "pages", "play 12", "wait 3"}) ASSERT_TRUE(drive(command)["ok"]);
    json ui = ToTheTable(drive);
    ASSERT_TRUE(PlayButtonBadged(ui)) << ui["texts"];

    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
        ToTheTable(drive);
        drive("tap play");
        drive("wait 2");
        opened = HasView(drive("ui"), "KivoPlayMenuController");
    }
    ASSERT_TRUE(opened);
    ASSERT_TRUE(drive("back")["ok"]);
    drive("wait 2");
    ui = drive("ui");
    EXPECT_FALSE(PlayButtonBadged(ui)) << ui["texts"];

    ASSERT_TRUE(drive("restart")["ok"]);
    drive("wait 5");
    ui = ToTheTable(drive);
    EXPECT_FALSE(PlayButtonBadged(ui)) << ui["texts"];
    EXPECT_EQ(drive("errors")["errors"], json::array());
}
