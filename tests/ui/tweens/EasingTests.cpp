/*
 * Checks the easing functions of KivoTweenerBase as plain static functions of a factor, with no
 * tweener, manager or tick involved. EaseValue picks the form from an enum value, so the tests
 * cast integers to reach every form and to go beyond them. Exact comparison is used where a form
 * must hit a fixed value, and a tolerance where the result is computed between the ends.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ui/tweens/KivoTweenerBase.h"

namespace {

using Easing = KivoTweenerBase::TweenEasing;

TEST(Easing, EveryFormStartsAtZeroAndEndsAtOneExceptTheExponentialIns) {
    for (int e = 0; e <= 24; ++e) {
        auto easing = static_cast<Easing>(e);
        SCOPED_TRACE(EnumName(easing));
        float start = KivoTweenerBase::EaseValue(easing, 0);
        // The exponential ins start at two to the power of minus ten, and the in-out form at half
        // of that, so a tween using them begins slightly off its start value.
        if (easing == Easing::ExpoIn)
            EXPECT_EQ(start, 0.0009765625f);
        else if (easing == Easing::ExpoInOut)
            EXPECT_EQ(start, 0.00048828125f);
        else
            EXPECT_EQ(start, 0.0f);
        EXPECT_EQ(KivoTweenerBase::EaseValue(easing, 1), 1.0f);
    }
}

TEST(Easing, KnownValues) {
    struct Case {
        Easing easing;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Easing::BackIn, 0.5f, -0.0876975f},   {Easing::BackOut, 0.5f, 1.0876975f},
        {Easing::ElasticOut, 0.5f, 1.015625f}, {Easing::ElasticOut, 0.25f, 0.9116116f},
        {Easing::ElasticIn, 0.5f, -0.015625f}, {Easing::CubeInOut, 0.5f, 0.5f},
        {Easing::QuadInOut, 0.75f, 0.875f},    {Easing::QuarticIn, 0.5f, 0.0625f},
        {Easing::SineInOut, 0.5f, 0.5f},       {Easing::ExpoOut, 0.5f, 0.96875f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(EnumName(c.easing)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(KivoTweenerBase::EaseValue(c.easing, c.t), c.expected, 2e-6f);
    }
}

TEST(Easing, UnknownValuesPassTheFactorThroughAndIOSFormsEqualTheSineForms) {
    // 25 and -1 lie just outside the 0 to 24 walked above, and 0.3 comes back as it went in.
    EXPECT_EQ(KivoTweenerBase::EaseValue(static_cast<Easing>(25), 0.3f), 0.3f);
    EXPECT_EQ(KivoTweenerBase::EaseValue(static_cast<Easing>(-1), 0.3f), 0.3f);
    for (float t = 0; t <= 1; t += 0.01f) {
        float a = KivoTweenerBase::IOSEaseInOut(t), b = KivoTweenerBase::SineInOut(t);
        // Comparing the bytes is stricter than ==, which would let 0 and -0 pass as equal.
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
        EXPECT_EQ(KivoTweenerBase::IOSEaseIn(t), KivoTweenerBase::SineIn(t));
        EXPECT_EQ(KivoTweenerBase::IOSEaseOut(t), KivoTweenerBase::SineOut(t));
    }
}

TEST(Easing, ElasticFormsTakeTheirElasticity) {
    // With elasticity 2 the out form reaches exactly one at t = 2.
    EXPECT_EQ(KivoTweenerBase::ElasticOut(2, 2), 1.0f);
    EXPECT_NE(KivoTweenerBase::ElasticOut(0.5f, 2), KivoTweenerBase::ElasticOut(0.5f, 1));
    EXPECT_EQ(KivoTweenerBase::ElasticInOut(2, 2), 1.0f);
}

}  // namespace
