// Damaged, cut and unreadable save copies on a real data folder: a damaged copy costs at most what
// it damaged, never what another copy holds intact.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "CoreTestSupport.h"
#include "core/storage/KivoSaveFiles.h"
#include "core/storage/KivoSaveLoadChain.h"
#include "engine/base/Digest.h"

namespace {

namespace fs = std::filesystem;

/// Reads that fail on demand the way a device's do: by permission, or busy.
class RefusingFiles : public KivoSaveFiles {
  public:
    std::map<std::string, KivoSaveFileFailure> failReads;  // by file name
    int writes = 0;
    std::string ReadAllText(const std::string& path) override {
        auto it = failReads.find(fs::path(path).filename().string());
        if (it != failReads.end()) throw KivoSaveFileException(it->second, "Permission denied (path: " + path + ")");
        return KivoSaveFiles::ReadAllText(path);
    }
    void WriteAllText(const std::string& path, std::string_view text) override {
        ++writes;
        KivoSaveFiles::WriteAllText(path, text);
    }
};

using Entries = std::map<std::string, std::string>;

class SaveDamageTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        files = std::make_shared<RefusingFiles>();
        KivoSaveFiles::SetCurrent(files);
    }

    /// Saves a progression: the newer save has more of everything.
    void SaveProgress(int level, int entries = 40) {
        KivoPlayerPrefs p(dataDir());
        p.SetUInt("Profile_Progression_Level", level);
        p.SetInt("Experience", level * 17);
        p.SetBool("SoundsOff", true);
        for (int i = 0; i < entries; ++i) p.SetString("Goal" + std::to_string(i), "progress;" + std::to_string(level));
        p.SavePrefs();
    }
    /// A new run: the preference store and the store are read again from disk.
    Entries LoadAfterRestart() {
        PreferenceStore::Reset();
        KivoPlayerPrefs p(dataDir());
        p.LoadPrefs();
        Entries out;
        for (const auto& [k, v] : p.GetDictionary())
            if (k != "Kivo_LastSaveFile") out[k] = KivoPlayerPrefs::ValueText(v);
        return out;
    }
    static Entries EntriesOf(const std::string& enciphered) {
        KivoPlayerPrefs p("unused");
        p.DecryptAndDeserialize(enciphered);
        Entries out;
        for (const auto& [k, v] : p.GetDictionary()) out[k] = KivoPlayerPrefs::ValueText(v);
        return out;
    }
    std::string PathA() const { return KivoFileSaveLoad::GetFilePathA(dataDir()); }
    std::string PathB() const { return KivoFileSaveLoad::GetFilePathB(dataDir()); }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    /// The contents of every file set aside.
    std::vector<std::string> SetAside() const {
        std::vector<std::string> out;
        std::error_code ec;
        for (auto& e : fs::directory_iterator(fs::path(dataDir()) / "set-aside", ec)) out.push_back(Read(e.path()));
        std::sort(out.begin(), out.end());
        return out;
    }

    std::shared_ptr<RefusingFiles> files;
};

// Changing one Base64 character of the newest copy for another keeps the padding valid and garbles
// one or two entries; the loss then spread to both copies with the next saves.
TEST_F(SaveDamageTest, AChangedCharacterInTheNewestCopyLoadsTheIntactOlderOne) {
    // Which reports a damage gives depends on where it falls; every one gives some.
    ExpectErrors reports("");
    std::mt19937 random(38);
    for (int trial = 0; trial < 30; ++trial) {
        fs::remove_all(fs::path(dataDir()) / "set-aside");
        fs::remove(PathA());
        fs::remove(PathB());
        PreferenceStore::instance().DeleteAll();
        SaveProgress(2);
        SaveProgress(9);
        std::string whole = Read(PathB()), older = Read(PathA());
        std::string damaged = whole;
        size_t at = random() % (whole.size() - 4);
        damaged[at] = damaged[at] == 'Q' ? 'R' : 'Q';
        SCOPED_TRACE(at);
        Write(PathB(), damaged);
        log.Clear();
        EXPECT_EQ(LoadAfterRestart(), EntriesOf(older));
        EXPECT_EQ(log.Count("The save was loaded from " + PathA()), 0);  // a warning, not an error
        // The damaged copy went aside as it was, and the next save does not write over the one taken.
        EXPECT_FALSE(fs::exists(PathB()));
        EXPECT_EQ(SetAside(), std::vector<std::string>{damaged});
        SaveProgress(9);
        EXPECT_EQ(Read(PathA()), older);
        EXPECT_EQ(EntriesOf(Read(PathB())), EntriesOf(whole));
    }
}

