#include "core/storage/KivoSaveLoadChain.h"

#include <algorithm>

#include "core/logging/KivoLogger.h"
#include "core/storage/KivoPlayerPrefs.h"
#include "core/storage/KivoSaveFiles.h"
#include "engine/host/Files.h"
#include "engine/host/PreferenceStore.h"
#include "platform/DesktopDevice.h"

namespace {

std::string_view FileNameOf(std::string_view path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string WithoutTrailingSlash(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

void SavePreferences(PreferenceStore& prefs) {
    if (!prefs.Save()) throw IOException("The preference store could not be written");
}

}  // namespace

bool KivoSaveLoadChain::Load(KivoPlayerPrefs& store) {
    bool ok = AttemptLoad(store);
    if (!ok) LoadFailed();
    return ok;
}

bool KivoSaveLoadChain::Save(const std::string& text) {
    bool ok = AttemptSave(text);
    if (!ok) SaveFailed();
    return ok;
}

// ---- the two save files

const std::string& KivoFileSaveLoad::ALT_ANDROID_PATH() {
    static const std::string path = DesktopDevice::AndroidFilesDirectory();
    return path;
}

std::string KivoFileSaveLoad::JoinPath(const std::string& directory, std::string_view fileName) {
    if (directory.empty()) return std::string(fileName);
    if (directory.back() == '/') return directory + std::string(fileName);
    return directory + "/" + std::string(fileName);
}

std::string KivoFileSaveLoad::GetFilePathA(const std::string& directory) { return JoinPath(directory, FILENAME_A); }
std::string KivoFileSaveLoad::GetFilePathB(const std::string& directory) { return JoinPath(directory, FILENAME_B); }

std::string KivoFileSaveLoad::GetAlternateFilePath(const std::string& path) {
    std::string_view name = FileNameOf(path);
    std::string directory = path.substr(0, path.size() - name.size());
    return directory + std::string(name == FILENAME_A ? FILENAME_B : FILENAME_A);
}

std::optional<std::string> KivoFileSaveLoad::GetLastFileSavedPath() {
    auto& prefs = PreferenceStore::instance();
    if (!prefs.HasKey(LAST_SAVE_FILE_KEY)) return std::nullopt;
    return prefs.GetString(LAST_SAVE_FILE_KEY);
}

std::string KivoFileSaveLoad::PersistentDataPath() {
    Files* files = Files::current();
    return files ? files->root() : std::string();
}

std::vector<std::string> KivoFileSaveLoad::GetPossibleFilePaths(const std::string& directory, bool useFileAFirst) {
    std::vector<std::string> paths;
    auto add = [&paths](const std::string& path) {
        if (std::find(paths.begin(), paths.end(), path) != paths.end()) return;
        paths.push_back(path);
        std::string alternate = GetAlternateFilePath(path);
        if (std::find(paths.begin(), paths.end(), alternate) == paths.end()) paths.push_back(alternate);
    };
    std::string_view firstName = useFileAFirst ? FILENAME_A : FILENAME_B;
    if (auto last = GetLastFileSavedPath(); last && !last->empty() && last->find('/') != std::string::npos) add(*last);
    add(JoinPath(directory, firstName));
    if (std::string persistent = PersistentDataPath(); !persistent.empty()) add(JoinPath(persistent, firstName));
    add(JoinPath(ALT_ANDROID_PATH(), firstName));
    return paths;
}

bool KivoFileSaveLoad::DoPlayerPrefsFilesExist(const std::string& directory, bool searchAlternativeLocations) {
    auto& files = KivoSaveFiles::current();
    if (!searchAlternativeLocations)
        return files.Exists(GetFilePathA(directory)) || files.Exists(GetFilePathB(directory));
    auto paths = GetPossibleFilePaths(directory, true);
    return std::any_of(paths.begin(), paths.end(), [&files](const std::string& p) { return files.Exists(p); });
}

void KivoFileSaveLoad::DeleteAllFilesOnDisk(const std::string& directory) {
    PreferenceStore::instance().DeleteKey(LAST_SAVE_FILE_KEY);
    auto& files = KivoSaveFiles::current();
    files.Delete(GetFilePathA(directory));
    files.Delete(GetFilePathB(directory));
}

void KivoFileSaveLoad::DeleteAllFilesOnDiskInKnownDirectories() {
    auto& files = KivoSaveFiles::current();
    for (const std::string& path : GetPossibleFilePaths(PersistentDataPath(), true)) {
        try {
            if (files.Exists(path)) files.Delete(path);
        } catch (const std::exception& e) {
            KivoLogger::LogException(e);
        }
    }
}

bool KivoFileSaveLoad::SavePrefsToFile(const std::string& text, const std::string& path) {
    try {
        KivoSaveFiles::current().WriteAllText(path, text);
        return true;
    } catch (const KivoSaveFileException& e) {
        switch (e.failure()) {
            case KivoSaveFileFailure::AccessDenied:
                KivoPlayerPrefs::LogFailure(
                    "FileSaveUnauthorizedAccessException",
                    Format("Access to the save file path was denied. The save file path attempted to use was '{0}'",
                           path),
                    &e);
                break;
            case KivoSaveFileFailure::NoPermission:
                KivoPlayerPrefs::LogFailure("FileSaveSecurityException",
                                            Format("The user does not have the required permissions. The save file "
                                                   "path attempted to use was '{0}'",
                                                   path),
                                            &e);
                break;
            case KivoSaveFileFailure::DirectoryNotFound:
                KivoPlayerPrefs::LogFailure(
                    "FileSaveDirectoryNotFoundException",
                    Format("The given path at '{0}' was not valid. The directory could not be found.", path), &e);
                break;
            case KivoSaveFileFailure::Write:
                KivoPlayerPrefs::LogFailure("FileSaveWriteException",
                                            "PlayerPrefs was not able to write the encrypted serialized output.", &e);
                break;
            case KivoSaveFileFailure::Close:
                // The file never took the new text's place, so it does not count as written.
                KivoPlayerPrefs::LogFailure("FileSaveFlushException", "Exception when closing save stream.", &e);
                break;
            default:
                KivoPlayerPrefs::LogFailure(
                    "FileSaveException",
                    Format(
                        "KivoPlayerPrefs.SavePrefs: There was an error with the file path provided. (File Path: {0})",
                        path),
                    &e);
                break;
        }
    } catch (const std::exception& e) {
        KivoPlayerPrefs::LogFailure(
            "FileSaveException",
            Format("KivoPlayerPrefs.SavePrefs: There was an error with the file path provided. (File Path: {0})", path),
            &e);
    }
    return false;
}

std::optional<std::string> KivoFileSaveLoad::AttemptSaveFile(const std::string& directory, const std::string& text) {
    std::string path = JoinPath(directory, useFileAFirst ? FILENAME_A : FILENAME_B);
    if (SavePrefsToFile(text, path)) return path;
    std::string alternate = GetAlternateFilePath(path);
    if (SavePrefsToFile(text, alternate)) return alternate;
    return std::nullopt;
}

bool KivoFileSaveLoad::AttemptSave(const std::string& text) {
    std::optional<std::string> recorded = AttemptSaveFile(defaultDirectory, text);
    std::string persistent = PersistentDataPath();
    if (!persistent.empty() && WithoutTrailingSlash(persistent) != WithoutTrailingSlash(defaultDirectory)) {
        std::optional<std::string> second = AttemptSaveFile(persistent, text);
        if (!recorded) recorded = second;
    }
    if (!recorded) return false;
    try {
        auto& prefs = PreferenceStore::instance();
        prefs.SetString(LAST_SAVE_FILE_KEY, *recorded);
        prefs.SetString(KivoPlayerPrefs::LAST_SAVE_METHOD_KEY, FILE_SAVE_METHOD_VALUE);
        SavePreferences(prefs);
        return true;
    } catch (const std::exception& e) {
        KivoPlayerPrefs::LogFailure("FilePlayerPrefsException",
                                    "Failed to save to file location in Engine Player Prefs", &e);
        return false;
    }
}

bool KivoFileSaveLoad::LoadPrefsFromFile(KivoPlayerPrefs& store, const std::string& path) {
    auto& files = KivoSaveFiles::current();
    if (!files.Exists(path)) return false;
    store.DeleteAll();
    std::string text;
    try {
        text = files.ReadAllText(path);
    } catch (const KivoSaveFileException& e) {
        switch (e.failure()) {
            case KivoSaveFileFailure::FileNotFound:
                return false;
            case KivoSaveFileFailure::DirectoryNotFound:
                KivoPlayerPrefs::LogFailure("DirectoryInaccesible",
                                            Format("Directory could not be accessed or found. File was: [{0}]", path),
                                            &e);
                return false;
            case KivoSaveFileFailure::Read:
                KivoPlayerPrefs::LogFailure("FileDecryptionException",
                                            Format("Exception thrown when decrypting file data. File was: {0}", path),
                                            &e);
                return false;
            default:
                KivoPlayerPrefs::LogFailure(
                    "DirectoryException",
                    Format("Unknown exception thrown when loading from directory. File was: [{0}]", path), &e);
                return false;
        }
    } catch (const std::exception& e) {
        KivoPlayerPrefs::LogFailure(
            "DirectoryException", Format("Unknown exception thrown when loading from directory. File was: [{0}]", path),
            &e);
        return false;
    }
    try {
        if (text.empty() || !store.DecryptAndDeserialize(text)) {
            KivoPlayerPrefs::LogFailure("FileDecryptionFail",
                                        Format("Failed to decrypt the data stored in the file. File was: {0}", path),
                                        nullptr);
            return false;
        }
    } catch (const std::exception& e) {
        KivoPlayerPrefs::LogFailure("FileDecryptionException",
                                    Format("Exception thrown when decrypting file data. File was: {0}", path), &e);
        return false;
    }
    return true;
}

bool KivoFileSaveLoad::AttemptLoad(KivoPlayerPrefs& store) {
    std::vector<std::string> paths = GetPossibleFilePaths(defaultDirectory, useFileAFirst);
    for (size_t i = 0; i < paths.size(); ++i) {
        if (!LoadPrefsFromFile(store, paths[i])) continue;
        if (i != 0) {
            KivoPlayerPrefs::LogFailure("FileFoundInAltLocation",
                                        Format("File not found in [{0}] but found in [{1}]", paths[0], paths[i]),
                                        nullptr);
        }
        store.SetString(LAST_SAVE_FILE_KEY, paths[i]);
        return true;
    }
    if (PreferenceStore::instance().HasKey(LAST_SAVE_FILE_KEY)) {
        KivoPlayerPrefs::LogFailure("SavedFileNotFound",
                                    Format("File not found but expected. Expected location was: [{0}]", paths[0]),
                                    nullptr);
    }
    return false;
}

// ---- the engine's preference store

bool KivoPlayerPrefsSaveLoad::AttemptSave(const std::string& text) {
    try {
        auto& prefs = PreferenceStore::instance();
        prefs.SetString(PLAYER_PREFS_SAVE_KEY, text);
        prefs.SetString(KivoPlayerPrefs::LAST_SAVE_METHOD_KEY, PLAYER_PREFS_METHOD_VALUE);
        SavePreferences(prefs);
        return true;
    } catch (const std::exception& e) {
        KivoPlayerPrefs::LogFailure("PlayerPrefsSaveException",
                                    "Failed to save the data to the engine's preference store", &e);
        return false;
    }
}

bool KivoPlayerPrefsSaveLoad::AttemptLoad(KivoPlayerPrefs& store) {
    store.DeleteAll();
    try {
        std::string text = PreferenceStore::instance().GetString(PLAYER_PREFS_SAVE_KEY);
        if (text.empty()) return false;
        if (store.DecryptAndDeserialize(text)) return true;
        KivoPlayerPrefs::LogFailure("PlayerPrefsLoadException",
                                    "Unknown exception thrown when loading from PlayerPrefs", nullptr);
    } catch (const std::exception& e) {
        KivoPlayerPrefs::LogFailure("PlayerPrefsLoadException",
                                    "Unknown exception thrown when loading from PlayerPrefs", &e);
        KivoPlayerPrefs::LogFailure("PlayerPrefsLoadException",
                                    "Unknown exception thrown when loading from PlayerPrefs", nullptr);
    }
    return false;
}

void KivoPlayerPrefsSaveLoad::DeleteKnownPlayerDataFromPlayerPrefs() {
    try {
        auto& prefs = PreferenceStore::instance();
        prefs.DeleteAll();
        SavePreferences(prefs);
    } catch (const std::exception& e) {
        KivoLogger::LogException(e);
    }
}

bool KivoPlayerPrefsSaveLoad::DoesPlayerPrefsSaveDataExist() {
    return !PreferenceStore::instance().GetString(PLAYER_PREFS_SAVE_KEY).empty();
}

// ---- the end of the chain

bool KivoSaveLoadFailed::AttemptSave(const std::string&) {
    KivoLogger::LogError("All attempts to save has failed!");
    return true;
}

bool KivoSaveLoadFailed::AttemptLoad(KivoPlayerPrefs&) {
    if (PreferenceStore::instance().HasKey(KivoPlayerPrefsSaveLoad::PLAYER_PREFS_SAVE_KEY)) {
        KivoPlayerPrefs::LogFailure("FailedToLoadAll",
                                    "No file was loaded, and player prefs could not be loaded either.", nullptr);
    }
    return true;
}
