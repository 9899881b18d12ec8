#include <gtest/gtest.h>

#include "events/framework/minigames/KivoMiniGameManager.h"
#include "support/DormantFixture.h"
#include "weekly/leaderboards/KivoLocalLeaderboardsManager.h"

namespace {

class DormantOverlayTest : public DormantFixture {};

TEST_F(DormantOverlayTest, KeepsOnlyTheListedFeaturesNodes) {
    auto nodes = LayDormant("leaderboards");
    EXPECT_EQ(Dormant::Laid(), (std::vector<std::string>{"leaderboards"}));
    EXPECT_TRUE(FeatureNode(nodes, "leaderboards"));
    EXPECT_FALSE(FeatureNode(nodes, "events"));
    EXPECT_TRUE(KivoLocalLeaderboardsManager::instance());
    EXPECT_FALSE(KivoMiniGameManager::instance());
}

TEST_F(DormantOverlayTest, LaysEveryFeatureForAll) {
    LayDormant("all");
    EXPECT_EQ(Dormant::Laid().size(), Dormant::FeatureNames().size());
    EXPECT_TRUE(KivoLocalLeaderboardsManager::instance());
    EXPECT_TRUE(KivoMiniGameManager::instance());
}

TEST_F(DormantOverlayTest, RefusesAnUnknownName) {
    std::vector<std::string> features;
    std::string error;
    EXPECT_FALSE(Dormant::Parse("events,nope", features, error));
    EXPECT_NE(error.find("nope"), std::string::npos);
    EXPECT_TRUE(Dormant::Parse("leaderboards,events", features, error));
    // Always in the order a game manager starts them.
    EXPECT_EQ(features, (std::vector<std::string>{"events", "leaderboards"}));
}

TEST_F(DormantOverlayTest, AKeptCastFollowsTheObjectItIsAskedOf) {
    LayDormant("leaderboards,events");
    Behaviour* boards = KivoLocalLeaderboardsManager::instance().get();
    Behaviour* games = KivoMiniGameManager::instance().get();
    EXPECT_EQ(Dormant::KeptCast<KivoLocalLeaderboardsManager>(boards), boards);
    EXPECT_EQ(Dormant::KeptCast<KivoLocalLeaderboardsManager>(games), nullptr) << "another object is cast again";
    EXPECT_EQ(Dormant::KeptCast<KivoLocalLeaderboardsManager>(boards), boards);
    DestroyImmediate(&boards->node());
    EXPECT_EQ(Dormant::KeptCast<KivoLocalLeaderboardsManager>(static_cast<Behaviour*>(nullptr)), nullptr);
    EXPECT_EQ(Dormant::KeptCast<KivoLocalLeaderboardsManager>(games), nullptr);
}

// The runner keeps the list of laid updates between frames: a new lay must replace it.
TEST_F(DormantOverlayTest, EachFrameRunsTheUpdatesOfTheFeaturesLaidLast) {
    static int boardsRuns = 0, ghostsRuns = 0;
    static const bool registered =
        Dormant::Register("leaderboards", "zz-counting", {.update = [](KivoTimeVals) { ++boardsRuns; }}) &&
        Dormant::Register("ghosts", "zz-counting", {.update = [](KivoTimeVals) { ++ghostsRuns; }});
    ASSERT_TRUE(registered);
    boardsRuns = ghostsRuns = 0;
    auto layAgain = [&](std::string_view list) {
        SceneManager::instance().Reset();
        LayDormant(list);
    };
    layAgain("leaderboards");
    Update(0.1f);
    Update(0.1f);
    EXPECT_EQ(boardsRuns, 2);
    EXPECT_EQ(ghostsRuns, 0);
    layAgain("ghosts");
    Update(0.1f);
    EXPECT_EQ(boardsRuns, 2);
    EXPECT_EQ(ghostsRuns, 1);
    layAgain("leaderboards,ghosts");
    Update(0.1f);
    EXPECT_EQ(boardsRuns, 3);
    EXPECT_EQ(ghostsRuns, 2);
}

}  // namespace
