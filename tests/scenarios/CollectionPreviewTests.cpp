// The celebration collection through the driver: a collected tile plays its celebration over the
// table, a tap in its first moments is ignored, a later one brings the list back.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DriveSession.h"
#include "ScenarioFolder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::vector<json> Drive(const fs::path& dir, const std::string& script) {
    std::ofstream(dir / "script.txt") << script;
    return scenario::RunScript(dir / "script.txt");
}

bool ShowsText(const json& ui, const std::string& text) {
    for (const json& t : ui["texts"])
        if ((t.is_object() ? t.value("text", "") : t.get<std::string>()) == text) return true;
    return false;
}

class CollectionPreview : public scenario::ScenarioFolder {
  protected:
    CollectionPreview() : ScenarioFolder("collection") {}
};

}  // namespace

TEST_F(CollectionPreview, ATapEndsThePreviewOnlyAfterItsFirstMoments) {
    // The default window is a phone upright; the list opens at the current pack, under the last row of
    // collected tiles, whose first tile is tapped.
    auto answers = Drive(dir,
                         "wait 5\npages\nshow celebrationCollection collected\nwait 1\nui\n"
                         "tap 100,190\nwait 0.1\ntap 270,480\nwait 0.3\nui\n"
                         "tap 270,480\nwait 0.6\nui\nerrors\n");
    std::vector<json> uis;
    for (const json& a : answers) {
        EXPECT_TRUE(a.value("ok", false)) << a.dump();
        if (a.value("cmd", "") == "ui") uis.push_back(a);
    }
    ASSERT_EQ(uis.size(), 3u);
    EXPECT_TRUE(ShowsText(uis[0], "Celebrations"));
    EXPECT_FALSE(ShowsText(uis[1], "Celebrations")) << "the early tap left the preview playing";
    EXPECT_TRUE(ShowsText(uis[2], "Celebrations")) << "the later tap brought the list back";
    ASSERT_FALSE(answers.empty());
    EXPECT_TRUE(answers.back()["errors"].empty()) << answers.back().dump();
}
