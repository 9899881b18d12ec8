// The streak's end-of-game screen and reminders prompt from their real templates: the number
// rising, today ticked, the gift box and the freeze's flight, every way the screen can end early,
// and the prompt's two versions.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "StreakScreenFixture.h"

#include "core/time/KivoDateTime.h"
#include "core/timers/KivoTimerManager.h"
#include "daily/streak/KivoDailyStreakCalendar.h"
#include "daily/streak/KivoDailyStreakManager.h"
#include "daily/streak/KivoStreakFreezeInventory.h"
#include "daily/streak/ui/KivoDailyStreakAnimationSequence.h"
#include "daily/streak/ui/KivoDailyStreakEndGameController.h"
#include "daily/streak/ui/KivoDailyStreakPromptController.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "support/ui/RecordingAudio.h"
#include "support/ui/TestUIManager.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/audio/KivoCoreAudioHooks.h"

namespace {

// The tests play the streak's end-of-game screen on a hand-set clock and look at it just before
// and just after each delay. WinRunEndingToday first logs a run of wins with the manager, Open
// then builds, configures and shows the screen, and Tick moves its animations on. The `done`
// counter tells how often the screen has reported its end, which must not happen twice for one
// showing. The last two tests leave the screen aside: one drives the animation step by itself, the
// other the reminders prompt.
constexpr int THURSDAY = 4;

}  // namespace

namespace {

class StreakScreensTest : public StreakScreenFixture {
  protected:
    /// A run of `days` days that ends with today's first win, its rewards given.
    void WinRunEndingToday(int days) {
        const DateTime now = clock->UtcNow();
        // Logs the oldest day first, as a streak grows: for 4 days the clock stands at three, two
        // and one days ago, and the last win is logged after it is put back to today. With 1 day
        // the loop is skipped.
        for (int d = days - 1; d >= 1; --d) {
            clock->SetUtcNow(now.AddDays(-d));
            manager->LogDailyWinStreak(KivoDateTime::Now(), true, false);
        }
        clock->SetUtcNow(now);
        manager->LogDailyWinStreak(KivoDateTime::Now(), true, false);
    }
    // Returns null when the template gives no controller. A later call in the same test replaces
    // `screen`, so Shown and Today then look at the new one.
    KivoDailyStreakEndGameController* Open() {
        Node* copy = Instantiate(Template::Load("daily/streak/EndGame"), root);
        screen = copy ? copy->GetComponent<KivoDailyStreakEndGameController>() : nullptr;
        if (!screen) return nullptr;
        const KivoLayout portrait(1, 1, -1, -1), phones(1, -1, -1, -1);
        screen->Init(&portrait, &phones);
        // The completion callback is set before the screen is shown, since showing it starts the
        // step that will call it.
        screen->Configure({screen, [this] { ++done; }});
        screen->ViewWillBeShown();
        return screen;
    }
    KivoDailyStreakEndGameElements* Shown() const { return screen->currentlyDisplayedElement(); }
    // Looks at the fixed index 4, so it is today's cell only while the fixture's clock stands on a
    // Thursday.
    KivoDailyStreakCalendarDay& Today() const { return *Shown()->dailyStreakCalendar->streakDays()[THURSDAY]; }

    KivoDailyStreakEndGameController* screen = nullptr;
    // Adds up over all screens opened in one test; a test that opens several expects a running
    // total.
    int done = 0;
};

}  // namespace

