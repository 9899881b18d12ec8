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
