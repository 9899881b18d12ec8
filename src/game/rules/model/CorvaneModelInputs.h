#pragma once
#include <string>
#include <vector>

#include "cardtable/model/TavoBaseModelInputs.h"
#include "game/rules/model/CorvaneCardList.h"
#include "game/rules/model/CorvaneModelTeam.h"

/// The one rule that varies: the total a partnership must reach to win.
class CorvaneModelRules : public TavoIModelRules {
  public:
    int scoreRequirement = 10;

    bool IsValid() const override { return true; }
    Shared<TavoIModelRules> Copy() const override { return MakeShared<CorvaneModelRules>(*this); }
    static Shared<CorvaneModelRules> DefaultOnline() { return MakeShared<CorvaneModelRules>(); }
};

/// What starts a game: the rules, the partnerships' scores so far and who receives the first packet.
class CorvaneModelGameInput : public TavoCardModelGameInput {
  public:
    std::vector<Shared<CorvaneModelTeamScore>> teamScores;
    /// True deals the first packet to player 0 whoever deals; false to the player after the dealer.
    bool alwaysStartDealAtFirstPlayer = false;

    static Shared<CorvaneModelGameInput> Default(Shared<CorvaneModelRules> rules = nullptr);
    void PopulateWithData(const TavoIModelGameInput& data) override;
};

/// What starts a round: the deal's seed and 24-card order, the dealer and the round's ordinal.
class CorvaneModelRoundInput : public TavoCardModelRoundInput {
  public:
    /// The deck as the game's own list (the base keeps it behind the generic interface).
    const CorvaneCardList* cardDeck() const { return dynamic_cast<const CorvaneCardList*>(deck.get()); }
};

/// One move offered to the model: a bid (code 2, value 0 or a suit, extra 1 to go alone) or a
/// card from a hand to a trick or discard spot (button fields -1).
class CorvaneModelInput : public TavoIModelInput {
  public:
    CorvaneCardSlot inputCard;
    int fromStackIdx = 0;
    int toStackIdx = 0;
    int inputButtonCode = -1;
    int inputButtonValue = -1;
    int inputButtonExtra = -1;

    static Shared<CorvaneModelInput> MakeBid(int value, bool goingAlone);
    static Shared<CorvaneModelInput> MakeCard(const CorvaneCard& card, int fromStack, int toStack);

    bool IsBid() const { return inputButtonCode == 2; }
    bool IsGoingAlone() const { return inputButtonCode == 2 && inputButtonExtra == 1; }
    bool IsCardPlay() const { return inputButtonCode != 2 && inputCard.has_value(); }
    std::string GetReadableInputCode() const override;
    std::string GetString() const;
    std::string ToString() const override;
    bool EqualsValue(const TavoIModelInput* other) const override;
    void PopulateWithData(const TavoIModelInput& other) override;
};
