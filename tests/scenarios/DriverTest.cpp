// The driver as scripts use it: one JSON answer a command, failures that say why, and runs that
// repeat exactly for the same seed.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DriveSession.h"
#include "ScenarioFolder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct DriveResult {
    int status = -1;
    std::vector<json> answers;
    std::string raw;
};

using scenario::DriverPath;

class DriverFixture : public scenario::ScenarioFolder {
  protected:
    DriverFixture() : ScenarioFolder("drive-test") {}

    DriveResult Drive(const std::string& script, const std::string& options = "") {
        std::ofstream(dir / "script.txt") << script;
        // Under the sanitizers the GL driver leaks at exit from modules already unloaded; the soak
        // tells those from ours, so here they must not change the exit status.
        std::string cmd = "LSAN_OPTIONS=exitcode=0 " + DriverPath().string() +
                          " --content '" CORVANE_SOURCE_DIR "/content' --baked '" CORVANE_SOURCE_DIR
                          "/build/content' " +
                          options + " '" + (dir / "script.txt").string() + "' 2>/dev/null";
        DriveResult out;
        FILE* pipe = ::popen(cmd.c_str(), "r");
        std::array<char, 4096> buf{};
        while (pipe && std::fgets(buf.data(), buf.size(), pipe)) out.raw += buf.data();
        int status = pipe ? ::pclose(pipe) : -1;
        out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::istringstream lines(out.raw);
        std::string line;
        while (std::getline(lines, line)) out.answers.push_back(json::parse(line));
        return out;
    }
};

}  // namespace

TEST_F(DriverFixture, ScriptErrorsAreAnsweredAndFailTheRun) {
    auto run = Drive(
        "# a comment, then a blank line\n\n"
        "bogus 1\n"
        "wait\n"
        "tap \"unclosed\n"
        "wait soon\n"
        "tap 5000,10\n"
        "resize 100 100\n"
        "resume\n"
        "link https://example.org\n"
        "wait 0.5\n");
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.answers.size(), 9u) << run.raw;
    struct Expect {
        int line;
        const char* error;
    };
    const Expect expected[] = {
        {3, "unknown command 'bogus'"},
        {4, "usage: wait SECONDS"},
        {5, "a quoted text is not closed"},
        {6, "wait takes seconds from 0 to 3600"},
        {7, "the point 5000,10 is outside the window"},
        {8, "resize takes a width and a height in whole pixels from 240 to 8192"},
        {9, "the app is not paused"},
        {10, "a launch link starts with corvane://"},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_FALSE(run.answers[i]["ok"].get<bool>());
        EXPECT_EQ(run.answers[i]["line"], expected[i].line);
        EXPECT_EQ(run.answers[i]["error"], expected[i].error);
    }
    // A failure leaves the app running: the last command still works.
    EXPECT_TRUE(run.answers[8]["ok"].get<bool>());
    EXPECT_EQ(run.answers[8]["frames"], 30);
}

// The game reads no clock for figures that nobody asked for; asked, every frame is timed, after a
// restart too, and play still tells its own looking apart from the game's frames.
TEST_F(DriverFixture, FramesAreTimedOnlyWhenAsked) {
    for (bool timed : {false, true}) {
        SCOPED_TRACE(timed ? "--frame-times" : "untimed");
        auto run = Drive("wait 5\npages\nstats\nrestart\nwait 1\nstats\nwait 1\npages\nplay 1\n",
                         timed ? "--frame-times" : "");
        ASSERT_EQ(run.answers.size(), 9u) << run.raw;
        for (size_t i : {2u, 5u}) {
            const auto& stats = run.answers[i];
            EXPECT_GE(stats["frames"].get<int>(), 60) << stats;
            EXPECT_EQ(stats.contains("frameMsMedian"), timed) << stats;
            EXPECT_EQ(stats.contains("frameMsP99"), timed) << stats;
            if (timed) {
                EXPECT_GT(stats["frameMsMedian"].get<double>(), 0) << stats;
                EXPECT_GE(stats["frameMsP99"].get<double>(), stats["frameMsMedian"].get<double>()) << stats;
            }
        }
        ASSERT_TRUE(run.answers[8]["ok"].get<bool>()) << run.answers[8];
        EXPECT_GT(run.answers[8]["driverCpuSeconds"].get<double>(), 0);
    }
}

