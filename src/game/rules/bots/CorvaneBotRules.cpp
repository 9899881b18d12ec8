/*
 * Chooses which card a bot plays to a trick or discards in a four-player partnership card game.
 * PickATrickCard returns a lone playable card at once and otherwise splits into leading and
 * following. Both paths build a Context, draw one number for a possible override, and then try
 * rules in a fixed order, where an empty slot means the next rule gets its turn. The order of the
 * rules is therefore the strategy. GetDumpCard is the common way to give up a cheap card, and
 * reasonForPlay and the extra context grow along the way to explain the choice.
 */
#include "game/rules/bots/CorvaneBotRules.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Clock.h"
#include "engine/base/Format.h"
#include "game/rules/bots/CorvaneBotGameState.h"
#include "game/rules/model/CorvaneIModelController.h"
#include "game/rules/model/CorvaneUtil.h"

namespace {
using Slot = CorvaneCardSlot;

// Keeps the low 32 bits of the tick count, so the resulting int may be negative.
int ClockSeed() { return static_cast<int>(static_cast<uint32_t>(Clock::current().Now().ticks() & 0xFFFFFFFF)); }

// The left bower is a jack whose own suit differs from trump although it plays as one, so tests on
// suit alone miss it. Code that compares suits has to ask this separately.
bool IsLeftBower(const CorvaneCard& c, int trump) {
    return c.rank == CorvaneCard::RANK_JACK && c.suit == CorvaneCardList::GetLeftBowerSuit(trump);
}

CorvaneCardList NonTrumpList(const CorvaneCardList& cards, int trump) { return cards.AllCardsExceptSuit(trump); }

// Suits of the cards in the order they first appear.
std::vector<int> SuitsInOrder(const CorvaneCardList& cards) {
    std::vector<int> suits;
    for (auto& c : cards) {
        // Empty slots are skipped. First-seen order matters to callers that return at the first
        // matching suit or keep the first of equals.
        if (c && std::find(suits.begin(), suits.end(), c->suit) == suits.end()) suits.push_back(c->suit);
    }
    return suits;
}

int CountTrumpCards(const CorvaneCardList& cards, int trump) {
    int n = 0;
    // Counts through IsTrumpCard rather than by suit, and an empty slot adds nothing.
    for (auto& c : cards) n += c && CorvaneCardList::IsTrumpCard(*c, trump) ? 1 : 0;
    return n;
}

Slot FirstAce(const CorvaneCardList& cards) {
    for (auto& c : cards) {
        // Both ace ranks are accepted, and trump is not excluded, so the result can be the ace of
        // trump.
        if (c && (c->rank == CorvaneCard::RANK_ACE || c->rank == CorvaneCard::RANK_ACE_HIGH)) return c;
    }
    return std::nullopt;
}
}  // namespace

// What one decision needs to know, gathered once by MakeContext. It refers to the game state and
// round and points at the current trick, so it must not be kept beyond the decision; the two card
// lists are its own members.
struct CorvaneBotRules::Context {
    CorvaneBotGameState& state;
    const CorvaneModelRound& round;
    CorvaneCardList playable;
    CorvaneCardList played;
    int trump = 0;
    // me and partner are player indices from 0 to 3, while mySeat and partnerSeat are seat numbers
    // to compare with seatThatCalledTrump. The two kinds must not be mixed.
    int me = 0;
    int partner = 2;
    int mySeat = 0;
    int partnerSeat = 0;
    const CorvaneModelTrickRecord* trick = nullptr;
    bool tutorial = false;

    Slot HighestTrump() const { return playable.GetHighestValueTrumpCard(trump); }
    Slot LowestOfSuit(int suit) const { return playable.GetLowestValueCardOfSuit(suit, trump); }
    // Gives no card when there is no upcard, so the rule that asked falls through to the next.
    Slot UpcardSuitLowest() const {
        auto up = round.GetUpcard();
        return up ? playable.GetLowestValueCardOfSuit(up->suit, trump) : std::nullopt;
    }
    // A missing opponent team counts as a score of 0, which keeps the rules for a score of 9 from
    // firing.
    int OpponentsScore() const {
        auto* team = state.GetOpponentTeamForCurrentTurn();
        return team ? team->teamScore()->totalScore : 0;
    }
    bool OpponentsGoingAlone() const {
        auto* team = state.GetOpponentTeamForCurrentTurn();
        return team && team->goingAlone();
    }
    int MyTeamScore() const {
        auto team = state.modelGame()->GetTeamOfPlayer(state.modelGame()->PlayerAt(me).get());
        return team ? team->teamScore()->totalScore : 0;
    }
    bool HoldsTrumpSuitCard() const { return playable.ContainsAnyOfSuit(trump); }
    bool HoldsTrumpAce() const { return playable.Contains(CorvaneCard::RANK_ACE, trump); }
};

CorvaneBotRules::Context CorvaneBotRules::MakeContext(CorvaneBotGameState& state, const CorvaneCardList& playable,
                                                      const CorvaneCardList* played) const {
    // The game and its current round must exist, since both are dereferenced without a test.
    auto& round = *state.modelGame()->currentRound();
    int me = state.GetPlayerIndexForCurrTurn();
    // The first four members are filled by position, so their order in Context must stay as it is.
    // Played cards come from the state unless the caller hands over a list it already has.
    Context c{state, round, playable, played ? *played : state.GetAllPlayedCards()};
    c.trump = round.currentTrumpSuit;
    c.me = me;
    // Partners sit two places apart: player 3 gives (3 + 2) % 4 = 1.
    c.partner = (me + 2) % 4;
    c.mySeat = state.GetPlayerSeat(me);
    c.partnerSeat = state.GetPlayerSeat(c.partner);
    // May be null between tricks; the helpers that can run while leading test it first.
    c.trick = round.currentTrick.get();
    auto* controller = state.controller();
    c.tutorial = controller && controller->IsTutorialDeal();
    return c;
}

CorvaneBotRules::CorvaneBotRules() : CorvaneBotRules("Rules") {}

CorvaneBotRules::CorvaneBotRules(const std::string& name) : CorvaneBotBase(name) {
    randomSeed = ClockSeed();
    // The step through uint32_t avoids sign extension: a seed of -1 becomes 4294967295, not the
    // largest 64-bit value.
    draws_.SetSeed(static_cast<uint64_t>(static_cast<uint32_t>(randomSeed)));
}

void CorvaneBotRules::Reset() {
    randomSeed = ClockSeed();
    secondBestMoveTakenCounter_ = 0;
}

