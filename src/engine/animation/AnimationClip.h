#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"

class Node;
class Component;

ENUM_NAMES(AnimationWrapMode, Default, Once, Loop, PingPong, ClampForever)

/// A float track: one registered field of one component (or of the node itself) somewhere under
/// the animated root. Integer and bool fields take the rounded value and "value > 0.5".
struct AnimationTrack {
    CORVANE_STRUCT(AnimationTrack)
  public:
    /// Child path from the root, names joined by '/'; empty for the root itself.
    std::string path;
    /// Registered class of the component ("Transform", "Image", ...), or "Node" for the node's own
    /// "active" flag.
    std::string type;
    /// Registered field, with ".x", ".y", ".z", ".w" or ".r", ".g", ".b", ".a" for one part of a
    /// vector or colour ("localPosition.x", "color.a").
    std::string field;
    AnimationCurve curve;

    std::string curveText() const { return curve.ToString(); }
    void setCurveText(const std::string& text) { curve = AnimationCurve::Parse(text); }
    bool operator==(const AnimationTrack&) const = default;
};

/// A track that sets a field from its text form at key times (a sprite by asset path, a text
/// key): each key holds from its time until the next.
struct AnimationReferenceKey {
    CORVANE_STRUCT(AnimationReferenceKey)
  public:
    float time = 0;
    std::string value;
    bool operator==(const AnimationReferenceKey&) const = default;
};
struct AnimationReferenceTrack {
    CORVANE_STRUCT(AnimationReferenceTrack)
  public:
    std::string path;
    std::string type;
    std::string field;
    std::vector<AnimationReferenceKey> keys;
    bool operator==(const AnimationReferenceTrack&) const = default;
};

/// A call at a time of the clip: the registered operation of that name on every component of the
/// animated root that has one. It may take nothing or one parameter: a string operation gets
/// `stringParameter`, a float one `floatParameter`, the others `intParameter`.
struct AnimationEvent {
    CORVANE_STRUCT(AnimationEvent)
  public:
    float time = 0;
    std::string function;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
    bool operator==(const AnimationEvent&) const = default;
};

/// Keyframed animation of any registered fields of a node tree. Sampling writes the values for one
/// time into the tree; it works on inactive nodes too. Shared: many players and animators use one
/// clip. Tracks that name a missing node, class or field are skipped where they are bound (with
/// one warning per player), so that one clip can serve trees that differ a little.
class AnimationClip : public DataAsset {
    CORVANE_OBJECT(AnimationClip, DataAsset)
  public:
    AnimationClip();
    ~AnimationClip() override;

    std::vector<AnimationTrack> tracks;
    std::vector<AnimationReferenceTrack> referenceTracks;
    /// Sorted by time by AddEvent and by `SortEvents` (content calls it after loading).
    std::vector<AnimationEvent> events;
    AnimationWrapMode wrapMode = AnimationWrapMode::Once;
    float frameRate = 60;

    /// The last key or event time, unless set explicitly (a held pose can outlast its keys).
    float length() const;
    void setLength(float seconds) { length_ = seconds; }
    bool isLooping() const { return wrapMode == AnimationWrapMode::Loop || wrapMode == AnimationWrapMode::PingPong; }

    void AddTrack(std::string path, std::string type, std::string field, AnimationCurve curve);
    void AddEvent(AnimationEvent e);
    void SortEvents();
    void OnLoaded() override { SortEvents(); }
    /// Whether any float track animates that path/type/field.
    bool Animates(const std::string& path, const std::string& type, const std::string& field) const;

    /// Writes the pose at `time` (clip seconds, wrapped by `wrapMode`) into the tree under `root`.
    /// Runs no events.
    void SampleAnimation(Node& root, float time) const;
    /// Runs the events whose time lies in (from, to] (or [from, to] with `includeStart`), in time
    /// order, on `root`. Times are clip seconds, not wrapped: a looping clip from 0.9 to 2.1 of a
    /// 1 s clip runs the events of (0.9, 1], then all of them again, then those of [0, 0.1]. A
    /// throwing operation is logged and the others still run.
    void FireEvents(Node& root, float from, float to, bool includeStart) const;

    /// Maps a time onto a clip of that length under a wrap mode.
    static float WrapTime(float time, float length, AnimationWrapMode mode);

  private:
    float length_ = -1;
};

/// The fields a player's clips animate, resolved once for one root and then written fast.
/// Properties are keyed by path, class and field, so clips that animate the same field share one.
class AnimationBinding {
  public:
    explicit AnimationBinding(Node& root);
    ~AnimationBinding();

    /// Property index of each float track of the clip (-1 where it cannot be bound).
    const std::vector<int>& TracksOf(const AnimationClip& clip);
    /// The same for the clip's reference tracks.
    const std::vector<int>& ReferenceTracksOf(const AnimationClip& clip);
    int propertyCount() const;
    float Read(int property) const;
    /// Every property of `ids` still reads as the value `values` holds at its index.
    bool Holds(const std::vector<int>& ids, const std::vector<float>& values) const;
    void Write(int property, float value) const;
    /// The value the property had when it was bound.
    float DefaultValue(int property) const;
    void WriteText(int property, const std::string& text) const;
    /// Writes the pose of the clip at a clip time (already wrapped), at full weight.
    void Sample(const AnimationClip& clip, float clipTime);
    void Clear();
    Node* root() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
