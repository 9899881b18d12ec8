// The jigsaw toast at the events button, on every screen shape: its strip stands by its button, clear of
// the toolbar's buttons, also on a tablet, where the button stands beside the bar rather than above it, and
// of the user's seat just beside the button, its words at reading size. And the events button keeps off
// the board: after a finished puzzle is collected, the board's home button is uncovered, and back at the
// table the button stands again.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "DriveSession.h"
#include "ScreenArea.h"
#include "support/Testing.h"

using nlohmann::json;
using scenario::AreaOf;
using scenario::DriveSession;

namespace {

TEST(JigsawToastScenario, TheStripStandsByItsButtonClearOfTheToolbarAndTheUsersSeat) {
    const std::vector<std::string> toolbar = {"moreGames", "help", "play", "hint", "undo"};
    for (const std::vector<std::string>& window : scenario::EveryScreenShape()) {
        SCOPED_TRACE(scenario::ShapeName(window));
        TempFolder data;
        DriveSession drive(data.path(), scenario::LaidAt("jigsaw", "2024-03-13T12:00:00", window));
        drive("wait 5");
        drive("pages");
        drive("wait 1");
        ASSERT_TRUE(drive("show jigsawToast")["ok"]);
        const json ui = drive("ui");
        const json* strip = nullptr;
        std::vector<const json*> bar;
        for (const json& button : ui["buttons"]) {
            const std::string node = button["node"];
            if (node == "tap") strip = &button;
            for (const std::string& name : toolbar)
                if (node == name) bar.push_back(&button);
        }
        ASSERT_TRUE(strip) << ui;
        ASSERT_FALSE(bar.empty()) << ui;
        const scenario::Area area = AreaOf((*strip)["rect"]);
        for (const json* button : bar)
            EXPECT_FALSE(area.Meets(AreaOf((*button)["rect"])))
                << (*button)["node"] << " " << scenario::Show(AreaOf((*button)["rect"])) << " under "
                << scenario::Show(area);
        const json places = drive("table")["places"];
        ASSERT_TRUE(places["seats"][0].is_array() && places["features"]["events"].is_array()) << places;
        // The seat's box holds its name.
        const scenario::Area seat = AreaOf(places["seats"][0]);
        EXPECT_FALSE(area.Meets(seat)) << "the user's seat " << scenario::Show(seat) << " under "
                                       << scenario::Show(area);
        // By its button: within half the strip's height of it.
        const int reach = (area.bottom - area.top) / 2;
        const scenario::Area near = {area.left - reach, area.top - reach, area.right + reach, area.bottom + reach};
        EXPECT_TRUE(near.Meets(AreaOf(places["features"]["events"])))
            << scenario::Show(area) << " away from the button " << places["features"]["events"];
        bool worded = false;
        for (const json& text : ui["texts"])
            if (text["text"] == "New pieces are waiting!") {
                worded = true;
                EXPECT_GE(text["size"].get<double>(), 52) << text;
            }
        EXPECT_TRUE(worded) << ui["texts"];
        EXPECT_EQ(drive("errors")["errors"], json::array());
    }
}

// With every feature laid, the sideways table puts the user's seat just right of the events button, its
// lower edge at the strip's height: the strip keeps clear of the seat there too.
TEST(JigsawToastScenario, SidewaysTheStripStepsClearOfTheUsersSeat) {
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", "all", "--window", "960x540"});
    for (const char* step : {"wait 5", "pages", "wait 1", "show jigsawToast"})
        ASSERT_TRUE(drive(step)["ok"].get<bool>()) << step;
    const json ui = drive("ui");
    const json* strip = nullptr;
    for (const json& button : ui["buttons"])
        if (button["node"] == "tap") strip = &button;
    ASSERT_TRUE(strip) << ui;
    const json seats = drive("table")["places"]["seats"];
    ASSERT_TRUE(seats.is_array() && !seats.empty() && seats[0].is_array()) << seats;
    EXPECT_FALSE(AreaOf((*strip)["rect"]).Meets(AreaOf(seats[0])))
        << "the user's seat " << scenario::Show(AreaOf(seats[0])) << " under "
        << scenario::Show(AreaOf((*strip)["rect"]));
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

// A first start deals the tutorial, where the jigsaw's event keeps the events button off until its deal
// is played: the table's picture still has the button, on a sample event beside the jigsaw.
TEST(JigsawToastScenario, TheTablesEventsButtonShowsWithTheJigsawLaidAtAFirstStart) {
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", "events,jigsaw"});
    drive("wait 5");
    drive("pages");
    const json shown = drive("show eventsTable");
    EXPECT_TRUE(shown["ok"]) << shown;
    EXPECT_TRUE(drive("table")["places"]["features"]["events"].is_array());
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

TEST(JigsawToastScenario, TheBoardsHomeButtonStaysUncoveredAfterAPuzzleIsCollected) {
    TempFolder data;
    DriveSession drive(data.path(), {"--dormant", "jigsaw", "--date", "2024-03-13T12:00:00"});
    drive("wait 5");
    drive("pages");
    drive("wait 1");
    ASSERT_TRUE(drive("show jigsawBoard complete")["ok"]);
    ASSERT_TRUE(drive("tap \"Collect\"")["ok"]);
    drive("wait 6");
    // A tap fails on a covered target.
    const json home = drive("tap home");
    EXPECT_TRUE(home["ok"]) << home;
    // Back at the table, the button stands again.
    drive("wait 2");
    const json table = drive("table");
    EXPECT_FALSE(table["places"]["features"]["events"].is_null()) << table["places"];
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

}  // namespace
