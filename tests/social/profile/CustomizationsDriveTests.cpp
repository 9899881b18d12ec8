// The profile's customisations in the running app: the experience bar's avatar opens the profile,
// the profile page's avatar opens them in its place, what is saved comes back after a restart, and
// closing brings the profile back.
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

using nlohmann::json;

namespace {

// Drives the whole app once per Drive call and judges it by the JSON answers it gives. The
// settings, the script and the app's data all live in the test's own folder, so state lasts across
// a restart inside one script and also across two Drive calls in one test.
class CustomizationsDriveTest : public scenario::ScenarioFolder {
  protected:
    CustomizationsDriveTest() : ScenarioFolder("customizations") {}

    // The base set-up runs first, because the settings file is written into dir. The file stands
    // beside the data folder, not in it, so a test can delete the data and keep the settings.
    void SetUp() override {
        ScenarioFolder::SetUp();
        std::ofstream(dir / "settings.json") << R"({"remoteConfig": {"player_profile_screen_viewable": true}})";
    }

    // Frames the script: a wait for the app to start before it, and "errors" after it, so the last
    // answer is the error list ExpectAllOkAndQuiet reads. The window is a bare size such as
    // "360x640".
    std::vector<json> Drive(const std::string& script, const std::string& window = "540x960") {
        // The stream is a temporary, closed at the end of this statement, so the script is wholly
        // on disk before RunScript starts.
        std::ofstream(dir / "script.txt") << "wait 5\npages\n" << script << "errors\n";
        return scenario::RunScript(dir / "script.txt", "--data-dir '" + (dir / "data").string() + "' --window " +
                                                           window + " --settings '" + (dir / "settings.json").string() +
                                                           "'");
    }
    // Copies the matching answers in script order, so index 0 is the first such command. Tests
    // assert the count before they index.
    static std::vector<json> Answers(const std::vector<json>& answers, const std::string& cmd) {
        std::vector<json> out;
        for (const json& a : answers)
            if (a["cmd"] == cmd) out.push_back(a);
        return out;
    }
    static void ExpectAllOkAndQuiet(const std::vector<json>& answers) {
        // back() needs at least one answer. A failed ASSERT leaves only this helper, and the
        // calling test runs on.
        ASSERT_FALSE(answers.empty());
        for (const json& a : answers) EXPECT_TRUE(a["ok"].get<bool>()) << a.dump();
        EXPECT_TRUE(answers.back()["errors"].empty()) << answers.back().dump();
    }
    static bool Shows(const json& ui, const std::string& view) {
        for (const auto& v : ui["views"])
            if (v == view) return true;
        return false;
    }
    static bool ShowsText(const json& ui, const std::string& text) { return FindText(ui, text) != nullptr; }
    // Matches the whole text, so "1" does not find "19". The pointer leads into ui, which must
    // outlive it; null means the text is not shown.
    static const json* FindText(const json& ui, const std::string& text) {
        for (const auto& t : ui["texts"])
            if (t["text"] == text) return &t;
        return nullptr;
    }
};

TEST_F(CustomizationsDriveTest, TheAvatarOpensThemInPlaceOfTheProfileAndClosingBringsItBack) {
    auto answers = Drive(
        "show profile\nwait 1\n"
        "tap avatarButton\nwait 1\nui\n"
        "tap \"Emotes\"\nwait 1\nui\n"
        "tap \"My avatar\"\nwait 1\ntap close\nwait 1.5\nui\n");
    ExpectAllOkAndQuiet(answers);
    std::vector<json> uis = Answers(answers, "ui");
    ASSERT_EQ(uis.size(), 3u);
    EXPECT_TRUE(Shows(uis[0], "TavoPlayerProfileCustomizationsPageController"));
    EXPECT_FALSE(Shows(uis[0], "TavoPlayerProfilePageController"));
    EXPECT_TRUE(ShowsText(uis[0], "Pick your portrait"));
    // The emotes tab shows the emote menu's slots, numbered from 1.
    EXPECT_TRUE(ShowsText(uis[1], "In your emote menu"));
    EXPECT_TRUE(ShowsText(uis[1], "1"));
    EXPECT_FALSE(Shows(uis[2], "TavoPlayerProfileCustomizationsPageController"));
    EXPECT_TRUE(Shows(uis[2], "TavoPlayerProfilePageController"));
    // The profile shown again on closing is not a new visit.
    int visits = 0;
    std::ifstream events(dir / "data" / "analytics.jsonl");
    // A missing file gives no lines, and the count then fails at 0. A line that is not valid JSON
    // throws and fails the test.
    for (std::string line; std::getline(events, line);) {
        const json event = json::parse(line);
        if (event["event"] == "ProfilePageShown" && event["service"] == "treasuredata") ++visits;
    }
    EXPECT_EQ(visits, 1);
}

// Upright, every emote starts one row under the menu's last row of slots: the slot grid holds just the
// slots it has, with no empty band below them.
TEST_F(CustomizationsDriveTest, UprightAllEmotesStandsRightUnderTheMenusSlots) {
    for (const char* window : {"540x960", "360x640"}) {
        SCOPED_TRACE(window);
        // The second window starts from fresh data, not from what the first run stored.
        std::filesystem::remove_all(dir / "data");
        auto answers = Drive("show profileCustomizations\nwait 1\ntap \"Emotes\"\nwait 1\nui\n", window);
        ExpectAllOkAndQuiet(answers);
        std::vector<json> uis = Answers(answers, "ui");
        ASSERT_EQ(uis.size(), 1u);
        const json* first = FindText(uis[0], "1");
        const json* second = FindText(uis[0], "8");
        const json* last = FindText(uis[0], "19");
        const json* caption = FindText(uis[0], "All emotes");
        ASSERT_TRUE(first && second && last && caption) << uis[0].dump();
        // The numbers sit on the slots' top corners, so their rows are the slots' rows.
        const int pitch = (*second)["rect"][1].get<int>() - (*first)["rect"][1].get<int>();
        const int gap = (*caption)["rect"][1].get<int>() - (*last)["rect"][1].get<int>();
        // Slot 8 must stand on a lower row than slot 1, or the pitch measures nothing.
        ASSERT_GT(pitch, 0);
        EXPECT_GE(gap, pitch);
        // At most one and a half rows, kept in whole numbers: a pitch of 61 allows a gap of 91
        // (182 against 183) but not 92.
        EXPECT_LE(gap * 2, pitch * 3);
    }
}

TEST_F(CustomizationsDriveTest, TheExperienceBarsAvatarOpensTheProfile) {
    auto answers = Drive("show progressionWithProfile\nwait 1\ntap avatarButton\nwait 1.5\nui\n");
    ExpectAllOkAndQuiet(answers);
    std::vector<json> uis = Answers(answers, "ui");
    ASSERT_EQ(uis.size(), 1u);
    EXPECT_TRUE(Shows(uis[0], "TavoPlayerProfilePageController"));
}

TEST_F(CustomizationsDriveTest, ASavedPortraitAndASavedSwapOfEmotesComeBackAfterARestart) {
    // The first "looks" comes after the portrait is saved but before the swap, so it records the
    // old emote order. The longer wait after the second slot lets the swap end, since Save is
    // locked while it plays.
    auto answers = Drive(
        "show profileCustomizations\nwait 1\ntap Avatar_5\nwait 0.3\ntap \"Save\"\nwait 0.5\nlooks\n"
        "tap \"Emotes\"\nwait 1\ntap HeaderSlot_1\nwait 0.3\ntap HeaderSlot_2\nwait 1.5\ntap \"Save\"\nwait 0.5\n"
        "restart\nwait 5\nlooks\n");
    ExpectAllOkAndQuiet(answers);
    std::vector<json> looks = Answers(answers, "looks");
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_EQ(looks[0]["avatar"], 5);
    const json before = looks[0]["emotes"][0];
    EXPECT_EQ(looks[1]["avatar"], 5);
    // Both slots must exist before they are compared crosswise: slots 1 and 2 on screen are
    // indices 0 and 1 here.
    ASSERT_GE(before.size(), 2u);
    EXPECT_EQ(looks[1]["emotes"][0][0], before[1]);
    EXPECT_EQ(looks[1]["emotes"][0][1], before[0]);
}

}  // namespace
