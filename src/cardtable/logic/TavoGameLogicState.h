/*
 * Holds the deal behind the play state's deal accessors, along with the league values that outlast
 * a single deal of a game.
 */
#pragma once
#include <string_view>

#include "cardtable/logic/KivoGameLogicState.h"

class TavoLeaguesRulesetDefinition;

/// The card-game layer's play state: adds the league rematch flag and the active league ruleset.
class TavoGameLogicState : public KivoGameLogicState {
  public:
    static constexpr std::string_view IS_GAME_REMATCH_KEY = "IsGameRematch";
    static constexpr std::string_view GAME_ACTIVE_RULESET_ID_KEY = "GameActiveRulesetID";

    Shared<KivoDealBase> _currDealBase;
    bool isCurrentGameRematch = false;
    // Null means no ruleset; PrepareForNewDeal picks one while this is null.
    Shared<TavoLeaguesRulesetDefinition> activeRuleset;

    Shared<KivoDealBase> currDealBase() const override { return _currDealBase; }
    KivoDealBase* currDealBaseLent() const override { return _currDealBase.get(); }
    void setCurrDealBase(Shared<KivoDealBase> deal) override { _currDealBase = std::move(deal); }
    void PrepareForNewDeal(Shared<KivoDealBase> deal, bool isReplay) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;

    // Leaves deal, counters and stacks alone. Call it between games: between deals it would let
    // the ruleset be picked anew mid-game.
    void ResetForNewGame();
};
