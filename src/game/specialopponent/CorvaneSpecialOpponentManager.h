#pragma once
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"

/// The game's special opponent: it sits at seat 1, one of the user's two opponents, and is beaten
/// when the user's partnership ends the game ahead.
class CorvaneSpecialOpponentManager : public TavoSpecialOpponentManager {
  public:
    static constexpr int SPECIAL_OPPONENT_SEAT = 1;

    using TavoSpecialOpponentManager::TavoSpecialOpponentManager;

    int GetSpecialOpponentIndexInMatch() const override { return SPECIAL_OPPONENT_SEAT; }
    bool DidPlayerDefeatSpecialOpponent() const override;
    /// Opponents exist from 15 February 2024.
    DateTime GetDateOfFirstGlobalAvailability() const override { return DateTime(2024, 2, 15); }
};
