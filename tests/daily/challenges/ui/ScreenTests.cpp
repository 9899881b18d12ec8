// The daily-challenges screen from its real templates: the day it picks in a month, what the detail
// panel says of a day, paging by arrows and by drags, the banner's shape rule and the reminder switch
// kept alike in every layout.
#include <gtest/gtest.h>

#include <vector>

#include "core/time/KivoITimeProvider.h"
#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "daily/challenges/ui/calendar/KivoDailyChallengesCalendarView.h"
#include "daily/challenges/ui/screen/KivoDailyChallengesController.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Toggle.h"
#include "support/Testing.h"
#include "ui/widgets/buttons/KivoButtonVisualDisable.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocKey.h"

namespace {
using S = KivoDailyChallengeStatus;

struct FixedClock : KivoITimeProvider {
    DateTime now;
    DateTime currentTime() const override { return now; }
};

std::string Text(const char* key) { return KivoLocalization::Get(LocKey::KivoKey(key)); }

class DailyScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(540, 960);
        clock.now = DateTime(2025, 3, 15, 10, 0, 0);
        root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        screen =
            Instantiate<KivoDailyChallengesController>(Template::Load("daily/challenges/screen/DailyChallenges"), root);
        ASSERT_NE(screen, nullptr);
        // A phone: both phone layouts are made, the upright one shown.
        const KivoLayout current(int(LayoutDevices::Phone), int(LayoutOrientations::Portrait), -1, -1);
        const KivoLayout supported(int(LayoutDevices::Phone), -1, -1, -1);
        screen->Init(&current, &supported, &clock, &archives);
        ASSERT_EQ(screen->instancedLayouts.size(), 2u);
        screen->SelectDay(clock.now.date());
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        StaticReset::RunAll();
    }
    KivoDailyChallengesElements& Layout(size_t i = 0) { return *screen->instancedLayouts.at(i); }
    void Complete(const DateTime& day, S status = S::CompletedOnTime) {
        archives.SetDataForDay(day, status, 10, 100, 20);
    }
    /// One drag event, `moved` from where the pointer went down.
    void Drag(KivoDailyChallengesElements& e, Vector2 moved) {
        PointerEvent event;
        event.pressPosition = Vector2(300, 400);
        event.position = event.pressPosition + moved;
        event.delta = moved;
        e.OnCalendarDrag(event);
    }

    FixedClock clock;
    KivoDailyChallengesArchives archives;
    Node* root = nullptr;
    KivoDailyChallengesController* screen = nullptr;
};

TEST_F(DailyScreenTest, AMonthOpensOnItsLatestOpenDay) {
    Complete(DateTime(2025, 3, 15));
    Complete(DateTime(2025, 3, 14));
    for (int day = 1; day <= 28; ++day) Complete(DateTime(2025, 2, day));
    Complete(DateTime(2025, 1, 31));
    struct Case {
        DateTime month;
        DateTime best;
    };
    const std::vector<Case> cases = {
        {DateTime(2025, 3, 1), DateTime(2025, 3, 13)},   // today and yesterday are won
        {DateTime(2025, 2, 1), DateTime(2025, 2, 28)},   // every day won: the last one
        {DateTime(2025, 1, 1), DateTime(2025, 1, 30)},   // the latest not yet won
        {DateTime(2025, 4, 1), DateTime(2025, 4, 1)},    // a later month: its first day
        {DateTime(2024, 3, 1), DateTime(2025, 3, 13)}};  // today's month number stands for today's month
    for (const Case& c : cases) EXPECT_EQ(Layout().GetBestDayForMonth(c.month), c.best) << c.month.ToString("yyyy-MM");
    // Every day of this month up to today won: today.
    for (int day = 1; day <= 13; ++day) Complete(DateTime(2025, 3, day));
    EXPECT_EQ(Layout().GetBestDayForMonth(DateTime(2025, 3, 1)), DateTime(2025, 3, 15));
}

