// The leaderboard screen from its shipped templates: which tab opens and is remembered, how a
// board's rows, the player's best and the footer read, which local scope is badged, the back key,
// a fetch left running at dismissal, and pictures at the three screen shapes.
#include <gtest/gtest.h>

#include "ui/results/ScreensTest.h"

#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/deals/KivoWinDealLeaderboard.h"
#include "cardtable/logic/TestLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/render/Texture.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollView.h"
#include "platform/DesktopPlugins.h"
#include "services/net/KivoRESTRequest.h"
#include "support/LogicGameManager.h"
#include "ui/leaderboard/KivoLeaderboardController.h"
#include "ui/views/KivoBadge.h"
#include "ui/widgets/buttons/KivoButtonVisualDisable.h"
#include "ui/widgets/toggles/KivoToggle.h"
#include "ui/widgets/toggles/KivoToggleGroup.h"
#include "util/core/KivoUtil.h"
#include "weekly/leaderboards/KivoLocalLeaderboardsManager.h"

// Loads the leaderboard screen from its template, fills it with boards built in memory, and reads
// the rows, labels and badges back. Open sets the screen shape, makes the controller and hands it
// tab names, headers and player aliases; a Populate call then picks a tab and fills the displayed
// element. Some tests instead set the element's deal themselves and call its Fill methods, which
// leaves tab selection out. Tests about a game just won also put a game manager and a table into
// the scene. The last selected tabs are static, so they outlast a screen and are carried over a
// restart through a storage object.
REFLECT(LogicGameManager) {}
REFLECT(TestLogic) {}
REFLECT(TestPlayfield) {}

namespace {
using Board = KivoWinDealLeaderboard;
using C = KivoLeaderboardController;

const std::vector<std::string> kTabs{"First play", "Best score", "Fewest moves"};
// Same order as kTabs, since both are looked up by tab index: the score board in the middle gets
// "Your best score".
const std::vector<std::string> kHeaders{"Your first play", "Your best score", "Your fewest moves"};

// The least a deal needs to exist. It has no deck and no solution, because the tests use its
// boards, id and type and never play it.
class BoardDeal : public KivoDealBase {
  public:
    BoardDeal() : KivoDealBase(Type::Winning, DateTime(2026, 3, 1)) {}
    std::string GetAnalyticsNameForLayout() override { return ""; }
    KivoDeck* GetDeck() override { return nullptr; }
    std::optional<std::vector<KivoMoveData>> GetSolutionMoves() override { return std::nullopt; }
    int GetNumSolutionMoves() override { return 0; }
};

// Builds a new deal on each call, so a test may change its type or boards without affecting
// another. Entries read name, score, seconds, moves.
Shared<KivoDealBase> DealWithBoards() {
    Shared<KivoDealBase> deal(MakeShared<BoardDeal>());
    // Has to come first: the three boards dereferenced below are created by this call.
    deal->CreateLeaderboardsForDeal();
    deal->gameId = 4127;
    Board& score = *deal->scoreLeaderboard;
    // Five entries for three slots, so Bram and Me fall outside the rows. Bram's 90 seconds are
    // the shortest time and Me is the player, which lets tests see whether entries past the slots
    // still count.
    score.numSlots = 3;
    score.SetSorting(Board::SortedValue::Score, Board::SortedDir::Descending);
    score.entries = {
        {"Ada", 980, 300, 60}, {".", 900, 120, 55}, {"", 850, 500, 70}, {"Bram", 700, 90, 40}, {"Me", 650, 200, 50}};
    Board& moves = *deal->movesLeaderboard;
    moves.SetSorting(Board::SortedValue::Moves, Board::SortedDir::Ascending);
    moves.entries = {{"Cleo", 500, 100, 31}};
    Board& first = *deal->firstPlayLeaderboard;
    first.SetSorting(Board::SortedValue::Time, Board::SortedDir::Descending);
    // No entry here belongs to the player, so this board has no personal best to show.
    first.entries = {{"Ada", 0, 100, 0}, {"Dev", 0, 400, 0}};
    return deal;
}

class LeaderboardScreenTest : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // Installed for each test once the base set-up is done. The restart test installs them
        // again after it resets the statics.
        DesktopPlugins::Install();
    }
    // Gives back a screen that is set up but not yet populated, or nullptr if the template cannot
    // be made. With winningDeals false the winning deal set-up is skipped, for tests of local
    // boards or tests that pass tab names of their own.
    C* Open(const ScreenShape& shape = kShapes[0], std::vector<std::string> aliases = {"Me", "Old me"},
            bool winningDeals = true) {
        // The shape is set before the template is made, so the screen is built for it from the
        // start.
        Shape(shape);
        auto* screen = Make<C>("ui/leaderboard/Leaderboard");
        if (!screen) return nullptr;
        const KivoLayout supported{shape.layout.device, -1, -1, -1};
        screen->Init(&shape.layout, &supported);
        // The "." at the end is the entry name that is not shown as it stands: such a row gets the
        // player's alias or the anonymous text.
        if (winningDeals) screen->SetUpForWinningDeals(kTabs, kHeaders, aliases, ".");
        return screen;
    }
    void Settle() {
        for (int i = 0; i < 6; ++i) Run(1.0f / 60);
    }
    // The entries list can hold empty or inactive rows, so its size says nothing about how many
    // are visible. The pointers are borrowed from the list and are good only while it keeps those
    // rows.
    static std::vector<KivoLeaderboardEntryElements*> ShownRows(KivoLeaderboardElements& e) {
        std::vector<KivoLeaderboardEntryElements*> rows;
        for (const auto& row : e.entries)
            if (row && row->node().activeSelf()) rows.push_back(row.get());
        return rows;
    }
};

