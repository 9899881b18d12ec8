/*
 * Tests the hint manager's bookkeeping: counting requests, delayed cancels, the automatic hint
 * timer, pooled hint cards and card highlights. A subclass replaces the calls that would show
 * hints with counters and answers the manager's questions from public fields that tests set. The
 * fixture creates the timer and tween managers before the hint manager, and their time passes only
 * when a test calls Seconds. Cancels are driven separately, by calling DoUpdate on the hint
 * manager.
 */
#include "cardtable/cards/KivoCard.h"
#include "cardtable/hints/KivoHintCard.h"
#include "cardtable/hints/KivoHintManager.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "support/Testing.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenManager.h"

namespace {

class TestHints : public KivoHintManager {
  public:
    TestHints() : KivoHintManager(nullptr) {}
    void DoFirstUpdate() override {}
    // Records the call and shows nothing, so a sequence moves on only when a test calls
    // DoSingleHint itself.
    void PerformSingleHint(const std::vector<KivoMoveData>& moves, int index) override {
        singleHints.push_back(index);
        lastMoveCount = int(moves.size());
    }
    // Does not call the base. A request calls this before it marks hints as active; in the other
    // order the flag would end up false.
    void ClearHints() override {
        ++clears;
        hintsActive = false;
    }
    // Counts, then runs the real cancel, so the manager's state changes as usual.
    void CancelHints() override {
        ++cancels;
        KivoHintManager::CancelHints();
    }
    // Three seconds; the waits in the automatic hint test are chosen around this value.
    float GetAutoHintDelay() override { return 3; }
    void PerformAutoHint(const std::vector<KivoMoveData>&) override { ++autoHints; }
    Vector2 GetHintGlowScale() override { return {HINT_GLOW_X_SCALE, HINT_GLOW_Y_SCALE}; }
    Rect GetCardRect() override { return {0, 0, 100, 150}; }
    std::vector<KivoMoveData> GetUsefulMovesList() override { return moves; }
    bool CanShowHints() override { return allowed; }
    bool AreAutoHintsEnabled() override { return autoEnabled; }

    std::vector<KivoMoveData> moves;
    std::vector<int> singleHints;
    // lastMoveCount starts at -1 so that a hint performed with an empty move list, which sets 0,
    // differs from no hint at all.
    int lastMoveCount = -1, clears = 0, cancels = 0, autoHints = 0;
    bool allowed = true, autoEnabled = false;
};

class HintManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Node* managers = Node::Create("managers");
        timers = managers->AddComponent<KivoTimerManager>();
        tweens = managers->AddComponent<KivoTweenManager>();
        hints = std::make_unique<TestHints>();
    }
    // The hint manager goes first, while the timer and tween managers it worked with still exist.
    void TearDown() override {
        hints.reset();
        StaticReset::RunAll();
    }
    // Advances both managers by the whole time in a single update, not frame by frame.
    void Seconds(float s) {
        timers->DoUpdate(KivoTimeVals(s, s));
        tweens->DoUpdate(KivoTimeVals(s, s));
    }
    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    std::unique_ptr<TestHints> hints;
};

TEST_F(HintManagerTest, ARequestIsCountedOnceWhileItRuns) {
    int announced = 0;
    Lifetime owner;
    // The subscription belongs to owner, which is declared after the counter and so is destroyed
    // before it.
    hints->onHintRequested.Subscribe({&owner, [&] { ++announced; }});
    hints->PerformHints();
    EXPECT_EQ(hints->numTimesHintsRequested(), 1);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(hints->clears, 1);
    EXPECT_EQ(hints->singleHints, std::vector<int>{0});  // index 0 runs even with no moves
    EXPECT_EQ(hints->lastMoveCount, 0);
    EXPECT_TRUE(hints->ShowingHints());

    hints->PerformHints();  // one is already shown
    EXPECT_EQ(hints->numTimesHintsRequested(), 1);

    hints->DoSingleHint({}, 1);  // past the end: the sequence finishes
    EXPECT_EQ(hints->cancels, 1);

    // Takes away the "already shown" reason, so that only CanShowHints can refuse the next
    // request.
    hints->hintsActive = false;
    hints->allowed = false;
    hints->PerformHints();
    EXPECT_EQ(hints->numTimesHintsRequested(), 1);
}

TEST_F(HintManagerTest, ATouchCancelsTwoUpdatesLaterUnlessAHintFollows) {
    hints->ScheduleCancelHints();
    hints->DoUpdate({});
    EXPECT_EQ(hints->cancels, 0);
    hints->DoUpdate({});
    EXPECT_EQ(hints->cancels, 1);
    // One scheduled cancel fires once; a further update adds nothing.
    hints->DoUpdate({});
    EXPECT_EQ(hints->cancels, 1);

    // The touch on the hint button schedules a cancel; the request it makes drops it.
    hints->ScheduleCancelHints();
    hints->PerformHints();
    hints->DoUpdate({});
    hints->DoUpdate({});
    EXPECT_EQ(hints->cancels, 1);
    EXPECT_TRUE(hints->hintsActive);
}