void CorvaneBotRules::SeedDraws(uint64_t seed) { draws_.SetSeed(seed); }

double CorvaneBotRules::Draw() { return draws_.NextDouble(); }

void CorvaneBotRules::SaveMyData(KivoIStorageWriter& writer) {
    CorvaneBotBase::SaveMyData(writer);
    writer.SetInt(RANDOM_SEED_KEY, randomSeed);
    writer.SetInt(SECOND_BEST_MOVE_KEY, secondBestMoveTakenCounter_);
}

void CorvaneBotRules::LoadMyData(KivoIStorageReader& reader) {
    CorvaneBotBase::LoadMyData(reader);
    // Data saved without a seed leaves both the present seed and the counter as they are.
    if (!reader.HasKey(RANDOM_SEED_KEY)) return;
    randomSeed = reader.GetInt(RANDOM_SEED_KEY, randomSeed);
    secondBestMoveTakenCounter_ = reader.GetInt(SECOND_BEST_MOVE_KEY, 0);
}

// Gives the percentage for the override draws. A tutorial deal yields 0, which leaves the choice
// to the ordered rules. Player 2 gets the partner's figure and the other players get the
// opponents'.
int CorvaneBotRules::Chance(const Context& c, int partnerPercent, int opponentPercent) const {
    if (c.tutorial) return 0;
    return c.me == 2 ? partnerPercent : opponentPercent;
}

// Passes the card through unchanged and logs the reason only if there is a card. A rule can thus
// be wrapped in this call and tested in one expression, and rules that found nothing leave no
// text.
Slot CorvaneBotRules::DebugAppendReasonIfCardExists(const Slot& card, const char* reason) {
    if (card) {
        reasonForPlay += reason;
        reasonForPlay += ' ';
    }
    return card;
}

// For the places where a rule is expected to produce a card. An empty slot is logged as an error
// but still returned, so the caller must cope with it.
Slot CorvaneBotRules::Require(const Slot& card, const char* reason) {
    if (!card) {
        CorvaneUtil::LogError(std::string("Error: Card was null when a value was expected. Reason card was chosen: ") +
                              reason);
        return card;
    }
    return DebugAppendReasonIfCardExists(card, reason);
}

// --- searches ---

bool CorvaneBotRules::HasStrongTrumpHand(const CorvaneCardList& cards, int trump) {
    bool right = cards.Contains(CorvaneCard::RANK_JACK, trump);
    bool left = cards.Contains(CorvaneCard::RANK_JACK, CorvaneCardList::GetLeftBowerSuit(trump));
    bool ace = cards.Contains(CorvaneCard::RANK_ACE, trump);
    bool king = cards.Contains(CorvaneCard::RANK_KING, trump);
    // More than two cards of the trump suit are needed to make up for a missing bower.
    bool many = cards.NumCardsOfSuit(trump) > 2;
    // Both bowers are enough alone; the other pairs also need the length. Right bower, ace and ten
    // of trump are three cards and count as strong, while right bower and ace alone do not.
    return (right && left) || (ace && left && many) || (right && ace && many) || (right && king && many);
}

int CorvaneBotRules::GetNumBowers(const CorvaneCardList& cards, int trump) {
    int n = 0;
    for (auto& c : cards) n += c && CorvaneCardList::IsBower(*c, trump) ? 1 : 0;
    return n;
}

int CorvaneBotRules::GetNumTrumpCards(const CorvaneCardList& cards, int trump) {
    // The left bower belongs to another suit by its face, so it is looked up by itself and adds
    // one.
    return cards.NumCardsOfSuit(trump) + (cards.Contains(CorvaneUtil::GetLeftBower(trump)) ? 1 : 0);
}

bool CorvaneBotRules::HasHighTrump(const CorvaneCardList& cards, int trump) {
    // Anything from the queen of trump upwards qualifies; the ten and nine do not.
    return cards.Contains(CorvaneCard::RANK_JACK, trump) ||
           cards.Contains(CorvaneCard::RANK_JACK, CorvaneCardList::GetLeftBowerSuit(trump)) ||
           cards.Contains(CorvaneCard::RANK_ACE, trump) || cards.Contains(CorvaneCard::RANK_KING, trump) ||
           cards.Contains(CorvaneCard::RANK_QUEEN, trump);
}

Slot CorvaneBotRules::GetLowestTrumpCard(const CorvaneCardList& cards, int trump) {
    // The first argument is the suit to search and the second the trump used for ranking; here
    // they are the same.
    return cards.GetLowestValueCardOfSuit(trump, trump);
}

Slot CorvaneBotRules::GetBestTrumpCard(const CorvaneCardList& cards, int trump) {
    return cards.GetHighestValueTrumpCard(trump);
}

// Finds the strongest card of a suit that has not been played and tells whether the hand holds it.
// The card is reported through highest even when the answer is false, so callers must check the
// result before playing it.
bool CorvaneBotRules::DoesHandContainHighestLeadCard(const CorvaneCardList& hand, int suit, int trump,
                                                     const CorvaneCardList& played, Slot& highest) {
    std::vector<CorvaneCard> order;
    // With trump as the suit, both bowers stand above the ace, and the trump jack appears once, as
    // the right bower.
    if (suit == trump) {
        order = {CorvaneUtil::GetRightBower(trump), CorvaneUtil::GetLeftBower(trump), {CorvaneCard::RANK_ACE, trump},
                 {CorvaneCard::RANK_KING, trump},   {CorvaneCard::RANK_QUEEN, trump}, {CorvaneCard::RANK_10, trump},
                 {CorvaneCard::RANK_9, trump}};
    } else {
        order = {{CorvaneCard::RANK_ACE, suit},   CorvaneUtil::GetLeftBower(trump), {CorvaneCard::RANK_KING, suit},
                 {CorvaneCard::RANK_QUEEN, suit}, {CorvaneCard::RANK_JACK, suit},   {CorvaneCard::RANK_10, suit},
                 {CorvaneCard::RANK_9, suit}};
    }
    highest.reset();
    // The order runs from strong to weak, so the first unplayed card settles the answer. If trump
    // is asked for and the right bower is gone, the left bower becomes the highest. When the whole
    // order has been played, highest stays empty and the result is false.
    for (auto& card : order) {
        if (!played.Contains(card)) {
            highest = card;
            return hand.Contains(card);
        }
    }
    return false;
}

