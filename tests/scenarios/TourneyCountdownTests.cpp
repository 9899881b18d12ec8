// The daily tournament's countdowns, read as a user sees them with less than a day to go: the
// announcement and the play menu's entry start at the hours, with no day count of nothing before them.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <regex>
#include <string>

#include "DriveSession.h"
#include "ScenarioFolder.h"

using nlohmann::json;
using scenario::DriveSession;

namespace {

class TourneyCountdown : public scenario::ScenarioFolder {
  protected:
    TourneyCountdown() : ScenarioFolder("tourney-countdown") {}
};

/// A shown text that matches `pattern` whole and, when `under` is given, stands just below that
/// text: the race widget on the table writes its own countdown in the same form.
bool Shows(const json& ui, const std::regex& pattern, const std::string& under) {
    int top = -1, bottom = 1 << 20;
    for (const json& t : ui["texts"])
        if (!under.empty() && t["text"] == under) {
            top = t["rect"][1].get<int>();
            bottom = top + t["rect"][3].get<int>() + 40;
        }
    if (!under.empty() && top < 0) return false;
    for (const json& t : ui["texts"]) {
        const int y = t["rect"][1].get<int>();
        if (std::regex_match(t["text"].get<std::string>(), pattern) && y >= top && y <= bottom) return true;
    }
    return false;
}

TEST_F(TourneyCountdown, UnderADayLeftTheCountdownsStartAtTheHours) {
    // Noon: the day's tournament has some eleven hours to run.
    struct Case {
        const char* show;
        std::regex expected;
        std::string under;
    };
    const Case cases[] = {{"show tourneyAnnouncement", std::regex(R"(Time left: \d{1,2}h \d{1,2}m)"), ""},
                          {"show tourneyPlayMenu completed", std::regex(R"(\d{1,2}h \d{1,2}m)"), "Daily tournament"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.show);
        std::filesystem::remove_all(dir);
        DriveSession drive(dir, {"--dormant", "dynamic", "--window", "960x540", "--date", "2026-01-31T12:00:00"});
        for (const char* step : {"wait 5", "pages", c.show, "wait 1"})
            ASSERT_TRUE(drive(step)["ok"].get<bool>()) << step;
        const json ui = drive("ui");
        EXPECT_TRUE(Shows(ui, c.expected, c.under)) << ui["texts"];
    }
}

}  // namespace
