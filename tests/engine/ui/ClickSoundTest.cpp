// A control sounds the source on its own node when a click is accepted, and only then.
#include <string>
#include <vector>

#include "UiTestKit.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ClickSound.h"
#include "engine/ui/controls/Toggle.h"

namespace {
class ClickSoundTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        AudioMixer::Reset();
    }
    void TearDown() override {
        ClickSound::SetRoute({});
        UiTest::TearDown();
        AudioMixer::Reset();
    }
    template <class Control>
    Control* Make(const char* clip) {
        RectTransform* rt = Rt("control", nullptr, {200, 100});
        rt->node().AddComponent<Image>();
        auto* control = rt->node().AddComponent<Control>();
        auto* source = rt->node().AddComponent<AudioSource>();
        source->clip = AudioClip::Create(clip, std::vector<int16_t>(4000), 1, 8000);
        Frame();
        AudioMixer::TakeStarted();
        return control;
    }
    static std::vector<std::string> Started() { return AudioMixer::TakeStarted(); }
    void Press(Vector2 p) {
        Input::FeedMouseButton(0, true, p);
        Frame();
    }
    void Release(Vector2 p) {
        Input::FeedMouseButton(0, false, p);
        Frame();
    }
};

using Clips = std::vector<std::string>;

TEST_F(ClickSoundTest, AButtonSoundsOnlyForAnAcceptedClick) {
    Button* b = Make<Button>("tap");
    Tap({400, 300});
    EXPECT_EQ(Started(), Clips{"tap"});
    // A press dragged off is no click.
    Press({400, 300});
    Release({700, 500});
    EXPECT_EQ(Started(), Clips{});
    b->setInteractable(false);
    Tap({400, 300});
    b->Press();
    EXPECT_EQ(Started(), Clips{});
    b->setInteractable(true);
    b->node().GetComponent<AudioSource>()->mute = true;
    Tap({400, 300});
    EXPECT_EQ(Started(), Clips{});
}

TEST_F(ClickSoundTest, AToggleSoundsWhenTapped) {
    Toggle* t = Make<Toggle>("toggle");
    Tap({400, 300});
    EXPECT_TRUE(t->isOn());
    EXPECT_EQ(Started(), Clips{"toggle"});
    // Set by code, it stays quiet.
    t->setIsOn(false);
    EXPECT_EQ(Started(), Clips{});
}

// A handler that sounds stands in for the control's own sound; one that closes the button's window
// does not silence it, since the app's route plays it; a source that sounds as its node opens is
// not a click's.
TEST_F(ClickSoundTest, OnePressSoundsOnce) {
    Button* b = Make<Button>("tap");
    AudioSource* own = b->node().AddComponent<AudioSource>();  // a second source: the handler's
    own->clip = AudioClip::Create("chime", std::vector<int16_t>(4000), 1, 8000);
    bool handlerSounds = true;
    b->onClick.AddListener(Delegate<void()>::Unowned([&] {
        if (handlerSounds) own->Play();
    }));
    b->Press();
    EXPECT_EQ(Started(), Clips{"chime"});

    std::vector<std::string> routed;
    uint64_t appSounds = 0;
    ClickSound::SetRoute({[&](const Shared<AudioClip>& clip, float, float) { routed.push_back(clip->name()); },
                          [&] { return appSounds; }});
    handlerSounds = false;
    b->onClick.AddListener(Delegate<void()>::Unowned([&] { b->node().SetActive(false); }));
    b->Press();
    EXPECT_EQ(routed, Clips{"tap"});
    b->node().SetActive(true);
    b->onClick.AddListener(Delegate<void()>::Unowned([&] { ++appSounds; }));
    b->Press();
    EXPECT_EQ(routed, Clips{"tap"});

    b->onClick.RemoveAllListeners();
    b->node().GetComponent<AudioSource>()->playOnEnable = true;
    b->Press();
    EXPECT_EQ(routed, Clips{"tap"});
}
}  // namespace
