#pragma once

/// Marks an object of which the game keeps at most one.
class KivoISingleton {
  public:
    virtual ~KivoISingleton() = default;
};
