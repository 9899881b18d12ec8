#include <gtest/gtest.h>

#include <AL/al.h>
#include <AL/alc.h>

#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <limits>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Exception.h"
#include "engine/base/Format.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "support/Testing.h"

namespace {
Shared<AudioClip> Tone(float seconds, int rate = 1000) {
    std::vector<int16_t> data(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<int16_t>((i % 20) * 1000 - 10000);
    return AudioClip::Create("tone", std::move(data), 1, rate);
}

std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint16_t bits, std::vector<uint8_t> samples) {
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0};
    auto u16 = [&](uint16_t v) { out.push_back(static_cast<uint8_t>(v)), out.push_back(static_cast<uint8_t>(v >> 8)); };
    auto u32 = [&](uint32_t v) { u16(static_cast<uint16_t>(v)), u16(static_cast<uint16_t>(v >> 16)); };
    u16(format), u16(channels), u32(8000), u32(8000u * channels * bits / 8),
        u16(static_cast<uint16_t>(channels * bits / 8));
    u16(bits);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(static_cast<uint32_t>(samples.size()));
    out.insert(out.end(), samples.begin(), samples.end());
    return out;
}

class AudioFixture : public ::testing::Test {
  protected:
    void TearDown() override {
        SceneManager::instance().Reset();
        AudioMixer::Reset();
        AudioMixer::Close();
    }
    AudioSource* MakeSource() {
        Node* n = Node::Create("Speaker");
        auto* s = n->AddComponent<AudioSource>();
        s->clip = Tone(1.0f);
        return s;
    }
};
}  // namespace

TEST(AudioClip, ReadsWavSampleFormats) {
    auto clip = Tone(0.5f);
    auto back = AudioClip::FromWav(clip->ToWav(), "back");
    EXPECT_EQ(back->data(), clip->data());
    EXPECT_EQ(back->frequency(), 1000);
    EXPECT_FLOAT_EQ(back->length(), 0.5f);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int16_t first;
        int samples;
    } cases[] = {
        {"8-bit", Wav(1, 1, 8, {0x80, 0xFF}), 0, 2},
        {"24-bit", Wav(1, 1, 24, {0x00, 0x00, 0x40}), 0x4000, 1},
        {"float", Wav(3, 1, 32, {0x00, 0x00, 0x80, 0xBF}), -32767, 1},
        {"stereo drops a half frame", Wav(1, 2, 16, {1, 0, 2, 0, 3, 0}), 1, 1},
    };
    for (auto& c : cases) {
        auto parsed = AudioClip::FromWav(c.bytes, c.what);
        EXPECT_EQ(parsed->samples(), c.samples) << c.what;
        EXPECT_EQ(parsed->data().at(0), c.first) << c.what;
    }
    auto truncated = Wav(1, 1, 16, {1, 0, 2, 0});
    truncated.resize(truncated.size() - 2);
    EXPECT_EQ(AudioClip::FromWav(truncated, "short")->samples(), 1) << "a cut file keeps its whole frames";

    std::vector<uint8_t> junk = {'R', 'I', 'F', 'X'};
    EXPECT_THROW(AudioClip::FromWav(junk, "junk"), ContentException);
    EXPECT_THROW(AudioClip::FromWav(Wav(2, 1, 4, {0}), "adpcm"), ContentException);
    EXPECT_THROW(AudioClip::Load("no/such/file.wav"), FileNotFoundException);
}

// A source that plays as its node opens asks the app's gate first, each time.
TEST_F(AudioFixture, AnOpeningSoundAsksTheGate) {
    bool allowed = false;
    AudioSource::SetOpeningGate([&] { return allowed; });
    AudioSource* s = MakeSource();
    s->playOnEnable = true;
    s->node().SetActive(false);
    s->node().SetActive(true);
    EXPECT_FALSE(s->isPlaying());
    allowed = true;
    s->node().SetActive(false);
    s->node().SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    AudioSource::SetOpeningGate(nullptr);
}