TEST_F(LeaderboardScreenTest, OpensOnTheMiddleTabThenOnTheOneLastShownAlsoAfterARestart) {
    C* screen = Open();
    screen->PopulateWithWinningDeal(DealWithBoards());
    EXPECT_EQ(screen->selectedLeaderboardIndex, C::WINNING_DEAL_SCORE_TOGGLE_INDEX);
    // Besides switching the board, this changes the static index that SaveMyData writes below.
    screen->OnLeaderboardSelectionChanged(C::WINNING_DEAL_MOVES_TOGGLE_INDEX);
    EXPECT_EQ(screen->selectedLeaderboardIndex, C::WINNING_DEAL_MOVES_TOGGLE_INDEX);

    KivoDictionaryStorage store;
    C::SaveMyData(store);
    StaticReset::RunAll();  // a restart
    DesktopPlugins::Install();
    // Shows that the reset really cleared the choice, so the moves tab seen later can only have
    // come from the store.
    EXPECT_EQ(C::lastSelectedWinningDealLeaderboardIndex, -1);
    C::LoadMyData(store);
    C* again = Open();
    again->PopulateWithWinningDeal(DealWithBoards());
    EXPECT_EQ(again->selectedLeaderboardIndex, C::WINNING_DEAL_MOVES_TOGGLE_INDEX);

    // Local boards remember a tab of their own, so the saved moves tab does not carry over to
    // them. No local games were added, hence the empty message.
    C* local = Open(kShapes[0], {}, false);
    local->PopulateWithLocalLeaderboard(0, {"All time", "This month", "This week"});
    EXPECT_EQ(local->selectedLeaderboardIndex, C::LOCAL_LEADERBOARD_ALL_TIME_TOGGLE_INDEX);
    EXPECT_TRUE(local->currentlyDisplayedElement()->emptyMessageLabel->node().activeSelf());
}

