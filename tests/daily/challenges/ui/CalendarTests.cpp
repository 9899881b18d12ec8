// The challenge calendar from its real template: the month's layout from Sunday, today's mark,
// which days can be tapped, the picture of each status and what a tap reports.
#include <gtest/gtest.h>

#include <vector>

#include "core/time/KivoITimeProvider.h"
#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "daily/challenges/ui/calendar/KivoDailyChallengeDayIcon.h"
#include "daily/challenges/ui/calendar/KivoDailyChallengesCalendarView.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "support/Testing.h"
#include "ui/widgets/banks/KivoHotSwappers.h"

namespace {
// Drives the calendar view, built from its template, through SelectDay, Init, Refresh and Clear,
// and reads its grid, pools and icons directly. The view keeps reading the fixture's clock and
// archives after Init, so a test changes either one and then selects or refreshes to see the
// effect. SetUp leaves the view started but with no day selected, so a day must be selected before
// Day can hand out an icon. Taps are imitated by switching an icon's toggle, and the callback only
// records them.
struct FixedClock : KivoITimeProvider {
    DateTime now;
    DateTime currentTime() const override { return now; }
};

class CalendarTest : public ::testing::Test {
  protected:
    // The order counts: statics are cleared first, the content roots are set before Reload reads
    // them, and both come before the template is loaded.
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(540, 960);
        clock.now = DateTime(2025, 3, 15, 10, 0, 0);
        root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        calendar =
            Instantiate<KivoDailyChallengesCalendarView>(Template::Load("daily/challenges/calendar/Calendar"), root);
        ASSERT_NE(calendar, nullptr);
        calendar->Init(clock, archives);
        // The callback records the date and does not answer with SelectDay, so after a tap the
        // view's own selection can be told apart from the tapped day.
        calendar->SetDaySelectedCallback({calendar, [this](DateTime date) { tapped.push_back(date); }});
    }
    // The scene goes while the clock and archives, members of the fixture, are still alive, so the
    // calendar does not outlast what it was given in Init.
    void TearDown() override {
        SceneManager::instance().Reset();
        StaticReset::RunAll();
    }
    // Day 1 is at index 0, and at() throws for a day the shown month lacks. Fetch the icon again
    // after a change of month, because icons return to a pool and are handed out for other dates.
    KivoDailyChallengeDayIcon& Day(int day) { return *calendar->activeCalendarDays.at(static_cast<size_t>(day - 1)); }
    bool ShowsCrown(KivoDailyChallengeDayIcon& icon) { return icon.crownImage->node().activeSelf(); }

    FixedClock clock;
    KivoDailyChallengesArchives archives;
    Node* root = nullptr;
    KivoDailyChallengesCalendarView* calendar = nullptr;
    std::vector<DateTime> tapped;
};

// The spacer count is the weekday of the 1st with Sunday as 0: 1 February 2024 is a Thursday, so
// four spacers come before 29 days. All rows run on one calendar, so each month after the first is
// also built from pooled pieces.
TEST_F(CalendarTest, AMonthStartsOnItsWeekdayAndShowsEveryDayOfItsLength) {
    struct Case {
        DateTime day;
        size_t spacers;
        size_t days;
    };
    // June 2025 starts on a Sunday, March 2025 on a Saturday; February of a leap year and of another.
    const std::vector<Case> cases = {{DateTime(2025, 6, 10), 0, 30},
                                     {DateTime(2025, 3, 3), 6, 31},
                                     {DateTime(2024, 2, 29), 4, 29},
                                     {DateTime(2025, 2, 1), 6, 28},
                                     {DateTime(2026, 12, 31), 2, 31}};
    Node& grid = calendar->calendarGrid->node();
    for (const Case& c : cases) {
        calendar->SelectDay(c.day);
        EXPECT_EQ(calendar->activeSpacers.size(), c.spacers) << c.day.ToString("yyyy-MM-dd");
        // An assertion rather than an expectation, since Day below indexes this list.
        ASSERT_EQ(calendar->activeCalendarDays.size(), c.days) << c.day.ToString("yyyy-MM-dd");
        // Spacers first, then the days in order, all under the grid.
        int active = 0;
        for (size_t i = 0; i < grid.childCount(); ++i) {
            Node& child = *grid.child(i);
            // Inactive children are passed over, so the counter gives the position among the
            // visible cells, not the child index.
            if (!child.activeSelf()) continue;
            if (static_cast<size_t>(active) < c.spacers) {
                EXPECT_EQ(child.name(), KivoDailyChallengesCalendarView::SPACER_NAME);
                EXPECT_NE(child.GetComponent<LayoutElement>(), nullptr);
            } else {
                auto* icon = child.GetComponent<KivoDailyChallengeDayIcon>();
                ASSERT_NE(icon, nullptr);
                // With six spacers the seventh visible cell has active at 6, and 6 - 6 + 1 gives
                // day 1.
                EXPECT_EQ(icon->DayOfMonth(), active - static_cast<int>(c.spacers) + 1);
                EXPECT_EQ(icon->label->text(), std::to_string(icon->DayOfMonth()));
            }
            ++active;
        }
        // For March 2025 this is 6 + 31 = 37; a cell left visible from the month before would
        // raise it.
        EXPECT_EQ(active, static_cast<int>(c.spacers + c.days));
        EXPECT_TRUE(Day(c.day.day()).isOn());
    }
}

