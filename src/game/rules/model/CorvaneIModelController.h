#pragma once

class CorvaneModelGame;

/// What the rules model and the bots ask of the game controller: the one way out of the model.
/// The controller that owns a live CorvaneModelGame sets itself with CorvaneModelGame::SetController
/// and outlives the game. The bots' copies of a game have no controller; a model without one takes
/// the answers below from its own state, which is what tests and benchmarks run.
///
/// Calls, in the order a round makes them:
///  1. GetTotalGamesCompleted: once per deal, for the round's record of the user's completed games
///     (without a controller: 0).
///  2. IsHumanPlayer, IsOneTapDiscardOn, ShowAltDiscardView: when the dealer's discard becomes
///     awaited, to offer the user the discard view (never while a round is being replayed; after a
///     replay once, if the discard is still awaited). Without a controller: no view.
///  3. IsTutorialDeal and GetModel: by the bots, for each decision; a tutorial deal turns every
///     percentage chance off, and a bot state without its own copy reads the live model.
/// Who bids, who deals and who plays alone the model reads from its own round, which is the
/// controller's live round.
class CorvaneIModelController {
  public:
    virtual int GetTotalGamesCompleted() const = 0;
    virtual bool IsHumanPlayer(int playerIndex) const = 0;
    virtual bool IsOneTapDiscardOn() const = 0;
    virtual void ShowAltDiscardView() = 0;
    virtual bool IsTutorialDeal() const = 0;
    virtual CorvaneModelGame* GetModel() const = 0;

  protected:
    ~CorvaneIModelController() = default;
};
