#pragma once
#include "engine/base/DateTime.h"

/// A clock that views read the day from: the server's time in the app, a fixed one in tests.
class KivoITimeProvider {
  public:
    virtual ~KivoITimeProvider() = default;
    virtual DateTime currentTime() const = 0;
};
