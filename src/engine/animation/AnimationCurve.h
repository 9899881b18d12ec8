#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// What a curve or a clip does outside its keyed range.
enum class AnimationWrapMode : uint8_t { Default, Once, Loop, PingPong, ClampForever };

/// One key of a curve. Tangents are slopes (value per second) on either side of the key; an
/// infinite tangent makes the segment a step.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    bool operator==(const Keyframe&) const = default;
};

/// A float over time: cubic Hermite segments between keys sorted by time. Drives clip tracks,
/// particle sizes over lifetime and the easing curves of tweens.
class AnimationCurve {
  public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// The value at `time`; outside the keys the wrap modes apply (Default and Once clamp).
    /// An empty curve answers 0, a single key its value.
    float Evaluate(float time) const;

    /// Inserts a key in time order; answers its index, or -1 when a key at that time exists.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
    /// Replaces the key at `index` (re-sorted by time); answers its new index. Throws on a bad index.
    int MoveKey(int index, Keyframe key);
    void RemoveKey(int index);
    /// Sets the tangents of key `index` to the slope through its neighbours, `weight` 0 = flat.
    void SmoothTangents(int index, float weight);

    const std::vector<Keyframe>& keys() const { return keys_; }
    void setKeys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(keys_.size()); }
    const Keyframe& operator[](int index) const;
    float startTime() const { return keys_.empty() ? 0 : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0 : keys_.back().time; }

    AnimationWrapMode preWrapMode = AnimationWrapMode::ClampForever;
    AnimationWrapMode postWrapMode = AnimationWrapMode::ClampForever;

    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    /// Flat tangents at both ends: starts and ends slowly.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    /// Text form used in content: keys separated by ';', each "time,value[,in,out]"; a lone
    /// "linear"/"easeinout" preset word may precede "t0,v0;t1,v1". Throws FormatException.
    static AnimationCurve Parse(std::string_view text);
    std::string ToString() const;

    bool operator==(const AnimationCurve&) const = default;

  private:
    float EvaluateInside(float time) const;
    std::vector<Keyframe> keys_;
};