TEST_F(HintManagerTest, AutomaticHintsWaitTheirDelayOnlyWhenSwitchedOn) {
    hints->ScheduleAutoHints();
    // While automatic hints are off, scheduling does not even create a timer.
    EXPECT_FALSE(hints->autoHintTimer);

    hints->autoEnabled = true;
    int triggered = 0;
    Lifetime owner;
    hints->onAutoHintTriggered.Subscribe({&owner, [&] { ++triggered; }});
    hints->ScheduleAutoHints();
    ASSERT_TRUE(hints->autoHintTimer);
    Seconds(2);
    hints->ScheduleAutoHints();  // rescheduling starts the wait again
    // Without the restart 4 s would have passed and the hint would have fired. With it only 2 of
    // the 3 s are over; the next 1.5 s make 3.5 and fire it.
    Seconds(2);
    EXPECT_EQ(hints->autoHints, 0);
    Seconds(1.5f);
    EXPECT_EQ(hints->autoHints, 1);
    EXPECT_EQ(triggered, 1);
    // The handle is cleared once the timer has fired, so it tells whether a hint is still pending.
    EXPECT_FALSE(hints->autoHintTimer);
}

TEST_F(HintManagerTest, HintCardsComeFromThePool) {
    Node* table = Node::Create("table");
    Node* cardNode = Node::Create("Card_Ace_Of_Spades", table);
    auto* source = cardNode->AddComponent<KivoCard>();
    source->Init(KivoCard::Rank::Ace, KivoCard::Suit::Spades);
    source->transform().setLocalPosition({10, 20, 0});

    KivoHintCard* first = hints->FetchHintCard(*source);
    ASSERT_NE(first, nullptr);
    // The name is "Hint_" followed by the name of the source card's node.
    EXPECT_EQ(first->node().name(), "Hint_Card_Ace_Of_Spades");
    EXPECT_EQ(first->node().parent(), table);
    EXPECT_TRUE(first->Equals(KivoCard::Rank::Ace, KivoCard::Suit::Spades));
    EXPECT_EQ(first->transform().localPosition(), (Vector3{10, 20, 0}));
    ASSERT_TRUE(first->hintGlow);
    EXPECT_EQ(first->hintGlow->node().parent(), &first->node());
    // The card rect is 100 wide and 150 high, so the expected x scale is 0.667 times the two
    // factors, about 0.840.
    EXPECT_NEAR(first->hintGlow->transform().localScale().x, 100.0f / 150.0f * 1.063f * 1.185f, 1e-5);

    // Gives the cleanup below a tweener to remove, besides the active card.
    hints->MoveCardToDestination(1, 0, *first, {300, 400, 0}, 0.1f);
    EXPECT_EQ(hints->hintTweeners.size(), 1u);
    hints->CleanupHintsObjects();
    EXPECT_TRUE(hints->hintTweeners.empty());
    EXPECT_TRUE(hints->activeHintCards.empty());
    // The card is deactivated, not destroyed, so the pointer stays usable and the next fetch can
    // return it.
    EXPECT_FALSE(first->node().activeSelf());

    // Changes the source so that the reused card must take the new rank and suit instead of
    // keeping the ace of spades.
    source->Init(KivoCard::Rank::King, KivoCard::Suit::Hearts);
    KivoHintCard* again = hints->FetchHintCard(*source);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->Equals(KivoCard::Rank::King, KivoCard::Suit::Hearts));
    EXPECT_TRUE(again->node().activeSelf());
}

TEST_F(HintManagerTest, HighlightsKeepAMatchingPulse) {
    Node* a = Node::Create("a");
    Node* b = Node::Create("b");
    hints->HighlightCards({a, b}, 1.0f, KivoTweenerBase::PlayStyle::PingPong, false);
    EXPECT_TRUE(hints->AreCardsHighlighted());
    EXPECT_EQ(hints->highlightedCards.size(), 2u);
    EXPECT_EQ(hints->highlightedCards[0].second->node().name(), "a_Highlight");
    auto pulse = hints->highlightedCardTweener;
    ASSERT_TRUE(pulse);
    // 1.005 against 1.0 counts as the same pulse, so the running tweener is kept and the glow does
    // not start over.
    hints->HighlightCards({a, b}, 1.005f, KivoTweenerBase::PlayStyle::PingPong, false);
    EXPECT_EQ(hints->highlightedCardTweener, pulse);
    // Different cards, a different time and the other flag value: the pulse is replaced, and b's
    // highlight is dropped from the list.
    hints->HighlightCards({a}, 2.0f, KivoTweenerBase::PlayStyle::PingPong, true);
    EXPECT_NE(hints->highlightedCardTweener, pulse);
    EXPECT_EQ(hints->highlightedCards.size(), 1u);

    hints->UpdateHighlightedCardGlow(3);  // clamped
    // Must be on before the clear, since scheduling does nothing while automatic hints are off.
    hints->autoEnabled = true;
    hints->ClearCardHighlights();
    EXPECT_FALSE(hints->AreCardsHighlighted());
    EXPECT_FALSE(hints->highlightedCardTweener);
    EXPECT_TRUE(hints->autoHintTimer);  // clearing schedules the automatic hint
}

}  // namespace