Slot CorvaneBotRules::ChooseDiscard(const CorvaneCardList& hand, int trump) {
    // Run twice at most: first without the trump suit, then over the whole hand if that found
    // nothing. The strict comparison keeps the earlier of two cards with equal rank.
    auto choose = [&](bool offTrumpOnly) {
        Slot choice;
        for (auto& c : hand) {
            if (!c || (offTrumpOnly && c->suit == trump)) continue;
            if (!choice || c->rank < choice->rank) choice = c;
        }
        return choice;
    };
    auto off = choose(true);
    return off ? off : choose(false);
}

// Looks for the cheapest way to take the trick. A card is considered only if it would win against
// what lies there now, and the lowest value under the current trump is kept. No trick or no
// winning card gives an empty slot, which sends callers on to their next rule.
Slot CorvaneBotRules::GetLowestWinningCard(const Context& c) {
    if (!c.trick) return std::nullopt;
    Slot best;
    int bestValue = 0;
    for (auto& card : c.playable) {
        if (!card || !c.trick->WouldNewCardTakeTrick(*card, c.trump)) continue;
        int v = CorvaneCardList::GetCorvaneRank(*card, c.trump);
        if (!best || v < bestValue) {
            best = card;
            bestValue = v;
        }
    }
    return best;
}

// Stays empty when the hand has nothing outside the trump suit.
Slot CorvaneBotRules::GetLowestOffSuitCard(const Context& c) {
    return NonTrumpList(c.playable, c.trump).GetLowestValueCard(c.trump);
}

Slot CorvaneBotRules::GetLowestCardFromMostSuits(const Context& c) {
    // Despite the plural name, a single suit is used: the longest one in the playable cards.
    return c.playable.GetLowestValueCardOfSuit(c.playable.GetLongestSuit(), c.trump);
}

// Judges the trick as it stands now, so a later player may still change the result. It is false
// before any card has been laid.
bool CorvaneBotRules::IsPartnerWinning(const Context& c) const {
    if (!c.trick) return false;
    auto highest = c.trick->GetHighestCard(c.trump);
    return highest && c.trick->GetPlayerIndexOfCard(highest) == c.partner;
}

// --- entry ---

CorvaneCardSlot CorvaneBotRules::PickATrickCard(CorvaneBotGameState& gameState, bool willMakeAMove) {
    (void)willMakeAMove;
    // The texts are added to throughout the decision, so they must be emptied here or they would
    // still describe the previous move.
    reasonForPlay.clear();
    extraContextForPlay.clear();
    currentPlayType = PlayType::None;
    reasonForPlay += "BotLog: ";
    CorvaneCardList playable = CorvaneUtil::GetPlayableCards(gameState);
    // A forced card returns before any random number is drawn, so it does not advance the draw
    // sequence.
    if (playable.Count() == 1) {
        currentPlayType = PlayType::OnlyOneCard;
        return DebugAppendReasonIfCardExists(playable[0], "Only 1 playable card available.");
    }
    auto* game = gameState.modelGame();
    auto* round = game ? game->currentRound().get() : nullptr;
    // A trick that exists but has no card taking it yet counts as a lead.
    bool following = round && round->currentTrick && round->currentTrick->GetCardTakingTrick(4).has_value();
    Slot card = following ? GetFollowCard(gameState, playable) : GetLeadCard(gameState, playable);
    if (!card) {
        CorvaneUtil::LogError("Error: Card was null when a value was expected. Reason card was chosen: " +
                              reasonForPlay);
    }
    return card;
}

CorvaneCardSlot CorvaneBotRules::PickADiscardCard(CorvaneBotGameState& gameState) {
    auto* hand = gameState.GetCurrentHand();
    if (!hand) return std::nullopt;
    // The hand is judged against the current trump suit, which must be settled before this is
    // called.
    return ChooseDiscard(*hand, gameState.GetCurrentTrumpSuit());
}

// --- leading ---

CorvaneCardSlot CorvaneBotRules::GetLeadCard(CorvaneBotGameState& state, const CorvaneCardList& playable) {
    Context c = MakeContext(state, playable);
    reasonForPlay += "Leading: ";
    // Drawn even if the chance turns out to be 0, so each lead uses up one number whatever the
    // settings are.
    double draw = Draw();
    double chance = Chance(c, botParams.AlwaysLeadHighestCardPercentageChancePartner,
                           botParams.AlwaysLeadHighestCardPercentageChanceOpponent) /
                    100.0;
    // The comparison is strict. With a setting of 25 the chance is 0.25: a draw of 0.10 triggers
    // the override and a draw of 0.25 does not.
    if (chance > draw && !playable.empty()) {
        return DebugAppendReasonIfCardExists(playable.GetHighestValueCard(c.trump),
                                             "Override: Always Lead Highest Card. ");
    }
    if (c.round.GetTrickIndex() == 0) return GetLeadCardFirstTrick(state, playable);
    return GetLeadCardNotFirstTrick(state, playable, c.played);
}

