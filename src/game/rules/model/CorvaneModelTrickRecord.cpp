/*
 * Keeps up to four plays of one trick in playing order and works out who is winning it. Slot 0
 * belongs to the leader and each later slot to the next seat, so slots and seats convert by simple
 * arithmetic modulo 4. That holds only because a seat that sits out also takes a slot, left empty.
 * Strength comparison underlies the winner, and comparing the winners of successive slots tells
 * which card overtook which.
 */
#include "game/rules/model/CorvaneModelTrickRecord.h"

#include "engine/base/Format.h"
#include "game/rules/model/CorvaneUtil.h"

void CorvaneModelTrickRecord::AddTrickCard(const CorvaneCardSlot& card) {
    // A fifth play is ignored. An empty play still advances the counter, so numCardsInTrick counts
    // turns and not cards.
    if (numCardsInTrick >= 4) return;
    cardsInTrick[static_cast<size_t>(numCardsInTrick++)] = card;
}

void CorvaneModelTrickRecord::RemoveTrickCard() {
    if (numCardsInTrick <= 0) return;
    cardsInTrick[static_cast<size_t>(--numCardsInTrick)].reset();
}

// Plain cards rank 1 to 6 and trumps 7 to 13, for ranks from 9 up. In trump, 9 gives 7, 10 gives
// 8, 12 gives 9 and 13 gives 10, followed by the ace at 11, the left bower at 12 and the trump
// jack at 13. Subtracting 3 above 11 closes the gap left by the jack.
int CorvaneModelTrickRecord::GetRankValue(int rank, int suit, int trumpSuit) {
    int leftSuit = CorvaneUtil::GetLeftBowerSuit(trumpSuit);
    if (suit == trumpSuit) {
        if (rank == CorvaneCard::RANK_ACE) return 11;
        if (rank == CorvaneCard::RANK_JACK) return 13;
        return rank <= 11 ? rank - 2 : rank - 3;
    }
    if (rank == CorvaneCard::RANK_ACE) return 6;
    if (rank == CorvaneCard::RANK_JACK && suit == leftSuit) return 12;
    return rank - 8;
}

// The bonuses put whole groups above one another: trump and the left bower, then the led suit,
// then the rest. With values of 1 and 6, a low card of the led suit scores 51 and beats an
// off-suit ace at 6. The left bower gets the trump bonus but never the led-suit one, even when its
// printed suit was led.
int CorvaneModelTrickRecord::TrickStrength(const CorvaneCard& card, int trumpSuit, int ledSuit) {
    bool left = card.rank == CorvaneCard::RANK_JACK && card.suit == CorvaneUtil::GetLeftBowerSuit(trumpSuit) &&
                card.suit != trumpSuit;
    int strength = GetRankValueCorvane(card, trumpSuit);
    if (card.suit == trumpSuit) strength += 100;
    if (left) strength += 100;
    if (!left && card.suit == ledSuit && ledSuit != trumpSuit) strength += 50;
    return strength;
}

const CorvaneCard& CorvaneModelTrickRecord::CompareTrickCardsCorvane(const CorvaneCard& a, const CorvaneCard& b,
                                                                     int trumpSuit, int ledSuit) {
    // On equal strength the second card is returned. The result refers to one of the arguments,
    // which WouldNewCardTakeTrick relies on.
    return TrickStrength(a, trumpSuit, ledSuit) > TrickStrength(b, trumpSuit, ledSuit) ? a : b;
}

// Here n is how many slots to consider, so a smaller n gives the winner at an earlier point of the
// trick.
CorvaneCardSlot CorvaneModelTrickRecord::GetCardTakingTrick(int n) const {
    int start = 0;
    // If the lone-hand trick has an empty first slot, the second play is the starting card.
    if (!cardsInTrick[0] && someoneGoingAlone_) start = 1;
    if (n < 1 || !cardsInTrick[static_cast<size_t>(start)]) return std::nullopt;
    int lead = GetLeadSuit();
    CorvaneCard best = *cardsInTrick[static_cast<size_t>(start)];
    for (int i = start + 1; i < n && i < 4; ++i) {
        auto& slot = cardsInTrick[static_cast<size_t>(i)];
        if (!slot) continue;
        best = CompareTrickCardsCorvane(best, *slot, trumpSuit_, lead);
    }
    return best;
}

int CorvaneModelTrickRecord::GetPlayerIndexTakingTrick(int n) const {
    if (GetNumberOfNonNullCards() == 0) return -1;
    auto card = GetCardTakingTrick(n);
    int slot = FindIndexOfCard(card);
    return slot < 0 ? -1 : GetPlayerIndexOfCardIndex(slot);
}

