// The end-of-game calendar of a won daily challenge, at every screen shape, in a month of six weeks (the
// tallest): its month, weekday letters, day numbers, crown count and trophy counts are drawn at reading
// size, none lies on another, and all stand between the header's buttons and the toolbar.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

#include "DriveSession.h"
#include "ScreenArea.h"
#include "support/Testing.h"

using nlohmann::json;
using scenario::AreaOf;
using scenario::DriveSession;

namespace {

constexpr int kReadingSize = 60;

TEST(DailyVictoryLooks, TheCalendarsTextIsReadableAndClearAtEverySize) {
    const std::set<std::string> calendar = {"month", "weekday", "number", "count", "needs"};
    for (const std::vector<std::string>& window : scenario::EveryScreenShape()) {
        SCOPED_TRACE(scenario::ShapeName(window));
        TempFolder data;
        // August 2026 starts on a Saturday: its 31 days take six weeks.
        DriveSession drive(data.path(), scenario::LaidAt("daily", "2026-08-20T12:00:00", window));
        for (const char* step : {"wait 5", "pages", "wait 6", "show dailyVictory"})
            ASSERT_TRUE(drive(step)["ok"].get<bool>()) << step;
        const json ui = drive("ui");
        int top = 0, bottom = 1 << 20;
        for (const json& button : ui["buttons"]) {
            const scenario::Area area = AreaOf(button["rect"]);
            if (button["node"] == "settings") top = area.bottom;
            if (button["node"] == "play") bottom = area.top;
        }
        std::vector<const json*> texts;
        // The trophy button's "New" badge is the kit's badge, of the kit's size.
        for (const json& text : ui["texts"])
            if (calendar.contains(text["node"].get<std::string>()) && text["text"] != "New") texts.push_back(&text);
        // The month, seven letters, 31 days (less the nine won before today, which show crowns), the count,
        // three trophies.
        ASSERT_GE(texts.size(), 1u + 7 + 21 + 1 + 3) << ui["texts"];
        for (size_t i = 0; i < texts.size(); ++i) {
            const json& text = *texts[i];
            const scenario::Area area = AreaOf(text["rect"]);
            EXPECT_GE(text["size"].get<double>(), kReadingSize) << text;
            EXPECT_TRUE(area.top >= top && area.bottom <= bottom) << text << " outside " << top << " to " << bottom;
            for (size_t j = i + 1; j < texts.size(); ++j)
                EXPECT_FALSE(area.Meets(AreaOf((*texts[j])["rect"]))) << text << " on " << *texts[j];
        }
        EXPECT_EQ(drive("errors")["errors"], json::array());
    }
}

}  // namespace
