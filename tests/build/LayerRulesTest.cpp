// The layers keep their include rules: the engine includes nothing of ours outside itself, the
// platform only the engine, framework and card-table code never the game, nothing outside the game's
// folder includes the game but the entry point, and the heavy C libraries stay out of headers so that
// a header costs little to include.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Top folders under src that hold our own code. An include whose first folder is not listed here
// is never checked against the layer rules, so a new folder has to be added.
const std::set<std::string>& OurFolders() {
    static const std::set<std::string> folders = {
        "engine",   "platform",  "core",   "util",    "cardtable",     "game",    "ui",
        "services", "analytics", "ads",    "social",  "goals",         "leagues", "celebrations",
        "daily",    "connected", "events", "liveops", "dynamicevents", "online",  "weekly"};
    return folders;
}

// Headers of the C libraries that only .cpp files may include.
bool IsHeavyHeader(const std::string& path) {
    // Anchored at the start of the include path, so a folder of ours with such a name further in
    // does not match. "SDL.h" matches through SDL[_.] and "hb.h" through hb[.-].
    static const std::regex heavy(
        R"(^(SDL2?/|SDL[_.]|GL/|GLES\d?/|EGL/|KHR/|ft2build\.h|freetype/|hb[.-]|harfbuzz/|AL/|curl/|pugixml|nlohmann/|pcre2|mbedtls/|psa/|zlib\.h|zconf\.h|libdeflate\.h))");
    return std::regex_search(path, heavy);
}

struct Include {
    std::string path;
    int line;
};

// Reads the file line by line without preprocessing it, so includes inside an inactive #if count
// too. The line number starts at 1 to match what an editor shows.
std::vector<Include> IncludesOf(const fs::path& file) {
    // Allows spaces before and after the #. An include behind // does not match, because nothing
    // but white space may come before the #.
    static const std::regex directive(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<Include> out;
    std::ifstream in(file);
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
        std::smatch m;
        if (std::regex_search(text, m, directive)) out.push_back({m[1].str(), n});
    }
    return out;
}

// "engine/base/A.h" gives "engine". A path without a slash, such as "string" or "main.cpp", gives
// an empty string, which is in no layer.
std::string TopFolder(const std::string& include) {
    auto slash = include.find('/');
    return slash == std::string::npos ? std::string() : include.substr(0, slash);
}

