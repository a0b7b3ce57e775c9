/*
 * Checks detectClippedRuns, which scans one channel of a windowed frame for runs at or beyond
 * window × gain. Each call writes a per-sample clip-level envelope and a mask of examined
 * unclipped samples, and appends the runs to a shared list as channel, first and last. Small
 * hand-made frames with a window of ones pin down the edge cases. Long three-channel frames
 * compare the regions, envelope and mask with the scalar reference detector, sample for sample.
 */
#include "engine/Korvelper/ClipDetection.h"
#include "tests/engine/ClipRepairReference.h"
#include "tests/engine/RepairFrames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using vesk::audio::ClipRegion;
using vesk::audio::detectClippedRuns;

namespace
{
// With a window of ones the clip levels are the gains themselves: +-0.5 here.
struct DetectionCase
{
    std::string name;
    // Samples 0 and N - 1 are never examined, so their values cannot start or extend a run.
    std::vector<float> frame;
    // Regions as {channel, first, last}; the channel is 3, as detect passes it.
    std::vector<ClipRegion> expected;
};

// Runs a single channel numbered 3 with a window of ones and can hand back the envelope and mask.
std::vector<ClipRegion> detect(const std::vector<float>& frame, float upperGain = 0.5f,
                               float lowerGain = 0.5f, std::vector<float>* envelope = nullptr,
                               std::vector<float>* mask = nullptr)
{
    const int n = (int)frame.size();
    // Envelope and mask start at -7 so a test can see whether the end samples are written; the
    // zeros expected there show the function writes them.
    std::vector<float> window(frame.size(), 1.0f), a(frame.size(), -7.0f), b(frame.size(), -7.0f);
    std::vector<ClipRegion> regions;
    detectClippedRuns(3, frame.data(), window.data(), upperGain, lowerGain, n, a.data(), b.data(), regions);
    if (envelope)
        *envelope = a;
    if (mask)
        *mask = b;
    return regions;
}

const float notANumber = std::numeric_limits<float>::quiet_NaN();
} // namespace

TEST(ClipDetection, FindsRunsSplitAtSignChangesAndDropsRunsThatReachTheFrameEnd)
{
    // For "++-- then unclipped" (N = 8, samples 1..6 examined): the sign change at sample 4 closes
    // 2..3, and the unclipped 0.1 at sample 6 closes 4..5.
    const DetectionCase cases[] = {
        {"nothing clipped", {0, 0.1f, -0.2f, 0.49f, -0.49f, 0}, {}},
        {"only the unexamined end samples clipped", {0.9f, 0.1f, 0.2f, 0.1f, 0.2f, -0.9f}, {}},
        {"a run reaching sample N-2 is dropped", {0, 0.1f, 0.2f, 0.6f, 0.7f, 0}, {}},
        {"single sample", {0, 0.1f, 0.5f, 0.1f, 0, 0}, {{3, 2, 2}}},
        {"negative run at the level itself", {0, -0.5f, -0.5f, 0.0f, 0, 0}, {{3, 1, 2}}},
        {"++-- then unclipped gives two regions",
         {0, 0.1f, 0.6f, 0.7f, -0.6f, -0.8f, 0.1f, 0},
         {{3, 2, 3}, {3, 4, 5}}},
        {"+-+ all clipped gives one region per sample",
         {0, 0.6f, -0.6f, 0.6f, 0.0f, 0},
         {{3, 1, 1}, {3, 2, 2}, {3, 3, 3}}},
        {"two runs separated by one sample", {0, 0.6f, 0.6f, 0.4f, 0.6f, 0.1f, 0}, {{3, 1, 2}, {3, 4, 4}}},
        {"a NaN sample is not clipped and ends a run",
         {0, 0.6f, notANumber, 0.6f, 0.1f, 0},
         {{3, 1, 1}, {3, 3, 3}}},
        {"three samples are too few to examine a run", {0.9f, 0.9f, 0.9f}, {}},
    };
    for (const DetectionCase& c : cases)
        EXPECT_EQ(detect(c.frame), c.expected) << c.name;
}

TEST(ClipDetection, FillsTheEnvelopeBySignAndMarksOnlyExaminedUnclippedSamples)
{
    std::vector<float> envelope, mask;
    // Upper level 0.5, lower level -0.25.
    detect({0.9f, 0.3f, -0.1f, 0.7f, -0.3f, 0.0f, -0.9f}, 0.5f, 0.25f, &envelope, &mask);
    // Non-negative samples, including the 0.0 at sample 5, take the upper level; 0.7 >= 0.5 and
    // -0.3 <= -0.25 are clipped, so the mask is 0 at samples 3 and 4.
    EXPECT_EQ(envelope, (std::vector<float>{0, 0.5f, -0.25f, 0.5f, -0.25f, 0.5f, 0}));
    EXPECT_EQ(mask, (std::vector<float>{0, 1, 1, 0, 0, 1, 0}));
}