// Init fills the pool with 31 icons. March takes them all, April gives one back, and Clear returns
// the other thirty.
TEST_F(CalendarTest, ThirtyOneDaysUseTheIconsMadeAheadAndComeBackToThePool) {
    EXPECT_EQ(calendar->calendarDayPool.Count(), KivoDailyChallengesCalendarView::MAX_DAYS_PER_MONTH);
    calendar->SelectDay(DateTime(2025, 3, 15));
    EXPECT_EQ(calendar->calendarDayPool.Count(), 0);
    calendar->SelectDay(DateTime(2025, 4, 15));
    EXPECT_EQ(calendar->calendarDayPool.Count(), 1);
    calendar->Clear();
    EXPECT_EQ(calendar->calendarDayPool.Count(), 31);
    // April starts on a Tuesday and needs only two of the six, so the count is full again only
    // once Clear has returned those two.
    EXPECT_EQ(calendar->spacerPool.Count(), 6);  // March made six; the pool keeps them all
    EXPECT_TRUE(calendar->activeCalendarDays.empty());
}

// The limit is counted in days from the clock: with the 15th as today, the 22nd can be tapped and
// the 23rd cannot.
TEST_F(CalendarTest, TodayIsMarkedAndOnlyPastDaysAndTheComingWeekCanBeTapped) {
    calendar->SelectDay(DateTime(2025, 3, 15));
    for (int day = 1; day <= 31; ++day) {
        EXPECT_EQ(Day(day).IsCurrentDay(), day == 15) << day;
        // Today at ten, and the seven days after it.
        EXPECT_EQ(Day(day).interactable(), day <= 22) << day;
    }
    // No time known: the selected day stands for now.
    clock.now = DateTime();
    // A default DateTime counts as no time known, so the week runs from the selected 2 April: the
    // 9th is open and the 10th is not.
    calendar->SelectDay(DateTime(2025, 4, 2));
    EXPECT_TRUE(Day(2).IsCurrentDay());
    EXPECT_FALSE(Day(1).IsCurrentDay());
    EXPECT_TRUE(Day(9).interactable());
    EXPECT_FALSE(Day(10).interactable());
    // Another month, later: the mark leaves the pooled icon.
    clock.now = DateTime(2025, 3, 15, 10, 0, 0);
    calendar->SelectDay(DateTime(2025, 2, 10));
    for (auto& icon : calendar->activeCalendarDays) EXPECT_FALSE(icon->IsCurrentDay());
}

TEST_F(CalendarTest, EachStatusShowsTheNumberOrItsCrown) {
    using S = KivoDailyChallengeStatus;
    struct Case {
        int day;
        S status;
        bool crown;
        // Compared only where crown is true; the other rows carry a filler value.
        CrownImages picture;
    };
    const std::vector<Case> cases = {{1, S::NeverAttempted, false, CrownImages::Crown},
                                     {2, S::Attempted, false, CrownImages::Crown},
                                     {3, S::CompletedLate, true, CrownImages::Crown},
                                     {4, S::CompletedOnTime, true, CrownImages::JeweledCrown},
                                     {5, S::Viewed, false, CrownImages::Crown},
                                     {6, S::CompletedLatePerfect, true, CrownImages::PerfectCrown},
                                     {7, S::CompletedOnTimePerfect, true, CrownImages::PerfectCrownOnTime}};
    // A day without an attempt is tested by leaving it out of the archive, not by storing that
    // status.
    for (const Case& c : cases)
        if (c.status != S::NeverAttempted) archives.SetDataForDay(DateTime(2025, 3, c.day), c.status, 10, 100, 50);
    calendar->SelectDay(DateTime(2025, 3, 15));
    for (const Case& c : cases) {
        KivoDailyChallengeDayIcon& icon = Day(c.day);
        EXPECT_EQ(ShowsCrown(icon), c.crown) << c.day;
        EXPECT_EQ(icon.label->node().activeSelf(), !c.crown) << c.day;
        if (c.crown) EXPECT_EQ(icon.crownImage->GetCurrentHotSwapImageIndex(), static_cast<int>(c.picture)) << c.day;
    }
    // The end-of-game steps show a met day as viewed until its crown lands, then refresh.
    Day(4).SetData(DateTime(2025, 3, 4), S::Viewed);
    // SetData changed only the icon. The archive still holds day 4 as completed on time, which is
    // why Refresh can bring the crown back.
    EXPECT_FALSE(ShowsCrown(Day(4)));
    archives.SetDataForDay(DateTime(2025, 3, 9), S::CompletedOnTime, 10, 100, 50);
    // Refresh reads the archive again for the month on show, without a new selection: it undoes
    // the override on day 4 and picks up the new record of day 9.
    calendar->Refresh();
    EXPECT_TRUE(ShowsCrown(Day(4)));
    EXPECT_TRUE(ShowsCrown(Day(9)));
    EXPECT_GT(Day(9).GetImageDimensions().x, 0);
}

