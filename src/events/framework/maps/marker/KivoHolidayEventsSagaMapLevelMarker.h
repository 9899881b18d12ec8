/*
 * Joins the events-hub marker interface to the motion that the weekly map's marker also uses, so
 * callers that know only the interface still get the shared movement.
 */
#pragma once
#include "events/framework/maps/marker/KivoEventsHubSagaMapLevelMarker.h"
#include "events/framework/maps/marker/KivoSagaMapMarkerMotion.h"

/// The holiday map's marker: it grows and shrinks by its scale and takes its picture from the
/// running holiday event.
class KivoHolidayEventsSagaMapLevelMarker : public KivoEventsHubSagaMapLevelMarker, public KivoSagaMapMarkerMotion {
    CORVANE_OBJECT(KivoHolidayEventsSagaMapLevelMarker, KivoEventsHubSagaMapLevelMarker)
  public:
    using TweenEasing = KivoEventsHubSagaMapLevelMarker::TweenEasing;
    using OnCompleteCallback = KivoEventsHubSagaMapLevelMarker::OnCompleteCallback;

    // The motion part is no Behaviour, so it is handed this object as one to reach its node and
    // transform. The marker base is listed first and is thus built before the motion base stores
    // the reference; keep that order.
    KivoHolidayEventsSagaMapLevelMarker() : KivoSagaMapMarkerMotion(static_cast<Behaviour&>(*this)) {}

    void Init() override;
    void UpdateLevelMarkerTheme() override;
    void MoveToNode(KivoEventsHubSagaMapLevelNode* nextNode, int blockerLevel,
                    const std::optional<KivoBezierPath>& animationPath, float animationDuration,
                    TweenEasing animationEasing, float animationDelay, OnCompleteCallback onComplete) override;
    void AppearAtNode(KivoEventsHubSagaMapLevelNode* nextNode, int blockerLevel, bool animate,
                      OnCompleteCallback onComplete) override;
    void LeaveNode(bool animate, OnCompleteCallback onComplete) override;
    void OnSegmentUpdated(KivoEventsHubSagaMapLevelNode* markedNode, int blockerLevel) override;
};
