// The memory game on a virtual clock of 60 frames a second, with its own scene template and data:
// the deal and its timing, the touch rules, the pairs and the win, saving and continuing, and a
// rotation during the deal. No table and no UI manager: the cards have no pictures, only meshes
// and colliders.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/prompts/KivoUserSettings.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Label.h"
#include "events/braintraining/memory/KivoMiniGameMemory.h"
#include "game/app/CorvaneGameManager.h"
#include "support/Testing.h"
#include "ui/tweens/KivoTweenManager.h"

namespace {

// Drives the card game by hand: the fixture builds the timer manager, the tween manager and the
// game, and a test then activates the game and moves time on through Frame, Frames or Seconds.
// Nothing ticks between those calls, so a check placed straight after a call sees what that call
// did at once. Cards are addressed by their index in the deal, 0 to 23, and Pairs and Stranger
// read the dealt cards to find partners, so the tests do not depend on how a deal falls. Saving
// and loading are tested by handing one storage object from one game to another.
constexpr float kFrame = 1.0f / 60;
using Rank = KivoCard::Rank;
using Suit = KivoCard::Suit;
using Side = KivoCard::Side;

// Makes the end-of-game analytics callable from a test, takes over the base constructors, and
// gives fixed answers to two questions the game asks while it runs.
class TestMemory : public KivoMiniGameMemory {
  public:
    using KivoMiniGameMemory::GetMiniGameEndGameRelatedAnalytics;
    using KivoMiniGameMemory::KivoMiniGameMemory;
    Shared<Sprite> GetMemoryPointBrainImageSprite() override { return nullptr; }
    // The layout checks compare cards with each other, not with absolute positions, so they do not
    // rest on this share.
    float GetMaxGameRectSizeRatio() override { return 0.9f; }
};

// Each test gets a fresh fixture, so the managers, the game and the completion count start anew.
class MemoryGame : public ::testing::Test {
  protected:
    // The order counts: statics are reset first, and the content roots are set and reloaded before
    // the data is loaded. The game is no node's component here, so its first update is called by
    // hand. If the data is missing, the fatal assertion skips the test's body but TearDown still
    // runs, with `game` empty.
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Clock::Set(std::make_shared<ManualClock>(DateTime(2026, 2, 3, 12, 0, 0)));
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        data = DataAsset::Load<KivoMiniGameMemoryData>("dormant/brain/MemoryGame");
        ASSERT_TRUE(data);
        game = MakeShared<TestMemory>(data);
        game->DoFirstUpdate();
    }
    // The game is released first, while the managers it was running on are still there. The clock
    // and the content roots are process-wide, so they are put back for the tests that follow.
    void TearDown() override {
        game.reset();
        SceneManager::instance().Reset();
        Clock::Set(nullptr);
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    // Timers tick before tweens. Both get the same fixed step, and the ManualClock set in SetUp is
    // not moved here.
    void Frame() {
        timers->DoUpdate({kFrame, kFrame});
        tweens->DoUpdate({kFrame, kFrame});
    }
    void Frames(int n) {
        for (int k = 0; k < n; ++k) Frame();
    }
    // Adds a half before the cast so that a product just under a whole number is not cut down a
    // frame: 1.7 s is meant to be 102 frames, even if the float product comes to 101.99.
    void Seconds(float s) { Frames(int(s * 60 + 0.5f)); }
    /// Activates and lets the deal run out.
    void Play() {
        // 2.5 s is 150 frames, well past the two frames before the deal and the roughly 105 it
        // takes. A failed assertion below leaves only this helper, and the calling test goes on.
        game->Activate(Delegate<void()>::Unowned([this] { ++completions; }));
        Seconds(2.5f);
        ASSERT_FALSE(game->IsDealing());
    }
    // Throws on an index outside the cards, so it needs a game that has been activated.
    KivoCard& Card(size_t k) { return *game->gameCards().at(k); }
    /// The two grid indexes of each pair, in the order of their first cards.
    std::vector<std::pair<size_t, size_t>> Pairs() {
        // The inner loop starts after `a`, so each pair is listed once with its lower index first:
        // a deal of A K A K gives (0,2) and (1,3). The indexes are copies and stay usable while
        // cards are turned.
        std::vector<std::pair<size_t, size_t>> out;
        const auto& d = game->cardData();
        for (size_t a = 0; a < d.size(); ++a)
            for (size_t b = a + 1; b < d.size(); ++b)
                if (d[a].rank == d[b].rank && d[a].suit == d[b].suit) out.emplace_back(a, b);
        return out;
    }
    /// The first card that is not the partner of `k`.
    size_t Stranger(size_t k) {
        // Returns `k` itself if there is no such card, which cannot happen in a full deal: from
        // card 0 the answer is 1, or 2 when card 1 is the partner.
        for (size_t j = 0; j < game->cardData().size(); ++j)
            if (j != k && !(game->cardData()[j].rank == game->cardData()[k].rank &&
                            game->cardData()[j].suit == game->cardData()[k].suit))
                return j;
        return k;
    }

    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    Shared<KivoMiniGameMemoryData> data;
    Shared<TestMemory> game;
    // Counts only the callback that Play passes; a test that activates the game with a callback of
    // its own leaves it alone.
    int completions = 0;
};

TEST_F(MemoryGame, ANewDealHoldsTwelveRanksThreeASuitEachTwice) {
    game->Activate({});
    ASSERT_EQ(game->cardData().size(), 24u);
    std::map<std::pair<Rank, Suit>, int> copies;
    std::map<Suit, std::set<Rank>> bySuit;
    std::set<Rank> ranks;
    for (const auto& d : game->cardData()) {
        ++copies[{d.rank, d.suit}];
        bySuit[d.suit].insert(d.rank);
        ranks.insert(d.rank);
        EXPECT_FALSE(d.isFacingFront);
    }
    // Equal counts of ranks and of rank-and-suit pairs mean that no rank comes in two suits. With
    // three ranks in each of four suits, that makes 12 cards, and two copies of each make the 24.
    EXPECT_EQ(ranks.size(), 12u);
    EXPECT_EQ(copies.size(), 12u);
    for (const auto& [card, n] : copies) EXPECT_EQ(n, 2);
    for (Suit s : {Suit::Spades, Suit::Diamonds, Suit::Clubs, Suit::Hearts}) EXPECT_EQ(bySuit[s].size(), 3u);
    // Cards are named for what they are, lie on the mini games' layer and wait face down, hidden.
    KivoCard& first = Card(0);
    EXPECT_EQ(first.node().name(), Format("MiniGameCard_{0}_Of_{1}", EnumName(first.rank), EnumName(first.suit)));
    EXPECT_EQ(first.node().layer(), Layers::NameToLayer("MiniGames"));
    EXPECT_EQ(first.sideShown(), Side::Back);
    EXPECT_FALSE(first.GetVisibility());
    EXPECT_TRUE(game->HasGameInProgress());
}

TEST_F(MemoryGame, TheDealLandsTheLastCardAt1745MillisecondsAndLeavesTheCentreEmpty) {
    game->Activate({});
    // Without a UI manager the show completes at once; the deal starts two frames later.
    Frames(2);
    ASSERT_TRUE(game->IsDealing());
    int ended = -1;
    // The limit of 150 frames keeps a deal that never ends from hanging the test; `ended` then
    // stays -1 and fails the check below.
    for (int frame = 1; frame <= 150 && ended < 0; ++frame) {
        Frame();
        if (!game->IsDealing()) ended = frame;
    }
    // That is 1.745 s, or 104.7 frames, so the end is first seen on frame 105, with one frame of
    // leeway.
    EXPECT_NEAR(ended, 105, 1);  // 23 x 0.065 + 0.25 s
    // Five columns and rows with the middle cell skipped: card 12 sits where cell 13 is.
    const Vector3 c11 = Card(11).transform().localPosition(), c12 = Card(12).transform().localPosition();
    // Cards 10 and 11 are neighbours, one column apart, and give the width of a step. From 11 to
    // 12 must then be two steps in the same row.
    const Vector3 c10 = Card(10).transform().localPosition();
    EXPECT_FLOAT_EQ(c11.y, c12.y);
    EXPECT_NEAR(c12.x - c11.x, 2 * (c11.x - c10.x), 0.05f);
    for (size_t k = 0; k < 24; ++k) EXPECT_TRUE(Card(k).GetVisibility());
}

TEST_F(MemoryGame, TwoDifferentCardsTurnBackAfterTheDelayWhileAThirdWaits) {
    Play();
    const size_t a = 0, b = Stranger(0);
    game->OnCardTouched(Card(a));
    EXPECT_EQ(game->waitingCard(), &Card(a));
    // A face-up card is not taken again.
    game->OnCardTouched(Card(a));
    EXPECT_EQ(game->waitingCard(), &Card(a));
    game->OnCardTouched(Card(b));
    EXPECT_EQ(game->waitingCard(), nullptr);
    // Takes the lowest index still free: 2 when `b` is 1, otherwise 1. It may be the partner of
    // either open card, which changes nothing, as those two have already been compared.
    size_t c = 0;
    while (c == a || c == b) ++c;
    game->OnCardTouched(Card(c));
    EXPECT_EQ(game->waitingCard(), &Card(c));
    // The two checks bracket the turning back: both cards are still open after 0.9 s and closed by
    // 1.4 s, while the third stays open as the first half of a new try.
    Seconds(0.9f);
    EXPECT_EQ(Card(a).sideShown(), Side::Front);
    Seconds(0.5f);
    EXPECT_EQ(Card(a).sideShown(), Side::Back);
    EXPECT_EQ(Card(b).sideShown(), Side::Back);
    EXPECT_EQ(Card(c).sideShown(), Side::Front);
    EXPECT_EQ(game->GetNumberOfCardsMatched(), 0);
}

TEST_F(MemoryGame, ATouchFindsItsCardThroughTheGamesCameraAndTheMiddleFindsNone) {
    Play();
    Camera* camera = game->GetMainCamera();
    ASSERT_TRUE(camera);
    // Without a table the touch's world point is the game's own.
    game->OnTouchStarted(Card(7).transform().position());
    EXPECT_EQ(game->waitingCard(), &Card(7));
    const Rect area = game->GetGameRect();
    // The game's rect is measured from the camera, so the camera's position is added to reach a
    // world point. The rect's centre is the cell the deal leaves empty.
    const Vector3 middle =
        camera->transform().position() + Vector3{area.x + area.width / 2, area.y + area.height / 2, 100};
    game->OnTouchStarted(middle);
    // Had the middle found some other card, it would have completed a try with card 7 and left no
    // card waiting.
    EXPECT_EQ(game->waitingCard(), &Card(7));
}

TEST_F(MemoryGame, EveryPairIsOfferedAndTheLastOneCompletesTheGameAfterItsCelebration) {
    Play();
    std::vector<std::pair<KivoCard*, KivoCard*>> matches;
    // The callback refers to the local `matches`, so no frame may run once the test's body has
    // ended; TearDown runs none.
    game->SetOnMatchMadeCallback(
        Delegate<void(KivoCard&, KivoCard&)>::Unowned([&](KivoCard& x, KivoCard& y) { matches.emplace_back(&x, &y); }));
    Seconds(3.0f);  // the play timer runs from the first move
    const std::vector<std::pair<size_t, size_t>> pairs = Pairs();
    for (size_t p = 0; p < pairs.size(); ++p) {
        game->OnCardTouched(Card(pairs[p].first));
        game->OnCardTouched(Card(pairs[p].second));
        // There is no wait after the last pair, so the times below are counted from the touch that
        // wins the game.
        if (p + 1 < pairs.size()) Seconds(0.3f);
    }
    ASSERT_EQ(matches.size(), 12u);
    EXPECT_EQ(matches[0].first->rank, matches[0].second->rank);
    EXPECT_TRUE(game->AreAllMatchesMade());
    const float scale = Card(0).transform().localScale().x;
    // The cards keep their size for 1.7 s after the last touch. At 2.2 s the game has not yet
    // reported its end, and at 2.3 s it has, once, with the cards shrunk to nothing.
    Seconds(1.7f);
    EXPECT_FLOAT_EQ(Card(0).transform().localScale().x, scale);
    Seconds(0.5f);
    EXPECT_EQ(completions, 0);
    Seconds(0.1f);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(Card(23).transform().localScale().x, 0, 1e-3f);
    EXPECT_FALSE(game->HasGameInProgress());
    // The deal time is whole seconds of play.
    const AnalyticsParams end = game->GetMiniGameEndGameRelatedAnalytics({});
    const std::string* seconds = end.TryGet("parameter_deal_time");
    ASSERT_TRUE(seconds);
    // The cast drops the fraction instead of rounding, so 3.7 s would read "3".
    EXPECT_EQ(*seconds, std::to_string(int(game->miniGameplayTimer()->time())));
    EXPECT_EQ(seconds->find('.'), std::string::npos);
}

TEST_F(MemoryGame, AGameReopenedBeforeItsWinEndsCompletesThatWinAndKeepsItsNewDeal) {
    Play();
    for (const auto& [a, b] : Pairs()) {
        game->OnCardTouched(Card(a));
        game->OnCardTouched(Card(b));
    }
    Seconds(0.5f);
    // One second passes between the winning touch and the reopening, less than the 2.2 s a win
    // needs at least, so the celebration is still pending when Activate is called.
    game->Deactivate();
    Seconds(0.5f);
    int reopenedCompletions = 0;
    game->Activate(Delegate<void()>::Unowned([&] { ++reopenedCompletions; }));
    // The old win ends for its own owner at once; the new deal is the reopened game's.
    EXPECT_EQ(completions, 1);
    ASSERT_EQ(game->cardData().size(), 24u);
    EXPECT_EQ(game->GetNumberOfCardsMatched(), 0);
    // Runs well past the moment the old celebration would have ended, to show that it neither
    // completes a second time nor clears the new cards.
    Seconds(3.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(reopenedCompletions, 0);
    EXPECT_TRUE(game->HasGameInProgress());
    EXPECT_EQ(game->cardData().size(), 24u);
}

TEST_F(MemoryGame, AGameSavedAfterFivePairsContinuesWithoutADealAndItsSixthPointSound) {
    Play();
    std::vector<std::pair<size_t, size_t>> pairs = Pairs();
    for (size_t p = 0; p < 5; ++p) {
        game->OnCardTouched(Card(pairs[p].first));
        game->OnCardTouched(Card(pairs[p].second));
    }
    // A copy, because the game is closed before it is saved and the resumed game is compared with
    // this state. The cards must outlast Deactivate for the save to hold them.
    const std::vector<KivoMiniGameMemory::CardData> before = game->cardData();
    game->Deactivate();
    KivoDictionaryStorage store;
    game->SaveMyData(store);
    // Each card takes two characters in the list and one in the face-up text: 24 x 2 = 48, and 24.
    EXPECT_EQ(store.GetString(KivoMiniGameMemory::CARD_LIST_DATA_STRING_KEY, "").size(), 48u);
    EXPECT_EQ(store.GetString(KivoMiniGameMemory::IS_FACING_FRONT_DATA_STRING_KEY, "").size(), 24u);

    auto resumed = MakeShared<TestMemory>(data);
    // Loading comes before the first update and Activate, so that Activate finds a game to
    // continue and deals no new one.
    resumed->LoadMyData(store);
    resumed->DoFirstUpdate();
    resumed->Activate({});
    // A new deal starts two frames after Activate, so after three it would show if there were one.
    Frames(3);
    EXPECT_FALSE(resumed->IsDealing());
    ASSERT_EQ(resumed->cardData().size(), 24u);
    int faceUp = 0;
    for (size_t k = 0; k < 24; ++k) {
        const KivoCard& card = *resumed->gameCards()[k];
        EXPECT_EQ(card.rank, before[k].rank);
        EXPECT_EQ(card.suit, before[k].suit);
        EXPECT_TRUE(card.GetVisibility());
        EXPECT_EQ(card.sideShown() == Side::Front, before[k].isFacingFront);
        faceUp += before[k].isFacingFront;
    }
    EXPECT_EQ(faceUp, 10);
    // Each call moves on to the next sound, so these two lines are not repeats. With five pairs
    // found the first call gives index 5, the sixth sound, and the second gives index 6.
    EXPECT_EQ(resumed->GetBrainPointAnimationEndedSound(), &data->celebrationPoints[5]);
    EXPECT_EQ(resumed->GetBrainPointAnimationEndedSound(), &data->celebrationPoints[6]);
}

TEST_F(MemoryGame, SavedTextsThatDoNotFitAreReadSafely) {
    // A code is a rank character followed by a suit character, so "A1A1K4K4" is four cards, and
    // `faces` holds one digit for each, 1 for face up. `cards` and `faceUp` are the counts
    // expected after loading, both 0 when the text is refused.
    struct Case {
        const char* codes;
        const char* faces;
        size_t cards;
        int faceUp;
    };
    // The last case is refused although each card in it has a twin: a deal may hold a card twice,
    // not four times.
    const std::vector<Case> cases{
        {"A1A1 K4K4", "1100", 4, 2},  // blanks between codes are skipped
        {"A1A1K4K4", "11", 4, 2},     // a short face-up text leaves the rest face down
        {"A1A1K4K4", "", 0, 0},       // an empty text means no game
        {"A1X1K4K4", "0000", 0, 0},   // a code no deal holds means no game
        {"A1A9", "00", 0, 0},         // nor a suit
        {"A1A1K4", "000", 0, 0},      // a card without its twin could never be matched
        {"A1A1K4K4", "1000", 0, 0},   // nor half of a pair found
        {"A1A1A1A1", "0000", 0, 0},
    };
    for (const Case& c : cases) {
        KivoDictionaryStorage store;
        store.SetString(KivoMiniGameMemory::CARD_LIST_DATA_STRING_KEY, c.codes);
        store.SetString(KivoMiniGameMemory::IS_FACING_FRONT_DATA_STRING_KEY, c.faces);
        // A fresh game for each case, so nothing carries over from the one before. Loading needs
        // neither a first update nor Activate.
        TestMemory loaded(data);
        loaded.LoadMyData(store);
        EXPECT_EQ(loaded.cardData().size(), c.cards) << c.codes << " / " << c.faces;
        // The count is of pairs, not single cards, hence the halving: "1100" has two cards face up
        // and one pair found.
        EXPECT_EQ(loaded.GetNumberOfCardsMatched(), c.faceUp / 2) << c.codes << " / " << c.faces;
    }
    // Aces are written as the deal record writes them, and read in either form.
    for (const char* codes : {"1111K4K4", "A1A1K4K4"}) {
        KivoDictionaryStorage store;
        store.SetString(KivoMiniGameMemory::CARD_LIST_DATA_STRING_KEY, codes);
        store.SetString(KivoMiniGameMemory::IS_FACING_FRONT_DATA_STRING_KEY, "1100");
        TestMemory loaded(data);
        loaded.LoadMyData(store);
        ASSERT_EQ(loaded.cardData().size(), 4u) << codes;
        EXPECT_EQ(loaded.cardData()[0].rank, Rank::Ace) << codes;
        KivoDictionaryStorage saved;
        loaded.SaveMyData(saved);
        EXPECT_EQ(saved.GetString(KivoMiniGameMemory::CARD_LIST_DATA_STRING_KEY, ""), "1111K4K4") << codes;
        EXPECT_EQ(saved.GetString(KivoMiniGameMemory::IS_FACING_FRONT_DATA_STRING_KEY, ""), "1100") << codes;
    }
    // Nothing is written without a game in progress.
    KivoDictionaryStorage empty;
    TestMemory idle(data);
    idle.SaveMyData(empty);
    // The key must be absent altogether, not just hold an empty text.
    EXPECT_FALSE(empty.HasKey(KivoMiniGameMemory::CARD_LIST_DATA_STRING_KEY));
}

TEST_F(MemoryGame, ARotationDuringTheDealLaysTheCardsOutAtOnce) {
    game->Activate({});
    Frames(2);
    Seconds(0.3f);
    ASSERT_TRUE(game->IsDealing());
    // No frame runs between this call and the checks after it, so the call itself must end the
    // deal and place the cards. At 0.3 s card 23 had not yet set out, as its turn comes at 23 x
    // 0.065 = 1.495 s.
    game->HandleScreenSizeChanged();
    EXPECT_FALSE(game->IsDealing());
    const Vector3 last = Card(23).transform().localPosition();
    Seconds(1.0f);
    EXPECT_EQ(Card(23).transform().localPosition().x, last.x);
    EXPECT_EQ(Card(23).transform().localPosition().y, last.y);
    EXPECT_TRUE(Card(23).GetVisibility());
}

TEST_F(MemoryGame, PendingPointsReadPlusCountAndClearAtNone) {
    game->Activate({});
    // The references exist only while the game is active, so the label is fetched after Activate
    // and not used again after Deactivate.
    Label* text = game->gameReferences()->uiController->currentlyDisplayedElement()->memoryPointBrainText.get();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "");
    game->IncrementMemoryPointsPending(2);
    game->UpdateMemoryPointsPendingText();
    EXPECT_EQ(text->text(), "+2");
    // Brings the count back to 2 - 2 = 0, which must show as an empty text and not as "+0".
    game->IncrementMemoryPointsPending(-2);
    game->UpdateMemoryPointsPendingText();
    EXPECT_EQ(text->text(), "");
    game->Deactivate();
    EXPECT_EQ(game->gameReferences(), nullptr);
    EXPECT_FALSE(game->IsActive());
}

TEST_F(MemoryGame, WithReducedAnimationsTheCardsArriveInTurnWithoutTravelling) {
    // The setting is made before Activate, so it already holds when the deal is set up.
    auto* manager = Node::Create("GameManager")->AddComponent<CorvaneGameManager>();
    ASSERT_TRUE(manager->baseSettings());
    manager->baseSettings()->isReducedAnimationsEnabled = true;
    game->Activate({});
    Frames(2);
    ASSERT_TRUE(game->IsDealing());
    // Each card jumps to its cell 0.065 s after the one before it; none is ever between.
    std::vector<std::vector<float>> heights(24);
    // 110 frames cover the whole deal, so the last height recorded for each card is its final one.
    for (int frame = 1; frame <= 110; ++frame) {
        Frame();
        for (size_t k = 0; k < 24; ++k) heights[k].push_back(Card(k).transform().localPosition().y);
    }
    EXPECT_FALSE(game->IsDealing());
    std::vector<int> arrived(24, -1);
    for (size_t k = 0; k < 24; ++k) {
        // A height may match only the first or the last one recorded, so a card caught on its way
        // fails. `arrived` is always filled in, as the last height matches itself.
        const float start = heights[k].front(), end = heights[k].back();
        for (size_t f = 0; f < heights[k].size(); ++f) {
            const float y = heights[k][f];
            EXPECT_TRUE(std::abs(y - start) < 1e-3f || std::abs(y - end) < 1e-3f) << k << " at frame " << f;
            if (arrived[k] < 0 && std::abs(y - end) < 1e-3f) arrived[k] = int(f);
        }
    }
    // 0.065 s is 3.9 frames, so card 10 is due 39 frames after card 0 and card 23 about 90. The
    // leeway of 1.5 takes up the rounding to whole frames at both ends.
    for (size_t k = 1; k < 24; ++k) EXPECT_NEAR(arrived[k] - arrived[0], 0.065 * 60 * double(k), 1.5) << k;
}

}  // namespace
