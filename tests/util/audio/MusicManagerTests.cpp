/*
 * Runs KivoMusicManager with a scripted song provider and checks its states, fades, previews and
 * the passage from one song to the next. Songs are made in memory, and time passes only in Step,
 * which moves the mixer, the timers, the tweens and then the manager by the same amount. The
 * manager is never updated by a running engine, so the fixture also makes its first update by
 * hand. Volumes are compared with the 0.8 that the provider gives for each song.
 */
#include <gtest/gtest.h>

#include "core/timers/KivoTimerManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "support/Testing.h"
#include "ui/tweens/KivoTweenManager.h"
#include "util/audio/KivoMusicManager.h"

namespace {

// Hands out its songs in order and starts over at the end. GetNextSong doesn't move on;
// GetNextVolume does, so the manager must ask for the song first and then for its volume, once per
// song.
class TestMusicProvider : public KivoMusicProviderBaseSO {
    CORVANE_OBJECT(TestMusicProvider, KivoMusicProviderBaseSO)
  public:
    std::vector<Shared<AudioClip>> songs;
    size_t next = 0;
    int unloads = 0;
    Shared<AudioClip> GetNextSong() override {
        // Without this the remainder below would divide by zero.
        if (songs.empty()) return {};
        return songs[next % songs.size()];
    }
    float GetNextVolume() override {
        // Asked once per song taken: move on here.
        ++next;
        return 0.8f;
    }
    // `next` counts the songs taken and isn't wrapped, so with two songs this turns true once the
    // second is taken and stays true.
    bool NoSongsLeftBeforeLooping() override { return next >= songs.size(); }
    void UnloadAllMusicClips() override { ++unloads; }
};

}  // namespace
REFLECT(TestMusicProvider) {}

namespace {

Shared<AudioClip> Song(const char* name, float seconds) {
    return AudioClip::Create(name, std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 500), 1, 1000);
}

class MusicManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        AudioMixer::Close();
        Node* root = Node::Create("Managers");
        timers = root->AddComponent<KivoTimerManager>();
        tweens = root->AddComponent<KivoTweenManager>();
        provider = DataAsset::Create<TestMusicProvider>();
        provider->songs = {Song("first", 10), Song("second", 10)};
        Node* musicNode = Node::Create("Music", root);
        // The node stays inactive until the provider is set, so nothing that runs on activation
        // can find it missing.
        musicNode->SetActive(false);
        music = musicNode->AddComponent<KivoMusicManager>();
        music->musicProvider = provider;
        musicNode->SetActive(true);
        music->DoFirstUpdate();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        AudioMixer::Reset();
        StaticReset::RunAll();
    }
    void Step(float seconds, float dt = 0.05f) {
        // The margin keeps float rounding from adding one step too many.
        for (float t = 0; t < seconds - 1e-4f; t += dt) {
            AudioMixer::Update(dt);
            KivoTimeVals v(dt, dt);
            timers->DoUpdate(v);
            tweens->DoUpdate(v);
            music->DoUpdate(v);
        }
    }
    // Reads whichever source is active now, and that changes when the next song is scheduled.
    float Volume() const { return music->activeMusicSource->volume(); }
    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    KivoMusicManager* music = nullptr;
    Shared<TestMusicProvider> provider;
};

TEST(MusicManagerAlone, AProviderIsRequired) {
    StaticReset::RunAll();
    ExpectErrors e("KivoMusicManager: No music provider set. You must set a music provider!");
    auto* music = Node::Create("Music")->AddComponent<KivoMusicManager>();
    music->DoFirstUpdate();
    // The request is ignored and not kept for later: without a provider the state stays Stopped.
    music->PlayMusic(true, true);
    EXPECT_EQ(music->currentState(), MusicState::Stopped);
    SceneManager::instance().Reset();
}