TEST_F(LeaderboardScreenTest, ASavedTabThatNamesNoBoardCountsAsNone) {
    // Valid tabs are 0 to 2. 3 is the first index past them, 7 is well past, and -5 is negative
    // without being the -1 that means none.
    for (int saved : {3, 7, -5}) {
        KivoDictionaryStorage store;
        store.SetInt(C::LAST_WINNING_DEAL_TAB_KEY, saved);
        store.SetInt(C::LAST_LOCAL_TAB_KEY, saved);
        C::LoadMyData(store);
        EXPECT_EQ(C::lastSelectedWinningDealLeaderboardIndex, -1) << saved;
        EXPECT_EQ(C::lastSelectedLocalLeaderboardIndex, -1) << saved;
    }
    // With the saved value dropped, the screen opens as it does the first time, on the middle tab.
    C* screen = Open();
    screen->PopulateWithWinningDeal(DealWithBoards());
    EXPECT_EQ(screen->selectedLeaderboardIndex, C::WINNING_DEAL_SCORE_TOGGLE_INDEX);
}

TEST_F(LeaderboardScreenTest, RowsStopAtTheSlotsAndThePlayerIsFoundBeyondThem) {
    C* screen = Open();
    screen->PopulateWithWinningDeal(DealWithBoards());
    Settle();
    KivoLeaderboardElements& e = *screen->currentlyDisplayedElement();
    const auto rows = ShownRows(e);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->leftLabel->text(), "#1");
    EXPECT_EQ(rows[2]->rightLabel->text(), "850");
    EXPECT_EQ(e.personalBestHeader->text(), "Your best score");
    EXPECT_EQ(e.personalBestValueLabel->text(), "650") << "the player's entry past the slots still counts";
    EXPECT_FALSE(rows[0]->highlightedBackground->node().activeSelf());
    EXPECT_TRUE(e.footerTextContainer->activeSelf());
    // 90 seconds is the time of Bram, the fourth entry, so the best time is taken over the whole
    // board and not just the three rows shown.
    EXPECT_EQ(e.footerText[1]->text(),
              KivoLocalization::Get(LocKey::KivoKey("BEST_TIME"), KivoUtil::GetUserFriendlyTimeString(90)));
    EXPECT_FALSE(e.emptyMessageLabel->node().activeSelf());
}

TEST_F(LeaderboardScreenTest, NamesShownForAnonymousAndEmptyEntries) {
    struct Case {
        std::vector<std::string> aliases;
        std::string dotShownAs;
    };
    const std::string anonymous = KivoLocalization::Get(LocKey::KivoKey("ANONYMOUS"));
    // With "Me" first among the aliases, the "." row reads "Me". When the only alias is "." itself
    // there is no real name to put in, so the row falls back to the anonymous text.
    for (const Case& c : {Case{{"Me", "Old me"}, "Me"}, Case{{"."}, anonymous}}) {
        C* screen = Open(kShapes[0], c.aliases);
        auto deal = DealWithBoards();
        std::vector<std::string> names = screen->GetAllNamesForLeaderboard(*deal->scoreLeaderboard);
        EXPECT_EQ(names.back(), anonymous);
        // "Me" can come from an entry, from the alias list and from the "." entry, yet may be
        // listed once only.
        EXPECT_EQ(std::count(names.begin(), names.end(), "Me"), 1) << "each name once";
        KivoLeaderboardElements& e = *screen->currentlyDisplayedElement();
        // FillFromWinningDeal reads the deal from here, so it has to be set before the call when
        // Populate is not used.
        e.displayedDeal = deal;
        e.FillFromWinningDeal(C::WINNING_DEAL_SCORE_TOGGLE_INDEX, nullptr);
        const auto rows = ShownRows(e);
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[1]->middleLabel->text(), c.dotShownAs);
        EXPECT_EQ(rows[2]->middleLabel->text(), anonymous) << "an empty name";
    }
}

