/*
 * Builds a leagues hub out of nodes, drives its leaderboard and footer, and checks where the rows
 * stand and what the labels and Play show. The usual path is to set ranks and points on the
 * ladder, call Populate on the list and the footer, start HandleEndGameLeaguesHubAnimation, and
 * move time on with Tick. The ladder has to be changed before Populate, because the rows show the
 * ranks they were populated with. Tests of scrolling, the season countdown, a turn of the device
 * and online play add the nodes they need to the same fixture.
 */
#include <algorithm>
#include <set>

#include "ads/KivoAdManager.h"
#include "core/time/KivoDateTime.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/base/TimeSpan.h"
#include "engine/content/ContentLoader.h"
#include "engine/host/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollView.h"
#include "game/online/CorvaneOnlineNetwork.h"
#include "leagues/LadderFixture.h"
#include "leagues/rulesets/ui/TavoLeaguesRulesetEditMenu.h"
#include "leagues/seasons/TavoLeaguesSeasonsManager.h"
#include "leagues/ui/TavoLeaguesHubController.h"
#include "leagues/ui/hub-views/TavoLeaguesHubLeaderboardLineItemView.h"
#include "leagues/ui/hub-views/TavoLeaguesHubLeaderboardListView.h"
#include "leagues/ui/hub-views/TavoLeaguesHubNextGameView.h"
#include "leagues/ui/hub-views/TavoLeaguesHubPlayerTierView.h"
#include "online/TavoOnlineConfiguration.h"
#include "online/TavoOnlineGameManager.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoLoadingIndicator.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/core/KivoUtil.h"
#include "util/ui/ScrollRectExtensions.h"

namespace {
// A slot is 130 high, one row and one gap, and the content has a gap above the first row as well
// as below the last. Ten rows therefore need 10 × 100 + 11 × 30 = 1330.
constexpr float ROW_HEIGHT = 100;
constexpr float GAP = 30;

/// A hub layout built in code: the leaderboard with a pool of two rows and the user's row, and
/// a footer with Play and a content-in clip.
class HubViewsTest : public LadderTest {
  protected:
    Node* canvas = nullptr;
    TavoLeaguesHubLeaderboardListView* list = nullptr;
    Node* content = nullptr;
    TavoLeaguesHubElements* hub = nullptr;
    TavoLeaguesHubNextGameView* footer = nullptr;
    KivoTweenManager* tweens = nullptr;
    KivoTimerManager* timers = nullptr;

    // Both anchors and the pivot sit at the bottom left corner, so a node's anchored position is
    // the distance of its own bottom left corner from its parent's, with y growing upward, and
    // sizeDelta is its real size. The slot arithmetic in Slot and Y depends on this.
    static Node* Rect(const char* name, Node* parent, Vector2 size) {
        Node* n = Node::Create(name, parent, &RectTransform::StaticType());
        auto* rect = n->GetComponent<RectTransform>();
        rect->setAnchors({0, 0}, {0, 0});
        rect->setPivot({0, 0});
        rect->setSizeDelta(size);
        return n;
    }
    // Adds the row under `content`, so `content` must exist before the first call. The label for
    // received points is a child of the badge image, which means that switching the badge's node
    // off hides its text too.
    TavoLeaguesHubLeaderboardLineItemView* MakeRow(const char* name) {
        Node* n = Rect(name, content, {800, ROW_HEIGHT});
        auto* row = n->AddComponent<TavoLeaguesHubLeaderboardLineItemView>();
        row->rectTransform = Ref<RectTransform>(n->GetComponent<RectTransform>());
        row->rankNumberLabel = Ref<Label>(Rect("rank", n, {80, 80})->AddComponent<Label>());
        row->avatarName = Ref<Label>(Rect("name", n, {300, 80})->AddComponent<Label>());
        row->pointsNumberLabel = Ref<Label>(Rect("points", n, {120, 80})->AddComponent<Label>());
        row->pointsReceivedBadgeImage = Ref<Image>(Rect("badge", n, {120, 80})->AddComponent<Image>());
        Node* received = Rect("received", &row->pointsReceivedBadgeImage->node(), {100, 60});
        row->pointsReceivedLabel = Ref<Label>(received->AddComponent<Label>());
        row->pointsReceivedLabelRect = Ref<RectTransform>(received->GetComponent<RectTransform>());
        row->movementIcon = Ref<Image>(Rect("arrow", n, {40, 40})->AddComponent<Image>());
        return row;
    }