// Works in stages: first answers to an opponent going alone, then the case of a turned-down
// upcard, then a table by bidding round and the seat that called trump. A stage that finds no card
// passes on to the next, and GetFallbackLead closes the chain.
CorvaneCardSlot CorvaneBotRules::GetLeadCardFirstTrick(CorvaneBotGameState& state, const CorvaneCardList& playable) {
    Context c = MakeContext(state, playable);
    const CorvaneModelRound* round = &c.round;
    bool oppAlone = c.OpponentsGoingAlone();
    reasonForPlay += "First Trick Lead: ";
    AddContext(Format("Opponent Team Going Alone: {0}. ", oppAlone));
    CorvaneCardList nonTrump = NonTrumpList(playable, c.trump);
    auto suits = SuitsInOrder(nonTrump);

    if (oppAlone) {
        // Low from length comes first: a suit needs at least three cards, and the first such suit
        // in hand order is taken.
        for (int suit : suits) {
            if (playable.NumCardsOfSuit(suit) > 2) {
                if (auto card = DebugAppendReasonIfCardExists(
                        c.LowestOfSuit(suit), "Opposition Going Alone: Leading lowest card from 3+ Non-Trump suit.")) {
                    return card;
                }
            }
        }
        // The suits come from the list without trump, so the ace of trump is not led by this rule.
        for (int suit : suits) {
            if (auto card = DebugAppendReasonIfCardExists(playable.GetCard(CorvaneCard::RANK_ACE, suit),
                                                          "Opposition Going Alone: Leading off-suit Ace.")) {
                return card;
            }
        }
        if (auto card = DebugAppendReasonIfCardExists(
                playable.GetHighestValueCardOfSuit(nonTrump.GetLongestSuit(), c.trump),
                "Opposition Going Alone: Leading highest card from suit with most cards.")) {
            return card;
        }
        if (auto card =
                DebugAppendReasonIfCardExists(c.HighestTrump(), "Opposition Going Alone: Leading best Trump card."))
            return card;
    }

    auto up = round->GetUpcard();
    // True when the upcard has the trump suit or the suit that supplies the left bower.
    bool nextColour = up && (up->suit == c.trump || up->suit == CorvaneCardList::GetLeftBowerSuit(c.trump));
    // trumpEstablishedRound counts from 0, so 1 means that trump was called in the second round of
    // bidding, after the upcard had been passed.
    if (round->trumpEstablishedRound == 1 && nextColour) {
        auto dumpLongest = [&] { return nonTrump.GetLowestValueCardOfSuit(nonTrump.GetLongestSuit(), c.trump); };
        // Seat 4 is treated as the one that passed the upcard. If the partner sits there, its suit
        // is tried first; otherwise the lead is the lowest card of the longest side suit.
        if (c.partnerSeat != 4) {
            if (auto card = DebugAppendReasonIfCardExists(dumpLongest(),
                                                          "Round 2 Bid: Opponent passed Bower Upcard, dumping card."))
                return card;
        } else {
            if (auto card = DebugAppendReasonIfCardExists(
                    c.UpcardSuitLowest(), "Round 2 Bid: Partner passed Bower Upcard, playing card from Upcard suit.")) {
                return card;
            }
            if (auto card = DebugAppendReasonIfCardExists(dumpLongest(),
                                                          "Round 2 Bid: Partner passed Bower Upcard, dumping card."))
                return card;
        }
    }

    // Shifts the count to 1 and 2, matching the reason texts below.
    int bidRound = round->trumpEstablishedRound + 1;
    int seat = round->seatThatCalledTrump;
    int longest = playable.GetLongestSuit();
    Slot card;
    // Wrapped in a lambda because GetDumpCard writes to the log as it searches. It should run only
    // in the branch that uses it.
    auto dump = [&] { return GetDumpCard(state, playable); };
    if (bidRound == 2 && seat == 1) {
        // Holding both bowers, it leads whichever comes first in the hand, as neither can be
        // beaten by a card held elsewhere.
        if (GetNumBowers(playable, c.trump) == 2) {
            for (auto& b : playable) {
                if (b && CorvaneCardList::IsBower(*b, c.trump)) {
                    card = DebugAppendReasonIfCardExists(b, "Round 2 Bid, Seat 1: Leading Bower.");
                    break;
                }
            }
        }
        // At least three trumps are needed here; with fewer, the lead moves to the upcard suit,
        // then an ace, then the highest card of the hand.
        if (!card && CountTrumpCards(playable, c.trump) > 2)
            card = DebugAppendReasonIfCardExists(c.HighestTrump(), "Round 2 Bid, Seat 1: Leading best Trump card.");
        if (!card)
            card = DebugAppendReasonIfCardExists(c.UpcardSuitLowest(),
                                                 "Round 2 Bid, Seat 1: Leading card from Upcard suit.");
        if (!card) card = DebugAppendReasonIfCardExists(FirstAce(playable), "Round 2 Bid, Seat 1: Leading Ace.");
        if (!card)
            card = DebugAppendReasonIfCardExists(playable.GetHighestValueCard(c.trump),
                                                 "Round 2 Bid, Seat 1: Leading highest card.");
    } else if (bidRound == 2 && seat == 2) {
        // Trump is led from any length here. Without one, a high card of the longest suit is used,
        // but not its ace.
        card = DebugAppendReasonIfCardExists(c.HighestTrump(), "Round 2 Bid, Seat 2: Leading best Trump card.");
        if (!card)
            card = DebugAppendReasonIfCardExists(playable.GetHighestValueNonAceCardOfSuit(longest, c.trump),
                                                 "Round 2 Bid, Seat 2: Leading high Non-Ace card.");
    } else if (bidRound == 2 && seat == 3) {
        // A single trump is held back: with one, the upcard suit is tried next, and with two or
        // more the best trump goes out.
        if (CountTrumpCards(playable, c.trump) > 1)
            card = DebugAppendReasonIfCardExists(c.HighestTrump(), "Round 2 Bid, Seat 3: Leading best Trump card.");
        if (!card)
            card = DebugAppendReasonIfCardExists(c.UpcardSuitLowest(),
                                                 "Round 2 Bid, Seat 3: Leading card from Upcard suit.");
        // The dump runs while the arguments are being prepared, so its own reason lands in the log
        // before this one.
        if (!card) card = DebugAppendReasonIfCardExists(dump(), "Round 2 Bid, Seat 3: Dumping card.");
    } else if (bidRound == 2 && seat == 4) {
        // The score changes only the wording here. Strength alone decides between the best trump
        // and a dumped card.
        bool nine = c.OpponentsScore() == 9;
        if (HasStrongTrumpHand(playable, c.trump)) {
            card = DebugAppendReasonIfCardExists(
                c.HighestTrump(), nine ? "Round 2 Bid, Seat 4: Opposition 1 Point from Winning, leading best "
                                         "Trump card."
                                       : "Round 2 Bid, Seat 4: Attempting Corvane, leading best Trump card.");
        } else {
            card = DebugAppendReasonIfCardExists(
                dump(), nine ? "Round 2 Bid, Seat 4: Opposition 1 Point from Winning, dumping card."
                             : "Round 2 Bid, Seat 4: Attempting Corvane, dumping card.");
        }
    } else if (bidRound == 1 && seat == 1) {
        card = DebugAppendReasonIfCardExists(c.HighestTrump(), "Round 1 Bid, Seat 1: Leading best Trump card.");
        if (!card) card = DebugAppendReasonIfCardExists(dump(), "Round 1 Bid, Seat 1: Dumping card.");
    } else if (bidRound == 1 && seat == 2) {
        card = DebugAppendReasonIfCardExists(c.HighestTrump(), "Round 1 Bid, Seat 2: Leading best Trump card.");
        if (!card)
            card = DebugAppendReasonIfCardExists(playable.GetHighestValueNonAceCardOfSuit(longest, c.trump),
                                                 "Round 1 Bid, Seat 2: Leading high Non-Ace card.");
    } else if (bidRound == 1 && seat == 3) {
        card = DebugAppendReasonIfCardExists(c.HighestTrump(), "Round 1 Bid, Seat 3: Leading best Trump card.");
        if (!card) card = DebugAppendReasonIfCardExists(dump(), "Round 1 Bid, Seat 3: Dumping card.");
    } else if (bidRound == 1 && seat == 4) {
        bool strong = HasStrongTrumpHand(playable, c.trump);
        // A strong hand leads its best trump at any score. The score of 9 matters to a weak hand,
        // which then dumps at once instead of trying an ace, its longest suit and the upcard suit.
        if (c.OpponentsScore() == 9) {
            card = strong ? DebugAppendReasonIfCardExists(
                                c.HighestTrump(),
                                "Round 1 Bid, Seat 4: Opposition 1 Point from Winning, leading best Trump card.")
                          : DebugAppendReasonIfCardExists(
                                dump(), "Round 1 Bid, Seat 4: Opposition 1 Point from Winning, dumping card.");
        } else if (strong) {
            card = DebugAppendReasonIfCardExists(c.HighestTrump(),
                                                 "Round 1 Bid, Seat 4: Attempting Corvane, leading best Trump card.");
        } else {
            card = DebugAppendReasonIfCardExists(FirstAce(playable),
                                                 "Round 1 Bid, Seat 4: Non-Corvane Attempt, Leading Ace.");
            if (!card)
                card = DebugAppendReasonIfCardExists(
                    playable.GetHighestValueCardOfSuit(longest, c.trump),
                    "Round 1 Bid, Seat 4: Non-Corvane Attempt, Leading highest card of longest suit.");
            if (!card)
                card = DebugAppendReasonIfCardExists(
                    c.UpcardSuitLowest(), "Round 1 Bid, Seat 4: Non-Corvane Attempt, Leading card from Upcard suit.");
            if (!card)
                card = DebugAppendReasonIfCardExists(dump(), "Round 1 Bid, Seat 4: Non-Corvane Attempt, dumping card.");
        }
    }
    // Also covers a round and seat pair that matches no branch, since card is still empty then.
    return card ? card : GetFallbackLead(c);
}