TEST_F(DriverFixture, DeviceCommandsAct) {
    auto shot = (dir / "shot.png").string();
    auto run = Drive(
        "wait 1\n"
        "stats\n"
        "resize 960 540\n"
        "tap 900,500\n"
        "pause\n"
        "pause\n"
        "resume\n"
        "clock 86400\n"
        "back\n"
        "type hello there\n"
        "restart\n"
        "crash\n"
        "shot " +
            shot +
            "\n"
            "link corvane://launch?source=test\n"
            "errors\n",
        "--date 2026-01-31T12:00:00");
    ASSERT_EQ(run.answers.size(), 15u) << run.raw;
    EXPECT_EQ(run.status, 1);  // the second pause
    EXPECT_EQ(run.answers[0]["frames"], 60);
    EXPECT_GE(run.answers[1]["frames"].get<int>(), 60);
    EXPECT_EQ(run.answers[2]["size"], json::array({960, 540}));
    EXPECT_EQ(run.answers[3]["at"], json::array({900, 500}));
    EXPECT_TRUE(run.answers[4]["ok"].get<bool>());
    EXPECT_EQ(run.answers[5]["error"], "the app is already paused");
    // A day on, plus the second and a few frames the script ran before.
    EXPECT_EQ(run.answers[7]["date"].get<std::string>().substr(0, 17), "2026-02-01T12:00:");
    for (size_t i : {6u, 8u, 9u, 10u, 11u, 12u, 13u, 14u})
        EXPECT_TRUE(run.answers[i]["ok"].get<bool>()) << run.answers[i];
    EXPECT_EQ(run.answers[14]["errors"], json::array());

    std::ifstream png(shot, std::ios::binary);
    std::string head(24, '\0');
    ASSERT_TRUE(png.read(head.data(), head.size()));
    EXPECT_EQ(head.substr(1, 3), "PNG");
    auto be = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = v << 8 | uint8_t(head[at + i]);
        return v;
    };
    // The restart keeps the window's size, as a device would.
    EXPECT_EQ(be(16), 960u);
    EXPECT_EQ(be(20), 540u);
}

// A service taken away fails what asks it with the offline message, and given back it answers again.
TEST_F(DriverFixture, AServiceTakenAwayFailsItsRequestsUntilGivenBack) {
    auto run = Drive(
        "wait 5\n"
        "service winning-deals down\n"
        "winningdeals deal 5\n"
        "wait 3\n"
        "ui\n"
        "service winning-deals up\n"
        "tap \"OK\"\n"
        "winningdeals deal 5\n"
        "wait 3\n"
        "ui\n"
        "service time slow\n",
        "--dormant winningdeals");
    ASSERT_EQ(run.answers.size(), 11u) << run.raw;
    EXPECT_EQ(run.answers[1]["faults"], json({{"winning-deals", "down"}}));
    auto texts = [](const json& ui) {
        std::set<std::string> out;
        for (const auto& t : ui["texts"]) out.insert(t["text"].get<std::string>());
        return out;
    };
    EXPECT_TRUE(texts(run.answers[4]).count("You're offline")) << run.answers[4];
    EXPECT_EQ(run.answers[5]["faults"], json::object());
    EXPECT_FALSE(texts(run.answers[9]).count("You're offline")) << run.answers[9];
    EXPECT_TRUE(texts(run.answers[9]).count("Undo")) << run.answers[9];  // the deal is being played
    EXPECT_EQ(run.answers[10]["error"], "usage: service [NAME down|slow SECONDS|status CODE|empty|half|up]");
}

