// The hub after a league game that changed who is in the tier: the user's partner won enough to
// move up a league, and a newcomer took the free place at the bottom.
#include <algorithm>
#include <set>

#include "core/timers/KivoTimerManager.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "leagues/LadderFixture.h"
#include "leagues/ui/TavoLeaguesHubController.h"
#include "leagues/ui/hub-views/TavoLeaguesHubLeaderboardLineItemView.h"
#include "leagues/ui/hub-views/TavoLeaguesHubLeaderboardListView.h"
#include "leagues/ui/hub-views/TavoLeaguesHubNextGameView.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

namespace {
// Row height and gap as the test expects the list to lay them out. Slot adds them up to 130 units
// from one row to the next.
constexpr float ROW_HEIGHT = 100;
constexpr float GAP = 30;

class HubTierChangeTest : public LadderTest {
  protected:
    TavoLeaguesHubLeaderboardListView* list = nullptr;
    Node* content = nullptr;
    TavoLeaguesHubElements* hub = nullptr;
    KivoTweenManager* tweens = nullptr;
    KivoTimerManager* timers = nullptr;

    // Anchors and pivot sit at the lower left corner, so anchoredPosition is the distance of a
    // node's lower left corner from its parent's. Slot and Y count from the bottom for that
    // reason.
    static Node* Rect(const char* name, Node* parent, Vector2 size) {
        Node* n = Node::Create(name, parent, &RectTransform::StaticType());
        auto* rect = n->GetComponent<RectTransform>();
        rect->setAnchors({0, 0}, {0, 0});
        rect->setPivot({0, 0});
        rect->setSizeDelta(size);
        return n;
    }
    // A row with the parts used here: its own rect, the points label, and the label for received
    // points together with that label's rect.
    TavoLeaguesHubLeaderboardLineItemView* MakeRow(const char* name) {
        Node* n = Rect(name, content, {800, ROW_HEIGHT});
        auto* row = n->AddComponent<TavoLeaguesHubLeaderboardLineItemView>();
        row->rectTransform = Ref<RectTransform>(n->GetComponent<RectTransform>());
        row->pointsNumberLabel = Ref<Label>(Rect("points", n, {120, 80})->AddComponent<Label>());
        Node* received = Rect("received", n, {100, 60});
        row->pointsReceivedLabel = Ref<Label>(received->AddComponent<Label>());
        row->pointsReceivedLabelRect = Ref<RectTransform>(received->GetComponent<RectTransform>());
        return row;
    }
    void SetUp() override {
        LadderTest::SetUp();
        tweens = Node::Create("tweens")->AddComponent<KivoTweenManager>();
        timers = Node::Create("timers")->AddComponent<KivoTimerManager>();
        Start();
        Node* canvas = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        canvas->AddComponent<Canvas>();
        Node* hubNode = Rect("hub", canvas, {1080, 1920});
        content = Rect("content", hubNode, {800, 0});
        list = hubNode->AddComponent<TavoLeaguesHubLeaderboardListView>();
        list->scrollAreaRectTransform = Ref<RectTransform>(content->GetComponent<RectTransform>());
        // The list is handed one row for the bots and one for the user. The tests read the rows
        // from allLinesInList, not from here.
        list->bots = {Ref<TavoLeaguesHubLeaderboardLineItemView>(MakeRow("bot"))};
        list->player = Ref<TavoLeaguesHubLeaderboardLineItemView>(MakeRow("user"));
        Node* footerNode = Rect("footer", hubNode, {1080, 400});
        auto* footer = footerNode->AddComponent<TavoLeaguesHubNextGameView>();
        footer->buttonPlay = Ref<KivoTMPButton>(Rect("play", footerNode, {300, 120})->AddComponent<KivoTMPButton>());
        footer->contentAnimationComponent = Ref<ClipPlayer>(footerNode->AddComponent<ClipPlayer>());
        footer->contentInAnimation = MakeShared<AnimationClip>();
        // The clip is empty but has a length, so the footer's entry takes half a second before it
        // is over.
        footer->contentInAnimation->setLength(0.5f);
        hub = hubNode->AddComponent<TavoLeaguesHubElements>();
        hub->leaderboard = Ref<TavoLeaguesHubLeaderboardListView>(list);
        hub->nextGame = Ref<TavoLeaguesHubNextGameView>(footer);
    }
    // The expected height of a rank above the bottom of the content. With ten rows, rank 10 is at
    // 0 * 130 + 30 = 30 and rank 1 at 9 * 130 + 30 = 1200.
    float Slot(int rank) const {
        const int n = static_cast<int>(list->allLinesInList.size());
        return static_cast<float>(n - rank) * (ROW_HEIGHT + GAP) + GAP;
    }
    static float Y(const TavoLeaguesHubLeaderboardLineItemView* row) {
        return row->rectTransform->anchoredPosition().y;
    }
    // Steps tweens and timers by 0.05 s until the given time is used up. The engine loop is not
    // run, so what the tests see comes from these two managers.
    void Tick(float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) {
            tweens->DoUpdate(KivoTimeVals(0.05f, 0.05f));
            timers->DoUpdate(KivoTimeVals(0.05f, 0.05f));
        }
    }
};
}  // namespace

