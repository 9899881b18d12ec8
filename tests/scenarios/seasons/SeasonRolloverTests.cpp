// League seasons through the driver and its clock, switched on as the remote configuration would: a user
// restored to a bronze tier sees seasons introduced at the hub, plays a game in March, and on the first
// of April the hub rolls the season over: the month's note, its summary, the badge earned and its flight
// into the collection, and the tier set back to the start of the gem group. A clock set back changes no
// season.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/DateTime.h"
#include "scenarios/DriveSession.h"
#include "scenarios/ScenarioFolder.h"
#include "util/core/KivoUtil.h"

using scenario::DriveSession;
using scenario::json;

namespace {

constexpr const char* SALT = "seasonrollover";

class SeasonRollover : public scenario::ScenarioFolder {
  protected:
    SeasonRollover() : ScenarioFolder("season-rollover", {"data", "shots"}) {}

    void SetUp() override {
        ScenarioFolder::SetUp();
        std::ofstream(dir / "settings.json") << R"({"salts":{"leaguesTierRestore":")" << SALT
                                             << R"("},"remoteConfig":{"leagues_seasons_enabled":true}})";
    }
    std::string Shots() const { return (dir / "shots").string(); }
};

// Time passes while the app is away; the user then opens the hub again.
std::vector<std::string> BackLater(DriveSession& drive, long seconds, const std::vector<std::string>& watched,
                                   const std::string& shots, const std::vector<std::string>& taps) {
    drive("pause");
    drive("clock " + std::to_string(seconds));
    drive("resume");
    drive("wait 2");
    drive("tap close");
    drive("wait 2");
    if (!drive("tap \"Leagues\"")["ok"].get<bool>()) ADD_FAILURE() << "the hub did not open again";
    return scenario::OnToTheHub(drive, watched, shots, taps);
}

const std::vector<std::string> kSeasonViews{
    "TavoLeaguesSeasonsFTUEController", "TavoLeaguesSeasonsSummaryTextAnimationController",
    "TavoLeaguesSeasonsSummaryController", "TavoLeaguesSummaryBadgeController", "TavoLeaguesBadgeCollectionController"};
const std::vector<std::string> kSeasonTaps{"Let's go!", "Next", "Add to my badges"};

}  // namespace

TEST_F(SeasonRollover, AMonthWithAGameEarnsItsBadgeAndTheNextSeasonStartsAtTheGroupsFirstTier) {
    DriveSession drive(
        dir / "data", {"--seed", "3", "--date", "2026-03-16T10:00:00", "--settings", (dir / "settings.json").string()});
    ASSERT_TRUE(drive("wait 5")["ok"].get<bool>()) << "the driver starts";
    drive("pages");  // how to play, read to its end
    drive("wait 2");
    // Bronze III: the bronze group starts at Bronze I, above the tier seasons require.
    ASSERT_TRUE(drive("link corvane://launch?lrst=7&lrsth=" + KivoUtil::CalcMD5(std::string("7") + SALT))["ok"]);
    drive("wait 3");
    ASSERT_EQ(drive("leagues")["tier"], 7);
    json seasons = drive("seasons");
    ASSERT_TRUE(seasons["eligible"].get<bool>()) << seasons;
    EXPECT_FALSE(seasons["active"].get<bool>());

    // The restore's game ends; the hub's first check starts the season and introduces it.
    ASSERT_FALSE(scenario::PlayToTheEnd(drive, 10).empty());
    auto opened = scenario::OnToTheHub(drive, kSeasonViews, Shots(), kSeasonTaps);
    EXPECT_EQ(opened, std::vector<std::string>{"TavoLeaguesSeasonsFTUEController"});
    seasons = drive("seasons");
    EXPECT_TRUE(seasons["active"].get<bool>());
    EXPECT_TRUE(seasons["seenIntro"].get<bool>());
    EXPECT_EQ(seasons["ends"], "2026-04-01T00:00:00");
    EXPECT_EQ(seasons["startTier"], 7);
    EXPECT_FALSE(seasons["played"].get<bool>()) << "the game ended before its season began";

    // A game finished in March counts for March.
    ASSERT_FALSE(scenario::PlayToTheEnd(drive, 10).empty());
    scenario::OnToTheHub(drive, kSeasonViews, Shots(), kSeasonTaps);
    seasons = drive("seasons");
    EXPECT_TRUE(seasons["played"].get<bool>());
    const json before = drive("leagues");
    ASSERT_EQ(before["tier"], 7) << "one game does not climb Bronze III";

    // Two days back on the clock: the season neither ends nor starts again.
    opened = BackLater(drive, -2 * 86400, kSeasonViews, Shots(), kSeasonTaps);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(drive("seasons")["started"], seasons["started"]);
    EXPECT_EQ(drive("seasons")["badges"], json::array());

    // The first of April: the hub rolls the season over, from the note to the badge's flight.
    const long toApril = static_cast<long>((DateTime::Parse("2026-04-01T00:01:00") -
                                            DateTime::Parse(seasons["started"].get<std::string>()))
                                               .totalSeconds()) +
                         2 * 86400;
    opened = BackLater(drive, toApril, kSeasonViews, Shots(), kSeasonTaps);
    EXPECT_EQ(opened, std::vector<std::string>(kSeasonViews.begin() + 1, kSeasonViews.end()));
    seasons = drive("seasons");
    ASSERT_EQ(seasons["badges"].size(), 1u) << seasons;
    const json& badge = seasons["badges"][0];
    EXPECT_EQ(badge["year"], 2026);
    EXPECT_EQ(badge["month"], 3);
    EXPECT_EQ(badge["tier"], 7);
    EXPECT_EQ(badge["points"], before["points"]);
    EXPECT_TRUE(badge["summary"].get<bool>()) << "the month saw its season begin";
    EXPECT_EQ(seasons["pendingBadge"], nullptr) << "the badge was shown once";
    EXPECT_EQ(seasons["ends"], "2026-05-01T00:00:00");
    EXPECT_FALSE(seasons["played"].get<bool>());
    const json after = drive("leagues");
    EXPECT_EQ(after["tier"], 5) << "back to Bronze I";
    EXPECT_LE(after["points"].get<int>(), 300) << "cut to Bronze I's entry";
    EXPECT_EQ(seasons["startTier"], 5);
    EXPECT_EQ(drive("errors")["errors"], json::array());
}
