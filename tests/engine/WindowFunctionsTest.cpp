/*
 * Checks the Hann and square-root Hann generators: exact values at tiny lengths, identical
 * channels, symmetry, strict positivity, halves that overlap to one, a root whose square matches
 * Hann, an area near half the length, and empty signals for zero or negative shapes.
 */
#include "engine/Signals/WindowFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using vesk::audio::Signal32;
using vesk::audio::WindowFunctions;

namespace
{

// Copies one channel into a vector, so whole channels can be compared with a single equality.
std::vector<float> channel(const Signal32& signal, int c)
{
    return {signal.getReadChannelPtr(c), signal.getReadChannelPtr(c) + signal.numSamples};
}

void expectSamples(const Signal32& signal, const std::vector<float>& expected)
{
    // Asserted first so that the loop never reads past a shorter signal.
    ASSERT_EQ(signal.numSamples, int(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(signal.getReadChannelPtr(0)[i], expected[i], 1e-7f) << i;
}

} // namespace

TEST(WindowFunctions, HannWindowsOfSmallLengths)
{
    // The values fit w[i] = 0.5 - 0.5·cos(2π(i + 0.5)/N), which never reaches zero; for N = 4 and
    // i = 0 this gives 0.5 - 0.5·cos(π/4) = 0.1464466, and for N = 1 it gives 1.
    expectSamples(WindowFunctions::generateHanningWindow(1, 4),
                  {0.1464466f, 0.8535534f, 0.8535534f, 0.1464466f});
    expectSamples(WindowFunctions::generateHanningWindow(1, 2), {0.5f, 0.5f});
    expectSamples(WindowFunctions::generateHanningWindow(1, 1), {1.0f});
    // Each value is the square root of the Hann value above, e.g. sqrt(0.1464466) = 0.3826834.
    expectSamples(WindowFunctions::generateSqrtHanningWindow(1, 4),
                  {0.3826834f, 0.9238795f, 0.9238795f, 0.3826834f});
}

TEST(WindowFunctions, EveryChannelIsTheSame)
{
    const Signal32 window = WindowFunctions::generateSqrtHanningWindow(3, 64);
    ASSERT_EQ(window.numChannels, 3);
    EXPECT_EQ(channel(window, 1), channel(window, 0));
    EXPECT_EQ(channel(window, 2), channel(window, 0));
}

TEST(WindowFunctions, HannWindowIsSymmetricOverlapsToOneAndItsRootSquaresBack)
{
    for (const int length : {8, 512, 4096})
    {
        SCOPED_TRACE(length);
        const Signal32 hann = WindowFunctions::generateHanningWindow(1, length);
        const Signal32 root = WindowFunctions::generateSqrtHanningWindow(1, length);
        const float* w = hann.getReadChannelPtr(0);
        const float* r = root.getReadChannelPtr(0);
        double sum = 0.0;
        for (int i = 0; i < length; ++i)
        {
            // Exact equality, so mirrored samples must be computed to the same bits.
            EXPECT_EQ(w[i], w[length - 1 - i]);
            EXPECT_GT(w[i], 0.0f);
            EXPECT_NEAR(r[i] * r[i], w[i], 1e-6f);
            sum += w[i];
            if (i < length / 2)
            {
                // Samples half a length apart have opposite cosine terms, so they add to 1;
                // overlap-adding at a hop of N/2 then restores unit gain.
                EXPECT_NEAR(w[i] + w[i + length / 2], 1.0f, 1e-6f);
            }
        }
        // The mean sample is 0.5, and the tolerance is 0.1% of the length.
        EXPECT_NEAR(sum, length / 2.0, 1e-3 * length);
    }
}

TEST(WindowFunctions, DegenerateShapesGiveSignalsWithoutSamplesToRead)
{
    const Signal32 noSamples = WindowFunctions::generateHanningWindow(2, 0);
    EXPECT_EQ(noSamples.numChannels, 2);
    EXPECT_EQ(noSamples.numSamples, 0);
    const Signal32 noChannels = WindowFunctions::generateSqrtHanningWindow(0, 16);
    EXPECT_EQ(noChannels.numChannels, 0);
    // Negative channel counts and lengths both become zero rather than raising.
    const Signal32 negative = WindowFunctions::generateHanningWindow(-1, -4);
    EXPECT_EQ(negative.numChannels, 0);
    EXPECT_EQ(negative.numSamples, 0);
}
