/*
 * Drives the static `Input` as a window would: events are fed in, a frame begins, and the state
 * for that frame is read back. Fed events show up once `Frame` has run, and a press and release
 * fed together are spread over two frames so that polling code sees both. Most tests therefore
 * turn on how many frames run between a feed and a check. `Input` is shared by the whole process,
 * so the fixture resets it on both sides of each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/Input.h"

namespace {
class InputFixture : public ::testing::Test {
  protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    // Seconds, moved on by a sixtieth each frame. gtest builds a new fixture for each test, so the
    // clock starts from 0 along with the reset input.
    double now = 0;
    void Frame() {
        now += 1.0 / 60;
        Input::BeginFrame(now);
    }
    static TouchPhase Phase(int i = 0) { return Input::GetTouch(i).phase; }
};
}  // namespace

TEST_F(InputFixture, AQuickClickIsSeenDownThenUp) {
    Input::FeedMouseButton(0, true, {10, 20});
    Input::FeedMouseButton(0, false, {12, 20});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Phase(), TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The release was fed before the first frame but held over to this one, and it brings its own
    // position: x is 12, not the 10 of the press.
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Phase(), TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(12, 20));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    // An ended touch is gone one frame later, so an index must be checked against touchCount
    // first.
    EXPECT_THROW(Input::GetTouch(0), ArgumentOutOfRangeException);
}

TEST_F(InputFixture, MovesAccumulateAndTapsCount) {
    Input::FeedTouch(0, TouchPhase::Began, {0, 0});
    Frame();
    // With nothing fed, a finger that is down goes from Began to Stationary.
    Frame();
    EXPECT_EQ(Phase(), TouchPhase::Stationary);
    Input::FeedTouch(0, TouchPhase::Moved, {3, 0});
    Input::FeedTouch(0, TouchPhase::Moved, {5, 4});
    Frame();
    EXPECT_EQ(Phase(), TouchPhase::Moved);
    // The delta runs from the last frame's position, (0, 0) to (5, 4); the last move alone would
    // give (2, 4).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 4));
    Input::FeedTouch(0, TouchPhase::Ended, {5, 4});
    Frame();
    // One frame after the release and one unit from it, near enough in time and place to count as
    // the same run of taps.
    Input::FeedTouch(0, TouchPhase::Began, {6, 4});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2) << "a second tap soon after, close by";
}

TEST_F(InputFixture, SingleTouchModeIgnoresOtherFingers) {
    Input::setMultiTouchEnabled(false);
    Input::FeedTouch(1, TouchPhase::Began, {0, 0});
    Input::FeedTouch(2, TouchPhase::Began, {50, 50});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    Input::setMultiTouchEnabled(true);
    // Finger 2's first press was ignored, so it is pressed again; with finger 1 still down that
    // makes two.
    Input::FeedTouch(2, TouchPhase::Began, {50, 50});
    Frame();
    EXPECT_EQ(Input::touchCount(), 2);
}

TEST_F(InputFixture, KeysTextAndBack) {
    Input::FeedKey(KeyCode::Escape, true);
    Input::FeedKey(KeyCode::Escape, false);
    Input::FeedText("hé");
    Frame();
    EXPECT_TRUE(Input::backPressed());
    // Pressed and released before the frame, the key still reads as held for this one, and its
    // release comes with the next.
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_EQ(Input::inputString(), "hé");
    Frame();
    EXPECT_FALSE(Input::backPressed());
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_TRUE(Input::inputString().empty());
    Input::FeedWheel({0, 2});
    Frame();
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));
    Frame();
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
}

TEST_F(InputFixture, SwitchedOffCancelsAndReportsNothing) {
    Input::FeedMouseButton(0, true, {1, 1});
    Input::FeedKey(KeyCode::Space, true);
    Frame();
    Input::setEnabled(false);
    // This release comes after the switch-off, so the touch still ends as Canceled rather than
    // Ended, and stays listed for one frame to let readers see it.
    Input::FeedMouseButton(0, false, {1, 1});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Phase(), TouchPhase::Canceled);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    Input::FeedMouseButton(0, true, {1, 1});
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(InputFixture, KeysAndTextOfOneFrameKeepTheirOrder) {
    // Typed faster than frames: text, a key pressed twice, a repeat, more text.
    Input::FeedText("ab");
    Input::FeedKey(KeyCode::Backspace, true);
    Input::FeedKey(KeyCode::Backspace, false);
    Input::FeedKey(KeyCode::Backspace, true);
    Input::FeedKey(KeyCode::Backspace, true, true);
    Input::FeedKey(KeyCode::Backspace, false);
    Input::FeedText("c");
    Frame();
    std::vector<std::string> seen;
    for (const KeyTextEvent& e : Input::keyTextEvents())
        seen.push_back(e.key == KeyCode::None ? e.text : std::string(EnumName(e.key)) + (e.repeat ? "+" : ""));
    // Seven events went in and five come out: the two releases are left out, and the plus sign
    // marks the repeat.
    EXPECT_EQ(seen, (std::vector<std::string>{"ab", "Backspace", "Backspace", "Backspace+", "c"}));
    // The key's own state still sees one press a frame; the list never repeats a press.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Backspace));
    Frame();
    EXPECT_TRUE(Input::keyTextEvents().empty());
    // Further frames let the held-over presses and releases play out in the key's state, without
    // any of them entering the list again.
    Frame();
    Frame();
    EXPECT_TRUE(Input::keyTextEvents().empty());
    EXPECT_FALSE(Input::GetKey(KeyCode::Backspace));
}

TEST_F(InputFixture, AHeldKeyboardTypesOnlyIntoItsBox) {
    // On the heap so that the test can end the holder's life while it holds the keyboard.
    auto box = std::make_unique<Lifetime>();
    Input::HoldKeyboard(*box);
    Input::FeedText("z");
    Input::FeedKey(KeyCode::Escape, true);
    Frame();
    // The back key and the text reach the box's ordered list, and nothing that polls the keys.
    EXPECT_FALSE(Input::backPressed());
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::inputString().empty());
    ASSERT_EQ(Input::keyTextEvents().size(), 2u);
    EXPECT_EQ(Input::keyTextEvents()[1].key, KeyCode::Escape);
    // Another holder's release leaves the hold; the box's own ends it, and so does its end.
    Lifetime other;
    Input::ReleaseKeyboard(other);
    EXPECT_TRUE(Input::keyboardHeld());
    Input::ReleaseKeyboard(*box);
    // Escape is still down from the feed above, so it is let go first to make the next one a new
    // press.
    Input::FeedKey(KeyCode::Escape, false);
    Input::FeedKey(KeyCode::Escape, true);
    Frame();
    Frame();
    EXPECT_TRUE(Input::backPressed());
    Input::HoldKeyboard(*box);
    box.reset();
    EXPECT_FALSE(Input::keyboardHeld());
    // No frame has run since the check before the second hold: taking and losing a hold leaves the
    // frame's press in place.
    EXPECT_TRUE(Input::backPressed());
}

TEST_F(InputFixture, TypingRightAfterATapWaitsForTheTapsRelease) {
    Input::FeedMouseButton(0, true, {10, 10});
    Input::FeedMouseButton(0, false, {10, 10});
    Input::FeedText("M");
    Input::FeedKey(KeyCode::Backspace, true);
    // Just the press is let through here. The release waits a frame, and the text and key behind
    // it wait too, so a box focused by the tap's release would not miss them.
    Frame();
    EXPECT_EQ(Phase(), TouchPhase::Began);
    EXPECT_TRUE(Input::keyTextEvents().empty()) << "typed after the release, so seen with it";
    EXPECT_TRUE(Input::inputString().empty());
    Frame();
    EXPECT_EQ(Phase(), TouchPhase::Ended);
    ASSERT_EQ(Input::keyTextEvents().size(), 2u);
    EXPECT_EQ(Input::keyTextEvents()[0].text, "M");
    EXPECT_EQ(Input::keyTextEvents()[1].key, KeyCode::Backspace);
    // Backspace adds no character to the string; it is seen in the ordered list alone.
    EXPECT_EQ(Input::inputString(), "M");
}
