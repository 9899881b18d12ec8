#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Shared.h"

class Texture;

/// A bone's setup pose relative to its parent.
struct BoneData {
    std::string name;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

/// A draw slot on a bone, with the attachment it shows in the setup pose.
struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;
    Color color = Color::white();
};

/// A picture region placed in its bone's space (units), cut from the skeleton's texture (pixels).
struct RegionAttachment {
    std::string name;
    float x = 0, y = 0, width = 0, height = 0, rotation = 0;
    Rect region;  // pixels of the texture, bottom-left origin
};

/// Named attachments per slot.
struct SkinData {
    std::string name;
    std::map<std::pair<int, std::string>, RegionAttachment> attachments;
    const RegionAttachment* Find(int slot, std::string_view name) const;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

/// Keys are linear between times.
struct AnimationTimeline {
    enum class Kind { Rotate, Translate, Scale, Alpha, Attachment };
    Kind kind = Kind::Rotate;
    int target = 0;  // bone or slot index
    std::vector<float> times;
    std::vector<Vector2> values;  // rotation and alpha use x
    std::vector<std::string> names;
};

struct EventKey {
    float time = 0;
    int event = 0;
    EventData values;
};

struct AnimationData {
    std::string name;
    float duration = 0;
    std::vector<AnimationTimeline> timelines;
    std::vector<EventKey> events;  // by time
};

/// A skeleton definition: bones, slots, skins, animations and events, with one texture for all
/// its regions. Loaded from ".skeleton" files (XML).
class SkeletonData {
  public:
    std::string name;
    Shared<Texture> texture;
    /// Seconds a new animation blends over the one it replaces on a track.
    float defaultMix = 0.2f;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<SkinData> skins;
    std::vector<EventData> events;
    std::vector<AnimationData> animations;

    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;
    const SkinData* FindSkin(std::string_view name) const;
    const AnimationData* FindAnimation(std::string_view name) const;
    int FindEvent(std::string_view name) const;

    /// Throws ContentException naming the source and line on a bad file.
    static Shared<SkeletonData> Parse(std::string_view text, std::string_view sourceName);
};
