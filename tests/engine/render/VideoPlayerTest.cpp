/*
 * Plays three one-colour PNG frames from a temporary folder and checks what the player shows,
 * counts and reports. SetUp writes the frames and ties the player's events to counters; the tests
 * then move time by hand through Step and read the target's colour through Shown, so that nothing
 * hangs on the real clock. Preparing is finished by a scene update, so a Step has to follow Play
 * or Prepare before its outcome is checked.
 */
#include <gtest/gtest.h>

#include "RenderTestHost.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/video/VideoPlayer.h"
#include "support/Testing.h"

namespace {
class VideoPlayerTest : public RenderTest {
  protected:
    void SetUp() override {
        // Frames of one colour each, named so that their order is not the order written.
        const Color32 colors[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
        const char* names[] = {"f01.png", "f02.png", "f03.png"};
        // Written as f03, f01, f02, so a player that took the files by age would show blue first.
        // A failed save ends SetUp, and the test body is then skipped.
        for (int i : {2, 0, 1}) {
            std::vector<Color32> px(16, colors[i]);
            ASSERT_TRUE(Texture::FromPixels(4, 4, px)->SavePNG((temp / names[i]).string()));
        }
        Node* n = Node::Create("Video");
        player = n->AddComponent<VideoPlayer>();
        player->url = temp.path().string();
        player->frameRate = 10;
        player->targetTexture = RenderTarget::Create(4, 4);
        player->prepareCompleted += Delegate<void(VideoPlayer&)>::Unowned([this](VideoPlayer&) { ++prepared; });
        player->loopPointReached += Delegate<void(VideoPlayer&)>::Unowned([this](VideoPlayer&) { ++ended; });
    }
    void TearDown() override { SceneManager::instance().Reset(); }
    void Step(double seconds) {
        now += seconds;
        // The frame's time is set before the update, so that the components see the new time and
        // not the last one.
        Time::BeginFrame(seconds, now);
        SceneManager::instance().Update();
    }
    Color32 Shown() { return player->targetTexture->ToTexture()->GetPixel32(1, 1); }

    TempFolder temp;
    VideoPlayer* player = nullptr;
    int prepared = 0, ended = 0;
    double now = 0;
};

TEST_F(VideoPlayerTest, PlaysTheFramesInNameOrderIntoItsTargetAndLoops) {
    player->Play();
    EXPECT_FALSE(player->isPrepared());
    Step(0.05);
    ASSERT_TRUE(player->isPrepared());
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(player->frameCount(), 3);
    EXPECT_DOUBLE_EQ(player->length(), 0.3);
    EXPECT_EQ(Shown(), Color32(255, 0, 0, 255));
    // Playing time counts from after the preparing step: at 10 frames a second, 0.12 s is frame 1
    // and 0.22 s is frame 2.
    Step(0.12);
    EXPECT_EQ(player->frame(), 1);
    EXPECT_EQ(Shown(), Color32(0, 255, 0, 255));
    Step(0.1);
    EXPECT_EQ(Shown(), Color32(0, 0, 255, 255));
    Step(0.1);  // 0.32 s: round again
    EXPECT_EQ(player->frame(), 0);
    EXPECT_EQ(ended, 0);
    // A video that does not loop stops on its last frame and says so once.
    player->isLooping = false;
    // From 0.02 s into the second round, 0.5 s more runs past the end at 0.3 s, so frame 2 is
    // held.
    Step(0.5);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->frame(), 2);
    EXPECT_EQ(ended, 1);
    Step(0.1);
    EXPECT_EQ(ended, 1);
    player->Stop();
    EXPECT_EQ(Shown(), Color32(255, 0, 0, 255));
    EXPECT_EQ(prepared, 1);
}

TEST_F(VideoPlayerTest, AFolderWithoutFramesReportsAnErrorAndNeverPlays) {
    std::string error;
    player->errorReceived += Delegate<void(VideoPlayer&, const std::string&)>::Unowned(
        [&error](VideoPlayer&, const std::string& e) { error = e; });
    player->url = (temp / "none").string();
    player->Play();
    Step(0.05);
    EXPECT_NE(error.find("No video frames"), std::string::npos);
    EXPECT_FALSE(player->isPrepared());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(prepared, 0);
    // A new address is prepared afresh.
    player->url = temp.path().string();
    player->Prepare();
    Step(0.05);
    EXPECT_TRUE(player->isPrepared());
    // The Play that met the error is not carried over: Prepare alone leaves the player at rest.
    EXPECT_FALSE(player->isPlaying());
}
}  // namespace
