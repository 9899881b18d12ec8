#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/TavoDealDataAsset.h"
#include "game/logic/CorvanePlayer.h"
#include "game/rules/cards/CorvaneCard.h"

class CorvaneBotDefinition;
class CorvaneBotRules;
class CorvaneCardList;

/// A hand-made deal for the tutorial and the first leagues games: the four hands, the kitty, the
/// dealer and what each computer seat is scripted to bid, discard, lead and play.
class CorvaneDealDataAsset : public TavoDealDataAsset {
    CORVANE_OBJECT(CorvaneDealDataAsset, TavoDealDataAsset)
  public:
    PlayerPosition dealer = PlayerPosition::Bottom;
    std::string playerHand;
    int playerSuggestedBid = -1;
    std::string leftBotHand;
    bool leftBotForcedOrderUp = false;
    int leftBotForcedSelectTrump = -1;
    std::string leftBotDiscard;
    std::string leftBotLeadCardPriority;
    std::string leftBotScriptedPlays;
    Shared<CorvaneBotDefinition> leftBotDefinition;
    std::string topBotHand;
    bool topBotForcedOrderUp = false;
    int topBotForcedSelectTrump = -1;
    std::string topBotDiscard;
    std::string topBotLeadCardPriority;
    std::string topBotScriptedPlays;
    Shared<CorvaneBotDefinition> topBotDefinition;
    std::string rightBotHand;
    bool rightBotForcedOrderUp = false;
    int rightBotForcedSelectTrump = -1;
    std::string rightBotDiscard;
    std::string rightBotLeadCardPriority;
    std::string rightBotScriptedPlays;
    Shared<CorvaneBotDefinition> rightBotDefinition;
    std::string kitty;
    KivoCard::Suit upcardSuit = KivoCard::Suit::None;
    std::string debugName;
    std::string debugDescription;

    PlayerPosition GetDealer() const { return dealer; }
    /// The order in authoring form, as the round deals it.
    std::string GetDealOrder() const;
    std::string GetEncodedStringForDeal() const override;
    std::vector<Shared<TavoIBotDefinition>> GetOrderedBotDefinitions() const override;
    /// The seat's scripted suit for this bidding round; below 0 lets the seat decide.
    int GetBidForPlayer(PlayerPosition position, bool isOrderUp) const;
    CorvaneCardSlot GetDiscardForPlayer(PlayerPosition position) const;
    static KivoDealBase::CardRankSuit GetCardFromFriendlyRankSuit(const std::string& text);
    CorvaneCardSlot GetLeadCardForPlayer(PlayerPosition position, const CorvaneCardList& playableCards) const;
    std::optional<std::vector<KivoDealBase::CardRankSuit>> GetScriptedPlaysForPlayer(PlayerPosition position) const;
    /// Left, top and right: a rules bot for each seat that has a definition, else null.
    std::array<Shared<CorvaneBotRules>, 3> GetTutorialBots() const;
    /// Left, top and right definitions (null where none).
    std::array<Shared<CorvaneBotDefinition>, 3> GetSeatBotDefinitions() const;

  private:
    struct Seat {
        const std::string* hand;
        bool forcedOrderUp;
        int forcedSelectTrump;
        const std::string* discard;
        const std::string* leadCardPriority;
        const std::string* scriptedPlays;
    };
    std::optional<Seat> SeatAt(PlayerPosition position) const;
    // The seats' definitions, left, top and right, gathered at the first ask.
    mutable std::vector<Shared<TavoIBotDefinition>> orderedBotDefinitions;
};
