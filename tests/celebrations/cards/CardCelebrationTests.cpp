/*
 * Puts the card celebrations through their whole life on a simulated table, then tests the parts
 * around them: the factory that turns an asset into an animation, the catalogue that picks, caches
 * and collects them, and the shipped list. The broad tests loop over one table of kinds, build
 * each kind, start it, drive it by frames and expect the deck back as it was. Timing is counted in
 * simulated seconds, so it doesn't depend on the machine. The fixture's completion counters must
 * be cleared before each further run within a test.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "cardtable/deals/KivoDeck.h"
#include "celebrations/cards/KivoWinningAnimationBase.h"
#include "celebrations/cards/KivoWinningAnimationCascade.h"
#include "celebrations/cards/KivoWinningAnimationFigures.h"
#include "celebrations/cards/KivoWinningAnimationObject.h"
#include "celebrations/cards/KivoWinningAnimationParticles.h"
#include "celebrations/cards/KivoWinningAnimationPath.h"
#include "celebrations/cards/KivoWinningAnimationPulse.h"
#include "celebrations/cards/KivoWinningAnimations.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "support/Testing.h"
#include "ui/tweens/KivoTweenManager.h"
#include "util/assets/KivoAssetDefinitions.h"

using Suit = KivoCard::Suit;
using Rank = KivoCard::Rank;
using Asset = KivoWinningAnimationObject;
using AnimType = Asset::AnimType;
using HardCoded = Asset::HardCodedAnimType;

namespace {

// A phone table in pixels, centred on the origin as the game's camera sees it.
constexpr Rect PLAYFIELD{-250, -400, 500, 800};
constexpr Rect SCREEN{-270, -480, 540, 960};
constexpr Rect CARD{0, 0, 67, 100};

// Holds the managers, the deck and the completion counters that the tests share. It derives from
// Lifetime because the fixture itself is passed along with the completion callback.
class CelebrationTest : public ::testing::Test, public Lifetime {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Time::Reset();
        // The fixed seed keeps random points, picks and bursts the same from run to run.
        Random::SetShared(11);
        Node* managers = Node::Create("managers");
        timers = managers->AddComponent<KivoTimerManager>();
        tweens = managers->AddComponent<KivoTweenManager>();
        Node* table = Node::Create("table");
        deck = Node::Create("Deck", table)->AddComponent<KivoDeck>();
        deck->RebuildDeck(std::make_shared<const std::vector<Suit>>(
            std::vector<Suit>{Suit::Hearts, Suit::Clubs, Suit::Diamonds, Suit::Spades}));
    }
    void TearDown() override { StaticReset::RunAll(); }

    /// One frame: the clock, the timers, the tweens and the celebration, as the app orders them.
    void Frame(KivoWinningAnimationBase& animation, float dt) {
        now += dt;
        Time::BeginFrame(dt, now);
        KivoTimeVals vals(dt, dt);
        timers->DoUpdate(vals);
        tweens->DoUpdate(vals);
        animation.DoUpdate(vals);
    }
    /// Frames until the celebration completes or `limit` seconds pass; the seconds it took.
    float RunToEnd(KivoWinningAnimationBase& animation, float fps, float limit = 20) {
        // Measures from the current time, because the clock keeps running through all the
        // celebrations of a test.
        float start = now;
        while (!completed && now - start < limit) Frame(animation, 1.0f / fps);
        return now - start;
    }
    // Fills in the settings of all the types, so one function serves the whole table. The
    // hard-coded kind has no say in path shapes and particles. Five sides with a skip of two give
    // the star, and the particle duration of 3 is the length the table expects for particles. The
    // empty list of piles means a table without foundations.
    Shared<KivoWinningAnimationBase> Build(AnimType type, HardCoded hardCoded = HardCoded::PATH_Z) {
        auto asset = DataAsset::Create<Asset>();
        asset->animType = type;
        asset->hardCodedAnimType = hardCoded;
        asset->sideCount = 5;
        asset->skipCount = 2;
        asset->particleDuration = 3;
        asset->particleCancelDuration = 1;
        auto animation = asset->GetWinningAnimation(deck, PLAYFIELD, SCREEN, CARD);
        animation->Initialize({}, deck, PLAYFIELD, SCREEN, CARD);
        return animation;
    }
    // Doesn't clear the counters. A test that starts a second run must reset them first, or
    // RunToEnd sees the old completion and returns at once.
    void Start(KivoWinningAnimationBase& animation) {
        animation.StartSequence({this, [this] { ++completions, completed = true; }});
    }
    /// What every celebration must leave behind: the cards hidden, back on the deck at their
    /// resting size, and no tween still moving them.
    void ExpectTableRestored() {
        for (const Ref<KivoCard>& card : deck->myCards) {
            ASSERT_TRUE(card);
            EXPECT_FALSE(card->GetVisibility()) << card->ToString();
            EXPECT_EQ(card->transform().parent(), &deck->transform()) << card->ToString();
            EXPECT_EQ(card->transform().localScale(), card->GetNormalScale()) << card->ToString();
            // A tween left behind would go on moving a card that the deck has taken back.
            EXPECT_TRUE(tweens->GetTweenersForTarget<Transform>(&card->transform()).empty()) << card->ToString();
        }
        // Looks beside the deck, under the table node, for the node a cascade makes for its run.
        EXPECT_EQ(deck->node().parent()->transform().Find("WinningAnimationCascade"), nullptr);
    }

    Ref<KivoTimerManager> timers;
    Ref<KivoTweenManager> tweens;
    Ref<KivoDeck> deck;
    float now = 0;
    int completions = 0;
    bool completed = false;
};

// One row of the table the broad tests loop over. Both times are in seconds.
struct Kind {
    const char* name;
    AnimType type;
    HardCoded hardCoded;
    float expectedSeconds;  // the run's own length, near enough
    float exitAfterLimit;   // a beat's last pulse is its exit and plays out after the limit
};

// A row added here is played to its end, cancelled, cut short by a limit and checked for its
// faces. Where the type isn't HARD_CODED, the PATH_Z in the third column is only a filler.
const Kind KINDS[] = {
    {"PathZ", AnimType::HARD_CODED, HardCoded::PATH_Z, 8.3f, 0.1f},
    {"PathEight", AnimType::HARD_CODED, HardCoded::PATH_EIGHT, 8.3f, 0.1f},
    {"PathSquare", AnimType::HARD_CODED, HardCoded::PATH_SQUARE, 8.3f, 0.1f},
    {"Star", AnimType::PATH_SHAPE, HardCoded::PATH_Z, 8.3f, 0.1f},
    {"Fans", AnimType::HARD_CODED, HardCoded::FANS, 8.0f, 0},
    {"Flag", AnimType::HARD_CODED, HardCoded::FLAG, 8.0f, 0},
    {"Gears", AnimType::HARD_CODED, HardCoded::GEARS, 8.0f, 0},
    {"NestedCircles", AnimType::HARD_CODED, HardCoded::NESTED_CIRCLES, 8.0f, 0},
    {"CardBurst", AnimType::HARD_CODED, HardCoded::SIMPLE_PARTICLE_EXPLOSION, 5.0f, 0},
    {"FallDown", AnimType::HARD_CODED, HardCoded::FALL_DOWN, 6.0f, 1.0f},
    {"FallZigZag", AnimType::HARD_CODED, HardCoded::FALL_ZIGZAG, 8.875f, 0.125f},
    {"RandomPoints", AnimType::HARD_CODED, HardCoded::RANDOM_POINTS, 7.0f, 1.0f},
    {"RandomZoomOut", AnimType::HARD_CODED, HardCoded::RANDOM_ZOOM_OUT, 9.0f, 5.0f},
    {"SquareZoomIn", AnimType::HARD_CODED, HardCoded::SQUARE_ZOOM_IN, 6.325f, 0},
    {"Particles", AnimType::PARTICLES, HardCoded::PATH_Z, 3.0f, 0},
};

}  // namespace

// ---- every family: plays to its end, at 60 and at 24 frames a second, and gives the table back

TEST_F(CelebrationTest, EveryFamilyEndsOnceAndFreesItsCards) {
    for (float fps : {60.0f, 24.0f})
        for (const Kind& kind : KINDS) {
            SCOPED_TRACE(std::string(kind.name) + " at " + std::to_string(int(fps)));
            // The previous kind left both set; without this the run below would stop before its
            // first frame.
            completed = false, completions = 0;
            auto animation = Build(kind.type, kind.hardCoded);
            Start(*animation);
            float seconds = RunToEnd(*animation, fps);
            EXPECT_TRUE(completed);
            EXPECT_EQ(completions, 1);
            EXPECT_NEAR(seconds, kind.expectedSeconds, 0.35f);
            // Runs on after the end: a completion must not come twice, and nothing may take the
            // cards from the deck again.
            for (int i = 0; i < 30; ++i) Frame(*animation, 1.0f / fps);
            EXPECT_EQ(completions, 1);
            EXPECT_FALSE(animation->isRunning());
            ExpectTableRestored();
        }
}

// ---- the deck holds all 52 cards, but a celebration shows only the 24 the game deals

TEST_F(CelebrationTest, EveryFamilyThrowsOnlyNineToAceAndGivesTheFacesBack) {
    for (const Kind& kind : KINDS) {
        SCOPED_TRACE(kind.name);
        completed = false, completions = 0;
        auto animation = Build(kind.type, kind.hardCoded);
        Start(*animation);
        // One second in, even the shortest kind, at 3 s, is still flying its cards.
        for (int i = 0; i < 60; ++i) Frame(*animation, 1.0f / 60);
        std::map<std::pair<Suit, Rank>, int> shown;
        for (const Ref<KivoCard>& card : animation->cards) {
            ASSERT_TRUE(card);
            // The face shown can differ from the card's own rank while a celebration runs, so the
            // shown one is counted.
            const Rank face = animation->FaceRank(*card);
            // Ace is named on its own because the range only runs upwards from Nine.
            EXPECT_TRUE(face == Rank::Ace || face >= Rank::Nine) << card->ToString() << " shows " << int(face);
            ++shown[{card->suit, face}];
        }
        // Every dealt face flies, about twice each.
        EXPECT_EQ(shown.size(), 24u);
        // 52 cards spread over 24 faces leave 52 - 2 * 24 = 4 over, so four faces are shown three
        // times and the other twenty twice.
        for (const auto& [face, count] : shown) EXPECT_TRUE(count == 2 || count == 3) << int(face.second);
        RunToEnd(*animation, 60);
        EXPECT_TRUE(completed);
        // Checks the whole deck after the end: a face left changed would show up in the next deal.
        for (const Ref<KivoCard>& card : deck->myCards) EXPECT_EQ(animation->FaceRank(*card), card->rank);
    }
}

TEST_F(CelebrationTest, AnImmediateCancelMidRunRestoresTheTableWithoutCallback) {
    for (const Kind& kind : KINDS) {
        SCOPED_TRACE(kind.name);
        completed = false, completions = 0;
        auto animation = Build(kind.type, kind.hardCoded);
        Start(*animation);
        // 150 frames are 2.5 s, inside the shortest run of 3 s, so the cancel always meets a
        // running celebration.
        for (int i = 0; i < 150; ++i) Frame(*animation, 1.0f / 60);
        animation->CancelSequence(false, true);
        // Two more seconds, in which a forgotten timer or tween would call back or move a card.
        for (int i = 0; i < 120; ++i) Frame(*animation, 1.0f / 60);
        EXPECT_EQ(completions, 0);
        ExpectTableRestored();
    }
}

TEST_F(CelebrationTest, TheTimeLimitEndsEachFamilyOnTime) {
    for (const Kind& kind : KINDS) {
        SCOPED_TRACE(kind.name);
        completed = false, completions = 0;
        auto animation = Build(kind.type, kind.hardCoded);
        animation->setTimeLimit(4.0f);
        Start(*animation);
        float seconds = RunToEnd(*animation, 60);
        EXPECT_EQ(completions, 1);
        // A kind shorter than the limit keeps its own length, and a beat's exit comes on top.
        // Particles end at min(4, 3) + 0 = 3 s, FallDown at 4 + 1 = 5 s and RandomZoomOut at 4 + 5
        // = 9 s.
        EXPECT_NEAR(seconds, std::min(4.0f, kind.expectedSeconds) + kind.exitAfterLimit, 0.1f);
        ExpectTableRestored();
    }
}

// ---- the base

TEST_F(CelebrationTest, EmptyWaitsOutItsLimitWithTheCardsHidden) {
    // Shown first, so the hidden check below can't pass just because the cards began hidden.
    for (const Ref<KivoCard>& card : deck->myCards) card->SetVisibility(true);
    KivoWinningAnimationEmpty none(deck, 0);
    Start(none);
    // With a limit of 0 the completion comes from inside StartSequence, before any frame has run.
    EXPECT_EQ(completions, 1);

    completed = false, completions = 0;
    KivoWinningAnimationEmpty wait(deck, 4);
    Start(wait);
    EXPECT_FALSE(deck->myCards[0]->GetVisibility());
    float seconds = RunToEnd(wait, 60);
    EXPECT_NEAR(seconds, 4.0f, 0.05f);
    // A cleanup after the end must not report the completion again.
    wait.Cleanup(true);
    EXPECT_EQ(completions, 1);
}

TEST_F(CelebrationTest, SortsAndCircles) {
    // Serves only as a plain carrier for the sorting methods of the base; it is never started.
    KivoWinningAnimationEmpty animation(deck, 1);
    animation.SortCardsByRank();
    EXPECT_TRUE(animation.cards[0]->Equals(Rank::King, Suit::Spades));
    // The four kings fill places 0 to 3, with Spades first and Hearts last.
    EXPECT_TRUE(animation.cards[3]->Equals(Rank::King, Suit::Hearts));
    EXPECT_TRUE(animation.cards.back()->Equals(Rank::Ace, Suit::Hearts));
    // The flag turns round the suits as well as the ranks: the Ace of Hearts now leads and Spades
    // ends the aces.
    animation.sortCardsAceToKing = true;
    animation.SortCardsByRank();
    EXPECT_TRUE(animation.cards[0]->Equals(Rank::Ace, Suit::Hearts));
    EXPECT_TRUE(animation.cards[3]->Equals(Rank::Ace, Suit::Spades));
    animation.SortCardsBySuit();
    EXPECT_TRUE(animation.cards[0]->Equals(Rank::Ace, Suit::Hearts));
    // Each suit takes 13 places, so index 13 is the first card of the second suit. The flag is
    // still set, so that card is an ace.
    EXPECT_TRUE(animation.cards[13]->Equals(Rank::Ace, Suit::Clubs));

    Vector3 at;
    Quaternion turn;
    // Angle 0 is straight up and angles grow anticlockwise. Around (1, 2) with radius 2, 0 degrees
    // gives (1, 4) and 90 degrees gives (-1, 2). The centre's z of 5 is not carried over; z comes
    // out as 0.
    KivoWinningAnimationCardDestination::PlaceOnCircle({1, 2, 5}, 2, 0, at, turn);
    EXPECT_NEAR(at.x, 1, 1e-5);
    EXPECT_NEAR(at.y, 4, 1e-5);
    EXPECT_EQ(at.z, 0);
    KivoWinningAnimationCardDestination::PlaceOnCircle({1, 2, 5}, 2, 90, at, turn);
    EXPECT_NEAR(at.x, -1, 1e-5);
    EXPECT_NEAR(at.y, 2, 1e-5);

    // Shifts the start by a full turn when the way to the end is longer than half a turn. From 350
    // to 10 it becomes -10, a move of 20 degrees instead of 340; from 10 to 350 it becomes 370.
    // From 30 to 100 is only 70 degrees, so 30 stays.
    EXPECT_EQ(KivoWinningAnimationCascade::AdjustStartAngleForShortestPath(350, 10), -10);
    EXPECT_EQ(KivoWinningAnimationCascade::AdjustStartAngleForShortestPath(10, 350), 370);
    EXPECT_EQ(KivoWinningAnimationCascade::AdjustStartAngleForShortestPath(30, 100), 30);
}

// The path lines the cards up by the faces they show, the undealt ones by the face they wear.
TEST_F(CelebrationTest, ThePathSortsByTheFacesShown) {
    // Compares neighbours only, which is enough to prove the whole row runs from high to low.
    // Equal faces are allowed, as several cards wear the same one.
    auto animation = Build(AnimType::HARD_CODED, HardCoded::PATH_SQUARE);
    Start(*animation);
    ASSERT_EQ(animation->cards.size(), 52u);
    for (size_t i = 1; i < animation->cards.size(); ++i)
        EXPECT_GE(int(animation->FaceRank(*animation->cards[i - 1])), int(animation->FaceRank(*animation->cards[i])))
            << animation->cards[i - 1]->ToString() << " before " << animation->cards[i]->ToString();
    animation->CancelSequence(false, true);
}

TEST_F(CelebrationTest, CascadePhasesFollowTheClockAndTheLimit) {
    auto fans = Build(AnimType::HARD_CODED, HardCoded::FANS).As<KivoWinningAnimationCascade>();
    ASSERT_TRUE(fans);
    Start(*fans);
    while (!fans->beginAnimationComplete) Frame(*fans, 1.0f / 60);
    // The clock starts at 0 in each test and this is its first run, so now is the run's own time.
    // The opening ends at 1.5 s and the ending begins at 7 s, which leaves 1 s of the 8 s run for
    // the ending.
    EXPECT_NEAR(now, 1.5f, 0.02f);
    while (!fans->endAnimationStarted) Frame(*fans, 1.0f / 60);
    EXPECT_NEAR(now, 7.0f, 0.02f);
    // A second start while running changes nothing.
    fans->StartSequence({});
    EXPECT_TRUE(fans->isRunning());

    auto flag = Build(AnimType::HARD_CODED, HardCoded::FLAG).As<KivoWinningAnimationCascade>();
    flag->setTimeLimit(5);
    // A limit shortens the middle part, not the opening or the ending: 5 - 1.5 - 1 = 2.5 s.
    EXPECT_FLOAT_EQ(flag->availablePerformanceDuration(), 2.5f);
}

TEST_F(CelebrationTest, CancelsPlayTheirEndingOnceAndAnImmediateOneFinishesAtOnce) {
    auto gears = Build(AnimType::HARD_CODED, HardCoded::GEARS).As<KivoWinningAnimationCascade>();
    Start(*gears);
    // Half a second in, well before the opening is over at 1.5 s.
    for (int i = 0; i < 30; ++i) Frame(*gears, 1.0f / 60);  // mid-begin
    // Asks for the callback but not for an immediate end, so the ending still plays. Half a second
    // later nothing has been reported yet.
    gears->CancelSequence(true, false);
    EXPECT_TRUE(gears->endAnimationStarted);
    gears->CancelSequence(true, false);  // already ending: nothing more
    for (int i = 0; i < 30; ++i) Frame(*gears, 1.0f / 60);
    EXPECT_EQ(completions, 0);
    // An immediate cancel during the ending completes inside the call, and the callback comes once
    // for all three cancels.
    gears->CancelSequence(true, true);
    EXPECT_EQ(completions, 1);
    Frame(*gears, 1.0f / 60);  // the tween layer lets go of ended tweens at its next step
    ExpectTableRestored();

    // A beat's cancel plays its last pulse as the exit, then ends one pulse later.
    completed = false, completions = 0;
    auto fall = Build(AnimType::HARD_CODED, HardCoded::FALL_DOWN).As<KivoWinningAnimationPulse>();
    Start(*fall);
    while (fall->currentPulse < 3) Frame(*fall, 1.0f / 60);
    float cancelledAt = now;
    fall->CancelSequence(true, false);
    // The cancel jumps from pulse 3 straight to the last one, 6, leaving out those between. That
    // pulse takes one second, which is the time checked below.
    EXPECT_EQ(fall->currentPulse, 6);
    RunToEnd(*fall, 60);
    EXPECT_NEAR(now - cancelledAt, 1.0f, 0.05f);
    EXPECT_EQ(completions, 1);
    ExpectTableRestored();
}

TEST_F(CelebrationTest, TheFirstFallingCardNeverStepsDown) {
    auto fall = Build(AnimType::HARD_CODED, HardCoded::FALL_DOWN).As<KivoWinningAnimationPulse>();
    // Waits until the first card has had its pulse to reach the top before its height is taken.
    Start(*fall);
    while (fall->currentPulse < 2) Frame(*fall, 1.0f / 60);
    // The top place is half a card under the screen's edge: -480 + 960 - 50 = 430.
    float top = fall->cards[0]->transform().localPosition().y;
    EXPECT_NEAR(top, SCREEN.y + SCREEN.height - CARD.height / 2, 1.0f);  // at the top, within a frame
    while (fall->currentPulse < 6) Frame(*fall, 1.0f / 60);
    EXPECT_NEAR(fall->cards[0]->transform().localPosition().y, top, 0.01f);
    // The animation is still running here, so it is cancelled before the test lets go of it.
    fall->CancelSequence(false, true);
}

// ---- the factory

TEST_F(CelebrationTest, FactoryBuildsEachKindAndFallsBackToTheZPath) {
    auto shape = Build(AnimType::PATH_SHAPE).As<KivoWinningAnimationPathShape>();
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->sideCount, 5);
    EXPECT_EQ(shape->skipCount, 2);
    // The path has one point for each side, whatever the skip.
    EXPECT_EQ(shape->path.size(), 5u);

    EXPECT_TRUE(Build(AnimType::HARD_CODED, HardCoded::GEARS).As<KivoWinningAnimationGears>());
    EXPECT_TRUE(Build(AnimType::HARD_CODED, HardCoded::SQUARE_ZOOM_IN).As<KivoWinningAnimationSquareZoomIn>());
    EXPECT_TRUE(Build(AnimType::PARTICLES).As<KivoWinningAnimationParticles>());

    // An asset with nothing set is a Z path of weight 10, so a missing setting still gives a
    // working celebration.
    auto fresh = DataAsset::Create<Asset>();
    EXPECT_EQ(fresh->weight(), 10);
    EXPECT_TRUE(fresh->GetWinningAnimation(deck, PLAYFIELD, SCREEN, CARD).As<KivoWinningAnimationPathZ>());

    {
        // The expected message is tied to this block; each bad value gets a block of its own so
        // the errors can't be mixed up.
        ExpectErrors invalid("Invalid HardCodedAnimType (27)");
        EXPECT_TRUE(Build(AnimType::HARD_CODED, HardCoded(27)).As<KivoWinningAnimationPathZ>());
    }
    {
        ExpectErrors invalid("Invalid AnimType (9)");
        EXPECT_TRUE(Build(AnimType(9)).As<KivoWinningAnimationPathZ>());
    }
    {
        // A shape of no sides would take its points modulo 0.
        ExpectErrors noSides("Invalid sideCount (0)");
        fresh->animType = AnimType::PATH_SHAPE;
        // The same asset is reused with a type that reads sideCount, which the Z path before it
        // didn't.
        fresh->sideCount = 0;
        EXPECT_TRUE(fresh->GetWinningAnimation(deck, PLAYFIELD, SCREEN, CARD).As<KivoWinningAnimationPathZ>());
    }
}

TEST_F(CelebrationTest, ANegativeSkipStaysOnThePath) {
    // Built directly, since Build fixes the sides and the skip. In C++ -7 % 4 is -3, which would
    // point before the start of the path; each step has to be wrapped into 0 to 3.
    KivoWinningAnimationPathShape back(deck, PLAYFIELD, SCREEN, CARD, 4, -7);
    back.Initialize({}, deck, PLAYFIELD, SCREEN, CARD);
    Start(back);
    // Five seconds let the cards move on to further points, so the range is checked on stepped
    // destinations and not only on the first.
    for (int i = 0; i < 300; ++i) Frame(back, 1.0f / 60);
    for (int d : back.destination) {
        EXPECT_GE(d, 0);
        EXPECT_LT(d, 4);
    }
    back.CancelSequence(false, true);
}

// ---- the catalogue

namespace {

// Turns collecting into a switch the tests can throw, so one catalogue can be tried both ways.
class Catalogue : public KivoWinningAnimations {
  public:
    bool collecting = false;

  protected:
    bool IsCollecting() const override { return collecting; }
};

// Makes a catalogue entry that keeps the asset's default kind. The name matters: picks are
// reported and collected by it.
Shared<Asset> Entry(std::string name, int weight = 10, bool needsFoundations = false) {
    auto o = DataAsset::Create<Asset>();
    o->setName(std::move(name));
    o->setWeight(weight);
    o->requiresFoundationStack = needsFoundations;
    return o;
}

}  // namespace

TEST_F(CelebrationTest, WithoutFoundationsTheirCelebrationsAreNeverPicked) {
    auto list = DataAsset::Create<KivoWinningAnimationsList>();
    // At 1000 against 10 the first entry would win nearly every draw if its weight still counted,
    // so thirty picks of the other are clear proof.
    list->winningAnimationObjects = {Entry("Needs", 1000, true), Entry("Plain")};
    Catalogue catalogue;
    catalogue.Initialize(list);
    for (int i = 0; i < 30; ++i) {
        catalogue.CreateRandomAnimation({}, deck, PLAYFIELD, SCREEN, CARD);
        EXPECT_EQ(catalogue.cachedAnimationName, "Plain");
    }
    // The weight is set to 0 in the list's own entry, so it stays 0 for later picks from that
    // list.
    EXPECT_EQ(list->winningAnimationObjects[0]->weight(), 0);
    // The description is the entry's name followed by its type in brackets.
    EXPECT_EQ(KivoWinningAnimations::lastAnimationPlayedDescription(), "Plain(HARD_CODED)");

    // Everything needs them: the first entry is taken every time.
    auto only = DataAsset::Create<KivoWinningAnimationsList>();
    // With both weights at 0 there is nothing to draw from, and the pick falls to the first entry.
    only->winningAnimationObjects = {Entry("A", 10, true), Entry("B", 10, true)};
    Catalogue second;
    second.Initialize(only);
    for (int i = 0; i < 5; ++i) {
        second.CreateRandomAnimation({}, deck, PLAYFIELD, SCREEN, CARD);
        EXPECT_EQ(second.cachedAnimationName, "A");
    }

    // The first pick decides: one made on a table with piles never takes a weight away, even
    // when later picks come without them.
    auto withPiles = DataAsset::Create<KivoWinningAnimationsList>();
    withPiles->winningAnimationObjects = {Entry("Piles", 10, true), Entry("Flat")};
    Catalogue third;
    third.Initialize(withPiles);
    // Any one pile in the list counts as a table with foundations.
    auto* pile = Node::Create("Pile", &deck->node())->AddComponent<KivoCardStack>();
    third.CreateRandomAnimation({Ref<KivoCardStack>(pile)}, deck, PLAYFIELD, SCREEN, CARD);
    for (int i = 0; i < 3; ++i) third.CreateRandomAnimation({}, deck, PLAYFIELD, SCREEN, CARD);
    EXPECT_EQ(withPiles->winningAnimationObjects[0]->weight(), 10);

    // No list at all: a triangle path, and nothing named.
    Catalogue empty;
    // This catalogue was never initialized, yet a pick must still return something that can play.
    auto triangle = empty.CreateRandomAnimation({}, deck, PLAYFIELD, SCREEN, CARD).As<KivoWinningAnimationPathShape>();
    ASSERT_TRUE(triangle);
    EXPECT_EQ(triangle->sideCount, 3);
    EXPECT_EQ(empty.cachedAnimationName, "");
}

// Caching again while something is cached does nothing. CreateRandomAnimation builds a fresh
// animation and leaves the cached one in place, until ClearCachedAnimation drops it together with
// its name.
TEST_F(CelebrationTest, CachingKeepsTheFirstPick) {
    auto list = DataAsset::Create<KivoWinningAnimationsList>();
    list->winningAnimationObjects = {Entry("A"), Entry("B")};
    Catalogue catalogue;
    catalogue.Initialize(list);
    catalogue.CacheWinningAnimation({}, deck, PLAYFIELD, SCREEN, CARD);
    auto first = catalogue.cachedAnimation;
    catalogue.CacheWinningAnimation({}, deck, PLAYFIELD, SCREEN, CARD);
    EXPECT_EQ(catalogue.cachedAnimation.get(), first.get());
    auto other = catalogue.CreateRandomAnimation({}, deck, PLAYFIELD, SCREEN, CARD);
    EXPECT_NE(other.get(), first.get());
    EXPECT_EQ(catalogue.cachedAnimation.get(), first.get());
    catalogue.ClearCachedAnimation();
    EXPECT_FALSE(catalogue.cachedAnimation);
    EXPECT_EQ(catalogue.cachedAnimationName, "");
}

TEST_F(CelebrationTest, CollectionSavesAndLoadsOnlyWhileCollecting) {
    auto list = DataAsset::Create<KivoWinningAnimationsList>();
    list->winningAnimationObjects = {Entry("A"), Entry("B"), Entry("C")};
    // The empty slot in the first pack must be passed over: with A collected, that pack counts as
    // complete.
    list->winningAnimationPacks = {{"First", {list->winningAnimationObjects[0], nullptr}},
                                   {"Second", {list->winningAnimationObjects[1], list->winningAnimationObjects[2]}}};
    Catalogue catalogue;
    catalogue.Initialize(list);
    // Plays are recorded even while collecting is off; only saving and loading wait for the
    // switch. That is why A and C appear in the save further down.
    catalogue.HandleWinningAnimationPlayed("A");
    catalogue.HandleWinningAnimationPlayed("C");

    KivoDictionaryStorage off;
    catalogue.SaveMyData(off);
    EXPECT_FALSE(off.HasKey(KivoWinningAnimations::UNLOCKED_WINNING_ANIMATIONS_KEY));

    catalogue.collecting = true;
    catalogue.hasShownWinningAnimationCollectionPopup = true;
    KivoDictionaryStorage on;
    catalogue.SaveMyData(on);
    // A comma follows each name, the last one included, so loading has to cope with an empty piece
    // at the end.
    EXPECT_EQ(on.GetString(KivoWinningAnimations::UNLOCKED_WINNING_ANIMATIONS_KEY, ""), "A,C,");

    Catalogue loaded;
    loaded.Initialize(list);
    loaded.LoadMyData(on);
    // With collecting off, a load leaves the collection empty although the storage holds names.
    EXPECT_TRUE(loaded.unlockedWinningAnimations.empty());
    loaded.collecting = true;
    // Stray commas at the front and in the middle give empty pieces, which must not be counted as
    // names: two remain.
    on.SetString(KivoWinningAnimations::UNLOCKED_WINNING_ANIMATIONS_KEY, ",A,,C,");
    loaded.LoadMyData(on);
    EXPECT_EQ(loaded.unlockedWinningAnimations.size(), 2u);
    EXPECT_TRUE(loaded.HasWinningAnimationBeenCollected("C"));
    EXPECT_TRUE(loaded.hasShownWinningAnimationCollectionPopup);
    EXPECT_EQ(loaded.GetCurrentWinningAnimationPackIndex(), 1);
    // Tells which pack is current, not how many are complete: B is still missing from the second
    // pack, and the text already says 2/2.
    EXPECT_EQ(loaded.GetAnimationPacksCollectedDescription(), "2/2");
    EXPECT_EQ(loaded.GetWinningAnimationsCollectedDescription(), "2/3");
    EXPECT_EQ(loaded.GetWinningAnimationPackIndexWithAnimation("C"), 1);
    EXPECT_EQ(loaded.GetPackIndexForPackName("Second"), 1);
    // Pack names are matched with their case, and an unknown name gives -1.
    EXPECT_EQ(loaded.GetPackIndexForPackName("second"), -1);
}

TEST_F(CelebrationTest, TenWinsWithoutAnUnlockGuaranteeOne) {
    auto list = DataAsset::Create<KivoWinningAnimationsList>();
    for (const char* n : {"A", "B", "C", "D"}) list->winningAnimationObjects.push_back(Entry(n));
    list->winningAnimationPacks = {{"One", {list->winningAnimationObjects[0], list->winningAnimationObjects[1]}},
                                   {"Two", {list->winningAnimationObjects[2], list->winningAnimationObjects[3]}}};
    Catalogue catalogue;
    catalogue.collecting = true;
    catalogue.Initialize(list);
    // Unlocks the packs before index 1, that is A and B. Playing C then leaves D as the only one
    // locked in the current pack.
    catalogue.RestoreAllAnimsUpToPack(1);
    catalogue.HandleWinningAnimationPlayed("C");
    EXPECT_EQ(catalogue.GetCurrentWinningAnimationPackIndex(), 1);
    // A is already unlocked, so each play returns false and counts as a win without an unlock.
    // After ten of them the next pick is D, whatever the weights say.
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(catalogue.HandleWinningAnimationPlayed("A"));
    catalogue.CreateRandomAnimation({}, deck, PLAYFIELD, SCREEN, CARD);
    EXPECT_EQ(catalogue.cachedAnimationName, "D");

    // A count of -1 also forces the locked one.
    catalogue.numWinsSinceLastWinningAnimationUnlock = -1;
    catalogue.CreateRandomAnimation({}, deck, PLAYFIELD, SCREEN, CARD);
    EXPECT_EQ(catalogue.cachedAnimationName, "D");

    // Every pack complete: the weighted pick decides and the last pack is current.
    EXPECT_TRUE(catalogue.HandleWinningAnimationPlayed("D"));
    EXPECT_EQ(catalogue.GetCurrentWinningAnimationPackIndex(), 1);
    EXPECT_EQ(catalogue.GetAnimationPacksCollectedDescription(), "2/2");
    catalogue.CreateRandomAnimation({}, deck, PLAYFIELD, SCREEN, CARD);
    // The pick is now free among all four, so only the presence of a name can be checked.
    EXPECT_FALSE(catalogue.cachedAnimationName.empty());
}

// ---- the shipped catalogue

TEST(ShippedCelebrations, EveryEntryBuildsItsOwnKindAndSitsInOnePack) {
    StaticReset::RunAll();
    // Points the loader at the source tree, so the real content is found from any working folder.
    // Reload has to follow each change of roots, here and at the end.
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ContentLoader::instance().Reload();
    auto list = DataAsset::Load<KivoWinningAnimationsList>("data/celebrations/WinningAnimationsList");
    ASSERT_TRUE(list);
    EXPECT_GE(list->winningAnimationObjects.size(), 15u);
    for (const auto& entry : list->winningAnimationObjects) {
        ASSERT_TRUE(entry);
        SCOPED_TRACE(entry->name());
        // A kind the factory can't build would quietly play as the Z path, so each entry must name
        // one that is built.
        EXPECT_TRUE(KivoWinningAnimationObject::IsBuilt(entry->animType, entry->hardCodedAnimType));
        EXPECT_FALSE(entry->requiresFoundationStack);  // the table has no foundation piles
        // The asset path is turned into a path inside the content folder, and the drawing is
        // looked for there as an svg.
        std::string icon = KivoStringBackedAsset::ResourcesPathOf(entry->winningAnimationIconPath.assetPath());
        EXPECT_TRUE(std::filesystem::exists(SourcePath("content/" + icon + ".svg"))) << icon;
        // Counts places rather than packs, so an entry listed twice in one pack fails just like
        // one in two packs or in none.
        int packs = 0;
        for (const auto& pack : list->winningAnimationPacks)
            packs += static_cast<int>(std::count(pack.winningAnimations.begin(), pack.winningAnimations.end(), entry));
        EXPECT_EQ(packs, 1);
        // Particles take their look from a template, so for them alone the template must load.
        if (entry->animType == KivoWinningAnimationObject::AnimType::PARTICLES)
            EXPECT_TRUE(entry->prefabToInstantiate.LoadFromResources<Template>());
    }
    // Puts the usual roots back, so tests that run later in the same process load as before.
    Resources::SetRoots({"content", "build/content"});
    ContentLoader::instance().Reload();
    StaticReset::RunAll();
}