TEST_F(DriverFixture, TheDeviceZoneFollowsSummerTimeAndMoves) {
    // Ten to two in New York on the night the clocks go forward: an hour on it is ten to four.
    auto run = Drive(
        "zone -11\n"
        "zone Asia/Kathmandu\n"
        "zone America/New_York\n"
        "clock 3600\n"
        "zone America/New_York\n"
        "zone Nowhere/At_All\n"
        "zone +14:30\n",
        "--date 2027-03-14T06:50:00 --time-zone Europe/London");
    ASSERT_EQ(run.answers.size(), 7u) << run.raw;
    EXPECT_EQ(run.answers[0]["local"].get<std::string>().substr(0, 16), "2027-03-13T19:50");
    EXPECT_EQ(run.answers[1]["local"].get<std::string>().substr(0, 16), "2027-03-14T12:35");
    EXPECT_EQ(run.answers[2]["local"].get<std::string>().substr(0, 16), "2027-03-14T01:50");
    EXPECT_EQ(run.answers[3]["date"].get<std::string>().substr(0, 16), "2027-03-14T07:50");
    EXPECT_EQ(run.answers[4]["local"].get<std::string>().substr(0, 16), "2027-03-14T03:50");
    for (size_t i : {5u, 6u}) EXPECT_FALSE(run.answers[i]["ok"].get<bool>()) << run.answers[i];
    auto bad = Drive("errors\n", "--time-zone Nowhere/At_All");
    EXPECT_EQ(bad.status, 2) << bad.raw;
}

TEST_F(DriverFixture, TheMonkeyRepeatsForTheSameSeed) {
    auto a = Drive("monkey 60\nerrors\nui\n", "--seed 7");
    auto b = Drive("monkey 60\nerrors\nui\n", "--seed 7");
    ASSERT_EQ(a.answers.size(), 3u) << a.raw;
    ASSERT_EQ(b.answers.size(), 3u) << b.raw;
    EXPECT_EQ(a.status, 0) << a.raw;
    EXPECT_EQ(a.answers[1]["errors"], json::array());
    EXPECT_EQ(a.answers[0], b.answers[0]);
    EXPECT_EQ(a.answers[2], b.answers[2]);
}

// The wide hand (keys, typing, wheel, other buttons and fingers, focus, minimising) repeats too, and
// takes no other word after the steps.
TEST_F(DriverFixture, TheWildMonkeyRepeatsForTheSameSeed) {
    auto a = Drive("monkey 120 wild\nerrors\nui\nmonkey 5 tame\n", "--seed 3");
    auto b = Drive("monkey 120 wild\nerrors\nui\n", "--seed 3");
    ASSERT_EQ(a.answers.size(), 4u) << a.raw;
    ASSERT_EQ(b.answers.size(), 3u) << b.raw;
    EXPECT_TRUE(a.answers[0]["ok"].get<bool>()) << a.answers[0];
    EXPECT_EQ(a.answers[1]["errors"], json::array());
    EXPECT_EQ(a.answers[0], b.answers[0]);
    EXPECT_EQ(a.answers[2], b.answers[2]);
    EXPECT_FALSE(a.answers[3]["ok"].get<bool>());
    EXPECT_EQ(a.answers[3]["error"], "usage: monkey STEPS [wild]");
}

// A restart starts the app again from the seed, not from whatever clock the resets left: the games after
// it are dealt and played the same on every run.
TEST_F(DriverFixture, ARestartPlaysTheSameForTheSameSeed) {
    const std::string script = "wait 5\npages\nplay 6\nrestart\nwait 3\nplay 4\nerrors\n";
    auto a = Drive(script, "--seed 7");
    auto b = Drive(script, "--seed 7");
    ASSERT_EQ(a.answers.size(), 7u) << a.raw;
    ASSERT_EQ(b.answers.size(), 7u) << b.raw;
    ASSERT_TRUE(a.answers[5]["ok"].get<bool>()) << a.answers[5];
    EXPECT_EQ(a.answers[6]["errors"], json::array());
    EXPECT_EQ(a.answers[2]["rounds"], b.answers[2]["rounds"]);
    EXPECT_EQ(a.answers[5]["rounds"], b.answers[5]["rounds"]) << "the rounds after the restart";
}

