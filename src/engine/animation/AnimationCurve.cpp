/*
 * Stores keys in time order and answers the values between them by cubic Hermite interpolation.
 * Evaluate brings a time outside the keys back into range by the wrap modes, then EvaluateInside
 * searches for the segment that holds it. That search, like the one in AddKey, relies on keys_
 * being sorted, so whole key lists go through setKeys and MoveKey removes and inserts instead of
 * editing in place. Parse and ToString turn keys into text and back; the wrap modes are not part
 * of that text.
 */
#include "engine/animation/AnimationCurve.h"

#include <charconv>
#include <cmath>

#include "engine/base/Exception.h"
#include "engine/base/Math.h"

namespace {
// Equal times count as sorted, so a list with two keys at one time is accepted as it stands.
bool SortedByTime(const std::vector<Keyframe>& keys) {
    for (size_t i = 1; i < keys.size(); ++i)
        if (keys[i].time < keys[i - 1].time) return false;
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

float ParseFloat(std::string_view s, std::string_view whole) {
    s = Trim(s);
    // std::from_chars accepts no leading plus, so it is taken off here, which also lets "+inf"
    // match below.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s == "inf" || s == "Infinity") return Mathf::Infinity;
    if (s == "-inf" || s == "-Infinity") return -Mathf::Infinity;
    float v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The pointer test refuses trailing text such as "1.5x", of which from_chars would read just
    // the 1.5. NaN is refused because it compares false with every number and would upset the time
    // order.
    if (s.empty() || ec != std::errc() || ptr != s.data() + s.size() || std::isnan(v))
        throw FormatException("Bad number '" + std::string(s) + "' in curve '" + std::string(whole) + "'");
    return v;
}

std::string FormatFloat(float v) {
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    // Without a precision, to_chars writes the shortest digits that read back as the same float,
    // which fit in this buffer.
    char buf[32];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, ptr);
}
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { setKeys(std::move(keys)); }

void AnimationCurve::setKeys(std::vector<Keyframe> keys) {
    // Stable, so keys that share a time keep their given order; the last of them supplies the
    // value from that time on.
    if (!SortedByTime(keys))
        std::stable_sort(keys.begin(), keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    keys_ = std::move(keys);
}

const Keyframe& AnimationCurve::operator[](int index) const {
    if (index < 0 || index >= length()) throw IndexOutOfRangeException("Curve key index out of range");
    return keys_[static_cast<size_t>(index)];
}

int AnimationCurve::AddKey(Keyframe key) {
    auto it =
        std::lower_bound(keys_.begin(), keys_.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
    // The curve is left unchanged when a key sits at exactly this time.
    if (it != keys_.end() && it->time == key.time) return -1;
    it = keys_.insert(it, key);
    return static_cast<int>(it - keys_.begin());
}

// A bad index throws in RemoveKey before anything changes. When another key holds the new time,
// the curve ends up one key shorter.
int AnimationCurve::MoveKey(int index, Keyframe key) {
    RemoveKey(index);
    int at = AddKey(key);
    if (at >= 0) return at;
    // Another key already holds that time: the moved key replaces it.
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i].time == key.time) {
            keys_[i] = key;
            return static_cast<int>(i);
        }
    }
    return -1;
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) throw IndexOutOfRangeException("Curve key index out of range");
    keys_.erase(keys_.begin() + index);
}

// Takes the slope of the straight line between the two neighbours, whatever the key's own value.
// With keys (0,0), (1,2), (3,3) the middle key gets (3 - 0) / (3 - 0) = 1, or 0.5 at weight 0.5.
void AnimationCurve::SmoothTangents(int index, float weight) {
    if (index < 0 || index >= length()) throw IndexOutOfRangeException("Curve key index out of range");
    Keyframe& k = keys_[static_cast<size_t>(index)];
    float slope = 0;
    if (length() > 1) {
        // At either end the key itself stands in for the missing neighbour: the first key of that
        // example gets (2 - 0) / (1 - 0) = 2.
        const Keyframe& a = keys_[static_cast<size_t>(std::max(index - 1, 0))];
        const Keyframe& b = keys_[static_cast<size_t>(std::min(index + 1, length() - 1))];
        if (b.time != a.time) slope = (b.value - a.value) / (b.time - a.time);
    }
    k.inTangent = k.outTangent = slope * Mathf::Clamp01(weight);
}

