/*
 * Connects the holiday map's nodes to the shared marker motion. Each movement call that names a
 * node turns it into a stop, and the motion base then places, scales or moves the marker and keeps
 * the blocked and moving flags. The picture is separate from all this and comes from the active
 * holiday event.
 */
#include "events/framework/maps/marker/KivoHolidayEventsSagaMapLevelMarker.h"

#include "engine/scene/Transform.h"
#include "events/framework/maps/nodes/KivoEventsHubSagaMapLevelNode.h"
#include "events/holiday/KivoHolidayEventsManager.h"

REFLECT(KivoHolidayEventsSagaMapLevelMarker) {
    using C = KivoHolidayEventsSagaMapLevelMarker;
    // These four fields belong to the motion base, which registers nothing itself, so the marker
    // lists them here.
    r.Field("scaleTime", &C::scaleTime);
    r.Field("easingOut", &C::easingOut);
    r.Field("easingIn", &C::easingIn);
    r.Field("additionalPathTime", &C::additionalPathTime);
}

void KivoHolidayEventsSagaMapLevelMarker::Init() {
    ResetMotion();
    UpdateLevelMarkerTheme();
}

void KivoHolidayEventsSagaMapLevelMarker::UpdateLevelMarkerTheme() {
    // Each link may be missing: without a manager, an active event, a definition or its assets,
    // the marker keeps the picture it has.
    Ref<KivoHolidayEventsManager> holiday = KivoHolidayEventsManager::instance();
    Shared<KivoHolidayEventInstance> active = holiday ? holiday->activeEvent() : nullptr;
    Shared<KivoHolidayEventDefinition> definition = active ? active->eventDefinition() : nullptr;
    if (definition && definition->holidayEventAssets())
        SetMarkerSprite(definition->holidayEventAssets()->markerSprite());
}

void KivoHolidayEventsSagaMapLevelMarker::OnSegmentUpdated(KivoEventsHubSagaMapLevelNode* markedNode,
                                                           int blockerLevel) {
    FollowStop(StopAt(markedNode), blockerLevel);
}

void KivoHolidayEventsSagaMapLevelMarker::AppearAtNode(KivoEventsHubSagaMapLevelNode* nextNode, int blockerLevel,
                                                       bool animate, OnCompleteCallback onComplete) {
    AppearAtStop(StopAt(nextNode), blockerLevel, animate, std::move(onComplete));
}

void KivoHolidayEventsSagaMapLevelMarker::LeaveNode(bool animate, OnCompleteCallback onComplete) {
    LeaveStop(animate, std::move(onComplete));
}

void KivoHolidayEventsSagaMapLevelMarker::MoveToNode(KivoEventsHubSagaMapLevelNode* nextNode, int blockerLevel,
                                                     const std::optional<KivoBezierPath>& animationPath,
                                                     float animationDuration, TweenEasing animationEasing,
                                                     float animationDelay, OnCompleteCallback onComplete) {
    // The move asks for its stop again when it ends, perhaps long after this call. Holding a Ref
    // instead of the raw pointer lets a node that is gone by then come out as null, which StopAt
    // turns into no stop.
    Ref<KivoEventsHubSagaMapLevelNode> next(nextNode);
    MoveToStop([next] { return StopAt(next.get()); }, blockerLevel, animationPath, animationDuration, animationEasing,
               animationDelay, std::move(onComplete));
}
