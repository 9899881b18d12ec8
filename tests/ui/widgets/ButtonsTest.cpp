/*
 * Checks clicks, long presses, colour transitions and tap areas of the button widgets. Most tests
 * send Press and Release at a screen point, so the event has to find the button first; the exit
 * and press/release cases call the handlers directly. Long presses have two stages, a hold and
 * then a lock-out, and a release during the lock-out does not click. Both stages are stepped
 * through Hold, which makes the results independent of real time.
 */
#include "WidgetTestKit.h"
#include "core/timers/KivoTimerBase.h"
#include "engine/ui/Image.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "ui/widgets/buttons/KivoButtonVisualDisable.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "ui/widgets/buttons/KivoTouchable.h"

namespace {
class ButtonsTest : public WidgetTest {
  protected:
    template <class B>
    B* Make() {
        RectTransform* rt = Rt("Button", nullptr, {200, 100});
        rt->node().AddComponent<Image>();
        auto* b = rt->node().AddComponent<B>();
        b->onClick.AddListener(Delegate<void()>::Unowned([this] { ++clicks; }));
        b->onLongPress.AddListener(Delegate<void()>::Unowned([this] { ++longPresses; }));
        Frame();
        return b;
    }
    // Timers run on real time through the timer manager; here they are stepped by hand.
    template <class B>
    void Hold(B* b, float seconds) {
        // The field holds the hold countdown first and the lock-out countdown after the long press
        // fires, so one helper steps both. It is null once a short press is released, and stepping
        // then does nothing.
        if (b->timer) b->timer->DoUpdate(KivoTimeVals(seconds, seconds));
    }
    int clicks = 0, longPresses = 0;
};

TEST_F(ButtonsTest, LongPressButtonFiresOnceAndSwallowsTheReleaseDuringItsLockOut) {
    auto* b = Make<KivoLongPressButton>();
    Press({400, 300});
    // The hold ends somewhere between 0.5 s, which the short-press test shows is too little, and
    // this 0.76 s.
    Hold(b, 0.76f);
    EXPECT_EQ(longPresses, 1);
    EXPECT_TRUE(b->timedOut);
    Hold(b, 0.05f);  // still locked out: the release does not click
    Release({400, 300});
    EXPECT_EQ(clicks, 0);
    // The lock-out has now run 0.05 + 0.06 = 0.11 s in all, which is enough to end it.
    Hold(b, 0.06f);
    EXPECT_FALSE(b->timedOut);
    EXPECT_EQ(longPresses, 1);

    // A release after the lock-out clicks too.
    Press({400, 300});
    // The first step ends the hold and the second ends the lock-out, so the finger is still down
    // when the button is ready again. The single click counted below is this release; the earlier
    // one was swallowed.
    Hold(b, 0.8f);
    Hold(b, 0.2f);
    Release({400, 300});
    EXPECT_EQ(longPresses, 2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonsTest, ShortPressOnlyClicksAndStopsTheCountdown) {
    auto* b = Make<KivoLongPressButton>();
    Press({400, 300});
    Hold(b, 0.5f);
    // The button drops its timer on release, so a second reference is kept to see that the
    // countdown was stopped and not just forgotten.
    Shared<KivoCountdownTimer> pending = b->timer;
    Release({400, 300});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->timer);
    EXPECT_EQ(pending->currentState(), KivoTimerBase::States::Stop);
    EXPECT_EQ(longPresses, 0);
}

TEST_F(ButtonsTest, TmpLongPressLocksOutForTheLongPressTimeAndIgnoresStillExits) {
    auto* b = Make<KivoLongPressTMPButton>();
    Press({400, 300});
    PointerEvent still;
    b->OnPointerExit(still);  // a leave without motion keeps the countdown
    ASSERT_TRUE(b->timer);
    Hold(b, 0.76f);
    EXPECT_EQ(longPresses, 1);
    // The lock-out is much longer on this type: 0.5 s is not enough, while 0.5 + 0.3 = 0.8 s is.
    Hold(b, 0.5f);
    EXPECT_TRUE(b->timedOut);
    Release({400, 300});
    EXPECT_EQ(clicks, 0);
    Hold(b, 0.3f);
    EXPECT_FALSE(b->timedOut);

    Press({400, 300});
    PointerEvent moved;
    // Any real movement marks this as the pointer leaving, and that cancels the countdown.
    moved.delta = {3, 0};
    b->OnPointerExit(moved);
    EXPECT_FALSE(b->timer);
}

TEST_F(ButtonsTest, PressReleaseRaisesOneReleaseForUpThenExit) {
    RectTransform* rt = Rt("Button", nullptr, {200, 100});
    rt->node().AddComponent<Image>();
    auto* b = rt->node().AddComponent<KivoPressReleaseTMPButton>();
    int presses = 0, releases = 0;
    b->onPress.AddListener(Delegate<void()>::Unowned([&] { ++presses; }));
    b->onRelease.AddListener(Delegate<void()>::Unowned([&] { ++releases; }));
    Frame();
    PointerEvent e;
    b->OnPointerDown(e);
    b->OnPointerUp(e);
    // Up and exit both end a press. The second of them finds nothing held, so it must not raise
    // another release.
    b->OnPointerExit(e);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
}

TEST_F(ButtonsTest, ExtraTargetsFollowStatesUnlessMissingOrInactive) {
    RectTransform* rt = Rt("Button", nullptr, {200, 100});
    rt->node().AddComponent<Image>();
    auto* b = rt->node().AddComponent<KivoTMPButton>();
    auto* icon = Rt("Icon", &rt->node())->node().AddComponent<Image>();
    auto* hidden = Rt("Hidden", &rt->node())->node().AddComponent<Image>();
    hidden->node().SetActive(false);
    KivoTMPButton::TransitionTarget t;
    // The default colours are checked before the target is changed.
    EXPECT_NEAR(t.colors.pressedColor.r, 200 / 255.0f, 1e-6f);
    EXPECT_NEAR(t.colors.disabledColor.a, 128 / 255.0f, 1e-6f);
    t.graphic = icon;
    t.colors.pressedColor = Color(1, 0, 0, 1);
    // The multiplier scales alpha too: pressed red (1, 0, 0, 1) becomes (0.5, 0, 0, 0.5).
    t.colors.colorMultiplier = 0.5f;
    // Without a fade the tint is in place as soon as the state changes, so it can be read right
    // after Press.
    t.colors.fadeDuration = 0;
    b->additionalTransitionTargets.push_back(t);
    // The list has its own copy of the first target, so the same settings can be reused for
    // another graphic.
    t.graphic = hidden;
    b->additionalTransitionTargets.push_back(t);
    // This target has no graphic, and a state change has to pass over it.
    b->additionalTransitionTargets.push_back(KivoTMPButton::TransitionTarget{});
    Frame();

    Press({400, 300});
    EXPECT_NEAR(icon->tint().r, 0.5f, 1e-4f);
    EXPECT_NEAR(icon->tint().g, 0, 1e-4f);
    EXPECT_NEAR(icon->tint().a, 0.5f, 1e-4f);
    // The pressed colour has no green, so a green of 1 shows that the inactive image was left
    // alone.
    EXPECT_NEAR(hidden->tint().g, 1, 1e-4f);
    // This overrides the pressed look while the pointer is still down. Green goes back to 1 x 0.5
    // = 0.5.
    b->SetButtonColorToNormalButtonColor();
    EXPECT_NEAR(icon->tint().g, 0.5f, 1e-4f);
    Release({400, 300});
}

TEST_F(ButtonsTest, VisualDisableSavesOnceAndRestoresTheFirstColours) {
    RectTransform* rt = Rt("Button", nullptr, {200, 100});
    rt->node().AddComponent<Image>();
    auto* b = rt->node().AddComponent<KivoButton>();
    b->onClick.AddListener(Delegate<void()>::Unowned([this] { ++clicks; }));
    auto* d = rt->node().AddComponent<KivoButtonVisualDisable>();
    d->setTargetButton(b);
    Color normal = b->colors.normalColor, disabled = b->colors.disabledColor;
    d->setShowDisabled(true);
    // Changing the colour between the two calls makes a repeated save or a repeated apply visible.
    // A second save would also store the disabled colour as the normal one and lose the original.
    b->colors.disabledColor = Color(0, 0, 1, 1);
    d->setShowDisabled(true);  // already shown disabled: nothing saved again
    EXPECT_EQ(d->buttonNormal, normal);
    EXPECT_EQ(b->colors.normalColor, disabled);
    EXPECT_EQ(b->colors.pressedColor, disabled);
    Frame();
    Press({400, 300});
    Release({400, 300});
    EXPECT_EQ(clicks, 1);  // still clickable
    d->setShowDisabled(false);
    EXPECT_EQ(b->colors.normalColor, normal);
    // Restoring brings back the normal colour but keeps the disabled colour that was set in the
    // meantime.
    EXPECT_EQ(b->colors.disabledColor, Color(0, 0, 1, 1));
}

TEST_F(ButtonsTest, TouchableTakesTapsForTheButtonItSitsOn) {
    RectTransform* rt = Rt("Button", nullptr, {200, 100});
    // The node has no Image, so the touchable is what the pointer hits.
    rt->node().AddComponent<KivoTouchable>();
    auto* b = rt->node().AddComponent<Button>();
    b->onClick.AddListener(Delegate<void()>::Unowned([this] { ++clicks; }));
    Frame();
    Press({400, 300});
    Release({400, 300});
    EXPECT_EQ(clicks, 1);
}
}  // namespace
