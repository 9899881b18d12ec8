#include "platform/LaunchOptions.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace LaunchOptions {
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) return false;
    if (w < 240 || h < 240 || w > 8192 || h > 8192) return false;
    width = w;
    height = h;
    return true;
}

std::string FindFolder(const std::string& given, const char* exe, const std::string& relative, const char* marker) {
    if (!given.empty()) return given;
    std::error_code ec;
    auto dir = std::filesystem::weakly_canonical(std::filesystem::path(exe), ec).parent_path();
    for (int up = 0; up < 4 && !dir.empty(); ++up, dir = dir.parent_path()) {
        if (std::filesystem::is_directory(dir / relative / marker, ec)) return (dir / relative).string();
    }
    return relative;
}
}  // namespace LaunchOptions
