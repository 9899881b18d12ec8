// The league ladder through the driver, a command at a time: a rematch after a loss, the days that move
// the computer players on, the opponents eased after losses and a climb through the tiers, each taken up
// again after a quit or a crash at its steps.
#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "LeagueScenario.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using scenario::DriveSession;
using scenario::HasView;
using scenario::PointsById;

// An interactable button on the node of this name.
bool HasButton(const json& ui, const std::string& node) {
    for (const json& b : ui["buttons"])
        if (b["node"] == node && b["interactable"].get<bool>()) return true;
    return false;
}

// Plays on round by round until a side reaches the target; the game's last round, or null.
json PlayToTheGamesEnd(DriveSession& drive) {
    for (int round = 0; round < 40; ++round) {
        json played = drive("play 1");
        if (!played["ok"].get<bool>() || played["rounds"].empty()) {
            ADD_FAILURE() << played;
            return nullptr;
        }
        const json& last = played["rounds"].back();
        if (std::max(last["score"][0].get<int>(), last["score"][1].get<int>()) >= 10) return last;
    }
    ADD_FAILURE() << "no game ended in forty rounds";
    return nullptr;
}

// From the last round's results on to the game's results, as a user taps; their `ui`, or null.
json OnToTheGameResults(DriveSession& drive, bool required = true) {
    json ui;
    for (int step = 0; step < 40; ++step) {
        drive("wait 1");
        ui = drive("ui");
        if (HasView(ui, "CorvaneGameResultsElements") &&
            (HasButton(ui, "rematch") || HasButton(ui, "next") || HasButton(ui, "back")))
            return ui;
        if (HasView(ui, "CorvaneRoundResultsElement") && HasButton(ui, "nextButton"))
            drive("tap nextButton");
        else if (HasButton(ui, "done"))
            drive("tap done");
        else if (HasButton(ui, "button1"))
            drive("tap button1");
        else if (HasView(ui, "KivoGenderPickerElements") && HasButton(ui, "female"))
            drive("tap female");  // a prompt after the game asks for the user's figure
    }
    if (required) ADD_FAILURE() << "the game's results did not come: " << ui["views"] << ui["buttons"];
    return nullptr;
}

// A copy of the data folder as the app left it on going to the background: what a crash just after
// this step would leave behind.
void Snapshot(DriveSession& drive, const fs::path& data, const fs::path& copy) {
    ASSERT_TRUE(drive("pause")["ok"].get<bool>());
    fs::remove_all(copy);
    fs::copy(data, copy, fs::copy_options::recursive);
    ASSERT_TRUE(drive("resume")["ok"].get<bool>());
}

// Puts a copy back in the data folder's place. The save names its newest file by its full path, so a copy
// is only ever run where it was taken.
void Restore(const fs::path& copy, const fs::path& data) {
    fs::remove_all(data);
    fs::copy(copy, data, fs::copy_options::recursive);
}

class LeagueLadder : public scenario::LeagueScenario {
  protected:
    LeagueLadder() : LeagueScenario("league-ladder") {}
};

}  // namespace

