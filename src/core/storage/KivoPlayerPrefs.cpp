#include "core/storage/KivoPlayerPrefs.h"
#include "analytics/KivoAnalyticsManager.h"

#include "core/storage/KivoSaveLoadChain.h"
#include "engine/base/StaticReset.h"
#include "engine/host/PreferenceStore.h"

bool KivoPlayerPrefs::logDiskFullExceptionsToCrashlytics = true;

namespace {
StaticReset::Registration resetDiskFullFlag{[] { KivoPlayerPrefs::logDiskFullExceptionsToCrashlytics = true; }};
}

KivoPlayerPrefs::KivoPlayerPrefs(std::string defaultDirectory) : defaultDirectory_(std::move(defaultDirectory)) {}

bool KivoPlayerPrefs::SetValue(std::string_view key, KivoStorageValue value) {
    bool stored = Store(key, std::move(value));
    if (stored) dictionaryChanged = true;
    return stored;
}

void KivoPlayerPrefs::DeleteKey(std::string_view key) {
    Settle();
    if (dictionary_.Contains(std::string(key))) dictionaryChanged = true;
    KivoDictionaryStorage::DeleteKey(key);
}

void KivoPlayerPrefs::DeleteAll() {
    Settle();
    if (!dictionary_.empty()) dictionaryChanged = true;
    KivoDictionaryStorage::DeleteAll();
}

void KivoPlayerPrefs::LogFailure(std::string_view failType, std::string_view description, const std::exception* error) {
    if (!logDiskFullExceptionsToCrashlytics && error &&
        std::string_view(error->what()).find("Disk full") != std::string_view::npos) {
        KivoLogger::LogError(error->what());
    } else {
        KivoLogger::LogException(failType, description, error, true);
    }
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "load_save_failed", std::string(FAILED_TYPE_KEY),
                                   std::string(failType), std::string(FAILED_DESC_KEY), std::string(description));
}

bool KivoPlayerPrefs::DoesPlayerPrefsDataExist(const std::string& directory) {
    return KivoFileSaveLoad::DoPlayerPrefsFilesExist(directory, true) ||
           KivoPlayerPrefsSaveLoad::DoesPlayerPrefsSaveDataExist();
}

void KivoPlayerPrefs::DeleteAllFilesOnDisk(const std::string& directory) {
    KivoFileSaveLoad::DeleteAllFilesOnDisk(directory);
}

void KivoPlayerPrefs::ClearAllPlayerPrefsSaveData(const std::string& directory) {
    DeleteAllFilesOnDisk(directory);
    KivoPlayerPrefsSaveLoad::DeleteKnownPlayerDataFromPlayerPrefs();
}

namespace {
// Whether the preference naming the file written last is unset or names `fileName`.
bool LastSaveUnsetOr(std::string_view fileName) {
    std::string last = PreferenceStore::instance().GetString(KivoFileSaveLoad::LAST_SAVE_FILE_KEY);
    if (last.empty()) return true;
    size_t slash = last.find_last_of('/');
    std::string_view name =
        slash == std::string::npos ? std::string_view(last) : std::string_view(last).substr(slash + 1);
    return name == fileName;
}
}  // namespace

std::unique_ptr<KivoSaveLoadChain> KivoPlayerPrefs::GetSaveChain() const {
    // The file written last holds the newest save, so the other one is overwritten.
    bool writeA = LastSaveUnsetOr(KivoFileSaveLoad::FILENAME_B);
    auto chain = std::make_unique<KivoFileSaveLoad>(defaultDirectory_, writeA);
    chain->nextChain = std::make_unique<KivoPlayerPrefsSaveLoad>();
    chain->nextChain->nextChain = std::make_unique<KivoSaveLoadFailed>();
    return chain;
}

std::unique_ptr<KivoSaveLoadChain> KivoPlayerPrefs::GetLoadChain() const {
    bool readAFirst = LastSaveUnsetOr(KivoFileSaveLoad::FILENAME_A);
    auto files = std::make_unique<KivoFileSaveLoad>(defaultDirectory_, readAFirst);
    std::unique_ptr<KivoSaveLoadChain> chain;
    if (PreferenceStore::instance().GetString(LAST_SAVE_METHOD_KEY) ==
        KivoPlayerPrefsSaveLoad::PLAYER_PREFS_METHOD_VALUE) {
        chain = std::make_unique<KivoPlayerPrefsSaveLoad>();
        files->nextChain = std::make_unique<KivoSaveLoadFailed>();
        chain->nextChain = std::move(files);
    } else {
        chain = std::move(files);
        chain->nextChain = std::make_unique<KivoPlayerPrefsSaveLoad>();
        chain->nextChain->nextChain = std::make_unique<KivoSaveLoadFailed>();
    }
    return chain;
}

void KivoPlayerPrefs::SavePrefs() {
    if (!dictionaryChanged) return;
    Settle();
    if (dictionary_.empty()) DeleteAllFilesOnDisk(defaultDirectory_);
    std::string& text = savedText_;
    try {
        Encrypt(SerializedText(), text, savedLetters_);
    } catch (const std::exception& e) {
        LogFailure("SaveSerializationException", "Exception thrown when serializing data", &e);
        return;
    }
    std::unique_ptr<KivoSaveLoadChain> chain = GetSaveChain();
    for (KivoSaveLoadChain* link = chain.get(); link; link = link->nextChain.get()) {
        try {
            if (link->AttemptSave(text)) break;
            link->SaveFailed();
        } catch (const std::exception& e) {
            KivoLogger::LogError("Failed to save data! Moving to next chain!\n" + std::string(e.what()));
        }
    }
    dictionaryChanged = false;
}

void KivoPlayerPrefs::LoadPrefs() {
    std::unique_ptr<KivoSaveLoadChain> chain = GetLoadChain();
    for (KivoSaveLoadChain* link = chain.get(); link; link = link->nextChain.get()) {
        DeleteAll();
        try {
            if (link->AttemptLoad(*this)) break;
            link->LoadFailed();
        } catch (const std::exception& e) {
            KivoLogger::LogError("Exception raised during loading process! Moving to next chain!\n" +
                                 std::string(e.what()));
        }
    }
}
