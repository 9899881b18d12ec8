#pragma once
#include <memory>
#include <optional>
#include <set>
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
    /// Preference keys, one a file name, of the digest of the copy written last under that name.
    static constexpr std::string_view DIGEST_KEY_PREFIX = "Kivo_SaveDigest_";
    /// The folder of the data folder where copies that could not be read are put aside.
    static constexpr std::string_view SET_ASIDE_FOLDER = "set-aside";
    /// The set-aside copies kept from earlier runs: the newest this many.
    static constexpr size_t SET_ASIDE_KEPT = 8;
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

    /// The path a recorded last-save preference stands for, or none when it names anything but
    /// one of the two copies in a folder the saves go to. A bare name lies in the data folder.
    static std::optional<std::string> KnownSavePath(const std::string& recorded, const std::string& directory);
    /// What the last-save preference records for a path: the bare name inside the data folder.
    static std::string RecordedPath(const std::string& path);
    /// Moves (or, for the copy the load took, copies) a copy that could not be read whole into
    /// the set-aside folder; one that cannot be moved is held: no save of this run writes it.
    static void SetAside(const std::string& path, const std::string& cause, bool keepInPlace);
    static bool IsHeld(const std::string& path);
    static std::set<std::string>& HeldPaths();
    /// The copies this run set aside, which no pruning of the folder removes.
    static std::set<std::string>& SetAsideThisRun();
    static std::vector<std::string> GetPossibleFilePaths(const std::string& directory, bool useFileAFirst);
    static std::string GetAlternateFilePath(const std::string& path);
    static std::optional<std::string> GetLastFileSavedPath();
    static std::string GetFilePathA(const std::string& directory);
    static std::string GetFilePathB(const std::string& directory);
    static bool DoPlayerPrefsFilesExist(const std::string& directory, bool searchAlternativeLocations);
    static void DeleteAllFilesOnDisk(const std::string& directory);
    static void DeleteAllFilesOnDiskInKnownDirectories();
    /// Deletes the copies set aside beside the given save paths and in the data folder.
    static void DeleteSetAsideCopies(const std::vector<std::string>& paths);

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