TEST_F(SaveDamageTest, CopiesThatCouldNotBeReadAreSetAsideAndNeverWrittenOver) {
    SaveProgress(8);
    SaveProgress(9);
    std::string a = Read(PathA()), b = Read(PathB());
    Write(PathA(), "####" + a);
    Write(PathB(), b.substr(0, 20) + "%%%%");
    {
        ExpectErrors expected({"FileDecryption", "The file is corrupt", "SavedFileNotFound"});
        EXPECT_TRUE(LoadAfterRestart().size() <= 2);
    }
    EXPECT_EQ(SetAside(), (std::vector<std::string>{"####" + a, b.substr(0, 20) + "%%%%"}));
    SaveProgress(1);
    SaveProgress(1);
    EXPECT_EQ(SetAside(), (std::vector<std::string>{"####" + a, b.substr(0, 20) + "%%%%"}));
    // Deleting all of the player's data takes the copies put aside too, and nothing else there.
    const fs::path folder = fs::path(dataDir()) / "set-aside";
    std::ofstream(folder / "notes.txt") << "mine";
    KivoPlayerPrefs::ClearAllPlayerPrefsSaveData(dataDir());
    KivoFileSaveLoad::DeleteAllFilesOnDiskInKnownDirectories();
    EXPECT_FALSE(fs::exists(PathA()));
    EXPECT_FALSE(fs::exists(PathB()));
    EXPECT_EQ(SetAside(), std::vector<std::string>{"mine"});
    fs::remove(folder / "notes.txt");
    KivoFileSaveLoad::DeleteAllFilesOnDiskInKnownDirectories();
    EXPECT_FALSE(fs::exists(folder));
}

// A save cut off before its digests were recorded puts copies aside at the next start, and every
// such start did: the folder keeps the newest few, and never what this run put there, even when the
// clock was set back and its copies look the oldest.
TEST_F(SaveDamageTest, TheSetAsideFolderKeepsTheNewestFewAndThisRunsOwn) {
    const fs::path folder = fs::path(dataDir()) / "set-aside";
    auto names = [&] {
        std::set<std::string> out;
        std::error_code ec;
        for (auto& e : fs::directory_iterator(folder, ec)) out.insert(e.path().filename().string());
        return out;
    };
    auto cutStart = [&](int level) {
        SaveProgress(level);
        for (const std::string& path : {PathA(), PathB()})
            PreferenceStore::instance().SetString(
                std::string(KivoFileSaveLoad::DIGEST_KEY_PREFIX) + fs::path(path).filename().string(), "0");
        PreferenceStore::instance().Save();
        KivoFileSaveLoad::SetAsideThisRun().clear();  // a new process
        return LoadAfterRestart();
    };
    std::set<std::string> previous;
    for (int start = 1; start <= 12; ++start) {
        clock_->Advance(TimeSpan::FromMinutes(5));
        EXPECT_EQ(cutStart(start)["Profile_Progression_Level"], std::to_string(start));
        const std::set<std::string> now = names();
        // The first start finds one copy, each later one two.
        EXPECT_EQ(now.size(), std::min<size_t>(2 * start - 1, KivoFileSaveLoad::SET_ASIDE_KEPT)) << "start " << start;
        // What goes is only ever the oldest.
        for (const std::string& gone : previous)
            if (!now.count(gone))
                for (const std::string& kept : now) EXPECT_LT(gone, kept);
        previous = now;
    }
    // A start a day back in time: its own copies stay although their names are the oldest.
    clock_->ShiftWallClock(TimeSpan::FromDays(-1));
    EXPECT_EQ(cutStart(13)["Profile_Progression_Level"], "13");
    std::set<std::string> own;
    for (const std::string& path : KivoFileSaveLoad::SetAsideThisRun()) own.insert(fs::path(path).filename().string());
    ASSERT_EQ(own.size(), 2u);
    const std::set<std::string> now = names();
    for (const std::string& name : own) EXPECT_TRUE(now.count(name)) << name;
    EXPECT_LE(now.size(), KivoFileSaveLoad::SET_ASIDE_KEPT);
    // A file the game did not put there is never touched.
    std::ofstream(folder / "notes.txt") << "mine";
    EXPECT_EQ(cutStart(14)["Profile_Progression_Level"], "14");
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
}

