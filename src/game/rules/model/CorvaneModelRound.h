#pragma once
#include <set>
#include <vector>
#include "engine/base/EnumNames.h"

#include "cardtable/model/TavoBaseModelRound.h"
#include "game/rules/model/CorvaneModelActions.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "game/rules/model/CorvaneModelPhase.h"
#include "game/rules/model/CorvaneModelPlayer.h"
#include "game/rules/model/CorvaneModelRoundResult.h"
#include "game/rules/model/CorvaneModelTrickRecord.h"

class CorvaneModelGame;

enum class CorvaneModelRoundState { Dealing = 0, Bidding = 1, Discard = 2, TrickTaking = 3, Finished = 4 };
ENUM_NAMES(CorvaneModelRoundState, Dealing, Bidding, Discard, TrickTaking, Finished)

/// One deal of Corvane: the deal, two bidding rounds, the dealer's discard, five tricks and the
/// scored result. A pure function of its round input and its inputs, so replaying them rebuilds it.
class CorvaneModelRound : public TavoCardModelRound<CorvaneModelRound, CorvaneModelGameInput, CorvaneModelRoundInput,
                                                    CorvaneModelRules, CorvaneModelPlayer, CorvaneModelPhase,
                                                    CorvaneModelInput, CorvaneModelRoundResult, CorvaneCardList> {
  public:
    CorvaneModelGame* game = nullptr;
    Shared<CorvaneModelStackKitty> kitty;
    std::vector<Shared<CorvaneModelStackHand>> hands;
    std::vector<Shared<CorvaneModelStackTrick>> tricks;
    std::vector<Shared<CorvaneModelStack>> collects;
    std::vector<Shared<CorvaneModelStackDiscard>> discards;
    /// The trick being played, or the last finished one until the next starts.
    Shared<CorvaneModelTrickRecord> currentTrick;
    std::vector<Shared<CorvaneModelTrickRecord>> trickHistory;
    CorvaneCardSlot upcard;
    int currentTrumpSuit = 0;
    int playerIndexThatCalledTrump = 0;
    /// Counted from the dealer's left, 1 to 3; the dealer is 4.
    int seatThatCalledTrump = -1;
    /// 0 when trump was named in bidding round one, 1 in round two.
    int trumpEstablishedRound = -1;
    bool trumpHasBeenLeadSuit = false;
    int gamesCompletedAtRoundStart = 0;
    std::set<int> seatsThatPassedOnUpCard;
    CorvaneModelRoundState state = CorvaneModelRoundState::Dealing;
    std::vector<CorvaneCardList> cachedPlayerHands;
    int cachedSuggestedPlayerBid = -1;

    CorvaneModelRound() = default;

    void Init(TavoIModelGame* owner, int roundSeed) override;
    void PopulatePhases() override;
    Action DetermineNextAction() override;
    Action MakeCustomAction(std::type_index kind) override;
    Action AddAction(Action action) override;
    void DealCards(const Shared<TavoICardModelCardList>& deck) override;
    CorvaneCardList GetAllPlayableCards() const override;
    void ResetPlayableCards() override;

    // --- queries ---
    int GetCurrentNumberOfBids() const { return GetNumberOfOccurrences<CorvaneModelActionMoveBid>(); }
    bool IsInOrderUpPhase() const { return GetCurrentNumberOfBids() < 4; }
    bool HasCompletedAllBids() const { return GetCurrentNumberOfBids() > 3; }
    int GetCurrentNumberOfPlayCardMoves() const { return GetNumberOfOccurrences<CorvaneModelActionMovePlayCard>(); }
    CorvaneModelStackHand* GetActiveHand() const;
    CorvaneModelStackTrick* GetActiveTrickStack() const;
    CorvaneCardSlot GetLeadingCard() const;
    int GetLeadingPlayerIndex() const { return currentTrick ? currentTrick->leadPlayerIndex : -1; }
    int GetTrickIndex() const { return static_cast<int>(trickHistory.size()); }
    bool HaveAllTricksBeenPlayedThisRound() const { return GetTrickIndex() > 4; }
    int GetNumTricksTakenByPlayerIndex(int player) const;
    CorvaneModelStackKitty* GetKittyStack() const { return kitty.get(); }
    CorvaneCardSlot GetUpcard() const;
    void SetUpcard(const CorvaneCardSlot& card) { upcard = card; }
    bool someoneIsGoingAlone() const;
    bool IsTrumpSuitEstablished() const { return currentTrumpSuit >= 1 && currentTrumpSuit <= 4; }
    int GetDealerIndex() const;

    // --- changes made by the phases and the controller ---
    void SetTrumpSuit(int suit);
    void ResetTrumpSuit() { currentTrumpSuit = 0; }
    void SetTrumpHasBeenLeadSuit(bool flag) { trumpHasBeenLeadSuit = flag; }
    /// Whether a trick of the round so far (the current one included) was led with trump; a
    /// replayed round takes its flag from this.
    bool WasTrumpLedInAnyTrick() const;
    void SeatPassOnUpCard(int seat) { seatsThatPassedOnUpCard.insert(seat); }
    void SetRoundState(CorvaneModelRoundState newState) { state = newState; }
    void SwitchToPhaseMatchingType(std::type_index type) { SwitchPhase(PhaseIndexOf(type)); }
    Action AddSimulationAction(Action action) { return AddAction(std::move(action)); }
    /// Records the empty play of a seat that sits out.
    void PopulateDataForSkipTurn(int player);
    Action IncrementPlayerTurnCorvane();

    // --- hand statistics on the hands as dealt ---
    int GetTotalHighCardsInHandForPlayer(int player) const;
    int GetTotalCardsInHandForPlayerBySuit(int player, int suit) const;
    int GetTotalUnbalancedSuitsInHandForPlayer(int player) const;
    int GetNumberSpecificCardInAppUserHandAfterSwap(const CorvaneCard& card) const;

    CorvaneModelPlayer& PlayerAt(int index) const;
    /// The deep copy for the bots: every stack, trick and action is the copy's own, and the copy
    /// belongs to `owner`, whose players are bound to the copied stacks.
    void CloneFrom(const CorvaneModelRound& source, CorvaneModelGame* owner);

  private:
    Action StartFirstTrick();
    Action CloseTrick();
};
