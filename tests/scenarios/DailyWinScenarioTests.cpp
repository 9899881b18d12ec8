// A daily challenge won by real moves: on its own day the tenth crown of the month is a jeweled one
// and earns bronze, once, and the day's record outlives a restart; a day late the crown is a plain one
// and the late crown's box says why. Without a connection and with nothing cached, Play says so.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "DriveSession.h"
#include "support/Testing.h"

using nlohmann::json;
using scenario::DriveSession;
using scenario::HasButton;
using scenario::HasText;
using scenario::HasView;

namespace {

constexpr int kTarget = 10;
constexpr const char* kToday = "2026-03-20";
constexpr const char* kYesterday = "2026-03-19";
constexpr int kOnTime = 3;
constexpr int kLate = 2;

// The seed picks how the computer players play.
std::vector<std::string> StartOn(const std::string& day, const std::string& seed = "5",
                                 const std::string& time = "12:00:00") {
    return {"--dormant", "daily", "--seed", seed, "--date", day + "T" + time};
}

/// Plays the game at the table to its last round; that round.
json PlayTheGame(DriveSession& drive) {
    json last;
    for (int round = 0; round < 40; ++round) {
        json played = drive("play 1");
        if (!played["ok"].get<bool>() || played["rounds"].empty()) {
            ADD_FAILURE() << played << "\n" << drive("ui")["views"];
            return last;
        }
        last = played["rounds"].back();
        if (std::max(last["score"][0].get<int>(), last["score"][1].get<int>()) >= kTarget) break;
    }
    return last;
}

/// A session started today in which the user's side has just won `day`'s challenge, its screens still to
/// come; empty when no seed tried won it. The seed picks how the computer players play, and which seed
/// wins moves with anything else that draws on its numbers, so seeds are tried in turn, a fresh session
/// each, `setup` run and `check` asked first in every one.
struct WonDay {
    std::unique_ptr<TempFolder> data;
    std::unique_ptr<DriveSession> drive;
};

WonDay WinTheDay(const std::string& day, const std::vector<std::string>& setup,
                 const std::function<void(DriveSession&)>& check = {}, const std::string& time = "12:00:00") {
    for (int seed = 5; seed < 15; ++seed) {
        WonDay won{std::make_unique<TempFolder>(), nullptr};
        won.drive = std::make_unique<DriveSession>(won.data->path(), StartOn(kToday, std::to_string(seed), time));
        DriveSession& drive = *won.drive;
        for (const std::string& command : setup)
            if (!drive(command)["ok"].get<bool>()) {
                ADD_FAILURE() << command;
                return {};
            }
        if (check) check(drive);
        if (!drive("daily deal " + day)["ok"].get<bool>()) {
            ADD_FAILURE() << "daily deal " << day;
            return {};
        }
        drive("wait 5");
        const json last = PlayTheGame(drive);
        if (last.is_null()) return {};
        if (last["score"][0].get<int>() > last["score"][1].get<int>()) return won;
    }
    return {};
}

/// What the end of a won daily game showed, watched a quarter second at a time while the user taps
/// through it as they would.
struct WinSteps {
    std::vector<std::string> banners;  // each banner in the order it came: a crown's picture, or "trophy"
    std::vector<std::string> meter;    // each reading of the month's crown count in turn
    bool calendar = false;             // the end-of-game calendar came in
    std::vector<std::string> texts;    // every text shown, once
};

WinSteps WatchTheWin(DriveSession& drive, int seconds) {
    WinSteps seen;
    std::string banner;
    int resultsShown = 0;
    for (int tick = 0; tick < seconds * 4; ++tick) {
        drive("wait 0.25");
        const json daily = drive("daily");
        const std::string now = daily["banner"].is_string() ? daily["banner"].get<std::string>() : "";
        if (!now.empty() && now != banner) seen.banners.push_back(now);
        banner = now;
        const json ui = drive("ui");
        seen.calendar = seen.calendar || HasView(ui, "KivoDailyChallengesEndGameCalendarController");
        for (const json& t : ui["texts"]) {
            const std::string text = t["text"].get<std::string>();
            if (std::find(seen.texts.begin(), seen.texts.end(), text) == seen.texts.end()) seen.texts.push_back(text);
            // The meter reads "crowns/days".
            if (std::regex_match(text, std::regex("[0-9]+/[0-9]+")) &&
                (seen.meter.empty() || seen.meter.back() != text))
                seen.meter.push_back(text);
        }
        if (!now.empty()) continue;
        // Past the banner, the screens after a game are tapped away as a user would, the game's results
        // read for a moment first, while what comes after a game is offered over them.
        resultsShown = HasView(ui, "CorvaneGameResultsController") ? resultsShown + 1 : 0;
        for (const char* text : {"See results", "Continue", "OK", "Got it", "Not now", "Close"}) {
            if (std::string(text) == "Close" && resultsShown < 8) continue;
            if (HasButton(ui, text) && drive(std::string("tap \"") + text + "\"")["ok"].get<bool>()) break;
        }
    }
    return seen;
}

bool Seen(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The calendar opens on the day to play: today while it is open, else the next open day of the week
// ahead, else the latest open day before today; while a day's game runs, that day.
TEST(DailyWinScenario, TheCalendarOpensOnTheBestDay) {
    TempFolder data;
    DriveSession drive(data.path(), StartOn(kToday));
    for (const char* command : {"wait 5", "pages", "wait 2"}) ASSERT_TRUE(drive(command)["ok"]) << command;
    const struct {
        const char* step;  // what changes before the calendar opens
        const char* opensOn;
    } cases[] = {
        {"", kToday},
        {"daily crowns 1 2026-03-21", "2026-03-21"},  // today won
        {"daily crowns 8 2026-03-28", kYesterday},    // today and the week ahead won
        {"daily deal 2026-03-15", "2026-03-15"},      // that day's game at the table
    };
    for (const auto& c : cases) {
        if (*c.step) ASSERT_TRUE(drive(c.step)["ok"]) << c.step;
        drive("wait 5");
        const json shown = drive("show dailyChallenges");
        ASSERT_TRUE(shown["ok"]) << shown;
        EXPECT_EQ(shown["selected"], c.opensOn) << c.step;
        drive("wait 1");
        EXPECT_TRUE(HasView(drive("ui"), "TavoDailyChallengerController")) << c.step;
        ASSERT_TRUE(drive("back")["ok"]);
        drive("wait 1");
    }
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

// A day dealt again while its game runs is a replay, and its game stays one through its later rounds;
// a day dealt afresh is none in any round.
TEST(DailyWinScenario, ADaysGameKeepsWhetherItIsAReplayThroughItsRounds) {
    TempFolder data;
    DriveSession drive(data.path(), StartOn(kToday));
    for (const char* command : {"wait 5", "pages", "wait 2", "daily deal", "wait 5"})
        ASSERT_TRUE(drive(command)["ok"]) << command;
    ASSERT_EQ(drive("daily")["replay"], false);
    ASSERT_TRUE(drive("daily deal")["ok"]);
    drive("wait 5");
    ASSERT_EQ(drive("daily")["replay"], true);
    for (int round = 0; round < 3; ++round) {
        const json played = drive("play 1");
        ASSERT_TRUE(played["ok"]) << played;
        if (std::max(played["rounds"].back()["score"][0].get<int>(), played["rounds"].back()["score"][1].get<int>()) >=
            kTarget)
            break;
        drive("wait 3");
        EXPECT_EQ(drive("daily")["replay"], true) << "round " << round + 2;
    }
    EXPECT_EQ(drive("errors")["errors"], json::array());
    // A game's deal is logged once, whatever its rounds: the first start's game and the day's two.
    int dealt = 0;
    std::ifstream log(data.path() / "analytics.jsonl");
    for (std::string line; std::getline(log, line);) {
        const json entry = json::parse(line, nullptr, false);
        dealt += entry.is_object() && entry.value("service", "") == "treasuredata" &&
                 entry.value("event", "") == "Game dealt";
    }
    EXPECT_EQ(dealt, 3);
}

// A day's game begun on its day and won after midnight, its later rounds dealt on the next day, is
// won on time: the challenge was dealt on its day.
TEST(DailyWinScenario, ADaysGameBegunBeforeMidnightAndWonAfterItIsWonOnTime) {
    WonDay won = WinTheDay(kToday, {"wait 5", "pages"}, {}, "23:59:00");
    ASSERT_TRUE(won.drive) << "the user's side won the day's game under no seed tried";
    DriveSession& drive = *won.drive;
    ASSERT_GT(drive("clock 0")["date"].get<std::string>(), std::string(kToday) + "T23:59:59")
        << "the game was over before midnight";
    const json day = drive(std::string("daily status ") + kToday);
    EXPECT_EQ(day["status"], kOnTime) << day;
    EXPECT_EQ(day["onTime"], 1) << day;
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

// A day's game is one attempt at the day's challenge, however many rounds it is played over; a game
// dealt again is the next.
TEST(DailyWinScenario, ADaysGameIsOneAttemptWhateverItsRounds) {
    TempFolder data;
    DriveSession drive(data.path(), StartOn(kToday));
    for (const char* command : {"wait 5", "pages", "wait 2", "daily deal", "wait 5"})
        ASSERT_TRUE(drive(command)["ok"]) << command;
    for (int round = 0; round < 3; ++round) ASSERT_TRUE(drive("play 1")["ok"]) << "round " << round + 1;
    ASSERT_LT(drive("play 1")["rounds"].back()["score"][0].get<int>(), kTarget) << "the game ended too soon";
    EXPECT_EQ(drive("daily")["attempts"], 1) << "each round counted as an attempt";
    ASSERT_TRUE(drive("daily deal")["ok"]);
    drive("wait 5");
    ASSERT_TRUE(drive("play 1")["ok"]);
    EXPECT_EQ(drive("daily")["attempts"], 2);
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

TEST(DailyWinScenario, TheTenthCrownWonOnItsDayEarnsBronzeOnceAndOutlivesARestart) {
    WonDay won = WinTheDay(kToday, {"wait 5", "pages", "daily crowns 9"}, [](DriveSession& drive) {
        json before = drive("daily");
        EXPECT_EQ(before["monthCrowns"], 9) << before;
        EXPECT_EQ(before["trophies"], 0) << before;
    });
    ASSERT_TRUE(won.drive) << "the user's side won the day's game under no seed tried";
    DriveSession& drive = *won.drive;
    const WinSteps seen = WatchTheWin(drive, 30);
    EXPECT_TRUE(seen.calendar);
    ASSERT_FALSE(seen.banners.empty());
    EXPECT_EQ(seen.banners.front(), "JeweledCrown");
    EXPECT_EQ(std::count(seen.banners.begin(), seen.banners.end(), "trophy"), 1) << json(seen.banners);
    // The meter counts the month before the crown lands, then with it.
    const auto nine = std::find(seen.meter.begin(), seen.meter.end(), "9/31");
    ASSERT_NE(nine, seen.meter.end()) << json(seen.meter);
    EXPECT_NE(std::find(nine, seen.meter.end(), "10/31"), seen.meter.end()) << json(seen.meter);

    json after = drive("daily");
    EXPECT_EQ(after["status"], kOnTime);
    EXPECT_EQ(after["monthCrowns"], 10);
    EXPECT_EQ(after["trophies"], 1);
    EXPECT_EQ(drive("errors")["errors"], json::array());

    ASSERT_TRUE(drive("restart")["ok"]);
    drive("wait 3");
    json restarted = drive("daily status " + std::string(kToday));
    EXPECT_EQ(restarted["status"], kOnTime) << restarted;
    EXPECT_EQ(restarted["monthCrowns"], 10);
    EXPECT_EQ(restarted["trophies"], 1);
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

TEST(DailyWinScenario, ADayWonLateEarnsAPlainCrownAndTheLateCrownsBox) {
    WonDay won = WinTheDay(kYesterday, {"wait 5", "pages"});
    ASSERT_TRUE(won.drive) << "the user's side won the day's game under no seed tried";
    DriveSession& drive = *won.drive;
    const WinSteps seen = WatchTheWin(drive, 30);
    ASSERT_FALSE(seen.banners.empty());
    EXPECT_EQ(seen.banners.front(), "Crown");
    EXPECT_EQ(std::count(seen.banners.begin(), seen.banners.end(), "trophy"), 0);
    EXPECT_TRUE(Seen(seen.texts, "A crown, won late")) << json(seen.texts);

    json after = drive("daily status " + std::string(kYesterday));
    EXPECT_EQ(after["status"], kLate);
    EXPECT_EQ(after["onTime"], 0);
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

TEST(DailyWinScenario, AGameTheOtherSideWinsEarnsNoCrown) {
    TempFolder data;
    DriveSession drive(data.path(), StartOn(kToday, "7"));
    for (const char* command : {"wait 5", "pages"}) ASSERT_TRUE(drive(command)["ok"]) << command;
    // Each try is another day of the month, so that a game the user's side wins leaves the next day unplayed.
    for (int back = 0; back < 4; ++back) {
        const std::string day = "2026-03-" + std::to_string(20 - back);
        ASSERT_TRUE(drive("daily deal " + day)["ok"]);
        drive("wait 5");
        const json last = PlayTheGame(drive);
        ASSERT_FALSE(last.is_null());
        const bool lost = last["score"][0].get<int>() < last["score"][1].get<int>();
        const WinSteps seen = WatchTheWin(drive, 20);
        if (!lost) continue;
        EXPECT_EQ(seen.banners, std::vector<std::string>{});
        json after = drive("daily status " + day);
        EXPECT_LT(after["status"].get<int>(), kLate) << after;
        EXPECT_EQ(drive("errors")["errors"], json::array());
        return;
    }
    FAIL() << "the user's side won all four games";
}

TEST(DailyWinScenario, OfflineWithNothingCachedPlayAsksForAConnection) {
    TempFolder data;
    // A deal service that cannot be reached, so that nothing is ever cached.
    const std::string settings = (data.path() / "settings.json").string();
    std::ofstream(settings) << R"({"services":{"dailyChallenges":"http://127.0.0.1:9/daily"}})";
    std::vector<std::string> options = StartOn(kToday);
    options.insert(options.end(), {"--settings", settings});
    DriveSession drive(data.path() / "data", options);
    for (const char* command : {"wait 5", "pages", "daily offline"}) ASSERT_TRUE(drive(command)["ok"]) << command;
    ASSERT_EQ(drive("daily")["cached"], json::array());

    ASSERT_TRUE(drive("show dailyChallenges")["ok"]);
    drive("wait 1");
    json ui = drive("ui");
    ASSERT_TRUE(HasView(ui, "TavoDailyChallengerController")) << ui["views"];
    ASSERT_TRUE(drive("tap \"Play\"")["ok"]) << ui["buttons"];
    drive("wait 1");
    ui = drive("ui");
    EXPECT_TRUE(HasView(ui, "KivoMessageBoxController")) << ui["views"];
    EXPECT_TRUE(HasText(ui, "You're offline")) << ui["texts"];
    EXPECT_EQ(drive("daily")["cached"], json::array());
}

}  // namespace
