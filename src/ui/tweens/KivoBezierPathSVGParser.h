#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/tweens/KivoBezierPath.h"

/// Builds a path from the first path element of an SVG document, scaled, with y turned upward.
/// Understands M, L, H, V, C, S, Q, T and Z in either case; anything else gives no path.
class KivoBezierPathSVGParser {
  public:
    static std::optional<KivoBezierPath> CreateBezierPathFromTextAsset(std::string_view svgText,
                                                                       float argScaleFactor = 1);
    /// The tokens of the path data: commands and numbers. None (logged) when the text is not an
    /// SVG document with a path.
    static std::optional<std::vector<std::string>> ParsePathPoints(std::string_view svgText);
    /// None (logged) for data this parser cannot walk.
    static std::optional<KivoBezierPath> CreateBezierPathFromPathPoints(const std::vector<std::string>& tokens,
                                                                        float argScaleFactor = 1);
};