    // The tween and timer managers are created before Start and kept in fields, because Tick
    // drives them by hand. The nodes follow from the outside in: canvas, hub, content, rows,
    // footer. The hub elements come last, since they refer to the finished list and footer.
    void SetUp() override {
        LadderTest::SetUp();
        tweens = Node::Create("tweens")->AddComponent<KivoTweenManager>();
        timers = Node::Create("timers")->AddComponent<KivoTimerManager>();
        Start();
        canvas = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        canvas->AddComponent<Canvas>();
        Node* hubNode = Rect("hub", canvas, {1080, 1920});
        // The content starts with no height at all. Populate has to give it the full height, rows
        // of the initial pool included, which the first test checks.
        content = Rect("content", hubNode, {800, 0});
        list = hubNode->AddComponent<TavoLeaguesHubLeaderboardListView>();
        list->scrollAreaRectTransform = Ref<RectTransform>(content->GetComponent<RectTransform>());
        list->bots = {Ref<TavoLeaguesHubLeaderboardLineItemView>(MakeRow("bot0")),
                      Ref<TavoLeaguesHubLeaderboardLineItemView>(MakeRow("bot1"))};
        list->player = Ref<TavoLeaguesHubLeaderboardLineItemView>(MakeRow("user"));

        Node* footerNode = Rect("footer", hubNode, {1080, 400});
        footer = footerNode->AddComponent<TavoLeaguesHubNextGameView>();
        footer->buttonPlay = Ref<KivoTMPButton>(Rect("play", footerNode, {300, 120})->AddComponent<KivoTMPButton>());
        footer->contentAnimationComponent = Ref<ClipPlayer>(footerNode->AddComponent<ClipPlayer>());
        footer->contentInAnimation = MakeShared<AnimationClip>();
        footer->contentInAnimation->setLength(0.5f);
        hub = hubNode->AddComponent<TavoLeaguesHubElements>();
        hub->leaderboard = Ref<TavoLeaguesHubLeaderboardListView>(list);
        hub->nextGame = Ref<TavoLeaguesHubNextGameView>(footer);
    }

    int N() const { return static_cast<int>(ladder->sortedParticipantsInTier.size()); }
    /// The y of the slot of rank r with equal rows.
    float Slot(int r) const { return static_cast<float>(N() - r) * (ROW_HEIGHT + GAP) + GAP; }
    float Y(const TavoLeaguesHubLeaderboardLineItemView* row) const { return row->rectTransform->anchoredPosition().y; }
    // Looks at the rank a row holds now, not the one it had before the game. The result is null
    // when no row has that rank, and the tests use it unchecked, so they must ask for a rank the
    // tier has after Populate.
    TavoLeaguesHubLeaderboardLineItemView* RowAtRank(int rank) const {
        for (auto* row : list->allLinesInList)
            if (row->GetRank() == rank) return row;
        return nullptr;
    }
    /// The user moves from rank `from` to rank `to`; the others shift by one place to make room.
    void MoveUser(int from, int to) {
        auto& tier = ladder->sortedParticipantsInTier;
        for (auto& p : tier) p->SetRanks(0);
        // Order the tier by the new ranks, with the user placed at `to`.
        auto user = ladder->humanPlayerParticipantData;
        // `user` is a handle of its own, so it is still there to insert after the erase. The user
        // must be in the tier, because erase needs a real element to remove.
        tier.erase(std::find(tier.begin(), tier.end(), user));
        tier.insert(tier.begin() + (to - 1), user);
        for (size_t i = 0; i < tier.size(); ++i) tier[i]->currentRankInTier = static_cast<int>(i) + 1;
        // Before the game the user stood at `from`; the rows it passed stood one place the other way.
        for (auto& p : tier) {
            const int now = p->currentRankInTier;
            // Ranks outside the stretch between `from` and `to` keep their place. For 6 to 3, the
            // rows now at 4, 5 and 6 get previous ranks 3, 4 and 5, and the user gets 6. For 2 to
            // 5, the rows now at 2, 3 and 4 get 3, 4 and 5. The previous ranks thus stay free of
            // duplicates, which the overlap test needs.
            p->previousRankInTier = now;
            if (p == user)
                p->previousRankInTier = from;
            else if (from > to && now > to && now <= from)
                p->previousRankInTier = now - 1;
            else if (from < to && now >= from && now < to)
                p->previousRankInTier = now + 1;
        }
    }
    // Feeds equal steps to the tweens first and then to the timers, so a tween started by a timer
    // moves from the next step on. A time that is no multiple of the step is rounded up: 0.12 s
    // runs the steps at 0, 0.05 and 0.10 and so covers 0.15 s.
    void Tick(float seconds, float step = 0.05f) {
        for (float t = 0; t < seconds; t += step) {
            tweens->DoUpdate(KivoTimeVals(step, step));
            timers->DoUpdate(KivoTimeVals(step, step));
        }
    }
};
}  // namespace

TEST_F(HubViewsTest, RowsStandInRankOrderWithTheUserInItsOwnRow) {
    list->Populate(false);
    const int n = N();
    ASSERT_GE(n, 10);
    ASSERT_EQ(static_cast<int>(list->allLinesInList.size()), n);
    EXPECT_EQ(static_cast<int>(list->allBotLinesInList.size()), n - 1);
    // The pool of two grew by copies of its first row, and the content by each copy.
    EXPECT_EQ(static_cast<int>(list->bots.size()), n - 1);
    // This local is the height of the content and hides the fixture's node of the same name for
    // the rest of the test.
    const float content = list->scrollAreaRectTransform->sizeDelta().y;
    EXPECT_FLOAT_EQ(content, n * ROW_HEIGHT + GAP * (n + 1));

    const int userRank = User().currentRankInTier;
    for (int i = 0; i < n; ++i) {
        auto* row = list->allLinesInList[i];
        EXPECT_EQ(row->GetRank(), i + 1);
        EXPECT_FLOAT_EQ(Y(row), Slot(i + 1)) << "rank " << i + 1;
        EXPECT_EQ(row->rankNumberLabel->text(), std::to_string(i + 1) + ".");
        EXPECT_EQ(row->currentParticipant, ladder->sortedParticipantsInTier[i]);
    }
    // Ranks count from 1 and list positions from 0, hence the minus one. The user is shown in the
    // separate `player` row and not in one from the pool, which is why the bot lists hold n - 1.
    EXPECT_EQ(list->allLinesInList[userRank - 1], list->GetLeaderboardPlayer());
    EXPECT_EQ(list->player->avatarName->text(), "YOU");
    // The last rank stands one gap above the bottom, rank 1 highest.
    EXPECT_FLOAT_EQ(Y(list->allLinesInList.back()), GAP);
    EXPECT_FLOAT_EQ(Y(list->allLinesInList.front()), (n - 1) * (ROW_HEIGHT + GAP) + GAP);
}

