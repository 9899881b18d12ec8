#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "cardtable/cards/KivoCard.h"
#include "core/app/KivoISaveable.h"
#include "core/app/KivoIUpdatable.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

class KivoCardLoader;
class KivoCardFaceDefinition;
class KivoCardBackDefinition;
class KivoCardShadowDefinition;

/// The table's card objects, made once and reused for every deal.
class KivoDeck : public Behaviour, public KivoIUpdatable, public KivoISaveable {
    CORVANE_OBJECT(KivoDeck, Behaviour)
  public:
    /// A suit array; the deck compares it by identity, so handing the same array again is free.
    using SuitArray = std::shared_ptr<const std::vector<KivoCard::Suit>>;

    static constexpr int NUM_CARDS_IN_STANDARD_DECK = 52;

    /// Not owned: the game manager owns the loader.
    KivoCardLoader* cardLoader = nullptr;
    std::vector<Ref<KivoCard>> myCards;
    std::vector<Ref<KivoCard>> myInitializingCardMapping;
    SuitArray configuredSuits;

    void DoUpdate(KivoTimeVals timeVals) override;
    void DoFirstUpdate() override;
    void SaveMyData(KivoIStorageWriter&) override {}
    void LoadMyData(KivoIStorageReader&) override {}
    virtual void RebuildDeck(const SuitArray& suits, const std::vector<KivoCard::Rank>& ranks);
    virtual KivoCard* CreateCard(KivoCard::Rank rank, KivoCard::Suit suit);

    void Init(KivoCardLoader* loader) { cardLoader = loader; }
    void RebuildDeck(const SuitArray& suits);
    void RepurposeCardsInTheDeckToNewSuits(const SuitArray& suits);
    void RepurposeCardsInTheDeckToNewSuits(const SuitArray& suits, const std::vector<KivoCard::Rank>& ranks);
    /// Destroys every card object and forgets them and the suit array, so the next rebuild makes
    /// new cards.
    void DestroyAllCards();
    KivoCard* GetCard(KivoCard::Rank rank, KivoCard::Suit suit) const;
    /// 52 entries, Spades to Hearts, each Ace to King; a place no card can fill is null (logged).
    std::vector<KivoCard*> GetModelDeck();
    static int GetCardIndexForStandardDeck(KivoCard::Rank rank, KivoCard::Suit suit) {
        return (int(suit) - 1) * 13 + (int(rank) - 1);
    }
    void ResetInitializingCardMapping();
    KivoCard* GetCardFromInitializingCardMapping(KivoCard::Rank rank, KivoCard::Suit suit);
    KivoCard* GetCardFromInitializingCardMappingByRank(KivoCard::Rank rank);
    KivoCard* GetCardFromInitializingCardMappingWithSameSuitColor(KivoCard::Suit suit, KivoCard::Rank rank);
    void ChangeCardFace(KivoCardFaceDefinition* face, float widthHeightRatio, float height);
    void ChangeCardBack(KivoCardBackDefinition* back, float widthHeightRatio, float height);
    void ChangeCardShadow(KivoCardShadowDefinition* shadow, float widthHeightRatio, float height);
    void SetCardsVisiblity(bool visible);
    void ReorderCardsInHierarchy();

  private:
    KivoCard* TakeFromMapping(const std::function<bool(const KivoCard&)>& match);
};
