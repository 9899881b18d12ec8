/*
 * Tests when the rating prompt is due, counted in days from a start date, and how that state is
 * saved. Show() both answers whether a prompt is due and records it, so the order of the calls
 * decides the later answers. ShouldShowNow() is used where only the answer is wanted. The last
 * test asks whether the device offers the store's own review service.
 */
#include "../CoreTestSupport.h"

#include "core/prompts/KivoAppRater.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/time/KivoDateTime.h"
#include "platform/DesktopPlugins.h"
#include "platform/JavaBridge.h"

namespace {

class AppRaterTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Prompts on days 3, 7 and 14, with 365 days from the last prompt to a new cycle. Reset
        // then makes start day 0.
        rater.SetupWithListOfPromptDays(3, 365, {3, 7, 14});
        rater.Reset(start);
    }
    DateTime Day(double d) const { return start.AddDays(d); }
    /// Which of the given days are due, showing the prompt on each due day as the app would.
    std::vector<int> DueDays(int from, int to) {
        // Both ends are included. Each due day is recorded as shown, so a second scan of the same
        // days would not give the same list.
        std::vector<int> due;
        for (int d = from; d <= to; ++d)
            if (rater.Show(Day(d))) due.push_back(d);
        return due;
    }
    const DateTime start = DateTime(2024, 1, 1, 9, 0, 0, DateTimeKind::Local);
    KivoAppRater rater;
};

TEST_F(AppRaterTest, PromptsFollowThePromptDays) {
    EXPECT_EQ(DueDays(0, 30), (std::vector<int>{3, 7, 14}));
    EXPECT_EQ(rater.numPromptsShown, 3) << "counted without a game manager, with nothing shown";
}

TEST_F(AppRaterTest, ALateFirstPromptIsDueAtOnceAndTheNextDayStillCounts) {
    // Day 10 is past both 3 and 7, yet one showing settles both. Only day 14 is left for the scan
    // that follows.
    EXPECT_TRUE(rater.Show(Day(10)));
    EXPECT_EQ(DueDays(11, 20), std::vector<int>{14});
}

TEST_F(AppRaterTest, AfterTheLastPromptANewCycleStartsAYearLater) {
    EXPECT_EQ(DueDays(0, 14), (std::vector<int>{3, 7, 14}));
    EXPECT_FALSE(rater.Show(Day(200)));
    // The last prompt fell on day 14, so the new cycle begins on day 379. The call on that day
    // returns false but moves startDateTime, and the prompt days count from there.
    const DateTime restart = Day(14 + 365);
    EXPECT_FALSE(rater.Show(restart)) << "the new cycle starts on its day 0";
    EXPECT_EQ(rater.startDateTime, restart);
    EXPECT_FALSE(rater.Show(restart.AddDays(2)));
    EXPECT_TRUE(rater.Show(restart.AddDays(3)));
}

TEST_F(AppRaterTest, StoppedOrBlockedListsAreNeverDue) {
    rater.SetupWithListOfPromptDays(3, 365, {3, 7, -1});
    EXPECT_TRUE(DueDays(0, 60).empty()) << "scanned from the end, the -1 entry decides every day";
    for (bool* flag : {&rater.rated, &rater.dontShowAgain}) {
        rater.SetupWithListOfPromptDays(3, 365, {3, 7, 14});
        rater.Reset(start);
        *flag = true;
        // Day 3 would be due without the flag, so the flag alone is what blocks it.
        EXPECT_FALSE(rater.ShouldShowNow(Day(3)));
    }
}

TEST_F(AppRaterTest, StateSurvivesSaveAndLoad) {
    rater.Show(Day(3));
    rater.dontShowAgain = true;
    KivoDictionaryStorage store;
    rater.SaveMyData(store);
    KivoAppRater next;
    next.LoadMyData(store);
    EXPECT_EQ(next.startDateTime, start);
    EXPECT_EQ(next.numPromptsShown, 1);
    EXPECT_EQ(next.lastPromptShownDateTime, Day(3));
    EXPECT_TRUE(next.dontShowAgain);
    EXPECT_FALSE(next.rated);

    KivoDictionaryStorage empty;
    KivoAppRater fresh;
    // With nothing saved, the last prompt keeps the default date and the days start counting from
    // now.
    fresh.LoadMyData(empty);
    EXPECT_EQ(fresh.lastPromptShownDateTime, DateTime());
    EXPECT_EQ(fresh.startDateTime, KivoDateTime::Now());
}

TEST_F(AppRaterTest, TheDefaultBoxNamesTheGameAndItsPicture) {
    EXPECT_EQ(rater.messageBoxConfig.imageName, "Message Box Images/Img_Popup_Icon_ThumbsUp_");
    EXPECT_NE(rater.messageBoxConfig.mainText.find("Game"), std::string::npos) << rater.messageBoxConfig.mainText;
    EXPECT_TRUE(rater.messageBoxConfig.hasDontRemindCheckBox);
    EXPECT_EQ(rater.messageBoxConfig.noButtonText, "Later");
}

TEST_F(AppRaterTest, TheStoresReviewIsAskedForOnlyWhereTheDeviceHasIt) {
    DesktopPlugins::Install();
    EXPECT_FALSE(rater.IsGoogleReviewsSupported()) << "the desktop has no review service";
    // Support is looked up by class name on each call: the answer changes once the class is
    // registered, although it was false a moment ago.
    JavaBridge::RegisterClass(MakeShared<JavaClass>(KivoAppRater::REVIEW_MANAGER_CLASS));
    EXPECT_TRUE(rater.IsGoogleReviewsSupported());
    // The parameter overrules the device, so the service counts as unsupported even with its class
    // present.
    rater.isGoogleReviewsEnabledByAdParams = false;
    EXPECT_FALSE(rater.IsGoogleReviewsSupported());
}

}  // namespace