TEST_F(HubViewsTest, BeforeTheMoveEveryRowStandsInItsOldSlotWithoutOverlap) {
    struct Case {
        int from, to;
    };
    // The cases are a climb, a fall, a climb over many places to the top, and no move. They share
    // one list, so Populate must also be right on rows that an earlier case has already moved.
    for (const Case c : {Case{6, 3}, Case{2, 5}, Case{9, 1}, Case{4, 4}}) {
        MoveUser(c.from, c.to);
        list->Populate(true);
        // Comparing floats exactly works here because slots are whole numbers 130 apart. If two
        // rows stood in the same slot, the set would come out smaller than the tier.
        std::set<float> slots;
        for (auto* row : list->allLinesInList) {
            slots.insert(Y(row));
            // After 6 to 3 in a tier of ten, the user still stands at 550, the slot of rank 6. The
            // row now at rank 4 stands at 940, the slot of rank 3 that it held before the user
            // passed it.
            EXPECT_FLOAT_EQ(Y(row), Slot(row->GetPreviousRank()))
                << c.from << "->" << c.to << " row now at " << row->GetRank();
        }
        EXPECT_EQ(static_cast<int>(slots.size()), N()) << c.from << "->" << c.to << ": two rows share a slot";
        // Moves the rows from their old slots to those of their current ranks at once, without any
        // ticking.
        list->PositionLeaderboardParticipants();
        for (auto* row : list->allLinesInList) EXPECT_FLOAT_EQ(Y(row), Slot(row->GetRank()));
    }
}

TEST_F(HubViewsTest, MarkersShowTheLastGame) {
    MoveUser(6, 3);
    auto& tier = ladder->sortedParticipantsInTier;
    // Clears what the fixture's ladder may hold, so that the loss set below is the single value
    // other than zero in the tier.
    for (auto& p : tier) p->pointsReceivedInLastGame = 0;
    User().pointsReceivedInLastGame = 0;
    tier[5]->pointsReceivedInLastGame = -10;  // the row now at rank 6 lost points
    list->Populate(false);
    for (auto* row : list->allLinesInList) {
        row->UpdateMovementIcon();
        row->UpdatePointsReceivedLabel();
    }
    // The user's badge shows even for zero points, as "0" in the colour of a gain, whereas a bot
    // with zero has its badge hidden. The zeros set above cover both sides of that rule.
    EXPECT_TRUE(list->player->pointsReceivedBadgeImage->node().activeSelf());
    EXPECT_EQ(list->player->pointsReceivedLabel->text(), "0");
    EXPECT_TRUE(list->player->movementIcon->node().activeSelf());
    EXPECT_EQ(RowAtRank(6)->pointsReceivedLabel->text(), "-10");
    EXPECT_TRUE(RowAtRank(6)->pointsReceivedBadgeImage->node().activeSelf());
    // A loss is not drawn in the colour of a gain.
    const std::optional<Color> lost = ContentLoader::instance().FindColor("them");
    const std::optional<Color> gained = ContentLoader::instance().FindColor("go");
    ASSERT_TRUE(lost && gained);
    EXPECT_EQ(RowAtRank(6)->pointsReceivedLabel->color(), *lost);
    EXPECT_EQ(list->player->pointsReceivedLabel->color(), *gained);
    // A bot that received nothing keeps its badge hidden.
    EXPECT_FALSE(RowAtRank(9)->pointsReceivedBadgeImage->node().activeSelf());
}

TEST_F(HubViewsTest, EndOfGameSequenceRunsItsStepsInOrderAndEndsReady) {
    // No sounds are loaded here.
    ExpectErrors quiet("audio hooks are not defined");
    MoveUser(6, 3);
    // MoveUser leaves points alone, so they are set here to give the counter a known run of three
    // steps, 40 to 43. The sequence takes its start from previousPoints and its end from
    // currentPoints.
    User().previousPoints = 40;
    User().currentPoints = 43;
    User().pointsReceivedInLastGame = 3;
    list->Populate(true);
    footer->Populate();
    auto* user = list->GetLeaderboardPlayer();
    // Taken before the sequence starts. Populate(true) has put the row in the slot of rank 6, and
    // the check below shows that starting the sequence doesn't move it yet.
    const float oldY = Y(user);

    hub->HandleEndGameLeaguesHubAnimation();
    // Waiting: Play off, markers set, the count not begun.
    EXPECT_FALSE(footer->buttonPlay->enabled());
    EXPECT_FALSE(footer->buttonPlay->interactable());
    EXPECT_EQ(user->pointsNumberLabel->text(), "40");
    EXPECT_FLOAT_EQ(Y(user), oldY);

    // Three steps of 0.05 s, so 0.15 s really pass. That is long enough for the first point and
    // too short for the second.
    Tick(0.12f);  // first counted point
    EXPECT_EQ(user->pointsNumberLabel->text(), "41");
    Tick(0.5f);  // the count is done, the badge has landed, the climb is under way
    EXPECT_EQ(user->pointsNumberLabel->text(), "43");
    // In a tier of ten the user climbs from 550 to 940, three slots of 130. The rows it passed
    // must have come down one slot each by the same time.
    Tick(1.4f);  // 3 ranks × 0.4 s
    EXPECT_FLOAT_EQ(Y(user), Slot(3));
    for (auto* row : list->allLinesInList) EXPECT_FLOAT_EQ(Y(row), Slot(row->GetRank()));
    EXPECT_FALSE(footer->buttonPlay->interactable());  // the fade and the follow-ups still to come

    Tick(1.6f);  // 1.2 s wait and 0.3 s fade
    // The received points fade through the label's alpha, so the test reads the colour and not
    // whether the node is active.
    EXPECT_NEAR(user->pointsReceivedLabel->color().a, 0, 1e-3);
    Tick(0.8f + 0.6f);  // the footer's delayed in-clip
    EXPECT_TRUE(footer->buttonPlay->enabled());
    EXPECT_TRUE(footer->buttonPlay->interactable());
}

