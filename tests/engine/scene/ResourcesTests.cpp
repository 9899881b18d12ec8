#include <fstream>

#include "SceneTestKit.h"
#include "engine/scene/Resources.h"
#include "support/Testing.h"

namespace {
/// A plain asset class: the text of a file.
struct Note {
    std::string text;
    static inline int loads = 0;
};

class ResourcesTest : public TempFolderTest {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(temp / "notes/deep");
        std::ofstream(temp / "notes/a.txt") << "alpha";
        std::ofstream(temp / "notes/deep/b.txt") << "beta";
        std::ofstream(temp / "notes/broken.txt") << "!";
        std::ofstream(temp / "notes/other.dat") << "not a note";
        Resources::SetRoots({temp.path().string()});
        Resources::ClearCache();
        Note::loads = 0;
        Resources::RegisterLoader<Note>({".txt"}, [](const Resources::Request& r) {
            ++Note::loads;
            std::ifstream in(r.file);
            auto n = MakeShared<Note>();
            std::getline(in, n->text);
            if (n->text == "!") throw ContentException(r.file + ":1: not a note");
            return n;
        });
    }
    void TearDown() override {
        Resources::ClearCache();
        Resources::SetRoots({"content", "build/content"});
    }
};
}  // namespace

TEST_F(ResourcesTest, LoadsOnceAndSharesByPath) {
    auto a = Resources::Load<Note>("notes/a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text, "alpha");
    EXPECT_EQ(Resources::Load<Note>("notes/a.txt").get(), a.get());
    EXPECT_EQ(Note::loads, 1);
    EXPECT_EQ(Resources::PathOf(a.get()), "notes/a");
    // Dropped from the cache once only the cache holds it.
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Resources::Load<Note>("notes/a").get(), a.get());
    a.reset();
    Resources::UnloadUnusedAssets();
    Resources::Load<Note>("notes/a");
    EXPECT_EQ(Note::loads, 2);
}

// Names that sort just before and after the key's separator, and two classes of one file, are
// each found in the cache as themselves.
TEST_F(ResourcesTest, CachedAssetsAreFoundByPathAndClass) {
    struct Memo {
        std::string text;
    };
    Resources::RegisterLoader<Memo>({".txt"}, [](const Resources::Request& r) {
        std::ifstream in(r.file);
        auto m = MakeShared<Memo>();
        std::getline(in, m->text);
        return m;
    });
    const char* names[] = {"a", "a{", "a~", "a|Note", "ab", "a b"};
    for (const char* name : names) std::ofstream(temp / "notes" / (std::string(name) + ".txt")) << name;
    for (int pass = 0; pass < 2; ++pass)
        for (const char* name : names) {
            const std::string path = std::string("notes/") + name;
            auto note = Resources::Load<Note>(path);
            auto memo = Resources::Load<Memo>(path);
            ASSERT_TRUE(note && memo) << path;
            EXPECT_EQ(note->text, name);
            EXPECT_EQ(memo->text, name);
            EXPECT_EQ(Resources::Load<Note>(path + ".txt").get(), note.get());
        }
    EXPECT_EQ(Note::loads, 6);
}

TEST_F(ResourcesTest, MissingBrokenAndUnsafePaths) {
    {
        ExpectErrors e("Missing Note \"notes/none\"");
        EXPECT_FALSE(Resources::Load<Note>("notes/none"));
    }
    EXPECT_FALSE(Resources::TryLoad<Note>("notes/none"));  // quiet
    {
        ExpectErrors e("broken.txt:1: not a note");
        EXPECT_FALSE(Resources::TryLoad<Note>("notes/broken"));
    }
    // A folder by a note's name is none; a link to a note is one.
    std::filesystem::create_directories(temp / "notes/folder.txt");
    EXPECT_FALSE(Resources::Exists<Note>("notes/folder"));
    std::filesystem::create_symlink(temp / "notes/a.txt", temp / "notes/linked.txt");
    ASSERT_TRUE(Resources::Exists<Note>("notes/linked"));
    EXPECT_EQ(Resources::Load<Note>("notes/linked")->text, "alpha");
    EXPECT_FALSE(Resources::Exists<Note>("../etc/passwd"));
    EXPECT_FALSE(Resources::Exists<Note>("/etc/hostname"));
    EXPECT_THROW(Resources::LoadErased("notes/none", AssetTypeOf<Note>(), Resources::Failure::Throw),
                 FileNotFoundException);
}