TEST_F(HubTierChangeTest, TheUsersRowStandsInAPlaceOfItsOwnBeforeItClimbsPastANewcomer) {
    ExpectErrors quiet("audio hooks are not defined");
    // The user sits last; the partner is one win away from the next league.
    auto& tier = ladder->sortedParticipantsInTier;
    ASSERT_EQ(tier.size(), 10u);
    const int bottom = tier.back()->currentPoints;
    // Five points under the last participant puts the user at the bottom; max keeps the value from
    // going below 0 when the last one has fewer than five.
    User().SetPoints(std::max(0, bottom - 5), false, 0);
    // Index 2 is read on the next line, so the list needs at least three players. The partner must
    // not be the user, which is checked as well.
    ASSERT_GE(ladder->activeLeaguesPlayers.size(), 3u);
    auto partner = ladder->activeLeaguesPlayers[2];
    ASSERT_FALSE(partner->isHumanPlayer);
    partner->SetPoints(95, false, 0);
    // The points were set directly, so the order and the ranks are worked out again before the
    // rank is read and the game is played.
    ladder->UpdateRanking();
    ladder->RefreshPointsAndRanks();
    ASSERT_EQ(User().currentRankInTier, 10);

    PlayGame(true);
    // The variable tier refers to the ladder's own list, so the count sees it after the game. The
    // partner's shared pointer was copied, so it can still be compared once it has left the list.
    ASSERT_EQ(std::count(tier.begin(), tier.end(), partner), 0) << "the partner moved up a league";
    ASSERT_LT(User().currentRankInTier, 10);
    // The climb starts from the previous rank. It must still be 10 although others have come and
    // gone in the tier meanwhile.
    ASSERT_EQ(User().previousRankInTier, 10);

    list->Populate(true);
    hub->nextGame->Populate();
    // A set keeps equal heights once, so if two rows stand in the same place it ends up smaller
    // than the list. The newcomer at the bottom and the user's old last place are the pair that
    // could meet.
    std::set<float> slots;
    for (auto* row : list->allLinesInList) slots.insert(Y(row));
    EXPECT_EQ(slots.size(), list->allLinesInList.size()) << "two rows share a place: one hides the other";
    // Before the animation the user's row stands at the old rank, not at the one already reached.
    EXPECT_FLOAT_EQ(Y(list->player.get()), Slot(10));

    hub->HandleEndGameLeaguesHubAnimation();
    Tick(8);
    // Once the animation is over, every row has to stand where its current rank puts it, the rows
    // the user passed included.
    for (auto* row : list->allLinesInList) EXPECT_FLOAT_EQ(Y(row), Slot(row->GetRank())) << "rank " << row->GetRank();
    EXPECT_TRUE(hub->nextGame->buttonPlay->interactable());
}

TEST_F(HubTierChangeTest, AUserWhoReachesTheNextTierIsPromotedOnceTheMarkersFadeAndTheHubEndsReady) {
    ExpectErrors quiet("audio hooks are not defined");
    // Ten points below 100, near enough to the next tier for one win to reach it; the check after
    // the game confirms that.
    User().SetPoints(90, false, 0);
    ladder->UpdateRanking();
    ladder->RefreshPointsAndRanks();
    PlayGame(true);
    // The game makes the user due for promotion. The hub's animation below is what carries it
    // through, so the tier is checked at the end.
    ASSERT_TRUE(User().ShouldPromote());
    list->Populate(true);
    hub->nextGame->Populate();
    hub->HandleEndGameLeaguesHubAnimation();
    Tick(7);  // 30 points at 0.2 s each, after the badge's flight
    EXPECT_EQ(list->player->pointsNumberLabel->text(), std::to_string(User().currentPoints));
    // Fifteen seconds in all: time for the markers to fade, the promotion to go through and the
    // hub to settle.
    Tick(8);
    EXPECT_EQ(ladder->humanPlayerCurrentLeagueTier, 1);
    // The play button coming back shows that the chain of steps reached its end; a step that did
    // not hand on would leave it disabled.
    EXPECT_TRUE(hub->nextGame->buttonPlay->interactable());
}