// The banks are indexed by enum value, so a count that differs from the enum's would leave a value
// without a picture or shift the ones after it.
TEST_F(CalendarTest, ThePictureBanksHoldOnePictureForEachValue) {
    auto solved = DataAsset::Load<KivoChallengeSolvedImageBank>("daily/challenges/SolvedIcons");
    ASSERT_TRUE(solved);
    EXPECT_EQ(solved->count(), 7);
    auto crowns = DataAsset::Load<KivoCrownImageBank>("daily/challenges/CrownImages");
    ASSERT_TRUE(crowns);
    EXPECT_EQ(crowns->count(), 4);
    // The count alone would accept an empty slot, so each entry is checked as well.
    for (int i = 0; i < solved->count(); ++i) EXPECT_TRUE((*solved)[i]) << i;
    for (int i = 0; i < crowns->count(); ++i) EXPECT_TRUE((*crowns)[i]) << i;
    // A won day's picture is the crown its icon shows.
    EXPECT_EQ((*solved)[KivoDailyChallengeStatus::CompletedOnTime], (*crowns)[CrownImages::JeweledCrown]);
}

TEST_F(CalendarTest, OnlyATapOnAnotherDayIsReportedAndTheOwnerMovesTheSelection) {
    calendar->SelectDay(DateTime(2025, 3, 15));
    // Without this update the toggles have no listeners yet, and the silence checked below would
    // prove nothing.
    SceneManager::instance().Update();  // the icons start and listen to their toggles
    calendar->SelectDay(DateTime(2025, 3, 12));
    EXPECT_TRUE(tapped.empty()) << "selecting by code reports nothing";
    EXPECT_TRUE(Day(12).isOn());
    EXPECT_FALSE(Day(15).isOn());

    Day(12).SetIsOn(true);
    EXPECT_TRUE(tapped.empty()) << "the day already selected reports nothing";
    // Switching the toggle on stands for the user's tap, unlike SelectDay, which moves the
    // selection silently.
    Day(3).SetIsOn(true);
    ASSERT_EQ(tapped.size(), 1u);
    EXPECT_EQ(tapped[0], DateTime(2025, 3, 3));
    EXPECT_EQ(calendar->selectedDay(), DateTime(2025, 3, 12)) << "the owner answers with SelectDay";
    // The toggles exclude one another at once, so day 12 goes off although the view still names it
    // as selected.
    EXPECT_FALSE(Day(12).isOn());
}

// February follows February here, so a rebuild decided by the month number alone would keep the 29
// icons of 2024.
TEST_F(CalendarTest, AnotherYearWithTheSameMonthRebuildsTheGrid) {
    calendar->SelectDay(DateTime(2024, 2, 10));
    ASSERT_EQ(calendar->activeCalendarDays.size(), 29u);
    calendar->SelectDay(DateTime(2025, 2, 10));
    EXPECT_EQ(calendar->activeCalendarDays.size(), 28u);
    EXPECT_EQ(Day(10).date, DateTime(2025, 2, 10));
    // A second start makes new icons and lets the earlier ones go.
    calendar->Init(clock, archives);
    EXPECT_TRUE(calendar->activeCalendarDays.empty());
    // Still 31, not 62: a restart replaces the pool instead of adding to it.
    EXPECT_EQ(calendar->calendarDayPool.Count(), 31);
    // A day of the month already selected still finds its grid after the restart.
    calendar->SelectDay(DateTime(2025, 2, 12));
    // The last selection was 10 February 2025, the same month, so comparing months alone would
    // skip the build and leave the grid empty.
    ASSERT_EQ(calendar->activeCalendarDays.size(), 28u);
    EXPECT_TRUE(Day(12).isOn());
    EXPECT_EQ(Day(12).date, DateTime(2025, 2, 12));
}
}  // namespace