// A copy the game may not read is not damage, and two such copies of level 9 were replaced by a
// level 1 start.
TEST_F(SaveDamageTest, ACopyThatMayNotBeReadIsNamedForWhatItIsAndKept) {
    SaveProgress(8);
    SaveProgress(9);
    std::string a = Read(PathA()), b = Read(PathB());
    files->failReads = {{"KivoPlayerPrefsA.txt", KivoSaveFileFailure::AccessDenied},
                        {"KivoPlayerPrefsB.txt", KivoSaveFileFailure::AccessDenied}};
    {
        ExpectErrors expected({"FileReadAccessDenied", "SavedFileNotFound"});
        EXPECT_TRUE(LoadAfterRestart().empty());
        EXPECT_EQ(log.Count("permission denied"), 2);
        EXPECT_EQ(log.Count("Unknown exception"), 0);
        EXPECT_EQ(log.Count("FileDecryption"), 0);
    }
    SaveProgress(1);
    SaveProgress(1);
    EXPECT_EQ(SetAside(), (std::vector<std::string>{a, b}));
}

TEST_F(SaveDamageTest, CutCopiesGiveWhatTheyStillHold) {
    SaveProgress(8, 400);
    SaveProgress(9, 400);
    std::string a = Read(PathA()), b = Read(PathB());
    Write(PathA(), a.substr(0, a.size() * 6 / 10));
    Write(PathB(), b.substr(0, b.size() * 6 / 10 + 1));
    ExpectErrors expected({"FileDecryption", "FileDigestMismatch", "The file is corrupt"});
    Entries loaded = LoadAfterRestart();
    // The front of the newest copy: its level, and more than half of its goals, as written.
    EXPECT_EQ(loaded["Profile_Progression_Level"], "9");
    EXPECT_EQ(loaded["Experience"], "153");
    EXPECT_GT(loaded.size(), 200u);
    for (const auto& [k, v] : loaded) EXPECT_EQ(EntriesOf(b)[k], v) << k;
    // Both stay within reach: the one taken as a copy, the other moved.
    EXPECT_EQ(SetAside().size(), 2u);
}

