#pragma once

/// Switches for the engine's own services, set before the first scene loads.
class KivoEngineServicesUtils {
  public:
    /// Our engine runs no analytics or performance-reporting service of its own, so there is
    /// nothing to switch off.
    static void DisableEngineAnalytics() {}
};
