// The saved records of every switched-off feature (the events and their weeks, maps, boards and
// archives, the daily challenges and streak, the weekly events, puzzles, leaderboards, dynamic
// events, ghost matches, the online game): the input is the save store's plain text, and each
// laid manager loads from it as at a start, then saves what it loaded as the next save does.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "Fuzz.h"
#include "Laid.h"
#include "core/storage/KivoPlayerPrefs.h"

namespace {
const std::filesystem::path& Root() {
    static const std::filesystem::path root = [] {
        auto r = std::filesystem::temp_directory_path() / ("corvane-fuzz-records-" + std::to_string(getpid()));
        std::filesystem::create_directories(r);
        return r;
    }();
    // Registered once the path is made, so that it runs before the path is destroyed at exit.
    static const bool removedAtExit = std::atexit([] {
                                          std::error_code ignored;
                                          std::filesystem::remove_all(root, ignored);
                                      }) == 0;
    (void)removedAtExit;
    return root;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const auto& managers = fuzz::LayAll();
    KivoPlayerPrefs store(Root().string());
    try {
        store.Deserialize(fuzz::Text(data, size));
    } catch (const std::exception&) {
        return 0;  // the load chain moves on to the other copy
    }
    KivoPlayerPrefs saved(Root().string());
    for (KivoISaveable* manager : managers) {
        try {
            manager->LoadMyData(store);
            manager->SaveMyData(saved);
        } catch (const std::exception&) {
            // a start's load runs in a guarded hook, which logs what it throws
        }
    }
    (void)saved.Serialize();
    return 0;
}
