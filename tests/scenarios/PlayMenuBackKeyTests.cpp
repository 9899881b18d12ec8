// The back key over the play menu when the user's turn to bid comes while the menu is open.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "DriveSession.h"
#include "ScenarioFolder.h"

using nlohmann::json;
using scenario::DriveSession;
using scenario::HasView;

namespace {

class PlayMenuBackKey : public scenario::ScenarioFolder {
  protected:
    PlayMenuBackKey() : ScenarioFolder("play-menu-back-key") {}
};

bool NextRoundOffered(const json& ui) {
    for (const json& b : ui["buttons"])
        if (b["node"] == "nextButton" && b["interactable"].get<bool>()) return true;
    return false;
}

TEST_F(PlayMenuBackKey, BackClosesTheMenuOpenedAsTheDealEndsOverTheUsersBid) {
    // The thirteenth deal is the user's to bid first. Play is tapped through the deal, as an impatient
    // user does: the taps do nothing until the deal is down, the first one after it opens the menu, and
    // the user's bid comes up under the open menu.
    DriveSession drive(dir);
    for (const char* step : {"wait 5", "pages", "play 12"}) ASSERT_TRUE(drive(step)["ok"].get<bool>()) << step;
    bool offered = false;
    for (int i = 0; i < 20 && !offered; ++i) {
        ASSERT_TRUE(drive("wait 1")["ok"].get<bool>());
        offered = NextRoundOffered(drive("ui"));
    }
    ASSERT_TRUE(offered);
    for (const char* step : {"tap nextButton", "wait 0.5"}) ASSERT_TRUE(drive(step)["ok"].get<bool>()) << step;
    bool menu = false;
    for (int i = 0; i < 100 && !menu; ++i) {
        ASSERT_TRUE(drive("tap play")["ok"].get<bool>()) << i;
        menu = HasView(drive("ui"), "KivoPlayMenuController");
        if (!menu) ASSERT_TRUE(drive("wait 0.1")["ok"].get<bool>());
    }
    ASSERT_TRUE(menu);
    ASSERT_TRUE(drive("wait 1")["ok"].get<bool>());
    json ui = drive("ui");
    ASSERT_TRUE(HasView(ui, "KivoPlayMenuController"));
    ASSERT_TRUE(HasView(ui, "CorvaneBiddingController")) << "the user's bid did not come up under the menu";

    for (const char* step : {"back", "wait 1"}) ASSERT_TRUE(drive(step)["ok"].get<bool>()) << step;
    ui = drive("ui");
    EXPECT_FALSE(HasView(ui, "KivoPlayMenuController"));
    EXPECT_TRUE(HasView(ui, "CorvaneBiddingController"));
    // With the menu gone the key leaves the bid waiting: a bid is not taken back by it.
    for (const char* step : {"back", "wait 1"}) ASSERT_TRUE(drive(step)["ok"].get<bool>()) << step;
    EXPECT_TRUE(HasView(drive("ui"), "CorvaneBiddingController"));
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

}  // namespace