// The game at the table through the driver: `table` reads the deal and card codes are targets.
TEST_F(DriverFixture, TheTableIsReadAndItsCardsAreTargets) {
    // A first start shows how to play; its pages are turned before the first deal.
    auto first = Drive("wait 5\npages\nwait 6\ntable\n");
    ASSERT_EQ(first.answers.size(), 4u) << first.raw;
    EXPECT_GE(first.answers[1]["pages"].get<int>(), 1) << first.answers[1];
    const json& table = first.answers[3];
    ASSERT_TRUE(table["ok"].get<bool>()) << table;
    ASSERT_EQ(table["hands"].size(), 4u);
    for (const auto& hand : table["hands"]) EXPECT_GE(hand.size(), 5u) << table;
    EXPECT_EQ(table["score"], json::array({0, 0}));
    EXPECT_GE(table["dealer"].get<int>(), 0);
    EXPECT_LE(table["dealer"].get<int>(), 3);
    const std::string mine = table["hands"][0][0];
    // The same start again, then taps by card code: the user's card is in view, and a two is in
    // no deck of this game.
    auto again = Drive("wait 5\npages\nwait 6\ntable\ntap " + mine + "\ntap 21\nerrors\n");
    ASSERT_EQ(again.answers.size(), 7u) << again.raw;
    EXPECT_EQ(again.answers[3]["hands"], table["hands"]) << "the same seed deals the same cards";
    EXPECT_TRUE(again.answers[4]["ok"].get<bool>()) << again.answers[4];
    EXPECT_EQ(again.answers[5]["error"], "the card 21 is not on the table");
    EXPECT_EQ(again.answers[6]["errors"], json::array());
}

// `play` takes the user's turns by taps until a round is scored, and tells that round whole.
TEST_F(DriverFixture, PlayScoresARoundAndTellsIt) {
    auto run = Drive("wait 5\nplay 1\ntable\nerrors\n");
    ASSERT_EQ(run.answers.size(), 4u) << run.raw;
    ASSERT_TRUE(run.answers[1]["ok"].get<bool>()) << run.answers[1];
    ASSERT_EQ(run.answers[1]["rounds"].size(), 1u);
    const json& round = run.answers[1]["rounds"][0];
    ASSERT_EQ(round["hands"].size(), 4u) << round;
    std::set<std::string> dealt;
    for (const auto& hand : round["hands"]) {
        EXPECT_EQ(hand.size(), 5u);
        for (const auto& card : hand) dealt.insert(card.get<std::string>());
    }
    EXPECT_EQ(dealt.size(), 20u) << "twenty different cards";
    ASSERT_FALSE(round["bids"].empty());
    // Every card played comes from its seat's hand (or is the upcard the dealer took).
    ASSERT_EQ(round["tricks"].size(), 5u) << round;
    for (const auto& trick : round["tricks"]) {
        EXPECT_GE(trick["plays"].size(), 3u);
        for (const auto& play : trick["plays"]) {
            const auto& hand = round["hands"][play["seat"].get<int>()];
            bool fromHand = std::find(hand.begin(), hand.end(), play["card"]) != hand.end();
            EXPECT_TRUE(fromHand || play["card"] == round["upcard"]) << play;
        }
        EXPECT_GE(trick["winner"].get<int>(), 0);
        EXPECT_LE(trick["winner"].get<int>(), 3);
    }
    const int points = round["points"][0].get<int>() + round["points"][1].get<int>();
    EXPECT_GT(points, 0);
    EXPECT_EQ(round["score"], round["points"]) << "the first round of a game";
    EXPECT_EQ(run.answers[2]["score"], round["score"]);
    EXPECT_EQ(run.answers[3]["errors"], json::array());
}