TEST(ClipDetection, AtZeroDecibelsOnlyFullScaleCounts)
{
    // The comparison is inclusive: 1.0 and -1.0 clip, while 0.999 and -0.999 do not.
    EXPECT_EQ(detect({0, 0.999f, 1.0f, 0.5f, -1.0f, -0.999f, 0}, 1.0f, 1.0f),
              (std::vector<ClipRegion>{{3, 2, 2}, {3, 4, 4}}));
}

TEST(ClipDetection, FollowsTheWindowSoTheUnwindowedLevelDecides)
{
    // Frame = window x signal with the signal at 0.6 on samples 1..5: clipped at 0.5 whatever the
    // window's value there. Sample 6 holds 0.25 of its window and ends the run.
    const std::vector<float> window{0.0f, 0.001f, 0.01f, 0.1f, 1.0f, 0.5f, 0.2f, 0.0f};
    std::vector<float> frame;
    for (float v : window)
        frame.push_back(0.6f * v);
    // 0.25 × 0.2 = 0.05 lies below the level 0.5 × 0.2 = 0.1; sample 7, at N - 1, is never
    // examined.
    frame[6] = 0.25f * window[6];
    std::vector<float> a(window.size()), b(window.size());
    std::vector<ClipRegion> regions;
    ASSERT_TRUE(detectClippedRuns(0, frame.data(), window.data(), 0.5f, 0.5f, (int)window.size(), a.data(),
                                  b.data(), regions));
    EXPECT_EQ(regions, (std::vector<ClipRegion>{{0, 1, 5}}));
}

TEST(ClipDetection, FindsTheRunsOfTheReferenceInLongFramesOfFewAndOfManyRuns)
{
    // Long runs leave few places where a run starts or ends, and noise clipped hard leaves one
    // every sample or two: the search takes a different way for each, with the same result.
    const int n = 2048;
    const float level = reference::fromDecibel(-6.0f);
    const reference::Frame window = repair_frames::analysisWindow(3, n);
    reference::Frame square(3, std::vector<float>(n));
    for (std::size_t ch = 0; ch < square.size(); ++ch)
        for (std::size_t i = 0; i < square[ch].size(); ++i)
            square[ch][i] = (i / (12 + ch)) % 2 == 0 ? 0.8f : -0.8f;
    const struct
    {
        std::string name;
        reference::Frame signal;
        float upperGain;
        float lowerGain;
    } cases[] = {
        {"a band-limited signal clipped in long runs",
         repair_frames::clip(repair_frames::bandLimited(3, n, 41), level, level), level, level},
        {"a square wave clipped everywhere, in runs split at each change of sign", square, level, level},
        {"white noise clipped hard", repair_frames::clippedNoise(3, n, 0.6f, 42), level, level},
        {"white noise clipped hard at unequal levels", repair_frames::clippedNoise(3, n, 0.6f, 43), 0.3f,
         0.55f},
        {"white noise nearly all clipped", repair_frames::clippedNoise(3, n, 0.6f, 44), 0.05f, 0.05f},
    };
    for (const auto& c : cases)
    {
        const reference::Frame w = repair_frames::times(c.signal, window);
        // The reference takes per-sample levels: up and lo are the window scaled by the gains,
        // with lo negated.
        reference::Frame up = window, lo = window;
        for (std::size_t ch = 0; ch < window.size(); ++ch)
            for (std::size_t i = 0; i < window[ch].size(); ++i)
            {
                up[ch][i] = window[ch][i] * c.upperGain;
                lo[ch][i] = window[ch][i] * -c.lowerGain;
            }
        // a and b start as zeros of the frame's shape, as the reference's detect requires.
        reference::Frame a(window.size(), std::vector<float>(window[0].size(), 0.0f)), b = a;
        const std::vector<reference::Region> expected = reference::detect(w, up, lo, a, b);

        std::vector<ClipRegion> regions;
        // One envelope and mask buffer serve every channel and each call overwrites them, so they
        // are compared per channel; regions accumulate across channels in the same order as the
        // reference's.
        std::vector<float> envelope(window[0].size()), mask(window[0].size());
        for (std::size_t ch = 0; ch < window.size(); ++ch)
        {
            detectClippedRuns((int)ch, w[ch].data(), window[ch].data(), c.upperGain, c.lowerGain, n,
                              envelope.data(), mask.data(), regions);
            EXPECT_EQ(envelope, a[ch]) << c.name << ", channel " << ch;
            EXPECT_EQ(mask, b[ch]) << c.name << ", channel " << ch;
        }
        ASSERT_EQ(regions.size(), expected.size()) << c.name;
        // Makes sure each case finds enough runs for the comparison to mean something.
        ASSERT_GT(regions.size(), 10u) << c.name;
        for (std::size_t r = 0; r < regions.size(); ++r)
        {
            const reference::Region& e = expected[r];
            ASSERT_EQ(regions[r], (ClipRegion{e.channel, e.first, e.last})) << c.name << ", region " << r;
        }
    }
}