// The first root holding the path with any of the class's extensions gives the file; within a
// root the extensions are tried in the order they were registered.
TEST_F(ResourcesTest, RootsComeBeforeExtensions) {
    struct Pair {};
    Resources::RegisterLoader<Pair>({".one", ".two"}, [](const Resources::Request&) { return MakeShared<Pair>(); });
    const auto second = temp / "second";
    std::filesystem::create_directories(temp / "p");
    std::filesystem::create_directories(second / "p");
    for (const char* f : {"p/x.two", "p/z.two", "p/z.one"}) std::ofstream(temp / f) << "1";
    for (const char* f : {"p/x.one", "p/y.two", "p/y.one", "p/w.txt"}) std::ofstream(second / f) << "2";
    Resources::SetRoots({temp.path().string(), second.string()});
    const std::string first = temp.path().string() + "/", other = second.string() + "/";
    EXPECT_EQ(Resources::FindFile("p/x", AssetTypeOf<Pair>()), first + "p/x.two");
    EXPECT_EQ(Resources::FindFile("p/y", AssetTypeOf<Pair>()), other + "p/y.one");
    EXPECT_EQ(Resources::FindFile("p/z", AssetTypeOf<Pair>()), first + "p/z.one");
    EXPECT_EQ(Resources::FindFile("p/y.two", AssetTypeOf<Pair>()), other + "p/y.two");
    EXPECT_EQ(Resources::FindFile("p/v", AssetTypeOf<Pair>()), std::nullopt);
    EXPECT_EQ(Resources::FindFileWithExtension("p/w", ".txt"), other + "p/w.txt");
    EXPECT_EQ(Resources::FindFileWithExtension("p/w.txt", ".txt"), other + "p/w.txt");
    EXPECT_EQ(Resources::FindFileWithExtension("p/x.one", ""), other + "p/x.one");
}

// Loading a whole folder takes each file from its listing: the same file as looking the path up,
// whatever the roots hold, and as the roots hold it at that listing.
TEST_F(ResourcesTest, ListedFilesAreTheFilesLookedUp) {
    struct Pair {
        std::string file;
    };
    Resources::RegisterLoader<Pair>({".one", ".two"}, [](const Resources::Request& r) {
        auto p = MakeShared<Pair>();
        p->file = r.file;
        return p;
    });
    const auto second = temp / "second", elsewhere = temp / "elsewhere";
    for (const auto& d : {temp / "p/empty", second / "p/sub", second / "p/empty", second / "p/linked", elsewhere})
        std::filesystem::create_directories(d);
    for (const char* f : {"p/x.two", "p/x.one", "p/z.two", "p/d.one.two"}) std::ofstream(temp / f) << "1";
    for (const char* f : {"p/z.one", "p/y.two", "p/sub/s.one", "p/empty/e.two", "p/linked/q.two", "p/linked/r.one"})
        std::ofstream(second / f) << "2";
    // The first root's walk does not go into a linked folder, but looking a path up does.
    std::ofstream(elsewhere / "q.one") << "3";
    std::filesystem::create_directory_symlink(elsewhere, temp / "p/linked");
    Resources::SetRoots({temp.path().string(), second.string()});
    const auto& type = AssetTypeOf<Pair>();
    auto expectLookedUp = [&](const char* when) {
        auto listed = Resources::ListFiles("p", type);
        std::vector<std::string> paths;
        for (auto& f : listed) {
            paths.push_back(f.path);
            EXPECT_EQ(f.file, Resources::FindFile(f.path, type)) << f.path << " " << when;
        }
        EXPECT_EQ(paths, Resources::ListPaths("p", type)) << when;
        Resources::ClearCache();
        std::vector<std::string> loaded, found;
        // "p/d.one" is listed for its file "d.one.two", and looked up as a name with its extension.
        ExpectErrors e("Missing Pair \"p/d.one\"");
        for (auto& a : Resources::LoadAll<Pair>("p")) loaded.push_back(a->file);
        EXPECT_EQ(e.count(), 1) << when;
        for (auto& f : listed)
            if (f.file) found.push_back(*f.file);
        EXPECT_EQ(loaded, found) << when;
    };
    expectLookedUp("at first");
    const std::string first = temp.path().string() + "/";
    auto fileOf = [&](const char* path) {
        for (auto& f : Resources::ListFiles("p", type))
            if (f.path == path) return f.file;
        return std::optional<std::string>{"unlisted"};
    };
    EXPECT_EQ(fileOf("p/x"), first + "p/x.one");
    EXPECT_EQ(fileOf("p/z"), first + "p/z.two");
    EXPECT_EQ(fileOf("p/linked/q"), first + "p/linked/q.one");
    EXPECT_EQ(fileOf("p/d.one"), std::nullopt);
    // A file that appears in the first root is the one the next listing gives.
    std::ofstream(temp / "p/y.one") << "1";
    EXPECT_EQ(fileOf("p/y"), first + "p/y.one");
    std::ofstream(temp / "p/sub.one") << "1";
    std::filesystem::create_directories(temp / "p/sub");
    std::ofstream(temp / "p/sub/s.two") << "1";
    EXPECT_EQ(fileOf("p/sub/s"), first + "p/sub/s.two");
    expectLookedUp("after changes");
    // A link to a file names its target.
    std::filesystem::create_symlink(second / "p/y.two", temp / "p/w.one");
    expectLookedUp("with a link");
}

