// The emote picker in the running app: opened from the settings, one numbered slot per equipped
// emote, swaps by taps that keep the screen open, and Save and Cancel that close it, also with an
// emote still selected.
#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

fs::path DriverPath() {
    std::array<char, 4096> exe{};
    auto n = ::readlink("/proc/self/exe", exe.data(), exe.size() - 1);
    return fs::path(std::string(exe.data(), n > 0 ? size_t(n) : 0)).parent_path() / "corvane-drive";
}

// Past the how-to-play pages and the first deal, into the settings list.
const char* kToSettings =
    "wait 8\n"
    "tap next\nwait 0.6\ntap next\nwait 0.6\ntap next\nwait 0.6\n"
    "tap next\nwait 0.6\ntap next\nwait 0.6\ntap next\nwait 0.6\n"
    "tap close\nwait 8\ntap settings\nwait 2\n";

class EmotePickerDriveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("corvane-emote-picker-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_TRUE(fs::exists(DriverPath())) << "build corvane-drive beside the tests";
    }
    void TearDown() override { fs::remove_all(dir); }

    std::vector<json> Drive(const std::string& script) {
        std::ofstream(dir / "script.txt") << kToSettings << script << "errors\n";
        std::string cmd = "LSAN_OPTIONS=exitcode=0 " + DriverPath().string() +
                          " --content '" CORVANE_SOURCE_DIR "/content' --baked '" CORVANE_SOURCE_DIR
                          "/build/content' --window 540x960 '" +
                          (dir / "script.txt").string() + "' 2>/dev/null";
        std::string raw;
        FILE* pipe = ::popen(cmd.c_str(), "r");
        std::array<char, 4096> buf{};
        while (pipe && std::fgets(buf.data(), buf.size(), pipe)) raw += buf.data();
        if (pipe) ::pclose(pipe);
        std::vector<json> answers;
        std::istringstream lines(raw);
        std::string line;
        while (std::getline(lines, line))
            if (!line.empty() && line[0] == '{') answers.push_back(json::parse(line));
        return answers;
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
    fs::path dir;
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
    // One slot per emote of the shipped menu's pages.
    EXPECT_EQ(SlotNumbers(uis[0]), 31);
    // The swap has ended and the screen waits for Save.
    EXPECT_TRUE(Shows(uis[1], "TavoCustomizeEmotePickerController"));
    EXPECT_EQ(SlotNumbers(uis[1]), 31);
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

}  // namespace
