#pragma once

/// What the card-game features ask of the game's logic about the game in play. The game manager's
/// `GetGameLogic<TavoIGameLogic>()` reaches it; a game that keeps no score across rounds has none.
class TavoIGameLogic {
  public:
    virtual ~TavoIGameLogic() = default;
    /// The current game has ended: a partnership reached the target, or the game was forfeited.
    virtual bool IsGameCompleted() const = 0;
    /// Deals the next round of the current game, which has not ended.
    virtual void DealNextRound() = 0;
    /// Starts a new game, after whatever a new game asks of the user first.
    virtual void DealNewGame() = 0;
};
