/*
 * Tests the two prompts that offer to turn dark mode on at night and off again by day. Each prompt
 * object remembers that it has shown, and that flag is what gets saved. The hour comes from the
 * test's clock, which the tests move with At().
 */
#include "../CoreTestSupport.h"

#include "core/prompts/KivoDarkModePrompt.h"
#include "core/storage/KivoDictionaryStorage.h"

namespace {

class DarkModePromptTest : public CoreTest {
  protected:
    void At(int hour, int minute) { clock_->SetUtcNow(DateTime(2024, 3, 1, hour, minute, 0, DateTimeKind::Utc)); }
};

TEST_F(DarkModePromptTest, NightStartsAtEightAndEndsAtSix) {
    // With no offset from UTC the local hour equals the hour given to At().
    clock_->SetUtcOffset(TimeSpan());
    struct Case {
        int hour, minute;
        bool enable, disable;
    };
    // The minutes on either side of both limits: night includes 20:00 and 5:59, but not 19:59 or
    // 6:00. In every row exactly one of the two prompts is due.
    const Case cases[] = {{19, 59, false, true}, {20, 0, true, false}, {5, 59, true, false}, {6, 0, false, true}};
    for (const Case& c : cases) {
        At(c.hour, c.minute);
        // New objects for each row, because a prompt that has shown once would refuse the next
        // row.
        KivoDarkModePrompt enable;
        EXPECT_EQ(enable.AttemptToShowDarkModeMessageBox(true, true), c.enable) << c.hour << ":" << c.minute;
        EXPECT_EQ(enable.hasShownDarkModePrompt, c.enable) << "the flag is set as the box is built";
        KivoDisableDarkModePrompt disable;
        EXPECT_EQ(disable.AttemptShowDisableDarkModeMessageBox(true, true, true), c.disable)
            << c.hour << ":" << c.minute;
    }
}

TEST_F(DarkModePromptTest, EachPromptShowsOnceAndOnlyWhenItsConditionsHold) {
    clock_->SetUtcOffset(TimeSpan());
    At(22, 0);
    KivoDarkModePrompt enable;
    // The refused attempts do not use up the single showing: the call with both conditions true
    // still succeeds after them.
    EXPECT_FALSE(enable.AttemptToShowDarkModeMessageBox(false, true)) << "no dark mode to offer";
    EXPECT_FALSE(enable.AttemptToShowDarkModeMessageBox(true, false)) << "a new user";
    EXPECT_TRUE(enable.AttemptToShowDarkModeMessageBox(true, true));
    EXPECT_FALSE(enable.AttemptToShowDarkModeMessageBox(true, true));

    // The second prompt is due only by day, so the clock moves to noon before its conditions are
    // tried.
    At(12, 0);
    KivoDisableDarkModePrompt disable;
    EXPECT_FALSE(disable.AttemptShowDisableDarkModeMessageBox(true, false, true)) << "the first prompt never shown";
    EXPECT_FALSE(disable.AttemptShowDisableDarkModeMessageBox(true, true, false)) << "dark mode off";
    EXPECT_TRUE(disable.AttemptShowDisableDarkModeMessageBox(true, true, true));
    EXPECT_FALSE(disable.AttemptShowDisableDarkModeMessageBox(true, true, true));

    KivoDictionaryStorage store;
    // Both prompts save into one store, and each must still find its own flag there.
    enable.SaveMyData(store);
    disable.SaveMyData(store);
    KivoDarkModePrompt enableAgain;
    KivoDisableDarkModePrompt disableAgain;
    enableAgain.LoadMyData(store);
    disableAgain.LoadMyData(store);
    EXPECT_TRUE(enableAgain.hasShownDarkModePrompt);
    EXPECT_TRUE(disableAgain.hasShownDisableDarkModePrompt);
}

}  // namespace