// With the disk full, the copy of a copy read in part stopped where the room did and stayed among
// the copies set aside, as if it were the whole of it.
TEST_F(SaveDamageTest, ACopyTheDiskHasNoRoomForIsNotLeftHalfMade) {
    SaveProgress(8, 400);
    SaveProgress(9, 400);
    std::string a = Read(PathA()), b = Read(PathB());
    Write(PathA(), a.substr(0, a.size() * 6 / 10));
    Write(PathB(), b.substr(0, b.size() * 6 / 10 + 1));
    // The folder of copies set aside on a file system of its own, full.
    const fs::path aside = fs::path(dataDir()) / "set-aside";
    fs::create_directories(aside);
    if (std::system(("mount -t tmpfs -o size=16k tmpfs " + aside.string() + " 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "a small file system cannot be mounted here";
    struct Unmount {
        std::string path;
        ~Unmount() { std::system(("umount " + path).c_str()); }
    } unmount{aside.string()};
    std::ofstream(aside / "filler", std::ios::binary) << std::string(1 << 20, 'f');
    ExpectErrors expected({"FileDecryption", "FileDigestMismatch", "The file is corrupt", "could not be set aside"});
    Entries loaded = LoadAfterRestart();
    EXPECT_EQ(loaded["Profile_Progression_Level"], "9");
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(aside)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"filler"});
}

TEST_F(SaveDamageTest, AnEntryThatDoesNotReadCostsThatEntryOnly) {
    struct Case {
        const char* name;
        const char* text;
        const char* cause;
    };
    const Case cases[] = {
        {"an unreadable value", "Level : 9x : System.UInt32", "does not read as System.UInt32"},
        {"a swapped tag", "Level : True : System.Int32", "does not read as System.Int32"},
        {"a repeated key", "Wins : 5 : System.Int32", "'Wins' is repeated; its first entry is kept"},
        {"a value out of range", "Level : 4294967296 : System.UInt32", "does not read as System.UInt32"},
        {"a float with a decimal comma", "Volume : 0,5 : System.Single", "does not read as System.Single"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(PathA());
        fs::remove(PathB());
        PreferenceStore::instance().DeleteAll();
        std::string text = std::string("Wins : 3 : System.Int32 ; ") + c.text + " ; Sound : False : System.Boolean";
        Write(PathA(), KivoPlayerPrefs::Encrypt(text));
        ExpectErrors expected("DeserializeFail");
        log.Clear();
        Entries loaded = LoadAfterRestart();
        EXPECT_EQ(loaded["Wins"], "3");
        EXPECT_EQ(loaded["Sound"], "False");
        EXPECT_EQ(log.Count(c.cause), 1);
        EXPECT_EQ(log.Count("FileDecryptionException"), 0);
        fs::remove_all(fs::path(dataDir()) / "set-aside");
    }
}

// The preference file is outside input: it once made the start read any file and copy it into the
// logs, and a copied data folder read the live folder's save.
TEST_F(SaveDamageTest, TheLastSaveIsRecordedInsideTheDataFolderAndNothingElseIsRead) {
    SaveProgress(3);
    EXPECT_EQ(PreferenceStore::instance().GetString("Kivo_LastSaveFile"), "KivoPlayerPrefsA.txt");
    fs::path elsewhere = fs::path(otherDir());
    // The folder this one was copied from, whose newest copy is older than ours.
    Write((elsewhere / "KivoPlayerPrefsB.txt").string(), Read(PathA()));
    SaveProgress(4);
    fs::path secret = elsewhere / "passwd";
    Write(secret.string(), "root:x:0:0:root:/root:/bin/bash\n");
    for (std::string recorded : {secret.string(), (elsewhere / "KivoPlayerPrefsB.txt").string(),
                                 std::string("../other/KivoPlayerPrefsB.txt")}) {
        SCOPED_TRACE(recorded);
        PreferenceStore::instance().SetString("Kivo_LastSaveFile", recorded);
        PreferenceStore::instance().Save();
        log.Clear();
        EXPECT_EQ(LoadAfterRestart()["Profile_Progression_Level"], "4");
        for (const std::string& e : log.errors()) EXPECT_EQ(e.find("root:x"), std::string::npos) << e;
    }
    EXPECT_TRUE(SetAside().empty());
}

// A 200 MB copy once went whole to stderr and the crash log.
TEST_F(SaveDamageTest, AnUnreadableCopyIsLoggedBySizeAndReadOnlyUpToABound) {
    SaveProgress(5);
    SaveProgress(6);
    ExpectErrors expected({"The file is corrupt", "FileFoundInAltLocation", "FileTooLarge", "FileDecryption"});
    Write(PathB(), std::string(300000, '%'));
    EXPECT_EQ(LoadAfterRestart()["Profile_Progression_Level"], "5");
    for (const std::string& e : log.errors()) EXPECT_LT(e.size(), 2000u);
    EXPECT_EQ(log.Count("300000 characters"), 1);
    fs::remove_all(fs::path(dataDir()) / "set-aside");
    SaveProgress(6);
    Write(PathA(), std::string(KivoSaveFiles::kMaxBytes + 1, 'A'));
    log.Clear();
    EXPECT_EQ(LoadAfterRestart()["Profile_Progression_Level"], "6");
    EXPECT_EQ(log.Count("FileTooLarge"), 1);
    for (const std::string& e : log.errors()) EXPECT_LT(e.size(), 2000u);
}

TEST_F(SaveDamageTest, ACopyWithATrailingNewlineReads) {
    SaveProgress(7);
    Write(PathA(), Read(PathA()) + "\n");
    EXPECT_EQ(LoadAfterRestart()["Profile_Progression_Level"], "7");
}

// A copy wrapped into lines, as the command-line tools write Base64, holds the same save: its
// digest leaves the blanks out wherever they fall, and the copy is taken as it was written.
TEST_F(SaveDamageTest, ACopyWrappedIntoLinesIsWhole) {
    SaveProgress(8);
    const std::string text = Read(PathA());
    for (size_t width : {15u, 16u, 17u, 76u}) {
        std::string wrapped;
        for (size_t i = 0; i < text.size(); i += width)
            wrapped += text.substr(i, width) + (width == 16 ? "\r\n" : width == 17 ? " \t" : "\n");
        Write(PathA(), wrapped);
        EXPECT_EQ(LoadAfterRestart()["Profile_Progression_Level"], "8") << width;
        EXPECT_FALSE(fs::exists(fs::path(dataDir()) / "set-aside")) << width;
        Write(PathA(), text);
    }
}

}  // namespace

namespace {

// A real pair of copies as the game left them after two games' rounds, damaged at random: a byte
// changed, the text cut, a run of bytes taken out, or the whole file gone. However a copy is
// damaged, the start keeps every entry of the other, sets the damaged one aside as it was, and
// the saves that follow never write over it.
TEST_F(SaveDamageTest, TwoHundredRandomDamagesCostOnlyTheCopyDamaged) {
    KivoPlayerPrefs::SetCipherKey("Cv8kQ2pZ");  // the shipped key, which the real pair was saved with
    const std::string real[2] = {Read(SourcePath("tests/core/data/save/KivoPlayerPrefsA.txt").string()),
                                 Read(SourcePath("tests/core/data/save/KivoPlayerPrefsB.txt").string())};
    const Entries entries[2] = {EntriesOf(real[0]), EntriesOf(real[1])};
    ASSERT_GT(entries[0].size(), 800u);
    ASSERT_NE(entries[0], entries[1]);
    ExpectErrors reports("");  // whichever the damage gives
    std::mt19937 random(1980);
    size_t kept = 0, lost = 0, setAside = 0;
    for (int trial = 0; trial < 200; ++trial) {
        fs::remove_all(fs::path(dataDir()) / "set-aside");
        int damagedIndex = int(random() % 2);
        std::string damaged = real[damagedIndex];
        int kind = int(random() % 4);
        size_t at = random() % damaged.size();
        if (kind == 0)
            damaged[at] = char(damaged[at] ^ (1 + random() % 255));
        else if (kind == 1)
            damaged.resize(at);
        else if (kind == 2)
            damaged.erase(at, 1 + random() % 64);
        SCOPED_TRACE(testing::Message() << "copy " << damagedIndex << ", damage " << kind << " at " << at);
        const std::string paths[2] = {PathA(), PathB()};
        for (int i = 0; i < 2; ++i) {
            Write(paths[i], i == damagedIndex ? damaged : real[i]);
            PreferenceStore::instance().SetString(
                std::string("Kivo_SaveDigest_") + (i ? "KivoPlayerPrefsB.txt" : "KivoPlayerPrefsA.txt"),
                Sha256Hex(real[i]));
        }
        if (kind == 3) fs::remove(paths[damagedIndex]);
        PreferenceStore::instance().SetString("Kivo_LastSaveFile", "KivoPlayerPrefsB.txt");
        PreferenceStore::instance().Save();

        Entries loaded = LoadAfterRestart();
        const Entries& intact = entries[1 - damagedIndex];
        for (const auto& [key, value] : intact) {
            auto it = loaded.find(key);
            if (it != loaded.end() && it->second == value)
                ++kept;
            else
                ++lost;
        }
        EXPECT_EQ(loaded, intact);
        // The intact copy is in place and the damaged one, when it is not, was set aside whole.
        EXPECT_EQ(Read(paths[1 - damagedIndex]), real[1 - damagedIndex]);
        if (kind != 3 && damaged != real[damagedIndex]) {
            EXPECT_FALSE(fs::exists(paths[damagedIndex]));
            EXPECT_EQ(SetAside(), std::vector<std::string>{damaged});
            setAside += SetAside().size();
        }
        // Two saves later the set-aside copy is as it was.
        for (int save = 0; save < 2; ++save) {
            KivoPlayerPrefs p(dataDir());
            p.SetInt("after", save);
            p.SavePrefs();
        }
        if (kind != 3 && damaged != real[damagedIndex]) EXPECT_EQ(SetAside(), std::vector<std::string>{damaged});
        log.Clear();
    }
    std::printf(
        "[ damage   ] 200 damaged pairs: %zu entries of the intact copies kept, %zu lost; %zu copies set aside\n", kept,
        lost, setAside);
    EXPECT_EQ(lost, 0u);
}

}  // namespace

namespace {

// A folder in the way of a copy was reported as "Exception when closing save stream".
TEST_F(SaveDamageTest, ASaveThatCannotTakeItsPlaceSaysSo) {
    fs::create_directories(PathA());
    {
        ExpectErrors expected("FileSaveReplaceException");
        SaveProgress(2);
        EXPECT_EQ(log.Count("closing save stream"), 0);
    }
    EXPECT_EQ(LoadAfterRestart()["Profile_Progression_Level"], "2");  // the other name holds it
}

// A 100 MB preference was kept and written again at every save.
TEST_F(SaveDamageTest, APreferenceLargerThanAnyCanBeIsNotKept) {
    Write(dataDir() + "/preferences.json",
          "{\"Kivo_LastSaveMethod\": \"FileSave\", \"Huge\": \"" + std::string(5u << 20, 'x') + "\"}");
    PreferenceStore::Reset();
    EXPECT_FALSE(PreferenceStore::instance().HasKey("Huge"));
    EXPECT_EQ(PreferenceStore::instance().GetString("Kivo_LastSaveMethod"), "FileSave");
}

}  // namespace

namespace {

// Copies changed by hand (or one whose save was cut off before its digest was recorded) read in
// full: with no copy as it was written, the newest is taken, and that is no error.
TEST_F(SaveDamageTest, CopiesEditedByHandAreTakenNewestFirst) {
    SaveProgress(8, 50);
    SaveProgress(9, 10);  // the newest holds fewer entries than the older
    for (const std::string& path : {PathA(), PathB()}) {
        KivoPlayerPrefs p("unused");
        p.DecryptAndDeserialize(Read(path));
        p.SetBool("SoundsOff", false);
        Write(path, p.SerializeAndEncrypt());
    }
    Entries loaded = LoadAfterRestart();
    EXPECT_EQ(loaded["Profile_Progression_Level"], "9");
    EXPECT_EQ(loaded["SoundsOff"], "False");
}

}  // namespace