// A league game lost with points to lose offers a rematch instead of the way on. Taking it drops the lost
// game's result and deals the rematch, which a restart keeps as the rematch; a restart on the offer instead
// counts the loss once and offers nothing. A rematch lost in its turn is never offered one.
TEST_F(LeagueLadder, ALostGameOffersARematchThatARestartKeeps) {
    const fs::path offered = dir / "offered", dealt = dir / "dealt";
    json before, offer;
    {
        // Play on until a game is lost with points to lose. The seed picks how the computer players play,
        // and when that loss comes moves with anything else that draws on its numbers: a few games are
        // played under each seed in turn, from a fresh data folder.
        std::unique_ptr<DriveSession> session;
        for (int seed = 5; seed < 10 && offer.is_null(); ++seed) {
            SCOPED_TRACE("seed " + std::to_string(seed));
            session.reset();
            fs::remove_all(dir / "data");
            fs::create_directories(dir / "data");
            session =
                std::make_unique<DriveSession>(dir / "data", std::vector<std::string>{"--seed", std::to_string(seed)});
            DriveSession& drive = *session;
            json first = drive("wait 5");
            ASSERT_TRUE(first["ok"].get<bool>()) << first;
            json pages = drive("pages");
            ASSERT_TRUE(pages["ok"].get<bool>()) << pages;
            json results;
            for (int game = 0; game < 6; ++game) {
                json last = PlayToTheGamesEnd(drive);
                ASSERT_FALSE(last.is_null());
                before = drive("leagues");
                results = OnToTheGameResults(drive);
                ASSERT_FALSE(results.is_null());
                const bool lost = last["score"][1].get<int>() > last["score"][0].get<int>();
                EXPECT_EQ(HasButton(results, "rematch"), lost && before["points"].get<int>() > 0)
                    << "game " << game << ": " << last["score"] << ", " << before["points"] << " points";
                if (HasButton(results, "rematch")) {
                    offer = results;
                    break;
                }
                ASSERT_TRUE(drive("play 1")["ok"].get<bool>()) << "on to the next game";
            }
        }
        ASSERT_FALSE(offer.is_null()) << "no lost game cost points under any seed tried";
        DriveSession& drive = *session;
        EXPECT_TRUE(before["pending"].get<bool>());
        EXPECT_FALSE(before["rematchGame"].get<bool>());
        Snapshot(drive, dir / "data", offered);

        // The rematch is paid for with a rewarded video, watched to its reward.
        ASSERT_TRUE(drive("tap rematch")["ok"].get<bool>());
        bool collected = false;
        for (int i = 0; i < 30 && !collected; ++i) {
            drive("wait 1");
            collected = HasButton(drive("ui"), "collect") && drive("tap collect")["ok"].get<bool>();
        }
        ASSERT_TRUE(collected) << "the video's reward";
        json table;
        for (int i = 0; i < 30; ++i) {
            drive("wait 1");
            table = drive("table");
            if (drive("leagues")["leagueGame"].get<bool>() && table["score"] == json::array({0, 0})) break;
        }
        json rematch = drive("leagues");
        EXPECT_TRUE(rematch["leagueGame"].get<bool>()) << rematch;
        EXPECT_TRUE(rematch["rematchGame"].get<bool>());
        EXPECT_FALSE(rematch["pending"].get<bool>()) << "the lost game is dropped";
        EXPECT_FALSE(rematch["rematchTicket"].get<bool>()) << "the rematch's deal took the ticket";
        EXPECT_EQ(rematch["points"], before["points"]) << "the lost game cost nothing";
        EXPECT_EQ(PointsById(rematch), PointsById(before));
        EXPECT_EQ(table["score"], json::array({0, 0}));
        Snapshot(drive, dir / "data", dealt);

        // The rematch is a league game like any other: played out, it counts, and is never rematched.
        json last = PlayToTheGamesEnd(drive);
        ASSERT_FALSE(last.is_null());
        json end = OnToTheGameResults(drive);
        ASSERT_FALSE(end.is_null());
        EXPECT_FALSE(HasButton(end, "rematch"));
        ASSERT_TRUE(drive("play 1")["ok"].get<bool>());
        json after = drive("leagues");
        const bool won = last["score"][0].get<int>() > last["score"][1].get<int>();
        EXPECT_EQ(after["points"].get<int>(), std::max(0, before["points"].get<int>() + (won ? 24 : -8)));
        EXPECT_FALSE(after["rematchGame"].get<bool>()) << "the game after the rematch is a plain one";
        EXPECT_EQ(drive("errors")["errors"], json::array());
    }
    {
        // Back on the offer: the loss is counted once, with nothing left to win back.
        Restore(offered, dir / "data");
        DriveSession drive(dir / "data");
        drive("wait 3");
        json ui = OnToTheGameResults(drive, false);
        if (!ui.is_null()) EXPECT_FALSE(HasButton(ui, "rematch"));
        json leagues = drive("leagues");
        EXPECT_FALSE(leagues["pending"].get<bool>());
        EXPECT_EQ(leagues["points"].get<int>(), std::max(0, before["points"].get<int>() - 8));
        ASSERT_TRUE(drive("play 1")["ok"].get<bool>());
        EXPECT_FALSE(drive("leagues")["rematchGame"].get<bool>());
        EXPECT_EQ(drive("restart")["ok"], true);
        drive("wait 3");
        EXPECT_EQ(drive("leagues")["points"], leagues["points"]) << "counted once";
        EXPECT_EQ(drive("errors")["errors"], json::array());
    }
    {
        // Back in the rematch: the same game, still the rematch, the lost one still dropped.
        Restore(dealt, dir / "data");
        DriveSession drive(dir / "data");
        drive("wait 3");
        json leagues = drive("leagues");
        EXPECT_TRUE(leagues["leagueGame"].get<bool>());
        EXPECT_TRUE(leagues["rematchGame"].get<bool>());
        EXPECT_FALSE(leagues["pending"].get<bool>());
        EXPECT_EQ(leagues["points"], before["points"]);
        ASSERT_TRUE(drive("play 1")["ok"].get<bool>());
        EXPECT_EQ(drive("errors")["errors"], json::array());
    }
}

