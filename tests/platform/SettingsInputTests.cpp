// Settings files and the data folder as outside input: a wrong kind, an empty file, a device or a
// pipe named as the settings, a relative configuration home, and a lock file taken away.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/base/Exception.h"
#include "engine/base/Json.h"
#include "engine/base/StaticReset.h"
#include "engine/host/Files.h"
#include "platform/DesktopDevice.h"
#include "platform/PlatformSettings.h"
#include "platform/analytics/DesktopAnalyticsLog.h"
#include "support/Testing.h"

namespace {

namespace fs = std::filesystem;

std::string Shipped() { return SourcePath("content/settings.json").string(); }

// Ten of these started without a word.
TEST(SettingsInputTest, AMemberOfTheWrongKindStopsTheStartNamingIt) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"leagues":{"championsTiers":"yes"}})", "leagues.championsTiers must be true or false"},
        {R"({"support":{"email":5}})", "support.email must be a text"},
        {R"({"crossPromo":{"tokenHosts":"example.com"}})", "crossPromo.tokenHosts must be an array of texts"},
        {R"({"crossPromo":{"tokenHosts":["a", 1]}})", "crossPromo.tokenHosts must be an array of texts"},
        {R"({"playerProfile":{"reportCard":1}})", "playerProfile.reportCard must be true or false"},
        {R"({"ads":{"placeholderBanners":"true"}})", "ads.placeholderBanners must be true or false"},
        {R"({"gameServices":{"enabled":null}})", "gameServices.enabled must be true or false"},
        {R"({"identity":{"secretKey":42}})", "identity.secretKey must be a text"},
        {R"({"social":{"pageUrl":false}})", "social.pageUrl must be a text"},
        {R"({"analytics":{"eventDataApiKey":[]}})", "analytics.eventDataApiKey must be a text"},
        {R"({"dataRights":"local://"})", "dataRights must be an object"},
        {R"({"adParams":{"surveyUrl":{"nested":1}}})", "adParams.surveyUrl must be"},
    };
    std::string shipped = Files::ReadAbsolute(Shipped()).value();
    for (auto [overlay, part] : cases) {
        try {
            PlatformSettings::FromText(shipped, overlay, "settings.json", "mine.json");
            ADD_FAILURE() << overlay << " was accepted";
        } catch (const SettingsException& e) {
            EXPECT_NE(e.message().find(std::string("settings mine.json: ") + part), std::string::npos) << e.message();
        }
    }
    EXPECT_NO_THROW(PlatformSettings::FromText(
        shipped, R"({"leagues":{"championsTiers":true},"crossPromo":{"tokenHosts":["a.example"]},
                     "adParams":{"n":3,"list":["x"],"on":false},"remoteConfig":{"k":"v"}})"));
}

TEST(SettingsInputTest, OnlyARegularNonEmptyFileOfBoundedSizeIsRead) {
    TempFolder folder;
    std::ofstream(folder / "empty.json");
    std::ofstream(folder / "blank.json") << "  \n";
    std::ofstream(folder / "huge.json") << "{\"x\":\"" << std::string(2 << 20, 'a') << "\"}";
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    const std::pair<fs::path, const char*> cases[] = {
        {folder / "empty.json", "the file is empty"},
        {folder / "blank.json", "the file is empty"},
        {"/dev/zero", "not a regular file"},
        {folder / "pipe", "not a regular file"},  // no writer: an open that waited would never return
        {folder.path(), "not a regular file"},
        {folder / "huge.json", "larger than"},
    };
    for (const auto& [path, part] : cases) {
        auto started = std::chrono::steady_clock::now();
        try {
            PlatformSettings::Load(Shipped(), path.string());
            ADD_FAILURE() << path << " was accepted";
        } catch (const SettingsException& e) {
            EXPECT_NE(e.message().find(part), std::string::npos) << e.message();
        }
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << path;
    }
}

TEST(SettingsInputTest, ARelativeConfigurationHomeIsIgnored) {
    const char* home = std::getenv("HOME");
    ::setenv("XDG_CONFIG_HOME", "relative/config", 1);
    std::string file = PlatformSettings::DefaultUserFile();
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(file, home && *home ? (fs::path(home) / ".config/corvane/settings.json").string() : std::string());
}

// Removing `.lock` let a second game share the folder, and the first one's quit lost the second's
// progress.
TEST(SettingsInputTest, RemovingTheLockFileLeavesTheFolderHeld) {
    TempFolder folder;
    Files first(folder.path().string());
    fs::remove(folder / ".lock");
    EXPECT_THROW(Files second(folder.path().string()), IOException);
}

TEST(SettingsInputTest, TemporaryFilesOfKilledWritesAreRemovedWhenTheFolderIsOpened) {
    TempFolder folder;
    std::ofstream(folder / ".preferences.json.tmp4242-0") << "half";
    fs::create_directories(folder / "xpromo");
    std::ofstream(folder / "xpromo" / ".xpromoconfig.json.tmp17-3") << "half";
    std::ofstream(folder / "keep.tmp1-2") << "a file of the player's";
    Files files(folder.path().string());
    EXPECT_FALSE(fs::exists(folder / ".preferences.json.tmp4242-0"));
    EXPECT_FALSE(fs::exists(folder / "xpromo" / ".xpromoconfig.json.tmp17-3"));
    EXPECT_TRUE(fs::exists(folder / "keep.tmp1-2"));
}

}  // namespace

