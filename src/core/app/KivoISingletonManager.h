#pragma once

/// Marks a manager that lives once in the scene and is reached through its accessor.
class KivoISingletonManager {
  public:
    virtual ~KivoISingletonManager() = default;
};