// The computer players move on once a day after the user has finished league games, at the first start of
// that day and never twice; the players of the next game and the user keep their points. Losses in a row
// ease the opponents, and the ladder keeps its streak across restarts.
TEST_F(LeagueLadder, TheDailySimulationAndTheLossStreakSurviveRestarts) {
    DriveSession drive(dir / "data");
    ASSERT_TRUE(drive("wait 5")["ok"].get<bool>());
    ASSERT_TRUE(drive("pages")["ok"].get<bool>());
    json first = PlayToTheGamesEnd(drive);
    ASSERT_FALSE(first.is_null());
    const bool lostFirst = first["score"][1].get<int>() > first["score"][0].get<int>();
    ASSERT_FALSE(OnToTheGameResults(drive).is_null());
    ASSERT_TRUE(drive("play 1")["ok"].get<bool>()) << "on into the next game";

    json played = drive("leagues");
    EXPECT_FALSE(played["pending"].get<bool>());
    EXPECT_EQ(played["gamesSinceDaily"], 1);
    EXPECT_NE(played["lastDaily"], "") << "the first league game marks its day";
    EXPECT_EQ(played["lossStreak"], lostFirst ? 1 : 0);
    ASSERT_TRUE(drive("restart")["ok"].get<bool>());
    drive("wait 3");
    json sameDay = drive("leagues");
    EXPECT_EQ(PointsById(sameDay), PointsById(played)) << "nothing moves on the day the user started";
    EXPECT_EQ(sameDay["lossStreak"], played["lossStreak"]);

    ASSERT_TRUE(drive("clock 86400")["ok"].get<bool>());
    ASSERT_TRUE(drive("restart")["ok"].get<bool>());
    drive("wait 3");
    json nextDay = drive("leagues");
    EXPECT_EQ(nextDay["gamesSinceDaily"], 0);
    EXPECT_NE(nextDay["lastDaily"], played["lastDaily"]);
    auto was = PointsById(played), is = PointsById(nextDay);
    int moved = 0;
    for (const auto& [id, points] : is)
        if (was.count(id) && points != was[id]) ++moved;
    EXPECT_GE(moved, 2) << "at least one simulated game: its winners gained";
    for (const json& seat : played["seats"]) {
        const int id = seat.get<int>();
        if (was.count(id) && is.count(id)) EXPECT_EQ(is[id], was[id]) << "a player of the next game, " << id;
    }
    EXPECT_EQ(nextDay["seats"], played["seats"]);

    ASSERT_TRUE(drive("restart")["ok"].get<bool>());
    drive("wait 3");
    EXPECT_EQ(PointsById(drive("leagues")), is) << "one simulation a day";
    ASSERT_TRUE(drive("clock 86400")["ok"].get<bool>());
    ASSERT_TRUE(drive("restart")["ok"].get<bool>());
    drive("wait 3");
    json idle = drive("leagues");
    EXPECT_EQ(PointsById(idle), is) << "a day without a finished league game moves nobody";
    EXPECT_EQ(idle["lastDaily"], nextDay["lastDaily"]);

    // The second game: two losses in a row ease the opponents; a win ends the streak.
    json second = PlayToTheGamesEnd(drive);
    ASSERT_FALSE(second.is_null());
    const bool lostSecond = second["score"][1].get<int>() > second["score"][0].get<int>();
    ASSERT_FALSE(OnToTheGameResults(drive).is_null());
    ASSERT_TRUE(drive("play 1")["ok"].get<bool>());
    json after = drive("leagues");
    EXPECT_EQ(after["lossStreak"], lostSecond ? (lostFirst ? 2 : 1) : 0);
    EXPECT_EQ(after["easedBots"], lostFirst && lostSecond);
    ASSERT_TRUE(drive("crash")["ok"].get<bool>());
    drive("wait 3");
    json back = drive("leagues");
    EXPECT_EQ(back["lossStreak"], after["lossStreak"]);
    EXPECT_EQ(back["easedBots"], after["easedBots"]);
    EXPECT_EQ(back["botLevel"], after["botLevel"]);
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

namespace {

const char* const LADDER_FILE = "data/leagues/LeaguesConfiguration.xml";
const std::regex THRESHOLD("_pointsToCompleteTier=\"([0-9]+)\"");

// A copy of the shipped content whose tier thresholds are rewritten: `threshold` takes the tier's place
// (from 1) and its shipped threshold.
fs::path TiersRewritten(const fs::path& into, const std::function<int(int tier, int shipped)>& threshold) {
    fs::remove_all(into);
    fs::copy(CORVANE_SOURCE_DIR "/content", into, fs::copy_options::recursive);
    const fs::path file = into / LADDER_FILE;
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    const std::string xml = text.str();
    std::string rewritten;
    int tier = 0;
    auto at = xml.cbegin();
    for (std::sregex_iterator m(xml.begin(), xml.end(), THRESHOLD), end; m != end; ++m) {
        rewritten.append(at, xml.cbegin() + m->position());
        rewritten += "_pointsToCompleteTier=\"" + std::to_string(threshold(++tier, std::stoi((*m)[1].str()))) + "\"";
        at = xml.cbegin() + m->position() + m->length();
    }
    rewritten.append(at, xml.cend());
    std::ofstream(file, std::ios::trunc) << rewritten;
    return into;
}

// Tiers a little less than one win wide.
fs::path NarrowTiers(const fs::path& into) {
    return TiersRewritten(into, [](int tier, int) { return 20 * tier; });
}

std::vector<int> Thresholds(const fs::path& content) {
    std::stringstream text;
    text << std::ifstream(content / LADDER_FILE).rdbuf();
    const std::string xml = text.str();
    std::vector<int> thresholds;
    for (std::sregex_iterator m(xml.begin(), xml.end(), THRESHOLD), end; m != end; ++m)
        thresholds.push_back(std::stoi((*m)[1].str()));
    return thresholds;
}

}  // namespace

// A league game whose points reach the next tier's threshold climbs it: the hub moves the user up once,
// whether the app goes on, quits or crashes on the game's results, and a restart afterwards keeps the new
// tier and its players. The climbs are counted from the points, so that the test holds whatever games the
// seed deals.
TEST_F(LeagueLadder, APromotionIsTakenOnceAcrossARestartOnTheResults) {
    const std::string content = NarrowTiers(dir / "content").string();
    const std::vector<int> narrowed = Thresholds(content);
    ASSERT_FALSE(narrowed.empty());
    for (size_t i = 0; i < narrowed.size(); ++i) ASSERT_EQ(narrowed[i], 20 * int(i + 1));
    const fs::path climbing = dir / "climbing";
    json before, climbed;
    int climbs = 0;
    {
        DriveSession drive(dir / "data", {"--seed", "2"}, content);
        ASSERT_TRUE(drive("wait 5")["ok"].get<bool>());
        ASSERT_TRUE(drive("pages")["ok"].get<bool>());
        for (int game = 0; game < 12 && climbs < 1; ++game) {
            json last = PlayToTheGamesEnd(drive);
            ASSERT_FALSE(last.is_null());
            const bool userWon = last["score"][0].get<int>() > last["score"][1].get<int>();
            json tierBefore = drive("leagues");
            const int tier = tierBefore["tier"].get<int>();
            const int points = std::max(0, tierBefore["points"].get<int>() + (userWon ? 24 : -8));
            int tierAfter = tier;
            while (tierAfter < static_cast<int>(narrowed.size()) && points >= narrowed[static_cast<size_t>(tierAfter)])
                ++tierAfter;
            ASSERT_FALSE(OnToTheGameResults(drive).is_null());
            if (tierAfter > tier) {
                before = tierBefore;
                Snapshot(drive, dir / "data", climbing);
            }
            ASSERT_TRUE(drive("play 1")["ok"].get<bool>()) << "through the hub into the next game";
            json after = drive("leagues");
            EXPECT_EQ(after["points"], points) << "game " << game << " " << last["score"];
            EXPECT_EQ(after["tier"], tierAfter) << "game " << game << " " << last["score"] << after << tierBefore;
            EXPECT_TRUE(after["leagueGame"].get<bool>());
            if (tierAfter > tier && ++climbs == 1) climbed = after;
        }
        ASSERT_EQ(climbs, 1) << "a climb in twelve games";
        EXPECT_EQ(drive("errors")["errors"], json::array());
    }
    {
        // A crash on the climb's results: the start counts that game and promotes once.
        Restore(climbing, dir / "data");
        DriveSession drive(dir / "data", {"--seed", "2"}, content);
        drive("wait 3");
        ASSERT_TRUE(drive("play 1")["ok"].get<bool>());
        json after = drive("leagues");
        EXPECT_GT(after["tier"].get<int>(), before["tier"].get<int>());
        EXPECT_EQ(after["tier"], climbed["tier"]);
        EXPECT_EQ(after["totalTierPoints"], climbed["totalTierPoints"]);
        ASSERT_TRUE(drive("restart")["ok"].get<bool>());
        drive("wait 3");
        json again = drive("leagues");
        EXPECT_EQ(again["tier"], climbed["tier"]);
        EXPECT_EQ(again["totalTierPoints"], climbed["totalTierPoints"]);
        EXPECT_EQ(again["seats"], after["seats"]) << "the next game keeps its players";
        EXPECT_EQ(drive("errors")["errors"], json::array());
    }
}

// The ladder played as a user plays it over days: every won game earns its points and every lost one costs
// some, each threshold reached climbs a tier through the hub, and a new day moves the computer players on
// at the start while the user keeps tier and points. The driver's player wins a fifth to a half of its games,
// so the shipped tiers took it fifteen games for two promotions at best, and even a third of their widths
// could take more than thirty games; with tiers a little less than one win wide, three wins are enough.
TEST_F(LeagueLadder, TheLadderIsClimbedTierByTierOverDaysOfPlay) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    // Up to thirty whole games at a minute or two each under the sanitizers; the release run climbs.
    GTEST_SKIP() << "too slow under the sanitizers";
#endif
#endif
    const fs::path content = NarrowTiers(dir / "content");
    const std::vector<int> thresholds = Thresholds(content);
    ASSERT_GE(thresholds.size(), 20u);
    DriveSession drive(dir / "data", {"--seed", "7"}, content.string());
    ASSERT_TRUE(drive("wait 5")["ok"].get<bool>());
    ASSERT_TRUE(drive("pages")["ok"].get<bool>());
    json now = drive("leagues");
    ASSERT_EQ(now["tier"], 0);
    int tier = 0, days = 0, games = 0, wins = 0;
    std::vector<std::string> tierNames{now["tierName"].get<std::string>()};
    for (int game = 0; game < 30 && tier < 2; ++game) {
        const json before = now;
        const json last = PlayToTheGamesEnd(drive);
        ASSERT_FALSE(last.is_null()) << "game " << game;
        const json& score = last["score"];
        const bool won = score[0].get<int>() > score[1].get<int>();
        ++games;
        wins += won;
        ASSERT_TRUE(drive("play 1")["ok"].get<bool>()) << "through the results and the hub into the next game";
        now = drive("leagues");
        const int points = std::max(0, before["points"].get<int>() + (won ? 24 : -8));
        EXPECT_EQ(now["points"], points) << "game " << game << " " << score;
        // A tier is never lost; each threshold reached is one more.
        while (tier < static_cast<int>(thresholds.size()) && points >= thresholds[static_cast<size_t>(tier)]) ++tier;
        ASSERT_EQ(now["tier"], tier) << "game " << game << " with " << points << " points";
        if (now["tierName"] != tierNames.back()) tierNames.push_back(now["tierName"].get<std::string>());
        EXPECT_TRUE(now["leagueGame"].get<bool>());
        if (game % 2 != 1) continue;
        // The next morning: a restart runs the day's simulation once.
        ASSERT_TRUE(drive("clock 86400")["ok"].get<bool>());
        ASSERT_TRUE(drive("restart")["ok"].get<bool>());
        drive("wait 3");
        const json morning = drive("leagues");
        ++days;
        EXPECT_NE(morning["lastDaily"], now["lastDaily"]) << "day " << days;
        EXPECT_EQ(morning["gamesSinceDaily"], 0);
        EXPECT_EQ(morning["tier"], now["tier"]);
        EXPECT_EQ(morning["points"], now["points"]);
        EXPECT_NE(PointsById(morning), PointsById(now)) << "the others played on day " << days;
        now = morning;
    }
    EXPECT_GE(tier, 2) << "two promotions in thirty games; " << wins << " of " << games << " won";
    EXPECT_GE(days, 1);
    EXPECT_EQ(tierNames.size(), static_cast<size_t>(tier) + 1) << "every tier reached has its own name";
    ASSERT_TRUE(drive("restart")["ok"].get<bool>());
    drive("wait 3");
    EXPECT_EQ(drive("leagues")["tier"], tier) << "the climb is kept";
    EXPECT_EQ(drive("errors")["errors"], json::array());
}
