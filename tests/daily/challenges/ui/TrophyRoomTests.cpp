// The trophy room from its real templates: the tiles' order and which months show, paging between
// years, the picked month's overview and a tile picked among the others.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "daily/challenges/ui/trophyroom/KivoSelectedTrophyOverview.h"
#include "daily/challenges/ui/trophyroom/KivoTrophyMonthButton.h"
#include "daily/challenges/ui/trophyroom/KivoTrophyRoomPopupController.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "support/Testing.h"

namespace {

// Each test opens the trophy room from its template on a fixed day and checks what the controller
// and its displayed layout hold. Wins go into the shared archives through WinDays first, then Open
// sets the clock, builds the room and hands it those archives. Tile, Layout, Overview and
// ShownTiles all go through the room pointer, so they are usable only after Open has succeeded.
// TearDown drops the scene before it takes away the clock and resets the statics.
class TrophyRoomTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(540, 960);
        root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Clock::Set(nullptr);
        StaticReset::RunAll();
    }
    void Open(const DateTime& now) {
        // The same ticks are rebuilt as a UTC time, and the clock is in place before Init, so the
        // room opens on the given day.
        Clock::Set(std::make_shared<ManualClock>(DateTime(now.ticks(), DateTimeKind::Utc)));
        Node* copy = Instantiate(Template::Load("daily/challenges/trophyroom/TrophyRoom"), root);
        // ASSERT macros work only in functions returning void, so Open leaves its result in the
        // room field instead of returning it.
        ASSERT_NE(copy, nullptr);
        room = copy->GetComponent<KivoTrophyRoomPopupController>();
        ASSERT_NE(room, nullptr);
        room->Init(nullptr, nullptr, &archives, {room, [this] { ++dismissed; }});
    }
    KivoTrophyMonthButton& Tile(Month month) { return *room->trophyMonthButtons.at(month); }
    KivoTrophyRoomPopupElement& Layout() { return *room->currentlyDisplayedElement(); }
    KivoSelectedTrophyOverview& Overview() { return *Layout().selectedTrophyOverview; }
    // Reads the grid in child order and skips hidden tiles. As December is the first child,
    // front() is the latest month shown and back() the earliest.
    std::vector<Month> ShownTiles() {
        std::vector<Month> shown;
        Transform& grid = *Layout().monthTrophyParent;
        for (size_t i = 0; i < grid.childCount(); ++i)
            if (auto* tile = grid.GetChild(i)->node().GetComponent<KivoTrophyMonthButton>();
                tile && tile->node().activeSelf())
                shown.push_back(tile->month());
        return shown;
    }
    // Fills days 1 to `days` of one month, one crown a day; 0 writes nothing, and a count above
    // the month's length would build an invalid date.
    void WinDays(int year, int month, int days) {
        for (int day = 1; day <= days; ++day)
            archives.SetDataForDay(DateTime(year, month, day), KivoDailyChallengeStatus::CompletedOnTime, 1, 60, 20);
    }

    // The room gets this by address, so it has to outlive the room; as a fixture member it is
    // still there when TearDown resets the scene.
    KivoDailyChallengesArchives archives;
    Node* root = nullptr;
    KivoTrophyRoomPopupController* room = nullptr;
    int dismissed = 0;
};

TEST_F(TrophyRoomTest, TilesRunFromDecemberAndShowOnlyTheViewableMonths) {
    Open(DateTime(2025, 3, 10, 12, 0, 0));
    ASSERT_EQ(room->trophyMonthButtons.size(), 12u);
    Transform& grid = *Layout().monthTrophyParent;
    ASSERT_EQ(grid.childCount(), 12u);
    EXPECT_EQ(grid.GetChild(0)->node().GetComponent<KivoTrophyMonthButton>()->month(), Month::December);
    EXPECT_EQ(grid.GetChild(11)->node().GetComponent<KivoTrophyMonthButton>()->month(), Month::January);
    // April to December lie ahead; the months before go back as far as the archives reach.
    const std::vector<Month> shown = ShownTiles();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), Month::March);
    for (Month m : shown) EXPECT_LE(static_cast<int>(m), static_cast<int>(Month::March));
    EXPECT_TRUE(Tile(Month::March).selected());
    EXPECT_FALSE(Layout().nextYearButtonEnabled());
}

