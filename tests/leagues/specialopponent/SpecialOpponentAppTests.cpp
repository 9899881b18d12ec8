// The month's special opponent in the app, through the driver: a user restored to the third tier meets
// March's opponent at the hub after the game the restore dealt, finds it seated, and after the 15th of
// April it has gone and April's has come.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scenarios/DriveSession.h"
#include "scenarios/ScenarioFolder.h"
#include "util/core/KivoUtil.h"

using nlohmann::json;

namespace {

class SpecialOpponentApp : public scenario::ScenarioFolder {
  protected:
    SpecialOpponentApp() : ScenarioFolder("special-opponent", {"data"}) {}

    static constexpr const char* SALT = "specialopponenttest";

    void SetUp() override {
        ScenarioFolder::SetUp();
        std::ofstream(dir / "settings.json") << R"({"salts":{"leaguesTierRestore":")" << SALT << R"("}})";
    }

    std::vector<json> Drive(const std::string& script, const std::string& date) {
        std::ofstream(dir / "script.txt") << script;
        return scenario::RunScript(dir / "script.txt", "--seed 3 --date " + date + " --settings '" +
                                                           (dir / "settings.json").string() + "' --data-dir '" +
                                                           (dir / "data").string() + "'");
    }
    static std::vector<json> Opponents(const std::vector<json>& answers) {
        std::vector<json> found;
        for (const json& a : answers)
            if (a["cmd"] == "opponent") found.push_back(a);
        return found;
    }
};

}  // namespace

TEST_F(SpecialOpponentApp, MarchsOpponentIsMetSeatedAndGoneOnTheFifteenthOfApril) {
    const std::string hash = KivoUtil::CalcMD5(std::string("2") + SALT);
    std::string script = "wait 5\nback\nwait 2\nlink corvane://launch?lrst=2&lrsth=" + hash + "\nwait 3\n";
    for (int page = 0; page < 6; ++page) script += "tap next\nwait 0.5\n";
    // The restore deals a league game: finished, its results lead to the hub, whose chain announces.
    script +=
        "tap close\nwait 1\nopponent\ntap \"Leagues\"\nwait 6\ntap \"Resume\"\nwait 3\nplay 20\n"
        "tap \"Continue\"\nwait 10\nopponent\n";
    // A month on, as a user coming back to the app: the period is over, and the next hub opening after a
    // game makes way for April's opponent.
    // The reward won in March is shown first (its popup, or a picker opened from it, is put aside), and
    // the opponent goes after it.
    const std::string putAside = "tap \"Cancel\"\nwait 1\ntap \"Not now\"\nwait 2\n";
    script += "pause\nclock 2592000\nresume\nwait 2\nplay 20\n" + putAside + "play 20\n" + putAside +
              "play 20\nleagues\nopponent\nerrors\n";
    auto answers = Drive(script, "2026-03-16T10:00:00");
    auto opponents = Opponents(answers);
    ASSERT_EQ(opponents.size(), 3u) << json(answers).dump();
    EXPECT_TRUE(opponents[0]["eligible"]) << "the restore reached the minimum tier";
    EXPECT_EQ(opponents[0]["active"], 0);

    EXPECT_EQ(opponents[1]["active"], 100003) << opponents[1];
    EXPECT_EQ(opponents[1]["name"], "Clover Quinn");
    EXPECT_TRUE(opponents[1]["inTier"]);
    // Seated as one of the user's opponents, or already met at the table when the play went on.
    EXPECT_TRUE(opponents[1]["seat"] == 1 || opponents[1]["freeGamesToday"].get<int>() > 0) << opponents[1];
    EXPECT_EQ(opponents[1]["leaves"], "2026-04-15T00:00:00");
    EXPECT_EQ(opponents[1]["track"].size(), 4u);

    // A league game going on holds every change of the tier until it ends; otherwise March's has gone.
    json ladder;
    for (const json& a : answers)
        if (a["cmd"] == "leagues") ladder = a;
    if (ladder.value("leagueGame", false) && opponents[2]["active"] == 100003) {
        EXPECT_GT(opponents[2]["serverTime"].get<std::string>(), opponents[2]["leaves"].get<std::string>());
    } else {
        EXPECT_EQ(opponents[2]["active"], 100004) << opponents[2];
        EXPECT_EQ(opponents[2]["met"], json({100003, 100004}));
    }
    for (const json& error : answers.back()["errors"]) {
        const std::string text = error.get<std::string>();
        EXPECT_EQ(text.find("Special Opponent"), std::string::npos) << text;
        EXPECT_EQ(text.find("Boost"), std::string::npos) << text;
    }
}
