/*
 * Tests MathEx conversions between linear gain and decibels, with and without a floor, and their
 * round trip over a range of dB values. It also pins down nearest power of two, including which
 * way ties go and what happens with non-positive or very large ints, and the integer base-2
 * logarithm. The last test checks that the identity value mapping, used through its base
 * reference, returns its input unchanged and needs no mirrored negatives.
 */
#include "engine/Signals/MathEx.h"
#include "engine/Signals/ValueMappings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using vesk::MathEx;

TEST(MathEx, DecibelConversion)
{
    EXPECT_EQ(MathEx::toDecibel(1.0f), 0.0f);
    // 20 times log10(0.5) is about -6.0206 dB.
    EXPECT_NEAR(MathEx::toDecibel(0.5f), -6.0206f, 1e-4f);
    EXPECT_EQ(MathEx::toDecibel(0.0f), -std::numeric_limits<float>::infinity());
    // Zero maps to minus infinity and a negative gain has no decibel value, so NaN.
    EXPECT_TRUE(std::isnan(MathEx::toDecibel(-1.0f)));

    EXPECT_EQ(MathEx::fromDecibel(0.0f), 1.0f);
    EXPECT_NEAR(MathEx::fromDecibel(-6.0f), 0.501187f, 1e-6f);
    EXPECT_FLOAT_EQ(MathEx::fromDecibel(20.0f), 10.0f);
    EXPECT_NEAR(MathEx::fromDecibel(-48.0f), 0.00398107f, 1e-8f);
}

TEST(MathEx, DecibelsWithAFloorNeverGoBelowIt)
{
    struct Case
    {
        float x;
        float expected;
    };
    const float floorDb = -48.0f;
    // With a floor, zero, negative zero, negatives, NaN and anything quieter than the floor all
    // give the floor; 0.001 is -60 dB, so it returns -48.
    for (const Case c :
         {Case{0.0f, floorDb}, Case{-0.0f, floorDb}, Case{0.001f, floorDb}, Case{-0.5f, floorDb},
          Case{std::numeric_limits<float>::quiet_NaN(), floorDb}, Case{0.5f, -6.0206f}, Case{1.0f, 0.0f}})
    {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(MathEx::toDecibel(c.x, floorDb), c.expected, 1e-4f);
    }
}

TEST(MathEx, DecibelsRoundTrip)
{
    // Steps of 0.5 are exact in float, so the loop reaches 24 without drift.
    for (float dB = -120.0f; dB <= 24.0f; dB += 0.5f)
        EXPECT_NEAR(MathEx::toDecibel(MathEx::fromDecibel(dB)), dB, 1e-4f) << dB;
}

TEST(MathEx, NearestPowerOfTwoBreaksTiesDownwards)
{
    // Ties go to the smaller power (3 to 2, 6 to 4, 12 to 8), non-positive input gives 0, and
    // anything above 2^30 stays at 2^30 since 2^31 does not fit an int.
    const int cases[][2] = {{0, 0},
                            {-5, 0},
                            {std::numeric_limits<int>::min(), 0},
                            {1, 1},
                            {2, 2},
                            {3, 2},
                            {5, 4},
                            {6, 4},
                            {7, 8},
                            {12, 8},
                            {13, 16},
                            {640, 512},
                            {1764, 2048},
                            {2560, 2048},
                            {3528, 4096},
                            {3840, 4096},
                            {7056, 8192},
                            {7680, 8192},
                            {14112, 16384},
                            {1 << 30, 1 << 30},
                            {(1 << 30) + 1, 1 << 30},
                            {std::numeric_limits<int>::max(), 1 << 30}};
    for (const auto& c : cases)
        EXPECT_EQ(MathEx::findNearestPowerOfTwo(c[0]), c[1]) << c[0];
}

TEST(MathEx, IntegerLogarithm)
{
    // log2 rounds down (3 gives 1), returns 0 for zero and negatives, and gives 30 for the largest
    // int.
    const int cases[][2] = {
        {1, 0}, {2, 1}, {3, 1}, {4096, 12}, {0, 0}, {-8, 0}, {std::numeric_limits<int>::max(), 30}};
    for (const auto& c : cases)
        EXPECT_EQ(MathEx::log2(c[0]), c[1]) << c[0];
}

TEST(ValueMappings, IdentityKeepsEveryValue)
{
    const vesk::IdentityValueMapping identity;
    // Called through the base reference so the virtual overrides are what gets checked.
    const vesk::BaseValueMapping& mapping = identity;
    EXPECT_EQ(mapping.forward(-3.5), -3.5);
    EXPECT_EQ(mapping.inverse(7.25), 7.25);
    EXPECT_FALSE(mapping.needsMirroredNegatives());
}
