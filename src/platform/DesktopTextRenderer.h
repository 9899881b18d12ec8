#pragma once
#include <string>
#include <vector>

#include "engine/base/Math.h"

/// The desktop's stand-in for the device's native text plug-in: it draws strings with the app's
/// own fonts into one bitmap, asking the caller's proxy to pack the rectangles, and answers
/// through the same proxy, as the device's plug-in does.
class DesktopTextRenderer {
  public:
    static constexpr const char* CLASS_NAME = "com.quenby.kivonativeandroidutils.KivoTextRenderer";

    /// Registers the plug-in class with the bridge.
    static void Register();

    /// One string drawn on its own: ARGB pixels, rows from the top down.
    struct Bitmap {
        int width = 0, height = 0;
        std::vector<int32_t> argb;
    };
    static Bitmap Draw(const std::string& text, float fontSize, float maxWidth, uint32_t argb);
};
