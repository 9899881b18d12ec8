/*
 * Places a bank of clouds at one level's node of a scrolling map and parts them when they are
 * cleared. SetAttachedNode picks the level, the visible banks and the height offset, then hands
 * over to OnSegmentUpdated, which finds the node again and either moves the clouds to it or hides
 * them. Configure has to supply the scroller first, since without it no node is found. The parting
 * animation is held in animationTweener, which is empty while none is running.
 */
#include "events/framework/maps/clouds/KivoEventsHubSagaMapClouds.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "events/framework/maps/nodes/KivoEventsHubSagaMapLevelNode.h"
#include "events/framework/maps/scroller/KivoEventsHubSagaMapProceduralVerticalScroller.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoEngineAnimationTweener.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoCoreAudioHooks.h"

REFLECT_STRUCT(ScrollPaddingEntry) {
    r.Field("padding", &ScrollPaddingEntry::padding);
    r.Field("devices", &ScrollPaddingEntry::devices);
    r.Field("orientations", &ScrollPaddingEntry::orientations);
}

REFLECT(KivoEventsHubSagaMapClouds) {
    using C = KivoEventsHubSagaMapClouds;
    r.Field("animator", &C::animator);
    r.Field("idleAnimation", &C::idleAnimation);
    r.Field("partAnimation", &C::partAnimation).Required();
    r.Field("scrollPadding", &C::scrollPadding);
    r.Field("partingCloudHeight", &C::partingCloudHeight);
    r.Field("skyParentTransform", &C::skyParentTransform);
    r.Field("leftCloudsParent", &C::leftCloudsParent);
    r.Field("rightCloudsParent", &C::rightCloudsParent);
}

// Leaves height untouched when it returns false, so the caller must check the result before
// reading it.
bool KivoEventsHubSagaMapClouds::AttachedNodeWorldHeight(float& height) const {
    if (!_attachedNode) return false;
    height = _attachedNode->transform().position().y;
    return true;
}

void KivoEventsHubSagaMapClouds::SetAttachedNode(int level) {
    _levelNum = level;
    // For a level of 0 or below, or without a scroller, the banks and the offset keep their
    // earlier values and only the attachment is refreshed.
    if (level > 0 && scroller) {
        using L = SagaMapNodeLocation;
        L here = scroller->GetNodeLocation(level);
        L below = scroller->GetNodeLocation(level - 1);
        bool left = true, right = true;
        cloudOffset = partingCloudHeight;
        auto sideOnly = [&](bool showLeft) {
            left = showLeft;
            right = !showLeft;
            cloudOffset = 0;
        };
        // A node on the left shows only the right bank, and a node on the right only the left one,
        // both with no offset. A centre node keeps both banks, raised by partingCloudHeight, only
        // when the level below lies on the opposite centre side: CenterLeft above CenterRight
        // shows both, CenterLeft above Left shows just the right bank.
        if (here == L::Left || (here == L::CenterLeft && below != L::CenterRight))
            sideOnly(false);
        else if (here == L::Right || (here == L::CenterRight && below != L::CenterLeft))
            sideOnly(true);
        if (leftCloudsParent) leftCloudsParent->SetActive(left);
        if (rightCloudsParent) rightCloudsParent->SetActive(right);
        if (idleAnimation && animator) {
            animator->clip = idleAnimation;
            animator->Play();
        }
    }
    OnSegmentUpdated();
}

void KivoEventsHubSagaMapClouds::OnSegmentUpdated() {
    // Looked up afresh on each call, because the level's node may not be laid out at the moment;
    // the result is then null and the clouds are hidden below.
    _attachedNode = scroller ? scroller->GetNodeForLevel(_levelNum) : Ref<KivoEventsHubSagaMapLevelNode>{};
    if (_attachedNode) {
        Transform& nodeTransform = _attachedNode->transform();
        transform().SetParent(&nodeTransform, true);
        Vector3 nodeAt = nodeTransform.position();
        // Height and depth come from the node but x comes from the scroller, so the clouds stay in
        // line with the map whichever side the node is on.
        transform().setPosition({scroller->transform().position().x, nodeAt.y + cloudOffset, nodeAt.z});
        node().SetActive(true);
        if (skyParentTransform) {
            Rect area = scroller->scrollRect();
            skyParentTransform->setLocalScale({area.width, area.height - GetScrollPadding(), 1});
        }
        return;
    }
    // A running parting is ended before the clouds are hidden. They are also moved back under the
    // scroller, so they do not remain a child of the node they stood on.
    if (animationTweener) animationTweener->EndTween(true, true);
    if (scroller) transform().SetParent(&scroller->transform(), true);
    node().SetActive(false);
}

// The first entry matching both device and orientation wins, so narrow entries must stand before
// broad ones. Without a match the sky gets the full scroll height; a padding of 100 in a height of
// 800 leaves 700.
float KivoEventsHubSagaMapClouds::GetScrollPadding() const {
    const KivoLayout& layout = KivoUIManagerBase::currentLayout();
    for (const ScrollPaddingEntry& entry : scrollPadding)
        if (layout.IsDeviceMatch(entry.devices) && layout.IsOrientationMatch(entry.orientations)) return entry.padding;
    return 0;
}

void KivoEventsHubSagaMapClouds::Clear() {
    // With no node the clouds are already hidden, so they are destroyed without animation or
    // sound. Otherwise the node is destroyed when the parting completes, if it still exists then.
    if (!_attachedNode) {
        Destroy(&node());
        return;
    }
    Ref<Node> self(&node());
    PlayPartAnimation({this, [self] {
                           if (self) Destroy(self.get());
                       }});
}

void KivoEventsHubSagaMapClouds::PlayPartAnimation(Completion onComplete) {
    animationTweener =
        MakeShared<KivoEngineAnimationTweener>(animator, partAnimation, 0.0f, KivoTweenerBase::TweenEasing::Linear,
                                               KivoTweenerBase::OnTweenCompletedCallback{this, [this, onComplete] {
                                                                                             // Emptied before the caller's completion runs, so
                                                                                             // that code sees no parting in progress and its own
                                                                                             // new one would not be overwritten.
                                                                                             animationTweener = nullptr;
                                                                                             if (onComplete.isSet())
                                                                                                 onComplete();
                                                                                         }});
    animationTweener->Start();
    if (auto hooks = KivoCoreAudioHooks::instance())
        KivoAudioHookExtensions::PlayNullCheck(&hooks->travelSouvenirSagamapCloudsMove);
}

void KivoEventsHubSagaMapClouds::CancelAnimations() {
    if (animationTweener) animationTweener->EndTween(true, true);
}
