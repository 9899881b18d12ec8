#pragma once
#include <optional>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "events/framework/maps/marker/KivoSagaMapMarkerMotion.h"

class KivoSagaMapLevelNode;
class Sprite;
class SpriteRenderer;

/// The weekly map's marker, the twin of the holiday map's: set up with the picture it is given.
class KivoSagaMapLevelMarker : public Behaviour, public KivoSagaMapMarkerMotion {
    CORVANE_OBJECT(KivoSagaMapLevelMarker, Behaviour)
  public:
    Ref<SpriteRenderer> markerSprite;

    KivoSagaMapLevelMarker() : KivoSagaMapMarkerMotion(static_cast<Behaviour&>(*this)) {}

    /// Hidden and counted as blocked until its first refresh.
    void Configure(const Shared<Sprite>& sprite);
    /// A missing sprite keeps the present one.
    void SetSprite(const Shared<Sprite>& sprite);
    void MoveToNode(KivoSagaMapLevelNode* nextNode, int blockerLevel,
                    const std::optional<KivoBezierPath>& animationPath, float animationDuration,
                    TweenEasing animationEasing, float animationDelay, OnCompleteCallback onComplete);
    void AppearAtNode(KivoSagaMapLevelNode* nextNode, int blockerLevel, bool animate, OnCompleteCallback onComplete);
    void LeaveNode(bool animate, OnCompleteCallback onComplete) { LeaveStop(animate, std::move(onComplete)); }
    void OnSegmentUpdated(KivoSagaMapLevelNode* markedNode, int blockerLevel);
};