TEST_F(StreakScreensTest, AFirstWinWithoutAFreezeRaisesTheNumberTicksTodayAndEndsWithTheBadgeClip) {
    WinRunEndingToday(4);
    ASSERT_FALSE(manager->pendingFreezeAward);
    ASSERT_NE(Open(), nullptr);
    KivoDailyStreakEndGameElements* shown = Shown();
    // Four days in a row: the number rises from yesterday's 3 to today's 4.
    EXPECT_EQ(shown->previousStreakNumber->text(), "3");
    EXPECT_EQ(shown->newStreakNumber->text(), "4");
    EXPECT_TRUE(manager->HasSeenDailyStreakAnimationsToday()) << "the step runs once a day";
    EXPECT_EQ(shown->GetBadgeAnimationName(), "ani_daily_streak_reward_day");
    // Today's win is already logged, yet the cell starts empty so that the animation has something
    // to tick.
    EXPECT_EQ(Today().currentState(), StreakDayState::Empty);
    EXPECT_TRUE(shown->dailyStreakBodyTextfield->text().empty()) << "the base streak has no end-result text";

    // At 3.15 s the cell is still empty, at 3.35 s it is ticked, and by 4.05 s the step has ended.
    // Changing a delay in the sequence means moving these steps with it.
    Tick(0.35f + 2.8f);
    EXPECT_EQ(Today().currentState(), StreakDayState::Empty) << "the tick waits for its delay";
    Tick(0.2f);
    EXPECT_EQ(Today().currentState(), StreakDayState::Completed);
    EXPECT_EQ(done, 0) << "the badge clip outlasts the tick";
    Tick(0.7f);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(shown->newStreakNumber->color().a, 1.0f);
    // Two more seconds would bring out a second completion from a timer left running.
    Tick(2.0f);
    EXPECT_EQ(done, 1);
}

// A phone keeps an upright and a sideways layout and both play the screen, but its celebration is heard once.
TEST_F(StreakScreensTest, TheCelebrationIsHeardOnceThoughEveryLayoutPlaysTheScreen) {
    // The recorder has to be there, with its hooks, before the screen opens, because the sound is
    // counted before the first Tick.
    auto* audio = Node::Create("Audio")->AddComponent<RecordingAudio>();
    audio->hooks = DataAsset::Load<KivoCoreAudioHooks>("audio/KivoCoreAudioHooks");
    ASSERT_TRUE(audio->hooks);
    WinRunEndingToday(4);
    ASSERT_NE(Open(), nullptr);
    // With a single layout the count of one below would prove nothing.
    ASSERT_GE(screen->GetInstancedLayouts().size(), 2u);
    EXPECT_EQ(audio->Times(audio->hooks->dailyStreakNormalCelebration), 1);
    Tick(6.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(audio->Times(audio->hooks->dailyStreakNormalCelebration), 1);
}

TEST_F(StreakScreensTest, AMilestoneThatEarnsAFreezeOpensTheGiftAndFliesTheFreezeBeforeEnding) {
    WinRunEndingToday(7);
    // Marks the explaining box as already seen, so the step runs to its end without waiting for a
    // click.
    manager->seenFreezePrompt = true;
    ASSERT_TRUE(manager->pendingFreezeAward);
    ASSERT_NE(Open(), nullptr);
    KivoDailyStreakEndGameElements* shown = Shown();
    EXPECT_EQ(shown->GetBadgeAnimationName(), "ani_daily_streak_reward_month");
    // A reward day starts as a gift rather than as an empty cell, and becomes RewardCompleted only
    // at the end.
    EXPECT_EQ(Today().currentState(), StreakDayState::Reward);
    ASSERT_TRUE(shown->ShouldPlayCalendarAwardAnimations());

    // No confetti at 3.3 s, confetti at 4.2 s, the freeze in flight at 4.4 s, and everything over
    // by 6.9 s.
    Tick(0.35f + 2.95f);
    EXPECT_FALSE(Today().confetti->isPlaying());
    Tick(0.9f);
    EXPECT_TRUE(Today().confetti->isPlaying()) << "confetti after its delay";
    Tick(0.2f);
    ASSERT_TRUE(shown->freezeAward);
    EXPECT_TRUE(shown->freezeAward->activeSelf()) << "the freeze is on its way";
    EXPECT_EQ(done, 0);
    Tick(2.5f);
    EXPECT_FALSE(manager->pendingFreezeAward) << "the freeze reached the tracker";
    EXPECT_EQ(Today().currentState(), StreakDayState::RewardCompleted);
    EXPECT_EQ(done, 1);
}

// The first freeze ever ends on the box that explains it. The box stands alone over the table: the screen
// gives way while it is up, so that no words of its panel show around the box, also after a turn of the
// window, and is back once the box is closed, before today's tick over the opened gift ends the step.
TEST_F(StreakScreensTest, TheFirstFreezesBoxStandsAloneAndTheScreenIsBackForTodaysTick) {
    for (const bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "turned while the box is up" : "");
        if (turned) {
            // The second round runs inside the same test, so the fixture is rebuilt by hand;
            // `done` belongs to this class and has to be cleared separately.
            TearDown();
            SetUp();
            done = 0;
        }
        // The box is made by the UI manager from this template, so both are ready before the
        // screen opens.
        auto* ui = root->AddComponent<TestUIManager>();
        ui->messageBoxUIPrefab = Template::Load("ui/views/MessageBox");
        ui->DoFirstUpdate();
        WinRunEndingToday(7);
        ASSERT_FALSE(manager->seenFreezePrompt);
        ASSERT_NE(Open(), nullptr);
        auto* shade = screen->GetComponent<CanvasGroup>();
        ASSERT_NE(shade, nullptr);
        float waited = 0;
        // Waits for the box in steps of 0.1 s, giving up after 10 s, so the test doesn't hang on
        // the exact length of the animations before it.
        for (; !ui->rewardPromptMessageBox && waited < 10; waited += 0.1f) Tick(0.1f);
        ASSERT_TRUE(ui->rewardPromptMessageBox) << "no box after " << waited << " s";
        Tick(0.3f);
        EXPECT_FLOAT_EQ(shade->alpha(), 0.0f);
        EXPECT_TRUE(manager->seenFreezePrompt);
        if (turned) screen->HandleScreenSizeChanged(KivoLayout(1, 2, -1, -1));
        // Long enough for a step that ignored the box to finish, or for the turn to bring the
        // screen back.
        Tick(3.0f);
        EXPECT_FLOAT_EQ(shade->alpha(), 0.0f);
        EXPECT_EQ(done, 0) << "the step waits on the box";

        KivoMessageBoxElements* box = ui->rewardPromptMessageBox->currentlyDisplayedElement();
        ASSERT_NE(box, nullptr);
        // Today() goes through the displayed layout, which a turn can change, so the cell is
        // followed only in the round without one.
        if (!turned) EXPECT_EQ(Today().currentState(), StreakDayState::Reward);
        // Closing the box first brings the screen back within 0.3 s; only then does the tick over
        // the gift end the step.
        box->OnButton1Clicked();
        Tick(0.3f);
        EXPECT_FLOAT_EQ(shade->alpha(), 1.0f);
        Tick(2.0f);
        if (!turned) EXPECT_EQ(Today().currentState(), StreakDayState::RewardCompleted);
        EXPECT_EQ(done, 1);
    }
}

