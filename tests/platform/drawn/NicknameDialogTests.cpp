// The desktop's own nickname dialog in a window: one box however often it is asked for, answering
// only the latest ask and only once, and ending the ask when it goes without an answer.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/host/EngineLoop.h"
#include "engine/input/Input.h"
#include "engine/net/MainThread.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/controls/InputField.h"
#include "platform/DesktopNicknameDialog.h"
#include "support/SharedHost.h"

namespace {

// The dialog runs in the real engine loop, with typed text and keys fed in by hand and frames
// ticked between the steps. Callbacks made by Heard append to one list, so a test sees which ask
// was answered, with what, and how many times. The last box may still be open when a test ends, so
// TearDown clears the scene and ticks once more before it resets the input.
class NicknameDialogTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    void SetUp() override {
        MainThread::SetMainThread();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(540, 960);
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        // This frame runs while heard still exists: a callback holds the fixture's pointer and may
        // yet be called for a box left open.
        EngineLoop::instance().Tick(1.0 / 60);
        Input::Reset();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) EngineLoop::instance().Tick(1.0 / 60);
    }
    // The name is copied into the callback, which outlives this call. No text is recorded as
    // "cancelled", so an ask named "ask" gives "ask:cancelled".
    DesktopNicknameDialog::Answer Heard(std::string who) {
        return [this, who](std::optional<std::string> entered) {
            heard.push_back(who + ":" + (entered ? *entered : std::string("cancelled")));
        };
    }
    std::vector<std::string> heard;
};

TEST_F(NicknameDialogTest, ASecondAskShowsItsTextsInTheSameBoxAndOnlyItIsAnswered) {
    ASSERT_TRUE(DesktopNicknameDialog::Open({"Your name", "For the boards", "Enter a nickname", "Cancel", "OK", ""},
                                            Heard("first")));
    Ref<DesktopNicknameDialog> box = DesktopNicknameDialog::Current();
    ASSERT_TRUE(box);
    Frames(2);
    ASSERT_TRUE(
        DesktopNicknameDialog::Open({"Online name", "For online play", "", "No", "Yes", "Bo"}, Heard("second")));
    EXPECT_EQ(DesktopNicknameDialog::Current().get(), box.get());
    EXPECT_EQ(box->titleLabel->text(), "Online name");
    EXPECT_EQ(box->okLabel->text(), "Yes");
    EXPECT_EQ(box->field->text(), "Bo");
    EXPECT_TRUE(Input::keyboardHeld());

    // Typed and confirmed in one frame: the text goes in first.
    Input::FeedText("b");
    // The field already holds "Bo", so the "b" makes "Bob" before Return confirms it.
    Input::FeedKey(KeyCode::Return, true);
    Frames(2);
    // The first ask is missing altogether: being replaced does not report it even as cancelled.
    EXPECT_EQ(heard, (std::vector<std::string>{"second:Bob"}));
    EXPECT_FALSE(DesktopNicknameDialog::Current());
    EXPECT_FALSE(Input::keyboardHeld());
    // With the test's own reference dropped, two more frames show that the box's going adds no
    // cancel after the answer.
    box = nullptr;
    Frames(2);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(NicknameDialogTest, ABoxGoneWithoutAnAnswerEndsTheAskAsCancelled) {
    ASSERT_TRUE(DesktopNicknameDialog::Open({"Your name", "", "", "Cancel", "OK", "Ann"}, Heard("ask")));
    Frames(1);
    Ref<DesktopNicknameDialog> box = DesktopNicknameDialog::Current();
    ASSERT_TRUE(box);
    // The test still holds its reference, so the cancel has to come from the node's destruction
    // and not from the last reference going.
    Destroy(&box->node());
    Frames(1);
    // The prefilled "Ann" is not taken for an answer.
    EXPECT_EQ(heard, (std::vector<std::string>{"ask:cancelled"}));
    EXPECT_FALSE(Input::keyboardHeld());
    // A new ask opens a fresh box.
    ASSERT_TRUE(DesktopNicknameDialog::Open({"Your name", "", "", "Cancel", "OK", ""}, Heard("again")));
    EXPECT_TRUE(DesktopNicknameDialog::Current());
}

}  // namespace
