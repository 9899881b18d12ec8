// A rectangle of the driver's answers, `[x, y, width, height]` from the window's top left, as edges that can
// be tested for meeting another.
#pragma once
#include <nlohmann/json.hpp>

#include <string>

namespace scenario {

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
