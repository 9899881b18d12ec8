#pragma once
#include "social/emotes/TavoEmoteMenu.h"

/// Buttons on an arc of a circle about a centre point.
class TavoEmoteWheelElement : public TavoEmoteMenu {
    CORVANE_OBJECT(TavoEmoteWheelElement, TavoEmoteMenu)
  public:
    Ref<Transform> centerPoint;
    Ref<Transform> arcRadiusReferencePoint;
    float arcCenterInDegrees = 90;
    float arcSpanInDegrees = 120;

    Vector3 GetWorldPositionFromInterpolatePosition(float t) const override;
    Vector3 GetArcPosition(float degrees) const;
    float GetWorldSpaceRadius() const;
};

/// Buttons on a straight segment between two points.
class TavoEmoteBarElement : public TavoEmoteMenu {
    CORVANE_OBJECT(TavoEmoteBarElement, TavoEmoteMenu)
  public:
    Ref<Transform> startButtonPoint;
    Ref<Transform> endButtonPoint;

    Vector3 GetWorldPositionFromInterpolatePosition(float t) const override;
};