// The climb moves the user and the rows it passed; a row that stood elsewhere when the hub opened (one the
// game's own points moved, or one left where the last visit put it) still ends in its own rank's slot.
TEST_F(HubViewsTest, AfterTheClimbEveryRowStandsInItsOwnSlot) {
    ExpectErrors quiet("audio hooks are not defined");
    MoveUser(6, 3);
    User().previousPoints = 40;
    User().currentPoints = 43;
    list->Populate(true);
    footer->Populate();
    // Rank 9 lies outside the stretch from 6 to 3, so the climb has no reason of its own to touch
    // this row. Putting it in the slot of rank 1 shows that the end of the sequence places the
    // remaining rows too.
    RowAtRank(9)->SetItemViewPosition(Slot(1));
    hub->HandleEndGameLeaguesHubAnimation();
    Tick(2.5f);
    for (auto* row : list->allLinesInList) EXPECT_FLOAT_EQ(Y(row), Slot(row->GetRank())) << "rank " << row->GetRank();
}

TEST_F(HubViewsTest, ClosingTheHubMidSequenceStopsItWithoutFollowUps) {
    // No sounds are loaded here.
    ExpectErrors quiet("audio hooks are not defined");
    // A fall this time, with points counting down from 40 to 30. Ten points keep the count busy
    // well past the moment at which the hub is closed.
    MoveUser(2, 5);
    User().previousPoints = 40;
    User().currentPoints = 30;
    list->Populate(true);
    footer->Populate();
    hub->HandleEndGameLeaguesHubAnimation();
    Tick(0.3f);
    hub->OnViewWillBeDismissed();
    // The text and height are read after the dismissal, so the test accepts whatever point the
    // sequence had reached. What it demands is that nothing changes over the next six seconds,
    // longer than the sequence would need.
    const std::string shown = list->player->pointsNumberLabel->text();
    const float y = Y(list->player.get());
    Tick(6);
    EXPECT_EQ(list->player->pointsNumberLabel->text(), shown);
    EXPECT_FLOAT_EQ(Y(list->player.get()), y);
    EXPECT_FALSE(footer->buttonPlay->enabled());  // the footer never came back: nothing ran on
}

TEST_F(HubViewsTest, ALayoutChangeSkipsToTheEndState) {
    ExpectErrors quiet("audio hooks are not defined");
    MoveUser(7, 4);
    User().previousPoints = 10;
    User().currentPoints = 18;
    list->Populate(true);
    footer->Populate();
    hub->HandleEndGameLeaguesHubAnimation();
    Tick(0.5f);
    // What the hub does when the device turns mid-sequence.
    hub->CancelAllLeaderboardHubAnimations();
    // The cancel comes first, so that no running count or climb can write over the end state set
    // here. The points are passed in because the label was still on its way from 10 to 18.
    hub->ForceUpdateLeaguesHub(User().currentPoints);
    EXPECT_EQ(list->player->pointsNumberLabel->text(), "18");
    for (auto* row : list->allLinesInList) EXPECT_FLOAT_EQ(Y(row), Slot(row->GetRank()));
    EXPECT_TRUE(footer->buttonPlay->enabled());
    EXPECT_TRUE(footer->buttonPlay->interactable());
    Tick(6);  // nothing left running moves a row
    for (auto* row : list->allLinesInList) EXPECT_FLOAT_EQ(Y(row), Slot(row->GetRank()));
}

TEST_F(HubViewsTest, AnAlreadyPromotingRowStillEndsReady) {
    ExpectErrors quiet("audio hooks are not defined");
    // Equal ranks and equal points leave nothing to climb and nothing to count. The sequence must
    // still get through to its last step and give Play back.
    MoveUser(5, 5);
    User().previousPoints = User().currentPoints = 20;
    User().isPromoting = true;  // a hub reopened for a finished game
    list->Populate(true);
    footer->Populate();
    hub->HandleEndGameLeaguesHubAnimation();
    Tick(6);
    EXPECT_TRUE(footer->buttonPlay->enabled());
    EXPECT_TRUE(footer->buttonPlay->interactable());
}

