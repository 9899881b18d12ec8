#pragma once
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"
#include "ui/views/KivoLayout.h"

class AnimationClip;
class ClipPlayer;
class KivoEngineAnimationTweener;
class KivoEventsHubSagaMapLevelNode;
class KivoEventsHubSagaMapProceduralVerticalScroller;
class Node;
class Transform;

/// The room kept between the cloud line and the bottom of the scroll area on some screens.
struct ScrollPaddingEntry {
    CORVANE_STRUCT(ScrollPaddingEntry)
  public:
    float padding = 0;
    /// LayoutDevices flags.
    int32_t devices = -1;
    /// LayoutOrientations flags.
    int32_t orientations = -1;
};

/// Fog over an events-hub map above a chosen level: the path shows up to the next goal and no
/// further. The clouds stand on that level's node while it is laid out and part when cleared.
class KivoEventsHubSagaMapClouds : public Behaviour {
    CORVANE_OBJECT(KivoEventsHubSagaMapClouds, Behaviour)
  public:
    using Completion = Delegate<void()>;

    Ref<ClipPlayer> animator;
    Shared<AnimationClip> idleAnimation;
    Shared<AnimationClip> partAnimation;
    std::vector<ScrollPaddingEntry> scrollPadding;
    /// Height of the cloud line above the node when both banks show.
    float partingCloudHeight = 0;
    Ref<Transform> skyParentTransform;
    Ref<Node> leftCloudsParent;
    Ref<Node> rightCloudsParent;
    int _levelNum = -1;
    Ref<KivoEventsHubSagaMapLevelNode> _attachedNode;
    Ref<KivoEventsHubSagaMapProceduralVerticalScroller> scroller;
    Shared<KivoEngineAnimationTweener> animationTweener;
    float cloudOffset = 0;

    int levelNum() const { return _levelNum; }
    const Ref<KivoEventsHubSagaMapLevelNode>& attachedNode() const { return _attachedNode; }
    /// The attached node's world height, when there is one.
    bool AttachedNodeWorldHeight(float& height) const;

    void Configure(const Ref<KivoEventsHubSagaMapProceduralVerticalScroller>& owner) { scroller = owner; }
    void SetAttachedNode(int level);
    void OnSegmentUpdated();
    float GetScrollPadding() const;
    void Clear();
    void PlayPartAnimation(Completion onComplete);
    void CancelAnimations();
};