// Unlike GetCardTakingTrick, this takes trump from the caller, uses the first card's printed suit
// as the led suit and gives nothing when slot 0 is empty.
CorvaneCardSlot CorvaneModelTrickRecord::GetHighestCard(int trumpSuit) const {
    if (!cardsInTrick[0]) return std::nullopt;
    int lead = cardsInTrick[0]->suit;
    CorvaneCard best = *cardsInTrick[0];
    int bestStrength = TrickStrength(best, trumpSuit, lead);
    for (size_t i = 1; i < 4; ++i) {
        if (!cardsInTrick[i]) continue;
        int s = TrickStrength(*cardsInTrick[i], trumpSuit, lead);
        if (s > bestStrength) {
            best = *cardsInTrick[i];
            bestStrength = s;
        }
    }
    return best;
}

bool CorvaneModelTrickRecord::WouldNewCardTakeTrick(const CorvaneCard& card, int trumpSuit) const {
    auto winner = GetCardTakingTrick(4);
    if (!winner) return true;
    // Comparing addresses tells which argument won. Any card takes a trick that has no winner yet.
    return &CompareTrickCardsCorvane(*winner, card, trumpSuit, GetLeadSuit()) == &card;
}

CorvaneCardSlot CorvaneModelTrickRecord::GetCardTrumpedByCard(const CorvaneCardSlot& card) const {
    int i = FindIndexOfCard(card);
    if (i < 0) {
        CorvaneUtil::LogError("Could not find card in the trick record: " + (card ? card->ToString() : "null"));
        return std::nullopt;
    }
    if (i == 0) return std::nullopt;
    // For a card in slot 2, this compares the winner of slots 0 and 1 with the winner of slots 0
    // to 2. A difference means the card took the lead, and the earlier winner is what it beat,
    // whether or not trump was involved.
    auto before = GetCardTakingTrick(i);
    auto after = GetCardTakingTrick(i + 1);
    if (before && before != after) return before;
    return std::nullopt;
}

CorvaneCardList CorvaneModelTrickRecord::GetAllCardsTrumpedByCard(const CorvaneCard& card) const {
    CorvaneCardList out;
    if (card.suit != trumpSuit_) return out;
    int lead = GetLeadSuit();
    int strength = TrickStrength(card, trumpSuit_, lead);
    for (int i = 0; i < 4; ++i) {
        auto& slot = cardsInTrick[static_cast<size_t>(i)];
        if (!slot || *slot == card) break;
        bool relevant = slot->suit == lead || CorvaneCardList::IsTrumpCard(*slot, trumpSuit_);
        // Only cards that held the lead when played are listed. A led nine, then a ten of that
        // suit, then a trump lists both; a led ten followed by the nine lists only the ten.
        bool wasWinning = GetCardTakingTrick(i + 1) == slot;
        if (relevant && wasWinning && TrickStrength(*slot, trumpSuit_, lead) < strength) out.Add(slot);
    }
    return out;
}

namespace {
// Whether `later`'s card overtook `earlier`'s: it took the lead from exactly that card.
bool Overtook(const CorvaneModelTrickRecord& t, int later, int earlier) {
    auto card = t.GetCardForPlayerIndex(later);
    auto beaten = t.GetCardForPlayerIndex(earlier);
    if (!card || !beaten) return false;
    auto trumped = t.GetCardTrumpedByCard(card);
    return trumped && *trumped == *beaten;
}
}  // namespace

bool CorvaneModelTrickRecord::DidPlayerSavePartner() const {
    // Seats 2, 3 and 0 must play in that order, which happens only when seat 1 or 2 leads. Seat 3
    // has to beat seat 2 and then lose the lead to seat 0, and the last check covers a seat 1 that
    // plays after them.
    if (leadPlayerIndex != 1 && leadPlayerIndex != 2) return false;
    return Overtook(*this, 3, 2) && Overtook(*this, 0, 3) && GetPlayerIndexTakingTrick(4) == 0;
}

bool CorvaneModelTrickRecord::DidPartnerSavePlayer() const {
    // The same pattern for seats 0, 1 and 2, which requires seat 3 or 0 to lead.
    if (leadPlayerIndex != 3 && leadPlayerIndex != 0) return false;
    return Overtook(*this, 1, 0) && Overtook(*this, 2, 1) && GetPlayerIndexTakingTrick(4) == 2;
}

