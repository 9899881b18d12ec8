// The emote picker in the running app: opened from the settings, one numbered slot per equipped
// emote, swaps by taps that keep the screen open, and Save and Cancel that close it, also with an
// emote still selected; on an upright tablet it takes the upright layout.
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

// Past the how-to-play pages and the first deal, into the settings list.
const char* kToSettings =
    "wait 8\n"
    "tap next\nwait 0.6\ntap next\nwait 0.6\ntap next\nwait 0.6\n"
    "tap next\nwait 0.6\ntap next\nwait 0.6\ntap next\nwait 0.6\n"
    "tap close\nwait 8\ntap settings\nwait 2\n";

class EmotePickerDriveTest : public scenario::ScenarioFolder {
  protected:
    EmotePickerDriveTest() : ScenarioFolder("emote-picker") {}

    std::vector<json> Drive(const std::string& script, const std::string& window = "--window 540x960") {
        std::ofstream(dir / "script.txt") << kToSettings << script << "errors\n";
        return scenario::RunScript(dir / "script.txt", window);
    }
    // The top of a visible text, or -1.
    static int TopOf(const json& ui, const std::string& text) {
        for (const auto& t : ui["texts"])
            if (t["text"] == text) return t["rect"][1].get<int>();
        return -1;
    }
    static bool Shows(const json& ui, const std::string& view) {
        for (const auto& v : ui["views"])
            if (v == view) return true;
        return false;
    }
    // The slot numbers shown: 1, 2, ... as visible texts.
    static int SlotNumbers(const json& ui) {
        int n = 0;
        for (const auto& t : ui["texts"])
            if (t["text"] == std::to_string(n + 1)) ++n;
        return n;
    }
    static void ExpectAllOkAndQuiet(const std::vector<json>& answers) {
        ASSERT_FALSE(answers.empty());
        for (const json& a : answers) EXPECT_TRUE(a["ok"].get<bool>()) << a.dump();
        EXPECT_TRUE(answers.back()["errors"].empty()) << answers.back().dump();
    }
};

TEST_F(EmotePickerDriveTest, SwapsByTapsThenSaveCloses) {
    auto answers = Drive(
        "tap \"Emotes\"\nwait 2\nui\n"
        "tap HeaderSlot_1\nwait 0.3\ntap HeaderSlot_2\nwait 2\nui\n"
        "tap save\nwait 1\nui\n");
    ExpectAllOkAndQuiet(answers);
    std::vector<json> uis;
    for (const json& a : answers)
        if (a["cmd"] == "ui") uis.push_back(a);
    ASSERT_EQ(uis.size(), 3u);
    EXPECT_TRUE(Shows(uis[0], "TavoCustomizeEmotePickerController"));
    // One slot per emote of the shipped menu's pages: the emotes a new player has.
    EXPECT_EQ(SlotNumbers(uis[0]), 19);
    // The swap has ended and the screen waits for Save.
    EXPECT_TRUE(Shows(uis[1], "TavoCustomizeEmotePickerController"));
    EXPECT_EQ(SlotNumbers(uis[1]), 19);
    EXPECT_FALSE(Shows(uis[2], "TavoCustomizeEmotePickerController"));
}

TEST_F(EmotePickerDriveTest, CancelCloses) {
    for (const char* close : {"tap cancel\n", "tap CustomizeView_1\nwait 0.3\ntap cancel\n"}) {
        auto answers = Drive(std::string("tap \"Emotes\"\nwait 2\n") + close + "wait 1\nui\n");
        ExpectAllOkAndQuiet(answers);
        for (const json& a : answers)
            if (a["cmd"] == "ui") EXPECT_FALSE(Shows(a, "TavoCustomizeEmotePickerController")) << close;
    }
}

// A tablet held upright is as narrow as a phone: the picker stacks its two parts, as on a phone, rather than
// setting them side by side, where they would overlap.
TEST_F(EmotePickerDriveTest, OnAnUprightTabletTheEmotesStandUnderTheMenu) {
    auto answers = Drive("tap \"Emotes\"\nwait 2\nui\n", "--window 768x1024 --tablet");
    ExpectAllOkAndQuiet(answers);
    for (const json& a : answers) {
        if (a["cmd"] != "ui") continue;
        ASSERT_TRUE(Shows(a, "TavoCustomizeEmotePickerController"));
        const int menu = TopOf(a, "In your emote menu"), all = TopOf(a, "All emotes");
        ASSERT_GE(menu, 0) << a["texts"];
        EXPECT_GT(all, menu + 100) << a["texts"];
    }
}

}  // namespace
