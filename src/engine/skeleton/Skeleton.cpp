#include "engine/skeleton/Skeleton.h"

#include <cmath>

Skeleton::Skeleton(Shared<SkeletonData> data) : data_(std::move(data)) {
    bones.resize(data_->bones.size());
    slots.resize(data_->slots.size());
    skin_ = data_->FindSkin("default");
    SetToSetupPose();
    UpdateWorldTransform();
}

bool Skeleton::SetSkin(std::string_view name) {
    const SkinData* s = data_->FindSkin(name);
    if (!s) return false;
    skin_ = s;
    return true;
}

const RegionAttachment* Skeleton::AttachmentOf(int slot) const {
    const std::string& name = slots[static_cast<size_t>(slot)].attachment;
    if (name.empty()) return nullptr;
    if (skin_)
        if (auto* a = skin_->Find(slot, name)) return a;
    if (const SkinData* d = data_->FindSkin("default"))
        if (auto* a = d->Find(slot, name)) return a;
    return nullptr;
}

void Skeleton::SetToSetupPose() {
    for (size_t i = 0; i < bones.size(); ++i) {
        const BoneData& b = data_->bones[i];
        Bone& p = bones[i];
        p.x = b.x;
        p.y = b.y;
        p.rotation = b.rotation;
        p.scaleX = b.scaleX;
        p.scaleY = b.scaleY;
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i].color = data_->slots[i].color;
        slots[i].attachment = data_->slots[i].attachment;
    }
}

void Skeleton::UpdateWorldTransform() {
    // Bones come parent first, so one pass places them all.
    for (size_t i = 0; i < bones.size(); ++i) {
        Bone& b = bones[i];
        float rad = b.rotation * Mathf::Deg2Rad;
        float la = std::cos(rad) * b.scaleX, lb = -std::sin(rad) * b.scaleY;
        float lc = std::sin(rad) * b.scaleX, ld = std::cos(rad) * b.scaleY;
        int parent = data_->bones[i].parent;
        if (parent < 0) {
            b.a = la * scaleX;
            b.b = lb * scaleX;
            b.c = lc * scaleY;
            b.d = ld * scaleY;
            b.worldX = b.x * scaleX;
            b.worldY = b.y * scaleY;
            continue;
        }
        const Bone& p = bones[static_cast<size_t>(parent)];
        b.a = p.a * la + p.b * lc;
        b.b = p.a * lb + p.b * ld;
        b.c = p.c * la + p.d * lc;
        b.d = p.c * lb + p.d * ld;
        Vector2 w = p.LocalToWorld({b.x, b.y});
        b.worldX = w.x;
        b.worldY = w.y;
    }
}
