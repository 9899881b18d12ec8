#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>

#include "CoreTestSupport.h"
#include "core/storage/KivoSaveFiles.h"
#include "core/storage/KivoSaveLoadChain.h"
#include "engine/base/Base64.h"
#include "engine/base/Des.h"
#include "engine/base/Digest.h"

namespace {

namespace fs = std::filesystem;

/// The real file system, with writes that fail on demand the way a device's do.
class FaultyFiles : public KivoSaveFiles {
  public:
    std::map<std::string, KivoSaveFileFailure> failWrites;  // by file name
    bool failAllWrites = false;
    KivoSaveFileFailure allFailure = KivoSaveFileFailure::Write;
    int writes = 0;

    void WriteAllText(const std::string& path, std::string_view text) override {
        ++writes;
        std::string name = fs::path(path).filename().string();
        auto it = failWrites.find(name);
        if (failAllWrites || it != failWrites.end()) {
            KivoSaveFileFailure failure = failAllWrites ? allFailure : it->second;
            // A write that dies halfway leaves a partial temporary file, never a partial target.
            std::ofstream(path + ".tmp") << text.substr(0, text.size() / 2);
            throw KivoSaveFileException(failure, failure == KivoSaveFileFailure::Write ? "Disk full" : "refused");
        }
        KivoSaveFiles::WriteAllText(path, text);
    }
};

class SaveChainTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        faulty = std::make_shared<FaultyFiles>();
        KivoSaveFiles::SetCurrent(faulty);
    }

    void Save(int n, const std::string& directory = {}) {
        KivoPlayerPrefs p(directory.empty() ? dataDir() : directory);
        p.SetInt("n", n);
        p.SavePrefs();
    }
    /// A new run: the preference store is read again from disk.
    int LoadAfterRestart(const std::string& directory = {}) {
        PreferenceStore::Reset();
        KivoPlayerPrefs p(directory.empty() ? dataDir() : directory);
        p.LoadPrefs();
        loadedLastFile = p.GetString("Kivo_LastSaveFile", "");
        return p.GetInt("n", -1);
    }
    std::string PathA() const { return KivoFileSaveLoad::GetFilePathA(dataDir()); }
    std::string PathB() const { return KivoFileSaveLoad::GetFilePathB(dataDir()); }
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    static std::string Pref(std::string_view key) { return PreferenceStore::instance().GetString(key); }

    std::shared_ptr<FaultyFiles> faulty;
    std::string loadedLastFile;
};

TEST_F(SaveChainTest, FreshInstallLoadsEmptyWithoutReports) {
    EXPECT_EQ(LoadAfterRestart(), -1);
    EXPECT_TRUE(log.errors().empty());
    EXPECT_FALSE(KivoPlayerPrefs::DoesPlayerPrefsDataExist(dataDir()));
}

