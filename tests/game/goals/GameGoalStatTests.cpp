// The game's goal statistics, on hand-built tricks: runs and thresholds, suit and rank bounds,
// trumps, leads, take-overs, taken cards, finished rounds and games, bids of zero, and the emote
// statistic's subscription to the emote manager.
#include <gtest/gtest.h>

#include <set>

#include "support/Testing.h"

#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "game/goals/CorvaneGoalStats.h"
#include "game/rules/cards/CorvaneCard.h"
#include "game/rules/model/CorvaneModelTrickRecord.h"
#include "social/emotes/TavoEmoteConfiguration.h"
#include "social/emotes/TavoEmoteManager.h"

namespace {

// Feeds hand-built tricks, scores and round values straight to the goal statistics' counting
// methods, so most cases run without a game. Trick, Won and Lost build the finished tricks, and
// the User predicate tells a counter which seat is the player's. Each statistic starts as a fresh
// DataAsset whose fields are set before the count. Where progress over several rounds matters, the
// test itself makes the calls that store and clear it. The emote case at the end needs a live
// manager on a node, and so resets the static state before and after.
constexpr int S = CorvaneCard::SUIT_SPADES, D = CorvaneCard::SUIT_DIAMONDS, C = CorvaneCard::SUIT_CLUBS,
              H = CorvaneCard::SUIT_HEARTS;

using Tricks = std::vector<Shared<CorvaneModelTrickRecord>>;

// A finished trick led by `leader`; cards in playing order, trump clubs.
Shared<CorvaneModelTrickRecord> Trick(int leader, std::vector<CorvaneCard> cards, int trump = C) {
    // The cards carry no seat: the place in the list gives it, counted on from the leader and
    // wrapping after seat 3. With leader 3 the second card is the user's, seat 0; with leader 1
    // the user plays last.
    auto trick = MakeShared<CorvaneModelTrickRecord>(leader, trump, false);
    for (const auto& c : cards) trick->AddTrickCard(c);
    return trick;
}

// The user (seat 0) leads a high heart and takes the trick, or seat 1 takes it with trump.
Shared<CorvaneModelTrickRecord> Won(int rank = CorvaneCard::RANK_ACE, int suit = H) {
    // The three fillers are diamonds under a heart and hearts under any other suit, so none of
    // them follows suit or is a trump. The led card therefore wins at any rank, which lets a test
    // ask for a won ten as easily as a won ace.
    return Trick(0, {{rank, suit}, {2, suit == H ? D : H}, {3, suit == H ? D : H}, {4, suit == H ? D : H}});
}
// Among the hearts seat 3's seven would win; the nine of clubs is the one trump and gives the
// trick to seat 1.
Shared<CorvaneModelTrickRecord> Lost() { return Trick(0, {{5, H}, {9, C}, {6, H}, {7, H}}); }

bool User(int player) { return player == 0; }

TEST(GameGoalStatTest, TricksWonCountsARunOrEveryTrickOrTheThresholdHits) {
    // Won, won, lost, won. As a run this gives 1, since the loss cuts off the first two; without
    // the run it gives 3. With the achievement override and a threshold of 2, the run variant
    // counts the one time two in a row were reached, and the plain variant still gives 3.
    const Tricks wwlw{Won(), Won(), Lost(), Won()};
    struct Case {
        bool inARow;
        bool overrideForAchievement;
        int threshold;
        int expected;
    };
    for (const Case& c :
         {Case{true, false, 0, 1}, Case{false, false, 0, 3}, Case{false, true, 2, 3}, Case{true, true, 2, 1}}) {
        auto stat = DataAsset::Create<CorvaneGoalStatTricksWon>();
        stat->mustBeInARow = c.inARow;
        stat->overrideGoalStatForAchievement = c.overrideForAchievement;
        stat->numberTricksWonRequiredForAchievement = c.threshold;
        EXPECT_EQ(stat->CountTricks(wwlw, User), c.expected) << c.inARow << c.overrideForAchievement;
    }
    // Evaluated after every trick, a run keeps its best length as progress.
    auto stat = DataAsset::Create<CorvaneGoalStatTricksWon>();
    stat->mustBeInARow = true;
    // The prefixes grow by one trick, as they would during play. The whole list ends in a run of
    // 1, so the tracked total of 2 can come only from the earlier prefix of two wins: a later,
    // shorter run replaces the pending value but not the best.
    for (size_t n = 1; n <= wwlw.size(); ++n)
        stat->SetPendingValue(stat->CountTricks(Tricks(wwlw.begin(), wwlw.begin() + long(n)), User));
    EXPECT_EQ(stat->pendingValue, 1);
    EXPECT_EQ(stat->GetTotalTrackedValues(), 2);
}

TEST(GameGoalStatTest, TricksWonHonoursTheSuitAndRankBoundsWithTheAceHigh) {
    // Three hearts and a diamond king. The king outranks the queen, so it would push the later
    // count to 3 if the suit were not checked along with the rank.
    const Tricks tricks{Won(CorvaneCard::RANK_ACE, H), Won(CorvaneCard::RANK_QUEEN, H), Won(10, H),
                        Won(CorvaneCard::RANK_KING, D)};
    auto stat = DataAsset::Create<CorvaneGoalStatTricksWon>();
    stat->isSuitRequired = true;
    stat->suitRequired = KivoCard::Suit::Hearts;
    EXPECT_EQ(stat->CountTricks(tricks, User), 3);
    stat->isRankOrAboveRequired = true;
    // The bound includes the queen itself. From the queen up, the ace and queen count and the ten
    // drops out; from the queen down, the queen and ten count and the ace drops out. An ace taken
    // as low would give 1 and 3 instead of 2 and 2.
    stat->rankRequired = KivoCard::Rank::Queen;
    EXPECT_EQ(stat->CountTricks(tricks, User), 2);
    stat->isRankOrAboveRequired = false;
    stat->isRankOrBelowRequired = true;
    EXPECT_EQ(stat->CountTricks(tricks, User), 2);
}

TEST(GameGoalStatTest, ATrumpTrickCountsOnceWhenTheUsersTrumpBeatAQualifyingCard) {
    // Seat 3 leads hearts; the user, void, trumps with a club over two hearts.
    auto trumped = Trick(3, {{CorvaneCard::RANK_KING, H}, {2, C}, {3, H}, {CorvaneCard::RANK_ACE, H}});
    // The user wins this one too, but with the ace of the led suit and no club, so it adds nothing
    // to the count.
    auto notTrumped = Trick(0, {{CorvaneCard::RANK_ACE, H}, {2, H}, {3, H}, {4, H}});
    auto stat = DataAsset::Create<CorvaneGoalStatTrumpTrick>();
    EXPECT_EQ(stat->CountTrumpTricks({trumped, notTrumped}), 1);
    // The required suit is that of the beaten cards, not of the user's trump: the trick holds
    // hearts under a club, so asking for diamonds gives 0 and asking for hearts gives 1.
    stat->isSuitRequired = true;
    stat->suitRequired = KivoCard::Suit::Diamonds;
    EXPECT_EQ(stat->CountTrumpTricks({trumped}), 0);
    stat->suitRequired = KivoCard::Suit::Hearts;
    stat->isRankOrAboveRequired = true;
    stat->rankRequired = KivoCard::Rank::King;
    // Both the king and the ace of hearts qualify here, yet the trick still counts once: the count
    // is of tricks, not of beaten cards.
    EXPECT_EQ(stat->CountTrumpTricks({trumped}), 1);
}

TEST(GameGoalStatTest, ATrumpGoalNeverDrawsSpadesAndKeepsASuitItHas) {
    std::set<KivoCard::Suit> drawn;
    // The draw is random, so it is repeated until a missing suit would be all but impossible: with
    // three equally likely suits, the chance that a given one stays out of 300 draws is (2/3)^300.
    // A fresh statistic is needed each time, because one that already has a suit keeps it.
    for (int i = 0; i < 300; ++i) {
        auto stat = DataAsset::Create<CorvaneGoalStatTrumpTrick>();
        stat->isSuitRequired = true;
        stat->DetermineDynamicGoalInfo();
        drawn.insert(stat->suitRequired);
        EXPECT_TRUE(stat->saveGoalStatData);
    }
    EXPECT_EQ(drawn,
              (std::set<KivoCard::Suit>{KivoCard::Suit::Diamonds, KivoCard::Suit::Clubs, KivoCard::Suit::Hearts}));
    auto kept = DataAsset::Create<CorvaneGoalStatTrumpTrick>();
    kept->isSuitRequired = true;
    // Spades is the telling choice: a new draw could not produce it, so finding it afterwards
    // proves that the preset suit was kept.
    kept->suitRequired = KivoCard::Suit::Spades;
    kept->DetermineDynamicGoalInfo();
    EXPECT_EQ(kept->suitRequired, KivoCard::Suit::Spades);
    (void)S;
}

TEST(GameGoalStatTest, ARoundCountsWithoutTheUndoOrHintItForbidsAndAddsUpEvenWhenNotProgressive) {
    auto stat = DataAsset::Create<CorvaneGoalStatCompleteRound>();
    stat->requireNoHints = true;
    stat->setLogicOp(LogicalOperators::GreaterThanOrEqual);
    stat->setTarget(2);
    // One undo and no hint: only hints are forbidden, so the undo does not spoil the round.
    EXPECT_EQ(stat->RoundValue(1, 0), 1);
    // Round 1 clean, round 2 with a hint, round 3 clean: two rounds count.
    for (int hints : {0, 1, 0}) {
        // The rounds are worth 1, 0 and 1. Each value is set as pending, then the game's end is
        // signalled, and only then is the pending part cleared for the next round; storedValue has
        // to survive that clearing and reach 2, which meets the target.
        stat->SetPendingValue(stat->RoundValue(0, hints));
        stat->GameOver();
        stat->ResetPendingProgress();
    }
    EXPECT_EQ(stat->storedValue, 2);
    EXPECT_TRUE(stat->IsAchieved());
}

TEST(GameGoalStatTest, ACompletedGameQualifiesByScoreDealTypeAndWin) {
    auto stat = DataAsset::Create<CorvaneGoalStatGameComplete>();
    stat->winRequired = true;
    stat->numGamesRequired = 2;
    // The 10 to 8 win counts and the 8 to 10 loss does not, which leaves one of the two required
    // games.
    stat->CountCompletedGame(10, 8, KivoDealBase::Type::Random, false);
    stat->CountCompletedGame(8, 10, KivoDealBase::Type::Random, true);
    EXPECT_EQ(stat->numGamesQualified, 1);
    EXPECT_FALSE(stat->IsAchieved());
    // A clear win is refused because its deal is Random and not Winning. Setting the type back to
    // Invalid lifts that demand, so that the score rule below is judged alone.
    stat->dealTypeRequired = KivoDealBase::Type::Winning;
    stat->CountCompletedGame(10, 2, KivoDealBase::Type::Random, false);
    stat->dealTypeRequired = KivoDealBase::Type::Invalid;
    stat->hasTotalScoreRequiredConstraint = true;
    // With 5 required, 10 to 4 is refused and 10 to 5 is accepted: the bound itself qualifies.
    // That accepted game is the second one and completes the goal.
    stat->totalScoreRequiredShortGame = 5;
    stat->CountCompletedGame(10, 4, KivoDealBase::Type::Random, false);
    EXPECT_EQ(stat->numGamesQualified, 1);
    stat->CountCompletedGame(10, 5, KivoDealBase::Type::Random, false);
    EXPECT_TRUE(stat->IsAchieved());
    EXPECT_EQ(stat->GetGoalStatCurrentProgress(), 2);
    stat->ResetGoalStatProgress();
    EXPECT_EQ(stat->GetGoalStatCurrentProgress(), 0);
}

TEST(GameGoalStatTest, LeadsCountEveryUserLeadOrOnlyThoseThePartnerCouldNotFollowThenOrLater) {
    // The user leads hearts twice; the partner (seat 2, third to play) follows the first time
    // with a heart and shows a diamond on the second.
    const Tricks tricks{Trick(0, {{5, H}, {6, H}, {7, H}, {8, H}}), Trick(0, {{9, H}, {6, D}, {2, D}, {8, D}}),
                        Trick(1, {{4, S}, {5, S}, {6, S}, {7, S}})};
    // Seat 1 leads the third trick, so only two of the three are the user's leads.
    auto stat = DataAsset::Create<CorvaneGoalStatLeadWith>();
    EXPECT_EQ(stat->CountLeads(tricks), 2);
    stat->requiresPartnerBeVoidOfRequiredSuit = true;
    // The first lead sees the partner's heart in it: only the second counts.
    EXPECT_EQ(stat->CountLeads(tricks), 1);
    // The partner condition stays on for the remaining checks. Both of the user's leads were
    // hearts, so a demand for diamonds leaves none.
    stat->requiredSuit = KivoCard::Suit::Diamonds;
    EXPECT_EQ(stat->CountLeads(tricks), 0);
    // None removes the demand for a suit; the zero that follows then comes from avoiding hearts,
    // which rules out the lead that counted before.
    stat->requiredSuit = KivoCard::Suit::None;
    stat->suitToAvoid = KivoCard::Suit::Hearts;
    EXPECT_EQ(stat->CountLeads(tricks), 0);
}

TEST(GameGoalStatTest, ATrickTakenOverFromThePartnerCountsOnlyWhenTheUsersCardBeatsTheirs) {
    // Seat 1 leads; the partner (seat 2) wins so far, the user (seat 0, last) beats it.
    auto steal = Trick(1, {{5, H}, {CorvaneCard::RANK_QUEEN, H}, {2, H}, {CorvaneCard::RANK_ACE, H}});
    // Three near misses: the user's seven stays under the partner's queen; the partner's three was
    // already beaten by seat 1's king when the user's ace fell; and a user who leads has nobody to
    // take over from.
    auto underPartner = Trick(1, {{5, H}, {CorvaneCard::RANK_QUEEN, H}, {2, H}, {7, H}});
    auto partnerLosing = Trick(1, {{CorvaneCard::RANK_KING, H}, {3, H}, {2, H}, {CorvaneCard::RANK_ACE, H}});
    auto userFirst = Trick(0, {{CorvaneCard::RANK_ACE, H}, {3, H}, {2, H}, {4, H}});
    auto stat = DataAsset::Create<CorvaneGoalStatMisc>();
    EXPECT_EQ(stat->CountSteals({underPartner, partnerLosing, userFirst, steal, steal}), 1);
    // The same list holds two steals. Without the override the answer is 1, with it both are
    // counted.
    stat->overrideGoalForAchievement = true;
    EXPECT_EQ(stat->CountSteals({underPartner, partnerLosing, userFirst, steal, steal}), 2);
}

TEST(GameGoalStatTest, BackToBackWinsQualifyOnTheSecondWinInARowAndOnlyAProgressiveStatAddsUp) {
    for (bool progressive : {true, false}) {
        auto stat = DataAsset::Create<CorvaneGoalStatWinGamesAchievement>();
        // The win streak goes 1, 0, 1, 2 over the four rounds, so only the last can answer true.
        // That needs the streak to outlive GameOver, which it does for a progressive statistic;
        // for the other it starts again each round and never reaches 2.
        stat->_isProgressive = progressive;
        stat->setLogicOp(LogicalOperators::GreaterThanOrEqual);
        stat->setTarget(1);
        stat->requiresBackToBackWins = true;
        stat->requiredGamesToWinBackToBack = 2;
        std::vector<bool> answers;
        // Won, lost, won, won.
        for (auto [own, opponents] : {std::pair{10, 6}, std::pair{7, 10}, std::pair{10, 9}, std::pair{10, 3}}) {
            answers.push_back(stat->JudgeRound(true, own, opponents, KivoDealBase::Type::Random, false, 4));
            stat->GameOver();
        }
        if (progressive)
            EXPECT_EQ(answers, (std::vector<bool>{false, false, false, true}));
        else
            EXPECT_EQ(answers, (std::vector<bool>{false, false, false, false})) << "cleared after every round";
    }
    auto scored = DataAsset::Create<CorvaneGoalStatWinGamesAchievement>();
    scored->setLogicOp(LogicalOperators::GreaterThanOrEqual);
    scored->setTarget(1);
    scored->requiresScoreDifference = true;
    // The operator and the number sit in different fields: this one says how to compare,
    // totalScoreDifferenceShortGame says with what. 10 to 6 is a lead of 4 and fails, 10 to 5 is a
    // lead of 5 and passes. Between them, a false first argument refuses even 10 to 0.
    scored->scoreDifferenceRequired.logicOp = LogicalOperators::GreaterThanOrEqual;
    scored->totalScoreDifferenceShortGame = 5;
    EXPECT_FALSE(scored->JudgeRound(true, 10, 6, KivoDealBase::Type::Random, false, 4));
    EXPECT_FALSE(scored->JudgeRound(false, 10, 0, KivoDealBase::Type::Random, false, 4));
    EXPECT_TRUE(scored->JudgeRound(true, 10, 5, KivoDealBase::Type::Random, false, 4));
}

TEST(GameGoalStatTest, AWonGameMeetsItsRoundAndRelativeScoreOperators) {
    auto stat = DataAsset::Create<CorvaneGoalStatGameWon>();
    // With no constraint set, a higher own score and a true third argument are enough; each of the
    // next two calls takes one of them away.
    EXPECT_TRUE(stat->Judge(10, 8, true, 3));
    EXPECT_FALSE(stat->Judge(10, 8, false, 3));
    EXPECT_FALSE(stat->Judge(8, 10, true, 3));
    stat->hasNumRoundsConstraint = true;
    stat->roundsRequiredShortGame.logicOp = LogicalOperators::LessThanOrEqual;
    stat->roundsRequiredShortGame.storedRhs = 4;
    stat->hasScoreConstraint = true;
    // The score is now measured as the lead over the other team. 10 to 5 in four rounds meets both
    // limits exactly; a fifth round breaks the first, and 10 to 6, a lead of 4, breaks the second.
    stat->isScoreConstraintRelativeToOpposingTeam = true;
    stat->scoreRequiredShortGame.logicOp = LogicalOperators::GreaterThanOrEqual;
    stat->scoreRequiredShortGame.storedRhs = 5;
    EXPECT_TRUE(stat->Judge(10, 5, true, 4));
    EXPECT_FALSE(stat->Judge(10, 5, true, 5));
    EXPECT_FALSE(stat->Judge(10, 6, true, 4));
    EXPECT_FALSE(stat->IsAchieved()) << "it decides only through the game's end";
    std::vector<std::string> parameters;
    // The description gets its numbers with the rounds first and the score second.
    stat->GetDescriptionFormatParams(parameters);
    EXPECT_EQ(parameters, (std::vector<std::string>{"4", "5"}));
}

TEST(GameGoalStatTest, TakenTricksCountBySuitRankAndSequence) {
    // Seat 2 takes the first trick, the user the next two with hearts (the user leads the third).
    auto partnerTakes = Trick(1, {{5, D}, {CorvaneCard::RANK_ACE, D}, {2, D}, {3, D}});
    auto userTakes = Trick(2, {{5, H}, {6, H}, {CorvaneCard::RANK_KING, H}, {7, H}});
    auto userLeadsAndTakes = Trick(0, {{CorvaneCard::RANK_QUEEN, H}, {2, H}, {3, H}, {4, H}});
    const Tricks tricks{partnerTakes, userTakes, userLeadsAndTakes};
    struct Case {
        const char* name;
        // Each case sets its conditions on a new statistic, so none carries over to the next.
        std::function<void(CorvaneGoalStatTakeTrick&)> set;
        int expected;
    };
    const std::vector<Case> cases{
        {"after the partner", [](auto& s) { s.requiresTakingTrickAfterPartnerTookTrick = true; }, 1},
        {"back to back in hearts",
         [](auto& s) {
             // The user's two heart tricks stand next to each other and make one pair, so the
             // answer is 1 and not 2.
             s.requiresBackToBackTricks = true;
             s.requiredSuit = KivoCard::Suit::Hearts;
         },
         1},
        {"hearts among taken cards",
         [](auto& s) {
             // This counts cards instead of tricks: the user's two tricks hold four hearts each,
             // hence 8. The partner's trick adds nothing.
             s.onlyLookAtTakenCards = true;
             s.requiredSuit = KivoCard::Suit::Hearts;
         },
         8},
        {"led and taken with a heart",
         [](auto& s) {
             s.playerMustLeadTrick = true;
             s.requiredSuit = KivoCard::Suit::Hearts;
         },
         1},
        {"the user's winning king or better",
         [](auto& s) {
             // Of the cards the user won with, the king of hearts reaches the bound and the queen
             // does not.
             s.onlyLookAtTakenCards = true;
             s.rankMustBeSameOrAbove = true;
             s.requiredRank = KivoCard::Rank::King;
             s.requiredSuit = KivoCard::Suit::Hearts;
         },
         1},
    };
    for (const Case& c : cases) {
        auto stat = DataAsset::Create<CorvaneGoalStatTakeTrick>();
        c.set(*stat);
        EXPECT_EQ(stat->CountTricks(tricks), c.expected) << c.name;
    }
}

TEST(GameGoalStatTest, BidConditionsAreMeasuredAgainstABidOfZero) {
    auto stat = DataAsset::Create<CorvaneGoalStatMeetBid>();
    EXPECT_TRUE(stat->RoundMeetsConditions(3, 0, false, nullptr, nullptr));
    // Against a bid of zero, a single trick is already one too many.
    stat->requireNoSandbags = true;
    EXPECT_FALSE(stat->RoundMeetsConditions(1, 0, false, nullptr, nullptr));
    stat->requireNoSandbags = false;
    stat->requireNilBid = true;
    stat->roundWinRequired = true;
    // The two scores go in by pointer, own first. At 2 to 3 the required round win is missing; the
    // same numbers swapped round meet it.
    int own = 2, opponents = 3;
    EXPECT_FALSE(stat->RoundMeetsConditions(0, 0, false, nullptr, nullptr)) << "a nil needs the whole round";
    EXPECT_FALSE(stat->RoundMeetsConditions(0, 0, true, &own, &opponents));
    EXPECT_TRUE(stat->RoundMeetsConditions(0, 0, true, &opponents, &own));
    stat->requireMinBidOrAbove = true;
    stat->bidAmountRequirement = 1;
    EXPECT_FALSE(stat->RoundMeetsConditions(0, 0, true, nullptr, nullptr));
}

// The smallest manager that can be put on a node: it reports the feature as supported, seats the
// user at 0 and offers no menu buttons, so the emote test needs no table or UI.
class TestEmoteManager : public TavoEmoteManager {
    CORVANE_OBJECT(TestEmoteManager, TavoEmoteManager)
  public:
    bool IsFeatureSupported() const override { return true; }
    int GetAppUserIndex() const override { return 0; }
    std::vector<Button*> GetOpenEmoteMenuButtons() override { return {}; }
    Vector3 GetAppUserEmoteMenuPosition() override { return {}; }
};

TEST(GameGoalStatTest, AnEmoteStatReadsItsListsSubscribesOnceAndLeavesTheCallbackWhenItGoes) {
    StaticReset::RunAll();
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ContentLoader::instance().Reload();
    Node* node = Node::Create("Emotes");
    // The node stays inactive while the component is added, so that the configuration is already
    // in place when the manager becomes active.
    node->SetActive(false);
    auto* emotes = node->AddComponent<TestEmoteManager>();
    emotes->configuration = DataAsset::Load<TavoEmoteConfiguration>("data/social/emotes/EmoteConfiguration");
    node->SetActive(true);
    ASSERT_TRUE(TavoEmoteManager::IsEmotesEnabled());
    const size_t before = emotes->onEmoteShown.count();
    {
        auto stat = DataAsset::Create<CorvaneGoalStatEmote>();
        // Blanks around a number are accepted, and an entry that is no number is read as 0 instead
        // of being dropped: that is where the third entry of the expected list comes from.
        stat->playersToLookFor = "0, 2,x";
        stat->emotesToLookFor = "";
        stat->DetermineDynamicGoalInfo();
        // A second setup call on the same statistic. The listener count may rise by only one over
        // both calls, or a shown emote would be counted twice.
        stat->UseAchievementGoalInfo();
        EXPECT_EQ(stat->validPlayers, (std::vector<int>{0, 2, 0}));
        EXPECT_TRUE(stat->validEmotes.empty());
        EXPECT_EQ(emotes->onEmoteShown.count(), before + 1);
    }
    // The statistic went with the block above, and its callback must go with it, or the manager
    // would later call into a destroyed object. The count is compared with the earlier one, not
    // with zero, since others may listen too.
    EXPECT_EQ(emotes->onEmoteShown.count(), before);
    StaticReset::RunAll();
}

}  // namespace

REFLECT(TestEmoteManager) {}
