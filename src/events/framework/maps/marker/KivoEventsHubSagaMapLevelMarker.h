#pragma once
#include <optional>

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/tweens/KivoBezierPath.h"
#include "ui/tweens/KivoTweenerBase.h"

class KivoEventsHubSagaMapLevelNode;
class Sprite;
class SpriteRenderer;

/// The player's piece on an events-hub level map: it stands on the node of the level to play
/// next, shrinks away while that level is blocked and travels the path when a level opens. Each
/// map kind supplies its own look and motion.
class KivoEventsHubSagaMapLevelMarker : public Behaviour {
    CORVANE_OBJECT(KivoEventsHubSagaMapLevelMarker, Behaviour)
  public:
    using TweenEasing = KivoTweenerBase::TweenEasing;
    using OnCompleteCallback = Delegate<void()>;

    Ref<SpriteRenderer> markerSprite;

    virtual void Init() {}
    virtual void UpdateLevelMarkerTheme() = 0;
    /// Travels from where it stands along the path (none: leaves and appears) onto the next node.
    virtual void MoveToNode(KivoEventsHubSagaMapLevelNode* nextNode, int blockerLevel,
                            const std::optional<KivoBezierPath>& animationPath, float animationDuration,
                            TweenEasing animationEasing, float animationDelay, OnCompleteCallback onComplete) = 0;
    virtual void AppearAtNode(KivoEventsHubSagaMapLevelNode* nextNode, int blockerLevel, bool animate,
                              OnCompleteCallback onComplete) = 0;
    virtual void LeaveNode(bool animate, OnCompleteCallback onComplete) = 0;
    /// Follows its node after the strip moved (none: hides).
    virtual void OnSegmentUpdated(KivoEventsHubSagaMapLevelNode* markedNode, int blockerLevel) = 0;
    /// A missing sprite keeps the present one.
    void SetMarkerSprite(const Shared<Sprite>& sprite);
};