TEST_F(MusicManagerTest, FadesPickUpWhereTheOtherLeftOff) {
    music->PlayMusic(true, true);
    EXPECT_EQ(music->currentState(), MusicState::FadingIn);
    Step(0.6f);
    EXPECT_EQ(music->currentState(), MusicState::Playing);
    EXPECT_FLOAT_EQ(Volume(), 0.8f);

    music->PauseMusic(true);
    // Caught in the middle of the fade-out, somewhere between 0.8 and silence. The bounds are wide
    // so that the test doesn't depend on the fade's curve.
    Step(0.25f);
    float halfway = Volume();
    EXPECT_GT(halfway, 0.1f);
    EXPECT_LT(halfway, 0.7f);
    music->PauseMusic(true);  // a second pause changes nothing while the first runs
    EXPECT_EQ(music->currentState(), MusicState::FadingOut);
    music->PlayMusic(true, false);
    Step(0.05f);
    EXPECT_GT(Volume(), halfway - 0.1f);  // rises from where the fade-out had brought it
    Step(0.6f);
    EXPECT_EQ(music->currentState(), MusicState::Playing);

    // Without a fade the new state holds at once, with no Step in between.
    music->PauseMusic(false);
    EXPECT_EQ(music->currentState(), MusicState::Paused);
    music->StopMusic(false);
    EXPECT_EQ(music->currentState(), MusicState::Stopped);
    EXPECT_FALSE(music->activeMusicSource->isPlaying());
    // Still one after several pauses: stopping gives up the provider's clips, pausing doesn't.
    EXPECT_EQ(provider->unloads, 1);
}

TEST_F(MusicManagerTest, TheNextSongStartsOnTheAudioClockWithoutAGap) {
    music->PlayMusic(false, true);
    Step(9.7f);
    // Kept because scheduling the next song makes another source the active one while this one is
    // still playing.
    Ref<AudioSource> first = music->activeMusicSource;
    EXPECT_FALSE(music->musicSourceTransitionScheduled);
    // At 9.7 seconds of a ten-second song nothing is scheduled, and at 9.8 the next song is. It
    // already has its full volume, since there is no fade between songs. At 10.1 the two sources
    // have changed over.
    Step(0.1f);
    ASSERT_TRUE(music->musicSourceTransitionScheduled);
    EXPECT_NE(music->activeMusicSource, first);
    EXPECT_TRUE(music->activeMusicSource->isScheduled());
    EXPECT_FLOAT_EQ(music->activeMusicSource->volume(), 0.8f);
    Step(0.3f);
    EXPECT_TRUE(music->activeMusicSource->isPlaying());
    EXPECT_FALSE(music->activeMusicSource->isScheduled());
    EXPECT_FALSE(first->isPlaying());
}

TEST_F(MusicManagerTest, WithoutLoopTheLastSongPlaysOut) {
    music->loop = false;
    provider->songs = {Song("only", 2)};
    provider->next = 0;
    // The fixture's first update came before the list was replaced, so the setup is run again to
    // take up "only". That makes `next` 1 of 1, which tells the manager that no song is left.
    music->HandleNextSongSetup();
    music->PlayMusic(false, true);
    Step(1.9f);
    EXPECT_EQ(music->currentState(), MusicState::Playing);
    // The time is now 2.1 seconds, past the end of the two-second song, and the manager stops by
    // itself.
    Step(0.2f);
    EXPECT_EQ(music->currentState(), MusicState::Stopped);
}

TEST_F(MusicManagerTest, PreviewsReturnToWhereTheyBegan) {
    music->PlayMusic(false, true);
    {
        ExpectErrors e("Cannot preview music unless music has been stopped or paused");
        // Refused because music is playing: the call logs the error and starts no preview.
        music->PreviewMusic(5);
    }
    music->PauseMusic(false);
    music->PreviewMusic(5);
    EXPECT_EQ(music->currentState(), MusicState::Previewing);
    Step(0.3f);
    EXPECT_FLOAT_EQ(Volume(), 0.8f);
    // 5.2 seconds after the start the preview is still on, and at 5.6 it is over. The ending takes
    // a little longer than the five seconds asked for, so a test must not expect it exactly at
    // five.
    Step(4.9f);
    EXPECT_EQ(music->currentState(), MusicState::Previewing);
    Step(0.4f);
    // The preview goes back to the state it began from, here Paused and not Stopped, so the music
    // can be resumed.
    EXPECT_EQ(music->currentState(), MusicState::Paused);
    EXPECT_TRUE(music->activeMusicSource->isPaused());
}

}  // namespace