// The same script, silent and (where a device opens) through the device, gives the same states.
TEST_F(AudioFixture, StateFollowsTheClockWithOrWithoutDevice) {
    auto script = [this]() {
        std::vector<std::string> trace;
        AudioSource* s = MakeSource();
        auto note = [&](const char* what) {
            trace.push_back(Format("{0} {1:F3} {2}", what, s->time(), s->isPlaying()));
        };
        s->Play();
        AudioMixer::Update(0.5);
        note("half");
        AudioMixer::Update(0.6);
        note("ended");
        s->loop = true;
        s->setPitch(2);
        s->Play();
        AudioMixer::Update(0.6);
        note("looped");
        s->Stop();
        s->setPitch(1);
        s->loop = false;
        s->PlayScheduled(AudioMixer::dspTime() + 0.5);
        AudioMixer::Update(0.25);
        note("waiting");
        AudioMixer::Update(0.5);
        note("late start");
        s->Pause();
        AudioMixer::Update(0.3);
        note("paused");
        s->UnPause();
        s->PlayOneShot(Tone(0.2f));
        trace.push_back(Format("shots {0}", s->activeOneShots()));
        AudioMixer::Update(0.3);
        trace.push_back(Format("shots {0}", s->activeOneShots()));
        s->node().SetActive(false);
        note("disabled");
        Destroy(&s->node());
        SceneManager::instance().EndOfFrame();
        return trace;
    };
    AudioMixer::Close();  // no device for the first run
    ASSERT_FALSE(AudioMixer::hasDevice());
    auto silent = script();
    EXPECT_EQ(silent, (std::vector<std::string>{"half 0.500 True", "ended 0.000 False", "looped 0.200 True",
                                                "waiting 0.000 True", "late start 0.250 True", "paused 0.250 False",
                                                "shots 1", "shots 0", "disabled 0.000 False"}));
    if (AudioMixer::Open()) {
        EXPECT_EQ(script(), silent);
    }
}

