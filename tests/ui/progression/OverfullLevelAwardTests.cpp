// An award that starts on a level already holding all it needs (a save made under a level table
// with lower thresholds): the bar must level up first and still come to an end.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <vector>

#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "ui/progression/KivoProgressionController.h"
#include "ui/progression/KivoProgressionElements.h"
#include "ui/progression/ProgressionBarFixture.h"

namespace {
using namespace progression_testing;

struct Start {
    uint32_t xp;     // experience held within level 3, whose next level needs 100
    uint32_t shown;  // what the bar ends on within level 4, as the model would hold it
};

class OverfullLevelAwardTest : public ::testing::TestWithParam<Start> {
  public:
    void SetUp() override { StaticReset::RunAll(); }
    void TearDown() override { SceneManager::instance().Reset(); }
};

TEST_P(OverfullLevelAwardTest, LevelsUpAtOnceThenCountsTheAwardAndCompletes) {
    FakeModel model;
    model.thresholds = {{4, 100}, {5, 150}};
    model.xp = GetParam().xp;
    Node* canvas = UINode("Canvas", nullptr);
    Node* origin = UINode("origin", canvas);
    BuiltBar built = BuildBar(canvas, model);
    built.element->node().SetActive(true);

    int completed = 0;
    built.bar->StartProgressionAnimation(std::vector<Ref<Transform>>{Ref<Transform>(&origin->transform())}, 70,
                                         KivoProgressionController::Action::Unowned([&] { ++completed; }));
    for (int i = 0; i < 2000 && built.element->isAnimating(); ++i) built.bar->DoUpdate({1.0f / 60, 1.0f / 60});

    EXPECT_FALSE(built.element->isAnimating());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(built.element->cycleLevel, 4u);
    EXPECT_EQ(built.element->cycleXpStart + built.element->cycleXpAward, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(StartingExperience, OverfullLevelAwardTest,
                         ::testing::Values(Start{100, 70}, Start{130, 100}));
}  // namespace
