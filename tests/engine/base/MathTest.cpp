/*
 * Fixes the numeric conventions of the math types: rounding, angle order, handedness, matrix
 * inverses, colours and geometric edges. Most rotation checks turn a known vector or compare whole
 * rotations, because different angle triples can describe the same turn. Degenerate input such as
 * NaN, an empty range or a zero scale must give a defined result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/Math.h"
#include "support/Testing.h"

namespace {
::testing::AssertionResult Near(Vector3 a, Vector3 b, float tol = 1e-3f) {
    // Measures the length of the difference, so the tolerance covers the whole vector and not each
    // component.
    if ((a - b).magnitude() <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.ToString() << " vs " << b.ToString();
}
}  // namespace

TEST(Mathf, RoundingAndClamping) {
    // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, unlike the text formatter,
    // which rounds ties away from zero.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
    // Values beyond the int range stop at its limits, since a plain cast of them would be
    // undefined behaviour.
    EXPECT_EQ(Mathf::FloorToInt(std::numeric_limits<float>::infinity()), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::CeilToInt(-1e20f), std::numeric_limits<int>::min());
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
    // The value climbs to 3 and then walks back, so 4 lands on 2.
    EXPECT_FLOAT_EQ(Mathf::PingPong(4.0f, 3.0f), 2.0f);
    // The shorter way round is taken, with its sign: from 350 to 10 is +20, not -340.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
    // An empty range would divide by zero, so it answers 0.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 2, 5), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 1, 0.5f), 0.5f);
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_EQ(Mathf::NextPowerOfTwo(33), 64);
}

// Euler angles apply z, then x, then y, and read back in [0, 360).
TEST(Quaternion, EulerRoundTripAndOrder) {
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right()));
    EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down()));
    EXPECT_TRUE(Near(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up()));
    // z first: rotating right by z=90 gives up, then y=90 leaves up alone.
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 90) * Vector3::right(), Vector3::up()));
    // A product applies its rightmost factor first, so this order means z, then x, then y.
    Quaternion composed = Quaternion::Euler(0, 30, 0) * Quaternion::Euler(20, 0, 0) * Quaternion::Euler(0, 0, 10);
    EXPECT_TRUE(composed.Approximately(Quaternion::Euler(20, 30, 10)));

    const Vector3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {0, 0, 0}, {80, 270, 359}, {45, 180, 90}, {0, 725, 0}};
    for (Vector3 e : cases) {
        Vector3 back = Quaternion::Euler(e).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Angles may come back in another form, 725 as 5 for instance, so the rotations are
        // compared and not the triples.
        EXPECT_TRUE(Quaternion::Euler(back).Approximately(Quaternion::Euler(e), 1e-5f)) << e.ToString();
    }
    EXPECT_TRUE(Near(Quaternion::Euler(10, 20, 30).eulerAngles(), {10, 20, 30}, 1e-3f));
    EXPECT_TRUE(Near(Quaternion::Euler(-10, 0, 0).eulerAngles(), {350, 0, 0}, 1e-3f));
    // Straight up: still a faithful rotation.
    Quaternion up = Quaternion::Euler(90, 40, 0);
    // At x = 90 the y and z turns share one axis, so the angles are not unique and only the
    // rotation can be checked.
    EXPECT_TRUE(Quaternion::Euler(up.eulerAngles()).Approximately(up, 1e-5f));

    Quaternion look = Quaternion::LookRotation({1, 0, 1});
    EXPECT_TRUE(Near(look * Vector3::forward(), Vector3{1, 0, 1}.normalized()));
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::up(), Vector3::right()) * Vector3::up(), Vector3::right()));
    // Opposite vectors have no single turning axis, so one has to be chosen; their cross product
    // is zero.
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::up(), Vector3::down()) * Vector3::up(), Vector3::down()));
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
    EXPECT_TRUE(Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f)
                    .Approximately(Quaternion::Euler(0, 45, 0)));
}

TEST(Matrix4x4, TrsInverseSurvivesZeroAndNegativeScale) {
    struct Case {
        Vector3 t;
        Vector3 euler;
        Vector3 s;
    };
    // The last two cases have zero scale on one or all axes, where no true inverse exists and
    // dividing by the scale would give infinities.
    const Case cases[] = {{{1, 2, 3}, {10, 20, 30}, {1, 1, 1}},
                          {{-5, 0, 2}, {0, 90, 0}, {2, -3, 0.5f}},
                          {{0, 0, 0}, {0, 0, 45}, {-1, -1, 1}},
                          {{4, 4, 4}, {30, 0, 0}, {0, 1, 1}},
                          {{1, 0, 0}, {0, 0, 0}, {0, 0, 0}}};
    for (auto& c : cases) {
        Quaternion q = Quaternion::Euler(c.euler);
        Matrix4x4 m = Matrix4x4::TRS(c.t, q, c.s);
        Matrix4x4 inv = m.inverse();
        Matrix4x4 invTrs = Matrix4x4::InverseTRS(c.t, q, c.s);
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row) {
                ASSERT_TRUE(std::isfinite(inv(row, col)));
                EXPECT_NEAR(inv(row, col), invTrs(row, col), 1e-4f);
            }
        Vector3 p{0.3f, -0.7f, 1.1f};
        Vector3 world = m.MultiplyPoint3x4(p);
        Vector3 back = inv.MultiplyPoint3x4(world);
        // Axes that collapsed come back as zero; the others come back whole.
        Vector3 expected{c.s.x == 0 ? 0 : p.x, c.s.y == 0 ? 0 : p.y, c.s.z == 0 ? 0 : p.z};
        EXPECT_TRUE(Near(back, expected)) << c.s.ToString();
        EXPECT_TRUE(Near(m.GetPosition(), c.t));
    }
    // The matrix alone cannot tell which axis was mirrored; the flip is reported on x, so scale
    // and rotation here come back as given.
    Matrix4x4 mirrored = Matrix4x4::TRS({}, Quaternion::Euler(0, 30, 0), {-2, 3, 4});
    EXPECT_TRUE(Near(mirrored.lossyScale(), {-2, 3, 4}));
    EXPECT_TRUE(mirrored.rotation().Approximately(Quaternion::Euler(0, 30, 0)));
    EXPECT_TRUE((Matrix4x4::Translate({1, 2, 3}) * Matrix4x4::Translate({-1, -2, -3})).isIdentity());
}

TEST(Color, HexAndLerp) {
    auto c = Color::FromHex("#14604A");
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(Color32(*c), Color32(0x14, 0x60, 0x4A, 255));
    EXPECT_EQ(c->ToHex(), "#14604A");
    // In the short form each digit is doubled, so 8 becomes 0x88. Full alpha is left out when
    // writing, as the six-digit result above shows.
    EXPECT_EQ(Color32(*Color::FromHex("fff8")), Color32(255, 255, 255, 0x88));
    EXPECT_EQ(Color::FromHex("#14604A80")->ToHex(), "#14604A80");
    for (const char* bad : {"", "#12", "#12345", "#GG0000", "#1234567"}) EXPECT_FALSE(Color::FromHex(bad)) << bad;
    // The factor is clamped to 1, so the result stops at white.
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 2.0f), Color::white());
    // Components are clamped to 0..1 before scaling, and 0.5 gives 127.5, which rounds to 128.
    EXPECT_EQ(Color32(Color(2, -1, 0.5f, 1)), Color32(255, 0, 128, 255));
}

TEST(Rect, ContainsAndOverlaps) {
    Rect r(0, 0, 10, 5);
    EXPECT_TRUE(r.Contains({0, 0}));
    // The lower edges belong to the rectangle and the upper ones do not, so rectangles that merely
    // touch do not overlap.
    EXPECT_FALSE(r.Contains({10, 2}));
    EXPECT_TRUE(r.Overlaps(Rect(9, 4, 5, 5)));
    EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));
    // A negative size extends backwards from the corner: 10 - 4 = 6 is the true minimum.
    EXPECT_EQ(Rect(10, 10, -4, -4).min(), Vector2(6, 6));
    Bounds b({0, 0, 0}, {2, 2, 2});
    float d = 0;
    EXPECT_TRUE(b.IntersectRay(Ray({0, 0, -5}, {0, 0, 1}), d));
    // The box is given by centre and full size, so its near face is at z = -1, four units from the
    // start at -5.
    EXPECT_FLOAT_EQ(d, 4.0f);
    EXPECT_FALSE(b.IntersectRay(Ray({0, 3, -5}, {0, 0, 1}), d));
    // The plane is given by its normal and a point on it, so the ray meets it at z = 2 although it
    // runs against the normal.
    Plane plane({0, 0, -1}, {0, 0, 2});
    EXPECT_TRUE(plane.Raycast(Ray({0, 0, 0}, {0, 0, 1}), d));
    EXPECT_FLOAT_EQ(d, 2.0f);
}