// A folder's listing names each file from the root, however the root is written.
TEST_F(ResourcesTest, ListingsDoNotDependOnHowTheRootIsWritten) {
    const std::vector<std::string> want{"notes/a", "notes/broken", "notes/deep/b"};
    const std::string root = temp.path().string();
    for (const std::string& spelling : {root + "/", root + "/.", root + "/notes/..", root + "//"}) {
        Resources::SetRoots({spelling});
        EXPECT_EQ(Resources::ListPaths("notes", AssetTypeOf<Note>()), want) << spelling;
        EXPECT_EQ(Resources::ListPaths("notes/deep", AssetTypeOf<Note>()), (std::vector<std::string>{"notes/deep/b"}))
            << spelling;
    }
    Resources::SetRoots({root});
    for (const char* folder : {"notes/", "./notes", "notes//", "notes/./"})
        EXPECT_EQ(Resources::ListPaths(folder, AssetTypeOf<Note>()), want) << folder;
    // A link to a file is named by where it leads, as the root resolves it; one to a folder is not followed.
    std::filesystem::create_symlink(temp / "notes/a.txt", temp / "notes/deep/link.txt");
    std::filesystem::create_symlink(temp / "notes", temp / "notes/deep/loop");
    EXPECT_EQ(Resources::ListPaths("notes/deep", AssetTypeOf<Note>()),
              (std::vector<std::string>{"notes/a", "notes/deep/b"}));
}

TEST_F(ResourcesTest, FoldersAndBundles) {
    EXPECT_EQ(Resources::ListPaths("notes", AssetTypeOf<Note>()),
              (std::vector<std::string>{"notes/a", "notes/broken", "notes/deep/b"}));
    {
        ExpectErrors e("not a note");
        auto all = Resources::LoadAll<Note>("notes");
        EXPECT_EQ(all.size(), 2u);
    }
    auto bundle = AssetBundle::LoadFromFolder("notes/deep");
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(bundle->Contains("b"));
    EXPECT_FALSE(bundle->Contains("a"));
    auto b = bundle->LoadAsset<Note>("b");
    EXPECT_EQ(b->text, "beta");
    b.reset();
    // Paths that sort just before and after the bundle's folder stay cached through its unload.
    const char* neighbours[] = {"notes/a", "notes/deep.x", "notes/deep0", "notes/deepz/c"};
    std::filesystem::create_directories(temp / "notes/deepz");
    for (const char* name : neighbours) {
        if (std::string(name) != "notes/a") std::ofstream(temp / (std::string(name) + ".txt")) << name;
        Resources::Load<Note>(name);
    }
    EXPECT_EQ(Note::loads, 6);  // a, broken and b before; the three new neighbours
    bundle->Unload(true);
    for (const char* name : neighbours) Resources::Load<Note>(name);
    EXPECT_EQ(Note::loads, 6);
    Resources::Load<Note>("notes/deep/b");
    EXPECT_EQ(Note::loads, 7);  // b again after the unload
    {
        ExpectErrors e("Missing bundle");
        EXPECT_FALSE(AssetBundle::LoadFromFolder("nowhere"));
    }
}