TEST_F(DailyScreenTest, TheDetailPanelTellsHowTheDayWasMet) {
    Complete(DateTime(2025, 3, 10), S::CompletedOnTimePerfect);
    Complete(DateTime(2025, 3, 11), S::CompletedLate);
    Complete(DateTime(2025, 3, 12), S::CompletedOnTime);
    archives.SetDataForDay(DateTime(2025, 3, 13), S::Attempted, 0, -1, -1);
    struct Case {
        int day;
        const char* state;
        bool onTimeColour;
        const char* play;
    };
    const std::vector<Case> cases = {{10, "PERFECT", true, "REDEAL"},
                                     {11, "SOLVED", false, "REDEAL"},
                                     {12, "SOLVED", true, "REDEAL"},
                                     {13, "UNSOLVED", false, "PLAY"},
                                     {15, "UNSOLVED", false, "PLAY"}};
    for (const Case& c : cases) {
        screen->SelectDay(DateTime(2025, 3, c.day));
        for (const Ref<KivoDailyChallengesElements>& e : screen->instancedLayouts) {
            EXPECT_EQ(e->solvedStateLabel->text(), Text(c.state)) << c.day;
            EXPECT_EQ(e->solvedStateLabel->color() == e->solvedOnTimeLabelColor, c.onTimeColour) << c.day;
            EXPECT_EQ(e->playButton->label->text(), Text(c.play)) << c.day;
            EXPECT_EQ(e->dateLabel->text(),
                      KivoLocalization::Get(LocKey::KivoKey("MONTH_AND_DATE"),
                                            Utf8::ToTitleCase(KivoLocalization::GetMonthAbbreviation(3)), c.day));
        }
    }
    // The on-time colour is not white, or the rule above would prove nothing.
    EXPECT_FALSE(Layout().solvedOnTimeLabelColor == Color::white());
}

TEST_F(DailyScreenTest, TheTodayCaptionAndThePlayButtonFollowTheDay) {
    KivoDailyChallengesElements& e = Layout();
    screen->SelectDay(DateTime(2025, 3, 9));
    EXPECT_FALSE(e.todayLabel->node().activeSelf());
    EXPECT_TRUE(e.playButtonParent->activeSelf());
    EXPECT_FALSE(e.futureDayPlayButtonParent->activeSelf());

    screen->SelectDay(DateTime(2025, 3, 15));
    EXPECT_TRUE(e.todayLabel->node().activeSelf());
    EXPECT_EQ(e.todayLabel->text(), Text("DAILY_CHALLENGES_TODAY"));

    // A day of the coming week has its own button, doing what Play does, with Play's caption.
    int played = 0;
    screen->SetPlayButtonCallback({screen, [&played] { ++played; }});
    screen->SelectDay(DateTime(2025, 3, 18));
    EXPECT_EQ(e.todayLabel->text(), Text("DAILY_CHALLENGES_FUTURE"));
    EXPECT_TRUE(e.todayLabel->node().activeSelf());
    EXPECT_FALSE(e.playButtonParent->activeSelf());
    EXPECT_TRUE(e.futureDayPlayButtonParent->activeSelf());
    EXPECT_TRUE(e.containerPlayOptions->activeSelf());
    EXPECT_FALSE(e.containerPlayOptionsPlayFuture->activeSelf());
    EXPECT_EQ(e.futureDayPlayButton->label->text(), e.playButton->label->text());
    e.futureDayPlayButton->onClick.Invoke();
    e.playButton->onClick.Invoke();
    EXPECT_EQ(played, 2);
}

TEST_F(DailyScreenTest, ArrowsPageTheViewableMonthsAndGreyAtTheEnds) {
    std::vector<DateTime> months;
    screen->onMonthSelected.Add({screen, [&months](DateTime month) { months.push_back(month); }});
    KivoDailyChallengesElements& e = Layout();
    EXPECT_FALSE(e.previousMonthButton->showDisabled());
    EXPECT_TRUE(e.nextMonthButton->showDisabled());  // April 1st lies beyond the coming week

    e.previousMonthButton->targetButton()->onClick.Invoke();
    EXPECT_EQ(screen->selectedDay(), DateTime(2025, 2, 28));
    EXPECT_EQ(months, std::vector<DateTime>{DateTime(2025, 2, 1)});
    for (const Ref<KivoDailyChallengesElements>& layout : screen->instancedLayouts) {
        EXPECT_EQ(layout->selectedDay(), DateTime(2025, 2, 28));
        EXPECT_EQ(layout->headerLabel->text(), KivoLocalization::GetMonthName(2, true));
    }
    EXPECT_TRUE(e.previousMonthButton->showDisabled());
    EXPECT_FALSE(e.nextMonthButton->showDisabled());

    // A greyed arrow tells why instead of paging (the box needs the UI manager, absent here).
    e.previousMonthButton->targetButton()->onClick.Invoke();
    EXPECT_EQ(screen->selectedDay(), DateTime(2025, 2, 28));
    EXPECT_EQ(months.size(), 1u);

    // In the month's last week the next month opens.
    clock.now = DateTime(2025, 3, 27, 9, 0, 0);
    screen->SelectDay(DateTime(2025, 3, 27));
    EXPECT_FALSE(e.nextMonthButton->showDisabled());
    e.nextMonthButton->targetButton()->onClick.Invoke();
    EXPECT_EQ(screen->selectedDay(), DateTime(2025, 4, 1));
}