/// Every broken rule under `src`, one line each: "file:line: reason".
std::vector<std::string> Violations(const fs::path& src) {
    std::vector<std::string> out;
    if (!fs::exists(src)) return out;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const auto& file = entry.path();
        auto ext = file.extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        // Always uses forward slashes, so the layer split and the reported paths do not depend on
        // the platform.
        auto rel = fs::relative(file, src).generic_string();
        auto layer = TopFolder(rel);
        auto name = file.filename().string();
        // rfind with position 0 can match just at the start, which makes it a prefix test. The
        // file name decides this, whichever folder the file is in.
        bool frameworkClass = name.rfind("Kivo", 0) == 0 || name.rfind("Tavo", 0) == 0;
        for (const auto& inc : IncludesOf(file)) {
            auto top = TopFolder(inc.path);
            // The folder name alone is not enough: the file must also exist under src, so a
            // library header that shares a folder name with us is not taken for ours.
            bool ours = OurFolders().count(top) > 0 && fs::exists(src / inc.path);
            auto where = rel + ":" + std::to_string(inc.line) + ": ";
            // The rules are tested one after another, so a single include can give more than one
            // line.
            if (ours && layer == "engine" && top != "engine") out.push_back(where + "the engine includes " + inc.path);
            if (ours && layer == "platform" && top != "engine" && top != "platform")
                out.push_back(where + "the platform includes " + inc.path);
            // The branch below is an else so that a framework file which includes the game is
            // reported once. It also passes over engine and platform, whose own rules above have
            // already reported them.
            if (ours && frameworkClass && top == "game")
                out.push_back(where + name + " includes the game's " + inc.path);
            else if (ours && top == "game" && layer != "game" && layer != "engine" && layer != "platform" &&
                     rel != "main.cpp")
                out.push_back(where + "outside the game, " + rel + " includes " + inc.path);
            if (ext == ".h" && IsHeavyHeader(inc.path)) out.push_back(where + "a header includes " + inc.path);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

class LayerRulesFixture : public ::testing::Test {
  protected:
    // Just clears what an earlier run may have left; Write() creates the folders as they are
    // needed.
    void SetUp() override {
        root = fs::temp_directory_path() / ("corvane-layers-" + std::to_string(::getpid()));
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
    fs::path root;
};

}  // namespace

TEST(LayerRules, TheTreeKeepsThem) {
    auto found = Violations(fs::path(CORVANE_SOURCE_DIR) / "src");
    // Joins all the findings, so one failed run shows everything there is to mend.
    std::string all;
    for (const auto& v : found) all += v + "\n";
    EXPECT_TRUE(found.empty()) << all;
}

TEST_F(LayerRulesFixture, EachRuleIsCaught) {
    Write("engine/base/A.h", "#pragma once\n");
    // Holds one include that is allowed by its layer and one with no folder, which is not ours at
    // all.
    Write("engine/ui/Label.h", "#include \"engine/base/A.h\"\n#include <string>\n");
    Write("game/CorvaneGame.h", "#pragma once\n");
    Write("core/KivoStore.h", "#pragma once\n");
    // Allowed: heavy headers in .cpp files, the platform on the engine, the game on anything.
    Write("engine/render/Renderer.cpp", "#include <SDL.h>\n#include <GLES3/gl3.h>\n");
    Write("platform/Bridge.cpp", "#include \"engine/ui/Label.h\"\n");
    Write("game/CorvaneTable.cpp", "#include \"core/KivoStore.h\"\n#include \"game/CorvaneGame.h\"\n");
    Write("main.cpp", "#include \"game/CorvaneGame.h\"\n");
    // With nothing found up to here, every line in the final list must come from the files added
    // below.
    EXPECT_TRUE(Violations(root).empty());

    Write("engine/ui/Button.cpp", "// uses\n#include \"core/KivoStore.h\"\n");
    Write("platform/Ads.cpp", "#include \"game/CorvaneGame.h\"\n");
    Write("core/KivoTimer.cpp", "#include \"game/CorvaneGame.h\"\n");
    // Has two spaces after the # to try the looser spelling of the directive.
    Write("cardtable/TavoHand.h", "#pragma once\n#  include \"game/CorvaneGame.h\"\n");
    Write("engine/text/Font.h", "#include <hb.h>\n#include <ft2build.h>\n");
    Write("core/KivoJson.h", "#include <nlohmann/json.hpp>\n");
    // Its name has neither framework prefix, so it is the folder rule that has to catch it.
    Write("leagues/CorvaneLeagueRules.cpp", "#include \"game/CorvaneGame.h\"\n");
    // Listed in sorted order, since the whole vector is compared: an extra or repeated finding
    // fails as well as a missing one.
    std::vector<std::string> expected = {
        "cardtable/TavoHand.h:2: TavoHand.h includes the game's game/CorvaneGame.h",
        "core/KivoJson.h:1: a header includes nlohmann/json.hpp",
        "core/KivoTimer.cpp:1: KivoTimer.cpp includes the game's game/CorvaneGame.h",
        "engine/text/Font.h:1: a header includes hb.h",
        "engine/text/Font.h:2: a header includes ft2build.h",
        "engine/ui/Button.cpp:2: the engine includes core/KivoStore.h",
        "leagues/CorvaneLeagueRules.cpp:1: outside the game, leagues/CorvaneLeagueRules.cpp includes "
        "game/CorvaneGame.h",
        "platform/Ads.cpp:1: the platform includes game/CorvaneGame.h",
    };
    EXPECT_EQ(Violations(root), expected);
}
