// The history page's chart on the shipped screen: one point per finished race in date order and the
// running race last, and a chart hidden and shown again back where it was scrolled to.
#include <gtest/gtest.h>

#include "ShippedScreenFixture.h"
#include "dynamicevents/podium/TavoPodiumCompetitionHistoricArchive.h"
#include "dynamicevents/podium/ui/TavoPodiumCompetitionHistoryScreenContentView.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/controls/RecyclingList.h"

using namespace podium_test;

namespace {

using History = TavoPodiumCompetitionHistoryScreenContentView;
using Chart = TavoPodiumCompetitionHistoryChartView;
using Segment = TavoPodiumCompetitionHistoryChartSegment;

// Adds past races to the shipped screen's fixture. They have to be added before the screen opens,
// as both tests do, so that the chart finds them when it is built.
class PodiumHistoryChartTest : public ShippedPodiumScreenTest {
  protected:
    // Finished races a week apart, the newest a week ago, added newest first.
    void FinishedRaces(int count) {
        // Places repeat after six races. Adding the newest first means a chart that kept the order
        // of insertion would come out backwards.
        const int places[] = {4, 1, 9, 2, 20, 3};  // newest first
        for (int i = 0; i < count; ++i) {
            auto record = MakeShared<TavoPodiumCompetitionCompletedArchive>(Now().AddDays(-7.0 * (i + 1)));
            record->finalPlacement = places[i % 6];
            manager->GetHistory()->AddCompletedArchive(record);
        }
    }
    // Shows the page by its type and lets time run before returning it. The pointer is not owned
    // and may be null, so callers check it.
    History* OpenHistory(Screen& screen) {
        screen.currentlyDisplayedElement()->ShowPage(History::StaticType(), "Test");
        Tick(2);
        return screen.currentlyDisplayedElement()->historyView.get();
    }
    // The list builds cells just for what is in view, so a point without a live cell gives null,
    // as does a cell of another type.
    static const Segment* CellFor(const Chart& chart, int dataIndex) {
        for (const auto& cell : chart.scroller->activeCellViews())
            if (cell && cell->dataIndex == dataIndex) return dynamic_cast<const Segment*>(cell.get());
        return nullptr;
    }
};

TEST_F(PodiumHistoryChartTest, FinishedRacesComeInDateOrderAndTheRunningOneLast) {
    FinishedRaces(6);
    Screen* screen = Open();
    ASSERT_TRUE(screen);
    History* history = OpenHistory(*screen);
    ASSERT_TRUE(history && history->historyChart);
    const Chart& chart = *history->historyChart;
    EXPECT_FALSE(history->ShouldUseAlternateHeader());
    EXPECT_FALSE(chart.isShowingFTUE);
    EXPECT_FALSE(chart.ftueContainer->activeSelf());
    ASSERT_EQ(chart.cellData.size(), 7u);
    // The fixture's places reversed: the race from six weeks ago came 3rd and last week's 4th.
    const int oldestFirst[] = {3, 20, 2, 9, 1, 4};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(chart.cellData[i].eventRank, oldestFirst[i]) << i;
        EXPECT_FALSE(chart.cellData[i].isOngoing) << i;
        if (i > 0) EXPECT_LT(chart.cellData[i - 1].eventDate, chart.cellData[i].eventDate) << i;
    }
    EXPECT_TRUE(chart.cellData[6].isOngoing) << "the running race closes the chart";
    // The running race has no final place yet, so its point takes the rank from the live progress.
    EXPECT_EQ(chart.cellData[6].eventRank, event->GetTypedProgressArchive().GetEventHistoryChartProgress());

    // Scrolled to the end: the running race's cell and the last finished one are built.
    const Segment* running = CellFor(chart, 6);
    const Segment* lastWeek = CellFor(chart, 5);
    ASSERT_TRUE(running && lastWeek);
    EXPECT_TRUE(running->verticalLineDotted->activeSelf());
    EXPECT_FALSE(running->verticalLineSolid->activeSelf());
    EXPECT_TRUE(running->dot->node().activeSelf());
    EXPECT_EQ(running->dateLabel->text(), "This week");
    EXPECT_EQ(lastWeek->dateLabel->text(), "1 week ago");
    EXPECT_FALSE(lastWeek->dot->node().activeSelf()) << "only the last point has its own dot";
    // Point 5 is last week's race, which ended 4th; the running cell draws the line that comes
    // from it.
    EXPECT_EQ(running->leftRankLabel->text(), "4th") << "the previous point's place";
}

TEST_F(PodiumHistoryChartTest, AChartHiddenAndShownAgainComesBackWhereItWasScrolled) {
    FinishedRaces(20);
    Screen* screen = Open();
    ASSERT_TRUE(screen);
    History* history = OpenHistory(*screen);
    ASSERT_TRUE(history && history->historyChart);
    Chart& chart = *history->historyChart;
    RecyclingList& list = *chart.scroller;
    ASSERT_TRUE(chart.isChartSetup);
    // Guards the test itself: without real overflow there would be no scroll position to lose.
    ASSERT_GT(list.scrollSize(), list.viewSize() + 10) << "a long history overflows the width";
    const float end = list.scrollPosition();
    list.setScrollPosition(end / 2);
    Tick(0.5f);
    // Read back after the list has settled, as that and not the requested value is what must
    // return.
    const float scrolled = list.scrollPosition();
    // The chart opens at its end, so the new place has to differ from it; otherwise a chart that
    // simply reopened at the end would pass.
    ASSERT_LT(scrolled, end - 1);

    chart.node().SetActive(false);
    // Hiding takes the chart down, so showing it builds it anew and the scroll position has to
    // survive that rebuild.
    EXPECT_FALSE(chart.isChartSetup);
    Tick(0.2f);
    chart.node().SetActive(true);
    Tick(0.5f);
    EXPECT_TRUE(chart.isChartSetup);
    EXPECT_NEAR(list.scrollPosition(), scrolled, 0.5f);
}

}  // namespace