namespace {
/// A viewport of four rows over the content, scrolling vertically.
ScrollView* AddViewportOfFourRows(Node* content, TavoLeaguesHubLeaderboardListView* list) {
    Node* hubNode = content->parent();
    auto* scroll = hubNode->AddComponent<ScrollView>();
    scroll->content = Ref<RectTransform>(content->GetComponent<RectTransform>());
    scroll->viewport = Ref<RectTransform>(hubNode->GetComponent<RectTransform>());
    scroll->horizontal = false;
    auto* viewport = hubNode->GetComponent<RectTransform>();
    // Four slots make 520. Ten rows fill 1330, so there are 810 units to scroll and the top and
    // the bottom are clearly different positions.
    viewport->setSizeDelta({800, 4 * (ROW_HEIGHT + GAP)});
    auto* contentRect = content->GetComponent<RectTransform>();
    // The content now hangs from the top edge of the viewport and grows downward. The rows are
    // still anchored to the content's bottom left corner, so their slots are measured as before.
    contentRect->setAnchors({0, 1}, {1, 1});
    contentRect->setPivot({0.5f, 1});
    list->scrollRect = Ref<ScrollView>(scroll);
    return scroll;
}
}  // namespace

TEST_F(HubViewsTest, TheListShowsTheEndNearTheUserInATierOfTen) {
    ASSERT_EQ(N(), 10);
    ScrollView* scroll = AddViewportOfFourRows(content, list);
    struct Case {
        int from, to;
        float position;  // 1 the top, 0 the bottom
    };
    // Without a move, rank 5 shows the top and rank 6 the bottom. The moves show that neither rank
    // decides alone: 10 to 3 ends at the bottom although 3 is in the upper half, and 7 to 2 ends
    // at the top although 7 is in the lower half.
    for (const Case c : {Case{5, 5, 1}, Case{6, 6, 0}, Case{10, 3, 0}, Case{7, 2, 1}}) {
        MoveUser(c.from, c.to);
        list->Populate(false);
        // Starting from the middle means that both ends need a real scroll, so a call that did
        // nothing would fail in every case.
        scroll->setVerticalNormalizedPosition(0.5f);
        list->ScrollToPlayer(false);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.position, 1e-3) << c.from << "->" << c.to;
    }
    MoveUser(5, 5);
    list->Populate(false);
    // The same user at rank 5 gave the top with false; with true the list goes to the bottom
    // instead.
    list->ScrollToPlayer(true);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-3);
}

TEST_F(HubViewsTest, TheAnimatedScrollEndsOnTheUserAndLeavesTheCanvasToTheDrawing) {
    ScrollView* scroll = AddViewportOfFourRows(content, list);
    auto* contentRect = content->GetComponent<RectTransform>();
    MoveUser(6, 6);
    list->Populate(false);
    // Where centring the list on the user's row at once puts it.
    scroll->setVerticalNormalizedPosition(1);
    const Vector2 start = contentRect->anchoredPosition();
    RectTransform& row = *list->player->rectTransform;
    const Vector2 end = ScrollRectExtensions::AutoPositionToItem(*scroll, row, {0, row.size().y * 0.5f}, true);
    // Guards the checks below. If the start and the end were the same place, no position could lie
    // between them.
    ASSERT_GT(std::fabs(end.y - start.y), 1.0f);
    // Back to the top, because finding the end position has already scrolled the list there and
    // the tween has to begin at `start`.
    scroll->setVerticalNormalizedPosition(1);

    auto tween = list->GetScrollToPlayerTweenIfAny(0.5f, 0, nullptr, nullptr);
    ASSERT_TRUE(tween);
    Canvas* c = canvas->GetComponent<Canvas>();
    // Brings the geometry up to date before it is copied, so that a later difference can come from
    // the scroll alone.
    Canvas::RebuildDirty();
    const std::vector<UIVertex> before = c->vertices();
    tween->Start();
    Tick(0.1f);
    // The list has moved part of the way; its geometry waits for whoever needs it next.
    const float y = contentRect->anchoredPosition().y;
    // The product is positive only strictly between the two ends, whichever is larger. From 0 to
    // 200, a y of 50 gives 50 × 150, a y of 0 gives 0, and a y of 250 gives a negative number.
    EXPECT_TRUE((y - start.y) * (end.y - y) > 0) << start.y << " " << y << " " << end.y;
    EXPECT_TRUE(Canvas::anyDirty());
    // std::equal reads as many vertices from the second range as the first one has, so the sizes
    // must agree before the comparison.
    ASSERT_EQ(c->vertices().size(), before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), c->vertices().begin(),
                           [](const UIVertex& a, const UIVertex& b) { return a.position == b.position; }));
    // Until this call the vertices were still those from before the tween, although the content
    // had moved. Scrolling marks the canvas dirty and leaves the rebuild to the drawing.
    Canvas::RebuildDirty();
    EXPECT_FALSE(std::equal(before.begin(), before.end(), c->vertices().begin(),
                            [](const UIVertex& a, const UIVertex& b) { return a.position == b.position; }));
    Tick(0.6f);
    EXPECT_NEAR(contentRect->anchoredPosition().y, end.y, 1e-3);
}

TEST_F(HubViewsTest, ACancelBringsTheCloseButtonBackUnlessTheRulesetEditorIsOpen) {
    hub->buttonClose = Ref<Button>(Rect("close", canvas, {100, 100})->AddComponent<Button>());
    for (const bool editorOpen : {false, true}) {
        // Hidden anew for both cases, so that an active button afterwards can come from the cancel
        // alone. With the editor open the button stays hidden, yet it is made interactable all the
        // same.
        hub->buttonClose->node().SetActive(false);
        footer->rulesetEditViewActive = editorOpen;
        hub->CancelAllLeaderboardHubAnimations();
        EXPECT_EQ(hub->buttonClose->node().activeSelf(), !editorOpen) << "editor open " << editorOpen;
        EXPECT_TRUE(hub->buttonClose->interactable());
    }
}