bool CorvaneModelTrickRecord::PlayerUnableToFollowTrump(int trumpSuit, int player) const {
    if (GetLeadSuit() != trumpSuit) return false;
    int slot = GetCardIndexForPlayerIndex(player);
    if (slot < 0) return false;
    auto& card = cardsInTrick[static_cast<size_t>(slot)];
    // An empty slot counts as false here, whereas PlayerUnableToFollowLead answers true for one.
    return card && card->suit != trumpSuit;
}

bool CorvaneModelTrickRecord::PlayerUnableToFollowLead(int suit, int player) const {
    int slot = GetCardIndexForPlayerIndex(player);
    if (slot < 0) return true;
    auto& card = cardsInTrick[static_cast<size_t>(slot)];
    return !card || card->suit != suit;
}

int CorvaneModelTrickRecord::GetCardIndexForPlayerIndex(int player) const {
    if (player < 0 || player > 3 || leadPlayerIndex < 0 || leadPlayerIndex > 3) {
        CorvaneUtil::LogError(
            Format("GetCardIndexForPlayerIndex() has invalid argPlayerIndex({0}) or leadPlayerIndex({1})", player,
                   leadPlayerIndex));
        return -1;
    }
    // Adding 4 keeps the remainder from going negative: with seat 3 leading, seat 1 is (1 - 3 + 4)
    // % 4, slot 2.
    return (player - leadPlayerIndex + 4) % 4;
}

CorvaneCardSlot CorvaneModelTrickRecord::GetCardForPlayerIndex(int player) const {
    int slot = GetCardIndexForPlayerIndex(player);
    if (slot == -1) {
        CorvaneUtil::LogError("GetCardForPlayer() has invalid card index: " + std::to_string(slot));
        return std::nullopt;
    }
    return cardsInTrick[static_cast<size_t>(slot)];
}

int CorvaneModelTrickRecord::GetPlayerIndexOfCardIndex(int cardIndex) const {
    if (numCardsInTrick == 0) return -1;
    if (cardIndex < 0 || cardIndex > 3) {
        CorvaneUtil::LogError("Invalid cardIndex passed into GetPlayerIndexOfCardIndex: " + std::to_string(cardIndex));
        return -1;
    }
    // The reverse step: slot 2 with seat 3 leading is 5 % 4, seat 1.
    return (cardIndex + leadPlayerIndex) % 4;
}

int CorvaneModelTrickRecord::FindIndexOfCard(const CorvaneCardSlot& card) const {
    if (!card) return -1;
    for (int i = 0; i < 4; ++i) {
        auto& slot = cardsInTrick[static_cast<size_t>(i)];
        if (slot && *slot == *card) return i;
    }
    return -1;
}

int CorvaneModelTrickRecord::GetPlayerIndexOfCard(const CorvaneCardSlot& card) const {
    int i = FindIndexOfCard(card);
    return i < 0 ? -1 : GetPlayerIndexOfCardIndex(i);
}

int CorvaneModelTrickRecord::GetPlayerIndexForCard(const CorvaneCardSlot& card) const {
    int i = FindIndexOfCard(card);
    return i < 0 ? -1 : GetPlayerIndexForTurnIndex(i);
}

// Counts up to the first gap. For card, empty, card, card it gives 1, while
// GetNumberOfNonNullCards gives 3 and numCardsInTrick is 4.
int CorvaneModelTrickRecord::GetNumCardsPlayed() const {
    for (int i = 0; i < 4; ++i) {
        if (!cardsInTrick[static_cast<size_t>(i)]) return i;
    }
    return 4;
}

int CorvaneModelTrickRecord::GetNumberOfNonNullCards() const {
    int n = 0;
    for (auto& c : cardsInTrick) n += c ? 1 : 0;
    return n;
}

bool CorvaneModelTrickRecord::HasSuitInTrick(int suit) const {
    for (int i = 0; i < numCardsInTrick && i < 4; ++i) {
        auto& c = cardsInTrick[static_cast<size_t>(i)];
        // Matches the printed suit, so the left bower counts under its own suit and not under
        // trump.
        if (c && c->suit == suit) return true;
    }
    return false;
}

bool CorvaneModelTrickRecord::HasCardInTrick(int rank, int suit) const {
    for (int i = 0; i < numCardsInTrick && i < 4; ++i) {
        auto& c = cardsInTrick[static_cast<size_t>(i)];
        if (c && c->suit == suit && c->rank == rank) return true;
    }
    return false;
}