// Splits by whether the player's own side called trump. Each side first decides whether to lead
// trump and uses its own lead rules only if the answer is no.
CorvaneCardSlot CorvaneBotRules::GetLeadCardNotFirstTrick(CorvaneBotGameState& state, const CorvaneCardList& playable,
                                                          const CorvaneCardList& played) {
    Context c = MakeContext(state, playable, &played);
    int caller = c.round.seatThatCalledTrump;
    // With the player in seat 1, the partner in seat 3 and seat 3 as caller, both maker and
    // partnerCalled are true.
    bool maker = caller == c.mySeat || caller == c.partnerSeat;
    bool partnerCalled = caller == c.partnerSeat;
    reasonForPlay += "Trick 2-4 Lead: ";
    AddContext(Format("IsMaker: {0}. Partner called Trump: {1}. ", maker, partnerCalled));
    Slot card;
    if (maker) {
        bool playTrump = ShouldPlayTrumpInMaker(c);
        AddContext(Format("Should Play Trump in Maker: {0}. ", playTrump));
        // A yes without any trump in hand gives an empty slot. GetMakerLeadCard is not tried then;
        // the fallback at the end picks the card.
        card = playTrump ? DebugAppendReasonIfCardExists(c.HighestTrump(), "Maker: Leading best Trump card.")
                         : GetMakerLeadCard(c);
    } else {
        card = ShouldPlayTrumpInDefense(c)
                   ? DebugAppendReasonIfCardExists(c.HighestTrump(), "Defense: Leading best Trump card.")
                   : GetDefenseLeadCard(c);
    }
    return card ? card : GetFallbackLead(c);
}

// Tests run from the most general to the most demanding, so the first yes decides.
bool CorvaneBotRules::ShouldPlayTrumpInMaker(const Context& c) {
    bool partnerCalled = c.round.seatThatCalledTrump == c.partnerSeat;
    int offTrump = c.playable.Count() - c.playable.NumCardsOfSuit(c.trump);
    Slot highest;
    bool hasHighest = CorvaneUtil::HasHighestUnPlayedTrump(c.playable, c.played, c.trump, highest);
    bool led = c.round.trumpHasBeenLeadSuit;
    AddContext(
        Format("Trump Suit: {0}. Trump Has Been Lead Suit: {1}. Has Highest Un-played Trump: {2}. Highest Un-Played "
               "Trump: {3} ",
               c.trump, led, hasHighest, highest));
    // The partner's call is enough by itself, without looking at which trumps are held or played.
    if (partnerCalled) return true;
    // Four cards with three of the trump suit leave one other card; if the ace of trump is among
    // the three, trump is led.
    if (offTrump == 1 && c.HoldsTrumpAce()) return true;
    // Otherwise trump must have been led before, and the player must hold the best trump still
    // out.
    return led && hasHighest;
}

// GetLeadCardNotFirstTrick gets here only if the player itself called trump, because a call by the
// partner already makes ShouldPlayTrumpInMaker say yes.
CorvaneCardSlot CorvaneBotRules::GetMakerLeadCard(const Context& c) {
    bool led = c.round.trumpHasBeenLeadSuit;
    AddContext(Format("Trump Has Been Lead Suit: {0}. ", led));
    // Trump has not been led and the player still has some: it gives up a cheap card and keeps the
    // trumps.
    if (!led && c.HoldsTrumpSuitCard()) return GetDumpCard(c.state, c.playable);
    if (!led) {
        if (auto card = DebugAppendReasonIfCardExists(GetLowestOffSuitCard(c),
                                                      "Maker: No Trumps, playing lowest off-suit card."))
            return card;
        return GetDumpCard(c.state, c.playable);
    }
    // After trump has been led, high side cards are less likely to be trumped, so the highest goes
    // first. A hand of trumps alone drops to the dump below.
    if (auto card = DebugAppendReasonIfCardExists(NonTrumpList(c.playable, c.trump).GetHighestValueCard(c.trump),
                                                  "Maker: Trump suit lead, playing highest off-suit card.")) {
        return card;
    }
    return GetDumpCard(c.state, c.playable);
}

