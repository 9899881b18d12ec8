/*
 * Tests when an app update is offered, put off and dropped. ShouldShow compares the installed
 * version with the offered one and takes note of a new offer; OnLater counts a refusal and
 * schedules the next prompt, and OnUpdate ends the offer. The order matters, because the answers
 * of OnLater and OnUpdate apply to the offer that ShouldShow last noted.
 */
#include "../CoreTestSupport.h"

#include "core/prompts/KivoUpdateAppPrompt.h"
#include "core/storage/KivoDictionaryStorage.h"

namespace {

class UpdateAppPromptTest : public CoreTest {
  protected:
    using V = KivoUpdateAppPrompt::Version;
    // Sets a moment in May 2024 with a zero offset, so local midnight and UTC midnight coincide.
    void At(int day, int hour, int minute) {
        clock_->SetUtcOffset(TimeSpan());
        clock_->SetUtcNow(DateTime(2024, 5, day, hour, minute, 0, DateTimeKind::Utc));
    }
    KivoUpdateAppPrompt prompt;
};

TEST_F(UpdateAppPromptTest, AnOfferIsPromptedThreeTimesOnceADayAndANewerOneStartsOver) {
    // Ten minutes before midnight shows that the wait runs to the next calendar day and not for 24
    // hours.
    At(1, 23, 50);
    EXPECT_TRUE(prompt.ShouldShow({120, 0}, {121, 0})) << "a new offer shows at once";
    prompt.OnLater();
    EXPECT_FALSE(prompt.ShouldShow({120, 0}, {121, 0}));
    At(2, 0, 0);
    EXPECT_TRUE(prompt.ShouldShow({120, 0}, {121, 0})) << "from the next midnight";
    prompt.OnLater();
    At(3, 9, 0);
    EXPECT_TRUE(prompt.ShouldShow({120, 0}, {121, 0}));
    prompt.OnLater();
    At(20, 9, 0);
    EXPECT_FALSE(prompt.ShouldShow({120, 0}, {121, 0})) << "three Laters end it for this version";
    // A newer version resets the count from 3 to 0 and shows at once, without waiting for a
    // scheduled time.
    EXPECT_TRUE(prompt.ShouldShow({120, 0}, {122, 0}));
    EXPECT_EQ(prompt.timesPrompted, 0);
}

TEST_F(UpdateAppPromptTest, UpdateEndsItAndNoOfferOrAnInstalledOneNeverPrompts) {
    At(1, 12, 0);
    EXPECT_FALSE(prompt.ShouldShow({120, 0}, {0, 0}));
    // The parentheses keep the macro from splitting the braces at their comma.
    EXPECT_EQ(KivoUpdateAppPrompt::GetUpdateVersion(), (V{0, 0})) << "no offer without the ad parameters";
    // The state is set by hand to show that an offer equal to the installed version changes
    // nothing.
    prompt.timesPrompted = 1;
    prompt.currentUpdatePromptVersion = {119, 0};
    EXPECT_FALSE(prompt.ShouldShow({120, 0}, {120, 0}));
    EXPECT_EQ(prompt.timesPrompted, 1) << "counters stay as they are";
    EXPECT_EQ(prompt.currentUpdatePromptVersion, (V{119, 0}));

    EXPECT_TRUE(prompt.ShouldShow({120, 0}, {121, 0}));
    // One OnUpdate is enough, where Later takes three calls.
    prompt.OnUpdate();
    EXPECT_FALSE(prompt.ShouldShow({120, 0}, {121, 0}));
}

TEST_F(UpdateAppPromptTest, StateSurvivesSaveAndADamagedVersionReadsAsNone) {
    At(1, 12, 0);
    // Called for its effect: it records 121.0 as the current offer, which OnLater then counts.
    prompt.ShouldShow({120, 0}, {121, 0});
    prompt.OnLater();
    KivoDictionaryStorage store;
    prompt.SaveMyData(store);
    EXPECT_EQ(store.GetString("UpdatePromptVersionNumber", ""), "121.0");
    KivoUpdateAppPrompt next;
    next.LoadMyData(store);
    EXPECT_EQ(next.currentUpdatePromptVersion, (V{121, 0}));
    EXPECT_EQ(next.timesPrompted, 1);
    EXPECT_EQ(next.scheduledTime, prompt.scheduledTime);

    for (const char* bad : {"", "121", "a.b", "1.2.3", "-1.0"}) EXPECT_FALSE(V::Parse(bad)) << bad;
    // The object already holds 121.0 from the earlier load, so reading 0.0 proves that damaged
    // text resets the version and does not leave the old one.
    store.SetString("UpdatePromptVersionNumber", "garbage");
    next.LoadMyData(store);
    EXPECT_EQ(next.currentUpdatePromptVersion, (V{0, 0}));
}

}  // namespace
