/*
 * Interpolates colour and alpha over time from two separately sorted key lists, and converts them
 * from and to text. SetKeys sorts both lists, which the segment search in Sample relies on; the
 * constructor, Between and Parse all go through it. Evaluate samples each list on its own and
 * joins the results.
 */
#include "engine/animation/Gradient.h"

#include <charconv>

#include "engine/base/Exception.h"

Gradient::Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas) {
    SetKeys(std::move(colors), std::move(alphas));
}

// Alpha gets keys of its own because Evaluate ignores the alpha inside colour keys.
Gradient Gradient::Between(Color from, Color to) { return Gradient({{0, from}, {1, to}}, {{0, from.a}, {1, to.a}}); }

void Gradient::SetKeys(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas) {
    // A stable sort keeps keys of equal time in the given order, which allows hard steps: with red
    // then blue both at 0.5, time 0.5 gives red and anything just after starts from blue.
    std::stable_sort(colors.begin(), colors.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(alphas.begin(), alphas.end(), [](auto& a, auto& b) { return a.time < b.time; });
    colors_ = std::move(colors);
    alphas_ = std::move(alphas);
}

namespace {
template <class K, class V, class Get>
V Sample(const std::vector<K>& keys, float t, V fallback, Get get) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const K& a = keys[i - 1];
            const K& b = keys[i];
            float span = b.time - a.time;
            // Between keys at 0.2 and 0.6, time 0.3 gives s = 0.25.
            float s = span > 0 ? (t - a.time) / span : 1.0f;
            return get(a) + (get(b) - get(a)) * s;
        }
    }
    // Reached by a NaN time, for which every comparison above is false.
    return get(keys.back());
}
}  // namespace

Color Gradient::Evaluate(float time) const {
    Color rgb = Sample(colors_, time, Color::white(), [](const ColorKey& k) { return k.color; });
    float a = Sample(alphas_, time, 1.0f, [](const AlphaKey& k) { return k.alpha; });
    return {rgb.r, rgb.g, rgb.b, a};
}

Gradient Gradient::Parse(std::string_view text) {
    std::vector<ColorKey> colors;
    std::vector<AlphaKey> alphas;
    size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == ',' || text[pos] == ';')) ++pos;
        if (pos >= text.size()) break;
        size_t end = pos;
        while (end < text.size() && text[end] != ' ' && text[end] != ',' && text[end] != ';') ++end;
        std::string_view item = text.substr(pos, end - pos);
        pos = end;
        float t = 0;
        std::string_view hex = item;
        size_t colon = item.find(':');
        if (colon != std::string_view::npos) {
            std::string_view num = item.substr(0, colon);
            auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), t);
            // The number must fill everything before the colon, so "0.5x:" is refused.
            if (ec != std::errc() || p != num.data() + num.size())
                throw FormatException("Bad time in gradient '" + std::string(text) + "'");
            hex = item.substr(colon + 1);
        } else if (!colors.empty()) {
            throw FormatException("Gradient keys after the first need a time: '" + std::string(text) + "'");
        }
        auto c = Color::FromHex(hex);
        if (!c) throw FormatException("Bad colour '" + std::string(hex) + "' in gradient '" + std::string(text) + "'");
        colors.push_back({t, *c});
        alphas.push_back({t, c->a});
    }
    return Gradient(std::move(colors), std::move(alphas));
}

std::string Gradient::ToString() const {
    std::string out;
    for (const auto& k : colors_) {
        if (!out.empty()) out += ' ';
        Color c = k.color;
        // The two lists need not share times, so alpha is sampled at the colour key's time.
        c.a = Evaluate(k.time).a;
        char buf[24];
        // Writes the shortest digits that read back as the same float, whatever the locale.
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, k.time);
        out.append(buf, p);
        out += ':' + c.ToHex();
    }
    return out;
}
