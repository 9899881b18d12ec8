/*
 * Gives the bounce tests a small table and a hand-driven clock. SetUp builds the managers and the
 * deck, Build makes an animation from an asset, Start hooks its completion to the counters, and
 * Frame moves everything one step. RunFor and RunToEnd repeat Frame until the time is up or the
 * completion arrives. ExpectTableRestored then compares the table with the state SetUp left.
 */
#pragma once
#include <string>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/deals/KivoDeck.h"
#include "celebrations/cards/KivoWinningAnimationBase.h"
#include "celebrations/cards/KivoWinningAnimationObject.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "support/Testing.h"
#include "ui/tweens/KivoTweenManager.h"

/// A phone table with a full deck, the timers and tweens, and a frame loop in the app's order.
class CelebrationFamilyTest : public ::testing::Test, public Lifetime {
  protected:
    using Suit = KivoCard::Suit;
    using Rank = KivoCard::Rank;
    using Asset = KivoWinningAnimationObject;
    using HardCoded = Asset::HardCodedAnimType;

    static constexpr Rect PLAYFIELD{-250, -400, 500, 800};
    // Reaches past the playfield by 20 units at each side and by 80 at top and bottom.
    static constexpr Rect SCREEN{-270, -480, 540, 960};
    static constexpr Rect CARD{0, 0, 67, 100};

    void SetUp() override {
        StaticReset::RunAll();
        Time::Reset();
        // A fixed seed makes the random throws the same on each run.
        Random::SetShared(7);
        Node* managers = Node::Create("managers");
        timers = managers->AddComponent<KivoTimerManager>();
        tweens = managers->AddComponent<KivoTweenManager>();
        Node* table = Node::Create("table");
        deck = Node::Create("Deck", table)->AddComponent<KivoDeck>();
        // The order of the suits matters: the tests expect cards and piles in this sequence.
        deck->RebuildDeck(std::make_shared<const std::vector<Suit>>(
            std::vector<Suit>{Suit::Spades, Suit::Diamonds, Suit::Clubs, Suit::Hearts}));
        // Counted after the deck is built, as the baseline for finding nodes a run leaves behind.
        deckChildren = deck->transform().childCount();
    }
    void TearDown() override { StaticReset::RunAll(); }

    // The clock moves first, so the timers, the tweens and the animation all see the new time.
    void Frame(KivoWinningAnimationBase& animation, float dt) {
        now += dt;
        Time::BeginFrame(dt, now);
        KivoTimeVals vals(dt, dt);
        timers->DoUpdate(vals);
        tweens->DoUpdate(vals);
        animation.DoUpdate(vals);
    }
    // Stops half a frame early, so that rounding in the summed time can't add a frame: one second
    // at 60 a second ends after 60 frames, not 61. Once completed is set it runs no frame and
    // returns 0.
    float RunFor(KivoWinningAnimationBase& animation, float seconds, float fps) {
        float start = now;
        while (!completed && now - start < seconds - 0.5f / fps) Frame(animation, 1.0f / fps);
        return now - start;
    }
    // The limit is a cap for a run that never completes; the caller's check on the returned time
    // then fails.
    float RunToEnd(KivoWinningAnimationBase& animation, float fps, float limit = 20) {
        return RunFor(animation, limit, fps);
    }
    Shared<KivoWinningAnimationBase> Build(HardCoded kind, Rect playfield = PLAYFIELD, Rect screen = SCREEN) {
        auto asset = DataAsset::Create<Asset>();
        asset->animType = Asset::AnimType::HARD_CODED;
        asset->hardCodedAnimType = kind;
        auto animation = asset->GetWinningAnimation(deck, playfield, screen, CARD);
        animation->Initialize({}, deck, playfield, screen, CARD);
        return animation;
    }
    void Start(KivoWinningAnimationBase& animation) {
        // Cleared before the start, so each run counts only its own completions.
        completed = false, completions = 0;
        animation.StartSequence({this, [this] { ++completions, completed = true; }});
    }
    /// The cards hidden, upright, back on the deck at their resting size, no tween on them, and
    /// nothing the run made left under the table.
    void ExpectTableRestored() {
        for (const Ref<KivoCard>& card : deck->myCards) {
            // A failed assertion leaves this helper only; the calling test goes on.
            ASSERT_TRUE(card);
            EXPECT_FALSE(card->GetVisibility()) << card->ToString();
            EXPECT_EQ(card->transform().parent(), &deck->transform()) << card->ToString();
            EXPECT_EQ(card->transform().localScale(), card->GetNormalScale()) << card->ToString();
            EXPECT_TRUE(tweens->GetTweenersForTarget<Transform>(&card->transform()).empty()) << card->ToString();
        }
        EXPECT_EQ(deck->transform().childCount(), deckChildren);
        EXPECT_EQ(deck->node().parent()->transform().Find("WinningAnimationCascade"), nullptr);
    }
    KivoCard* Card(Rank rank, Suit suit) { return deck->GetCard(rank, suit); }

    Ref<KivoTimerManager> timers;
    Ref<KivoTweenManager> tweens;
    Ref<KivoDeck> deck;
    size_t deckChildren = 0;
    // Runs on through the whole test; Start doesn't reset it, so durations are taken as
    // differences.
    float now = 0;
    int completions = 0;
    bool completed = false;
};
