#pragma once

/// Marks an object that owns one part of the game's state.
class KivoIManager {
  public:
    virtual ~KivoIManager() = default;
};
