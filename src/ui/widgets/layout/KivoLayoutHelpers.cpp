/*
 * Positions objects from outside measurements in three independent ways: a world object from a
 * screen point, a row of children from their manager's width, and follower rectangles from another
 * rectangle's world area. The row is redone when an element is enabled or disabled or the manager
 * is resized. Followers are fitted when added and again after a resize, and their earlier geometry
 * is kept so that it can be restored.
 */
#include "ui/widgets/layout/KivoLayoutHelpers.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "util/ui/RectTransformExtensions.h"

REFLECT(KivoAnchorWorldObjectToScreen) {
    r.OwnNode(false);
    r.Field("cameraReference", &KivoAnchorWorldObjectToScreen::cameraReference);
    r.Field("xPosition", &KivoAnchorWorldObjectToScreen::xPosition);
    r.Field("yPosition", &KivoAnchorWorldObjectToScreen::yPosition);
    r.Field("xOffset", &KivoAnchorWorldObjectToScreen::xOffset);
    r.Field("yOffset", &KivoAnchorWorldObjectToScreen::yOffset);
    r.Field("objectTransform", &KivoAnchorWorldObjectToScreen::objectTransform);
    r.Op("PositionElement", &KivoAnchorWorldObjectToScreen::PositionElement);
}
REFLECT(KivoHorizontalLayoutElement) { r.OwnNode(false); }
REFLECT(KivoHorizontalLayoutGroupManager) { r.OwnNode(false); }
REFLECT(KivoRectTransformSynchronizer) { r.OwnNode(false); }

void KivoAnchorWorldObjectToScreen::OnCreated() {
    if (!objectTransform) objectTransform = &transform();
    if (!cameraReference) cameraReference = Camera::main();
}

void KivoAnchorWorldObjectToScreen::PositionElement() {
    if (!cameraReference || !objectTransform) return;
    float z = transform().position().z;
    // Positions are fractions of the screen and offsets are added in pixels: 0.5 on a 1920 wide
    // screen with offset 10 gives 970. The third value is the depth from the camera along world z.
    Vector3 screen{xPosition * Camera::screenWidth() + xOffset, yPosition * Camera::screenHeight() + yOffset,
                   z - cameraReference->transform().position().z};
    Vector3 world = cameraReference->ScreenToWorldPoint(screen);
    objectTransform->setPosition({world.x, world.y, z});
}

// A null manager is ignored, so an element cannot be detached this way.
void KivoHorizontalLayoutElement::SetLayoutManager(KivoHorizontalLayoutGroupManager* manager) {
    if (manager) layoutManager = manager;
}

void KivoHorizontalLayoutElement::OnEnabled() {
    // The manager is assigned only in its OnStart, so an enable before that does nothing; OnStart
    // then runs the first layout itself.
    if (layoutManager) layoutManager->UpdateUI(this);
}

void KivoHorizontalLayoutElement::OnDisabled() {
    if (layoutManager) layoutManager->UpdateUI(this);
}

void KivoHorizontalLayoutGroupManager::OnCreated() {
    // The elements are gathered once, here; a child added later is not part of the row.
    node().ForEachChild(
        [this](Node& child) { layoutElements.push_back(child.AddComponent<KivoHorizontalLayoutElement>()); });
}

void KivoHorizontalLayoutGroupManager::OnStart() {
    for (auto& e : layoutElements)
        if (e) e->SetLayoutManager(this);
    UpdateUI();
}

void KivoHorizontalLayoutGroupManager::OnRectResized() {
    if (node().parent() && node().parent()->activeInHierarchy()) UpdateUI();
}

// The argument is not used: any change lays out the whole row again.
void KivoHorizontalLayoutGroupManager::UpdateUI(KivoHorizontalLayoutElement*) {
    std::vector<RectTransform*> shown;
    // This tests the node's own active flag, so disabling just the element component does not free
    // its slot.
    for (auto& e : layoutElements)
        if (e && e->node().activeSelf())
            if (auto* rt = e->node().transformAs<RectTransform>()) shown.push_back(rt);
    if (shown.empty()) return;
    auto* own = node().transformAs<RectTransform>();
    if (!own) return;
    float w = own->rect().width, n = static_cast<float>(shown.size());
    for (size_t k = 0; k < shown.size(); ++k) {
        RectTransform* rt = shown[k];
        // Slots are equal and start at 0: width 300 with three shown children gives x 0, 100 and
        // 200, each 100 wide. Height and y are kept.
        rt->setAnchoredPosition({static_cast<float>(k) * w / n, rt->anchoredPosition().y});
        rt->setSizeDelta({w / n, rt->sizeDelta().y});
    }
}

