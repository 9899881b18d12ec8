#pragma once
#include "cardtable/model/TavoIModel.h"

/// What starts a game: whose seat this device plays, the rules, and how far scoring has got.
class TavoBaseModelGameInput : public TavoIModelGameInput {
  public:
    int appUserIndex = 0;
    Shared<TavoIModelRules> rules;
    /// Index of the last round whose result reached the game's scores; -1 before any.
    int roundScoredIndex = -1;

    int GetAppUserIndex() const override { return appUserIndex; }
    Shared<TavoIModelRules> GetRules() const override { return rules; }
    void PopulateWithData(const TavoIModelGameInput& data) override;
};

class TavoCardModelGameInput : public TavoBaseModelGameInput {};

/// What starts a round: its seed, its dealer and its ordinal in the game (1 for the first).
class TavoBaseModelRoundInput : public TavoIModelRoundInput {
  public:
    int seed = 0;
    int dealerIndex = 0;
    int numberOfRounds = 0;

    int GetSeed() const override { return seed; }
    int GetDealerIndex() const override { return dealerIndex; }
    int GetNumberOfRounds() const override { return numberOfRounds; }
    void SetDealerIndex(int index) { dealerIndex = index; }
    void SetNumberOfRounds(int n) { numberOfRounds = n; }
    void PopulateWithData(const TavoIModelRoundInput& data) override;
};

/// Adds the deal's card order; PopulateWithData shares the deck object rather than copying it.
class TavoCardModelRoundInput : public TavoBaseModelRoundInput {
  public:
    Shared<TavoICardModelCardList> deck;
    void PopulateWithData(const TavoIModelRoundInput& data) override;
};
