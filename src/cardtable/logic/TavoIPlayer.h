#pragma once

/// A seat's player as the table knows it.
class TavoIPlayer {
  public:
    virtual ~TavoIPlayer() = default;
    virtual int GetPlayerIndex() const = 0;
};
