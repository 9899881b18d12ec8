// A rectangle of the driver's answers, `[x, y, width, height]` from the window's top left, as edges that can
// be tested for meeting another.
#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace scenario {

/// The driver's window options for each screen shape a layout must hold at: a phone upright and on its
/// side, and a tablet either way.
inline const std::vector<std::vector<std::string>>& EveryScreenShape() {
    static const std::vector<std::vector<std::string>> shapes = {{"--window", "540x960"},
                                                                 {"--window", "960x540"},
                                                                 {"--window", "1024x768", "--tablet"},
                                                                 {"--window", "768x1024", "--tablet"}};
    return shapes;
}

/// A shape's name for a trace: its window, and whether it is a tablet.
inline std::string ShapeName(const std::vector<std::string>& shape) {
    return shape[1] + (shape.size() > 2 ? " tablet" : "");
}

/// The driver's options for one feature laid on a date, in one screen shape.
inline std::vector<std::string> LaidAt(const std::string& feature, const std::string& date,
                                       const std::vector<std::string>& shape) {
    std::vector<std::string> options = {"--dormant", feature, "--date", date};
    options.insert(options.end(), shape.begin(), shape.end());
    return options;
}

struct Area {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Meets(const Area& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

inline Area AreaOf(const nlohmann::json& rect) {
    const int x = rect[0].get<int>(), y = rect[1].get<int>();
    return {x, y, x + rect[2].get<int>(), y + rect[3].get<int>()};
}

inline std::string Show(const Area& a) {
    return "[" + std::to_string(a.left) + "," + std::to_string(a.top) + " to " + std::to_string(a.right) + "," +
           std::to_string(a.bottom) + "]";
}

}  // namespace scenario