namespace {

// A settings file that stopped the start had already made the data folder and its lock.
TEST(SettingsInputTest, SettingsThatStopTheStartLeaveTheDataFolderUntouched) {
    fs::path game = SourcePath("build/dev/corvane");
    if (!fs::exists(game)) GTEST_SKIP() << "the game's executable is not built";
    TempFolder folder;
    std::ofstream(folder / "bad.json") << R"({"leagues":{"championsTiers":"yes"}})";
    std::string command = game.string() + " --data-dir " + (folder / "data").string() + " --settings " +
                          (folder / "bad.json").string() + " > " + (folder / "out.txt").string() + " 2>&1";
    int status = std::system(command.c_str());
    EXPECT_NE(status, 0);
    EXPECT_FALSE(fs::exists(folder / "data"));
    std::string out = Files::ReadAbsolute((folder / "out.txt").string()).value_or("");
    EXPECT_NE(out.find("leagues.championsTiers must be true or false"), std::string::npos) << out;
}

}  // namespace

namespace {

// A folder on a file system of its own of 3 MB, the data folder while the test runs, and a log line
// of some 4 KB to fill it with.
class SmallFileSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(small);
        std::string mount = "mount -t tmpfs -o size=3m tmpfs " + small.string() + " 2>/dev/null";
        if (std::system(mount.c_str()) != 0) GTEST_SKIP() << "a small file system cannot be mounted here";
        mounted = true;
        files.emplace(small.string());
        Files::SetCurrent(&*files);
        line.Set("event", std::string(4000, 'x'));
    }
    void TearDown() override {
        if (!mounted) return;
        Files::SetCurrent(nullptr);
        StaticReset::RunAll();  // the logs let go of their files, or the folder stays busy
        files.reset();
        std::system(("umount " + small.string()).c_str());
    }
    static bool Log(const JsonValue& line) {
        return DesktopAnalyticsLog::Append(DesktopAnalyticsLog::EVENTS_FILE, line);
    }

    TempFolder folder;
    fs::path small = folder / "small";
    bool mounted = false;
    std::optional<Files> files;
    JsonValue line = JsonValue::MakeObject();
};

// In a nearly full folder the game's own logs took the space the save needed.
TEST_F(SmallFileSystemTest, TheLogsLeaveRoomForTheSaves) {
    int written = 0;
    while (written < 10000 && Log(line)) ++written;
    EXPECT_LT(written, 10000) << "the logs stop growing";
    EXPECT_GT(written, 0);
    // Two copies of a save and the preferences still fit.
    EXPECT_TRUE(files->Write("KivoPlayerPrefsA.txt", std::string(300000, 'A')));
    EXPECT_TRUE(files->Write("KivoPlayerPrefsB.txt", std::string(300000, 'B')));
    EXPECT_TRUE(files->Write("preferences.json", std::string(100000, ' ')));
}

// The logs see the room that another program takes or gives back, not only what they wrote.
TEST_F(SmallFileSystemTest, TheLogsSeeTheRoomOthersTakeOrGiveBack) {
    ASSERT_TRUE(Log(line));
    // Another program leaves less than the reserve: a few lines more at most.
    std::ofstream(small / "other.bin") << std::string(1200000, 'o');
    int written = 0;
    while (written < 100 && Log(line)) ++written;
    EXPECT_LE(written, 16);
    EXPECT_FALSE(Log(line)) << "a refusal stands";
    // Its file gone, the next line is written.
    fs::remove(small / "other.bin");
    EXPECT_TRUE(Log(line));
}

// A line the disk filled up in the middle of was left half written, and the next line ran on from
// the half: neither could be read.
TEST_F(SmallFileSystemTest, ALineCutShortByAFullDiskLeavesNoPartBehind) {
    ASSERT_TRUE(Log(line));
    // Another program takes all the room between two looks at it: the next line finds only what is
    // left of the file's last page.
    std::ofstream(small / "other.bin") << std::string(4 << 20, 'o');
    {
        ExpectErrors full("Cannot append");
        EXPECT_FALSE(Log(line));
    }
    fs::remove(small / "other.bin");
    ASSERT_TRUE(Log(line));
    EXPECT_EQ(files->Read(DesktopAnalyticsLog::EVENTS_FILE).value_or(""), line.Dump() + "\n" + line.Dump() + "\n");
}

}  // namespace

namespace {

// A help page's mail link with "?attach=" was handed as it was to the mail program.
TEST(SettingsInputTest, AMailLinkKeepsOnlyTheFieldsAMailStartsWith) {
    EXPECT_EQ(DesktopDevice::SafeMailLink("mailto:help@corvane.app?subject=Hi&attach=/etc/passwd&Body=x&ATTACHMENT=a"),
              "mailto:help@corvane.app?subject=Hi&Body=x");
    EXPECT_EQ(DesktopDevice::SafeMailLink("mailto:help@corvane.app?attach=~/.ssh/id_rsa"), "mailto:help@corvane.app");
    EXPECT_EQ(DesktopDevice::SafeMailLink("mailto:a@b.example"), "mailto:a@b.example");
    EXPECT_EQ(DesktopDevice::SafeMailLink("mailto:a@b.example?cc=c@d.example&bcc=e@f.example&to=g@h.example"),
              "mailto:a@b.example?cc=c@d.example&bcc=e@f.example&to=g@h.example");
}

}  // namespace
