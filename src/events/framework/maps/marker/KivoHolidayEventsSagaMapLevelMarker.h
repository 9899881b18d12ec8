#pragma once
#include "engine/base/Math.h"
#include "events/framework/maps/marker/KivoEventsHubSagaMapLevelMarker.h"

/// The holiday map's marker: it grows and shrinks by its scale and takes its picture from the
/// running holiday event.
class KivoHolidayEventsSagaMapLevelMarker : public KivoEventsHubSagaMapLevelMarker {
    CORVANE_OBJECT(KivoHolidayEventsSagaMapLevelMarker, KivoEventsHubSagaMapLevelMarker)
  public:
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

    void Init() override;
    void UpdateLevelMarkerTheme() override;
    void MoveToNode(KivoEventsHubSagaMapLevelNode* nextNode, int blockerLevel,
                    const std::optional<KivoBezierPath>& animationPath, float animationDuration,
                    TweenEasing animationEasing, float animationDelay, OnCompleteCallback onComplete) override;
    void AppearAtNode(KivoEventsHubSagaMapLevelNode* nextNode, int blockerLevel, bool animate,
                      OnCompleteCallback onComplete) override;
    void LeaveNode(bool animate, OnCompleteCallback onComplete) override;
    void OnSegmentUpdated(KivoEventsHubSagaMapLevelNode* markedNode, int blockerLevel) override;

  private:
    void ScaleTo(float scale, TweenEasing easing, OnCompleteCallback onComplete);
};
