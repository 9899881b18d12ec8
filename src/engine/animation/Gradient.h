#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"

/// A colour over [0, 1]: colour keys and alpha keys interpolated separately (linearly), as
/// particles use for colour over lifetime. No keys = white.
class Gradient {
  public:
    struct ColorKey {
        float time = 0;
        Color color;
        bool operator==(const ColorKey&) const = default;
    };
    struct AlphaKey {
        float time = 0;
        float alpha = 1;
        bool operator==(const AlphaKey&) const = default;
    };

    Gradient() = default;
    Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas);
    /// From one colour to another, alpha included.
    static Gradient Between(Color from, Color to);

    Color Evaluate(float time) const;
    const std::vector<ColorKey>& colorKeys() const { return colors_; }
    const std::vector<AlphaKey>& alphaKeys() const { return alphas_; }
    void SetKeys(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas);

    /// Content form: "t:#RRGGBB[AA] t:#RRGGBB ..." (alpha of a colour's hex becomes an alpha key);
    /// a single colour is constant. Throws FormatException.
    static Gradient Parse(std::string_view text);
    std::string ToString() const;

    bool operator==(const Gradient&) const = default;

  private:
    std::vector<ColorKey> colors_;
    std::vector<AlphaKey> alphas_;
};
