/*
 * Table-driven checks of two repair settings: the iteration count a quality value gives, and the
 * shortest run a sample rate lets be extended. A failing row reports its input.
 */
#include "engine/Korvelper/RepairSettings.h"

#include <gtest/gtest.h>

#include <limits>

using vesk::audio::minimumExtendedRunLength;
using vesk::audio::repairIterationCount;

// Iterations rise in steps of two from 4 to 68 as quality goes from 0 to 100; values out of range
// land on the nearer end, and NaN on 4.
TEST(RepairSettings, IterationCountIsEvenAndFollowsQuality)
{
    const struct
    {
        float quality;
        int iterations;
    } cases[] = {{0, 4},
                 {1, 4},
                 {2, 4},
                 {3.2f, 6},
                 {25, 20},
                 {50, 36},
                 {75, 52},
                 {99.9f, 66},
                 {100, 68},
                 // Outside the parameter's range: the nearest end.
                 {-5, 4},
                 {250, 68},
                 {std::numeric_limits<float>::quiet_NaN(), 4}};
    for (const auto& c : cases)
        EXPECT_EQ(repairIterationCount(c.quality), c.iterations) << "quality " << c.quality;
}

// Lengths are 0.2 ms of samples rounded, e.g. 48000 × 0.0002 = 9.6 gives 10, with 3 as the floor.
TEST(RepairSettings, MinimumRunLengthIsAboutAFifthOfAMillisecond)
{
    const struct
    {
        double sampleRate;
        int length;
    } cases[] = {{8000, 3},   {16000, 3},  {22050, 4},  {32000, 6},   {44100, 9},
                 {48000, 10}, {88200, 18}, {96000, 19}, {192000, 38}, {0, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(minimumExtendedRunLength(c.sampleRate), c.length) << c.sampleRate << " Hz";
}