TEST_F(SaveChainTest, SavesAlternateBetweenTheTwoFiles) {
    Save(1);
    EXPECT_TRUE(fs::exists(PathA()));
    EXPECT_FALSE(fs::exists(PathB()));
    // Named within the data folder, so that a copy of the folder reads its own saves.
    EXPECT_EQ(Pref("Kivo_LastSaveFile"), "KivoPlayerPrefsA.txt");
    Save(2);
    EXPECT_EQ(Pref("Kivo_LastSaveFile"), "KivoPlayerPrefsB.txt");
    EXPECT_EQ(Pref("Kivo_LastSaveMethod"), "FileSave");
    Save(3);
    EXPECT_EQ(Pref("Kivo_LastSaveFile"), "KivoPlayerPrefsA.txt");
    EXPECT_EQ(LoadAfterRestart(), 3);
    EXPECT_EQ(loadedLastFile, PathA());
    EXPECT_TRUE(KivoPlayerPrefs::DoesPlayerPrefsDataExist(dataDir()));
    // The file holds nothing but the enciphered text.
    EXPECT_EQ(KivoPlayerPrefs::Decrypt(Read(PathA())).value(), "n : 3 : System.Int32");
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(SaveChainTest, AnUnchangedStoreWritesNothing) {
    KivoPlayerPrefs p(dataDir());
    p.SetInt("n", 1);
    p.SavePrefs();
    int writes = faulty->writes;
    p.SavePrefs();
    EXPECT_EQ(faulty->writes, writes);
    EXPECT_FALSE(p.dictionaryChanged);
}

// A store keeps the room of its enciphered text from save to save: each file holds its own save's
// text, whether it is shorter than the last, as long, or the same.
TEST_F(SaveChainTest, EachFileHoldsTheTextOfItsOwnSave) {
    KivoPlayerPrefs p(dataDir());
    for (int i = 0; i < 40; ++i) p.SetString("k" + std::to_string(i), std::string(200, 'v'));
    p.SavePrefs();
    const std::string first = Read(PathA());
    ASSERT_GT(first.size(), 8000u);
    p.ResetForRewrite();
    p.SetInt("n", 2);
    p.SavePrefs();
    EXPECT_EQ(KivoPlayerPrefs::Decrypt(Read(PathB())).value(), "n : 2 : System.Int32");
    EXPECT_EQ(Read(PathA()), first);
    p.SetInt("n", 3);
    p.SavePrefs();
    EXPECT_EQ(KivoPlayerPrefs::Decrypt(Read(PathA())).value(), "n : 3 : System.Int32");
    // Changed and changed back: the same text as the last save goes to the other file.
    p.SetInt("n", 4);
    p.SetInt("n", 3);
    p.SavePrefs();
    EXPECT_EQ(Read(PathB()), Read(PathA()));
    EXPECT_EQ(LoadAfterRestart(), 3);
    EXPECT_TRUE(log.errors().empty());
}

// A save's digest goes on from where the last saved text left off: whatever the two share, each
// digest is that of its own text, blanks left out.
TEST_F(SaveChainTest, EachSavesDigestIsOfItsOwnText) {
    std::mt19937 random(7);
    std::string base(20000, 'A');
    for (char& c : base) c = char('A' + random() % 26);
    auto changedAt = [&base](size_t at) {
        std::string s = base;
        s[at] = s[at] == 'a' ? 'b' : 'a';
        return s;
    };
    const std::vector<std::pair<std::string, std::string>> saves = {
        {"the first", base},
        {"the same again", base},
        {"changed at the start", changedAt(0)},
        {"the first again", base},
        {"changed before a point", changedAt(4095)},
        {"changed at a point", changedAt(4096)},
        {"changed after a point", changedAt(4097)},
        {"changed near the end", changedAt(19999)},
        {"cut at a point", base.substr(0, 8192)},
        {"the whole after a cut", base},
        {"cut between points", base.substr(0, 5000)},
        {"longer", base + base.substr(0, 3000)},
        {"with blanks", base.substr(0, 4096) + "\n " + base.substr(4096, 9000) + "\r\n"},
        {"the first without them", base},
        {"empty", ""},
        {"the first after nothing", base},
    };
    KivoFileSaveLoad files(dataDir(), true);
    for (const auto& [name, text] : saves) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(files.AttemptSave(text));
        std::string plain;
        std::copy_if(text.begin(), text.end(), std::back_inserter(plain),
                     [](char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; });
        EXPECT_EQ(Pref("Kivo_SaveDigest_KivoPlayerPrefsA.txt"), Sha256Hex(plain));
    }
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(SaveChainTest, ADamagedNewestFileFallsBackToThePreviousSave) {
    struct Damage {
        const char* name;
        std::function<std::string(const std::string&)> apply;
        const char* report;
        const char* alsoLogged = nullptr;
    };
    const Damage damages[] = {
        {"truncated inside a block", [](const std::string& t) { return t.substr(0, 8); }, "FileDecryptionException"},
        {"truncated mid-character", [](const std::string& t) { return t.substr(0, t.size() - 3); },
         "FileDecryptionFail", "The file is corrupt"},
        {"garbage", [](const std::string&) { return std::string("#%&!garbage"); }, "FileDecryptionFail",
         "The file is corrupt"},
        {"empty", [](const std::string&) { return std::string(); }, "FileDecryptionFail"},
        {"another key",
         [](const std::string&) {
             KivoPlayerPrefs::SetCipherKey("Zz9Yy8Xx");
             std::string foreign = KivoPlayerPrefs::Encrypt("n : 2 : System.Int32");
             KivoPlayerPrefs::SetCipherKey(kTestKey);
             return foreign;
         },
         "FileDecryptionException"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        ExpectErrors expected({d.report, "FileFoundInAltLocation"});
        std::optional<ExpectErrors> also;
        if (d.alsoLogged) also.emplace(d.alsoLogged);
        fs::remove(PathA());
        fs::remove(PathB());
        PreferenceStore::instance().DeleteAll();
        Save(1);
        Save(2);
        Write(PathB(), d.apply(Read(PathB())));
        log.Clear();
        EXPECT_EQ(LoadAfterRestart(), 1);
        EXPECT_EQ(log.Count(d.report), 1);
        EXPECT_EQ(log.Count("FileFoundInAltLocation"), 1);
        EXPECT_EQ(loadedLastFile, PathA());
    }
}

TEST_F(SaveChainTest, EveryTruncationOfTheNewestFileGivesThePreviousSave) {
    auto saveStore = [this](int n) {
        KivoPlayerPrefs p(dataDir());
        for (int i = 0; i < 20; ++i) p.SetString("text" + std::to_string(i), "value;" + std::to_string(i * n));
        p.SetInt("n", n);
        p.SavePrefs();
    };
    saveStore(1);
    saveStore(2);
    std::string whole = Read(PathB());
    ExpectErrors expected({"FileDecryption", "FileFoundInAltLocation", "The file is corrupt"});
    for (size_t length = 0; length < whole.size(); ++length) {
        Write(PathB(), whole.substr(0, length));
        EXPECT_EQ(LoadAfterRestart(), 1) << "cut at " << length;
    }
    Write(PathB(), whole);
    EXPECT_EQ(LoadAfterRestart(), 2);
}

TEST_F(SaveChainTest, BothFilesDamagedStartsEmpty) {
    Save(1);
    Save(2);
    Write(PathA(), "####");
    Write(PathB(), "");
    ExpectErrors expected({"FileDecryptionFail", "The file is corrupt", "SavedFileNotFound"});
    EXPECT_EQ(LoadAfterRestart(), -1);
    EXPECT_EQ(log.Count("FileDecryptionFail"), 2);
    EXPECT_EQ(log.Count("SavedFileNotFound"), 1);
    EXPECT_EQ(log.Count("FailedToLoadAll"), 0);  // nothing was ever kept in the preference store
}

TEST_F(SaveChainTest, AMissingLastFileIsReportedAndThePreferenceCopyTried) {
    Save(1);
    fs::remove(PathA());
    ExpectError("SavedFileNotFound");
    EXPECT_EQ(LoadAfterRestart(), -1);
    EXPECT_EQ(log.Count("File not found but expected. Expected location was: [" + PathA() + "]"), 1);
}

TEST_F(SaveChainTest, AFailedWriteLeavesBothFilesWhole) {
    Save(1);
    Save(2);
    std::string a = Read(PathA()), b = Read(PathB());
    faulty->failAllWrites = true;
    // The preference file cannot be replaced either: a folder stands in its way.
    std::string prefsFile = dataDir() + "/" + PreferenceStore::kFileName;
    fs::rename(prefsFile, prefsFile + ".kept");
    fs::create_directory(prefsFile);
    {
        ExpectErrors expected({"FileSaveWriteException", "cannot replace", "PlayerPrefsSaveException",
                               "All attempts to save has failed!"});
        Save(3);
    }
    EXPECT_EQ(Read(PathA()), a);
    EXPECT_EQ(Read(PathB()), b);
    EXPECT_EQ(log.Count("PlayerPrefsSaveException"), 1);
    EXPECT_EQ(log.Count("All attempts to save has failed!"), 1);
    fs::remove(prefsFile);
    fs::rename(prefsFile + ".kept", prefsFile);
    faulty->failAllWrites = false;
    log.Clear();
    EXPECT_EQ(LoadAfterRestart(), 2);
}

TEST_F(SaveChainTest, WriteFailuresAreReportedByKind) {
    const std::pair<KivoSaveFileFailure, const char*> kinds[] = {
        {KivoSaveFileFailure::AccessDenied, "FileSaveUnauthorizedAccessException"},
        {KivoSaveFileFailure::NoPermission, "FileSaveSecurityException"},
        {KivoSaveFileFailure::DirectoryNotFound, "FileSaveDirectoryNotFoundException"},
        {KivoSaveFileFailure::Create, "FileSaveException"},
        {KivoSaveFileFailure::Write, "FileSaveWriteException"},
        {KivoSaveFileFailure::Close, "FileSaveFlushException"},
    };
    int n = 0;
    for (auto [failure, report] : kinds) {
        SCOPED_TRACE(report);
        ExpectErrors expected(report);
        faulty->failWrites = {{"KivoPlayerPrefsA.txt", failure}};
        log.Clear();
        PreferenceStore::instance().DeleteAll();
        fs::remove(PathA());
        fs::remove(PathB());
        Save(++n);
        // The first name failed, so the alternate holds the save and is the one recorded.
        EXPECT_EQ(log.Count(report), 1);
        EXPECT_FALSE(fs::exists(PathA()));
        EXPECT_EQ(Pref("Kivo_LastSaveFile"), "KivoPlayerPrefsB.txt");
        EXPECT_EQ(LoadAfterRestart(), n);
    }
}

TEST_F(SaveChainTest, WithNoFileWritableThePreferenceStoreKeepsTheSave) {
    Save(1);
    faulty->failAllWrites = true;
    faulty->allFailure = KivoSaveFileFailure::AccessDenied;  // a read-only folder
    {
        ExpectErrors expected("FileSaveUnauthorizedAccessException");
        Save(2);
    }
    EXPECT_EQ(Pref("Kivo_LastSaveMethod"), "EnginePlayerPrefsSave");
    EXPECT_FALSE(Pref("PlayerPrefsStorage").empty());
    EXPECT_EQ(log.Count("FileSaveUnauthorizedAccessException"), 2);
    log.Clear();
    // The next run reads the preference store first, though file A still holds the older save.
    EXPECT_EQ(LoadAfterRestart(), 2);
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(SaveChainTest, AKillAtAnyStepStartsWithTheNewestOrThePreviousSave) {
    Save(1);
    Save(2);
    // Killed while writing: a partial temporary file beside the target.
    Write(PathA() + ".tmp", Read(PathA()).substr(0, 5));
    EXPECT_EQ(LoadAfterRestart(), 2);
    // Killed after the new file was in place but before the preference named it.
    {
        KivoPlayerPrefs p(dataDir());
        p.SetInt("n", 3);
        KivoSaveFiles::current().WriteAllText(PathA(), p.SerializeAndEncrypt());
    }
    EXPECT_EQ(LoadAfterRestart(), 2);
    // Killed after the preference store was flushed: the save is complete.
    Save(3);
    EXPECT_EQ(LoadAfterRestart(), 3);
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(SaveChainTest, ASecondDirectoryGetsACopyAndTheDefaultOneIsRecorded) {
    std::string other = otherDir();
    Save(1, other);
    EXPECT_TRUE(fs::exists(KivoFileSaveLoad::GetFilePathA(other)));
    EXPECT_TRUE(fs::exists(PathA()));
    EXPECT_EQ(Pref("Kivo_LastSaveFile"), KivoFileSaveLoad::GetFilePathA(other));
    // When the default folder's copy is lost, the persistent folder's is found.
    fs::remove(KivoFileSaveLoad::GetFilePathA(other));
    ExpectError("FileFoundInAltLocation");
    EXPECT_EQ(LoadAfterRestart(other), 1);
    EXPECT_EQ(loadedLastFile, PathA());
    EXPECT_EQ(log.Count("FileFoundInAltLocation"), 1);
}

TEST_F(SaveChainTest, CandidatePathsAndDeletion) {
    std::string other = otherDir();
    std::vector<std::string> paths = KivoFileSaveLoad::GetPossibleFilePaths(other, false);
    std::vector<std::string> expected = {KivoFileSaveLoad::GetFilePathB(other),
                                         KivoFileSaveLoad::GetFilePathA(other),
                                         PathB(),
                                         PathA(),
                                         KivoFileSaveLoad::ALT_ANDROID_PATH() + "KivoPlayerPrefsB.txt",
                                         KivoFileSaveLoad::ALT_ANDROID_PATH() + "KivoPlayerPrefsA.txt"};
    EXPECT_EQ(paths, expected);
    EXPECT_FALSE(fs::exists(KivoFileSaveLoad::ALT_ANDROID_PATH()));
    EXPECT_EQ(KivoFileSaveLoad::GetAlternateFilePath("/x/KivoPlayerPrefsA.txt"), "/x/KivoPlayerPrefsB.txt");
    EXPECT_EQ(KivoFileSaveLoad::GetAlternateFilePath("/x/other.txt"), "/x/KivoPlayerPrefsA.txt");

    Save(1);
    Save(2);
    // The last file comes first, with its alternate right behind it.
    EXPECT_EQ(KivoFileSaveLoad::GetPossibleFilePaths(dataDir(), true)[0], PathB());
    KivoPlayerPrefs::ClearAllPlayerPrefsSaveData(dataDir());
    EXPECT_FALSE(fs::exists(PathA()));
    EXPECT_FALSE(fs::exists(PathB()));
    EXPECT_FALSE(PreferenceStore::instance().HasKey("Kivo_LastSaveFile"));
    EXPECT_FALSE(KivoPlayerPrefs::DoesPlayerPrefsDataExist(dataDir()));
}

TEST_F(SaveChainTest, SavingAnEmptyStoreDeletesTheFilesFirst) {
    Save(1);
    KivoPlayerPrefs p(dataDir());
    p.SetInt("n", 1);
    p.DeleteAll();
    p.SavePrefs();
    EXPECT_FALSE(fs::exists(PathB()));
    // The empty text left behind reads as a failed file, and the store starts empty.
    ExpectErrors expected({"FileDecryptionFail", "SavedFileNotFound"});
    EXPECT_EQ(LoadAfterRestart(), -1);
}

TEST_F(SaveChainTest, AStoreThatCannotBeSerialisedStaysChanged) {
    KivoPlayerPrefs p(dataDir());
    ExpectErrors expected({"Unsupported type", "SaveSerializationException"});
    p.Deserialize("D : 1 : System.Double");
    p.SetInt("n", 1);
    p.SavePrefs();
    EXPECT_EQ(log.Count("SaveSerializationException"), 1);
    EXPECT_TRUE(p.dictionaryChanged);
    EXPECT_FALSE(fs::exists(PathA()));
}

}  // namespace

namespace {

// A run's saves write what changed behind what did not: the text of a store written in one order.
std::string TextOf(const std::vector<std::pair<std::string, int>>& entries) {
    std::string text;
    for (const auto& [key, value] : entries) {
        if (!text.empty()) text += " ; ";
        text += key + " : " + std::to_string(value) + " : System.Int32";
    }
    return text;
}

std::vector<std::pair<std::string, int>> EntriesIn(std::string_view text) {
    std::vector<std::string_view> parts;
    KivoPlayerPrefs::SafeSplit(text, " ; ", parts, true);
    std::vector<std::pair<std::string, int>> entries;
    for (std::string_view part : parts) {
        const size_t key = part.find(" : "), value = part.find(" : ", key + 3);
        entries.emplace_back(std::string(part.substr(0, key)),
                             std::stoi(std::string(part.substr(key + 3, value - key - 3))));
    }
    return entries;
}

}  // namespace

// A new run goes on from the copy it loaded: the entries that did not change keep the order that
// copy has, and its file is as enciphering its text whole makes it, whatever the copy held.
TEST_F(SaveChainTest, TheFirstSaveOfARunKeepsTheOrderOfTheCopyItLoaded) {
    std::vector<std::pair<std::string, int>> game;
    for (int i = 0; i < 30; ++i) game.emplace_back("Key" + std::to_string(i), i);
    auto save = [&](KivoPlayerPrefs& p) {
        p.ResetForRewrite();
        for (const auto& [key, value] : game) p.SetInt(key, value);
        p.SavePrefs();
        return KivoPlayerPrefs::Decrypt(Read(Pref("Kivo_LastSaveFile") == "KivoPlayerPrefsA.txt" ? PathA() : PathB()))
            .value();
    };
    auto expectWritten = [&](const std::string& text) {
        const std::string path = Pref("Kivo_LastSaveFile") == "KivoPlayerPrefsA.txt" ? PathA() : PathB();
        const std::string file = Read(path);
        EXPECT_EQ(file, Base64::Encode(Des::EncryptCbc(text, kTestKey, kTestKey)));
        EXPECT_EQ(Pref("Kivo_SaveDigest_" + fs::path(path).filename().string()), Sha256Hex(file));
    };
    {
        KivoPlayerPrefs first(dataDir());
        save(first);
        game[5].second = -5;
        save(first);
    }
    // The copy's order is not the one the store is written in: the changed entry stands last.
    const std::string loaded = KivoPlayerPrefs::Decrypt(Read(PathB())).value();
    auto order = EntriesIn(loaded);
    ASSERT_EQ(order.size(), game.size());
    ASSERT_EQ(order.back(), game[5]);
    ASSERT_EQ(TextOf(order), loaded);

    // Nothing tells the new run which of them changed and when but that order, which it keeps.
    struct Run {
        const char* what;
        std::function<void()> change;
        std::vector<std::pair<std::string, int>> expected;
    };
    auto withChanged = [&](size_t at, int value) {
        auto e = order;
        auto it = std::find_if(e.begin(), e.end(), [&](const auto& x) { return x.first == game[at].first; });
        std::rotate(it, it + 1, e.end());
        e.back().second = value;
        return e;
    };
    const Run runs[] = {
        {"nothing changed", [] {}, order},
        {"one changed", [&] { game[10].second = 100; }, withChanged(10, 100)},
    };
    const std::string prefsFile = dataDir() + "/" + PreferenceStore::kFileName;
    const std::string a = Read(PathA()), b = Read(PathB()), prefs = Read(prefsFile);
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        Write(PathA(), a);
        Write(PathB(), b);
        Write(prefsFile, prefs);
        game[10].second = 10;
        PreferenceStore::Reset();
        // What the cipher kept of the last run is gone with it.
        (void)KivoPlayerPrefs::Encrypt("another run");
        KivoPlayerPrefs p(dataDir());
        p.LoadPrefs();
        run.change();
        EXPECT_EQ(save(p), TextOf(run.expected));
        expectWritten(TextOf(run.expected));
    }
    EXPECT_TRUE(log.errors().empty());
}

// An entry is copied from the loaded text only where its text there is the one the store writes,
// and the cipher goes on only from a text that was enciphered as it reads.
TEST_F(SaveChainTest, ALoadedTextIsCopiedOnlyWhereItIsTheStoresOwn) {
    const std::string canonical = "a : True : System.Boolean ; b : 3 : System.Int32 ; c : x : System.String";
    struct Copy {
        const char* what;
        std::string plain;     // as enciphered into the file
        std::string saved;     // the first save after it, of the same values
        bool wrapped = false;  // the file's letters in lines, as the command-line tools write them
    };
    const Copy copies[] = {
        {"written by the store", canonical, canonical},
        {"written otherwise", "a : true : System.Boolean ; b : +3 : System.Int32 ; c : x : System.String",
         "c : x : System.String ; a : True : System.Boolean ; b : 3 : System.Int32"},
        {"with a byte-order mark", "\xEF\xBB\xBF" + canonical, canonical},
        {"in lines", canonical, canonical, true},
    };
    for (const Copy& copy : copies) {
        SCOPED_TRACE(copy.what);
        PreferenceStore::instance().DeleteAll();
        fs::remove(PathB());
        std::string file = Base64::Encode(Des::EncryptCbc(copy.plain, kTestKey, kTestKey));
        for (size_t at = 64; copy.wrapped && at < file.size(); at += 65) file.insert(at, "\n");
        Write(PathA(), file);
        (void)KivoPlayerPrefs::Encrypt("another run");
        KivoPlayerPrefs p(dataDir());
        p.LoadPrefs();
        ASSERT_EQ(p.GetString("c", ""), "x");
        p.ResetForRewrite();
        p.SetBool("a", true);
        p.SetInt("b", 3);
        p.SetString("c", "x");
        p.SavePrefs();
        EXPECT_EQ(Read(PathA()), Base64::Encode(Des::EncryptCbc(copy.saved, kTestKey, kTestKey)));
    }
    EXPECT_TRUE(log.errors().empty());
}
