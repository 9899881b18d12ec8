/*
 * Checks that a widget is pinned to a corner of the playfield by turning a point in world units
 * into a fraction of the camera rect. The point is the corner moved inwards by the widget's anchor
 * values, and both anchors of the RectTransform are set to the result.
 */
#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "support/Testing.h"
#include "ui/widgets/cardlayer/TavoPlayfieldWidgetPositioner.h"

namespace {

// A single entry answers v for every aspect ratio, which takes the screen's shape out of the sums.
KivoAspectRatioLerpedValue Constant(float v) {
    KivoAspectRatioLerpedValue value;
    value.entries = {KivoAspectRatioValue{1, v}};
    return value;
}

TEST(PlayfieldWidgetPositioner, PinsTheWidgetToAPlayfieldCorner) {
    StaticReset::RunAll();
    Node* node = Node::Create("widget", nullptr, &RectTransform::StaticType());
    auto* positioner = node->AddComponent<TavoPlayfieldWidgetPositioner>();
    auto* rect = node->GetComponent<RectTransform>();
    TavoPlayfieldWidgetPositionerParameters p;
    p.widgetAnchorX = Constant(0.5f);
    p.widgetAnchorY = Constant(1.0f);
    p.widgetScale = Constant(0.8f);
    // The playfield's top is -800 + 1700 = 900. The upper left case then gives 200 / 1000 = 0.2
    // and 1700 / 2000 = 0.85.
    const Rect camera{-500, -1000, 1000, 2000}, playfield{-400, -800, 800, 1700}, card{-50, -100, 100, 200};

    struct Case {
        TavoPlayfieldWidgetPositionerParameters::Corner corner;
        Vector2 anchor;
    } cases[] = {
        {TavoPlayfieldWidgetPositionerParameters::Corner::UpperLeft,
         {(-400 + 100 + 500) / 1000.0f, (900 - 200 + 1000) / 2000.0f}},
        {TavoPlayfieldWidgetPositionerParameters::Corner::LowerRight,
         {(400 - 100 + 500) / 1000.0f, (-800 + 200 + 1000) / 2000.0f}},
    };
    for (auto& c : cases) {
        p.widgetCorner = c.corner;
        positioner->PositionWithParameters(p, camera, playfield, card);
        EXPECT_NEAR(rect->anchorMin().x, c.anchor.x, 1e-5);
        EXPECT_NEAR(rect->anchorMin().y, c.anchor.y, 1e-5);
        EXPECT_EQ(rect->anchorMin(), rect->anchorMax());
    }
    EXPECT_EQ(node->transform().localScale(), (Vector3{0.8f, 0.8f, 0}));

    // Anchors stay on the screen; a zero camera rect anchors at 0.
    p.widgetAnchorX = Constant(-20);
    // The corner is still the lower right one from the loop, so a negative inset pushes the widget
    // out past the right edge and the anchor stops at 1.
    positioner->PositionWithParameters(p, camera, playfield, card);
    EXPECT_EQ(rect->anchorMin().x, 1);
    positioner->PositionWithParameters(p, Rect{}, playfield, card);
    EXPECT_EQ(rect->anchorMin(), (Vector2{0, 0}));
    StaticReset::RunAll();
}

}  // namespace
