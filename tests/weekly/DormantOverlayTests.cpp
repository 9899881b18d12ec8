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

}  // namespace
