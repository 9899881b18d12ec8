// Every content file of the game loads, and every template instantiates. This executable links
// every layer, so that the game's own classes are registered.
#include <gtest/gtest.h>

#include "engine/content/ContentLoader.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "platform/DesktopPlugins.h"
#include "support/Testing.h"

TEST(AllContent, LoadsWithoutProblems) {
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    // The main scene's managers reach the device's plug-ins as they are created, as in every run.
    DesktopPlugins::Install();
    auto problems = ContentLoader::instance().CheckAll();
    // content/tests holds the engine's own fixtures, some broken on purpose and written with literal texts.
    const auto fixtures = SourcePath("content/tests").string();
    for (auto& p : problems)
        if (p.ToString().find(fixtures) == std::string::npos) ADD_FAILURE() << p.ToString();
    SceneManager::instance().Reset();
    Resources::SetRoots({"content", "build/content"});
    ContentLoader::instance().Reload();
}
