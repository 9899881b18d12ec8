// The sequences after a round (its banner, the experience flying into the bar, the level-up) cut short
// by taps: each tap ends the step on screen, and the run ends where an untouched run ends.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DriveSession.h"
#include "ScenarioFolder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class TapToSkip : public scenario::ScenarioFolder {
  protected:
    TapToSkip() : ScenarioFolder("tap-to-skip") {}

    // The answers of one run from a fresh data folder of its own.
    std::vector<json> Drive(const std::string& name, const std::string& script) {
        const fs::path data = dir / name;
        fs::create_directories(data);
        std::ofstream(dir / (name + ".txt")) << script;
        return scenario::RunScript(dir / (name + ".txt"), "--seed 3 --data-dir '" + data.string() + "'");
    }
};

bool Shows(const json& ui, const std::string& view) {
    const auto& views = ui["views"];
    return std::find(views.begin(), views.end(), view) != views.end();
}

// What the user sees and has earned once the sequences have settled.
json EndState(const std::vector<json>& answers) {
    json state;
    for (const json& a : answers) {
        if (a["cmd"] == "table") state["table"] = {a["exp"], a["level"], a["title"], a["score"]};
        if (a["cmd"] == "ui") state["views"] = a["views"], state["texts"] = json::array();
        if (a["cmd"] == "ui")
            for (const json& t : a["texts"]) state["texts"].push_back(t["text"]);
    }
    return state;
}
}  // namespace

// Three rounds of the fixed seed: the first two end with their banner and experience, the third
// levels up as well. One run waits each sequence out; the other taps through every step.
TEST_F(TapToSkip, EachTapEndsAStepAndTheRunEndsAsAnUntouchedOne) {
    std::string untouched = "wait 5\npages\n";
    std::string tapped = untouched;
    for (int round = 0; round < 3; ++round) {
        untouched += "play 1\nwait 40\n";
        // The round's banner shows, a tap brings the experience on, a second tap ends it as well.
        tapped += "play 1\nwait 0.5\nui\ntap 270,400\nwait 0.1\nui\ntap 270,400\nwait 0.1\nui\n";
        for (int i = 0; i < 24; ++i) tapped += "tap 270,400\nwait 0.25\n";
        tapped += "wait 40\n";
    }
    untouched += "table\nui\nerrors\n";
    tapped += "table\nui\nerrors\n";

    const std::vector<json> still = Drive("untouched", untouched);
    const std::vector<json> skipped = Drive("tapped", tapped);
    for (const auto* run : {&still, &skipped}) {
        ASSERT_FALSE(run->empty());
        for (const json& a : *run) ASSERT_TRUE(a["ok"].get<bool>()) << a;
        EXPECT_EQ(run->back()["errors"], json::array());
    }

    std::vector<json> looks;
    for (const json& a : skipped)
        if (a["cmd"] == "ui") looks.push_back(a);
    ASSERT_EQ(looks.size(), 3u * 3 + 1);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        const json& banner = looks[size_t(3 * round)];
        const json& experience = looks[size_t(3 * round + 1)];
        const json& after = looks[size_t(3 * round + 2)];
        EXPECT_TRUE(Shows(banner, "KivoVictoryAnimation")) << "the round's banner is up";
        EXPECT_FALSE(Shows(experience, "KivoVictoryAnimation")) << "a tap ended the banner";
        EXPECT_TRUE(Shows(experience, "KivoVictoryExperienceAnimation")) << "and brought the experience on";
        EXPECT_FALSE(Shows(after, "KivoVictoryExperienceAnimation")) << "a second tap ended the experience";
    }

    const json a = EndState(still), b = EndState(skipped);
    EXPECT_EQ(a["table"], b["table"]) << "experience, level, title and score";
    EXPECT_EQ(a["table"][1], 2) << "the third round levelled up";
    EXPECT_TRUE(Shows(b, "KivoLevelUpController")) << "the level-up waits for the user in both";
    EXPECT_EQ(a["views"], b["views"]);
    EXPECT_EQ(a["texts"], b["texts"]);
}
