#include "engine/core/Curve.h"

#include <gtest/gtest.h>

#include <array>

namespace
{

using eng::Color;
using eng::Curve;
using eng::KeyCurve;
using eng::Vec2;

TEST(Curve, SamplesLinearSteppedAndSmoothSegmentsAndHoldsOutsideTheKeys)
{
    const Curve<float> linear{{0.0f, 0.0f}, {1.0f, 4.0f}, {2.0f, 0.0f}};
    struct Case
    {
        float t;
        float value;
    };
    for (const Case c : {Case{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 1.0f}, {1.0f, 4.0f}, {1.5f, 2.0f}, {9.0f, 0.0f}})
        EXPECT_FLOAT_EQ(linear.Sample(c.t), c.value) << "t " << c.t;

    const Curve<float> stepped{{0.0f, 1.0f, KeyCurve::Stepped}, {1.0f, 5.0f}};
    EXPECT_FLOAT_EQ(stepped.Sample(0.99f), 1.0f);
    EXPECT_FLOAT_EQ(stepped.Sample(1.0f), 5.0f);

    // Flat tangents ease in and out: a quarter of the way is well below a quarter of the rise, half is half.
    const Curve<float> smooth{{0.0f, 0.0f, KeyCurve::Smooth}, {1.0f, 1.0f, KeyCurve::Smooth}};
    EXPECT_FLOAT_EQ(smooth.Sample(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(smooth.Sample(0.5f), 0.5f);
    // Tangents of 1 at both ends make the Hermite segment a straight line.
    const Curve<float> straight{{0.0f, 0.0f, KeyCurve::Smooth, 1.0f, 1.0f}, {1.0f, 1.0f, KeyCurve::Smooth, 1.0f, 1.0f}};
    EXPECT_NEAR(straight.Sample(0.3f), 0.3f, 1e-6f);

    EXPECT_FLOAT_EQ(Curve<float>{}.Sample(0.5f), 0.0f);
    EXPECT_TRUE(Curve<float>{}.Empty());
}

TEST(Curve, KeysAreSortedStablyAndTwoKeysAtOneTimeJump)
{
    const Curve<float> jump{{1.0f, 10.0f}, {0.5f, 0.0f}, {0.5f, 2.0f}, {0.0f, 0.0f}};
    ASSERT_EQ(jump.Size(), 4u);
    EXPECT_FLOAT_EQ(jump.Keys()[0].time, 0.0f);
    EXPECT_FLOAT_EQ(jump.Sample(0.25f), 0.0f); // between 0 and the first key at 0.5
    EXPECT_FLOAT_EQ(jump.Sample(0.5f), 2.0f);  // the later key of the two counts from its time on
    EXPECT_FLOAT_EQ(jump.Sample(0.75f), 6.0f); // from 2 at 0.5 to 10 at 1
}

TEST(Curve, BlendsEveryValueTypeComponentWise)
{
    const Curve<Vec2> move{{0.0f, {0.0f, 2.0f}}, {2.0f, {4.0f, 0.0f}}};
    EXPECT_EQ(move.Sample(0.5f), (Vec2{1.0f, 1.5f}));
    const Curve<Color> fade{{0.0f, {1.0f, 1.0f, 1.0f, 1.0f}}, {1.0f, {0.0f, 0.5f, 1.0f, 0.0f}}};
    EXPECT_EQ(fade.Sample(0.5f), (Color{0.5f, 0.75f, 1.0f, 0.5f}));
    EXPECT_EQ(fade.Sample(2.0f), (Color{0.0f, 0.5f, 1.0f, 0.0f}));
    const Curve<std::array<float, 4>> track{{0.0f, {0, 0, 0, 0}}, {1.0f, {4, 8, 12, 16}}};
    EXPECT_EQ(track.Sample(0.25f), (std::array<float, 4>{1, 2, 3, 4}));
    // A smooth key on a non-float curve blends linearly.
    const Curve<Vec2> smoothVec{{0.0f, {0.0f, 0.0f}, KeyCurve::Smooth}, {1.0f, {4.0f, 4.0f}}};
    EXPECT_EQ(smoothVec.Sample(0.25f), (Vec2{1.0f, 1.0f}));
}

} // namespace
