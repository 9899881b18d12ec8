#pragma once
#include <string>

/// What the game and the driver both read from their command lines.
namespace LaunchOptions {
/// "WxH" with both sides in a size a window can have; false (sizes untouched) otherwise.
bool ParseWindowSize(const std::string& text, int& width, int& height);
/// `given` when set; else the folder `relative` found beside or above the executable that holds
/// `marker`, which tells the sources from the baked copy; else, for an installed game, `installed`
/// under the prefix above the executable's folder (bin/corvane finds share/corvane/...); else
/// `relative` itself. A bare `exe` (the game started from the PATH) is the running executable.
std::string FindFolder(const std::string& given, const char* exe, const std::string& relative, const char* marker,
                       const char* installed = nullptr);
}  // namespace LaunchOptions
