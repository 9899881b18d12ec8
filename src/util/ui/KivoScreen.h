#pragma once

/// The screen's current size in pixels.
class KivoScreen {
  public:
    static int width();
    static int height();
};
