/*
 * Drives long-press and press/release buttons with hand-made pointer events and hand-stepped
 * timers, in states where a press must not act or must be cut short. The long-press checks are
 * templates run on both KivoLongPressButton and KivoLongPressTMPButton, so the two types are held
 * to the same behaviour. They share the fixture's longPresses counter, which has to be 0 when a
 * check starts.
 */
#include "WidgetTestKit.h"
#include "core/timers/KivoTimerBase.h"
#include "engine/ui/Image.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

// Long presses and press/release pairs on buttons that are greyed out, hidden mid-hold or
// pressed by a second finger.
namespace {
class ButtonGuardsTest : public WidgetTest {
  protected:
    template <class B>
    B* Make() {
        RectTransform* rt = Rt("Button", nullptr, {200, 100});
        rt->node().AddComponent<Image>();
        auto* b = rt->node().AddComponent<B>();
        // The listener captures the fixture, so presses from whichever button is made add to the
        // same counter.
        b->onLongPress.AddListener(Delegate<void()>::Unowned([this] { ++longPresses; }));
        Frame();
        return b;
    }
    template <class B>
    void Hold(B* b, float seconds) {
        if (b->timer) b->timer->DoUpdate(KivoTimeVals(seconds, seconds));
    }
    int longPresses = 0;
};

template <class B>
void ExpectNoLongPressWhileNotInteractable(B* b, int& longPresses) {
    b->setInteractable(false);
    PointerEvent e;
    b->OnPointerDown(e);
    // Either outcome is accepted here: no timer was made, or one was made and runs out without
    // effect.
    if (b->timer) b->timer->DoUpdate(KivoTimeVals(1, 1));
    EXPECT_EQ(longPresses, 0);
    EXPECT_FALSE(b->timedOut);

    // Greyed out during the hold: the countdown runs out without acting.
    b->setInteractable(true);
    b->OnPointerDown(e);
    // In a helper, a failed ASSERT returns from the helper and not from the test that called it,
    // so the next button type is still checked.
    ASSERT_TRUE(b->timer);
    b->setInteractable(false);
    b->timer->DoUpdate(KivoTimeVals(1, 1));
    EXPECT_EQ(longPresses, 0);
    EXPECT_FALSE(b->timedOut);
}

TEST_F(ButtonGuardsTest, GreyedOutLongPressButtonsNeverLongPress) {
    ExpectNoLongPressWhileNotInteractable(Make<KivoLongPressButton>(), longPresses);
    ExpectNoLongPressWhileNotInteractable(Make<KivoLongPressTMPButton>(), longPresses);
}

template <class B>
void ExpectHidingStopsTheLongPress(B* b, int& longPresses) {
    PointerEvent e;
    b->OnPointerDown(e);
    // The extra shared reference keeps the countdown alive after the button lets go of it, so its
    // final state can still be read.
    Shared<KivoCountdownTimer> pending = b->timer;
    ASSERT_TRUE(pending);
    b->node().SetActive(false);
    EXPECT_EQ(pending->currentState(), KivoTimerBase::States::Stop);
    EXPECT_EQ(longPresses, 0);

    // Hidden during the lock-out: shown again, it takes presses at once.
    b->node().SetActive(true);
    b->OnPointerDown(e);
    // One second is enough to end the hold. It raises one long press and starts the lock-out,
    // which is still running when the button is hidden below.
    b->timer->DoUpdate(KivoTimeVals(1, 1));
    EXPECT_EQ(longPresses, 1);
    EXPECT_TRUE(b->timedOut);
    b->node().SetActive(false);
    b->node().SetActive(true);
    EXPECT_FALSE(b->timedOut);
    b->OnPointerDown(e);
    // A timer on the button shows that the press was accepted.
    EXPECT_TRUE(b->timer);
}

TEST_F(ButtonGuardsTest, HidingALongPressButtonStopsItsCountdowns) {
    ExpectHidingStopsTheLongPress(Make<KivoLongPressButton>(), longPresses);
    // The first check leaves the counter at 1, and the second begins by expecting 0.
    longPresses = 0;
    ExpectHidingStopsTheLongPress(Make<KivoLongPressTMPButton>(), longPresses);
}

TEST_F(ButtonGuardsTest, PressReleasePairsStayBalanced) {
    RectTransform* rt = Rt("Button", nullptr, {200, 100});
    rt->node().AddComponent<Image>();
    auto* b = rt->node().AddComponent<KivoPressReleaseTMPButton>();
    int presses = 0, releases = 0;
    b->onPress.AddListener(Delegate<void()>::Unowned([&] { ++presses; }));
    b->onRelease.AddListener(Delegate<void()>::Unowned([&] { ++releases; }));
    Frame();
    PointerEvent e;

    // Two fingers down, one lifted: one press, one release.
    b->OnPointerDown(e);
    PointerEvent second;
    // A different id makes this a second finger and not a repeat of the first press.
    second.pointerId = 1;
    b->OnPointerDown(second);
    // The release comes when the first finger lifts, although the second is still down.
    b->OnPointerUp(e);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);

    // Hidden while held: released then, and pressable again once shown.
    b->OnPointerDown(e);
    b->node().SetActive(false);
    EXPECT_EQ(releases, 2);
    b->node().SetActive(true);
    b->OnPointerDown(e);
    // The three presses are the two-finger one, the one cut short by hiding, and the one after
    // showing. The release below brings the releases to 3 as well.
    EXPECT_EQ(presses, 3);
    b->OnPointerUp(e);

    // A greyed-out button raises neither.
    b->setInteractable(false);
    b->OnPointerDown(e);
    b->OnPointerUp(e);
    EXPECT_EQ(presses, 3);
    EXPECT_EQ(releases, 3);
}
}  // namespace
