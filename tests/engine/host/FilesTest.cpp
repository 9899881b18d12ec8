/*
 * Checks the disk side of the host against real temporary folders: `Files` confined to one folder,
 * the `FileIO` reads and atomic writes, and `PreferenceStore`, which saves through a `Files`. The
 * tests go through the public calls and then look at what the disk holds, often by way of a second
 * object. A `Files` holds its folder for as long as it lives, so scopes and resets decide when
 * another may open it. The current `Files`, the file-size limit and the signal handler are
 * process-wide, and the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "engine/host/Application.h"
#include "engine/host/Files.h"
#include "engine/host/PreferenceStore.h"
#include "engine/render/FileIO.h"
#include "support/Testing.h"

TEST(Files, WritesReadsListsAndDeletesInsideTheFolder) {
    TempFolder dir;
    Files files(dir.path().string());
    EXPECT_FALSE(files.Read("save.txt"));
    ASSERT_TRUE(files.Write("save.txt", "one"));
    ASSERT_TRUE(files.Write("save.txt", "two"));
    EXPECT_EQ(files.Read("save.txt"), "two");
    ASSERT_TRUE(files.Write("photos/a.png", "x"));
    ASSERT_TRUE(files.Append("log.txt", "a\n"));
    ASSERT_TRUE(files.Append("log.txt", "b\n"));
    EXPECT_EQ(files.Read("log.txt"), "a\nb\n");
    // By default the list holds the top level's files in name order; `photos` shows up once
    // folders are asked for, and its `a.png` in neither list.
    EXPECT_EQ(files.List(), (std::vector<std::string>{"log.txt", "save.txt"}));
    EXPECT_EQ(files.List({}, true), (std::vector<std::string>{"log.txt", "photos", "save.txt"}));
    EXPECT_EQ(files.Size("photos/a.png"), 1);
    EXPECT_TRUE(files.Delete("photos"));
    EXPECT_FALSE(files.Exists("photos/a.png"));
}

// A file reads whole and byte for byte at any size, as text or as bytes, one of no stated size
// (a kernel file) to its end, a folder as nothing, and a missing file not at all.
TEST(Files, FilesReadWholeAtAnySize) {
    TempFolder dir;
    // The sizes cover empty, one byte, both sides of 4096 and a file many blocks long, where a
    // read that stops or repeats at a block edge would show.
    for (size_t size : {size_t(0), size_t(1), size_t(4095), size_t(4096), size_t(4097), size_t(200000)}) {
        std::string bytes(size, '\0');
        // 131 is odd, so the pattern takes all 256 byte values before it repeats: 7, 138, 13 and
        // so on, with zeros and bytes above 127 among them.
        for (size_t i = 0; i < size; ++i) bytes[i] = char((i * 131 + 7) & 0xFF);
        const std::string path = (dir / ("f" + std::to_string(size))).string();
        ASSERT_TRUE(FileIO::WriteAtomic(path, bytes));
        const std::optional<std::string> back = FileIO::Read(path);
        ASSERT_TRUE(back) << size;
        // Compared inside EXPECT_TRUE so that a failure prints the size and not 200000 bytes.
        EXPECT_TRUE(*back == bytes) << size;
        EXPECT_TRUE(FileIO::ReadBytes(path) == std::vector<uint8_t>(bytes.begin(), bytes.end())) << size;
    }
    const std::optional<std::string> status = FileIO::Read("/proc/self/status");
    ASSERT_TRUE(status);
    EXPECT_NE(status->find("Name:"), std::string::npos);
    EXPECT_EQ(status->back(), '\n');
    // A folder gives a present but empty string, while a missing path gives no value; callers can
    // tell the two apart.
    EXPECT_EQ(FileIO::Read(dir.path().string()), std::string());
    EXPECT_FALSE(FileIO::Read((dir / "missing").string()));
    EXPECT_FALSE(FileIO::ReadBytes((dir / "missing").string()));
}

TEST(Files, PathsThatLeaveTheFolderAreRefused) {
    TempFolder dir;
    // The data folder sits one level down, so a path that did climb out by one step would still
    // land in the temporary folder.
    Files files((dir.path() / "data").string());
    // `a/../../b` starts inside: `a/..` is back at the folder and the second `..` goes above it,
    // so looking at the first part alone is not enough.
    for (const char* bad : {"../escape.txt", "/etc/passwd", "a/../../b", ".."}) {
        EXPECT_THROW(files.Write(bad, "x"), ArgumentException) << bad;
        EXPECT_THROW(files.Delete(bad), ArgumentException) << bad;
    }
    // `.` does not leave the folder but names it, and deleting it would take everything with it.
    EXPECT_THROW(files.Delete("."), ArgumentException);
    EXPECT_TRUE(files.Write("a/./b/../c.txt", "ok"));
    EXPECT_EQ(files.Read("a/c.txt"), "ok");
}

TEST(Files, OneInstanceHoldsAFolder) {
    TempFolder dir;
    // Held by pointer so that the first instance can end in mid-test; its destruction is what
    // frees the folder for `again`.
    auto first = std::make_unique<Files>(dir.path().string());
    EXPECT_THROW(Files second(dir.path().string()), IOException);
    first.reset();
    EXPECT_NO_THROW(Files again(dir.path().string()));
}

TEST(Files, TheCacheFolderLiesInsideTheOpenDataFolder) {
    EXPECT_EQ(Application::temporaryCachePath(), "") << "no data folder, no cache";
    TempFolder dir;
    Files files(dir.path().string());
    Files::SetCurrent(&files);
    const std::string cache = Application::temporaryCachePath();
    // Cleared as soon as the path is read, since the pointer is to a local and the first check
    // above relies on no folder being current.
    Files::SetCurrent(nullptr);
    EXPECT_EQ(cache, files.PathOf("cache"));
    EXPECT_TRUE(std::filesystem::is_directory(cache));
}

TEST(Files, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    TempFolder dir;
    Files files(dir.path().string());
    ASSERT_TRUE(files.Write("save.txt", "old contents"));
    // A file-size limit stands in for a full disk: the write of the new copy fails midway.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Going over the limit raises SIGXFSZ, which ends the process by default; ignored, it lets the
    // write fail with an error instead.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    // Just the soft limit drops, to 64 bytes against the 10000 written. The hard limit stays, so
    // the old value can be set again without privileges.
    tiny.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    bool ok;
    {
        ExpectErrors expected("cannot write");
        ok = files.Write("save.txt", std::string(10000, 'n'));
    }
    // Limit and handler go back before the checks, so a failing check cannot leave them in force
    // for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(ok);
    EXPECT_EQ(files.Read("save.txt"), "old contents");
    size_t entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename() != ".lock") ++entries;
    EXPECT_EQ(entries, 1u) << "a temporary file was left behind";
}

TEST(PreferenceStore, ValuesKeepTheirTypesAcrossASave) {
    TempFolder dir;
    Files files(dir.path().string());
    {
        PreferenceStore p(&files);
        p.SetInt("Count", 3);
        // A whole number on purpose: written as a plain 2 it could come back as an int, and
        // GetFloat would then answer its default.
        p.SetFloat("Volume", 2.0f);
        p.SetString("Name", "Ada \"Lovelace\"\n");
        EXPECT_TRUE(p.isDirty());
        ASSERT_TRUE(p.Save());
        EXPECT_FALSE(p.isDirty());
    }
    // A second store on the same folder has to take its values from the saved file, not from the
    // first one's memory.
    PreferenceStore p(&files);
    EXPECT_EQ(p.GetInt("Count"), 3);
    EXPECT_EQ(p.GetFloat("Volume"), 2.0f);
    EXPECT_EQ(p.GetString("Name"), "Ada \"Lovelace\"\n");
    // Another type, or no key, answers the default.
    EXPECT_EQ(p.GetFloat("Count", -1), -1);
    EXPECT_EQ(p.GetInt("Volume", -1), -1);
    EXPECT_EQ(p.GetString("Missing", "d"), "d");
    p.DeleteKey("Count");
    EXPECT_FALSE(p.HasKey("Count"));
}

// A value the store already holds changes nothing, so the file is not written again; anything
// that would be written otherwise is a change.
TEST(PreferenceStore, OnlyAValueThatWouldBeWrittenDifferentlyIsAChange) {
    TempFolder dir;
    Files files(dir.path().string());
    PreferenceStore p(&files);
    p.SetInt("Count", 3);
    p.SetFloat("Volume", 0.0f);
    p.SetString("Name", "Ada");
    ASSERT_TRUE(p.Save());
    p.SetInt("Count", 3);
    p.SetFloat("Volume", 0.0f);
    p.SetString("Name", "Ada");
    EXPECT_FALSE(p.isDirty());
    struct Change {
        const char* what;
        std::function<void()> set;
    };
    for (const Change& c : std::initializer_list<Change>{
             {"another int", [&] { p.SetInt("Count", 4); }},
             {"negative zero", [&] { p.SetFloat("Volume", -0.0f); }},
             {"another text", [&] { p.SetString("Name", "Ada "); }},
             {"the same text under another type", [&] { p.SetString("Count", "4"); }},
             {"a new key", [&] { p.SetInt("New", 0); }},
         }) {
        // Saving clears the dirty mark left by the previous case, so each case is judged alone.
        // The cases build on each other: `Count` is already the int 4 when it is set to the text
        // "4".
        ASSERT_TRUE(p.Save());
        c.set();
        EXPECT_TRUE(p.isDirty()) << c.what;
    }
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(PreferenceStore(&files).GetString("Count"), "4");
    // -0.0f equals 0.0f, so a plain comparison would pass even if the sign were lost; signbit
    // tells them apart.
    EXPECT_TRUE(std::signbit(PreferenceStore(&files).GetFloat("Volume")));
}

TEST(PreferenceStore, ADamagedFileStartsEmpty) {
    TempFolder dir;
    Files files(dir.path().string());
    ASSERT_TRUE(files.Write(PreferenceStore::kFileName, "{not json"));
    // Announced before the store is made, because the constructor reads the file and reports the
    // damage.
    ExpectError("Damaged");
    PreferenceStore p(&files);
    EXPECT_FALSE(p.HasKey("anything"));
    p.SetInt("a", 1);
    EXPECT_TRUE(p.Save());
}
