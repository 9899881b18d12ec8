// League rulesets through the driver, switched on as the remote configuration would: the first league
// game plays to 10 under the classic rules; the user then picks the quick match at the hub, and the next
// league game, resumed after a restart half way, ends at 5. The choice outlives restarts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "scenarios/DriveSession.h"
#include "scenarios/ScenarioFolder.h"

using scenario::DriveSession;
using scenario::json;

namespace {

class LeagueRuleset : public scenario::ScenarioFolder {
  protected:
    LeagueRuleset() : ScenarioFolder("league-ruleset", {"data", "shots"}) {}

    void SetUp() override {
        ScenarioFolder::SetUp();
        std::ofstream(dir / "settings.json") << R"({"remoteConfig":{"leagues_ruleset_enabled":true}})";
    }
    std::string Shots() const { return (dir / "shots").string(); }
    std::vector<std::string> Options() const {
        return {"--seed", "5", "--date", "2026-03-16T10:00:00", "--settings", (dir / "settings.json").string()};
    }
};

int Higher(const json& round) { return std::max(round["score"][0].get<int>(), round["score"][1].get<int>()); }

// The league games' rows of the statistics screen that are shown: each label with the value on its line.
std::map<std::string, std::string> LeagueStatistics(const json& ui) {
    std::map<std::string, std::string> rows;
    std::map<std::string, int> at;
    int top = -1;
    for (const json& t : ui["texts"])
        if (t["text"] == "League games") top = t["rect"][1].get<int>();
    if (top < 0) return rows;
    for (const json& label : ui["texts"]) {
        const std::string text = label["text"];
        const int y = label["rect"][1].get<int>();
        if (label["node"] != "name" || y < top || (at.count(text) && at[text] < y)) continue;
        if (text != "Games won" && text != "Games lost" && text != "Rounds completed") continue;
        for (const json& value : ui["texts"])
            if (value["node"] == "stat" && std::abs(value["rect"][1].get<int>() - y) < 12) {
                rows[text] = value["text"];
                at[text] = y;
            }
    }
    return rows;
}

}  // namespace

TEST_F(LeagueRuleset, AQuickMatchChosenAtTheHubEndsTheNextLeagueGameAtFive) {
    DriveSession drive(dir / "data", Options());
    ASSERT_TRUE(drive("wait 5")["ok"].get<bool>()) << "the driver starts";
    drive("pages");
    drive("wait 2");
    ASSERT_TRUE(drive("leagues")["leagueGame"].get<bool>()) << "a first start deals a league game";

    // The first league game is dealt from the starting deals, under the classic rules.
    const auto firstGame = scenario::PlayToTheEnd(drive, 10, Shots());
    ASSERT_FALSE(firstGame.empty());
    EXPECT_GE(Higher(firstGame.back()), 10);
    scenario::OnToTheHub(drive, {}, Shots());
    // The first hub after a game explains the leagues; the user reads it through.
    json ui = drive("ui");
    if (scenario::HasView(ui, "KivoFTUEHelpController")) ASSERT_TRUE(drive("pages")["ok"].get<bool>());
    drive("wait 1");
    ui = drive("ui");
    EXPECT_TRUE(scenario::HasText(ui, "Rules: Classic")) << ui["texts"];

    // The footer's pill opens the selection; the quick match's card takes the choice.
    json tapped = drive("tap pill");
    ASSERT_TRUE(tapped["ok"].get<bool>()) << tapped << drive("ui");
    drive("wait 2");
    drive("shot " + Shots() + "/selection.png");
    ASSERT_TRUE(drive("tap \"Play these rules\"")["ok"].get<bool>()) << drive("ui")["buttons"];
    drive("wait 2");
    ui = drive("ui");
    EXPECT_TRUE(scenario::HasText(ui, "Rules: Quick match")) << ui["texts"];

    // The choice is saved at once: a restart before the next game, which comes back on the last one's
    // results, keeps it.
    const json points = drive("leagues")["points"];
    ASSERT_TRUE(drive("restart")["ok"].get<bool>());
    drive("wait 3");
    EXPECT_FALSE(drive("leagues")["leagueGame"].get<bool>());
    EXPECT_EQ(drive("leagues")["points"], points) << "the last game's results, shown again, count once";
    scenario::OnToTheHub(drive, {}, Shots());
    ui = drive("ui");
    EXPECT_TRUE(scenario::HasText(ui, "Rules: Quick match")) << ui["texts"];

    // One round of the next league game, then the app is killed; the saved game goes on to 5.
    json played = drive("play 1");
    ASSERT_TRUE(played["ok"].get<bool>()) << played;
    ASSERT_TRUE(drive("leagues")["leagueGame"].get<bool>());
    json first = played["rounds"].back();
    ASSERT_LT(Higher(first), 5) << "one round cannot reach 5";
    ASSERT_TRUE(drive("crash")["ok"].get<bool>());
    drive("wait 3");
    auto rest = scenario::PlayToTheEnd(drive, 5, Shots());
    ASSERT_FALSE(rest.empty());
    const json& next = rest.front();
    EXPECT_EQ(next["score"][0].get<int>(), first["score"][0].get<int>() + next["points"][0].get<int>())
        << "the saved game goes on from its first round" << next;
    EXPECT_EQ(next["score"][1].get<int>(), first["score"][1].get<int>() + next["points"][1].get<int>()) << next;
    const json& last = rest.back();
    EXPECT_GE(Higher(last), 5);
    EXPECT_LT(Higher(last), 10) << "the quick match stops at its own target";
    const bool wonQuick = last["score"][0].get<int>() > last["score"][1].get<int>();

    // The game is over at 5: its results lead to the hub, which still offers the quick match.
    const std::vector<std::string> results{"CorvaneGameResultsController"};
    const auto opened = scenario::OnToTheHub(drive, results, Shots());
    EXPECT_EQ(opened, results) << "the game's results are shown";
    json leagues = drive("leagues");
    EXPECT_FALSE(leagues["leagueGame"].get<bool>());
    EXPECT_FALSE(leagues["suspended"].get<bool>());
    ui = drive("ui");
    EXPECT_TRUE(scenario::HasText(ui, "Rules: Quick match")) << ui["texts"];

    // The statistics count both league games, and every round of them.
    ASSERT_TRUE(drive("show statistics")["ok"].get<bool>());
    drive("wait 2");
    std::map<std::string, std::string> stats;
    for (int scroll = 0; scroll < 30 && stats.size() < 3; ++scroll) {
        stats = LeagueStatistics(drive("ui"));
        if (stats.size() < 3) drive("wheel 270,600 -3");
        drive("wait 0.5");
    }
    drive("shot " + Shots() + "/statistics.png");
    ASSERT_EQ(stats.size(), 3u) << "the league games' rows are shown";
    const int won = std::stoi(stats["Games won"]), lost = std::stoi(stats["Games lost"]);
    EXPECT_EQ(won + lost, 2) << stats["Games won"] << " " << stats["Games lost"];
    EXPECT_GE(won, wonQuick ? 1 : 0);
    EXPECT_GE(lost, wonQuick ? 0 : 1);
    EXPECT_EQ(std::stoi(stats["Rounds completed"]), static_cast<int>(firstGame.size() + 1 + rest.size()));
    EXPECT_EQ(drive("errors")["errors"], json::array());
}
