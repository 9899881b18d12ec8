// A user's month with the special opponent, through the driver and its clock, as the user taps: restored
// to the third tier, the user meets March's opponent at the hub, plays it, waits out its cooldowns or
// challenges it again for a video, and beats it until its track pays an hour of double experience, which
// then runs out. A clock set back gains no boost time and no game. On the 15th of April March's opponent
// has gone and April's is announced.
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

constexpr const char* SALT = "specialopponentmonth";
constexpr int MARCH = 100003, APRIL = 100004;

class SpecialOpponentMonth : public scenario::ScenarioFolder {
  protected:
    SpecialOpponentMonth() : ScenarioFolder("opponent-month", {"data", "shots"}) {}

    void SetUp() override {
        ScenarioFolder::SetUp();
        // The tier restore that a support link gives.
        std::ofstream(dir / "settings.json") << R"({"salts":{"leaguesTierRestore":")" << SALT << R"("}})";
    }
    std::string Shots() const { return (dir / "shots").string(); }
};

DateTime When(const json& text) { return DateTime::Parse(text.get<std::string>()); }

// Seconds from the opponent's clock to a moment of it, and a minute more.
long SecondsUntil(const json& opponent, const json& moment) {
    return static_cast<long>((When(moment) - When(opponent["serverTime"])).totalSeconds()) + 60;
}

// Time passes while the app is away, as when a user comes back later.
void Away(DriveSession& drive, long seconds) {
    drive("pause");
    drive("clock " + std::to_string(seconds));
    drive("resume");
    drive("wait 2");
}

// The user leaves the hub and opens it again, as after coming back to the app: its opening seats the
// opponent when a game against it is due. The popups of its chain are listed.
std::vector<std::string> ReopenHub(DriveSession& drive, const std::vector<std::string>& watched,
                                   const std::string& shots) {
    drive("tap close");
    drive("wait 2");
    if (!drive("tap \"Leagues\"")["ok"].get<bool>()) ADD_FAILURE() << "the hub did not open again";
    return scenario::OnToTheHub(drive, watched, shots);
}

// The opponent's row offers a challenge for a video; the list is scrolled until the row shows. The
// row may lie above the user's (the list opens on the user) or below it, so the list is first taken
// to its top, then down.
bool ChallengeForAVideo(DriveSession& drive) {
    drive("wait 3");  // the hub's list comes to rest on the user's row before it is turned
    for (int tries = 0; tries < 8; ++tries) {
        json ui = drive("ui");
        if (scenario::HasButton(ui, "Collect reward")) {
            drive("tap \"Collect reward\"");
            drive("wait 2");
            return true;
        }
        if (!scenario::HasText(ui, "Tap to challenge") || !drive("tap \"Tap to challenge\"")["ok"].get<bool>())
            drive(tries < 3 ? "wheel 270,450 10" : "wheel 270,450 -3");
        drive("wait 1.5");
    }
    return false;
}

const std::vector<std::string> kPopups{"TavoSpecialOpponentAppearsController",
                                       "TavoSpecialOpponentEquipRewardController",
                                       "TavoSpecialOpponentXPBoostEarnedController"};

bool Opened(const std::vector<std::string>& views, const std::string& view) {
    return std::find(views.begin(), views.end(), view) != views.end();
}

}  // namespace

