// Thousands of seeded games through the model's inputs, checked against rules written out here
// independently of the model.
#include <bit>
#include <set>

#include "RulesKit.h"
#include "game/rules/bots/CorvaneBotRules.h"
#include "support/Testing.h"

using namespace rules_kit;

namespace {
// The jack paired with trump counts as trump even though its own suit field names another suit.
// Code that compares suits alone would misjudge it, so the helpers below ask this first.
bool IsLeft(const CorvaneCard& c, int trump) {
    return c.rank == CorvaneCard::RANK_JACK && c.suit == CorvaneCardList::GetLeftBowerSuit(trump);
}
bool IsTrump(const CorvaneCard& c, int trump) { return c.suit == trump || IsLeft(c, trump); }

// The follow rule: trump must follow a trump lead; a plain lead is followed by its suit, the left bower excepted.
bool LegalPlay(const CorvaneCardList& hand, const CorvaneCardSlot& led, const CorvaneCard& card, int trump) {
    // The leader may play anything, so an empty lead slot ends the check.
    if (!led) return true;
    auto follows = [&](const CorvaneCard& c) {
        // With hearts as trump and a diamond led, the jack of diamonds does not follow, because it
        // belongs to hearts. With a heart led, the same jack does follow.
        return IsTrump(*led, trump) ? IsTrump(c, trump) : (c.suit == led->suit && !IsLeft(c, trump));
    };
    bool canFollow = false;
    // Empty slots in the hand are skipped. One card that can follow is enough to bind the player;
    // with none, every card is legal.
    for (auto& c : hand) canFollow = canFollow || (c && follows(*c));
    return !canFollow || follows(card);
}

// The two teams' tricks add up to five, so exactly one team scores. Makers with four tricks get 1
// and the defenders, with one, get 0; makers with two get 0 and the defenders, with three, get 2.
int ExpectedPoints(bool makers, int tricks, bool makerAlone) {
    if (makers) return tricks == 5 ? (makerAlone ? 4 : 2) : (tricks >= 3 ? 1 : 0);
    return tricks >= 3 ? 2 : 0;
}

// Holds everything needed to play one round again, together with the outcome the replay is
// compared with.
struct RoundRecord {
    Shared<CorvaneModelGameInput> inputBefore;
    Shared<CorvaneModelRoundInput> roundInput;
    TavoModelInputList<CorvaneModelInput> inputs;
    std::string fingerprint;
    // Both teams' total scores after the round.
    int totals[2] = {0, 0};
};

// The classes of a round's actions and the cards of its tricks: what a replay must reproduce.
std::string Fingerprint(const CorvaneModelRound& round) {
    // Type names from typeid differ between compilers, so a fingerprint is only good for
    // comparison within one run, not for storing.
    std::string s;
    for (auto& a : round.actionHistory) {
        const TavoIModelAction& action = *a;
        s += typeid(action).name();
        s += ';';
    }
    for (auto& t : round.trickHistory)
        s += std::to_string(t->leadPlayerIndex) + ":" + t->GetCardTakingTrick(4)->ToString();
    // The slash closes each hand, so a card held by a different seat changes the string.
    for (auto& h : round.hands) s += h->allCards.ToString() + "/";
    return s;
}
}  // namespace

