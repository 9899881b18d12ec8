/*
 * Builds the table's cards from a list of suits and ranks, relabels them in place for another
 * list, and hands them out as a 52-place model. RebuildDeck fills myCards through CreateCard,
 * while the repurposing path keeps the same card objects and changes their rank, suit, name and
 * front image. Both record the suit array in configuredSuits and return early when the same array
 * object comes again. GetModelDeck works on a scratch copy, myInitializingCardMapping, from which
 * each card taken is removed. Image changes go through cardLoader and are skipped while it is
 * null.
 */
#include "cardtable/deals/KivoDeck.h"

#include "cardtable/cards/KivoCardLoader.h"
#include "cardtable/cards/KivoResourceDefinition.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/Format.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"

using Rank = KivoCard::Rank;
using Suit = KivoCard::Suit;

REFLECT(KivoDeck) { r.Field("myCards", &KivoDeck::myCards); }

namespace {
std::string CardName(Rank rank, Suit suit) { return Format("Card_{0}_Of_{1}", rank, suit); }
// Built once on first use and then shared, so the returned reference stays valid for callers.
const std::vector<Rank>& AllRanks() {
    static const std::vector<Rank> ranks(KivoCard::allRanks.begin(), KivoCard::allRanks.end());
    return ranks;
}
}  // namespace

void KivoDeck::DoFirstUpdate() {
    for (auto& card : myCards)
        if (card) card->DoFirstUpdate();
}

void KivoDeck::DoUpdate(KivoTimeVals timeVals) {
    for (auto& card : myCards)
        if (card) card->DoUpdate(timeVals);
}

void KivoDeck::RebuildDeck(const SuitArray& suits) { RebuildDeck(suits, AllRanks()); }

void KivoDeck::RebuildDeck(const SuitArray& suits, const std::vector<Rank>& ranks) {
    // The same array object means the same deck: nothing to build.
    if (suits == configuredSuits) return;
    myCards.clear();
    // Cards are added suit by suit, so suit position s and rank position r land at s *
    // ranks.size() + r: with 13 ranks, the third rank of the second suit is at index 15. A null
    // from an overriding CreateCard is left out, which moves later cards forward.
    if (suits)
        for (Suit suit : *suits)
            for (Rank rank : ranks)
                if (KivoCard* card = CreateCard(rank, suit)) myCards.emplace_back(card);
    configuredSuits = suits;
}

KivoCard* KivoDeck::CreateCard(Rank rank, Suit suit) {
    Node* cardNode = Node::Create(CardName(rank, suit), nullptr);
    auto* card = cardNode->AddComponent<KivoCard>();
    cardNode->SetParent(&node(), false);
    // Rank and suit are set before the loader is handed the card, so it receives one whose
    // identity is already in place.
    card->Init(rank, suit);
    if (cardLoader) cardLoader->CreateCard(*card);
    return card;
}

void KivoDeck::RepurposeCardsInTheDeckToNewSuits(const SuitArray& suits) {
    RepurposeCardsInTheDeckToNewSuits(suits, AllRanks());
}

void KivoDeck::RepurposeCardsInTheDeckToNewSuits(const SuitArray& suits, const std::vector<Rank>& ranks) {
    if (suits == configuredSuits) return;
    // An empty deck is reported and left alone, and configuredSuits keeps its old value, so a
    // repeated call is not mistaken for one already done.
    if (myCards.empty()) {
        KivoLogger::LogError("CRITICAL ERROR - RepurposeCardsInTheDeckToNewSuit called without any cards in the deck.");
        return;
    }
    KivoCardFaceDefinition* face = nullptr;
    if (auto manager = KivoGameManagerBase::instance())
        if (KivoGameLogic* logic = manager->gameLogicBase()) face = logic->CurrentCardFace().get();
    // k runs on across suits, giving the same suit-by-rank order as RebuildDeck. Cards beyond the
    // last place keep their old rank and suit: one suit of 13 ranks on a 52-card deck relabels
    // indices 0 to 12 only.
    size_t k = 0;
    if (suits)
        for (Suit suit : *suits)
            for (Rank rank : ranks) {
                // The deck must hold a card for every relabelled place; a shorter deck is a fault.
                if (k >= myCards.size())
                    throw InvalidOperationException("The deck holds fewer cards than the suits and ranks to relabel");
                KivoCard& card = *myCards[k++];
                card.SetRankAndSuit(rank, suit);
                card.node().setName(CardName(rank, suit));
                if (cardLoader) cardLoader->SetCardImage(card, KivoCard::Side::Front, face);
            }
    // Recorded only after the loops finish: a throw above leaves the earlier cards relabelled but
    // the old array on record.
    configuredSuits = suits;
}

