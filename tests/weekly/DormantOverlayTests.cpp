/*
 * Checks which dormant features are laid into the scene from a comma-separated list, and the two
 * things kept between calls: the last cast result and the list of per-frame updates. Both are
 * tested by changing what they depend on, another object or another lay, and asking again. The
 * cast tests build unrelated small classes at one fixed address, so that an answer kept by address
 * alone would be wrong.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <new>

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
    // Compared by count with the known names, so a newly added feature needs no change here.
    EXPECT_EQ(Dormant::Laid().size(), Dormant::FeatureNames().size());
    EXPECT_TRUE(KivoLocalLeaderboardsManager::instance());
    EXPECT_TRUE(KivoMiniGameManager::instance());
}

// One unknown name refuses the whole list, and the error quotes it. The same vector is then used
// again and ends with exactly the two valid names, so nothing from the refused list is left over.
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
    // The object behind the last non-null answer is now gone. Neither a null pointer nor another
    // object may be answered with that old pointer.
    DestroyImmediate(&boards->node());
    EXPECT_EQ(Dormant::KeptCast<KivoLocalLeaderboardsManager>(static_cast<Behaviour*>(nullptr)), nullptr);
    EXPECT_EQ(Dormant::KeptCast<KivoLocalLeaderboardsManager>(games), nullptr);
}

// The cast is kept by address and class: a new object where a freed one stood is cast again when
// its class differs, even where the part asked for lies at another distance from the address.
struct CastBase {
    virtual ~CastBase() = default;
    int base = 0;
};
struct CastTarget {
    virtual ~CastTarget() = default;
    int target = 0;
};
struct NearTarget : CastBase, CastTarget {};
struct Padding {
    virtual ~Padding() = default;
    double pad[3] = {};
};
// The reversed order of bases puts CastTarget before CastBase, with Padding between them, whereas
// in NearTarget it comes after. A distance kept from one class is therefore wrong for the other.
struct FarTarget : CastTarget, Padding, CastBase {};
struct NoTarget : CastBase {};

// How far an object's CastBase part lies from the object's start.
template <class D>
std::ptrdiff_t BaseOffset() {
    // Measured on a real object, because the distance between a base part and the start of its
    // object is up to the compiler.
    const D probe;
    return reinterpret_cast<const unsigned char*>(static_cast<const CastBase*>(&probe)) -
           reinterpret_cast<const unsigned char*>(&probe);
}

TEST_F(DormantOverlayTest, AKeptCastIsMadeAgainForAnotherClassAtTheSameAddress) {
    // The 64 bytes before the meeting point leave room for the parts that precede CastBase. On a
    // common 64-bit layout that is 48 bytes for FarTarget, so it starts at byte 16 of the storage.
    alignas(std::max_align_t) unsigned char storage[256];
    unsigned char* at = storage + 64;  // where each object's CastBase part stands
    auto* near = new (at - BaseOffset<NearTarget>()) NearTarget;
    CastBase* base = near;
    ASSERT_EQ(reinterpret_cast<unsigned char*>(base), at);
    CastTarget* nearTarget = near;
    EXPECT_EQ((Dormant::KeptCast<CastTarget, CastBase>(base)), nearTarget);
    // Ends the object without releasing the storage, so the next one can be built with its
    // CastBase part at the same address.
    near->~NearTarget();
    auto* far = new (at - BaseOffset<FarTarget>()) FarTarget;
    base = far;
    ASSERT_EQ(reinterpret_cast<unsigned char*>(base), at);
    // Without this difference a stale answer would equal the right one and the next check would
    // prove nothing.
    ASSERT_NE(static_cast<CastTarget*>(far), nearTarget) << "the target part lies elsewhere";
    EXPECT_EQ((Dormant::KeptCast<CastTarget, CastBase>(base)), static_cast<CastTarget*>(far));
    far->~FarTarget();
    // CastBase is its only base, so the object is placed directly at the meeting point. The right
    // answer is now null, although the last one for this address was not.
    auto* none = new (at) NoTarget;
    base = none;
    EXPECT_EQ((Dormant::KeptCast<CastTarget, CastBase>(base)), nullptr);
    none->~NoTarget();
}

// The runner keeps the list of laid updates between frames: a new lay must replace it.
TEST_F(DormantOverlayTest, EachFrameRunsTheUpdatesOfTheFeaturesLaidLast) {
    // Static because the updates are registered once per process and capture nothing; the counts
    // are cleared below in case the test is repeated in the same process.
    static int boardsRuns = 0, ghostsRuns = 0;
    static const bool registered =
        Dormant::Register("leaderboards", "zz-counting", {.update = [](KivoTimeVals) { ++boardsRuns; }}) &&
        Dormant::Register("ghosts", "zz-counting", {.update = [](KivoTimeVals) { ++ghostsRuns; }});
    ASSERT_TRUE(registered);
    boardsRuns = ghostsRuns = 0;
    auto layAgain = [&](std::string_view list) {
        // The scene is emptied first, so each lay starts without the nodes of the one before.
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
    // With both features laid, one frame runs each update once: 2 becomes 3 and 1 becomes 2.
    layAgain("leaderboards,ghosts");
    Update(0.1f);
    EXPECT_EQ(boardsRuns, 3);
    EXPECT_EQ(ghostsRuns, 2);
}

}  // namespace
