/*
 * Drives KivoAudioManager on a simulated clock and checks when sounds start, repeat, call back and
 * let go of their clip data. Playing a hook returns a request that holds an AudioSource until it
 * is disposed, and the tests watch it together with callback counters and the manager's own
 * request lists. Time passes only in Step, which moves the mixer and then the manager by the same
 * amount. The last test works without the fixture and checks the game's own hook asset on disk.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "support/Testing.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"

namespace {

// Supplies the hooks that the manager asks for through coreAudioHooks(). They start out empty and
// are created in memory, so a test fills in just the sound it needs.
class TestAudioManager : public KivoAudioManager {
    CORVANE_OBJECT(TestAudioManager, KivoAudioManager)
  public:
    Shared<KivoCoreAudioHooks> hooks = DataAsset::Create<KivoCoreAudioHooks>();
    const Shared<KivoCoreAudioHooks>& coreAudioHooks() const override { return hooks; }
};

}  // namespace
REFLECT(TestAudioManager) {}

namespace {

/// A clip of `seconds` read from a WAV file, so that its data can be released and read again.
Shared<AudioClip> FileClip(const TempFolder& temp, const char* name, float seconds) {
    // At 1000 mono samples a second, 0.2 seconds are 200 samples. The constant level doesn't
    // matter, because the tests look at timing and names.
    std::vector<int16_t> samples(static_cast<size_t>(seconds * 1000), 1000);
    auto wav = AudioClip::Create(name, samples, 1, 1000)->ToWav();
    auto path = temp / (std::string(name) + ".wav");
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // when Load opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
    return AudioClip::Load(path.string());
}

class AudioManagerTest : public TempFolderTest {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        AudioMixer::Close();  // silent, on the engine's clock
        manager = Node::Create("Audio")->AddComponent<TestAudioManager>();
        hook._clip = FileClip(temp, "one", 1.0f);
        // Both slots hold the same clip, so the sound lasts one second whichever of them the
        // manager picks.
        hook._reducedAudioClip = hook._clip;
    }
    void TearDown() override {
        // The scene goes before the mixer is reset, so the nodes with their sources and the
        // manager are gone by then.
        SceneManager::instance().Reset();
        AudioMixer::Reset();
        StaticReset::RunAll();
    }
    /// Advances the sources and the manager together.
    void Step(float seconds, float dt = 0.05f) {
        // The small margin absorbs float rounding: a sum of twenty steps of 0.05 may end just
        // below 1 and would otherwise bring a 21st step.
        for (float t = 0; t < seconds - 1e-4f; t += dt) {
            // The mixer moves first, so a clip that ends in this step is already finished when the
            // manager looks at it.
            AudioMixer::Update(dt);
            manager->DoUpdate(KivoTimeVals(dt, dt));
        }
    }
    // The delegate only refers to the counter, so `n` must outlive the request it is passed to.
    Delegate<void()> Count(int& n) {
        return Delegate<void()>::Unowned([&n] { ++n; });
    }
    TestAudioManager* manager = nullptr;
    KivoAudioHook hook;
};

TEST_F(AudioManagerTest, DelaysTakeTheSourceAtOnceAndStartLater) {
    int done = 0;
    // The request has its source from the start, though it is silent for two seconds. At 1.9 it
    // still waits, at 2.1 it plays, and at 3.3 the one-second clip is over, so the callback has
    // run and the request is disposed.
    auto request = manager->PlayAudioHook(&hook, Count(done), 2.0f);
    ASSERT_TRUE(request);
    ASSERT_TRUE(request->usedAudioSource());
    EXPECT_FALSE(request->usedAudioSource()->isPlaying());
    Step(1.9f);
    EXPECT_FALSE(request->usedAudioSource()->isPlaying());
    Step(0.2f);
    EXPECT_TRUE(request->usedAudioSource()->isPlaying());
    Step(1.2f);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(request->isDisposed());
}

TEST_F(AudioManagerTest, RepeatsAndLoopsCompleteWhenTheyShould) {
    int once = 0, thrice = 0, forever = 0;
    manager->PlayAudioHook(&hook, Count(once), 0, 1);
    manager->PlayAudioHook(&hook, Count(thrice), 0, 3);
    auto loop = manager->PlayAudioHook(&hook, Count(forever), 0, KivoAudioRequest::INFINITE_LOOP);
    Step(1.2f);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(thrice, 0);
    // This makes 3.2 seconds in all, just past three plays of one second. The callback comes once,
    // after the last play and not after each.
    Step(2.0f);
    EXPECT_EQ(thrice, 1);
    Step(5.0f);
    EXPECT_EQ(forever, 0);
    // With false the request ends without its callback. It is then finished for good, so asking
    // again with true can't bring the callback back.
    manager->StopRequest(loop, false);
    manager->StopRequest(loop, true);  // a second stop completes nothing
    EXPECT_EQ(forever, 0);

    // A loop never completes by itself; stopping it with true is what runs its callback.
    auto called = manager->PlayAudioHook(&hook, Count(forever), 0, KivoAudioRequest::INFINITE_LOOP);
    manager->StopRequest(called, true);
    EXPECT_EQ(forever, 1);
}

TEST_F(AudioManagerTest, ClipDataIsReleasedAfterFiveIdleSeconds) {
    manager->PlayAudioHook(&hook);
    Step(1.1f);
    EXPECT_TRUE(hook.IsClipLoaded());
    // The clip ended at about 1.0 and the time is now 5.1, so it has been idle for 4.1 of the five
    // seconds.
    Step(4.0f);
    manager->PlayAudioHook(&hook);  // within the wait: the release is cancelled
    Step(1.1f);
    // The second play ended at about 6.1, so at 10.7 the clip has been idle for 4.6 seconds. The
    // next 0.6 seconds take it past five. Had the first wait not been cancelled, the data would
    // already be gone here.
    Step(4.5f);
    EXPECT_TRUE(hook.IsClipLoaded());
    Step(0.6f);
    EXPECT_FALSE(hook.IsClipLoaded());
    manager->PlayAudioHook(&hook);
    // Playing reads the released data again, which is why the fixture's clips come from files.
    EXPECT_TRUE(hook.IsClipLoaded());

    auto keptClip = FileClip(temp, "kept", 1.0f);
    // The third argument keeps the clip loaded: after one second of play and seven idle ones its
    // data is still there.
    KivoAudioHook kept(keptClip, keptClip, true);
    manager->StopAllAudio(false);
    manager->PlayAudioHook(&kept);
    Step(8.0f);
    EXPECT_TRUE(kept.IsClipLoaded());
}

TEST_F(AudioManagerTest, CallbacksThatStopOrPlayComplete_Once) {
    int done = 0;
    // Declared ahead of the call because the callback captures it by reference and uses it only
    // later, once it has been assigned.
    KivoAudioManager::Request request;
    // Stopping itself from its own callback: no second completion, no recursion.
    request = manager->PlayAudioHook(&hook, Delegate<void()>::Unowned([&] {
        ++done;
        // Both calls re-enter the manager while it is still stopping this very request. It must
        // count as finished before its callback runs, or the callback would be called again
        // without end.
        manager->StopRequest(request, true);
        manager->StopAllAudio(true);
    }),
                                     0, KivoAudioRequest::INFINITE_LOOP);
    // A second loop whose callback starts a new sound while the stop walk runs.
    int started = 0;
    manager->PlayAudioHook(&hook, Delegate<void()>::Unowned([&] {
        ++started;
        manager->PlayAudioHook(&hook);
    }),
                           0, KivoAudioRequest::INFINITE_LOOP);
    Step(0.1f);
    manager->StopAllAudio(true);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(manager->hookRequests[&hook].size(), 1u);  // the sound started from the callback
    Step(1.2f);
    // The hook's entry goes with its last request and is not left behind as an empty list.
    EXPECT_TRUE(manager->hookRequests.empty());
}

TEST_F(AudioManagerTest, AFailingRequestIsCompletedWithoutItsCallback) {
    int done = 0;
    auto request = manager->PlayAudioHook(&hook, Count(done), 0, KivoAudioRequest::INFINITE_LOOP);
    Step(0.1f);
    // The manager catches the failure, logs it and disposes the request, so one broken sound
    // doesn't end the update. The callback is left out because the sound did not complete.
    Destroy(request->usedAudioSource().get());  // its frame step now fails
    {
        ExpectErrors e("NullReference");
        Step(0.1f);
    }
    EXPECT_TRUE(request->isDisposed());
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(manager->hookRequests.empty());
    Step(0.1f);
    EXPECT_TRUE(manager->activeRequests.empty());
}

TEST_F(AudioManagerTest, AbsentHooksAndClips) {
    int done = 0;
    // The two null checks differ: this helper drops the callback, while the manager runs it even
    // though it returns no request. A hook without clips also runs it, so code that waits for a
    // sound to end isn't left hanging.
    EXPECT_FALSE(KivoAudioHookExtensions::PlayNullCheck(nullptr, Count(done)));
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(manager->PlayAudioHook(nullptr, Count(done)));
    EXPECT_EQ(done, 1);
    KivoAudioHook silent;
    EXPECT_FALSE(silent.Play(Count(done)));
    EXPECT_EQ(done, 2);

    hook.UnloadClip();
    manager->PreloadAudioHook(&hook, false);
    EXPECT_TRUE(hook.IsClipLoaded());  // sound is on

    // The three are equal copies, told apart by address alone. requestedHook points into this
    // vector, so it must not grow while its sounds are in use.
    std::vector<KivoAudioHook> list{hook, hook, hook};
    std::set<KivoAudioHook*> played;
    for (int i = 0; i < 3; ++i) played.insert(manager->PlayNextRandomAudioHook(list, true)->requestedHook());
    EXPECT_EQ(played.size(), 3u);  // each once before any repeats

    // A new cycle never opens with the sound the last one ended on.
    std::vector<KivoAudioHook> pair{hook, hook};
    KivoAudioHook* last = nullptr;
    // With two sounds, a cycle is two plays, so 40 plays cross 19 borders between cycles. A random
    // order that ignored the last sound would almost surely repeat at one of them.
    for (int i = 0; i < 40; ++i) {
        KivoAudioHook* next = manager->PlayNextRandomAudioHook(pair, true)->requestedHook();
        EXPECT_NE(next, last) << "play " << i;
        last = next;
    }
}

// A button's tap plays through the manager, so the sound setting governs it; a handler's own sound
// stands in for it unless that is a window's coming in, and a press made inside another's handler
// sounds once for both.
TEST_F(AudioManagerTest, AButtonsTapIsOneSoundAPress) {
    // The clip carries the button's name, so the sounds collected by `live` show which button was
    // heard.
    auto makeButton = [&](const char* name) {
        Node* node = Node::Create(name, nullptr, &RectTransform::StaticType());
        auto* source = node->AddComponent<AudioSource>();
        source->clip = FileClip(temp, name, 0.2f);
        return node->AddComponent<Button>();
    };
    // Collects the clip names of the requests the manager holds. A multiset keeps duplicates, so a
    // tap that sounded twice would show.
    auto live = [&] {
        std::multiset<std::string> clips;
        for (auto& [h, requests] : manager->hookRequests)
            for (auto& r : requests) clips.insert(r->usedAudioSource()->clip->name());
        return clips;
    };
    using Clips = std::multiset<std::string>;
    Button* outer = makeButton("tap");
    Button* inner = makeButton("toggle");
    manager->hooks->windowInSound._clip = FileClip(temp, "window", 0.2f);
    // Captured by reference in the listener, so one listener serves the four cases and the loop
    // switches between them.
    enum { None, Own, Window, Nested } handler = None;
    outer->onClick.AddListener(Delegate<void()>::Unowned([&] {
        if (handler == Own) manager->PlayAudioHook(&hook);
        if (handler == Window) manager->PlayAudioHook(&manager->hooks->windowInSound);
        if (handler == Nested) inner->Press();
    }));
    const std::pair<decltype(handler), Clips> cases[] = {
        {None, {"tap"}}, {Own, {"one"}}, {Window, {"window", "tap"}}, {Nested, {"toggle"}}};
    for (auto& [which, heard] : cases) {
        handler = which;
        outer->Press();
        // Read before any Step, so the sounds have to be requested within Press itself.
        EXPECT_EQ(live(), heard) << which;
        manager->StopAllAudio(false);
        Step(0.1f);
    }
}

TEST(CoreAudioHooksTest, LiveHooksNeedAReducedClip) {
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    auto hooks = DataAsset::Load<KivoCoreAudioHooks>("audio/KivoCoreAudioHooks");
    ASSERT_TRUE(hooks);
    EXPECT_TRUE(hooks->defaultButtonTapSound._clip);
    // A hook may be left without a clip, but one that has a clip needs the reduced one too. The
    // name in the message tells which entry to mend.
    for (auto& [name, hook] : hooks->AllHooks())
        if (hook->_clip) EXPECT_TRUE(hook->_reducedAudioClip) << name;

    TempFolder temp;
    std::ofstream(temp / "bad.xml")
        << R"(<KivoCoreAudioHooks><errorSound _clip="sounds/kit/tap"/></KivoCoreAudioHooks>)";
    // The build folder stays as the second root for the clip that the XML names. One faulty hook
    // is enough to have the whole asset refused.
    Resources::SetRoots({temp.path().string(), SourcePath("build/content").string()});
    ExpectErrors e("errorSound has a clip but no _reducedAudioClip");
    EXPECT_FALSE(DataAsset::Load<KivoCoreAudioHooks>("bad"));
    Resources::SetRoots({"content", "build/content"});
}

}  // namespace
