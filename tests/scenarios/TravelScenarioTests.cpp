// The travel week through the driver: a blocker five levels on opened by the placeholder video, the
// tenth level's badge flying for its whole sequence into the reward collection, the last level
// opening the hub's reward collection, and the saved travel and souvenir keys kept across restarts
// and a signed restore link.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DriveSession.h"
#include "core/storage/KivoPlayerPrefs.h"
#include "support/Testing.h"
#include "util/core/KivoUtil.h"

namespace fs = std::filesystem;
using nlohmann::json;
using scenario::DriveSession;
using scenario::HasButton;
using scenario::HasView;

namespace {

constexpr const char* kSalt = "travelrestore";

// Blockers every five levels; the week begins two minutes into the run, once the remote values
// are live, so that it takes them.
constexpr const char* kSettings =
    R"({"salts":{"multiRestore":"travelrestore"},)"
    R"("remoteConfig":{"travel_saga_map_blocker_level_distance":5,"travel_saga_map_blocker_exclude_start_level":30}})";

std::vector<std::string> Options(const fs::path& settings) {
    return {"--dormant", "travel,souvenir", "--date", "2026-03-09T23:59:00", "--settings", settings.string()};
}

std::string ShippedCipherKey() {
    json settings = json::parse(std::ifstream(CORVANE_SOURCE_DIR "/content/settings.json"));
    return settings["saveCipherKey"].get<std::string>();
}

// The travel and souvenir entries of the newer save copy, as text. The latest time ever seen follows
// the clock, so it is left out.
std::map<std::string, std::string> SavedEventKeys(const fs::path& data) {
    KivoPlayerPrefs::SetCipherKey(ShippedCipherKey());
    fs::path newest;
    for (const char* name : {"KivoPlayerPrefsA.txt", "KivoPlayerPrefsB.txt"})
        if (fs::exists(data / name) &&
            (newest.empty() || fs::last_write_time(data / name) > fs::last_write_time(newest)))
            newest = data / name;
    std::map<std::string, std::string> keys;
    if (newest.empty()) return keys;
    std::stringstream cipher;
    cipher << std::ifstream(newest).rdbuf();
    KivoPlayerPrefs prefs(data.string());
    if (!prefs.DecryptAndDeserialize(cipher.str())) return keys;
    for (const auto& [key, value] : prefs.GetDictionary())
        if ((key.find("TravelEvents") != std::string::npos || key.find("TravelSouvenir") != std::string::npos) &&
            key.find("LatestDateTimeEver") == std::string::npos)
            keys[key] = KivoPlayerPrefs::ValueText(value);
    return keys;
}

// The keys whose values differ, or that only one side has.
std::vector<std::string> Changed(const std::map<std::string, std::string>& a,
                                 const std::map<std::string, std::string>& b) {
    std::vector<std::string> changed;
    for (const auto& [key, value] : a)
        if (!b.count(key) || b.at(key) != value) changed.push_back(key);
    for (const auto& [key, value] : b)
        if (!a.count(key)) changed.push_back(key);
    return changed;
}

// What the run logged, less the refusal of the forged link and the seasons' complaint that a restore link
// carries none of its keys.
json Errors(DriveSession& drive) {
    json errors = json::array();
    // Held by name: the loop would otherwise walk a member of a reply already gone.
    const json reply = drive("errors");
    for (const json& error : reply["errors"])
        if (const std::string text = error.get<std::string>();
            text.find("Skipping Seasons Badges Restore") == std::string::npos &&
            text.find("Data restore hash code does not match") == std::string::npos)
            errors.push_back(error);
    return errors;
}

class TravelScenario : public ::testing::Test {
  protected:
    TempFolder folder;
    fs::path settings = folder.path() / "settings.json";
    fs::path data = folder.path() / "run";
    void SetUp() override {
        fs::create_directories(data);
        std::ofstream(settings) << kSettings;
    }
    // No blockers: a level is won only once its deal is dealt, which a blocker holds back.
    void WithoutBlockers() { std::ofstream(settings) << R"({"salts":{"multiRestore":"travelrestore"}})"; }
    static void Begin(DriveSession& drive) {
        for (const char* command : {"wait 5", "pages", "wait 6", "clock 120", "wait 2"})
            ASSERT_TRUE(drive(command)["ok"]) << command;
        const json travel = drive("travel");
        ASSERT_EQ(travel["active"]["start"], "2026-03-10 00:00") << travel;
        ASSERT_EQ(travel["level"], 1) << travel;
    }
    // A won level as the results hand it on: the map opens and walks on; answers the report once
    // the map takes taps again.
    static json Win(DriveSession& drive) {
        EXPECT_TRUE(drive("travel win")["ok"]);
        json travel;
        for (int step = 0; step < 60; ++step) {
            drive("wait 0.25");
            travel = drive("travel");
            if (travel["input"].get<bool>() && !travel["badgeFlying"].get<bool>()) break;
        }
        return travel;
    }
};

TEST_F(TravelScenario, ABlockerFiveLevelsOnShowsItsPromptAndThePlaceholderVideoOpensIt) {
    DriveSession drive(data, Options(settings));
    Begin(drive);
    json travel;
    for (int i = 0; i < 5; ++i) travel = Win(drive);
    ASSERT_EQ(travel["level"], 6) << travel;
    ASSERT_EQ(travel["blockerLevel"], 6) << travel;
    ASSERT_TRUE(travel["mapShown"]) << travel;
    ASSERT_TRUE(travel["levelAt"].is_array()) << travel;

    // Reaching the blocked level asks for the video at once; once that is closed, a tap on the level
    // asks again.
    drive("wait 1");
    json ui = drive("ui");
    ASSERT_TRUE(HasView(ui, "KivoEventsPromptController")) << ui["views"];
    ASSERT_TRUE(drive("tap \"Close\"")["ok"]);
    drive("wait 1");
    ui = drive("ui");
    ASSERT_FALSE(HasView(ui, "KivoEventsPromptController")) << ui["views"];
    const std::string node =
        std::to_string(travel["levelAt"][0].get<int>()) + "," + std::to_string(travel["levelAt"][1].get<int>());
    ASSERT_TRUE(drive("tap " + node)["ok"]);
    drive("wait 1");
    ui = drive("ui");
    ASSERT_TRUE(HasView(ui, "KivoEventsPromptController")) << ui["views"];
    EXPECT_TRUE(HasButton(ui, "Watch video")) << ui["buttons"];
    ASSERT_TRUE(drive("tap \"Watch video\"")["ok"]);
    drive("wait 5.5");
    EXPECT_EQ(drive("travel")["blockerLevel"], 6) << "the road opens only once the reward is granted";
    ASSERT_TRUE(drive("tap \"Collect reward\"")["ok"]);
    drive("wait 2");
    travel = drive("travel");
    EXPECT_EQ(travel["blockerLevel"], 11) << "the next blocker stands five levels on";
    EXPECT_FALSE(travel["mapShown"]) << "the open level is dealt";
    EXPECT_EQ(travel["level"], 6);
    EXPECT_TRUE(drive("table")["phase"] != "Idle");
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

TEST_F(TravelScenario, TheTenthLevelsBadgeFliesItsWholeSequenceAndTheLastLevelOpensTheRewardCollection) {
    WithoutBlockers();
    DriveSession drive(data, Options(settings));
    Begin(drive);
    for (int i = 0; i < 9; ++i) Win(drive);
    ASSERT_EQ(drive("travel")["level"], 10);

    // The badge's sequence ends 2.85 s after it starts (appear, hold, move, fade out).
    json travel = drive("travel win");
    ASSERT_TRUE(travel["badgeFlying"]) << travel;
    int frames = 0;
    for (; frames < 600 && drive("travel")["badgeFlying"].get<bool>(); frames += 3) drive("wait 0.05");
    EXPECT_NEAR(frames / 60.0, 2.85, 0.06);
    travel = drive("travel");
    EXPECT_EQ(travel["badge"], 1) << travel;
    for (int step = 0; step < 40 && !drive("travel")["input"].get<bool>(); ++step) drive("wait 0.25");
    drive("wait 2");

    // The rewards button, marked by the landing badge, opens the collection with this week's badge.
    const json tapped = drive("tap rewards");
    ASSERT_TRUE(tapped["ok"]) << tapped << drive("ui")["buttons"];
    drive("wait 1");
    json ui = drive("ui");
    ASSERT_TRUE(HasView(ui, "KivoEventsRewardCollectionController")) << ui["views"];
    bool named = false;
    for (const json& text : ui["texts"]) named = named || (text["node"] == "name" && text["text"] == "Canal Town");
    EXPECT_TRUE(named) << ui["texts"];
    ASSERT_TRUE(drive("back")["ok"]);
    drive("wait 1");

    // The last level: after its badge the map gives way to the hub and its reward collection.
    for (int level = 11; level < 30; ++level) Win(drive);
    ASSERT_EQ(drive("travel")["level"], 30);
    drive("travel win");
    drive("wait 5");
    travel = drive("travel");
    EXPECT_EQ(travel["progress"], 30) << travel;
    EXPECT_EQ(travel["badge"], 3) << travel;
    EXPECT_FALSE(travel["mapShown"]);
    EXPECT_TRUE(travel["input"]);
    ui = drive("ui");
    EXPECT_TRUE(HasView(ui, "KivoEventsRewardCollectionController")) << ui["views"];
    // Closed, it leaves the events hub that opened beneath it.
    ASSERT_TRUE(drive("back")["ok"]);
    drive("wait 1");
    ui = drive("ui");
    EXPECT_FALSE(HasView(ui, "KivoEventsRewardCollectionController")) << ui["views"];
    EXPECT_TRUE(HasView(ui, "KivoEventsHubController")) << ui["views"];
    EXPECT_EQ(drive("errors")["errors"], json::array());
}

TEST_F(TravelScenario, RestartsAndARestoreLinkKeepEverySavedTravelAndSouvenirKey) {
    WithoutBlockers();
    std::map<std::string, std::string> saved;
    {
        DriveSession drive(data, Options(settings));
        Begin(drive);
        for (int i = 0; i < 3; ++i) Win(drive);
        ASSERT_TRUE(drive("souvenir win")["ok"]);
        ASSERT_TRUE(drive("restart")["ok"]);
        saved = SavedEventKeys(data);
        ASSERT_FALSE(saved.empty());
        // The upcoming souvenir week has no levels until it starts; its empty list reads back as the
        // default levels.
        std::string& upcoming = saved["TravelSouvenirEventsUpcoming_0BadgeLevels"];
        if (upcoming.empty()) upcoming = "10,20,30";
        EXPECT_TRUE(saved.count("TravelEventsDealObjectiveSetIndex")) << "a travel key is saved";
        drive("wait 3");
        ASSERT_TRUE(drive("restart")["ok"]);
        EXPECT_EQ(Changed(SavedEventKeys(data), saved), std::vector<std::string>())
            << "a start and a quit change no key";

        // Two past weeks of each event come back completed, and stay.
        const std::string code = "travel:2|travelSouvenir:2";
        ASSERT_TRUE(drive("link corvane://launch?mrst=" + code + "&mrsth=" + KivoUtil::CalcMD5(code + "forged"))["ok"]);
        drive("wait 1");
        EXPECT_EQ(drive("travel")["archives"], 0) << "a link signed with another salt restores nothing";
        ASSERT_TRUE(drive("link corvane://launch?mrst=" + code + "&mrsth=" + KivoUtil::CalcMD5(code + kSalt))["ok"]);
        drive("wait 1");
        const json travel = drive("travel");
        const json souvenir = drive("souvenir");
        ASSERT_EQ(travel["archives"], 2) << travel;
        ASSERT_EQ(souvenir["archives"], 2) << souvenir;
        for (const json& archive : travel["archived"]) EXPECT_TRUE(archive["completed"]) << archive;
        for (const json& archive : souvenir["archived"]) EXPECT_TRUE(archive["completed"]) << archive;
        ASSERT_TRUE(drive("restart")["ok"]);
        saved = SavedEventKeys(data);
        drive("wait 3");
        EXPECT_EQ(drive("travel")["archived"], travel["archived"]);
        EXPECT_EQ(drive("souvenir")["archived"], souvenir["archived"]);
        EXPECT_EQ(drive("travel")["progress"], 3);
        EXPECT_EQ(Errors(drive), json::array());
    }
    // The quit at the end of the run writes back what it read.
    EXPECT_EQ(Changed(SavedEventKeys(data), saved), std::vector<std::string>());
}

}  // namespace