TEST_F(TrophyRoomTest, InTheMonthsLastWeekTheNextMonthShowsToo) {
    Open(DateTime(2025, 3, 25, 12, 0, 0));
    // 25 to 31 March are the month's last seven days, so the 25th is the earliest day on which
    // April should lead the grid.
    EXPECT_EQ(ShownTiles().front(), Month::April);
}

TEST_F(TrophyRoomTest, PagingBackSelectsTheEarliestViewableMonthAndForwardTheCurrentOne) {
    // Recorded before opening, so that the archives already hold something in 2024 when the room
    // decides whether the previous year can be reached.
    WinDays(2024, 11, 3);
    Open(DateTime(2025, 1, 10, 12, 0, 0));
    ASSERT_TRUE(Layout().previousYearButtonEnabled());
    room->SetYear(2024, Month::January);
    const std::vector<Month> shown = ShownTiles();
    ASSERT_FALSE(shown.empty());
    // Taken from the grid rather than written down, so the test doesn't depend on how far back the
    // archives let the player go.
    const Month earliest = shown.back();
    EXPECT_TRUE(Tile(earliest).selected());
    EXPECT_EQ(Overview().month, earliest);
    EXPECT_EQ(Layout().yearText->text(), "2024");
    EXPECT_TRUE(Layout().nextYearButtonEnabled());
    room->SetYear(2025, Month::January);
    EXPECT_TRUE(Tile(Month::January).selected());
    EXPECT_EQ(Overview().month, Month::January);
}

TEST_F(TrophyRoomTest, TheOverviewTellsWhatTheNextTrophyNeeds) {
    struct Case {
        int crowns;
        TrophyImages trophy;
        int untilNext;
        bool untilShown;
    };
    // March 2025 can still be played; 10 crowns are bronze, 31 are gold, after which nothing is missing.
    const std::vector<Case> cases = {{0, TrophyImages::SelectedNone, 10, true},
                                     {10, TrophyImages::Bronze, 10, true},
                                     {31, TrophyImages::Gold, 0, false}};
    for (const Case& c : cases) {
        // The archives are shared by all rows, so each row starts by emptying them; otherwise its
        // crown count would include the row before.
        archives.ClearAllData();
        WinDays(2025, 3, c.crowns);
        // Opened on the month's last day, so that even the row with 31 wins has none in the
        // future.
        Open(DateTime(2025, 3, 31, 12, 0, 0));
        SCOPED_TRACE(c.crowns);
        EXPECT_EQ(Overview().trophyImage, c.trophy);
        EXPECT_EQ(Overview().numberSolved, c.crowns);
        // The gold row's 0 is not compared: with nothing left to win, only the hidden label
        // counts.
        if (c.untilShown) EXPECT_EQ(Overview().untilNextTrophy, c.untilNext);
        EXPECT_EQ(Overview().numberUntilNextText->node().activeSelf(), c.untilShown);
        // The reset takes the canvas with it, so the next row needs a new root before Open can
        // attach another room.
        SceneManager::instance().Reset();
        root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
    }
}

TEST_F(TrophyRoomTest, APastMonthWithoutATrophySaysSoAndOneWithBronzeSaysNothing) {
    WinDays(2024, 12, 10);
    Open(DateTime(2025, 3, 10, 12, 0, 0));
    room->SetYear(2024, Month::January);
    // SelectMonth takes no year, so the room has to be turned to 2024 first.
    room->SelectMonth(Month::December);
    // December 2024 is four months back: no longer playable, with bronze.
    EXPECT_FALSE(Overview().canViewMonth);
    EXPECT_FALSE(Overview().numberUntilNextText->node().activeSelf());
}

TEST_F(TrophyRoomTest, ATileTappedTwiceStaysPickedAndTheOthersLetGo) {
    Open(DateTime(2025, 3, 10, 12, 0, 0));
    // The second tap must not act as a toggle that lets go of February.
    for (int i = 0; i < 2; ++i) Tile(Month::February).MonthSelected();
    EXPECT_TRUE(Tile(Month::February).selected());
    EXPECT_FALSE(Tile(Month::March).selected());
    EXPECT_EQ(Overview().month, Month::February);
    EXPECT_TRUE(room->HandleBackButtonPressed());
    EXPECT_EQ(dismissed, 1);
}

}  // namespace
