#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/LaunchOptions.h"

namespace fs = std::filesystem;

namespace {

/// A throw-away folder with the given subfolders and an empty executable file in it.
struct Tree {
    fs::path root;
    Tree(std::initializer_list<const char*> folders, const char* exe) {
        root =
            fs::temp_directory_path() / ("corvane-launch-" + std::to_string(::getpid()) + "-" + std::to_string(next++));
        for (const char* f : folders) fs::create_directories(root / f);
        fs::create_directories((root / exe).parent_path());
        std::ofstream(root / exe) << "";
    }
    ~Tree() { fs::remove_all(root); }
    static inline int next = 0;
};

}  // namespace

TEST(LaunchOptionsTest, ContentIsFoundInTheSourceTreeOrUnderTheInstalledPrefix) {
    struct Case {
        std::initializer_list<const char*> folders;
        const char* exe;
        const char* expected;  // under the tree; null for the bare relative name
    };
    const Case cases[] = {
        {{"content/scenes"}, "build/release/corvane", "content"},
        {{"share/corvane/content/scenes"}, "bin/corvane", "share/corvane/content"},
        {{"share/corvane/content/scenes", "content/scenes"}, "bin/corvane", "content"},  // a checkout wins
        {{"share/corvane/content"}, "bin/corvane", nullptr},                             // no marker: not it
        {{}, "bin/corvane", nullptr},
    };
    for (const Case& c : cases) {
        Tree t(c.folders, c.exe);
        SCOPED_TRACE(c.exe);
        std::string found =
            LaunchOptions::FindFolder("", (t.root / c.exe).c_str(), "content", "scenes", "share/corvane/content");
        EXPECT_EQ(found, c.expected ? (fs::weakly_canonical(t.root) / c.expected).string() : "content");
    }
}

TEST(LaunchOptionsTest, AGivenFolderWinsAndABareNameIsTheRunningExecutable) {
    Tree t({"share/corvane/content/scenes"}, "bin/corvane");
    EXPECT_EQ(LaunchOptions::FindFolder("/given", (t.root / "bin/corvane").c_str(), "content", "scenes",
                                        "share/corvane/content"),
              "/given");
    // Started from the PATH, argv[0] is only a name: the folder is looked for from the running
    // program, here this test in the build tree.
    EXPECT_EQ(LaunchOptions::FindFolder("", "tests-platform", "content", "scenes"),
              (fs::weakly_canonical(CORVANE_SOURCE_DIR) / "content").string());
}