TEST_F(AudioFixture, ClosingTheDeviceTakesBackItsBuffers) {
    if (!AudioMixer::Open()) GTEST_SKIP() << "no sound device, not even the null one";
    AudioSource* s = MakeSource();
    Shared<AudioClip> clip = s->clip;
    s->Play();
    EXPECT_NE(clip->deviceBuffer, 0u);
    AudioMixer::Close();
    EXPECT_FALSE(AudioMixer::hasDevice());
    EXPECT_EQ(clip->deviceBuffer, 0u) << "a buffer of a closed device is no buffer";
    ASSERT_TRUE(AudioMixer::Open());
    s->Play();
    EXPECT_NE(clip->deviceBuffer, 0u);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioFixture, ScheduledEndAndMixerPause) {
    AudioSource* s = MakeSource();
    s->loop = true;
    s->Play();
    s->SetScheduledEndTime(AudioMixer::dspTime() + 2.5);
    AudioMixer::setPaused(true);
    AudioMixer::Update(1.0);
    EXPECT_FLOAT_EQ(s->time(), 0) << "a paused mixer holds every source";
    AudioMixer::setPaused(false);
    for (int i = 0; i < 24; ++i) AudioMixer::Update(0.1);
    EXPECT_TRUE(s->isPlaying());
    AudioMixer::Update(0.2);
    EXPECT_FALSE(s->isPlaying());
    s->clip.reset();
    s->Play();  // logs a warning, does nothing
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioFixture, FileClipsUnloadAndReloadOnPlay) {
    TempFolder temp;
    const std::string path = (temp / "corvane_tone.wav").string();
    {
        auto bytes = Tone(0.5f)->ToWav();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    auto clip = AudioClip::Load(path);
    EXPECT_EQ(clip->name(), "corvane_tone");
    ASSERT_TRUE(clip->UnloadAudioData());
    EXPECT_EQ(clip->loadState(), AudioDataLoadState::Unloaded);
    EXPECT_TRUE(clip->data().empty());
    EXPECT_FLOAT_EQ(clip->length(), 0.5f) << "the length stays known";

    AudioSource* s = MakeSource();
    s->clip = clip;
    s->Play();
    EXPECT_EQ(clip->loadState(), AudioDataLoadState::Loaded);
    EXPECT_EQ(clip->samples(), 500);
    EXPECT_FALSE(Tone(0.1f)->UnloadAudioData()) << "a clip made from samples has nowhere to reload from";
}

// A clip dropped while a source's voice still holds its buffer (the source moved on to another
// clip, or stopped) must still give the buffer back to the device, or every clip loaded anew
// leaves one behind for the rest of the run.
TEST_F(AudioFixture, AFreedClipGivesBackItsBufferEvenWhileAVoiceHeldIt) {
    if (!AudioMixer::Open()) GTEST_SKIP() << "no sound device, not even the null one";
    AudioSource* s = MakeSource();
    AudioSource* other = MakeSource();
    std::vector<ALuint> freed;
    for (int i = 0; i < 3; ++i) {
        Shared<AudioClip> clip = Tone(0.2f);
        s->clip = clip;
        other->clip = clip;
        s->Play();
        other->PlayOneShot(clip);
        other->Play();
        if (i == 1) s->Stop();
        freed.push_back(clip->deviceBuffer);
        ASSERT_TRUE(alIsBuffer(freed.back()));
        s->clip = Tone(0.1f);
        other->clip.reset();
        AudioMixer::Update(0.5);  // the one-shot ends and lets go of its clip
        clip.reset();
        EXPECT_FALSE(alIsBuffer(freed.back())) << "round " << i;
    }
    s->Play();
    EXPECT_TRUE(s->isPlaying()) << "the source plays its next clip";
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

// The device has a few dozen voices for the whole run: a start that fails (a clip with nothing to
// play, an error left by an earlier call) must not keep one, or sound dies once they are gone.
TEST_F(AudioFixture, AFailedStartKeepsNoDeviceVoice) {
    if (!AudioMixer::Open()) GTEST_SKIP() << "no sound device, not even the null one";
    AudioSource* s = MakeSource();
    Shared<AudioClip> empty = AudioClip::Create("empty", {}, 1, 1000);
    for (int i = 0; i < 100; ++i) {
        s->PlayOneShot(empty);
        AudioMixer::Update(0.01);
    }
    EXPECT_TRUE(s->deviceOneShots.empty());

    alSourcef(0, AL_GAIN, 1);  // leaves AL_INVALID_OPERATION or AL_INVALID_NAME behind
    s->PlayOneShot(Tone(0.2f));
    EXPECT_EQ(s->deviceOneShots.size(), 1u) << "a real clip still gets a voice";

    s->PlayOneShot(Tone(0.2f));
    s->Play();
    ASSERT_NE(s->deviceSource, 0u);
    s->clip = empty;
    s->Play();
    EXPECT_EQ(s->deviceSource, 0u) << "the clip before does not play on in its place";
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

// Content's sounds are read when first played: loading one reads its format alone.
TEST_F(AudioFixture, AContentClipReadsItsSamplesWhenFirstPlayed) {
    TempFolder temp;
    const std::string path = (temp / "corvane_later.wav").string();
    {
        auto bytes = Tone(0.25f)->ToWav();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    auto clip = AudioClip::LoadHeader(path);
    EXPECT_EQ(clip->loadState(), AudioDataLoadState::Unloaded);
    EXPECT_TRUE(clip->data().empty());
    EXPECT_EQ(clip->samples(), 250);
    EXPECT_EQ(clip->frequency(), 1000);
    EXPECT_FLOAT_EQ(clip->length(), 0.25f);

    AudioSource* s = MakeSource();
    s->PlayOneShot(clip);
    EXPECT_EQ(clip->loadState(), AudioDataLoadState::Loaded);
    EXPECT_EQ(clip->data(), Tone(0.25f)->data());

    // A damaged head fails as a full read would.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "RIFF....WAVEjunk";
    EXPECT_THROW(AudioClip::LoadHeader(path), ContentException);
    EXPECT_THROW(AudioClip::LoadHeader(path + ".missing"), FileNotFoundException);
}

// Where the format and the samples lie decides how much of the head is read, never what the
// clip is: each layout reads as the whole file does.
TEST(AudioClip, AHeadReadsAsTheWholeFileWhereverItsChunksLie) {
    TempFolder temp;
    const std::string path = (temp / "corvane_layout.wav").string();
    const std::vector<uint8_t> plain = Tone(0.25f)->ToWav();  // RIFF head, format, 500 bytes of samples
    auto chunk = [](const char* id, size_t size, uint8_t fill) {
        std::vector<uint8_t> c(id, id + 4);
        for (int i = 0; i < 4; ++i) c.push_back(static_cast<uint8_t>(size >> (8 * i)));
        c.resize(c.size() + size + (size & 1), fill);
        return c;
    };
    struct Case {
        size_t padBefore;  // a chunk between the RIFF head and the format
        size_t padAfter;   // a chunk after the samples, then a second, shorter data chunk
    };
    for (Case c :
         {Case{0, 0}, Case{4060, 0}, Case{4070, 0}, Case{5000, 0}, Case{70000, 0}, Case{0, 5000}, Case{0, 60000}}) {
        SCOPED_TRACE(Format("{0} before, {1} after", c.padBefore, c.padAfter));
        std::vector<uint8_t> bytes(plain.begin(), plain.begin() + 12);
        if (c.padBefore) {
            auto pad = chunk("LIST", c.padBefore, 7);
            bytes.insert(bytes.end(), pad.begin(), pad.end());
        }
        bytes.insert(bytes.end(), plain.begin() + 12, plain.end());
        if (c.padAfter) {
            auto pad = chunk("LIST", c.padAfter, 9);
            auto data = chunk("data", 200, 3);
            bytes.insert(bytes.end(), pad.begin(), pad.end());
            bytes.insert(bytes.end(), data.begin(), data.end());
        }
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        auto whole = AudioClip::Load(path);
        auto head = AudioClip::LoadHeader(path);
        EXPECT_EQ(head->samples(), whole->samples());
        EXPECT_EQ(head->channels(), whole->channels());
        EXPECT_EQ(head->frequency(), whole->frequency());
        ASSERT_TRUE(head->LoadAudioData());
        EXPECT_EQ(head->data(), whole->data());
    }
    // A head cut short inside the format fails as a full read would.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(plain.data()), 30);
    EXPECT_THROW(AudioClip::LoadHeader(path), ContentException);
}

// A device left open mixes silence for ever: it rests once nothing has sounded for a moment and
// is back before the next voice starts.
TEST_F(AudioFixture, TheDeviceRestsWhileNothingSounds) {
    if (!AudioMixer::Open()) GTEST_SKIP() << "no sound device, not even the null one";
    if (!alcIsExtensionPresent(alcGetContextsDevice(alcGetCurrentContext()), "ALC_SOFT_pause_device"))
        GTEST_SKIP() << "the device cannot pause";
    AudioSource* s = MakeSource();
    EXPECT_FALSE(AudioMixer::deviceIdle());
    EXPECT_NEAR(AudioMixer::SecondsUntilNextChange(), 0.5, 1e-6) << "a frame must come to rest it";
    AudioMixer::Update(0.3);
    EXPECT_FALSE(AudioMixer::deviceIdle());
    AudioMixer::Update(0.3);
    EXPECT_TRUE(AudioMixer::deviceIdle());
    EXPECT_EQ(AudioMixer::SecondsUntilNextChange(), std::numeric_limits<double>::infinity());

    s->Play();  // a one-second tone
    EXPECT_FALSE(AudioMixer::deviceIdle());
    ALint state = 0;
    alGetSourcei(s->deviceSource, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PLAYING);
    AudioMixer::Update(0.4);
    EXPECT_NEAR(AudioMixer::SecondsUntilNextChange(), 0.6, 1e-3) << "the clip's end";
    AudioMixer::Update(0.7);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(AudioMixer::deviceIdle()) << "its last buffer still plays out";
    AudioMixer::Update(0.6);
    EXPECT_TRUE(AudioMixer::deviceIdle());

    s->PlayScheduled(AudioMixer::dspTime() + 2);
    EXPECT_NEAR(AudioMixer::SecondsUntilNextChange(), 2, 1e-6) << "a scheduled start";
    AudioMixer::Update(2.1);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FALSE(AudioMixer::deviceIdle());
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

#if defined(__SANITIZE_ADDRESS__)
#define SYSTEM_ALLOCATOR 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define SYSTEM_ALLOCATOR 0
#endif
#endif
#ifndef SYSTEM_ALLOCATOR
#define SYSTEM_ALLOCATOR 1
#endif

long ResidentKB() {
    long size = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The library makes room for 256 voices with each context, zeroed at once (some 7.5 MB); those
// that never sound are not kept resident, and as many voices as a table needs still sound after.
TEST_F(AudioFixture, AnOpenDeviceKeepsNoRoomForVoicesThatNeverSound) {
    if (!SYSTEM_ALLOCATOR) GTEST_SKIP() << "a sanitizer's allocator";
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);  // as the host fixes it: large blocks mapped on their own
    for (int open = 0; open < 2; ++open) {
        AudioMixer::Close();
        const long before = ResidentKB();
        if (!AudioMixer::Open()) GTEST_SKIP() << "no sound device, not even the null one";
        EXPECT_LT(ResidentKB() - before, 2048) << "opened " << open + 1 << " times";
    }
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 24; ++i) {
        sources.push_back(MakeSource());
        sources.back()->Play();
    }
    for (AudioSource* s : sources) {
        ALint state = 0;
        alGetSourcei(s->deviceSource, AL_SOURCE_STATE, &state);
        EXPECT_EQ(state, AL_PLAYING);
    }
    AudioMixer::Update(0.1);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}