// The opponents called trump, so leading it needs a special reason. The early returns are separate
// reasons, and what remains depends on aces together with a high trump.
bool CorvaneBotRules::ShouldPlayTrumpInDefense(const Context& c) {
    // The check for empty matters, since 0 == 0 would otherwise answer yes for a hand without
    // cards.
    if (!c.playable.empty() && c.playable.NumCardsOfSuit(c.trump) == c.playable.Count()) return true;
    auto up = c.round.GetUpcard();
    // Seat 2 called in the first bidding round and the upcard has not yet appeared among the
    // played cards.
    if (c.round.seatThatCalledTrump == 2 && c.round.trumpEstablishedRound == 0 && up && !c.played.Contains(*up)) {
        return true;
    }
    bool led = c.round.trumpHasBeenLeadSuit;
    Slot highest;
    bool hasHighest = CorvaneUtil::HasHighestUnPlayedTrump(c.playable, c.played, c.trump, highest);
    // Beyond this point trump is led on the strength of the best unplayed trump, either with at
    // least 2 points or against a lone opponent without the trump ace in hand.
    if (c.MyTeamScore() >= 2 && led && hasHighest) return true;
    if (c.OpponentsGoingAlone() && led && hasHighest && !c.HoldsTrumpAce()) return true;
    int aces = 0;
    for (auto& card : c.playable) aces += card && card->rank == CorvaneCard::RANK_ACE ? 1 : 0;
    // Applies if the caller sits in the next seat, for example seat 2 after seat 1. Two aces are
    // then enough while trump has not been led; afterwards a queen or better in trump is also
    // needed.
    if (c.round.seatThatCalledTrump == c.mySeat + 1 && aces >= 2) return !led || HasHighTrump(c.playable, c.trump);
    if (aces < 2) return false;
    return HasHighTrump(c.playable, c.trump);
}

CorvaneCardSlot CorvaneBotRules::GetDefenseLeadCard(const Context& c) {
    auto up = c.round.GetUpcard();
    // Suit 0 stands for having no upcard, as it stands for having no lead in GetDumpCard.
    int upSuit = up ? up->suit : 0;
    Slot card;
    if (!c.playable.ContainsAnyOfSuit(upSuit)) {
        card = GetDumpCard(c.state, c.playable);
        // Called for its text alone; the card was chosen by the dump just before.
        if (card) DebugAppendReasonIfCardExists(card, "Defense: Avoiding Upcard suit.");
    } else {
        card = DebugAppendReasonIfCardExists(c.playable.GetHighestValueCardOfSuit(upSuit, c.trump),
                                             "Defense: Playing card from partner's Upcard suit.");
    }
    if (card) return card;
    // Reached if the choice above came back empty, and followed by one more dump as the last
    // attempt.
    if (auto lowest = DebugAppendReasonIfCardExists(GetLowestCardFromMostSuits(c),
                                                    "Defense: Playing lowest card from suit with most cards.")) {
        return lowest;
    }
    return GetDumpCard(c.state, c.playable);
}

CorvaneCardSlot CorvaneBotRules::GetFallbackLead(const Context& c) {
    // Asks for the best card ranked below the right bower, so that bower is not spent here. The
    // search covers the whole playable list, whatever the reason text says about side suits.
    if (auto card = DebugAppendReasonIfCardExists(
            c.playable.GetHighestValueCardLessThanCard(CorvaneUtil::GetRightBower(c.trump), c.trump),
            "Fallback: Leading highest side suit card.")) {
        return card;
    }
    // Remains for a hand in which nothing ranks below the right bower. An empty result is logged
    // as an error.
    return Require(c.playable.GetLowestValueCard(c.trump), "Fallback: Leading lowest card.");
}

// --- following ---

CorvaneCardSlot CorvaneBotRules::GetFollowCard(CorvaneBotGameState& state, const CorvaneCardList& playable) {
    Context c = MakeContext(state, playable);
    reasonForPlay += "Following: ";
    // PickATrickCard comes here only when a card already takes the trick, so the trick is present.
    int leader = c.trick->leadPlayerIndex;
    // Counts places after the leader. Adding 4 keeps the value from going negative: player 0 after
    // leader 3 gives (0 - 3 + 4) % 4 = 1, the first follower.
    int position = (c.me - leader + 4) % 4;
    double draw = Draw();
    double p = Chance(c, botParams.ShouldFollowWithWinnerPercentageChancePartner,
                      botParams.ShouldFollowWithWinnerPercentageChanceOpponent) /
               100.0;
    auto lead = c.trick->GetLeadingCard();
    auto taking = c.trick->GetCardTakingTrick(4);
    // The partner led and no later card has beaten it, so a forced high card would only overtake
    // one's own side.
    bool partnerLeadHolds = leader == c.partner && lead && taking && *lead == *taking;
    // The last player is left out, because it can already see exactly what is needed to win.
    if (draw < p && (position == 1 || position == 2) && !partnerLeadHolds) {
        if (auto card = DebugAppendReasonIfCardExists(playable.GetHighestValueCard(c.trump),
                                                      "Override: Should Follow with Winner. "))
            return card;
    }
    if (position == 1) return GetFollowCardFirstFollower(c);
    if (position == 2) return GetFollowCardSecondFollower(c);
    if (position == 3) return GetFollowCardFinalFollower(c);
    // Position 0 would be the leader itself, which has no follower rule.
    return Require(GetDumpCard(state, playable), "Fallback: Dumping card.");
}

// Two players are still to come after this one, so it plays high when it can win with trump or
// hold the top card of the suit, and otherwise plays low.
CorvaneCardSlot CorvaneBotRules::GetFollowCardFirstFollower(const Context& c) {
    reasonForPlay += "First Follower: ";
    const CorvaneCard& lead = *c.trick->GetLeadingCard();
    bool leftLead = IsLeftBower(lead, c.trump);
    // A left bower asks for trump, though its suit field names another suit.
    bool trumpLead = lead.suit == c.trump || leftLead;
    bool partnerLead = c.trick->leadPlayerIndex == c.partner;
    AddContext(Format("IsPartnerLead: {0}. Lead Suit is Trump Suit: {1}. Lead is Left Bower: {2}. ", partnerLead,
                      lead.suit == c.trump, leftLead));
    bool holdsLead = c.playable.ContainsAnyOfSuit(lead.suit);
    AddContext(Format("Cards contain lead suit: {0}. ", holdsLead));
    bool holdsTrump = CountTrumpCards(c.playable, c.trump) > 0;
    AddContext(Format("Cards contain trump suit: {0}. Partner is winning: {1}. ", holdsTrump, IsPartnerWinning(c)));
    auto dump = [&](const char* reason) { return Require(GetDumpCard(c.state, c.playable), reason); };

    if (trumpLead) {
        if (!holdsTrump) return dump("Trump suit: Dumping card.");
        bool canWin = false;
        // One winning card is enough to choose the attacking branch.
        for (auto& card : c.playable) canWin = canWin || (card && c.trick->WouldNewCardTakeTrick(*card, c.trump));
        if (canWin) {
            Slot highest;
            bool has = CorvaneUtil::HasHighestUnPlayedTrump(c.playable, c.played, c.trump, highest);
            AddContext(Format("Highest trump card: {0}. ", highest));
            if (has) return DebugAppendReasonIfCardExists(highest, "Trump suit: Playing highest trump card.");
            // Can win now, though a better trump is still out. The best trump held is played
            // rather than the cheapest winner, to make it harder for the later players.
            return DebugAppendReasonIfCardExists(c.HighestTrump(), "Trump suit: Playing second highest trump card.");
        }
        return DebugAppendReasonIfCardExists(
            c.LowestOfSuit(c.trump), "Trump suit: No Trump card that will win the trick. Playing lowest trump card.");
    }
    if (holdsLead) {
        Slot highest;
        // Only the top unplayed card of the suit is worth playing high; anything less gives way to
        // the lowest card, as a later player could beat it.
        if (DoesHandContainHighestLeadCard(c.playable, lead.suit, c.trump, c.played, highest)) {
            return DebugAppendReasonIfCardExists(highest, "Following lead suit: Playing highest lead suit card.");
        }
        return DebugAppendReasonIfCardExists(c.LowestOfSuit(lead.suit), "Following lead suit: Playing lowest card.");
    }
    // Without the lead suit the trick is trumped, with the best trump held.
    if (holdsTrump) {
        Slot highest;
        bool has = CorvaneUtil::HasHighestUnPlayedTrump(c.playable, c.played, c.trump, highest);
        AddContext(Format("Player Has Highest UnPlayed Trump: {0}. Highest UnPlayed Trump: {1}. ", has,
                          highest ? highest->ToString() : std::string("None")));
        if (has) return DebugAppendReasonIfCardExists(highest, "Trump suit: Playing highest trump card.");
        return DebugAppendReasonIfCardExists(c.HighestTrump(), "Trump suit: Playing second highest trump card.");
    }
    return dump("Trump suit: Dumping card.");
}

