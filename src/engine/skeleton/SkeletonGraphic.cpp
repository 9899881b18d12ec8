/*
 * Builds a skeleton with its animation state from an asset, poses it each frame and, on a canvas,
 * turns its slots into textured quads. Both components share Build, run at creation, and Pose, run
 * from Step. SkeletonGraphic also marks its vertices dirty after posing, so that PopulateMesh
 * reads the new bone transforms; SkeletonAnimation stops at the pose.
 */
#include "engine/skeleton/SkeletonGraphic.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Time.h"
#include "engine/ui/RectTransform.h"

REFLECT(SkeletonDataAsset) { r.Field("skeletonPath", &SkeletonDataAsset::skeletonPath); }

REFLECT(SkeletonGraphic) {
    r.Field("skeletonDataAsset", &SkeletonGraphic::skeletonDataAsset);
    r.Field("initialSkinName", &SkeletonGraphic::initialSkinName);
    r.Field("startingAnimation", &SkeletonGraphic::startingAnimation);
    r.Field("startingLoop", &SkeletonGraphic::startingLoop);
    r.Field("timeScale", &SkeletonGraphic::timeScale);
}

REFLECT(SkeletonAnimation) {
    r.Field("skeletonDataAsset", &SkeletonAnimation::skeletonDataAsset);
    r.Field("initialSkinName", &SkeletonAnimation::initialSkinName);
    r.Field("startingAnimation", &SkeletonAnimation::startingAnimation);
    r.Field("startingLoop", &SkeletonAnimation::startingLoop);
    r.Field("timeScale", &SkeletonAnimation::timeScale);
}

// While data_ is null, every call with a non-empty path asks Resources again; once it is set, a
// change of skeletonPath has no effect.
Shared<SkeletonData> SkeletonDataAsset::GetSkeletonData() {
    if (!data_ && !skeletonPath.empty()) data_ = Resources::Load<SkeletonData>(skeletonPath);
    return data_;
}

namespace {
// Both pointers are cleared before the asset is looked at, so an overwrite without usable data
// leaves them null, which Step and PopulateMesh check for.
template <class C>
void Build(C& c, std::unique_ptr<Skeleton>& skeleton, std::unique_ptr<AnimationState>& state, bool overwrite) {
    if (state && !overwrite) return;
    skeleton.reset();
    state.reset();
    Shared<SkeletonData> data = c.skeletonDataAsset ? c.skeletonDataAsset->GetSkeletonData() : Shared<SkeletonData>{};
    if (!data) return;
    skeleton = std::make_unique<Skeleton>(data);
    if (!c.initialSkinName.empty() && !skeleton->SetSkin(c.initialSkinName))
        Log::Warning("Skeleton " + data->name + " has no skin " + c.initialSkinName);
    state = std::make_unique<AnimationState>(data);
    if (!c.startingAnimation.empty()) state->SetAnimation(0, c.startingAnimation, c.startingLoop);
    // Applied without advancing time, so the bones already hold a valid pose before the first
    // Step.
    state->Apply(*skeleton);
    skeleton->UpdateWorldTransform();
}

// The setup pose is restored before Apply so that values left by the last frame don't linger where
// no timeline writes. World transforms come last because they derive from the local values just
// set.
void Pose(Skeleton& skeleton, AnimationState& state, float seconds) {
    state.Update(seconds);
    skeleton.SetToSetupPose();
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
}
}  // namespace

void SkeletonGraphic::Initialize(bool overwrite) {
    Build(*this, skeleton_, state_, overwrite);
    // Also needed when the rebuild found no data: PopulateMesh then clears the old quads.
    SetVerticesDirty();
}

void SkeletonGraphic::OnCreated() {
    Super::OnCreated();
    Initialize(false);
}

void SkeletonGraphic::Step(float seconds) {
    if (!state_ || !skeleton_) return;
    Pose(*skeleton_, *state_, seconds * timeScale);
    SetVerticesDirty();
}

void SkeletonGraphic::OnUpdate() { Step(Time::deltaTime()); }

const Shared<Texture>& SkeletonGraphic::mainTexture() const {
    if (skeleton_ && skeleton_->data()->texture) return skeleton_->data()->texture;
    return Graphic::mainTexture();
}

void SkeletonGraphic::PopulateMesh(UIMesh& mesh) {
    mesh.Clear();
    if (!skeleton_) return;
    const Shared<Texture>& tex = skeleton_->data()->texture;
    // Without a texture the divisor is 1, so the UV division below stays defined.
    float tw = tex ? static_cast<float>(tex->width()) : 1, th = tex ? static_cast<float>(tex->height()) : 1;
    Color base = color() * tint() * skeleton_->color;
    for (size_t i = 0; i < skeleton_->slots.size(); ++i) {
        const RegionAttachment* a = skeleton_->AttachmentOf(static_cast<int>(i));
        if (!a) continue;
        const Bone& bone = skeleton_->bones[static_cast<size_t>(skeleton_->data()->slots[i].bone)];
        float rad = a->rotation * Mathf::Deg2Rad, cs = std::cos(rad), sn = std::sin(rad);
        float hw = a->width / 2, hh = a->height / 2;
        // Corners run bottom-left, top-left, top-right, bottom-right; uvs must keep the same order
        // or the picture twists.
        const Vector2 local[4] = {{-hw, -hh}, {-hw, hh}, {hw, hh}, {hw, -hh}};
        Vector3 corners[4];
        for (int k = 0; k < 4; ++k) {
            // Rotates the corner about the region's centre, then moves it into bone space. With
            // width 4, height 2 and rotation 90, corner (-2, -1) becomes (a->x + 1, a->y - 2).
            Vector2 p{a->x + local[k].x * cs - local[k].y * sn, a->y + local[k].x * sn + local[k].y * cs};
            Vector2 w = bone.LocalToWorld(p);
            corners[k] = {w.x, w.y, 0};
        }
        Rect r = a->region;
        // Pixels to 0..1: x 64 and width 32 on a 256 pixel wide texture give u from 0.25 to 0.375.
        const Vector2 uvs[4] = {{r.x / tw, r.y / th},
                                {r.x / tw, (r.y + r.height) / th},
                                {(r.x + r.width) / tw, (r.y + r.height) / th},
                                {(r.x + r.width) / tw, r.y / th}};
        Color c = base * skeleton_->slots[i].color;
        mesh.AddQuad(corners, uvs, Color32(c));
    }
}

void SkeletonAnimation::Initialize(bool overwrite) { Build(*this, skeleton_, state_, overwrite); }
void SkeletonAnimation::OnCreated() { Initialize(false); }
void SkeletonAnimation::Step(float seconds) {
    if (state_ && skeleton_) Pose(*skeleton_, *state_, seconds * timeScale);
}
void SkeletonAnimation::OnUpdate() { Step(Time::deltaTime()); }
