#pragma once
#include <functional>

/// Class-wide state registers how to reset itself, so that one process can start the app many
/// times (tests, the driver's restart). Register from a static initialiser:
///     static StaticReset::Registration reset{[] { instance_ = nullptr; }};
class StaticReset {
  public:
    static void Register(std::function<void()> reset);
    /// Runs every registered reset, in registration order. A reset that throws is logged and the rest still run.
    static void RunAll();

    struct Registration {
        explicit Registration(std::function<void()> reset) { StaticReset::Register(std::move(reset)); }
    };
};
