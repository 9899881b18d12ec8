/*
 * Reduces the weekly map's nodes to stops and leaves placing, scaling and travelling to the shared
 * motion. The picture is handed in by the caller and is not looked up here.
 */
#include "events/framework/maps/marker/KivoSagaMapLevelMarker.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "events/framework/maps/nodes/KivoSagaMapLevelNode.h"

REFLECT(KivoSagaMapLevelMarker) {
    using C = KivoSagaMapLevelMarker;
    r.Field("markerSprite", &C::markerSprite);
    r.Field("scaleTime", &C::scaleTime);
    r.Field("easingOut", &C::easingOut);
    r.Field("easingIn", &C::easingIn);
    r.Field("additionalPathTime", &C::additionalPathTime);
}

void KivoSagaMapLevelMarker::Configure(const Shared<Sprite>& sprite) {
    // Zero scale and the blocked flag belong together: the first refresh on an open level sees the
    // flag and grows the marker. With the flag off it would stay at zero scale.
    ResetMotion();
    SetSprite(sprite);
}

void KivoSagaMapLevelMarker::SetSprite(const Shared<Sprite>& sprite) {
    if (sprite && markerSprite) markerSprite->sprite = sprite;
}

void KivoSagaMapLevelMarker::OnSegmentUpdated(KivoSagaMapLevelNode* markedNode, int blockerLevel) {
    FollowStop(StopAt(markedNode), blockerLevel);
}

void KivoSagaMapLevelMarker::AppearAtNode(KivoSagaMapLevelNode* nextNode, int blockerLevel, bool animate,
                                          OnCompleteCallback onComplete) {
    AppearAtStop(StopAt(nextNode), blockerLevel, animate, std::move(onComplete));
}

void KivoSagaMapLevelMarker::MoveToNode(KivoSagaMapLevelNode* nextNode, int blockerLevel,
                                        const std::optional<KivoBezierPath>& animationPath, float animationDuration,
                                        TweenEasing animationEasing, float animationDelay,
                                        OnCompleteCallback onComplete) {
    // Kept as a Ref because the stop is read once more at the end of the move, when the node may
    // already be gone.
    Ref<KivoSagaMapLevelNode> next(nextNode);
    MoveToStop([next] { return StopAt(next.get()); }, blockerLevel, animationPath, animationDuration, animationEasing,
               animationDelay, std::move(onComplete));
}