TEST_F(LeaderboardScreenTest, BestTimeOnADescendingTimeBoardIsTheLongestAndMovesHaveNoFooter) {
    C* screen = Open();
    KivoLeaderboardElements& e = *screen->currentlyDisplayedElement();
    e.displayedDeal = DealWithBoards();
    e.FillFromWinningDeal(C::WINNING_DEAL_FIRST_PLAY_TOGGLE_INDEX, nullptr);
    // The sorting direction decides which time is best: descending picks Dev's 400 over Ada's 100,
    // while the score board above reports its shortest.
    EXPECT_EQ(e.footerText[1]->text(),
              KivoLocalization::Get(LocKey::KivoKey("BEST_TIME"), KivoUtil::GetUserFriendlyTimeString(400)));
    EXPECT_EQ(e.personalBestValueLabel->text(), KivoLocalization::Get(LocKey::KivoKey("EMPTY_TIME")));
    e.FillFromWinningDeal(C::WINNING_DEAL_MOVES_TOGGLE_INDEX, nullptr);
    EXPECT_FALSE(e.footerTextContainer->activeSelf());
    // Cleo's entry has a score of 500 and 31 moves, so the right column follows the value the
    // board sorts by.
    EXPECT_EQ(ShownRows(e)[0]->rightLabel->text(), "31");
}

TEST_F(LeaderboardScreenTest, TheGameJustWonBadgesItsNewBestOnceAndFillsThePlayersBest) {
    auto deal = DealWithBoards();
    C* screen = Open();
    auto* gm = Node::Create("Game")->AddComponent<LogicGameManager>();
    // The manager is there for the screen to reach the table through. It is disabled straight
    // after creation, before a frame has run.
    gm->setEnabled(false);
    auto* table = Node::Create("Logic")->AddComponent<TestLogic>();
    gm->logic = table;
    // The table holds the same deal that is shown, which ties the won result to this board.
    table->player->setCurrDealBase(deal);
    // 990 points and 75 seconds differ from the player's stored 650 and 200, so the labels below
    // show whether they were filled from this game or from the board.
    auto won = MakeShared<KivoGameWonResult>(true, 990, 75, 44, 0, 0, true, false, false);
    won->winningDealLeaderboardResults = MakeShared<KivoWinningDealLeaderboardResults>(1, -1, -1, -1);
    // The only new best that is flagged, so exactly one badge is due, on the score tab.
    won->winningDealLeaderboardResults->newBestScore = true;
    table->wonResult = won;

    screen->PopulateWithWinningDeal(deal);
    KivoLeaderboardElements& e = *screen->currentlyDisplayedElement();
    ASSERT_EQ(e.toggleBadges.size(), 1u);
    EXPECT_TRUE(e.toggleBadges[0]->transform().IsChildOf(
        e.leaderboardToggle->GetToggleAtIndex(C::WINNING_DEAL_SCORE_TOGGLE_INDEX)->transform()));
    e.FillFromWinningDeal(C::WINNING_DEAL_SCORE_TOGGLE_INDEX, nullptr);
    EXPECT_EQ(e.personalBestValueLabel->text(), "990") << "this game's result";
    EXPECT_EQ(e.footerText[0]->text(),
              KivoLocalization::Get(LocKey::KivoKey("YOUR_TIME"), KivoUtil::GetUserFriendlyTimeString(75)));
    e.FillFromWinningDeal(C::WINNING_DEAL_FIRST_PLAY_TOGGLE_INDEX, nullptr);
    EXPECT_EQ(e.personalBestHeader->text(), KivoLocalization::Get(LocKey::KivoKey("NOT_FIRST_PLAY")))
        << "a replay has no first play";
    EXPECT_EQ(e.personalBestValueLabel->text(), "");
    EXPECT_EQ(e.footerText[0]->text(), "");

    // The result is still on the table, but its badge has been shown once. Populating again adds
    // none and clears the one from before.
    screen->PopulateWithWinningDeal(deal);
    EXPECT_TRUE(screen->currentlyDisplayedElement()->toggleBadges.empty()) << "the same result badges once";
}

