// Customisation the way a player goes, through the driver: the looks of the table, the portraits,
// the name and the emotes chosen in their screens and found again after a restart; the user's own
// photo dropped on the window, moved with the mouse and zoomed with the wheel, becoming the
// background, while files that are not pictures, damaged or far too large fail without touching the
// photo in use, and the user's own files are never changed.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <zlib.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scenarios/DriveSession.h"
#include "scenarios/ScenarioFolder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Chunk(const char* type, const std::string& data) {
    auto be = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    std::string body = std::string(type, 4) + data;
    return be(uint32_t(data.size())) + body +
           be(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

/// A valid PNG header that claims a picture of 40000 by 40000 pixels.
std::string HugePng() {
    std::string ihdr = Chunk("IHDR", std::string("\x00\x00\x9c\x40\x00\x00\x9c\x40\x08\x06\x00\x00\x00", 13));
    return std::string("\x89PNG\r\n\x1a\n", 8) + ihdr + Chunk("IEND", "");
}

class CustomisationWalk : public scenario::ScenarioFolder {
  protected:
    CustomisationWalk() : ScenarioFolder("customisation-walk", {"data", "mine"}) {}

    std::vector<json> Drive(const std::string& script) {
        WriteFile(dir / "script.txt", script);
        return scenario::RunScript(dir / "script.txt", "--data-dir '" + (dir / "data").string() + "'");
    }
    static std::vector<std::string> Views(const json& ui) { return ui["views"].get<std::vector<std::string>>(); }
    static bool Has(const std::vector<std::string>& views, const std::string& name) {
        return std::find(views.begin(), views.end(), name) != views.end();
    }
    /// The four pictures of a custom background, by name.
    std::vector<std::string> Backgrounds() const {
        std::vector<std::string> out;
        for (const char* name : {"CustomBackground_por.jpg", "CustomBackground_ls.jpg",
                                 "CustomBackground_por_thumb.jpg", "CustomBackground_ls_thumb.jpg"})
            out.push_back(ReadFile(dir / "data" / name));
        return out;
    }
};

// From the open settings, drops FILE on the window after a tap on the backgrounds' add-photo tile.
std::string DropOnTheAddPhotoTile(const fs::path& file) {
    return "tap \"Table background\"\nwait 2\ntap CustomizeView_1\nwait 2\ndrop " + file.string() + "\nwait 3\nui\n";
}

TEST_F(CustomisationWalk, AFramedPhotoBecomesTheBackgroundAndBadFilesLeaveIt) {
    const fs::path photo = dir / "mine" / "holiday.png";
    fs::copy_file(CORVANE_SOURCE_DIR "/build/content/art/ui/customise/sample_photo.png", photo);
    const fs::path notes = dir / "mine" / "notes.png", damaged = dir / "mine" / "damaged.png",
                   huge = dir / "mine" / "huge.png";
    WriteFile(notes, "a shopping list, not a picture");
    WriteFile(damaged, ReadFile(CORVANE_SOURCE_DIR "/build/content/art/ui/customise/sample_table.png").substr(0, 3000));
    WriteFile(huge, HugePng());
    std::vector<std::string> originals;
    for (const fs::path& f : {photo, notes, damaged, huge}) originals.push_back(ReadFile(f));

    auto first = Drive("wait 5\npages\nwait 8\ntap settings\nwait 2\n" + DropOnTheAddPhotoTile(photo) +
                       "tap portrait\nwait 2\ndrag 270,480 170,380\nwheel 270,480 3\nwait 1\ntap \"Done\"\nwait 2\n"
                       "tap \"Accept\"\nwait 4\nerrors\n");
    for (const json& a : first) EXPECT_TRUE(a["ok"].get<bool>()) << a.dump();
    auto ui = std::find_if(first.begin(), first.end(), [](const json& a) { return a["cmd"] == "ui"; });
    ASSERT_NE(ui, first.end());
    EXPECT_TRUE(Has(Views(*ui), "KivoCustomImagePreviewController")) << "the photo reached the preview";
    EXPECT_TRUE(first.back()["errors"].empty()) << first.back().dump();
    const std::vector<std::string> framed = Backgrounds();
    for (const std::string& picture : framed) EXPECT_FALSE(picture.empty());

    // A start-up prompt that may come at the second start is closed first.
    Drive("wait 8\ntap \"Close\"\n");
    // Each bad file fails before any preview; the background in use stays as it was.
    std::string script = "wait 8\ntap settings\nwait 2\n";
    for (const fs::path& bad : {notes, damaged, huge}) script += DropOnTheAddPhotoTile(bad) + "tap \"Done\"\nwait 1\n";
    auto second = Drive(script + "errors\n");
    int checked = 0;
    for (const json& a : second) {
        EXPECT_TRUE(a["ok"].get<bool>()) << a.dump();
        if (a["cmd"] == "ui") {
            EXPECT_FALSE(Has(Views(a), "KivoCustomImagePreviewController")) << a["line"];
            EXPECT_TRUE(Has(Views(a), "KivoCustomizePickerController")) << "the picker stays open";
            ++checked;
        }
    }
    EXPECT_EQ(checked, 3);
    // Only the damaged picture gets as far as decoding.
    EXPECT_EQ(second.back()["errors"].size(), 1u) << second.back().dump();
    EXPECT_EQ(Backgrounds(), framed);
    std::vector<std::string> after;
    for (const fs::path& f : {photo, notes, damaged, huge}) after.push_back(ReadFile(f));
    EXPECT_EQ(after, originals) << "the user's own files are never changed";
}
TEST_F(CustomisationWalk, EveryChoiceIsPreviewedOrConfirmedAndFoundAgainAfterARestart) {
    auto before = Drive(
        "wait 5\npages\nwait 8\nlooks\ntap settings\nwait 2\n"
        // The card face, back and background, each through its preview.
        "tap \"Card faces\"\nwait 2\ntap CustomizeRowButton_2\nwait 2\nui\ntap \"Accept\"\nwait 2\n"
        "tap \"Card backs\"\nwait 2\ntap CustomizeView_3\nwait 2\ntap \"Accept\"\nwait 2\n"
        "tap \"Table background\"\nwait 2\ntap CustomizeView_9\nwait 2\ntap \"Accept\"\nwait 2\n"
        // The portrait and the name.
        "tap \"My avatar\"\nwait 2\ntap 466,456\nwait 1\ntap edit\nwait 1\ntap input\nkey End\nkey Backspace 3\n"
        "type Robin\ntap \"OK\"\nwait 1\ntap \"Done\"\nwait 1\n"
        // The first emote of the menu swapped for another.
        "tap \"Emotes\"\nwait 2\ntap 57,157\nwait 1\ntap 147,548\nwait 1\ntap \"Save\"\nwait 2\ntap \"Done\"\nwait 2\n"
        // The partner, in the team picker that a new game offers after some games.
        "show teamAvatarPicker\nwait 2\ntap partner\nwait 2\ntap 466,456\nwait 1\ntap \"Done\"\nwait 2\n"
        "tap \"Done\"\nwait 3\nlooks\nrestart\nwait 8\nlooks\nerrors\n");
    for (const json& a : before) EXPECT_TRUE(a["ok"].get<bool>()) << a.dump();
    std::vector<json> looks;
    for (const json& a : before)
        if (a["cmd"] == "looks") looks.push_back(a);
    ASSERT_EQ(looks.size(), 3u);
    auto preview = std::find_if(before.begin(), before.end(), [](const json& a) { return a["cmd"] == "ui"; });
    ASSERT_NE(preview, before.end());
    EXPECT_TRUE(Has(Views(*preview), "KivoCustomizePreviewController")) << "a tapped option is previewed first";
    for (const char* key : {"background", "cardFace", "cardBack", "name", "avatar", "partnerAvatar", "emotes"})
        EXPECT_NE(looks[1][key], looks[0][key]) << key << " was not changed";
    EXPECT_EQ(looks[1]["name"], "Robin");
    for (const char* key : {"background", "cardFace", "cardBack", "name", "avatar", "partnerAvatar", "emotes"})
        EXPECT_EQ(looks[2][key], looks[1][key]) << key << " was lost at the restart";
    EXPECT_TRUE(before.back()["errors"].empty()) << before.back().dump();
}
TEST_F(CustomisationWalk, TheDarkModeSwitchPreviewsTheDarkTableAndTurnsBackToTheLastChoices) {
    auto run = Drive(
        "wait 5\npages\nwait 8\nlooks\ntap settings\nwait 2\ntap \"Card faces\"\nwait 2\n"
        // Turned down in its preview: the switch goes back off, so it can be tried again.
        "tap \"Dark mode\"\nwait 2\nui\ntap \"Cancel\"\nwait 2\nui\nlooks\n"
        "tap darkModeSwitch\nwait 2\nui\ntap \"Accept\"\nwait 3\nui\nlooks\n"
        // Switched off again: the choices from before dark mode come back.
        "tap \"Card faces\"\nwait 2\ntap \"Dark mode\"\nwait 2\nui\ntap \"Accept\"\nwait 3\nlooks\nerrors\n");
    for (const json& a : run) EXPECT_TRUE(a["ok"].get<bool>()) << a.dump();
    std::vector<json> looks, uis;
    for (const json& a : run) {
        if (a["cmd"] == "looks") looks.push_back(a);
        if (a["cmd"] == "ui") uis.push_back(a);
    }
    ASSERT_EQ(looks.size(), 4u);
    ASSERT_EQ(uis.size(), 5u);
    const char* const kLooks[] = {"background", "cardFace", "cardBack"};
    EXPECT_TRUE(Has(Views(uis[0]), "KivoCustomizePreviewController")) << "the dark table is previewed first";
    EXPECT_FALSE(Has(Views(uis[1]), "KivoCustomizePreviewController"));
    EXPECT_TRUE(Has(Views(uis[1]), "KivoCustomizePickerController")) << "turning it down keeps the picker";
    for (const char* key : kLooks) EXPECT_EQ(looks[1][key], looks[0][key]) << key;
    EXPECT_TRUE(Has(Views(uis[2]), "KivoCustomizePreviewController")) << "the switch was put back off";
    EXPECT_FALSE(Has(Views(uis[3]), "KivoCustomizePickerController")) << "confirming closes the picker";
    // The shipped catalogue's dark table.
    EXPECT_EQ(looks[2]["background"], 9);
    EXPECT_EQ(looks[2]["cardFace"], 12);
    EXPECT_EQ(looks[2]["cardBack"], 11);
    EXPECT_TRUE(Has(Views(uis[4]), "KivoCustomizePreviewController"));
    for (const char* key : kLooks) EXPECT_EQ(looks[3][key], looks[0][key]) << key;
    EXPECT_TRUE(run.back()["errors"].empty()) << run.back().dump();
}
// A tap on an empty part of the dark-mode preview, where the picker's Done lies hidden behind it, stays
// on the preview; the picker then takes either answer. Which way its switch was left shows in the look
// that the switch's next preview, accepted, puts on the table.
TEST_F(CustomisationWalk, ATapOnTheDarkModePreviewStaysOnItAndThePickerBehindTakesEitherAnswer) {
    struct Case {
        const char* answer;
        bool pickerStays, darkModeOn;
        const char* reopen;
    };
    for (const Case& c :
         {Case{"Cancel", true, false, ""}, Case{"Accept", false, true, "tap \"Card faces\"\nwait 2\n"}}) {
        SCOPED_TRACE(c.answer);
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        auto run = Drive(std::string("wait 5\npages\nwait 8\nlooks\ntap settings\nwait 2\ntap \"Card faces\"\nwait 2\n"
                                     "tap \"Dark mode\"\nwait 2\ntap 476,39\nwait 2\nui\ntap \"") +
                         c.answer + "\"\nwait 3\nui\nlooks\n" + c.reopen +
                         "tap \"Dark mode\"\nwait 2\ntap \"Accept\"\nwait 3\nlooks\nerrors\n");
        for (const json& a : run) EXPECT_TRUE(a["ok"].get<bool>()) << a.dump();
        std::vector<json> looks, uis;
        for (const json& a : run) {
            if (a["cmd"] == "looks") looks.push_back(a);
            if (a["cmd"] == "ui") uis.push_back(a);
        }
        ASSERT_EQ(looks.size(), 3u) << "the driver stopped early";
        ASSERT_EQ(uis.size(), 2u);
        EXPECT_TRUE(Has(Views(uis[0]), "KivoCustomizePreviewController"));
        EXPECT_TRUE(Has(Views(uis[0]), "KivoCustomizePickerController")) << "the tap went through to the hidden Done";
        bool onDone = false;
        for (const json& b : uis[0]["buttons"]) {
            const auto r = b["rect"].get<std::vector<double>>();
            onDone |= b["node"] == "done" && r[0] <= 476 && 476 <= r[0] + r[2] && r[1] <= 39 && 39 <= r[1] + r[3];
        }
        EXPECT_TRUE(onDone) << "the tap missed the hidden Done";
        EXPECT_FALSE(Has(Views(uis[1]), "KivoCustomizePreviewController"));
        EXPECT_EQ(Has(Views(uis[1]), "KivoCustomizePickerController"), c.pickerStays);
        // The shipped catalogue's dark table, or the choices from before it.
        const json dark = {{"background", 9}, {"cardFace", 12}, {"cardBack", 11}};
        const json& before = looks[0];
        for (const char* key : {"background", "cardFace", "cardBack"}) {
            EXPECT_EQ(looks[1][key], c.darkModeOn ? dark[key] : before[key]) << key;
            EXPECT_EQ(looks[2][key], c.darkModeOn ? before[key] : dark[key]) << key << " after the switch again";
        }
        EXPECT_TRUE(run.back()["errors"].empty()) << run.back().dump();
    }
}
}  // namespace
