/*
 * Gives bots a view of one game: whose turn it is, hands, trump, played cards and whether the
 * round or game is over, plus text dumps for logs. Queries go through modelGame(), which prefers
 * the state's own clone to the controller's model, and through Round(); both can be null and are
 * checked before use. Generating or copying a state fills the clone, and rewinding rebuilds its
 * hands from the recorded tricks. CorvaneBotTrickRecord stands apart from the model: it keeps four
 * slots in turn order from the leader and works out who is taking the trick and who did not follow
 * suit.
 */
#include "game/rules/bots/CorvaneBotGameState.h"

#include "engine/base/Format.h"
#include "game/rules/model/CorvaneIModelController.h"
#include "game/rules/model/CorvaneUtil.h"

namespace {
// Pads on the right and never cuts: "12" at width 4 gains two spaces, while a longer text stays
// whole and pushes its row out of line.
std::string Pad(std::string s, size_t width) {
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

// Passes the slots on in order, empty ones included, so a card's place in the list still tells
// when it was played.
CorvaneCardList Slots(const CorvaneModelTrickRecord& trick) {
    CorvaneCardList list = CorvaneCardList::WithCapacity(4);
    for (auto& c : trick.cardsInTrick) list.Add(c);
    return list;
}

}  // namespace

void CorvaneBotGameOptions::PopulateWithModel(const CorvaneModelRules& rules) {
    pointThreshold = rules.scoreRequirement;
}

void CorvaneBotGameState::Print_AppendWithSeparator(std::string& out, const std::string& text) { out += text + " || "; }

// The dash is a separator, not a sign: 3 under "Trick#" reads "Trick#-3", and -1 reads
// "Trick#--1".
void CorvaneBotGameState::Print_AppendIntWithSeparator(std::string& out, const std::string& label, int n) {
    out += label + "-" + std::to_string(n) + " || ";
}

// The state's own clone wins, so a generated or copied state no longer follows the running game.
// Without a clone the controller's model is read directly, and changes made through this pointer
// reach that game. The caller does not own the result.
CorvaneModelGame* CorvaneBotGameState::modelGame() const {
    if (_modelGame) return _modelGame.get();
    return controller_ ? controller_->GetModel() : nullptr;
}

CorvaneModelRound* CorvaneBotGameState::Round() const {
    auto* game = modelGame();
    return game ? game->currentRound().get() : nullptr;
}

std::unique_ptr<CorvaneBotGameState> CorvaneBotGameState::GenerateBotGameStateFromModel(const CorvaneModelGame& model) {
    // Callers must expect null when there is no active game or no round yet.
    if (!model.HasActiveGame() || !model.currentRound()) return nullptr;
    auto state = std::make_unique<CorvaneBotGameState>();
    state->gameOptions.pointThreshold = model.rules()->scoreRequirement;
    state->_modelGame = std::make_unique<CorvaneModelGame>();
    state->_modelGame->CloneFrom(model);
    state->controller_ = model.controller();
    return state;
}

std::unique_ptr<CorvaneBotGameState> CorvaneBotGameState::Clone() const {
    auto state = std::make_unique<CorvaneBotGameState>();
    state->Copy(*this);
    return state;
}

void CorvaneBotGameState::Copy(const CorvaneBotGameState& other) {
    // The source is taken through modelGame(), so copying a state that reads the controller's
    // model still gives this one a clone of its own.
    auto* source = other.modelGame();
    controller_ = other.controller_;
    if (!source) return;
    // The threshold comes from the source's rules, not from its gameOptions; without rules this
    // state keeps the one it had.
    if (source->rules()) gameOptions.pointThreshold = source->rules()->scoreRequirement;
    _modelGame = std::make_unique<CorvaneModelGame>();
    _modelGame->CloneFrom(*source);
}

std::unique_ptr<CorvaneBotGameState> CorvaneBotGameState::FromSerializedString(const std::string&) {
    return std::make_unique<CorvaneBotGameState>();
}

// During bidding the turn is worked out from the bids; in trick play, or when no bidder qualifies,
// the round's own turn index is used. Without a game or round the answer is 0, which is also a
// real player, so it does not show that something was absent.
int CorvaneBotGameState::GetPlayerIndexForCurrTurn() const {
    auto* game = modelGame();
    if (!game) return 0;
    auto* round = Round();
    if (game->IsBiddingPhase() && round) {
        // Starts with the player after the dealer and reaches the dealer last: dealer 2 gives the
        // order 3, 0, 1, 2. A player who has placed a bid, or has either bid value at 0, is passed
        // over.
        int dealer = round->GetDealerIndex();
        for (int k = 1; k <= 4; ++k) {
            auto& p = *game->PlayerAt((dealer + k) % 4);
            if (!p.hasPlacedBid() && p.corvaneBid.bidOne != 0 && p.corvaneBid.bidTwo != 0) return (dealer + k) % 4;
        }
    }
    return round ? round->currentTurnPlayerIndex : 0;
}

CorvaneModelPlayer* CorvaneBotGameState::GetPlayerForCurrTurn() const {
    auto* game = modelGame();
    return game ? game->PlayerAt(GetPlayerIndexForCurrTurn()).get() : nullptr;
}

const CorvaneCardList* CorvaneBotGameState::GetCurrentHand() const { return GetHand(GetPlayerIndexForCurrTurn()); }

CorvaneModelPlayer* CorvaneBotGameState::GetPartnerForCurrTurn() const {
    auto* game = modelGame();
    return game ? game->PlayerAt(GetIndexOfPartner(GetPlayerIndexForCurrTurn())).get() : nullptr;
}

CorvaneModelTeam* CorvaneBotGameState::GetOpponentTeamForCurrentTurn() const {
    auto* game = modelGame();
    if (!game) return nullptr;
    // Either opponent leads to the same team, so the left one is enough.
    auto& player = game->PlayerAt(GetIndexOfLeftOpponent(GetPlayerIndexForCurrTurn()));
    return game->GetTeamOfPlayer(player.get()).get();
}

// Players are matched by address, so the pointer must come from this state's model; a player of
// another clone gives null. Teams without exactly two players are skipped.
CorvaneModelPlayer* CorvaneBotGameState::GetTeammate(const CorvaneModelPlayer* player) const {
    auto* game = modelGame();
    if (!game || !player) return nullptr;
    for (auto& team : game->teams) {
        if (team->players.size() != 2) continue;
        if (team->players[0].get() == player) return team->players[1].get();
        if (team->players[1].get() == player) return team->players[0].get();
    }
    return nullptr;
}

// Numbers the seats from 1, left of the dealer, to 4, the dealer: with dealer 1, player 3 has seat
// 2 and player 1 has seat 4. An index of -1, for no player, is handed back unchanged.
int CorvaneBotGameState::GetPlayerSeat(int player) const {
    if (player == -1) return -1;
    auto* round = Round();
    int dealer = round ? round->GetDealerIndex() : 0;
    if (player == dealer) return 4;
    // The difference can be negative, as for player 0 with dealer 3, where a plain % would give
    // -3.
    return CorvaneUtil::Mod(player - dealer, 4);
}

CorvaneModelStackHand* CorvaneBotGameState::GetHandStack(int player) const {
    auto* round = Round();
    if (!round || player < 0 || player >= static_cast<int>(round->hands.size())) return nullptr;
    return round->hands[static_cast<size_t>(player)].get();
}

// Points at the round's own list rather than a copy, so it shows later changes to the hand. Null
// means there is no such hand, which differs from an empty one.
const CorvaneCardList* CorvaneBotGameState::GetHand(int player) const {
    auto* stack = GetHandStack(player);
    return stack ? &stack->allCards : nullptr;
}

int CorvaneBotGameState::GetCurrentTrumpSuit() const {
    auto* round = Round();
    if (!round) return 0;
    // Until a trump suit is set, the upcard's suit stands in, so a hand can be weighed against the
    // suit on offer. The result is 0 when there is neither.
    if (round->currentTrumpSuit != 0) return round->currentTrumpSuit;
    auto up = round->GetUpcard();
    return up ? up->suit : 0;
}

// Reads the trick history alone, so cards of a trick not yet filed there are missing. The capacity
// fits five tricks of four cards.
CorvaneCardList CorvaneBotGameState::GetAllPlayedCards() const {
    CorvaneCardList played = CorvaneCardList::WithCapacity(20);
    if (auto* round = Round()) {
        for (auto& trick : round->trickHistory) {
            for (auto& c : trick->cardsInTrick) played.Add(c);
        }
    }
    return played;
}

CorvaneCardList CorvaneBotGameState::ConvertToCorvaneDeck(const CorvaneCardList& cards) {
    CorvaneCardList deck = CorvaneCardList::WithCapacity(24);
    for (auto& c : cards) {
        // Empty slots are tested first, because the card is dereferenced right after.
        if (c && c->IsUsedInCorvane()) deck.Add(c);
    }
    return deck;
}

bool CorvaneBotGameState::IsRoundOver() const {
    auto* round = Round();
    return round && round->IsRoundOver();
}

bool CorvaneBotGameState::IsGameOver() const {
    auto* game = modelGame();
    if (!game || !IsRoundOver() || game->teams.size() < 2) return false;
    int a = game->teams[0]->teamScore()->totalScore;
    int b = game->teams[1]->teamScore()->totalScore;
    // The game ends only after a finished round and never on a tie. With a threshold of 10, 10 to
    // 8 is over, 10 to 10 plays on, and 11 to 10 is over.
    return (a >= gameOptions.pointThreshold || b >= gameOptions.pointThreshold) && a != b;
}

bool CorvaneBotGameState::IsBotBidValid(int bid) const {
    if (bid == 0) return true;
    int player = GetPlayerIndexForCurrTurn();
    if (bid < 0) {
        CorvaneUtil::LogError("Bot with attempted to go nil after their partner went nil, curr player index = " +
                              std::to_string(player));
    } else {
        CorvaneUtil::LogError(
            Format("Bot with player index {0} attempted to bid {1} and the highest valid bid is {2} (team bid over 13 "
                   "is invalid)",
                   player, bid, GetHighestValidBotBid()));
    }
    return false;
}

// Rebuilds a player's hand as it was when the given trick began, by returning the cards played
// since. With three tricks in the history and trickIndex 1, the current trick's card comes back,
// then those of tricks 2 and 1. The cards go into the round's own hand, so the call changes this
// state; the return value is a copy.
CorvaneCardList CorvaneBotGameState::GetHandAtTrickIndex(int player, int trickIndex) {
    auto* round = Round();
    auto* hand = GetHandStack(player);
    if (!round || !hand) return {};
    auto giveBack = [&](const CorvaneModelTrickRecord& trick) {
        // The slot is negative when the trick has no place for this player, and empty when the
        // player has not played yet.
        int slot = trick.GetCardIndexForPlayerIndex(player);
        if (slot >= 0 && trick.cardsInTrick[static_cast<size_t>(slot)]) {
            hand->AddCard(trick.cardsInTrick[static_cast<size_t>(slot)], true);
        }
    };
    // A finished trick can be both the current one and the last in the history; without this check
    // its card would be given back twice.
    bool currentIsFinished = !round->trickHistory.empty() && round->currentTrick == round->trickHistory.back();
    if (round->currentTrick && !currentIsFinished) giveBack(*round->currentTrick);
    // A negative trickIndex counts as 0, the start of the round.
    for (int t = static_cast<int>(round->trickHistory.size()) - 1; t >= std::max(trickIndex, 0); --t) {
        giveBack(*round->trickHistory[static_cast<size_t>(t)]);
    }
    return hand->allCards;
}

void CorvaneBotGameState::RewindToStartOfTrickPlay() {
    auto* game = modelGame();
    auto* round = Round();
    if (!game || !round) return;
    // This check only logs; the rewind goes on afterwards.
    if (game->IsBiddingPhase() || round->IsRoundOver()) {
        CorvaneUtil::LogError(
            "RewindToStartOfTrickPlay is not intended to be called on a game state in the bidding phase or after "
            "round is over.\n" +
            ToSerializedString());
    }
    std::array<CorvaneCardList, 4> handsAtStart;
    // The hands are read out of the trick history, so all four must be rebuilt before it is
    // cleared below.
    for (int p = 0; p < 4; ++p) handsAtStart[static_cast<size_t>(p)] = GetHandAtTrickIndex(p, 0);
    for (int p = 0; p < 4; ++p) {
        if (auto* hand = GetHandStack(p)) hand->allCards = handsAtStart[static_cast<size_t>(p)];
    }
    round->trickHistory.clear();
    // Passing the round's own seed keeps it the same through the restart.
    round->Init(game, round->seed());
}

// Writes the bidding flag, dealer and trick index, then lead player and cards of the current
// trick, then the same pair for each earlier trick. At trick index 2, with two tricks in the
// history, that makes 3 + 2 + 4 = 9 fields. Without a current trick its pair is left out, so later
// fields move up.
std::string CorvaneBotGameState::ToSerializedString() const {
    std::string out;
    auto field = [&](const std::string& s) { out += s + SERIALIZATION_SEPARATOR; };
    auto* game = modelGame();
    auto* round = Round();
    field(game && game->IsBiddingPhase() ? "1" : "0");
    field(std::to_string(game && game->currentRoundInput ? game->currentRoundInput->dealerIndex : -1));
    int trickIndex = round ? round->GetTrickIndex() : -1;
    field(std::to_string(trickIndex));
    if (round && round->currentTrick) {
        field(std::to_string(round->currentTrick->leadPlayerIndex));
        field(Slots(*round->currentTrick).ToString());
    }
    if (round) {
        // Stopping at trickIndex keeps out a current trick that is already in the history, and the
        // size check guards against a shorter history.
        for (int t = 0; t < trickIndex && t < static_cast<int>(round->trickHistory.size()); ++t) {
            auto& trick = *round->trickHistory[static_cast<size_t>(t)];
            field(std::to_string(trick.leadPlayerIndex));
            field(Slots(trick).ToString());
        }
    }
    return out;
}

std::string CorvaneBotGameState::PrintRoundInformationToString() const {
    auto* game = modelGame();
    auto* round = Round();
    std::string out;
    CorvaneBotGameState::Print_AppendIntWithSeparator(out, "Bidding", game && game->IsBiddingPhase() ? 1 : 0);
    CorvaneBotGameState::Print_AppendIntWithSeparator(out, "Dealer", round ? round->GetDealerIndex() : -1);
    CorvaneBotGameState::Print_AppendIntWithSeparator(out, "Trick#", round ? round->GetTrickIndex() : -1);
    return out + " ### ";
}

std::string CorvaneBotGameState::PrintPlayerInformationToString() const {
    auto* game = modelGame();
    auto* round = Round();
    std::string out;
    if (!game) return out;
    // Passed to each player's trick count, so it is looked up once for the round.
    bool alone = round && round->someoneIsGoingAlone();
    for (int p = 0; p < 4; ++p) {
        auto& player = *game->PlayerAt(p);
        CorvaneBotGameState::Print_AppendIntWithSeparator(out, "Player", p);
        CorvaneBotGameState::Print_AppendIntWithSeparator(out, "Tricks", player.GetNumTricksTaken(alone));
        auto& bid = player.corvaneBid;
        CorvaneBotGameState::Print_AppendWithSeparator(out, "Bid-" + std::to_string(bid.bidOne) + "," +
                                                                std::to_string(bid.bidTwo) + "," +
                                                                std::to_string(player.goingAlone));
        CorvaneBotGameState::Print_AppendWithSeparator(
            out, "Hand-" + (player.hand ? player.hand->allCards.ToString() : std::string()));
    }
    return out + " ### ";
}

std::string CorvaneBotGameState::PrintTrickInformationToString() const {
    auto* round = Round();
    // No current trick gives an empty text, even when the history holds tricks.
    if (!round || !round->currentTrick) return {};
    auto trickText = [](const CorvaneModelTrickRecord& trick) {
        std::string s;
        CorvaneBotGameState::Print_AppendIntWithSeparator(s, "Lead", trick.leadPlayerIndex);
        CorvaneBotGameState::Print_AppendWithSeparator(s, "Trick-" + Slots(trick).ToString());
        return s;
    };
    std::string out;
    CorvaneBotGameState::Print_AppendWithSeparator(out, "Current");
    out += trickText(*round->currentTrick);
    out += " ### ";
    CorvaneBotGameState::Print_AppendWithSeparator(out, "History");
    for (auto& trick : round->trickHistory) out += trickText(*trick);
    return out;
}

std::string CorvaneBotGameState::ToString() const {
    auto* game = modelGame();
    auto* round = Round();
    const std::string rule(56, '-');
    std::string out = rule + "\n";
    out += Format(" Trick: {0}\n", round ? round->GetTrickIndex() : -1);
    bool bidding = !game || game->IsBiddingPhase();
    // With -1 no player matches, so neither mark is printed during bidding or without a trick.
    int leader = -1, taker = -1;
    if (round && round->currentTrick && !bidding) {
        leader = round->currentTrick->leadPlayerIndex;
        taker = round->currentTrick->GetPlayerIndexTakingTrick(4);
    }
    // A star marks the leader and a plus the player taking the trick; one who does both gets "*+".
    // Two dashes stand for no card.
    auto cardText = [&](int p) {
        if (!round || !round->currentTrick) return std::string("--");
        int slot = round->currentTrick->GetCardIndexForPlayerIndex(p);
        CorvaneCardSlot c = slot >= 0 ? round->currentTrick->cardsInTrick[static_cast<size_t>(slot)] : std::nullopt;
        if (!c) return std::string("--");
        return c->ToString() + (p == leader ? "*" : "") + (p == taker ? "+" : "");
    };
    if (bidding) {
        out += "\n";
    } else {
        // Laid out like a table: player 2 on top, 1 on the left, 3 on the right and 0 at the
        // bottom.
        out += "    " + cardText(2) + "\n";
        out += " " + Pad(cardText(1), 4) + "  " + cardText(3) + "\n";
        out += "    " + cardText(0) + "\n\n";
    }
    out += " Player Tricks Lead WonTrick\n";
    bool alone = round && round->someoneIsGoingAlone();
    for (int p = 0; p < 4 && game; ++p) {
        auto& player = *game->PlayerAt(p);
        auto team = game->GetTeamOfPlayer(&player);
        int total = team ? team->teamScore()->totalScore : 0;
        out += "   " + Pad(std::to_string(p), 9) + Pad(std::to_string(player.GetNumTricksTaken(alone)), 10) +
               Pad(std::to_string(total), 13) + Pad(!bidding && p == leader ? "*" : "", 6) +
               (!bidding && p == taker ? "+" : "") + "\n";
    }
    out += rule;
    return out;
}

std::string CorvaneBotGameState::ToStringRoundHistoryOnly() const {
    auto* round = Round();
    if (!round) return {};
    std::string out = "Round History:\n";
    for (size_t t = 0; t < round->trickHistory.size(); ++t) {
        auto& trick = *round->trickHistory[t];
        out += Format(" Trick {0}: ", t);
        // Empty slots print a placeholder, so the columns still match the turn order.
        for (auto& c : trick.cardsInTrick)
            out += (c ? c->ToString() : std::string(CorvaneCardList::NULL_DESIGNATOR)) + " ";
        out += Format("(Player {0} led)\n", trick.leadPlayerIndex);
    }
    return out;
}

// --- standalone trick record ---

void CorvaneBotTrickRecord::Reset() {
    // AddNewCard fills the first empty slot, so a leftover card would push the next trick's cards
    // out of turn order.
    for (auto& c : cards) c.reset();
    leadPlayerIndex = 0;
}

int CorvaneBotTrickRecord::GetPlayerIndexForCard(const CorvaneCard& card) const {
    for (int i = 0; i < 4; ++i) {
        // Slots follow the turn order, so the index has to be turned into a player. An empty slot
        // never equals a card.
        if (cards[static_cast<size_t>(i)] == card) return GetPlayerIndexForTurnIndex(i);
    }
    return -1;
}

// Counts up to the first gap: with cards in slots 0 and 2 the answer is 1, not 2.
int CorvaneBotTrickRecord::GetNumCardsPlayed() const {
    for (int i = 0; i < 4; ++i) {
        if (!cards[static_cast<size_t>(i)]) return i;
    }
    return 4;
}

bool CorvaneBotTrickRecord::PlayerUnableToFollowTrump(int trumpSuit, int p) const {
    auto& c = cards[static_cast<size_t>(GetCardIndexForPlayerIndex(p))];
    // True only when trump was led. A player whose slot is still empty counts as unable too, so
    // ask after that player's turn.
    return GetLeadingSuit() == trumpSuit && !(c && c->suit == trumpSuit);
}

bool CorvaneBotTrickRecord::PlayerUnableToFollowLead(int suit, int p) const {
    auto& c = cards[static_cast<size_t>(GetCardIndexForPlayerIndex(p))];
    return !c || c->suit != suit;
}

int CorvaneBotTrickRecord::GetRankValueCorvane(const CorvaneCard& card, int trumpSuit) {
    return CorvaneModelTrickRecord::GetRankValueCorvane(card, trumpSuit);
}

const CorvaneCard& CorvaneBotTrickRecord::CompareTrickCardsCorvane(const CorvaneCard& a, const CorvaneCard& b,
                                                                   int ledSuit, int trumpSuit) {
    // This class takes the led suit before trump, the model the other way round. Both are plain
    // integers, so the compiler would not notice a mix-up.
    return CorvaneModelTrickRecord::CompareTrickCardsCorvane(a, b, trumpSuit, ledSuit);
}

CorvaneCardSlot CorvaneBotTrickRecord::GetHighestCard(int trumpSuit) const {
    // The lead slot has to be filled; GetCardTakingTrick also copes with an empty one when someone
    // goes alone.
    if (!cards[0]) return std::nullopt;
    CorvaneCard best = *cards[0];
    for (size_t i = 1; i < 4; ++i) {
        if (cards[i]) best = CompareTrickCardsCorvane(best, *cards[i], GetLeadingSuit(), trumpSuit);
    }
    return best;
}

CorvaneCardSlot CorvaneBotTrickRecord::GetCardTakingTrick(int trumpSuit, bool someoneGoingAlone) const {
    // When someone goes alone the first slot may be empty, and the search then starts at slot 1.
    // Later gaps are simply skipped.
    size_t start = !cards[0] && someoneGoingAlone ? 1 : 0;
    if (!cards[start]) return std::nullopt;
    CorvaneCard best = *cards[start];
    for (size_t i = start + 1; i < 4; ++i) {
        if (cards[i]) best = CompareTrickCardsCorvane(best, *cards[i], GetLeadingSuit(), trumpSuit);
    }
    return best;
}

int CorvaneBotTrickRecord::GetPlayerIndexTakingTrick(int trumpSuit, bool someoneGoingAlone) const {
    auto card = GetCardTakingTrick(trumpSuit, someoneGoingAlone);
    return card ? GetPlayerIndexForCard(*card) : -1;
}

bool CorvaneBotTrickRecord::WouldNewCardTakeTrick(const CorvaneCard& card, int trumpSuit,
                                                  bool someoneGoingAlone) const {
    auto taking = GetCardTakingTrick(trumpSuit, someoneGoingAlone);
    // Any card takes an empty trick.
    if (!taking) return true;
    // The comparison returns a reference to one of its two arguments, so the address tells which
    // one won.
    return &CompareTrickCardsCorvane(*taking, card, GetLeadingSuit(), trumpSuit) == &card;
}

void CorvaneBotTrickRecord::SetTrickCards(const CorvaneCardList& list) {
    // A list that is too long is refused before any slot changes.
    if (list.Count() > 4) {
        CorvaneUtil::LogError("SetTrickCards() called with a list of length " + std::to_string(list.Count()));
        return;
    }
    // Slots beyond the end of a shorter list keep their cards, so call Reset first when starting a
    // new trick.
    for (int i = 0; i < list.Count(); ++i) cards[static_cast<size_t>(i)] = list[i];
}

void CorvaneBotTrickRecord::AddNewCard(const CorvaneCard& card) {
    for (auto& slot : cards) {
        if (!slot) {
            slot = card;
            return;
        }
    }
    // Reached only when the four slots are full; the extra card is dropped.
    CorvaneUtil::LogError("Attempting to add a new trick card after 4 cards played");
}

// Notes which players have shown they lack the led suit. If suit 2 is led and slot 1 holds suit 3,
// the player in that turn gets 2 in their set. Entries are only added, so the sets build up over
// the tricks and the caller clears them for a new deal.
void CorvaneBotTrickRecord::UpdatePlayersInvalidSuits(std::array<std::set<int>, 4>& sets) const {
    int lead = GetLeadingSuit();
    // Slot 0 is the lead itself and cannot fail to follow.
    for (size_t i = 1; i < 4; ++i) {
        if (!cards[i]) break;
        if (cards[i]->suit != lead)
            sets[static_cast<size_t>(GetPlayerIndexForTurnIndex(static_cast<int>(i)))].insert(lead);
    }
}