float AnimationCurve::EvaluateInside(float time) const {
    // Binary search for the segment [k0, k1] holding `time`.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    if (it == keys_.begin()) return keys_.front().value;
    // No key lies after `time`, which includes a time exactly on the last key.
    if (it == keys_.end()) return keys_.back().value;
    const Keyframe& k1 = *it;
    const Keyframe& k0 = *(it - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    // Tested before the Hermite sum, where an infinite slope times a zero weight would give NaN.
    // The left value holds until the time of k1 is reached.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    float s = (time - k0.time) / dt;
    // Tangents are per second while s runs from 0 to 1, hence the factor dt in the sum. Halfway, s
    // = 0.5 gives h00 = h01 = 0.5, h10 = 0.125 and h11 = -0.125.
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (keys_.size() == 1 || std::isnan(time)) return keys_.front().value;
    float start = keys_.front().time, end = keys_.back().time, len = end - start;
    // All keys share one time, so the wrap modes have no span to work on.
    if (len <= 0) return keys_.back().value;
    auto wrap = [&](AnimationWrapMode mode) {
        switch (mode) {
            case AnimationWrapMode::Loop:
                // Measured from the first key, so that the cycles start there and not at time 0.
                return start + Mathf::Repeat(time - start, len);
            case AnimationWrapMode::PingPong:
                return start + Mathf::PingPong(time - start, len);
            default:
                return Mathf::Clamp(time, start, end);
        }
    };
    // A time within the keys, both ends included, is not wrapped: exactly at the end of a loop the
    // last key's value shows, not the first's.
    if (time < start)
        time = wrap(preWrapMode);
    else if (time > end)
        time = wrap(postWrapMode);
    return EvaluateInside(time);
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({{timeStart, value, 0, 0}, {timeEnd, value, 0, 0}});
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // A single key, since the slope would divide by zero; valueEnd is dropped.
    if (timeStart == timeEnd) return AnimationCurve({{timeStart, valueStart, 0, 0}});
    // From (0,0) to (2,4) the slope is 2 on both facing tangents, and at time 1 the Hermite sum is
    // 0.5 + 2 - 0.5 = 2, right on the line.
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({{timeStart, valueStart, 0, slope}, {timeEnd, valueEnd, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({{timeStart, valueStart, 0, 0}});
    return AnimationCurve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}

AnimationCurve AnimationCurve::Parse(std::string_view text) {
    std::string_view rest = Trim(text);
    enum class Preset { None, Linear, EaseInOut, Constant } preset = Preset::None;
    for (auto [word, p] : {std::pair{std::string_view("linear"), Preset::Linear},
                           std::pair{std::string_view("easeinout"), Preset::EaseInOut},
                           std::pair{std::string_view("constant"), Preset::Constant}}) {
        // The word needs a space or ':' after it. Without one it is read as part of the first key,
        // and ParseFloat throws.
        if (rest.size() > word.size() && rest.substr(0, word.size()) == word &&
            (rest[word.size()] == ' ' || rest[word.size()] == ':')) {
            preset = p;
            rest = Trim(rest.substr(word.size() + 1));
            break;
        }
    }
    std::vector<Keyframe> keys;
    while (!rest.empty()) {
        size_t semi = rest.find(';');
        std::string_view item = Trim(rest.substr(0, semi));
        rest = semi == std::string_view::npos ? std::string_view{} : rest.substr(semi + 1);
        // Empty pieces are skipped, so a trailing ';' is accepted.
        if (item.empty()) continue;
        float parts[4] = {0, 0, 0, 0};
        int n = 0;
        while (true) {
            size_t comma = item.find(',');
            if (n == 4) throw FormatException("Too many numbers in a key of curve '" + std::string(text) + "'");
            parts[n++] = ParseFloat(item.substr(0, comma), text);
            if (comma == std::string_view::npos) break;
            item = item.substr(comma + 1);
        }
        if (n != 2 && n != 4)
            throw FormatException("A curve key needs time,value or time,value,in,out: '" + std::string(text) + "'");
        keys.push_back({parts[0], parts[1], parts[2], parts[3]});
    }
    // Built before the presets are applied, because their slopes need neighbours in time order.
    AnimationCurve curve(std::move(keys));
    auto& k = curve.keys_;
    if (preset == Preset::Linear) {
        for (size_t i = 0; i + 1 < k.size(); ++i) {
            float dt = k[i + 1].time - k[i].time;
            float slope = dt > 0 ? (k[i + 1].value - k[i].value) / dt : 0;
            // Replaces tangents given in the text, except the outer ones of the first and last
            // key, which face no segment.
            k[i].outTangent = slope;
            k[i + 1].inTangent = slope;
        }
    } else if (preset == Preset::Constant) {
        for (auto& key : k) key.inTangent = key.outTangent = Mathf::Infinity;
    } else if (preset == Preset::EaseInOut) {
        for (auto& key : k) key.inTangent = key.outTangent = 0;
    }
    return curve;
}

std::string AnimationCurve::ToString() const {
    std::string out;
    for (const auto& k : keys_) {
        if (!out.empty()) out += ';';
        out += FormatFloat(k.time) + ',' + FormatFloat(k.value);
        // Left out when both are zero, which is what Parse fills in for a key of two numbers. A
        // preset word is not written back, only the tangents it produced.
        if (k.inTangent != 0 || k.outTangent != 0)
            out += ',' + FormatFloat(k.inTangent) + ',' + FormatFloat(k.outTangent);
    }
    return out;
}
