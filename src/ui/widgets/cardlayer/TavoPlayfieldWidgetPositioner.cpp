/*
 * Converts a playfield corner plus offsets in card heights into a normalised anchor inside the
 * camera rect, then writes that anchor and a scale to the widget's own node.
 */
#include "ui/widgets/cardlayer/TavoPlayfieldWidgetPositioner.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"

REFLECT_STRUCT(TavoPlayfieldWidgetPositionerParameters) {
    r.Field("widgetCorner", &TavoPlayfieldWidgetPositionerParameters::widgetCorner);
    r.Field("widgetAnchorX", &TavoPlayfieldWidgetPositionerParameters::widgetAnchorX);
    r.Field("widgetAnchorY", &TavoPlayfieldWidgetPositionerParameters::widgetAnchorY);
    r.Field("widgetScale", &TavoPlayfieldWidgetPositionerParameters::widgetScale);
}

REFLECT(TavoPlayfieldWidgetPositioner) {}

void TavoPlayfieldWidgetPositioner::PositionWithParameters(const TavoPlayfieldWidgetPositionerParameters& parameters,
                                                           const Rect& cameraRect, const Rect& playfieldRect,
                                                           const Rect& cardRect) {
    using Corner = TavoPlayfieldWidgetPositionerParameters::Corner;
    const float left = playfieldRect.x, right = playfieldRect.x + playfieldRect.width;
    const float bottom = playfieldRect.y, top = playfieldRect.y + playfieldRect.height;
    Vector2 origin;
    // The signs point inward, so a positive offset moves the widget into the playfield from
    // whichever corner is chosen.
    float dx = 1, dy = 1;
    switch (parameters.widgetCorner) {
        case Corner::UpperLeft:
            origin = {left, top}, dy = -1;
            break;
        case Corner::UpperRight:
            origin = {right, top}, dx = -1, dy = -1;
            break;
        case Corner::LowerLeft:
            origin = {left, bottom};
            break;
        case Corner::LowerRight:
            origin = {right, bottom}, dx = -1;
            break;
    }
    const float ax = parameters.widgetAnchorX.GetValue(cameraRect);
    const float ay = parameters.widgetAnchorY.GetValue(cameraRect);
    // Both offsets use the card's height, so x and y move by the same unit. With UpperRight, a
    // right edge at 6, card height 2, ax 0.5 and a camera from -8 to 8, x is (6 - 1 + 8) / 16 =
    // 0.8125. An empty camera rect gives 0 instead of a division by zero.
    const float x =
        cameraRect.width == 0 ? 0.0f : (origin.x + dx * cardRect.height * ax - cameraRect.x) / cameraRect.width;
    const float y =
        cameraRect.height == 0 ? 0.0f : (origin.y + dy * cardRect.height * ay - cameraRect.y) / cameraRect.height;
    const Vector2 anchor{std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f)};
    // Equal minimum and maximum anchors pin the widget to one point instead of stretching it.
    if (auto* rect = node().GetComponent<RectTransform>()) rect->setAnchors(anchor, anchor);
    const float s = parameters.widgetScale.GetValue(cameraRect);
    transform().setLocalScale({s, s, 0});
}