TEST_F(StreakScreensTest, EndingEarlyLeavesNothingRunningAndTheStepStillEndsOnce) {
    WinRunEndingToday(7);
    manager->seenFreezePrompt = true;

    // Closed just after the gift started opening: no confetti on a cell that is gone.
    ASSERT_NE(Open(), nullptr);
    Tick(0.35f + 3.0f);
    screen->ViewWillBeDismissed();
    EXPECT_FALSE(manager->pendingFreezeAward);
    // The node is really gone only after the end of the frame; the following 3 s would then run
    // into any animation still aimed at its cells.
    Destroy(&screen->node());
    SceneManager::instance().EndOfFrame();
    Tick(3.0f);
    // Being dismissed clears the award but does not report the step as finished.
    EXPECT_EQ(done, 0);

    // Midnight passes while the freeze flies: no cell is today's, and the step ends anyway.
    manager->pendingFreezeAward = true;
    // The first showing marked today's animations as seen; an empty date takes that back so they
    // can play again.
    manager->lastSeenWinAnimationsDate = DateTime();
    ASSERT_NE(Open(), nullptr);
    // 4.3 s in: the confetti has started and the freeze is setting off, as timed in the milestone
    // test.
    Tick(0.35f + 3.0f + 0.95f);
    clock->SetUtcNow(DateTime(2027, 1, 1, 0, 5, 0));
    Tick(2.5f);
    EXPECT_EQ(done, 1);

    // A rotation ends the step at once and clears the award.
    manager->pendingFreezeAward = true;
    ASSERT_NE(Open(), nullptr);
    Tick(0.5f);
    screen->HandleScreenSizeChanged(KivoLayout(1, 2, -1, -1));
    // The count goes from 1 to 2 with no Tick after the turn, and the 5 s that follow must not add
    // a third.
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(manager->pendingFreezeAward);
    Tick(5.0f);
    EXPECT_EQ(done, 2);
}