// The no-internet stop before Play belongs to the leagues' own switch; without it Play goes on.
TEST_F(HubViewsTest, PlayStopsForTheNoInternetRestrictionOnlyWhenTheLeaguesAskForIt) {
    auto* ads = Node::Create("AdManager")->AddComponent<KivoAdManager>();
    // Lists the country this device reports, so the restriction applies wherever the test runs.
    // Together with the forced offline state it makes ShouldShowNoInternetRestriction true.
    ads->noInternetRestrictedCountryCodes = {KivoUtil::GetCountryCode(false)};
    Application::setInternetReachabilityOverride(NetworkReachability::NotReachable);
    ASSERT_TRUE(ads->ShouldShowNoInternetRestriction());
    int closed = 0;
    footer->dismissRootViewAction = [&] { ++closed; };
    footer->Populate();
    // The footer is populated once, before the loop, so the switch has to be read when Play is
    // clicked and not when the button is set up.
    for (const bool restrictionOn : {false, true}) {
        ladder->enableNoInternetRestrictionsForRestrictedCountries = restrictionOn;
        closed = 0;
        footer->buttonPlay->onClick.Invoke();
        EXPECT_EQ(closed, restrictionOn ? 0 : 1) << "restriction on " << restrictionOn;
    }
    // The override is shared by the whole application, so it is taken off again; otherwise later
    // tests would also find themselves offline.
    Application::setInternetReachabilityOverride(std::nullopt);
}

namespace {
// A seasons manager of a game that keeps its players' tiers from one season to the next.
class ResetlessSeasons : public TavoLeaguesSeasonsManager {
  public:
    bool suppressLeaguesSeasonsResets() const override { return suppress; }
    // A plain field, so one manager can serve both kinds of case by being switched between them.
    bool suppress = false;
};
}  // namespace

TEST_F(HubViewsTest, TheSeasonCountdownShowsTheTimeLeftUnlessSeasonResetsAreSuppressed) {
    auto seasons = MakeShared<ResetlessSeasons>();
    const DateTime now = KivoDateTime::Now();
    seasons->currentSeasonStartedForUserDate = now;
    ladder->seasonsManager = seasons;
    ASSERT_TRUE(ladder->areSeasonsActive());
    Node* headerNode = Rect("header", canvas, {1080, 300});
    auto* header = headerNode->AddComponent<TavoLeaguesHubPlayerTierView>();
    auto& s = header->seasonsElements;
    s.seasonTimerLabel = Ref<Label>(Rect("timer", headerNode, {400, 100})->AddComponent<Label>());
    s.clockIcon = Ref<Image>(Rect("clock", headerNode, {80, 80})->AddComponent<Image>());
    s.timerExpiredText = "New season soon";
    struct Case {
        bool suppress;
        TimeSpan left;
        const char* text;
        float size;
        bool clock;
    };
    // 4572 minutes, which read as 3 days, 4 hours and 12 minutes. The extra 30 seconds keep the
    // text at 12m even if a little time passes between taking `now` and the update.
    const TimeSpan inThreeDays = TimeSpan::FromMinutes(3 * 1440 + 4 * 60 + 12) + TimeSpan::FromSeconds(30);
    // A season still running gets the countdown in size 72 with the clock, and one that is over
    // gets the expired text in size 60 without it. With resets suppressed the label's node is
    // hidden and its text and size stay as the loop set them, empty and 10.
    for (const Case c : {Case{false, inThreeDays, "3d 4h 12m", 72, true},
                         Case{false, TimeSpan::FromMinutes(-3), "New season soon", 60, false},
                         Case{true, inThreeDays, "", 10, true}}) {
        seasons->suppress = c.suppress;
        seasons->currentSeasonEndsDate = now + c.left;
        // The first and the last case have the same time left, so the remembered minutes, label
        // and icon are put back before each one. Otherwise a result left by an earlier case could
        // pass for a new one.
        header->remainingMinutesLastTimerUpdate = -1;
        s.seasonTimerLabel->node().SetActive(true);
        s.seasonTimerLabel->setText("");
        s.seasonTimerLabel->setFontSize(10);
        s.clockIcon->node().SetActive(true);
        header->Populate();
        header->DoUpdate(KivoTimeVals(0.02f, 0.02f));
        EXPECT_EQ(s.seasonTimerLabel->node().activeSelf(), !c.suppress) << c.text;
        EXPECT_EQ(s.seasonTimerLabel->text(), c.text);
        EXPECT_FLOAT_EQ(s.seasonTimerLabel->fontSize(), c.size) << c.text;
        EXPECT_EQ(s.clockIcon->node().activeSelf(), c.clock) << c.text;
    }
}

