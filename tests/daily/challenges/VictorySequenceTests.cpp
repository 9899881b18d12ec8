// The crown and trophy steps of a won daily challenge on the real banner, with the daily-challenge
// manager, the server's clock, and timers and tweens stepped by hand (no UI manager unless a test
// makes one: without it the steps that need one go straight on).
#include "DailyTestSupport.h"

#include <vector>

#include "celebrations/daily/KivoDailyChallengeVictoryAnimationSequence.h"
#include "core/timers/KivoTimerManager.h"
#include "daily/challenges/ui/trophies/KivoTrophyMeterView.h"
#include "daily/challenges/ui/victory/KivoDailyChallengeVictoryAnimation.h"
#include "daily/challenges/ui/victory/KivoDailyChallengesEndGameCalendarController.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Slider.h"
#include "support/ui/TestUIManager.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/widgets/banks/KivoHotSwappers.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocKey.h"

namespace {
using S = KivoDailyChallengeStatus;

// Holds the victory banner together with the timer and tween managers its sequences run on.
// Nothing moves by itself: time passes only in Tick(), so a test can stop at a chosen point of the
// animation and look.
class VictorySequenceTest : public DailyTest {
  protected:
    void SetUp() override {
        DailyTest::SetUp();
        Camera::SetScreenSize(540, 960);
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        view = Instantiate<KivoDailyChallengeVictoryAnimation>(
            Template::Load("daily/challenges/victory/DailyChallengeVictory"), root);
        ASSERT_NE(view, nullptr);
        const KivoLayout current(int(LayoutDevices::Phone), int(LayoutOrientations::Portrait), -1, -1);
        const KivoLayout supported(int(LayoutDevices::Phone), -1, -1, -1);
        view->Init(&current, &supported);
        // The banner starts hidden, so finding it active later proves that the sequence showed it.
        view->node().SetActive(false);
    }
    // Runs timers and tweens for `seconds` in equal steps. The small slack in the loop keeps
    // rounding in the float sum from adding a step: Tick(0.2f) makes 12 steps of 1/60, and
    // Tick(1.0f / 60) makes exactly one.
    void Tick(float seconds, float step = 1.0f / 60) {
        for (float t = 0; t < seconds - 1e-4f; t += step) {
            const KivoTimeVals vals(step, step);
            // Timers run before tweens in each step, so a tween started by a timer already moves
            // in the same step.
            timers->DoUpdate(vals);
            tweens->DoUpdate(vals);
        }
    }
    Shared<KivoDealBase> Deal(const DateTime& day) { return MakeShared<DailyTestDeal>(day); }

    KivoTweenManager* tweens = nullptr;
    KivoTimerManager* timers = nullptr;
    KivoDailyChallengeVictoryAnimation* view = nullptr;
};

TEST_F(VictorySequenceTest, TheCrownIsTheDaysAndTheMeterWaitsOneCrownShort) {
    struct Case {
        S status;
        CrownImages crown;
    };
    const std::vector<Case> cases = {{S::CompletedOnTime, CrownImages::JeweledCrown},
                                     {S::CompletedLate, CrownImages::Crown},
                                     {S::CompletedLatePerfect, CrownImages::PerfectCrown},
                                     {S::CompletedOnTimePerfect, CrownImages::PerfectCrownOnTime}};
    // Nine crowns before the first case, so the counts below start from a known number.
    for (int day = 1; day <= 9; ++day) Complete(DateTime(2025, 3, day));
    // A day keeps its best crown, so each case wins a day of its own.
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // The cases use 11 to 14 March, days that the loop above has left open.
        const DateTime day(2025, 3, 11 + static_cast<int>(i));
        Complete(day, c.status);
        auto crown =
            MakeShared<KivoCrownVictoryAnimationSequence>(Deal(day), Ref<KivoDailyChallengeVictoryAnimation>(view));
        crown->StartSequence({});
        EXPECT_EQ(view->iconView->GetCurrentHotSwapImageIndex(), int(c.crown)) << int(c.status);
        EXPECT_TRUE(view->node().activeSelf());
        EXPECT_FALSE(view->calendarController->node().activeSelf()) << "the calendar comes after the crown";
        KivoDailyChallengesEndGameCalendarElements* layout = view->calendarController->currentlyDisplayedElement();
        ASSERT_NE(layout, nullptr);
        // The win is already stored, but the meter holds it back until the crown arrives. In the
        // first case ten days are complete and the label reads 9/31; in the fourth it is thirteen
        // and 12/31. The 31 is the days of March.
        EXPECT_EQ(layout->trophyMeter()->crownCountLabel->text(), std::to_string(9 + i) + "/31");
        // All cases share one banner, so each sequence is cancelled before the next one starts on
        // it.
        crown->CancelSequence(false, true);
    }
}

TEST_F(VictorySequenceTest, ASkipWithTapToSkipOffEndsTheCrownForGood) {
    Complete(DateTime(2025, 3, 15));
    int completed = 0;
    auto crown = MakeShared<KivoCrownVictoryAnimationSequence>(Deal(DateTime(2025, 3, 15)),
                                                               Ref<KivoDailyChallengeVictoryAnimation>(view));
    crown->StartSequence({crown.get(), [&completed] { ++completed; }});
    Tick(0.2f);
    // 0.2 s is well inside the first part, whose timer is therefore still pending when the skip
    // comes.
    crown->CancelSequence(true, true);
    EXPECT_FALSE(view->node().activeSelf());
    // The first part's timer went with the skip: its end shows no calendar over what follows.
    Tick(3);
    EXPECT_FALSE(view->calendarController->node().activeSelf());
    // Cancelling does not report completion. The caller who cancels has to carry on by itself,
    // unlike after PerformTapToSkip() in the last test, which does report it.
    EXPECT_EQ(completed, 0);
}

