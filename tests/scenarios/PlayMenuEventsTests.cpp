// The play menu's Events entry opens what the table's events button opens: the events hub where it is
// laid, else the weekly events' map; the menu closes under it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "DriveSession.h"
#include "support/Testing.h"

using nlohmann::json;
using scenario::DriveSession;
using scenario::HasView;

TEST(PlayMenuEvents, TheEventsEntryOpensTheHubOrElseTheWeeksMap) {
    const struct {
        const char* features;
        const char* opens;
    } cases[] = {{"events", "KivoEventsHubController"},
                 {"weekly", "KivoSagaMapScreenController"},
                 {"events,weekly", "KivoEventsHubController"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.features);
        TempFolder data;
        DriveSession drive(data.path() / "data", {"--dormant", c.features});
        for (const char* command : {"wait 5", "pages", "wait 1", "show playMenu", "wait 1"})
            ASSERT_TRUE(drive(command)["ok"]) << command;
        ASSERT_TRUE(HasView(drive("ui"), "KivoPlayMenuController"));
        ASSERT_TRUE(drive("tap \"Events\"")["ok"]) << drive("ui")["buttons"];
        drive("wait 2");
        const json ui = drive("ui");
        EXPECT_TRUE(HasView(ui, c.opens)) << ui["views"];
        EXPECT_FALSE(HasView(ui, "KivoPlayMenuController")) << ui["views"];
        EXPECT_EQ(drive("errors")["errors"], json::array());
    }
}

// The week's map lets the table's world through its scroll area: what stands on the table's own
// layer, the bid bubbles and the bid pips, must go with the seats while it is up, and come back after.
TEST(PlayMenuEvents, TheWeeksMapOpenedMidBiddingShowsNoneOfTheTablesBids) {
    TempFolder data;
    DriveSession drive(data.path() / "data", {"--window", "960x540", "--dormant", "weekly"});
    for (const char* command : {"wait 5", "pages", "play 6", "wait 1", "show weeklyButton deal", "wait 2"})
        ASSERT_TRUE(drive(command)["ok"]) << command;
    const json table = drive("ui");
    ASSERT_TRUE(HasView(table, "CorvanePlayerBubble")) << table["views"];
    ASSERT_TRUE(HasView(table, "CorvaneBiddingPipController")) << table["views"];
    ASSERT_TRUE(drive("tap \"Play\"")["ok"]);
    drive("wait 3");
    ASSERT_TRUE(drive("tap \"Events\"")["ok"]) << drive("ui")["buttons"];
    drive("wait 3");
    const json map = drive("ui");
    ASSERT_TRUE(HasView(map, "KivoSagaMapScreenController")) << map["views"];
    EXPECT_FALSE(HasView(map, "CorvanePlayerBubblesController")) << map["views"];
    EXPECT_FALSE(HasView(map, "CorvaneBiddingPipController")) << map["views"];
    ASSERT_TRUE(drive("tap home")["ok"]);
    drive("wait 3");
    const json back = drive("ui");
    EXPECT_FALSE(HasView(back, "KivoSagaMapScreenController")) << back["views"];
    EXPECT_TRUE(HasView(back, "CorvanePlayerBubble")) << back["views"];
    EXPECT_TRUE(HasView(back, "CorvaneBiddingPipController")) << back["views"];
    EXPECT_EQ(drive("errors")["errors"], json::array());
}
