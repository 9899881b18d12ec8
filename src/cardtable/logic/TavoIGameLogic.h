#pragma once

/// What the card-game features ask of the game's logic about the game in play. The game manager's
/// `GetGameLogic<TavoIGameLogic>()` reaches it; a game that keeps no score across rounds has none.
class TavoIGameLogic {
  public:
    virtual ~TavoIGameLogic() = default;
    /// The current game has ended: a partnership reached the target, or the game was forfeited.
    virtual bool IsGameCompleted() const = 0;
};