void KivoDeck::DestroyAllCards() {
    // The nodes go first, because clearing the list would drop the references needed to find them.
    for (auto& card : myCards)
        if (card) Destroy(&card->node());
    myCards.clear();
    myInitializingCardMapping.clear();
    configuredSuits.reset();
}

// Searches in deck order, so with duplicates the first match is returned each time.
KivoCard* KivoDeck::GetCard(Rank rank, Suit suit) const {
    for (auto& card : myCards)
        if (card && card->Equals(rank, suit)) return card.get();
    return nullptr;
}

// Fills each place with the exact card, else the same rank in the other suit of that colour, else
// the first card left of that rank. A card is used once, so thirteen cards with one of each rank
// fill places 0 to 12 whatever their suits, and the other 39 stay null.
std::vector<KivoCard*> KivoDeck::GetModelDeck() {
    ResetInitializingCardMapping();
    std::vector<KivoCard*> model(NUM_CARDS_IN_STANDARD_DECK, nullptr);
    for (int i = 0; i < NUM_CARDS_IN_STANDARD_DECK; ++i) {
        // Rank and Suit count from 1: i = 27 gives rank 27 % 13 + 1 = 2 and suit 27 / 13 + 1 = 3,
        // the inverse of GetCardIndexForStandardDeck.
        const Rank rank = Rank(i % 13 + 1);
        const Suit suit = Suit(i / 13 + 1);
        KivoCard* card = GetCardFromInitializingCardMapping(rank, suit);
        if (!card) card = GetCardFromInitializingCardMappingWithSameSuitColor(suit, rank);
        if (!card) card = GetCardFromInitializingCardMappingByRank(rank);
        if (!card) KivoLogger::LogErrorFormat("Deck does not contain a card of {0} rank.", rank);
        model[i] = card;
    }
    return model;
}

// Copies the list, so that taking cards from the mapping leaves myCards whole.
void KivoDeck::ResetInitializingCardMapping() { myInitializingCardMapping = myCards; }

KivoCard* KivoDeck::TakeFromMapping(const std::function<bool(const KivoCard&)>& match) {
    for (auto it = myInitializingCardMapping.begin(); it != myInitializingCardMapping.end(); ++it) {
        if (*it && match(**it)) {
            // The pointer is read before the erase, which invalidates the iterator.
            KivoCard* card = it->get();
            myInitializingCardMapping.erase(it);
            return card;
        }
    }
    return nullptr;
}

KivoCard* KivoDeck::GetCardFromInitializingCardMapping(Rank rank, Suit suit) {
    return TakeFromMapping([&](const KivoCard& c) { return c.Equals(rank, suit); });
}

KivoCard* KivoDeck::GetCardFromInitializingCardMappingByRank(Rank rank) {
    return TakeFromMapping([&](const KivoCard& c) { return c.rank == rank; });
}

KivoCard* KivoDeck::GetCardFromInitializingCardMappingWithSameSuitColor(Suit suit, Rank rank) {
    Suit other;
    switch (suit) {
        case Suit::Spades:
            other = Suit::Clubs;
            break;
        case Suit::Clubs:
            other = Suit::Spades;
            break;
        case Suit::Diamonds:
            other = Suit::Hearts;
            break;
        case Suit::Hearts:
            other = Suit::Diamonds;
            break;
        default:
            // A value outside the four suits has no partner of its colour; null sends GetModelDeck
            // on to its search by rank.
            return nullptr;
    }
    return GetCardFromInitializingCardMapping(rank, other);
}

void KivoDeck::ChangeCardFace(KivoCardFaceDefinition* face, float widthHeightRatio, float height) {
    if (!cardLoader) return;
    for (auto& card : myCards)
        if (card) cardLoader->SetCardImage(*card, KivoCard::Side::Front, face, widthHeightRatio, height);
}

void KivoDeck::ChangeCardBack(KivoCardBackDefinition* back, float widthHeightRatio, float height) {
    if (!cardLoader) return;
    for (auto& card : myCards)
        if (card) cardLoader->SetCardImage(*card, KivoCard::Side::Back, back, widthHeightRatio, height);
}

void KivoDeck::ChangeCardShadow(KivoCardShadowDefinition* shadow, float widthHeightRatio, float height) {
    // The shadow takes one call to the loader, not one per card as the face and back do.
    if (cardLoader) cardLoader->UpdateShadowMesh(shadow, widthHeightRatio, height);
}

void KivoDeck::SetCardsVisiblity(bool visible) {
    for (auto& card : myCards)
        if (card) card->SetVisibility(visible, true);
}

void KivoDeck::ReorderCardsInHierarchy() {
    // Moving each card to the end in turn leaves cards under one parent in myCards order, after
    // their other siblings.
    for (auto& card : myCards)
        if (card) card->node().SetAsLastSibling();
}