TEST_F(StreakScreensTest, TheStepRunsItsCompletionOnlyWhenAskedToAndNeverTwice) {
    int completed = 0;
    KivoDailyStreakAnimationSequence step;
    step.onSequenceComplete = {&step, [&completed] { ++completed; }};
    step.CancelSequence(false, true);
    EXPECT_EQ(completed, 0) << "a cancel without its callback forgets it";
    // A completion arriving after the cancel finds no callback to run.
    step.OnAnimationComplete();
    EXPECT_EQ(completed, 0);

    step.onSequenceComplete = {&step, [&completed] { ++completed; }};
    // The cancel and the late completion together run the callback once, not twice.
    step.CancelSequence(true, false);
    step.OnAnimationComplete();
    EXPECT_EQ(completed, 1);

    // Without a UI manager the screen cannot show: the step ends at once.
    step.StartSequence({&step, [&completed] { ++completed; }});
    EXPECT_EQ(completed, 2);
    EXPECT_FALSE(step.canBeAutoSkipped());
}

TEST_F(StreakScreensTest, ThePromptShowsTheStreakOrThePictureAndOnlyItsButtonsAct) {
    Node* copy = Instantiate(Template::Load("daily/streak/Prompt"), root);
    auto* prompt = copy ? copy->GetComponent<KivoDailyStreakPromptController>() : nullptr;
    ASSERT_NE(prompt, nullptr);
    const KivoLayout portrait(1, 1, -1, -1), phones(1, -1, -1, -1);
    prompt->Init(&portrait, &phones);
    int enabled = 0, closed = 0, shownCount = 0;
    // A streak of 3 with the flag off gives the version with the badge; the empty fourth text is
    // the close button's label.
    prompt->Configure("Title", "Body", "Turn on", "", 3, false, {prompt, [&] { ++enabled; }},
                      {prompt, [&] { ++closed; }}, {prompt, [&] { ++shownCount; }});
    KivoDailyStreakPromptElements* layout = prompt->currentlyDisplayedElement();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->dailyStreakBadgeNumber->text(), "3");
    EXPECT_TRUE(layout->streakBadge->activeSelf());
    EXPECT_FALSE(layout->genericPopUpRawImage->node().activeSelf());
    EXPECT_FALSE(layout->closeButton->node().activeSelf()) << "an empty label hides its button";
    layout->enableButton->onClick.Invoke();
    EXPECT_EQ(enabled, 1);
    // Neither the back key nor a tap beside the prompt closes it, which leaves the choice to its
    // buttons.
    EXPECT_FALSE(prompt->HandleBackButtonPressed());
    EXPECT_FALSE(prompt->clickingDimmerDismissesView());
    prompt->ViewWasShown();
    EXPECT_EQ(shownCount, 1);

    // Configures the same prompt again, so the layout fetched above must switch from badge to
    // picture, and the close button returns now that it has a label.
    prompt->Configure("Title", "Generic", "Turn on", "Not now", 0, true, {}, {prompt, [&] { ++closed; }}, {});
    EXPECT_FALSE(layout->streakBadge->activeSelf());
    ASSERT_TRUE(layout->genericPopUpRawImage->node().activeSelf());
    EXPECT_TRUE(layout->genericPopUpRawImage->texture()) << "the generic picture";
    ASSERT_TRUE(layout->imageAsset);
    layout->closeButton->onClick.Invoke();
    // Still 1 in all, as the close button was hidden and not clicked in the first version.
    EXPECT_EQ(closed, 1);

    // Dismissed, it lets go of its picture and goes.
    Ref<KivoDailyStreakPromptController> alive(prompt);
    prompt->ViewWasDismissed();
    EXPECT_FALSE(alive);
}