// The game names no boards: the tab row goes, with no blank tabs and no badge looked for on them.
TEST_F(LeaderboardScreenTest, WithoutTabNamesTheTabRowIsHiddenAndTheBoardStillShows) {
    auto deal = DealWithBoards();
    C* screen = Open(kShapes[0], {"Me"}, false);
    // Headers and aliases are given as usual and only the tab names are empty, so what changes on
    // the screen comes from that alone.
    screen->SetUpForWinningDeals({}, kHeaders, {"Me"}, ".");
    auto* gm = Node::Create("Game")->AddComponent<LogicGameManager>();
    gm->setEnabled(false);
    auto* table = Node::Create("Logic")->AddComponent<TestLogic>();
    gm->logic = table;
    table->player->setCurrDealBase(deal);
    // A win with a new best score, as in the badge test, so there is a reason to badge a tab even
    // though the tabs have no names.
    auto won = MakeShared<KivoGameWonResult>(true, 990, 75, 44, 0, 0, false, false, false);
    won->winningDealLeaderboardResults = MakeShared<KivoWinningDealLeaderboardResults>(1, -1, -1, -1);
    won->winningDealLeaderboardResults->newBestScore = true;
    table->wonResult = won;

    screen->PopulateWithWinningDeal(deal);
    KivoLeaderboardElements& e = *screen->currentlyDisplayedElement();
    EXPECT_FALSE(e.leaderboardToggle->node().activeSelf());
    EXPECT_TRUE(e.toggleBadges.empty());
    e.FillFromWinningDeal(C::WINNING_DEAL_FIRST_PLAY_TOGGLE_INDEX, nullptr);
    // Hiding the tabs must not stop a board from being filled by index: both first play entries,
    // Ada and Dev, are shown.
    EXPECT_EQ(ShownRows(e).size(), 2u) << "the first play board's entries";
}

TEST_F(LeaderboardScreenTest, BackClosesOnceAndDismissalCancelsAFetchStillRunning) {
    C* screen = Open();
    int closes = 0;
    screen->SetOnCloseButtonPressed(Delegate<void()>::Unowned([&] { ++closes; }));
    EXPECT_TRUE(screen->HandleBackButtonPressed());
    // The second press is still reported as handled, so the key goes no further, but the close
    // callback is not run again.
    EXPECT_TRUE(screen->HandleBackButtonPressed());
    EXPECT_EQ(closes, 1);

    bool answered = false;
    auto request = MakeShared<KivoRESTRequest>(
        KivoRESTRequest::Handler::Unowned([&](const KivoRESTResponse&) { answered = true; }));
    // The test keeps its own reference, so the request can still be examined and completed after
    // the screen lets go of it.
    screen->pendingRESTRequest = request;
    screen->ViewWasDismissed();
    EXPECT_FALSE(request->IsPending());
    EXPECT_FALSE(screen->pendingRESTRequest);
    // Plays the part of a network answer that arrives after the cancel; the handler, which refers
    // to a local here, must stay unused.
    request->OnRequestComplete(KivoRESTResponse{});
    EXPECT_FALSE(answered) << "a late answer never reaches the screen that is gone";
}

TEST_F(LeaderboardScreenTest, DayArrowsOnlyForADailyDealAndAnotherDealIgnoresThem) {
    C* screen = Open();
    screen->PopulateWithWinningDeal(DealWithBoards());
    KivoLeaderboardElements& e = *screen->currentlyDisplayedElement();
    EXPECT_FALSE(e.previousLeaderboardButton->node().activeSelf());
    // Called directly, as if the hidden arrow had been pressed: the screen itself has to refuse,
    // and the unchanged count shows that it did.
    screen->ShowPreviousLeaderboard();
    EXPECT_EQ(screen->leaderboardsChangeCount, 0);
    auto daily = DealWithBoards();
    // The deal was built as a winning deal; changing the type before it is shown is enough to
    // bring up the arrows.
    daily->type = KivoDealBase::Type::Daily;
    // The same element is filled again, so the reference taken before stays the one to read.
    screen->PopulateWithWinningDeal(daily);
    EXPECT_TRUE(e.previousLeaderboardButton->node().activeSelf());
    EXPECT_TRUE(e.nextLeaderboardButton->showDisabled()) << "no day may be viewed without the daily challenges";
}