// A turn of the device hands the ruleset editor's state from the footer that was shown to the new one.
TEST_F(HubViewsTest, ATurnHandsTheRulesetEditorStateToTheNewLayoutsFooter) {
    const KivoLayout portrait(static_cast<int32_t>(LayoutDevices::Phone),
                              static_cast<int32_t>(LayoutOrientations::Portrait), -1, -1);
    const KivoLayout landscape(static_cast<int32_t>(LayoutDevices::Phone),
                               static_cast<int32_t>(LayoutOrientations::Landscape), -1, -1);
    auto* controller = Rect("controller", canvas, {1080, 1920})->AddComponent<TavoLeaguesHubController>();
    Node* wideNode = Rect("wide", &controller->node(), {1920, 1080});
    auto* wide = wideNode->AddComponent<TavoLeaguesHubElements>();
    auto* wideFooter = Rect("wideFooter", wideNode, {1920, 300})->AddComponent<TavoLeaguesHubNextGameView>();
    wide->nextGame = Ref<TavoLeaguesHubNextGameView>(wideFooter);
    hub->_layoutType = portrait;
    wide->_layoutType = landscape;
    // Makes an editor on a node of its own. The two footers need separate editors, since the test
    // checks that the card index is copied from one to the other.
    auto editor = [](const char* name, Node* parent) {
        return Ref<TavoLeaguesRulesetEditMenu>(
            Rect(name, parent, {100, 100})->AddComponent<TavoLeaguesRulesetEditMenu>());
    };
    footer->rulesetEditView = editor("editor", &footer->node());
    wideFooter->rulesetEditView = editor("wideEditor", wideNode);
    controller->instancedLayouts = {Ref<TavoLeaguesHubElements>(hub), Ref<TavoLeaguesHubElements>(wide)};

    struct Case {
        bool oldOpen, newOpen;
        float wait;
        bool newOpenAfter;
    };
    for (const Case c : {Case{true, false, 0.3f, false}, Case{false, true, 0.1f, false}}) {
        // The turn in the previous case left the wide layout on display, so the old one is put
        // back first. The second case would otherwise have nothing to turn away from.
        controller->setCurrentlyDisplayedElement(hub);
        footer->rulesetEditViewActive = c.oldOpen;
        wideFooter->rulesetEditViewActive = c.newOpen;
        // Different numbers on the two sides show the direction of the hand-over: 3 has to arrive
        // in the new editor, in place of its 0.
        footer->rulesetEditView->lastKnownCardIndex = 3;
        wideFooter->rulesetEditView->lastKnownCardIndex = 0;
        controller->HandleScreenSizeChanged(landscape);
        ASSERT_EQ(controller->currentlyDisplayedElement(), wide);
        Tick(c.wait);
        EXPECT_EQ(wideFooter->rulesetEditView->lastKnownCardIndex, 3) << "old open " << c.oldOpen;
        EXPECT_EQ(wideFooter->rulesetEditViewActive, c.newOpenAfter) << "old open " << c.oldOpen;
    }
}

namespace {
// Offers no game logic and no avatars, and drops the statistics of moves. The test uses it for its
// isPlayingGame flag alone.
class PlayingAttachment : public CorvaneOnlineAppAttachment {
  public:
    using CorvaneOnlineAppAttachment::CorvaneOnlineAppAttachment;
    TavoIOnlineGameLogic* gameLogic() override { return nullptr; }
    TavoOnlineAvatarDefinitions* GetAvatarDefs() override { return nullptr; }
    void UpdateMoveMadeStatisticsForAppUser(const Shared<TavoIModelInput>&, float, bool) override {}
};

// Online play that records where a game was asked for instead of matchmaking.
class RecordingOnlineManager : public TavoOnlineGameManager {
    CORVANE_OBJECT(RecordingOnlineManager, TavoOnlineGameManager)
  public:
    // The locations in the order they were asked for, so that a test can check both how many
    // requests came and from where.
    std::vector<std::string> asked;
    void OnPlayerInitiatesOnlineGameThroughUI(const std::string& location) override { asked.push_back(location); }
    void OnCancelOnlineMatchmakingAttempts() override {}
    void MakeNewInstances(std::shared_ptr<TavoOnlineAppAttachment>&,
                          std::shared_ptr<TavoOnlineNetworkHandler>&) override {}
};
}  // namespace

REFLECT(RecordingOnlineManager) {}

// While an online game is being played, the footer offers the next online game rather than a league one.
TEST_F(HubViewsTest, DuringAnOnlineGameTheFooterOffersTheNextOnlineGame) {
    Node* opponents = Rect("opponents", &footer->node(), {800, 200});
    footer->leagueOpponentsContainer = Ref<Node>(opponents);
    footer->leagueGameStatusLabel = Ref<Label>(Rect("status", &footer->node(), {800, 80})->AddComponent<Label>());
    // Populated once before any online manager exists, to record the ordinary state. The changed
    // text and the hidden opponents below can then be put down to the online game.
    footer->Populate();
    EXPECT_EQ(footer->leagueGameStatusLabel->text(), "");  // no configuration texts in this ladder
    EXPECT_TRUE(opponents->activeSelf());

    Node* node = Node::Create("Online");
    // The node stays inactive while the manager gets its configuration and both indicators, and is
    // switched on once they are in place.
    node->SetActive(false);
    auto* online = node->AddComponent<RecordingOnlineManager>();
    online->configuration = MakeShared<TavoOnlineConfiguration>();
    online->matchmakingIndicator = Ref<KivoLoadingIndicator>(node->AddComponent<KivoLoadingIndicator>());
    online->reconnectingIndicator = Ref<KivoLoadingIndicator>(node->AddComponent<KivoLoadingIndicator>());
    node->SetActive(true);
    auto app = std::make_shared<PlayingAttachment>(nullptr);
    app->isPlayingGame = true;
    online->appAttachment = app;
    ASSERT_TRUE(footer->IsOnlineLeaguesHubActive());

    int closed = 0;
    footer->dismissRootViewAction = [&] { ++closed; };
    footer->Populate();
    EXPECT_EQ(footer->leagueGameStatusLabel->text(), "Your online table is ready");
    EXPECT_FALSE(opponents->activeSelf());
    footer->SetIsWaiting(true);
    EXPECT_EQ(footer->leagueGameStatusLabel->text(), "Finding players...");
    footer->SetIsWaiting(false);
    footer->buttonPlay->onClick.Invoke();
    EXPECT_EQ(closed, 1);
    // A single click closes the hub, asks for one online game and starts no league game.
    EXPECT_EQ(online->asked, std::vector<std::string>{"MPGameResults"});
    EXPECT_FALSE(ladder->IsLeaguesGameActive());
}

