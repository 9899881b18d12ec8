// A side's player who comes back only after the community event's last days: its end popup ends the
// event as it opens, and its customise button must still open the event's unlocked theme.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "DriveSession.h"
#include "support/Testing.h"

using nlohmann::json;
using scenario::DriveSession;

namespace {

TEST(CommunityEndScenario, TheEndPopupOfAnEventPastItsDaysStillOpensItsTheme) {
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", "community", "--seed", "1"});
    for (const char* command : {"wait 5", "pages", "community choose owls", "clock 691200", "play 1", "wait 3"})
        ASSERT_TRUE(drive(command)["ok"]) << command;
    ASSERT_EQ(drive("community")["active"]["status"], "Elapsed");

    const json bar = drive("table")["places"]["features"]["community"];
    ASSERT_TRUE(bar.is_array()) << "the event's bar is not up";
    const int x = bar[0].get<int>() + bar[2].get<int>() / 2, y = bar[1].get<int>() + bar[3].get<int>() / 2;
    ASSERT_TRUE(drive("tap " + std::to_string(x) + "," + std::to_string(y))["ok"]);
    drive("wait 2");
    ASSERT_TRUE(scenario::HasView(drive("ui"), "KivoCommunityEventEndController"));
    EXPECT_TRUE(drive("community")["active"].is_null()) << "seeing the end popup ends an event past its days";

    const json tapped = drive("tap \"Try them on\"");
    ASSERT_TRUE(tapped["ok"]) << tapped["error"];
    drive("wait 3");
    const json ui = drive("ui");
    EXPECT_FALSE(scenario::HasView(ui, "KivoCommunityEventEndController"));
    EXPECT_TRUE(scenario::HasView(ui, "KivoCustomizePreviewController")) << "the theme did not open";
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

}  // namespace
