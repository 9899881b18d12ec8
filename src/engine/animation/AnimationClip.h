#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/base/Shared.h"

class Node;
class Component;

/// A float track: one registered field of one component (or of the node itself) somewhere under
/// the animated root. Integer and bool fields take the rounded value and "value > 0.5".
struct AnimationTrack {
    /// Child path from the root, names joined by '/'; empty for the root itself.
    std::string path;
    /// Registered class of the component ("Transform", "Image", ...), or "Node" for the node's own
    /// properties ("active").
    std::string type;
    /// Registered field, with ".x", ".y", ".z", ".w" or ".r", ".g", ".b", ".a" for one part of a
    /// vector or colour ("localPosition.x", "color.a"). Transform also offers "localEulerAngles.z".
    std::string field;
    AnimationCurve curve;
};

/// A track that swaps an asset or value held by a field (a sprite, a text key) at key times:
/// each key holds from its time until the next.
struct AnimationReferenceTrack {
    std::string path;
    std::string type;
    std::string field;
    struct Key {
        float time = 0;
        /// The field's text form, as content writes it (an asset path for a sprite).
        std::string value;
    };
    std::vector<Key> keys;
};

/// A call at a time of the clip: a registered operation of the components on the animated root,
/// called on every component of the root that has an operation of that name. The operation may
/// take nothing, or one float, int, string or bool parameter.
struct AnimationEvent {
    float time = 0;
    std::string function;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

/// Keyframed animation of any registered fields of a node tree. Sampling writes the values for one
/// time into the tree; it works on inactive nodes too. Shared: many players and animators use one
/// clip. Tracks that name a missing node, class or field are skipped where they are bound (and
/// reported once per binding as a warning), so that one clip can serve trees that differ a little.
class AnimationClip {
  public:
    AnimationClip();
    ~AnimationClip();
    AnimationClip(const AnimationClip&) = delete;
    AnimationClip& operator=(const AnimationClip&) = delete;

    std::string name;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationReferenceTrack> referenceTracks;
    /// Kept sorted by time (AddEvent inserts in order).
    std::vector<AnimationEvent> events;
    WrapMode wrapMode = WrapMode::Once;
    float frameRate = 60;

    /// The last key or event time, unless set explicitly (a held pose can outlast its keys).
    float length() const;
    void setLength(float seconds) { length_ = seconds; }
    bool isLooping() const { return wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong; }

    void AddTrack(std::string path, std::string type, std::string field, AnimationCurve curve);
    void AddEvent(AnimationEvent e);
    /// Whether any float track animates that path/type/field.
    bool Animates(const std::string& path, const std::string& type, const std::string& field) const;

    /// Writes the pose at `time` (clip seconds, wrapped by `wrapMode`) into the tree under `root`.
    /// Runs no events.
    void SampleAnimation(Node& root, float time) const;
    /// Runs the events whose time lies in (from, to] (or [from, to] with `includeStart`), in time
    /// order, on `root`; for a looping clip a range that passes the end wraps. A throwing
    /// operation is logged and the others still run.
    void FireEvents(Node& root, float from, float to, bool includeStart) const;

    /// A clip read from content; throws ContentException naming file, line and reason.
    static Shared<AnimationClip> Load(const std::string& resourcePath);

    /// Maps a time onto the clip under a wrap mode.
    static float WrapTime(float time, float length, WrapMode mode);

  private:
    float length_ = -1;
};