TEST_F(DailyScreenTest, ADragPagesOncePerDragAndOnlyAlongTheRow) {
    KivoDailyChallengesElements& e = Layout();
    const float threshold = e.changeMonthDragThreshold * KivoUtil::GetScreenDPI() / 160.0f;
    Drag(e, Vector2(threshold * 0.9f, 0));
    EXPECT_EQ(screen->selectedDay(), DateTime(2025, 3, 15));
    Drag(e, Vector2(threshold * 2, threshold * 2.5f));  // more up than across
    EXPECT_EQ(screen->selectedDay(), DateTime(2025, 3, 15));
    // Exactly the threshold, as far up as across, to the right: the month before.
    Drag(e, Vector2(threshold, threshold));
    EXPECT_EQ(screen->selectedDay(), DateTime(2025, 2, 28));
    EXPECT_TRUE(e.changedMonthOnDrag);
    Drag(e, Vector2(-threshold * 3, 0));
    EXPECT_EQ(screen->selectedDay(), DateTime(2025, 2, 28));
    PointerEvent end;
    e.OnCalendarDragEnd(end);
    EXPECT_FALSE(e.changedMonthOnDrag);
    // To the left: the month after.
    Drag(e, Vector2(-threshold * 3, 0));
    EXPECT_EQ(screen->selectedDay().month(), 3);
    e.OnCalendarDragEnd(end);

    // A slow drag: each event moves a fraction of the threshold, the drag as a whole twice it.
    PointerEvent slow;
    slow.pressPosition = Vector2(300, 400);
    slow.position = slow.pressPosition;
    for (int step = 0; step < 20; ++step) {
        slow.delta = Vector2(threshold / 10, 1);
        slow.position = slow.position + slow.delta;
        e.OnCalendarDrag(slow);
    }
    EXPECT_EQ(screen->selectedDay().month(), 2);
}

TEST_F(DailyScreenTest, PhonesTooSquareForABannerShowNone) {
    struct Case {
        int width, height;
        bool tooSquare;
    };
    const std::vector<Case> cases = {{400, 660, true}, {400, 664, false}, {540, 960, false}, {960, 540, false}};
    for (const Case& c : cases) {
        Camera::SetScreenSize(c.width, c.height);
        EXPECT_EQ(KivoDailyChallengesElements::IsDeviceTooSquareForBannerAd(), c.tooSquare)
            << c.width << "x" << c.height;
    }
}

TEST_F(DailyScreenTest, TheReminderSwitchIsSetAlikeInEveryLayoutWithoutTellingItsListener) {
    int heard = 0;
    screen->ForEachLayout([&heard](KivoDailyChallengesElements& e) {
        e.SetCheckBoxOnValueChangedListener({&e, [&heard](bool) { ++heard; }});
    });
    screen->OnNotificationsEnabledStateChanged(true);
    for (const Ref<KivoDailyChallengesElements>& e : screen->instancedLayouts)
        EXPECT_TRUE(e->notificationsToggle->isOn());
    screen->OnNotificationsEnabledStateChanged(false);
    for (const Ref<KivoDailyChallengesElements>& e : screen->instancedLayouts)
        EXPECT_FALSE(e->notificationsToggle->isOn());
    EXPECT_EQ(heard, 0);
    // A user's switch reaches the listener.
    Layout().notificationsToggle->setIsOn(true);
    EXPECT_EQ(heard, 1);
}

TEST_F(DailyScreenTest, TheTotalCountsEveryCrownInTheCultureFormat) {
    for (int day = 1; day <= 12; ++day) Complete(DateTime(2025, 2, day));
    screen->RefreshCalendar();
    for (const Ref<KivoDailyChallengesElements>& e : screen->instancedLayouts)
        EXPECT_EQ(e->totalCrownsEarnedLabel->text(), ": 12");
}

}  // namespace