// A local scope is badged only while the boards hold games not yet seen and one of its ten best is
// the game just won (within 5 s of its won time); that game's row is highlighted either way, and
// opening the boards marks them seen.
TEST_F(LeaderboardScreenTest, ALocalScopeIsBadgedOnlyForTheGameJustWonAmongItsTenBest) {
    const DateTime won(2026, 3, 1, 12, 0, 0);
    const std::vector<std::string> tabs{"All time", "This month", "This week"};
    const KivoLayout supported{kShapes[0].layout.device, -1, -1, -1};
    auto* gm = Node::Create("Game")->AddComponent<LogicGameManager>();
    gm->setEnabled(false);
    auto* table = Node::Create("Logic")->AddComponent<TestLogic>();
    gm->logic = table;
    table->currGameWonDateTime = won;
    auto* boards = Node::Create("Boards")->AddComponent<KivoLocalLeaderboardsManager>();
    boards->RegisterLeaderboard(0);
    KivoLocalLeaderboard* allTime = boards->GetLeaderboard(0, KivoLocalLeaderboard::TimeScope::AllTime);
    ASSERT_TRUE(allTime);
    // One situation: how many games the board holds, how far the last one's date lies from the win
    // in seconds, whether unseen games are flagged, and whether a badge is due.
    struct Case {
        const char* name;
        int games;
        double secondsFromWin;
        bool unseen;
        bool badged;
    };
    // The first case meets all the conditions and each of the others fails one: too few games, a
    // date 6 seconds off, nothing unseen.
    for (const Case& c : {Case{"ten, the last just won", 10, 4, true, true}, Case{"nine", 9, 0, true, false},
                          Case{"won 6 s before", 10, -6, true, false}, Case{"all seen", 10, 0, false, false}}) {
        // A screen of its own for each case, in the same scene as the boards.
        auto* screen = Make<C>("ui/leaderboard/Leaderboard");
        ASSERT_TRUE(screen);
        screen->Init(&kShapes[0].layout, &supported);
        allTime->ClearAllEntries();
        // Adds all games but the last, each on an earlier day and with a better score than the one
        // added below. For ten games i runs from 0 to 8, giving scores from 100 down to 92.
        for (int i = 0; i + 1 < c.games; ++i) allTime->InsertNewEntry({won.AddDays(-1 - i), 100 - i, 60, 30});
        // With 50 points this game ranks last, in tenth place when there are ten, so its row is
        // the back one.
        allTime->InsertNewEntry({won.AddSeconds(c.secondsFromWin), 50, 60, 30});
        // Set after the inserts, so the case's value holds whatever adding entries did to the
        // flag.
        boards->hasUnviewedEntries = c.unseen;

        screen->PopulateWithLocalLeaderboard(0, tabs);
        KivoLeaderboardElements& e = *screen->currentlyDisplayedElement();
        ASSERT_EQ(e.toggleBadges.size(), c.badged ? 1u : 0u) << c.name;
        if (c.badged)
            EXPECT_TRUE(e.toggleBadges[0]->transform().IsChildOf(
                e.leaderboardToggle->GetToggleAtIndex(C::LOCAL_LEADERBOARD_ALL_TIME_TOGGLE_INDEX)->transform()));
        const auto rows = ShownRows(e);
        ASSERT_EQ(rows.size(), static_cast<size_t>(c.games)) << c.name;
        EXPECT_FALSE(rows.front()->highlightedBackground->node().activeSelf()) << c.name;
        // Offsets of 4 and 0 are highlighted and -6 is not. The cases with nine games and with all
        // seen therefore get the highlight without a badge.
        EXPECT_EQ(rows.back()->highlightedBackground->node().activeSelf(), std::abs(c.secondsFromWin) < 5) << c.name;
        // Cleared by populating the screen, whether or not a badge was shown.
        EXPECT_FALSE(boards->hasUnviewedEntries) << c.name << ": seen once opened";
    }
}

