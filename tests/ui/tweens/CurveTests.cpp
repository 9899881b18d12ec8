/*
 * Covers curves from text to motion: SVG path data parsed into Bezier paths, distance-based walks
 * along those paths, and the tweeners that bounce, shake, spin or move a transform along a curve.
 * Many tests call SampleTween with a fixed factor, which needs no manager or clock; the pooled
 * Bezier move is started and ticked so that its easing and timing count too. Expected values are
 * worked out by hand from small round numbers.
 */
#include "TweenTestSupport.h"

#include "engine/animation/AnimationCurve.h"
#include "engine/ui/RectTransform.h"
#include "ui/tweens/KivoBezierPathSVGParser.h"
#include "ui/tweens/KivoMotionTweeners.h"

namespace {

using Easing = KivoTweenerBase::TweenEasing;

// Wraps path data in a minimal namespaced document. The data is not escaped, so it must not hold
// quotes, ampersands or angle brackets.
std::string Svg(std::string_view d) {
    return R"(<svg xmlns="http://www.w3.org/2000/svg"><path d=")" + std::string(d) + R"("/></svg>)";
}

void ExpectVec(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// SVG's y axis points down and the scene's points up, so each y changes sign: a line to 10 10 ends
// at (10, -10).
TEST(SvgPath, CommandsBuildCurvesWithYTurnedUp) {
    // The count covers the whole path, but points are compared for the last curve alone, after
    // scaling: H 3 at scale 2 ends at x = 6.
    struct Case {
        const char* d;
        float scale;
        int curves;
        Vector3 lastStart, lastEnd;
    };
    // Besides plain commands, the rows cover a second pair after M drawn as a line, Z adding a
    // closing curve of its own, a relative line after Z measured from the subpath's start, and
    // numbers packed without separators, as in h.5.
    const Case cases[] = {
        {"M 0 0 L 10 0", 1, 1, {0, 0, 0}, {10, 0, 0}},
        {"M 0 0 10 10", 1, 1, {0, 0, 0}, {10, -10, 0}},
        {"m 5 5 l 1 1", 1, 1, {5, -5, 0}, {6, -6, 0}},
        {"M 0 0 L 4 0 L 4 3 Z", 1, 3, {4, -3, 0}, {0, 0, 0}},
        {"M 0 0 L 4 0 L 4 3 Z l 1 0", 1, 4, {0, 0, 0}, {1, 0, 0}},
        {"M0,0 H 3", 2, 1, {0, 0, 0}, {6, 0, 0}},
        {"M0,0 v 2 h.5", 1, 2, {0, -2, 0}, {0.5f, -2, 0}},
        {"M0 0 Q 1 1 2 0 T 4 0", 1, 2, {2, 0, 0}, {4, 0, 0}},
        {"M0 0 C 0 1 1 1 1 0 S 2 -1 2 0", 1, 2, {1, 0, 0}, {2, 0, 0}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.d);
        auto path = KivoBezierPathSVGParser::CreateBezierPathFromTextAsset(Svg(c.d), c.scale);
        ASSERT_TRUE(path);
        ASSERT_EQ(path->totalCurves(), c.curves);
        auto& last = path->bezierCurves().back();
        ExpectVec(last.GetStartPoint(), c.lastStart);
        ExpectVec(last.GetEndPoint(), c.lastEnd);
    }
    // The reflected control point of S mirrors the previous C's second control point.
    auto path = KivoBezierPathSVGParser::CreateBezierPathFromTextAsset(Svg("M0 0 C 0 1 1 1 1 0 S 2 -1 2 0"));
    // The cast holds because S builds a cubic. With y turned up, C ends at (1, 0) with its second
    // control point at (1, -1); mirrored through the end, that gives (1, 1).
    auto& s = static_cast<const KivoBezierCurve::CubicBezierCurve&>(path->bezierCurves()[1].curve());
    ExpectVec(s.controlPointOne, {1, 1, 0});
}

TEST(SvgPath, DataItCannotWalkOrDocumentsWithoutAPathGiveNoPath) {
    // In order: an arc, numbers before the first command, numbers after Z, which takes none, a
    // command without its numbers, and a character that is no command. The whole path is refused,
    // not cut off at the bad part.
    const char* bad[] = {"M 0 0 A 1 1 0 0 0 2 2", "5 5 L 1 1", "M 0 0 L 1 1 Z 4 4", "M 0 0 LL 1 1", "M 0 0 _ 1"};
    for (auto* d : bad) {
        SCOPED_TRACE(d);
        ExpectErrors expected("Error parsing SVG Path:");
        EXPECT_FALSE(KivoBezierPathSVGParser::CreateBezierPathFromTextAsset(Svg(d)));
    }
    ExpectErrors expected("Error parsing SVG Path:");
    // The path data is valid here, but without the SVG namespace the element isn't recognised as a
    // path.
    EXPECT_FALSE(KivoBezierPathSVGParser::CreateBezierPathFromTextAsset("<svg><path d='M 0 0 L 1 1'/></svg>"));
    EXPECT_FALSE(KivoBezierPathSVGParser::CreateBezierPathFromTextAsset("not xml"));
    EXPECT_FALSE(KivoBezierPathSVGParser::CreateBezierPathFromTextAsset(
        R"(<svg xmlns="http://www.w3.org/2000/svg"><g/></svg>)"));
    // A prefixed namespace is the same namespace.
    EXPECT_TRUE(KivoBezierPathSVGParser::CreateBezierPathFromTextAsset(
        R"(<s:svg xmlns:s="http://www.w3.org/2000/svg"><s:path d="M 0 0 L 1 0"/></s:svg>)"));
}

// The lengths are 1, 0 and 3, so a factor of 0.5 means distance 2, which is 1 unit into the third
// curve. A factor of 0.25 lands on the joint where the zero-length curve sits and must still give
// a finite point.
TEST(BezierPath, WalksByDistanceAndClampsTheWalk) {
    KivoBezierPath path;
    path.AddBezierCurve(KivoBezierCurve(Vector3(0, 0, 0), Vector3(1, 0, 0)));
    path.AddBezierCurve(KivoBezierCurve(Vector3(1, 0, 0), Vector3(1, 0, 0)));  // degenerate
    path.AddBezierCurve(KivoBezierCurve(Vector3(1, 0, 0), Vector3(4, 0, 0)));
    EXPECT_FLOAT_EQ(path.totalCurveLength(), 4);
    ExpectVec(path.GetPointOnPath(0), {0, 0, 0});
    ExpectVec(path.GetPointOnPath(0.5f), {2, 0, 0});
    ExpectVec(path.GetPointOnPath(1), {4, 0, 0});
    ExpectVec(path.GetPointOnPath(0.25f), {1, 0, 0});
    Vector3 p, tan;
    // Factors above 1 stop at the end of the path. The tangent is not normalised: for the last
    // line it is its full span, 4 - 1 = 3.
    path.GetPointAndTanAlongPath(1.5f, p, tan);
    ExpectVec(p, {4, 0, 0});
    ExpectVec(tan, {3, 0, 0});
    ExpectVec(path.GetTangentAlongPath(2), {3, 0, 0});
    // Four points are a quarter of the path apart, which puts index 2 at x = 2; spacing that
    // included both ends would put it at 8/3.
    auto points = path.GetPointsAlongPath(4);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_FLOAT_EQ(points[2].x, 2);

    // A quadratic whose control point lies on the chord is as long as the chord.
    KivoBezierCurve straight(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(3, 0, 0));
    EXPECT_NEAR(straight.GetLengthOfCurve(), 3, 1e-5f);
}

// The table holds factors on the starting scale, here 2: at 0 they are 1.2 and 0.9 for x and y,
// giving 2.4 and 1.8, and at 0.35 they have swapped. z keeps its scale, and at 1 the start is
// restored.
TEST_F(TweenTest, BounceFollowsTheTableAroundTheStartingScaleAndHoldsPastTheLastKey) {
    Node* node = Node::Create("badge");
    node->transform().setLocalScale(Vector3(2, 2, 2));
    auto bounce = MakeShared<KivoBounceTweener>(Ref<Transform>(&node->transform()));
    bounce->SampleTween(0, false);
    ExpectVec(node->transform().localScale(), {2.4f, 1.8f, 2});
    bounce->SampleTween(0.35f, false);
    ExpectVec(node->transform().localScale(), {1.8f, 2.4f, 2});
    bounce->SampleTween(1, false);
    ExpectVec(node->transform().localScale(), {2, 2, 2});
    // An overshooting curve eases past the last key.
    bounce->setAnimationCurve(MakeShared<AnimationCurve>(std::vector<Keyframe>{{0, 0, 0, 0}, {1, 1.2f, 0, 0}}));
    // The curve maps 1 to 1.2, beyond the table's last key, so the last value is held, not
    // extrapolated.
    bounce->SampleTween(1, false);
    ExpectVec(node->transform().localScale(), {2, 2, 2});
}

// Two shakes over the tween make each last half of it, so the extents fall on the quarters: -10,
// 10, -10, 10. Ending the tween puts the position back exactly, whatever the last sample was.
TEST_F(TweenTest, ShakeTravelsBetweenExtentsAndEndsWhereItBegan) {
    Node* node = Node::Create("card");
    auto shake = MakeShared<KivoShakeTween>(2, Vector3(10, 0, 0), Ref<Transform>(&node->transform()));
    const std::pair<float, float> samples[] = {{0, -10}, {0.25f, 10}, {0.5f, -10}, {0.75f, 10}};
    for (auto [f, x] : samples) {
        shake->SampleTween(f, false);
        EXPECT_NEAR(node->transform().localPosition().x, x, 1e-4f) << f;
    }
    shake->EndTween(true, false);
    EXPECT_EQ(node->transform().localPosition().x, 0);

    Node* ui = Node::Create("chip", nullptr, &RectTransform::StaticType());
    auto* rect = static_cast<RectTransform*>(&ui->transform());
    rect->setSizeDelta(Vector2(50, 20));
    auto uiShake = MakeShared<KivoUIShakeTween>(1, Vector2(0, 5), Ref<RectTransform>(rect));
    // One shake fills the whole tween, so its second extent comes at 0.5. The offset goes to the
    // anchored position and the size stays as it was.
    uiShake->SampleTween(0.5f, false);
    EXPECT_NEAR(rect->anchoredPosition().y, 5, 1e-4f);
    EXPECT_EQ(rect->sizeDelta(), Vector2(50, 20));
}

TEST_F(TweenTest, SpinSetsChosenAxesToAnAbsoluteAngle) {
    Node* node = Node::Create("coin");
    node->transform().setLocalEulerAngles(Vector3(20, 0, 30));
    // 1.5 turns are 540 degrees, which reads back as 180. The angle replaces z, so the initial 30
    // is lost at factor 0, while x, which is not chosen, keeps its 20.
    auto spin = MakeShared<KivoSpinTween>(1.5f, Ref<Transform>(&node->transform()));
    spin->SampleTween(0, false);
    EXPECT_NEAR(node->transform().localEulerAngles().z, 0, 1e-3f);
    spin->SampleTween(1, false);
    EXPECT_NEAR(node->transform().localEulerAngles().z, 180, 1e-3f);
    EXPECT_NEAR(node->transform().localEulerAngles().x, 20, 1e-3f);
}

TEST_F(TweenTest, BezierTweenersStayOnTheCurveAndReportTheLinearPoint) {
    Node* node = Node::Create("suit");
    auto move = KivoBezierCurvePositionTweener::GetPooledTween(Vector3(0, 0, 0), Vector3(5, 5, 0), Vector3(10, 0, 0),
                                                               Ref<Transform>(&node->transform()), false, 1, 0,
                                                               Easing::BackOut);
    // The curve determines the start point, so setting another one has no effect.
    move->setFrom(Vector3(99, 99, 99));
    ExpectVec(move->from(), {0, 0, 0});
    move->Start();
    Tick(0.1f);
    float maxX = 0;
    for (int i = 0; i < 12; ++i) {
        Tick(0.1f);
        maxX = std::max(maxX, node->transform().localPosition().x);
        // The first tick began the tween, so the fifth in this loop is 0.5 s in. value() reports
        // the curve at the linear 0.5, even though BackOut has already carried the node further.
        if (i == 4) ExpectVec(move->value(), (*move->bezierCurve)[0.5f]);
    }
    // BackOut's factor goes past 1 on the way, but the node must not leave the curve's end at x =
    // 10.
    EXPECT_LE(maxX, 10.0f);
    ExpectVec(node->transform().localPosition(), {10, 0, 0});

    Node* parent = Node::Create("parent");
    parent->transform().setLocalScale(Vector3(3, 3, 3));
    Node* child = Node::Create("child", parent);
    auto grow = MakeShared<KivoBezierCurveScaleTweener>(Vector3(1, 1, 1), Vector3(2, 2, 2), Vector3(3, 3, 3),
                                                        Ref<Transform>(&child->transform()), true);
    // The result goes into the child's local scale as it is; the parent's scale of 3 is neither
    // multiplied in nor divided out.
    grow->SampleTween(1, true);
    ExpectVec(child->transform().localScale(), {3, 3, 3});
}

TEST_F(TweenTest, PositionAlongCurveLiftsOffTheStraightLine) {
    Node* node = Node::Create("card");
    Ref<Transform> t(&node->transform());
    // With no curve given, the lift at the end is 1, so the node stops one unit above the target.
    auto plain = MakeShared<KivoPositionAlongCurveTweener>(Vector3(), Vector3(10, 0, 0), t, nullptr);
    plain->SampleTween(1, true);
    ExpectVec(node->transform().localPosition(), {10, 1, 0});

    auto arc = MakeShared<AnimationCurve>(std::vector<Keyframe>{{0, 0, 0, 0}, {0.5f, 2, 0, 0}, {1, 0, 0, 0}});
    // The curve's value is added to y on top of the straight line: halfway, x = 5 and the key of 2
    // gives (5, 2, 0). Its last key is 0, so this move ends exactly on the target.
    auto arced = MakeShared<KivoPositionAlongCurveTweener>(Vector3(), Vector3(10, 0, 0), t, arc);
    arced->SampleTween(0.5f, false);
    ExpectVec(node->transform().localPosition(), {5, 2, 0});
    arced->SampleTween(1, true);
    ExpectVec(node->transform().localPosition(), {10, 0, 0});
}

}  // namespace