// A settings file that stops the start stops it before the data folder is touched, as the game's does.
TEST_F(DriverFixture, UnusableSettingsStopTheStartBeforeTheDataFolderIsMade) {
    std::ofstream(dir / "bad.json") << R"({"saveCipherKey": "toolongkey"})";
    const fs::path data = dir / "data";
    auto run = Drive("wait 1\n", "--settings '" + (dir / "bad.json").string() + "' --data-dir '" + data.string() + "'");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.answers.empty()) << run.raw;
    EXPECT_FALSE(fs::exists(data));
}

// The game's own command line: a wrong option is one clear line and status 2, before any window.
TEST(GameCommandLine, ABadOptionIsOneClearLine) {
    auto game = DriverPath().parent_path() / "corvane";
    ASSERT_TRUE(fs::exists(game)) << "build corvane beside the tests";
    struct Case {
        const char* args;
        const char* says;
    };
    const Case cases[] = {
        {"--bogus", "corvane: The following argument was not expected: --bogus"},
        {"--window 12x", "corvane: --window: expected WxH with sides from 240 to 8192, not 12x"},
        {"--window 100x100", "corvane: --window: expected WxH with sides from 240 to 8192, not 100x100"},
        {"http://example.org", "corvane: link: a launch link starts with corvane://, not http://example.org"},
        {"--settings /nonexistent/settings.json", "corvane: --settings: File does not exist"},
    };
    for (const auto& c : cases) {
        std::string cmd = game.string() + " " + c.args + " 2>&1";
        std::string out;
        FILE* pipe = ::popen(cmd.c_str(), "r");
        std::array<char, 512> buf{};
        while (pipe && std::fgets(buf.data(), buf.size(), pipe)) out += buf.data();
        int status = pipe ? ::pclose(pipe) : -1;
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2) << c.args;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        EXPECT_EQ(out.rfind(c.says, 0), 0u) << out;
    }
}

TEST_F(DriverFixture, RegisteredScreensAreListedAndOpenByName) {
    // The app starts over its first frames: screens open once it is up.
    auto run = Drive("screens\nshow noSuchScreen\nwait 1\nshow settings\nwait 1\nerrors\n");
    ASSERT_EQ(run.answers.size(), 6u) << run.raw;
    std::set<std::string> names;
    for (const auto& s : run.answers[0]["screens"]) {
        EXPECT_TRUE(names.insert(s["name"].get<std::string>()).second) << "two screens named " << s["name"];
        EXPECT_FALSE(s["area"].get<std::string>().empty()) << s;
        EXPECT_TRUE(s["gates"].is_object()) << s;
    }
    EXPECT_TRUE(names.count("settings"));
    EXPECT_EQ(run.answers[1]["error"], "no screen named 'noSuchScreen' (see `screens`)");
    EXPECT_TRUE(run.answers[3]["ok"].get<bool>()) << run.answers[3];
    EXPECT_EQ(run.answers[5]["errors"], json::array());
}

TEST_F(DriverFixture, AScreenOverTheTableWaitsOutTheGamesOpening) {
    // A second after how to play closes the seats are still coming in: the new goals' toast belongs
    // to that moment, the settings are opened over the first deal laid.
    auto run = Drive("wait 5\npages\nwait 1\nshow newGoalsToast\ntable\nshow settings\ntable\nerrors\n");
    ASSERT_EQ(run.answers.size(), 8u) << run.raw;
    EXPECT_TRUE(run.answers[3]["ok"].get<bool>()) << run.answers[3];
    EXPECT_FALSE(run.answers[3].contains("settledAfterFrames")) << run.answers[3];
    EXPECT_EQ(run.answers[4]["phase"], "Dealing");
    EXPECT_TRUE(run.answers[5]["ok"].get<bool>()) << run.answers[5];
    EXPECT_GT(run.answers[5].value("settledAfterFrames", 0), 0) << run.answers[5];
    EXPECT_NE(run.answers[6]["phase"], "Dealing");
    EXPECT_EQ(run.answers[6]["places"]["hand"].size(), 5u);
    EXPECT_EQ(run.answers[7]["errors"], json::array());
}

