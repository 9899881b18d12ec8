#pragma once
// Lays the dormant features over a test's scene as `corvane-drive --dormant` lays them over the main
// scene: content/scenes/Dormant.xml, pruned to the listed features, and what tools/driver/dormant
// adds for them. Content from the source tree. Scenario tests pass "--dormant LIST" to their driver
// instead. Header only, since engine tests link none of the dormant code.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "dormant/Dormant.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "platform/DesktopPlugins.h"
#include "support/Testing.h"

class DormantFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        DesktopPlugins::Install();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }

    /// "all" or a comma list of feature names; answers the laid features' nodes, in feature order.
    std::vector<Node*> LayDormant(std::string_view list) {
        std::vector<std::string> features;
        std::string error;
        EXPECT_TRUE(Dormant::Parse(list, features, error)) << error;
        return Dormant::Lay(features);
    }
    /// The laid node of a feature, or null.
    static Node* FeatureNode(const std::vector<Node*>& nodes, std::string_view feature) {
        for (Node* n : nodes)
            if (n->name() == feature) return n;
        return nullptr;
    }
    /// What the driver runs after the game manager's first update and each of its updates.
    void FirstUpdate() { Dormant::RunFirstUpdates(); }
    void Update(float seconds) { Dormant::RunUpdates(KivoTimeVals(seconds, seconds)); }
};