void KivoRectTransformSynchronizer::InitializeIfNeeded() {
    if (hasInitialized) return;
    rectTransform = node().transformAs<RectTransform>();
    hasInitialized = true;
}

Rect KivoRectTransformSynchronizer::WorldRect() const {
    if (!rectTransform) return {};
    return RectTransformExtensions::GetWorldSpaceRect(*rectTransform);
}

void KivoRectTransformSynchronizer::OnUpdate() {
    if (!needsUpdate) return;
    Rect r = WorldRect();
    // Walks a copy, so a change to followers during a sync cannot invalidate the loop.
    for (auto& f : std::vector<Ref<RectTransform>>(followers))
        if (f) SyncFollower(*f, r);
    needsUpdate = false;
}

void KivoRectTransformSynchronizer::AddFollower(RectTransform* follower) {
    if (!follower) return;
    // A repeated add must stop here, or the saved original would be overwritten with already
    // synced geometry.
    for (auto& f : followers)
        if (f.get() == follower) return;
    followers.emplace_back(follower);
    // Saved before the first sync, which changes both values.
    followerOriginalSizeDeltaAndAnchoredPosition[follower] = {follower->sizeDelta(), follower->anchoredPosition()};
    SyncFollower(*follower);
}

void KivoRectTransformSynchronizer::RemoveFollower(RectTransform* follower, bool restore) {
    std::erase_if(followers, [&](const Ref<RectTransform>& f) { return f.get() == follower; });
    auto it = followerOriginalSizeDeltaAndAnchoredPosition.find(follower);
    if (it == followerOriginalSizeDeltaAndAnchoredPosition.end()) return;
    if (restore && follower) {
        follower->setSizeDelta(it->second.first);
        follower->setAnchoredPosition(it->second.second);
    }
    followerOriginalSizeDeltaAndAnchoredPosition.erase(it);
}

void KivoRectTransformSynchronizer::ClearFollowers(bool restore) {
    // RemoveFollower erases from followers, so the loop needs its own copy.
    for (auto& f : std::vector<Ref<RectTransform>>(followers)) RemoveFollower(f.get(), restore);
}

void KivoRectTransformSynchronizer::SyncFollower(RectTransform& follower) { SyncFollower(follower, WorldRect()); }

void KivoRectTransformSynchronizer::SyncFollower(RectTransform& follower, const Rect& r) {
    Vector3 c = follower.InverseTransformPoint({r.x + r.width / 2, r.y + r.height / 2, 0});
    // Converts the world size into the follower's own units: a world width of 200 under a total
    // scale of 2 becomes 100.
    Vector3 d = follower.InverseTransformVector({r.width, r.height, 0});
    follower.SetSizeWithCurrentAnchors(RectAxis::Horizontal, d.x);
    follower.SetSizeWithCurrentAnchors(RectAxis::Vertical, d.y);
    Vector3 scale = follower.localScale();
    // Read after the resize, because the centre's offset from the pivot depends on the new size.
    Vector2 centre = follower.rect().center();
    Vector3 p = follower.localPosition();
    follower.setLocalPosition({p.x + c.x * scale.x - centre.x, p.y + c.y * scale.y - centre.y, p.z});
}

// Blends from the given start to the synced geometry, with t 0 giving the start and 1 the target.
// Each call changes the follower, so pass the same start values throughout a tween. The start's z
// is not used.
void KivoRectTransformSynchronizer::SyncFollowerTweened(RectTransform& follower, Vector3 start, Vector2 startSize,
                                                        float t) {
    Rect r = WorldRect();
    Vector3 c = follower.InverseTransformPoint({r.x + r.width / 2, r.y + r.height / 2, 0});
    Vector3 d = follower.InverseTransformVector({r.width, r.height, 0});
    follower.SetSizeWithCurrentAnchors(RectAxis::Horizontal, d.x);
    follower.SetSizeWithCurrentAnchors(RectAxis::Vertical, d.y);
    // The follower is first given its full target size just to read the matching size delta, which
    // is then blended: from 100 to 200 at t 0.25 gives 125.
    Vector2 full = follower.sizeDelta();
    follower.setSizeDelta(startSize + (full - startSize) * t);
    Vector2 centre = follower.rect().center();
    Vector3 p = follower.localPosition();
    Vector3 target{p.x + c.x - centre.x, p.y + c.y - centre.y, p.z};
    follower.setLocalPosition({start.x + (target.x - start.x) * t, start.y + (target.y - start.y) * t, p.z});
}