TEST_F(VictorySequenceTest, LeftAloneTheCrownEndsOnceAfterItsFirstPart) {
    Complete(DateTime(2025, 3, 15));
    int completed = 0;
    auto crown = MakeShared<KivoCrownVictoryAnimationSequence>(Deal(DateTime(2025, 3, 15)),
                                                               Ref<KivoDailyChallengeVictoryAnimation>(view));
    crown->StartSequence({crown.get(), [&completed] { ++completed; }});
    EXPECT_GT(crown->GetDuration(), 2);
    // Half a second is too early, as the duration is over two. Ticking the whole duration after
    // that passes the end by half a second, enough to show a second completion if there were one.
    Tick(0.5f);
    EXPECT_EQ(completed, 0);
    Tick(crown->GetDuration());
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(view->node().activeSelf());
}

TEST_F(VictorySequenceTest, TheTrophyShownIsTheMonthsHighest) {
    struct Case {
        int crowns;
        const char* subheader;
    };
    // The crown counts at which each trophy is reached in March: 10, 20, and for gold all 31 days.
    const std::vector<Case> cases = {{10, "DAILY_CHALLENGE_TROPHY_BRONZE"},
                                     {20, "DAILY_CHALLENGE_TROPHY_SILVER"},
                                     {31, "DAILY_CHALLENGE_TROPHY_GOLD"}};
    for (const Case& c : cases) {
        // The archives carry over between cases, so the month grows from 10 to 20 to 31 crowns and
        // completing a day again changes nothing. The deal is always the 15th, a day not yet won
        // in the first case: the trophy comes from the month's total and not from the deal's day.
        for (int day = 1; day <= c.crowns; ++day) Complete(DateTime(2025, 3, day));
        auto trophy = MakeShared<KivoTrophyVictoryAnimationSequence>(Deal(DateTime(2025, 3, 15)),
                                                                     Ref<KivoDailyChallengeVictoryAnimation>(view));
        int completed = 0;
        trophy->StartSequence({trophy.get(), [&completed] { ++completed; }});
        EXPECT_EQ(view->subheaderLabel->text(), KivoLocalization::Get(LocKey::KivoKey(c.subheader))) << c.crowns;
        // No Tick() has run, so the completion came from inside StartSequence().
        EXPECT_EQ(completed, 1) << "without a UI manager the banner has no clip to wait for";
    }
}

TEST_F(VictorySequenceTest, ATapWhileTheMeterFillsEndsTheCrownForGood) {
    // With a UI manager the crown goes all the way through the calendar and the meter.
    Node* uiRoot = Node::Create("Manager", nullptr, &RectTransform::StaticType());
    uiRoot->AddComponent<Canvas>();
    auto* ui = uiRoot->AddComponent<TestUIManager>();
    // The tap at the end of this test only does its work with tap-to-skip switched on.
    ui->firebaseTapToSkipEnabled = true;
    for (int day = 1; day <= 9; ++day) Complete(DateTime(2025, 3, day));
    Complete(DateTime(2025, 3, 15));
    int completed = 0;
    auto crown = MakeShared<KivoCrownVictoryAnimationSequence>(Deal(DateTime(2025, 3, 15)),
                                                               Ref<KivoDailyChallengeVictoryAnimation>(view));
    crown->StartSequence({crown.get(), [&completed] { ++completed; }});
    KivoTrophyMeterView* meter = view->calendarController->currentlyDisplayedElement()->trophyMeter();
    ASSERT_EQ(meter->crownCountLabel->text(), "9/31");
    // Goes one step at a time and stops on the very step where the label changes, which gives the
    // 2 s below an exact starting point. The 20 s limit makes a crown that never arrives fail the
    // next assertion instead of looping for ever.
    for (float t = 0; meter->crownCountLabel->text() == "9/31" && t < 20; t += 1.0f / 60) Tick(1.0f / 60);
    ASSERT_EQ(meter->crownCountLabel->text(), "10/31") << "the crown reached the meter";
    // The ghost crown's flight and fade take 1.8 s; then the bar fills for 0.7 s.
    ASSERT_NE(meter->progressBar, nullptr);
    const float before = meter->progressBar->value();
    // 2.0 s is the 1.8 s of flight and fade plus 0.2 s of the 0.7 s fill. The bar must have left
    // its old value and still be below 10/31, about 0.323.
    Tick(2.0f);
    ASSERT_GT(meter->progressBar->value(), before);
    ASSERT_LT(meter->progressBar->value(), 10.0f / 31) << "the bar is still filling";
    EXPECT_EQ(completed, 0);
    // The tap ends the sequence within the call: the completion is counted once and the banner is
    // hidden before any further step.
    EXPECT_TRUE(crown->PerformTapToSkip());
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(view->node().activeSelf());
    // What follows takes the banner; nothing of the crown may come back over it.
    view->node().SetActive(true);
    // Four seconds are far more than the half second of filling that was left, so any timer or
    // tween that survived the tap would show itself here.
    Tick(4);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(view->node().activeSelf());
    EXPECT_FALSE(view->calendarController->node().activeSelf());
}

}  // namespace