// Turned back to the layout that plays the sequence, the hub skips to its end; the follow-ups that
// skip starts still run, so a promotion earned by the game is not lost on the way.
TEST_F(HubViewsTest, SkippingTheSequenceStillPromotesAUserWhoReachedTheNextTier) {
    ExpectErrors quiet("audio hooks are not defined");
    MoveUser(5, 5);
    // The 20 points between 90 and 110 carry the user over the mark for promotion, as the next
    // check confirms. The move from 5 to 5 leaves no climb in the sequence.
    User().previousPoints = 90;
    User().currentPoints = 110;
    ASSERT_TRUE(User().ShouldPromote());
    ASSERT_EQ(ladder->humanPlayerCurrentLeagueTier, 0);
    list->Populate(true);
    footer->Populate();
    hub->HandleEndGameLeaguesHubAnimation();
    // Stops early in the count: at 0.2 s a point, 20 points would take about four seconds. The
    // promotion therefore has to come from the skip and not from the sequence reaching its end by
    // itself.
    Tick(0.3f);
    hub->CancelAllLeaderboardHubAnimations();
    Tick(1);  // the promotion flow waits 0.75 s
    EXPECT_EQ(ladder->humanPlayerCurrentLeagueTier, 1);
}

// After a league game that changed who is in the tier: the user's partner won enough to move up a
// league, and a newcomer took the free place at the bottom.
TEST_F(HubViewsTest, TheUsersRowStandsInAPlaceOfItsOwnBeforeItClimbsPastANewcomer) {
    ExpectErrors quiet("audio hooks are not defined");
    // The user sits last; the partner is one win away from the next league.
    auto& tier = ladder->sortedParticipantsInTier;
    ASSERT_EQ(tier.size(), 10u);
    const int bottom = tier.back()->currentPoints;
    // Five points below the last place, but never below zero: with 3 points at the bottom the
    // result is 0 and not -2. The rank check further down confirms that the user really ends up
    // last.
    User().SetPoints(std::max(0, bottom - 5), false, 0);
    ASSERT_GE(ladder->activeLeaguesPlayers.size(), 3u);
    auto partner = ladder->activeLeaguesPlayers[2];
    ASSERT_FALSE(partner->isHumanPlayer);
    partner->SetPoints(95, false, 0);
    ladder->UpdateRanking();
    ladder->RefreshPointsAndRanks();
    ASSERT_EQ(User().currentRankInTier, 10);

    // `tier` refers to the ladder's own list, so the checks after the game see the new members
    // without fetching it again.
    PlayGame(true);
    ASSERT_EQ(std::count(tier.begin(), tier.end(), partner), 0) << "the partner moved up a league";
    ASSERT_LT(User().currentRankInTier, 10);
    ASSERT_EQ(User().previousRankInTier, 10);

    list->Populate(true);
    hub->nextGame->Populate();
    // The user comes from rank 10, and the newcomer has taken the bottom place that the user left.
    // The two must not be given the same slot before the climb, and the user is the one that keeps
    // the slot of rank 10.
    std::set<float> slots;
    for (auto* row : list->allLinesInList) slots.insert(Y(row));
    EXPECT_EQ(slots.size(), list->allLinesInList.size()) << "two rows share a place: one hides the other";
    EXPECT_FLOAT_EQ(Y(list->player.get()), Slot(10));

    hub->HandleEndGameLeaguesHubAnimation();
    Tick(8);
    for (auto* row : list->allLinesInList) EXPECT_FLOAT_EQ(Y(row), Slot(row->GetRank())) << "rank " << row->GetRank();
    EXPECT_TRUE(hub->nextGame->buttonPlay->interactable());
}

TEST_F(HubViewsTest, AUserWhoReachesTheNextTierIsPromotedOnceTheMarkersFadeAndTheHubEndsReady) {
    ExpectErrors quiet("audio hooks are not defined");
    // A win from 90 points is enough to reach the next tier, which ShouldPromote confirms after
    // the game. Unlike the skipped sequence above, this one goes through a played game and runs to
    // its end.
    User().SetPoints(90, false, 0);
    ladder->UpdateRanking();
    ladder->RefreshPointsAndRanks();
    PlayGame(true);
    ASSERT_TRUE(User().ShouldPromote());
    list->Populate(true);
    hub->nextGame->Populate();
    hub->HandleEndGameLeaguesHubAnimation();
    Tick(7);  // 30 points at 0.2 s each, after the badge's flight
    // Checked between the two waits, when the count has finished but its row still shows the
    // points of the game. The tier is looked at after the second wait.
    EXPECT_EQ(list->player->pointsNumberLabel->text(), std::to_string(User().currentPoints));
    Tick(8);
    EXPECT_EQ(ladder->humanPlayerCurrentLeagueTier, 1);
    EXPECT_TRUE(hub->nextGame->buttonPlay->interactable());
}
