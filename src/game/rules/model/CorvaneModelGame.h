#pragma once
#include <vector>

#include "cardtable/model/TavoBaseModelGame.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneModelTeam.h"

class CorvaneIModelController;

/// One game of Corvane: two partnerships with their scores (kept in the game input), four
/// players, the rules and the current round.
class CorvaneModelGame : public TavoCardModelGame<CorvaneModelGameInput, CorvaneModelRoundInput, CorvaneModelRules,
                                                  CorvaneModelPlayer, CorvaneModelRound, CorvaneModelPhase,
                                                  CorvaneModelInput, CorvaneModelRoundResult, CorvaneCardList> {
  public:
    std::vector<Shared<CorvaneModelTeam>> teams;
    Shared<CorvaneModelTeamScore> emptyTeamScore;

    CorvaneModelGame();
    CorvaneModelGame(const CorvaneModelGame&) = delete;
    CorvaneModelGame& operator=(const CorvaneModelGame&) = delete;

    CorvaneIModelController* controller() const { return controller_; }
    void SetController(CorvaneIModelController* c) { controller_ = c; }

    void LoadGame(const Shared<TavoIModelGameInput>& gameInput) override;
    /// After the replay the round's trump-led flag is restored from its tricks, and a discard view
    /// that the replay kept back is offered once, when the discard is still awaited.
    void LoadRoundWithInput(const Shared<TavoIModelRoundInput>& roundInput,
                            const TavoIModelInputList& moveInputs) override;
    void OnRoundWillStart(const CorvaneModelRoundInput& roundInput) override;
    void ApplyRoundResult(TavoIModelRoundResult& result) override;
    bool HasGameBeenWon() const override;
    bool AreCurrentScoresForPlayerEqual(int playerIndex, int otherGamePlayerIndex,
                                        const TavoIModelGame* otherGame) const override;

    Shared<CorvaneModelTeamScore> GetTeamScore(int team) const;
    bool HasGameBeenWonBySpecificTeam(int team) const;
    bool WasGameACloseLoss() const;
    Shared<CorvaneModelTeam> GetTeamOfPlayer(const CorvaneModelPlayer* player) const;
    Shared<CorvaneModelTeam> GetTeamOfType(TeamType type) const;
    bool IsBiddingPhase() const;
    int GetLeadingCorvaneMovesForPartnerInCurrentRound() const;
    int GetCombinedLeadingCorvaneMovesForOpponentsInCurrentRound() const;
    const Shared<CorvaneModelPlayer>& PlayerAt(int index) const { return players().At(index); }
    template <class T>
    static Shared<T> MakeAction() {
        return MakeShared<T>();
    }

    /// Fills this newly made game with a deep copy of `source` (for the bots' look-ahead).
    void CloneFrom(const CorvaneModelGame& source);

  private:
    CorvaneIModelController* controller_ = nullptr;
};
