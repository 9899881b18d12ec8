// The save text as read back at start: the store's entries (plain, enciphered or compressed as a
// save file holds them), the game record read from those entries, and the engine's preferences
// file. The first byte picks the form; the rest is the text.
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Fuzz.h"
#include "core/storage/KivoPlayerPrefs.h"
#include "engine/host/Files.h"
#include "engine/host/PreferenceStore.h"
#include "game/logic/CorvaneGameSerializedData.h"

namespace {
// The shipped key, so that seeds made by the game decipher.
constexpr std::string_view kCipherKey = "Cv8kQ2pZ";

Files& Folder() {
    static Files files = [] {
        static const auto root =
            std::filesystem::temp_directory_path() / ("corvane-fuzz-save-" + std::to_string(getpid()));
        std::atexit([] { std::filesystem::remove_all(root); });
        return Files(root.string());
    }();
    return files;
}

void ReadPreferences(std::string_view text) {
    Files& files = Folder();
    // Written directly: the atomic write syncs, far too slow for every input.
    std::ofstream(files.PathOf(PreferenceStore::kFileName), std::ios::binary | std::ios::trunc) << text;
    PreferenceStore store(&files);
    (void)store.GetInt("Kivo_LastSaveMethod");
    (void)store.GetString("Kivo_LastSaveMethod");
}

void ReadStore(int form, std::string_view text) {
    KivoPlayerPrefs prefs(Folder().root());
    try {
        switch (form) {
            case 0:
                prefs.Deserialize(text);
                break;
            case 1:
                prefs.DecryptAndDeserialize(text);
                break;
            default:
                prefs.DecompressAndDeserialize(text);
                break;
        }
    } catch (const std::exception&) {
        return;  // the load chain moves on to the next source
    }
    // A store that loaded is written again as the game would, and reads back the same.
    try {
        std::string again = prefs.Serialize();
        KivoPlayerPrefs copy(Folder().root());
        copy.Deserialize(again);
        if (copy.Serialize() != again) __builtin_trap();
    } catch (const std::exception&) {
    }
    for (const auto* keys :
         {&CorvaneGameSerializedData::GetNormalKeys(), &CorvaneGameSerializedData::GetSuspensionKeys()}) {
        CorvaneGameSerializedData record;
        try {
            record.LoadMyData(prefs, *keys);
            (void)record.GetLastSerializedTeamScores();
        } catch (const std::exception&) {
        }
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    static bool keyed = [] {
        KivoPlayerPrefs::SetCipherKey(kCipherKey);
        return true;
    }();
    (void)keyed;
    if (size == 0) return 0;
    int form = data[0] % 4;
    auto text = fuzz::Text(data + 1, size - 1);
    if (form == 3)
        ReadPreferences(text);
    else
        ReadStore(form, text);
    return 0;
}
