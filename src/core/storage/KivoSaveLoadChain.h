#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class KivoPlayerPrefs;

/// One link of the chain of places the enciphered save text goes to and comes from. The walks of
/// KivoPlayerPrefs call the slots themselves and move on to `nextChain` when a link fails.
class KivoSaveLoadChain {
  public:
    virtual ~KivoSaveLoadChain() = default;

    std::unique_ptr<KivoSaveLoadChain> nextChain;

    virtual void LoadFailed() = 0;
    virtual bool AttemptLoad(KivoPlayerPrefs& store) = 0;
    virtual bool AttemptSave(const std::string& text) = 0;
    virtual void SaveFailed() = 0;

    bool Load(KivoPlayerPrefs& store);
    bool Save(const std::string& text);
};

/// The two alternating save files; the one not written last holds the previous save.
class KivoFileSaveLoad : public KivoSaveLoadChain {
  public:
    static constexpr std::string_view FILENAME_A = "KivoPlayerPrefsA.txt";
    static constexpr std::string_view FILENAME_B = "KivoPlayerPrefsB.txt";
    static constexpr std::string_view LAST_SAVE_FILE_KEY = "Kivo_LastSaveFile";
    static constexpr std::string_view FILE_SAVE_METHOD_VALUE = "FileSave";
    /// "/data/user/0/{0}/files/" with the app's package identifier.
    static const std::string& ALT_ANDROID_PATH();

    KivoFileSaveLoad(std::string defaultDirectory, bool useFileAFirst)
        : defaultDirectory(std::move(defaultDirectory)), useFileAFirst(useFileAFirst) {}

    std::string defaultDirectory;
    bool useFileAFirst;

    void LoadFailed() override {}
    bool AttemptLoad(KivoPlayerPrefs& store) override;
    bool AttemptSave(const std::string& text) override;
    void SaveFailed() override {}

    /// The path written, or none when neither name could be written.
    std::optional<std::string> AttemptSaveFile(const std::string& directory, const std::string& text);
    /// Writes the whole text or reports why not.
    static bool SavePrefsToFile(const std::string& text, const std::string& path);
    static bool LoadPrefsFromFile(KivoPlayerPrefs& store, const std::string& path);

    static std::vector<std::string> GetPossibleFilePaths(const std::string& directory, bool useFileAFirst);
    static std::string GetAlternateFilePath(const std::string& path);
    static std::optional<std::string> GetLastFileSavedPath();
    static std::string GetFilePathA(const std::string& directory);
    static std::string GetFilePathB(const std::string& directory);
    static bool DoPlayerPrefsFilesExist(const std::string& directory, bool searchAlternativeLocations);
    static void DeleteAllFilesOnDisk(const std::string& directory);
    static void DeleteAllFilesOnDiskInKnownDirectories();

    /// The engine's persistent data path, where the files also go when it differs from the
    /// store's directory.
    static std::string PersistentDataPath();
    static std::string JoinPath(const std::string& directory, std::string_view fileName);
};

/// The engine's preference store, used only when no save file could be written.
class KivoPlayerPrefsSaveLoad : public KivoSaveLoadChain {
  public:
    static constexpr std::string_view PLAYER_PREFS_SAVE_KEY = "PlayerPrefsStorage";
    static constexpr std::string_view PLAYER_PREFS_METHOD_VALUE = "EnginePlayerPrefsSave";

    void LoadFailed() override {}
    bool AttemptLoad(KivoPlayerPrefs& store) override;
    bool AttemptSave(const std::string& text) override;
    void SaveFailed() override {}

    static void DeleteKnownPlayerDataFromPlayerPrefs();
    static bool DoesPlayerPrefsSaveDataExist();
};

/// End of the chain: a load gives the empty store, a save is lost with an error.
class KivoSaveLoadFailed : public KivoSaveLoadChain {
  public:
    void LoadFailed() override {}
    bool AttemptLoad(KivoPlayerPrefs& store) override;
    bool AttemptSave(const std::string& text) override;
    void SaveFailed() override {}
};