TEST_F(SpecialOpponentMonth, TheOpponentIsBeatenForItsBoostAndLeavesOnTheFifteenth) {
    DriveSession drive(
        dir / "data", {"--seed", "3", "--date", "2026-03-16T10:00:00", "--settings", (dir / "settings.json").string()});
    ASSERT_TRUE(drive("wait 5")["ok"].get<bool>()) << "the driver starts";
    drive("pages");  // how to play, read to its end
    drive("wait 2");
    ASSERT_TRUE(drive("link corvane://launch?lrst=2&lrsth=" + KivoUtil::CalcMD5(std::string("2") + SALT))["ok"]);
    drive("wait 3");
    ASSERT_EQ(drive("leagues")["tier"], 2);

    // The restore leaves a league game on the table; once it is over, the hub announces March's opponent.
    ASSERT_FALSE(scenario::PlayToTheEnd(drive, 10, Shots()).empty());
    auto opened = scenario::OnToTheHub(drive, kPopups, Shots());
    EXPECT_TRUE(Opened(opened, "TavoSpecialOpponentAppearsController"));
    json opponent = drive("opponent");
    ASSERT_EQ(opponent["active"], MARCH) << opponent;
    EXPECT_EQ(opponent["name"], "Clover Quinn");
    EXPECT_EQ(opponent["seat"], 1) << "seated as one of the user's opponents in the next game";
    EXPECT_EQ(opponent["leaves"], "2026-04-15T00:00:00");
    ASSERT_EQ(opponent["track"].size(), 4u);
    EXPECT_EQ(opponent["track"][1], json({{"wins", 3}, {"kind", "XP boost"}}));

    int wins = 0, cooldowns = 0, challenges = 0, minimumRoundExp = 1 << 20;
    for (int game = 0; game < 40 && wins < 3; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        opponent = drive("opponent");
        // Between its games the opponent cools down; a video then challenges it at once.
        if (opponent["seat"] == -1 && opponent["state"] == "READY_TO_CHALLENGE_RV") {
            if (!ChallengeForAVideo(drive)) {
                drive("shot " + Shots() + "/challenge.png");
                FAIL() << "the opponent's row offered no challenge: " << drive("ui")["texts"] << "\n"
                       << drive("leagues")["standings"];
            }
            opponent = drive("opponent");
            EXPECT_TRUE(opponent["ticket"].get<bool>()) << "the video pays a ticket" << opponent;
            ++challenges;
        } else if (opponent["seat"] == -1 && opponent["state"] == "IN_COOLDOWN") {
            if (cooldowns == 0) drive("shot " + Shots() + "/cooldown.png");
            Away(drive, SecondsUntil(opponent, opponent["cooldownUntil"]));
            ReopenHub(drive, kPopups, Shots());
            opponent = drive("opponent");
            ++cooldowns;
        }
        ASSERT_EQ(opponent["seat"], 1) << opponent;
        ASSERT_EQ(opponent["xpBoost"], false);

        auto rounds = scenario::PlayToTheEnd(drive, 10, Shots());
        ASSERT_FALSE(rounds.empty());
        for (const json& round : rounds) minimumRoundExp = std::min(minimumRoundExp, round["exp"].get<int>());
        const json& last = rounds.back();
        wins += last["score"][0].get<int>() > last["score"][1].get<int>();
        opened = scenario::OnToTheHub(drive, kPopups, Shots());
        opponent = drive("opponent");
        EXPECT_EQ(opponent["wins"], wins) << "a win counts when the user's side ends ahead" << last;
        EXPECT_NE(opponent["state"], "DEFAULT") << "a game against it is followed by its cooldown";
    }
    ASSERT_EQ(wins, 3) << "the user beat the opponent three times";
    EXPECT_GE(cooldowns + challenges, 2) << "games against it were spread over its cooldowns";
    EXPECT_EQ(minimumRoundExp, 20) << "a round without a boost earns the base experience";

    // The third win pays the track's boost: its popup, an hour of double experience.
    EXPECT_TRUE(Opened(opened, "TavoSpecialOpponentXPBoostEarnedController"));
    EXPECT_EQ(opponent["boostsGranted"], 1);
    ASSERT_TRUE(opponent["xpBoost"].get<bool>()) << opponent;
    const DateTime ends = When(opponent["xpBoostEnds"]);
    EXPECT_NEAR((ends - When(opponent["serverTime"])).totalMinutes(), 60, 2);

    // While it runs, every round earns twice the base.
    auto boosted = scenario::PlayToTheEnd(drive, 10, Shots());
    ASSERT_FALSE(boosted.empty());
    for (const json& round : boosted) EXPECT_GE(round["exp"].get<int>(), 40) << round;
    scenario::OnToTheHub(drive, kPopups, Shots());

    // A clock set back two hours while away gains nothing: the boost keeps only the time it had left (a
    // clock put forward again is not made good), and the opponent offers no game it did not offer before.
    opponent = drive("opponent");
    const json before = opponent;
    const DateTime left = When(opponent["xpBoostEnds"]);
    Away(drive, -7200);
    ReopenHub(drive, kPopups, Shots());
    opponent = drive("opponent");
    ASSERT_TRUE(opponent["xpBoost"].get<bool>()) << opponent;
    EXPECT_NEAR((When(opponent["xpBoostEnds"]) - left).totalMinutes(), -120, 1) << opponent;
    EXPECT_EQ(opponent["freeGamesToday"], before["freeGamesToday"]);
    EXPECT_EQ(opponent["seat"], before["seat"]);
    EXPECT_EQ(opponent["wins"], before["wins"]);

    // An hour on, it has run out.
    Away(drive, 3600);
    EXPECT_FALSE(drive("opponent")["xpBoost"].get<bool>());

    // On the 15th of April March's period is over: at the next opening of the hub it leaves, and April's
    // opponent is announced in its place.
    opponent = drive("opponent");
    Away(drive, SecondsUntil(opponent, opponent["leaves"]));
    opened = ReopenHub(drive, kPopups, Shots());
    EXPECT_TRUE(Opened(opened, "TavoSpecialOpponentAppearsController"));
    opponent = drive("opponent");
    EXPECT_EQ(opponent["active"], APRIL) << opponent;
    EXPECT_EQ(opponent["met"], json({MARCH, APRIL}));
    EXPECT_EQ(opponent["leaves"], "2026-05-15T00:00:00");
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

// The app quit at a won game's results against the opponent brings them back as they were: the
// opponent's card and its name, the reward earned there if it was not yet taken, and never twice.
TEST_F(SpecialOpponentMonth, ResultsAgainstTheOpponentComeBackAfterARestart) {
    DriveSession drive(
        dir / "data", {"--seed", "3", "--date", "2026-03-16T10:00:00", "--settings", (dir / "settings.json").string()});
    ASSERT_TRUE(drive("wait 5")["ok"].get<bool>()) << "the driver starts";
    drive("pages");
    drive("wait 2");
    ASSERT_TRUE(drive("link corvane://launch?lrst=2&lrsth=" + KivoUtil::CalcMD5(std::string("2") + SALT))["ok"]);
    drive("wait 3");
    ASSERT_FALSE(scenario::PlayToTheEnd(drive, 10, Shots()).empty());
    scenario::OnToTheHub(drive, kPopups, Shots());
    ASSERT_EQ(drive("opponent")["seat"], 1);

    // The game against it, won, and the app killed on its results before their reward is taken.
    auto rounds = scenario::PlayToTheEnd(drive, 10, Shots());
    ASSERT_FALSE(rounds.empty());
    ASSERT_GT(rounds.back()["score"][0].get<int>(), rounds.back()["score"][1].get<int>()) << "seed 3 wins it";
    drive("wait 2");
    ASSERT_TRUE(drive("opponent")["pendingReward"].get<bool>()) << "the win's emote is still to be offered";
    drive("crash");
    drive("wait 3");

    const std::string beaten = "You beat Clover Quinn!";
    json ui = drive("ui");
    drive("shot " + Shots() + "/restored.png");
    EXPECT_TRUE(scenario::HasText(ui, beaten)) << ui["texts"];
    EXPECT_FALSE(scenario::HasText(ui, "Your team won!")) << ui["texts"];
    // The reward is offered over them again; once taken it is gone from the track.
    bool offered = false;
    for (int step = 0; step < 8 && !offered; ++step) {
        offered = scenario::HasView(drive("ui"), "TavoSpecialOpponentEquipRewardController");
        if (!offered) drive("wait 1");
    }
    EXPECT_TRUE(offered) << "the reward not yet taken is offered on the restored results";
    drive("tap \"Not now\"");
    drive("wait 2");
    json opponent = drive("opponent");
    EXPECT_FALSE(opponent["pendingReward"].get<bool>()) << opponent;
    EXPECT_EQ(opponent["wins"], 1);

    // Killed once more on the same results: they come back again, with nothing to pay.
    drive("restart");
    drive("wait 3");
    ui = drive("ui");
    EXPECT_TRUE(scenario::HasText(ui, beaten)) << ui["texts"];
    for (int step = 0; step < 4; ++step) {
        EXPECT_FALSE(scenario::HasView(drive("ui"), "TavoSpecialOpponentEquipRewardController"))
            << "the reward is not offered twice";
        drive("wait 1");
    }
    opponent = drive("opponent");
    EXPECT_EQ(opponent["wins"], 1);
    EXPECT_FALSE(opponent["pendingReward"].get<bool>());
    EXPECT_EQ(drive("errors")["errors"], json::array());
}