// The partner led and one opponent has answered, so whether the partner's card still holds runs
// through all the branches. One opponent is still to play.
CorvaneCardSlot CorvaneBotRules::GetFollowCardSecondFollower(const Context& c) {
    reasonForPlay += "Second Follower: ";
    const auto& round = c.round;
    bool makerAlone = round.PlayerAt(round.playerIndexThatCalledTrump).goingAlone == 1;
    bool partnerWinning = IsPartnerWinning(c);
    const CorvaneCard& lead = *c.trick->GetLeadingCard();
    bool leftLead = IsLeftBower(lead, c.trump);
    // The suit that must be followed: a left bower lead turns into trump here, so the tests below
    // can compare by suit.
    int leadSuit = leftLead ? c.trump : lead.suit;
    bool trumpLead = leadSuit == c.trump;
    // Slot 0 holds the lead and slot 1 the next card, which is the one played by the opponent
    // before this player.
    auto& second = c.trick->cardsInTrick[1];
    bool firstFollowerTrumped = second && CorvaneCardList::IsTrumpCard(*second, c.trump);
    bool trumpInTrick = false;
    for (auto& card : c.trick->cardsInTrick)
        trumpInTrick = trumpInTrick || (card && CorvaneCardList::IsTrumpCard(*card, c.trump));
    AddContext(Format("Maker Going Alone: {0}. Lead Suit is Trump Suit: {1}. Lead is Left Bower: {2}. ", makerAlone,
                      trumpLead, leftLead));
    AddContext(Format("Cards contain lead suit: {0}. Partner is winning: {1}. Winning Card: {2}. ",
                      c.playable.ContainsAnyOfSuit(leadSuit), partnerWinning, c.trick->GetCardTakingTrick(4)));
    auto dump = [&](const char* reason) { return Require(GetDumpCard(c.state, c.playable), reason); };

    // Against or beside a lone caller the order is short: stay low under a winning partner, else
    // win as cheaply as possible, else dump.
    if (makerAlone) {
        if (partnerWinning) {
            if (auto card = DebugAppendReasonIfCardExists(c.playable.GetLowestValueCard(c.trump),
                                                          "Maker Going Alone: Partner winning, playing lowest card.")) {
                return card;
            }
        }
        if (auto card = DebugAppendReasonIfCardExists(
                GetLowestWinningCard(c), "Maker Going Alone: Can win trick, playing lowest winning card.")) {
            return card;
        }
        return dump("Maker Going Alone: Dumping card.");
    }
    if (trumpLead) {
        if (!c.playable.ContainsAnyOfSuit(leadSuit)) return dump("Trump Lead: Dumping card.");
        if (partnerWinning) {
            if (auto card = DebugAppendReasonIfCardExists(
                    c.LowestOfSuit(leadSuit), "Trump Lead: Partner winning, playing lowest lead suit card.")) {
                return card;
            }
        }
        Slot highest;
        // The best unplayed trump is played even if a cheaper one would take the trick at this
        // moment. Without it, the cheapest winner is enough.
        if (DoesHandContainHighestLeadCard(c.playable, leadSuit, c.trump, c.played, highest)) {
            return DebugAppendReasonIfCardExists(
                highest, "Trump Lead: Have highest lead suit card, playing highest lead suit card.");
        }
        if (auto card = DebugAppendReasonIfCardExists(GetLowestWinningCard(c),
                                                      "Trump Lead: Can win trick, playing lowest winning card.")) {
            return card;
        }
        if (auto card =
                DebugAppendReasonIfCardExists(c.LowestOfSuit(leadSuit), "Trump Lead: Playing lowest lead suit card."))
            return card;
        return dump("Trump Lead: Dumping card.");
    }
    auto ofLead = c.playable.AllCardsOfSuit(leadSuit);
    int count = ofLead.Count();
    // A left bower appears under the lead suit by its face but plays as trump. If it is the one
    // card found, the player really has none of the suit and goes on to the trump rules below.
    if (count == 1 && IsLeftBower(*ofLead[0], c.trump)) count = 0;
    if (count > 0) {
        if (partnerWinning) {
            // With the partner ahead, the ace is laid on the same trick in preference to the
            // lowest card.
            if (auto card = DebugAppendReasonIfCardExists(c.playable.GetCard(CorvaneCard::RANK_ACE, leadSuit),
                                                          "Non-Trump Lead: Partner winning, playing lead suit ace.")) {
                return card;
            }
            if (auto card = DebugAppendReasonIfCardExists(
                    c.LowestOfSuit(leadSuit), "Non-Trump Lead: Partner winning, playing lowest lead suit card.")) {
                return card;
            }
        }
        // No card of the lead suit can beat a trump, so the lowest is given up.
        if (trumpInTrick) {
            if (auto card = DebugAppendReasonIfCardExists(
                    c.LowestOfSuit(leadSuit), "Non-Trump Lead: Trump played, playing lowest lead suit card.")) {
                return card;
            }
        }
        if (auto card = DebugAppendReasonIfCardExists(GetLowestWinningCard(c),
                                                      "Non-Trump Lead: Can win trick, playing lowest winning card.")) {
            return card;
        }
        if (auto card = DebugAppendReasonIfCardExists(c.LowestOfSuit(leadSuit),
                                                      "Non-Trump Lead: Playing lowest lead suit card."))
            return card;
        return dump("Trump Lead: Dumping card.");
    }
    // The partner already holds the trick, so no trump is spent on it.
    if (partnerWinning) return dump("Non-Trump Lead: Partner is winning, dumping card.");
    if (CountTrumpCards(c.playable, c.trump) > 0) {
        AddContext(Format("First Follower played Trump card: {0}. ", firstFollowerTrumped));
        Slot highest;
        if (CorvaneUtil::HasHighestUnPlayedTrump(c.playable, c.played, c.trump, highest)) {
            return DebugAppendReasonIfCardExists(
                highest, "Non-Trump Lead: Have highest unplayed trump, playing highest trump card.");
        }
        // If the opponent has trumped, a higher trump is needed, so the cheapest winner is sought.
        // Otherwise any trump beats the lead suit and the lowest is enough.
        Slot card =
            firstFollowerTrumped
                ? DebugAppendReasonIfCardExists(GetLowestWinningCard(c),
                                                "Non-Trump Lead: Can win trick, playing lowest winning card.")
                : DebugAppendReasonIfCardExists(c.LowestOfSuit(c.trump), "Non-Trump Lead: Playing lowest trump card.");
        // Empty when the opponent's trump cannot be beaten, for example; the hand then dumps a
        // card.
        if (card) return card;
    }
    return dump("Non-Trump Lead: Dumping card.");
}

