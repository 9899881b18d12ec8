/*
 * Reads a window size from text and picks a data folder by trying places around the executable,
 * falling back to the plain relative path.
 */
#include "platform/LaunchOptions.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace LaunchOptions {
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    // The fourth conversion catches trailing text: "1280x720" gives 3, "1280x720p" gives 4 and
    // "1280x" gives 2.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) return false;
    if (w < 240 || h < 240 || w > 8192 || h > 8192) return false;
    width = w;
    height = h;
    return true;
}

std::string FindFolder(const std::string& given, const char* exe, const std::string& relative, const char* marker,
                       const char* installed) {
    if (!given.empty()) return given;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path file = exe && std::string_view(exe).find('/') != std::string_view::npos
                        ? fs::weakly_canonical(fs::path(exe), ec)
                        : fs::read_symlink("/proc/self/exe", ec);
    if (ec) return relative;
    auto dir = file.parent_path();
    // Tries the executable's own folder and up to three above it; at each level `relative` wins
    // over `installed`.
    for (int up = 0; up < 4 && !dir.empty(); ++up, dir = dir.parent_path()) {
        if (fs::is_directory(dir / relative / marker, ec)) return (dir / relative).string();
        if (installed && fs::is_directory(dir / installed / marker, ec)) return (dir / installed).string();
    }
    return relative;
}
}  // namespace LaunchOptions