TEST(CorvaneSimulation, SeededGamesKeepEveryRule) {
    std::set<std::pair<int, bool>> lonerSeats;  // (seat counted from the dealer, named in round one)
    bool sawDealerNotPlaying = false;
    int rounds = 0;
    for (int seed = 1; seed <= 1000; ++seed) {
        // The seed drives the policy, the starting dealer and the decks, so a failing game can be
        // repeated from its number.
        std::mt19937 rng(static_cast<unsigned>(seed));
        Policy policy = RandomPolicy(rng);
        auto game = NewGame(seed % 2 == 0);
        int dealer = seed % 4;
        std::vector<RoundRecord> records;
        for (int number = 1; !game->HasGameBeenWon(); ++number) {
            // A game that never reaches a winner fails here instead of looping forever.
            ASSERT_LT(number, 100);
            RoundRecord record;
            // Filled before StartNewRound, because the replay has to set out from the standing
            // before this round.
            record.inputBefore = MakeShared<CorvaneModelGameInput>();
            record.inputBefore->PopulateWithData(*game->currentGameInput);
            // The round number stays below 100, so no two rounds share a deck seed: seed 1 ends at
            // 131 + 99 = 230 at most, and seed 2 starts at 262 + 1 = 263.
            record.roundInput = RoundInput(ShuffledDeck(seed * 131 + number), dealer, number, seed);
            game->StartNewRound(record.roundInput);
            // Read before any card is played, as the base to which the expected points are added
            // below.
            int totals[2] = {game->GetTeamScore(0)->totalScore, game->GetTeamScore(1)->totalScore};

            // The follow check needs the hand and the lead as they stood before the card landed. A
            // failed ASSERT in this callback leaves only the callback, not the test.
            PlayRound(*game, policy, [&](CorvaneModelRound& round, const CorvaneModelInput& input) {
                // A dealer's discard is a card input too, but it follows no lead, so the phase is
                // checked as well.
                if (input.IsCardPlay() && round.IsWaitingForInputOfType<CorvaneModelPhasePlayCard>()) {
                    auto& hand = round.GetActiveHand()->allCards;
                    ASSERT_TRUE(LegalPlay(hand, round.GetLeadingCard(), *input.inputCard, round.currentTrumpSuit))
                        << input.ToString() << " from " << hand.ToString();
                    ASSERT_EQ(round.PlayerAt((round.currentTurnPlayerIndex + 2) % 4).goingAlone, 0)
                        << "a lone player's partner was asked to play";
                }
                uint64_t seen = 0;
                int count = 0;
                for (auto& c : AllCardsInRound(round)) {
                    // Suits count from 1 and ranks from 1 to 13, so each card has its own bit:
                    // suit 3 with rank 11 gives 2 * 13 + 10 = 36.
                    seen |= uint64_t{1} << ((c->suit - 1) * 13 + (c->rank - 1));
                    ++count;
                }
                // Both checks are needed. A card held twice while another is lost still counts 24,
                // but sets only 23 bits.
                ASSERT_EQ(count, 24);
                ASSERT_EQ(std::popcount(seen), 24);
                record.inputs.Add(MakeShared<CorvaneModelInput>(input));
            });

            auto& round = *game->currentRound();
            ++rounds;
            ASSERT_EQ(round.trickHistory.size(), 5u);
            int caller = round.playerIndexThatCalledTrump;
            bool alone = round.PlayerAt(caller).goingAlone == 1;
            if (alone) {
                // trumpEstablishedRound counts from zero, so 0 is the first round of bidding.
                lonerSeats.insert({round.seatThatCalledTrump, round.trumpEstablishedRound == 0});
                int sitter = (caller + 2) % 4;
                for (auto& t : round.trickHistory) {
                    ASSERT_FALSE(t->GetCardForPlayerIndex(sitter).has_value());
                    ASSERT_NE(t->GetPlayerIndexTakingTrick(4), sitter);
                }
                // Three players over five tricks collect 15 cards; a fourth would make it 20.
                ASSERT_EQ(round.collects[0]->GetNumberOfCards() + round.collects[1]->GetNumberOfCards() +
                              round.collects[2]->GetNumberOfCards() + round.collects[3]->GetNumberOfCards(),
                          15);
            }
            for (auto& a : round.actionHistory) {
                // As gives null for actions of another class, which the condition passes over.
                if (auto bid = a.As<CorvaneModelActionMoveBid>(); bid && bid->dealerNotPlaying)
                    sawDealerNotPlaying = true;
            }
            int tricks[2] = {0, 0};
            // Partners sit two seats apart, so a seat's parity is its team: a trick taken by seat
            // 3 goes to team 1.
            for (auto& t : round.trickHistory) ++tricks[t->GetPlayerIndexTakingTrick(4) % 2];
            for (int team = 0; team < 2; ++team) {
                // If seat 2 calls alone and takes all five tricks, team 0 is the maker and expects
                // 4, while team 1 expects 0.
                int expected = ExpectedPoints(team == caller % 2, tricks[team], alone);
                ASSERT_EQ(game->GetTeamScore(team)->lastRoundScore, expected);
                ASSERT_EQ(game->GetTeamScore(team)->totalScore, totals[team] + expected);
            }
            record.fingerprint = Fingerprint(round);
            record.totals[0] = game->GetTeamScore(0)->totalScore;
            record.totals[1] = game->GetTeamScore(1)->totalScore;
            records.push_back(std::move(record));
            dealer = (dealer + 1) % 4;
        }
        // Replaying a round's inputs on a fresh game gives the same round and the same scores.
        for (auto& record : records) {
            // Each round gets its own game, loaded with the standing first and the round second,
            // so nothing carries over from an earlier replay.
            CorvaneModelGame replay;
            replay.LoadGame(record.inputBefore);
            replay.LoadRoundWithInput(record.roundInput, record.inputs);
            ASSERT_TRUE(replay.currentRound()->IsRoundOver());
            ASSERT_EQ(Fingerprint(*replay.currentRound()), record.fingerprint);
            ASSERT_EQ(replay.GetTeamScore(0)->totalScore, record.totals[0]);
            ASSERT_EQ(replay.GetTeamScore(1)->totalScore, record.totals[1]);
        }
    }
    // Guards against a run that passes because hardly anything was played: the games must average
    // more than eight rounds.
    EXPECT_GT(rounds, 8000);
    // All eight pairs of seat and bidding round must have turned up, or the lone-hand checks above
    // would have left a case untried.
    for (int seat = 1; seat <= 4; ++seat) {
        EXPECT_TRUE(lonerSeats.count({seat, true})) << "no lone order-up from seat " << seat;
        EXPECT_TRUE(lonerSeats.count({seat, false})) << "no lone suit named in round two from seat " << seat;
    }
    EXPECT_TRUE(sawDealerNotPlaying);
}