// Nobody plays after this player, so the outcome is certain: the lowest card under a winning
// partner, else the cheapest winner, else a dump.
CorvaneCardSlot CorvaneBotRules::GetFollowCardFinalFollower(const Context& c) {
    reasonForPlay += "Final Follower: ";
    bool partnerWinning = c.trick->GetPlayerIndexTakingTrick(4) == c.partner;
    AddContext(Format("Partner is winning: {0}. ", partnerWinning));
    if (partnerWinning) {
        if (auto card = DebugAppendReasonIfCardExists(c.playable.GetLowestValueCard(c.trump),
                                                      "Partner is winning the trick: Playing lowest value card.")) {
            return card;
        }
    }
    if (auto card = DebugAppendReasonIfCardExists(
            GetLowestWinningCard(c), "I can win the trick: Playing lowest value card that will win the trick.")) {
        return card;
    }
    return Require(GetDumpCard(c.state, c.playable), "Cannot win the trick: Dumping card.");
}

// --- dumping ---

CorvaneCardSlot CorvaneBotRules::GetDumpCard(CorvaneBotGameState& state, const CorvaneCardList& hand) {
    // Reads round and trick from the state instead of a Context, and works for leads and follows
    // alike. It tries the lead suit, then a short side suit, then the lowest side card, then the
    // lowest trump, and saves the left bower for the end.
    auto* round = state.modelGame()->currentRound().get();
    int trump = round->currentTrumpSuit;
    auto* trick = round->currentTrick.get();
    // False for an empty slot as well, so a single test covers both nothing found and the left
    // bower.
    auto notLeft = [&](const Slot& c) { return c && !IsLeftBower(*c, trump); };

    // Stays 0 when no card has been led, which skips the rule for following suit.
    int leadSuit = 0;
    if (trick && trick->cardsInTrick[0]) {
        auto& lead = *trick->cardsInTrick[0];
        leadSuit = IsLeftBower(lead, trump) ? trump : lead.suit;
    }
    if (leadSuit != 0 && hand.ContainsAnyOfSuit(leadSuit)) {
        auto lowest = hand.GetLowestValueCardOfSuit(leadSuit, trump);
        // If the lowest card found is the left bower, it is not dumped here and the search goes
        // on.
        if (notLeft(lowest)) return DebugAppendReasonIfCardExists(lowest, "Dumping lowest card of the lead suit.");
    }
    CorvaneCardList offTrump = hand.AllCardsExceptSuit(trump);
    // Emptying a side suit is useful only with a trump in hand, which can then take a later lead
    // of that suit.
    if (hand.ContainsAnyOfSuit(trump)) {
        AddContext("Hand contains trump suit. ");
        int bestSuit = 0, bestCount = 0;
        for (int suit : SuitsInOrder(offTrump)) {
            // A suit with its ace is kept. With a lone ace in one suit, ten and nine in a second
            // and a queen in a third, the first is skipped, the counts are 2 and 1, and the queen
            // goes.
            if (hand.Contains(CorvaneCard::RANK_ACE, suit)) continue;
            int n = offTrump.NumCardsOfSuit(suit);
            // The strict comparison leaves the earlier suit in place when two are equally short.
            if (bestSuit == 0 || n < bestCount) {
                bestSuit = suit;
                bestCount = n;
            }
        }
        // Still 0 if there is no side suit or each one has its ace; the lowest side card is then
        // taken below, and that may be an ace.
        if (bestSuit != 0) {
            auto lowest = offTrump.GetLowestValueCardOfSuit(bestSuit, trump);
            if (notLeft(lowest)) {
                return DebugAppendReasonIfCardExists(
                    lowest, "Voiding suit: Discarding lowest card from the shortest non-Trump suit with no Ace.");
            }
        }
    }
    if (!offTrump.empty()) {
        AddContext("Dumping lowest non-trump suit card. ");
        auto lowest = offTrump.GetLowestValueCard(trump);
        if (notLeft(lowest)) return DebugAppendReasonIfCardExists(lowest, "Dumping lowest non-Trump suit card.");
    }
    AddContext("Dumping lowest trump suit card. ");
    auto lowestTrump = hand.GetLowestValueCardOfSuit(trump, trump);
    if (notLeft(lowestTrump)) return DebugAppendReasonIfCardExists(lowestTrump, "Dumping lowest Trump card.");
    AddContext("Fallback to Left-Bower. ");
    // If the left bower is not held either, as with an empty hand, the slot comes back empty and
    // callers must handle it.
    return DebugAppendReasonIfCardExists(hand.GetCard(CorvaneCard::RANK_JACK, CorvaneCardList::GetLeftBowerSuit(trump)),
                                         "Dumping Left Bower as last resort.");
}