namespace {

struct Stopped {
    bool ended = false;  // the driver ended by itself after the signal
    int status = -1;
    std::vector<json> answers;
};

/// The driver reading `commands` from a pipe that stays open, sent `signal` once `before` answers came.
Stopped StopWith(int signal, const std::string& commands, size_t before, const fs::path& data) {
    Stopped out;
    int in[2], answers[2];
    if (::pipe(in) != 0 || ::pipe(answers) != 0) return out;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(answers[1], 1);
        if (FILE* null = std::fopen("/dev/null", "w")) ::dup2(::fileno(null), 2);
        ::close(in[1]);
        ::close(answers[0]);
        ::setenv("LSAN_OPTIONS", "exitcode=0", 1);
        const std::string exe = DriverPath().string(), content = CORVANE_SOURCE_DIR "/content",
                          baked = CORVANE_SOURCE_DIR "/build/content", folder = data.string();
        ::execl(exe.c_str(), exe.c_str(), "--content", content.c_str(), "--baked", baked.c_str(), "--data-dir",
                folder.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(answers[1]);
    ::signal(SIGPIPE, SIG_IGN);
    [[maybe_unused]] auto written = ::write(in[1], commands.data(), commands.size());
    FILE* reader = ::fdopen(answers[0], "r");
    std::array<char, 1 << 16> buf{};
    auto readLine = [&] {
        if (!std::fgets(buf.data(), int(buf.size()), reader)) return false;
        if (buf[0] == '{') out.answers.push_back(json::parse(buf.data()));
        return true;
    };
    while (out.answers.size() < before && readLine()) {
    }
    // A moment for the next command to begin.
    ::usleep(500 * 1000);
    ::kill(pid, signal);
    // The input stays open: only the signal can end the driver. A minute is a hang, not a slow quit.
    for (;;) {
        pollfd ready{answers[0], POLLIN, 0};
        if (::poll(&ready, 1, 60 * 1000) <= 0) break;
        if (!readLine()) {
            out.ended = true;
            break;
        }
    }
    if (!out.ended) ::kill(pid, SIGKILL);
    ::close(in[1]);
    std::fclose(reader);
    int status = 0;
    ::waitpid(pid, &status, 0);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

}  // namespace

// SIGINT or SIGTERM ends the driver as a user's quit would, in the middle of a command or while it
// waits for the next: the app is not started again for the commands after it.
TEST_F(DriverFixture, AStopSignalEndsTheDriver) {
    {
        auto run = StopWith(SIGTERM, "wait 5\npages\nplay 40\nerrors\n", 2, dir / "playing");
        ASSERT_TRUE(run.ended) << "the driver went on after SIGTERM";
        EXPECT_EQ(run.status, 128 + SIGTERM);
        ASSERT_GE(run.answers.size(), 2u);
        ASSERT_LE(run.answers.size(), 3u) << run.answers.back();
        if (run.answers.size() == 3u) EXPECT_EQ(run.answers[2]["error"], "the driver was stopped during play");
    }
    {
        auto run = StopWith(SIGINT, "wait 1\n", 1, dir / "waiting");
        ASSERT_TRUE(run.ended) << "the driver went on waiting for a command after SIGINT";
        EXPECT_EQ(run.status, 128 + SIGINT);
        EXPECT_EQ(run.answers.size(), 1u);
    }
}
