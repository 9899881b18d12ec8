#pragma once
#include <functional>
#include <optional>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "ui/tweens/KivoBezierPath.h"
#include "ui/tweens/KivoTweenerBase.h"

class Behaviour;
class Transform;

/// How a marker of either map moves: it grows onto the level to play next, shrinks away while that
/// level is blocked, follows its node as the strip moves and travels the path when a level opens.
/// The markers differ only in their node type, so each hands over where its node holds it.
class KivoSagaMapMarkerMotion {
  public:
    using TweenEasing = KivoTweenerBase::TweenEasing;
    using OnCompleteCallback = Delegate<void()>;

    /// Where a node holds the marker: the node's parent, the marker's world position, the level.
    struct Stop {
        Transform* parent = nullptr;
        Vector3 position;
        int level = 0;
    };
    /// The stop of the node a move ends on, asked again when the move ends; none once it is gone.
    using StopSource = std::function<std::optional<Stop>()>;
    /// Where a node of either map holds the marker; none without a node.
    template <class Node>
    static std::optional<Stop> StopAt(Node* node) {
        if (!node) return std::nullopt;
        return Stop{node->transform().parent(), node->GetMarkerPosition().position(), node->levelNumber()};
    }

    float scaleTime = 0.5f;
    TweenEasing easingOut = TweenEasing::Linear;
    TweenEasing easingIn = TweenEasing::Linear;
    float additionalPathTime = 0;
    /// Shrunk away because it stands on the blocker level.
    bool isBlocked = true;
    /// A move runs: refreshes leave the marker where the move puts it.
    bool animationInProgress = false;
    Vector3 pathStartOffset;
    Vector3 pathOffsetDiff;

  protected:
    explicit KivoSagaMapMarkerMotion(Behaviour& self) : self_(self) {}
    ~KivoSagaMapMarkerMotion() = default;

    /// Hidden and counted as blocked until its first refresh.
    void ResetMotion();
    void FollowStop(const std::optional<Stop>& stop, int blockerLevel);
    void AppearAtStop(const std::optional<Stop>& stop, int blockerLevel, bool animate, OnCompleteCallback onComplete);
    void LeaveStop(bool animate, OnCompleteCallback onComplete);
    void MoveToStop(StopSource next, int blockerLevel, const std::optional<KivoBezierPath>& animationPath,
                    float animationDuration, TweenEasing animationEasing, float animationDelay,
                    OnCompleteCallback onComplete);

  private:
    void ScaleTo(float scale, TweenEasing easing, OnCompleteCallback onComplete);
    Behaviour& self_;
};
