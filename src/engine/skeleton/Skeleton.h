#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "engine/skeleton/SkeletonData.h"

/// A bone's current local pose and its world transform (a 2x2 matrix and a position).
struct Bone {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
    Vector2 LocalToWorld(Vector2 p) const { return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY}; }
};

struct Slot {
    Color color = Color::white();
    std::string attachment;
};

/// One posed instance of skeleton data.
class Skeleton {
  public:
    explicit Skeleton(Shared<SkeletonData> data);

    const Shared<SkeletonData>& data() const { return data_; }
    std::vector<Bone> bones;
    std::vector<Slot> slots;
    Color color = Color::white();
    float scaleX = 1, scaleY = 1;

    /// The skin by name (false when unknown); attachments missing from it come from "default".
    bool SetSkin(std::string_view name);
    const SkinData* skin() const { return skin_; }
    const RegionAttachment* AttachmentOf(int slot) const;
    void SetToSetupPose();
    void UpdateWorldTransform();

  private:
    Shared<SkeletonData> data_;
    const SkinData* skin_ = nullptr;
};
