// What a start reads from a data folder, all together: the two save copies, preferences.json,
// notifications.json and the user's settings file. The input holds the five files in that order,
// each ended by a line "=====". The load then runs as at a start, on a real folder: the chain
// picks a copy (setting aside what it cannot read), and the game record, the bot values, the
// statistics and the due reminders are read from what it loaded.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Fuzz.h"
#include "cardtable/deals/KivoStatistics.h"
#include "core/storage/KivoPlayerPrefs.h"
#include "engine/base/StaticReset.h"
#include "engine/host/Files.h"
#include "engine/host/PreferenceStore.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/logic/CorvaneGameSerializedData.h"
#include "game/rules/bots/CorvaneBotParameters.h"
#include "platform/DesktopPlugins.h"
#include "platform/PlatformSettings.h"

namespace {
namespace fs = std::filesystem;

const fs::path& Root() {
    // In memory where there is such a folder: the load renames and the reminders rewrite files.
    static const fs::path root = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                                 ("corvane-fuzz-load-" + std::to_string(getpid()));
    static const bool removedAtExit = std::atexit([] {
                                          std::error_code ignored;
                                          fs::remove_all(root, ignored);
                                      }) == 0;
    (void)removedAtExit;
    return root;
}

std::string Shipped() {
    std::ifstream in(CORVANE_SOURCE_DIR "/content/settings.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string_view> Parts(std::string_view text) {
    std::vector<std::string_view> parts;
    constexpr std::string_view kEnd = "\n=====\n";
    while (parts.size() < 4) {
        size_t at = text.find(kEnd);
        if (at == std::string_view::npos) break;
        parts.push_back(text.substr(0, at));
        text.remove_prefix(at + kEnd.size());
    }
    parts.push_back(text);
    parts.resize(5);
    return parts;
}

void Put(const fs::path& path, std::string_view text) {
    // Written directly: an atomic write syncs, far too slow for every input. An empty part stands
    // for a missing file.
    if (text.empty()) return;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    static const std::string shipped = [] {
        // Reminders that fall due must not start programs.
        ::setenv("PATH", "/nonexistent", 1);
        std::atexit([] { fs::remove_all(Root()); });
        return Shipped();
    }();
    std::vector<std::string_view> parts = Parts(fuzz::Text(data, size));
    StaticReset::RunAll();
    std::error_code ec;
    fs::remove_all(Root(), ec);
    fs::create_directories(Root(), ec);
    Put(Root() / "KivoPlayerPrefsA.txt", parts[0]);
    Put(Root() / "KivoPlayerPrefsB.txt", parts[1]);
    Put(Root() / PreferenceStore::kFileName, parts[2]);
    Put(Root() / "notifications.json", parts[3]);

    try {
        PlatformSettings::SetCurrent(PlatformSettings::FromText(shipped, parts[4]));
    } catch (const SettingsException&) {
        PlatformSettings::SetCurrent(PlatformSettings::FromText(shipped));
    }
    KivoPlayerPrefs::SetCipherKey(PlatformSettings::current().saveCipherKey());
    {
        Files files(Root().string());
        Files::SetCurrent(&files);
        PreferenceStore::Reset();
        KivoPlayerPrefs prefs(files.root());
        prefs.LoadPrefs();
        for (const auto* keys :
             {&CorvaneGameSerializedData::GetNormalKeys(), &CorvaneGameSerializedData::GetSuspensionKeys()}) {
            CorvaneGameSerializedData record;
            try {
                record.LoadMyData(prefs, *keys);
                (void)record.GetLastSerializedTeamScores();
            } catch (const std::exception&) {
            }
        }
        CorvaneGameLogicState state;
        state.LoadMyData(prefs);
        CorvaneBotParameters bot;
        bot.LoadMyData(prefs);
        KivoStatistics::RecentValuesRecord recent("KivoStat.recentRounds", 10);
        recent.LoadMyData(prefs);
        (void)recent.value();
        KivoStatistics::AverageRecord average("KivoStat.averageScore");
        average.LoadMyData(prefs);
        average.Update(INT32_MAX);
        (void)DesktopPlugins::ShowDueNotifications();
        Files::SetCurrent(nullptr);
        PreferenceStore::Reset();
    }
    return 0;
}