// The local boards have no personal best and no footer: their list reaches into those slots, and a
// winning deal's board shown after it keeps clear of them again. Offsets are from the panel's top
// (the best slot and the list's top edge) and from its bottom (the footer and the list's bottom edge).
TEST_F(LeaderboardScreenTest, ALocalBoardsListTakesTheRoomOfTheSlotsItLeavesEmpty) {
    for (const ScreenShape& shape : kShapes) {
        C* screen = Open(shape);
        KivoLeaderboardElements& e = *screen->currentlyDisplayedElement();
        auto* list = e.entryScrollView->node().transformAs<RectTransform>();
        auto* best = e.personalBestParent->transformAs<RectTransform>();
        auto* footer = e.footerTextContainer->transformAs<RectTransform>();
        auto* divider = e.smallerHeaderDivider->transformAs<RectTransform>();
        ASSERT_TRUE(list && best && footer && divider) << shape.name;
        // The local board is filled first and the winning deal second on the same element, so the
        // checks at the end show that the room is given back, not merely that it was right to
        // begin with.
        e.localLeaderboardType = 0;
        e.FillFromLocal(C::LOCAL_LEADERBOARD_ALL_TIME_TOGGLE_INDEX);
        // Y grows upwards, so a list top above the best slot's lower edge means that the list
        // reaches into that slot.
        EXPECT_GT(list->offsetMax().y, best->offsetMin().y) << shape.name << ": the list starts in the best's slot";
        EXPECT_LT(list->offsetMax().y, divider->offsetMin().y) << shape.name << ": below the divider";
        // The same at the other end: the list's lower edge lies below the footer's upper edge.
        EXPECT_LT(list->offsetMin().y, footer->offsetMax().y) << shape.name << ": the list ends in the footer's slot";
        e.displayedDeal = DealWithBoards();
        e.FillFromWinningDeal(C::WINNING_DEAL_SCORE_TOGGLE_INDEX, nullptr);
        // Touching edges are allowed, overlapping ones are not.
        EXPECT_LE(list->offsetMax().y, best->offsetMin().y) << shape.name << ": clear of the best";
        EXPECT_GE(list->offsetMin().y, footer->offsetMax().y) << shape.name << ": clear of the footer";
    }
}

TEST_F(LeaderboardScreenTest, Pictures) {
    for (const ScreenShape& shape : kShapes) {
        C* screen = Open(shape);
        screen->SetHeaderText("Leaderboard");
        screen->SetSubHeaderText("Deal #4127");
        screen->SetEmptyLeaderboardMessage(KivoLocalization::Get(LocKey::KivoKey("EMPTY_LEADERBOARD_MESSAGE")));
        screen->PopulateWithWinningDeal(DealWithBoards());
        screen->ShowSMHTWButton(true);
        // A full second lets the screen finish appearing and the names be drawn before they are
        // checked and pictured.
        Run(1.0f);
        KivoLeaderboardEntryElements& first = *screen->currentlyDisplayedElement()->entries[0];
        ASSERT_TRUE(screen->aliasAtlas) << "the names were drawn";
        EXPECT_TRUE(first.aliasRenderer->node().activeSelf());
        // A row shows its name by cutting its part out of the shared names picture. The rectangle
        // is in fractions of that picture, so a size of zero would show nothing and one above 1
        // would reach beyond it.
        const Rect uv = first.aliasRenderer->image->uvRect();
        EXPECT_TRUE(uv.width > 0 && uv.width <= 1 && uv.height > 0 && uv.height <= 1) << "a part of the names picture";
        Shot(std::string("leaderboard_") + shape.name);
        screen->OnLeaderboardSelectionChanged(C::WINNING_DEAL_MOVES_TOGGLE_INDEX);
        // The tab change gets half a second to finish, so the second picture shows the moves board
        // at rest.
        Run(0.5f);
        Shot(std::string("leaderboard_moves_") + shape.name);
    }
}
}  // namespace
