/*
 * Tests animation playback by stepping time by hand and reading bone angles and track callbacks.
 * The state and the skeleton are built from the same parsed data; Step() advances the state, poses
 * the skeleton and updates its world transforms. A Recorder attached to an entry keeps the order
 * in which that entry's callbacks fire. No real clock takes part, so the times in the checks are
 * sums of the steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "support/Testing.h"

namespace {
// An arm that swings 90 degrees over a second ("swing"), a pose held at 30 ("rest"), a wave
// that fires "hit" at 0.5 s, and a second skin that swaps the hand picture.
constexpr const char* kArm = R"(<Skeleton defaultMix="0.5">
  <Bone name="root"/>
  <Bone name="arm" parent="root" x="10"/>
  <Slot name="hand" bone="arm" attachment="hand"/>
  <Skin name="default"><Region slot="hand" name="hand" width="4" height="4"/></Skin>
  <Skin name="gloved"><Region slot="hand" name="hand" width="6" height="6"/></Skin>
  <Event name="hit" int="3"/>
  <Animation name="swing"><Rotate bone="arm"><Key time="0" value="0"/><Key time="1" value="90"/></Rotate></Animation>
  <Animation name="rest"><Rotate bone="arm"><Key time="0" value="30"/><Key time="1" value="30"/></Rotate></Animation>
  <Animation name="wave" duration="1"><EventKey time="0.5" name="hit"/></Animation>
</Skeleton>)";

struct Recorder : Lifetime {
    std::vector<std::string> log;
    // Entries from SetAnimation are watched only after that call returns, so their start is
    // missing from the expected logs. A queued entry is watched before its turn and does log it.
    void Watch(TrackEntry& e, const std::string& tag) {
        e.onStart.Add({this, [this, tag](TrackEntry&) { log.push_back(tag + " start"); }});
        e.onInterrupt.Add({this, [this, tag](TrackEntry&) { log.push_back(tag + " interrupt"); }});
        e.onComplete.Add({this, [this, tag](TrackEntry&) { log.push_back(tag + " complete"); }});
        e.onDispose.Add({this, [this, tag](TrackEntry&) { log.push_back(tag + " dispose"); }});
        e.onEvent.Add({this, [this, tag](TrackEntry&, const SkeletonEvent& ev) {
                           log.push_back(tag + " " + ev.data->name + " " + std::to_string(ev.intValue));
                       }});
    }
};

class AnimationStateTest : public ::testing::Test {
  protected:
    // Must stay declared first: members are built in this order, and the next two take data in
    // their initialisers.
    Shared<SkeletonData> data = SkeletonData::Parse(kArm, "arm.skeleton");
    Skeleton skeleton{data};
    AnimationState state{data};
    void Step(float dt) {
        state.Update(dt);
        // Posing starts from the setup pose, so a step does not build on the angles the last one
        // left. World transforms come last because they derive from the local values just applied.
        skeleton.SetToSetupPose();
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform();
    }
};

TEST_F(AnimationStateTest, PosesBonesAndPlacesChildrenInTheParentsSpace) {
    state.SetAnimation(0, "swing", false);
    Step(0.5f);
    EXPECT_NEAR(skeleton.bones[1].rotation, 45, 1e-4f);
    Step(1.0f);
    EXPECT_NEAR(skeleton.bones[1].rotation, 90, 1e-4f);  // a finished entry holds its last pose
    // Turned 90 degrees, the arm's local (1,0) points straight up, which gives y = 1; its own
    // origin stays at x = 10 under the root.
    EXPECT_NEAR(skeleton.bones[1].LocalToWorld({1, 0}).y, 1, 1e-4f);
    EXPECT_NEAR(skeleton.bones[1].worldX, 10, 1e-4f);
}

TEST_F(AnimationStateTest, ReplacingInterruptsAndMixesOverTheOldEntry) {
    Recorder r;
    auto swing = state.SetAnimation(0, "swing", false);
    r.Watch(*swing, "swing");
    Step(1.0f);
    auto rest = state.SetAnimation(0, "rest", true);
    r.Watch(*rest, "rest");
    Step(0.25f);  // half of the 0.5 s mix: between 90 and 30
    EXPECT_NEAR(skeleton.bones[1].rotation, 60, 1e-3f);
    Step(0.5f);
    EXPECT_NEAR(skeleton.bones[1].rotation, 30, 1e-3f);
    // The swing completes at 1.0 s, is interrupted by the second SetAnimation, and is disposed
    // once the 0.5 s mix is over. The rest entry is only at 0.75 s, so it has not completed yet.
    EXPECT_EQ(r.log, (std::vector<std::string>{"swing complete", "swing interrupt", "swing dispose"}));
    Step(1.0f);  // a loop completes each pass
    EXPECT_EQ(r.log.back(), "rest complete");
}

TEST_F(AnimationStateTest, EventsFireEachPassAndQueuedEntriesFollow) {
    Recorder r;
    auto wave = state.SetAnimation(0, "wave", true);
    r.Watch(*wave, "wave");
    Step(0.6f);
    Step(1.0f);
    // The first step covers 0 to 0.6 and meets the key at 0.5; the second runs to 1.6 and meets it
    // again at 1.5.
    EXPECT_EQ(std::count(r.log.begin(), r.log.end(), "wave hit 3"), 2);
    auto next = state.AddAnimation(0, "swing", false, 0.2f);
    r.Watch(*next, "swing");
    Step(0.3f);  // the wave's pass ends at 2.0 and the swing waits 0.2 more: at 1.9 the wave plays on
    EXPECT_EQ(state.GetCurrent(0).get(), wave.get());
    Step(0.35f);
    // Now at 2.25 s, past the 2.2 s at which the swing is due.
    EXPECT_EQ(state.GetCurrent(0).get(), next.get());
    EXPECT_NE(std::find(r.log.begin(), r.log.end(), "swing start"), r.log.end());
    state.ClearTracks();
    // The swing is about 0.05 s into its 0.5 s mix here, and the current entry's dispose must
    // still be the last one logged.
    EXPECT_EQ(r.log.back(), "swing dispose");
}

TEST_F(AnimationStateTest, SkinsSwapAttachmentsAndUnknownNamesAreRefused) {
    EXPECT_EQ(skeleton.AttachmentOf(0)->width, 4);
    EXPECT_TRUE(skeleton.SetSkin("gloved"));
    EXPECT_EQ(skeleton.AttachmentOf(0)->width, 6);
    EXPECT_FALSE(skeleton.SetSkin("bare"));
    // An unknown skin or animation name gives a false result the caller can test, while a bone
    // whose parent does not exist makes Parse throw.
    EXPECT_FALSE(state.SetAnimation(0, "jump", false));
    EXPECT_THROW(SkeletonData::Parse("<Skeleton><Bone name=\"a\" parent=\"b\"/></Skeleton>", "bad.skeleton"),
                 ContentException);
}
}  // namespace