// The rules bot at every seat, with its override chances off, even and always on: every decision
// is a card the round accepts, and none logs a missing card.
TEST(CorvaneSimulation, RulesBotsAlwaysChooseAPlayableCard) {
    int decisions = 0;
    for (int seed = 1; seed <= 400; ++seed) {
        std::mt19937 rng(static_cast<unsigned>(seed));
        Policy policy = RandomPolicy(rng, 30);
        // One bot for each seat, kept for the whole game, so its draws run on from round to round.
        std::array<CorvaneBotRules, 4> bots;
        for (int i = 0; i < 4; ++i) {
            // No two bots share a draw seed: game 1 uses 4 to 7, game 2 uses 8 to 11.
            bots[i].SeedDraws(static_cast<uint64_t>(seed * 4 + i));
            auto& p = bots[i].botParams;
            // Seed 1 gives 50, seed 2 gives 100 and seed 3 gives 0, then the cycle repeats.
            int percent = (seed % 3) * 50;
            p.AlwaysLeadHighestCardPercentageChancePartner = p.AlwaysLeadHighestCardPercentageChanceOpponent = percent;
            p.ShouldFollowWithWinnerPercentageChancePartner = p.ShouldFollowWithWinnerPercentageChanceOpponent =
                percent;
        }
        // Only the card play is replaced; the other choices stay with the random policy. The
        // lambda refers to this iteration's bots, so the policy must not outlive them.
        policy.play = [&](CorvaneModelGame& game, CorvaneModelRound& round) {
            // The controller marks a trump lead as the card lands.
            round.trumpHasBeenLeadSuit = round.WasTrumpLedInAnyTrick();
            // Built after the flag above is set, so the bot decides on the current state of the
            // trump lead.
            auto state = CorvaneBotGameState::GenerateBotGameStateFromModel(game);
            auto& bot = bots[static_cast<size_t>(round.currentTurnPlayerIndex)];
            auto card = bot.PickATrickCard(*state, true);
            ++decisions;
            const auto& playable = round.GetActiveHand()->playableCards;
            // The lambda returns a card, and a fatal ASSERT works only in a function returning
            // void, so a bad choice throws. The exception fails the test and carries the bot's
            // reason.
            if (!card || !playable.Contains(*card))
                throw std::runtime_error((card ? card->ToString() : "no card") + " from " + playable.ToString() + ": " +
                                         bot.reasonForPlay);
            return *card;
        };
        auto game = NewGame(seed % 2 == 0);
        int dealer = seed % 4;
        for (int number = 1; !game->HasGameBeenWon(); ++number) {
            ASSERT_LT(number, 100);
            game->StartNewRound(RoundInput(ShuffledDeck(seed * 131 + number), dealer, number, seed));
            PlayRound(*game, policy);
            dealer = (dealer + 1) % 4;
        }
    }
    // Shows that the bots were really asked, since a policy that was never called would pass every
    // check above.
    EXPECT_GT(decisions, 50000);
}
