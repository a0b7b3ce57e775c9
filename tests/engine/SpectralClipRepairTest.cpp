#include "engine/Korvelper/SpectralClipRepair.h"
#include "engine/Signals/FourierTransform.h"
#include "tests/engine/ClipRepairReference.h"
#include "tests/engine/RepairFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

using namespace repair_frames;
using vesk::audio::ComplexSignal32;
using vesk::audio::FourierTransform;
using vesk::audio::Signal32;
using vesk::audio::SpectralClipRepair;

namespace
{
// Runs the engine's step on a windowed frame and returns the frame its result synthesises
// (inverse transform divided by N), plus whether the spectrum came back untouched.
struct EngineRun
{
    reference::Frame frame;
    bool unchanged = false;
};

class SpectralClipRepairTest : public ::testing::Test
{
protected:
    EngineRun run(const reference::Frame& windowed, const reference::Frame& window,
                  const reference::Settings& settings)
    {
        const Signal32 w = toSignal(windowed);
        const ComplexSignal32 spectrum = transform.forwardReal(w);
        const SpectralClipRepair::Settings s{settings.upperDb, settings.lowerDb, settings.quality,
                                             settings.sampleRate};
        const ComplexSignal32 result = repair.process(spectrum, w, toSignal(window), transform, s);
        EngineRun out;
        out.unchanged = result.data == spectrum.data;
        out.frame = toFrame(transform.inverseReal(result), 1.0f / (float)w.numSamples);
        return out;
    }

    SpectralClipRepair repair;
    FourierTransform transform;
};

struct ReferenceCase
{
    std::string name;
    int channels;
    int n;
    reference::Settings settings;
    unsigned seed;
    // Heavily clipped frames are ill-conditioned: the iterations amplify rounding differences.
    float toleranceFactor = 1.0f;
};

// The engine works in single precision with rewritten but equivalent arithmetic; the reference in
// double. Each iteration re-derives the estimate from a frame of the same scale, so differences
// stay at float rounding of the frame's peak (about 5e-7 of it is typical).
constexpr float relativeTolerance = 5e-6f;
} // namespace

TEST_F(SpectralClipRepairTest, MatchesTheReferenceOnRandomClippedFrames)
{
    const ReferenceCase cases[] = {
        {"mono 8 kHz default quality", 1, 512, {-6.0f, -6.0f, 50.0f, 8000.0}, 1},
        {"stereo 8 kHz full quality, unequal thresholds", 2, 512, {-3.0f, -9.0f, 100.0f, 8000.0}, 2},
        {"three channels 16 kHz odd quality", 3, 1024, {-4.5f, -2.0f, 3.2f, 16000.0}, 3},
        {"mono 44.1 kHz lowest quality", 1, 4096, {-6.0f, -6.0f, 0.0f, 44100.0}, 4},
        {"stereo 48 kHz light clipping", 2, 4096, {-1.0f, -1.0f, 1.0f, 48000.0}, 5},
        {"mono 8 kHz heavy clipping", 1, 512, {-20.0f, -20.0f, 50.0f, 8000.0}, 6, 4.0f},
    };
    for (const ReferenceCase& c : cases)
    {
        const reference::Frame window = analysisWindow(c.channels, c.n);
        const reference::Frame x =
            clip(bandLimited(c.channels, c.n, c.seed), reference::fromDecibel(c.settings.upperDb),
                 reference::fromDecibel(c.settings.lowerDb));
        const reference::Frame w = times(x, window);

        const reference::RepairResult expected = reference::repair(w, window, c.settings);
        const EngineRun actual = run(w, window, c.settings);

        ASSERT_TRUE(expected.repaired) << c.name;
        EXPECT_FALSE(actual.unchanged) << c.name;
        EXPECT_LE(largestDifference(actual.frame, expected.frame),
                  c.toleranceFactor * relativeTolerance * peak(w))
            << c.name;
        // The repair changes the frame by far more than the tolerance, so agreement means something.
        EXPECT_GT(largestDifference(expected.frame, w), 20.0f * relativeTolerance * peak(w)) << c.name;
    }
}

TEST_F(SpectralClipRepairTest, MatchesTheReferenceOnRunsOfHundredsOfSamples)
{
    // A slow sine clipped at -12 dB: runs of about 150 samples, where the blend and bump weights
    // have the most room to drift from their exact values. Long gaps are poorly determined by the
    // rest of the frame: the estimate climbs towards the lost peaks over many iterations, and each
    // iteration amplifies rounding differences (single against double precision) further, to about
    // 3e-4 of the peak after 36. With the fewest iterations the comparison stays tight.
    const int n = 512;
    const reference::Frame window = analysisWindow(1, n);
    reference::Frame x(1, std::vector<float>(n));
    for (size_t i = 0; i < x[0].size(); ++i)
        x[0][i] = (float)std::sin(6.283185307179586 * 1.5 * (double)i / n + 0.3);
    const float level = reference::fromDecibel(-12.0f);
    const reference::Frame w = times(clip(x, level, level), window);
    const reference::Settings settings{-12.0f, -12.0f, 0.0f, 8000.0};

    const reference::RepairResult expected = reference::repair(w, window, settings);
    int longest = 0;
    for (const auto& r : expected.regions)
        longest = std::max(longest, r.last - r.first + 1);
    ASSERT_GT(longest, 100);
    EXPECT_LE(largestDifference(run(w, window, settings).frame, expected.frame),
              4.0f * relativeTolerance * peak(w));
}

TEST_F(SpectralClipRepairTest, LeavesEverySampleOutsideTheRegionsAsItWas)
{
    const reference::Frame window = analysisWindow(2, 1024);
    const float level = reference::fromDecibel(-6.0f);
    const reference::Frame w = times(clip(bandLimited(2, 1024, 7), level, level), window);
    const reference::Settings settings{-6.0f, -6.0f, 50.0f, 16000.0};
    const reference::RepairResult expected = reference::repair(w, window, settings);
    const EngineRun actual = run(w, window, settings);
    ASSERT_FALSE(expected.regions.empty());

    std::vector<std::vector<bool>> inRegion(2, std::vector<bool>(1024, false));
    for (const auto& r : expected.regions)
        for (int i = r.first; i <= r.last; ++i)
            inRegion[static_cast<size_t>(r.channel)][static_cast<size_t>(i)] = true;
    for (size_t c = 0; c < 2; ++c)
        for (size_t i = 0; i < 1024; ++i)
        {
            if (!inRegion[c][i])
            {
                ASSERT_NEAR(actual.frame[c][i], w[c][i], 1e-6f * peak(w))
                    << "channel " << c << " sample " << i;
            }
        }
}

TEST_F(SpectralClipRepairTest, RebuildsAFullScaleSquareWaveIntoFiniteBridges)
{
    // Every examined sample is at full scale, so every run ends at a change of sign, nothing is
    // left unclipped and the reference level is 0: the estimate vanishes and each region bridges
    // its neighbours, the second of two adjacent regions starting from what the first wrote.
    const int n = 512;
    const reference::Frame window = analysisWindow(1, n);
    reference::Frame x(1, std::vector<float>(n));
    for (size_t i = 0; i < x[0].size(); ++i)
        x[0][i] = (i / 12) % 2 == 0 ? 1.0f : -1.0f;
    const reference::Frame w = times(x, window);
    const reference::Settings settings{0.0f, 0.0f, 50.0f, 8000.0};

    const reference::RepairResult expected = reference::repair(w, window, settings);
    const EngineRun actual = run(w, window, settings);

    ASSERT_GT(expected.regions.size(), 40u);
    for (float v : actual.frame[0])
        ASSERT_TRUE(std::isfinite(v));
    EXPECT_LE(largestDifference(actual.frame, expected.frame), relativeTolerance * peak(w));
}

namespace
{
// A quiet frame (peak 0.3) with one plateau of `samples` samples at the clip level (-6 dB): a
// single region of that many samples.
reference::Frame plateauFrame(int n, int samples, const reference::Frame& window)
{
    reference::Frame x = bandLimited(1, n, 11);
    for (float& v : x[0])
        v *= 0.3f;
    std::fill_n(x[0].begin() + n / 2, samples, reference::fromDecibel(-6.0f));
    return times(x, window);
}
} // namespace

TEST_F(SpectralClipRepairTest, AveragesRegionsOfUpToThreeSamplesAndBlendsLongerOnes)
{
    const int n = 512;
    const reference::Frame window = analysisWindow(1, n);
    for (int samples : {1, 2, 3, 4, 5})
    {
        const reference::Frame w = plateauFrame(n, samples, window);
        const reference::Settings settings{-6.0f, -6.0f, 50.0f, 8000.0};
        const reference::RepairResult expected = reference::repair(w, window, settings);
        ASSERT_EQ(expected.regions.size(), 1u);
        EXPECT_LE(largestDifference(run(w, window, settings).frame, expected.frame),
                  relativeTolerance * peak(w))
            << samples << " samples";
    }
}

TEST_F(SpectralClipRepairTest, ExtendsOnlyRunsLongerThanAFifthOfAMillisecond)
{
    const struct
    {
        double sampleRate;
        int samples;
        bool extended;
    } cases[] = {{44100, 9, false}, {44100, 10, true}, {48000, 10, false}, {48000, 11, true}};
    const int n = 4096;
    const reference::Frame window = analysisWindow(1, n);
    for (const auto& c : cases)
    {
        const reference::Frame w = plateauFrame(n, c.samples, window);
        reference::Settings settings{-6.0f, -6.0f, 0.0f, c.sampleRate};
        const reference::RepairResult expected = reference::repair(w, window, settings);
        ASSERT_EQ(expected.regions.size(), 1u);
        EXPECT_LE(largestDifference(run(w, window, settings).frame, expected.frame),
                  relativeTolerance * peak(w))
            << c.samples << " samples at " << c.sampleRate;

        settings.peakExtension = false;
        const float extension =
            largestDifference(expected.frame, reference::repair(w, window, settings).frame);
        if (c.extended)
            EXPECT_GT(extension, 100.0f * relativeTolerance * peak(w))
                << c.samples << " samples at " << c.sampleRate;
        else
            EXPECT_EQ(extension, 0.0f) << c.samples << " samples at " << c.sampleRate;
    }
}

TEST_F(SpectralClipRepairTest, ReturnsTheSpectrumItselfWhenThereIsNothingToRepair)
{
    const int n = 512;
    const reference::Frame window = analysisWindow(2, n);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const reference::Frame quiet = times(bandLimited(2, n, 3), window); // peak 1, thresholds at 0 dB
    auto withSamples = [&](std::vector<std::pair<int, float>> samples)
    {
        reference::Frame x = bandLimited(2, n, 3);
        for (auto& channel : x)
            for (float& v : channel)
                v *= 0.5f;
        for (const auto& [index, value] : samples)
            x[1][static_cast<size_t>(index)] = value;
        return times(x, window);
    };
    const struct
    {
        std::string name;
        reference::Frame frame;
        reference::Settings settings;
    } cases[] = {
        {"nothing at or beyond the thresholds", withSamples({}), {-3.0f, -3.0f, 50.0f, 8000.0}},
        {"clipped only at the first and last sample",
         withSamples({{0, 1.0f}, {n - 1, -1.0f}}),
         {-3.0f, -3.0f, 50.0f, 8000.0}},
        {"the only run reaches sample N-2",
         withSamples({{n - 3, 1.0f}, {n - 2, 1.0f}}),
         {-3.0f, -3.0f, 50.0f, 8000.0}},
        {"a frame holding NaN", withSamples({{5, 1.0f}, {100, nan}}), {-3.0f, -3.0f, 50.0f, 8000.0}},
        {"a frame holding infinity",
         withSamples({{5, 1.0f}, {100, INFINITY}}),
         {-3.0f, -3.0f, 50.0f, 8000.0}},
        {"NaN thresholds", quiet, {nan, nan, 50.0f, 8000.0}},
    };
    for (const auto& c : cases)
    {
        const Signal32 w = toSignal(c.frame);
        const ComplexSignal32 spectrum = transform.forwardReal(w);
        const SpectralClipRepair::Settings s{c.settings.upperDb, c.settings.lowerDb, c.settings.quality,
                                             c.settings.sampleRate};
        EXPECT_EQ(repair.process(spectrum, w, toSignal(window), transform, s).data, spectrum.data) << c.name;
    }
}

TEST_F(SpectralClipRepairTest, ReturnsTheSpectrumItselfForFramesOfAnotherShape)
{
    const Signal32 w = toSignal(times(bandLimited(2, 512, 3), analysisWindow(2, 512)));
    const ComplexSignal32 spectrum = transform.forwardReal(w);
    const SpectralClipRepair::Settings s{-20.0f, -20.0f, 50.0f, 8000.0};
    // A window of one channel for a two-channel frame, and one that is too short.
    EXPECT_EQ(repair.process(spectrum, w, toSignal(analysisWindow(1, 512)), transform, s).data,
              spectrum.data);
    EXPECT_EQ(repair.process(spectrum, w, toSignal(analysisWindow(2, 256)), transform, s).data,
              spectrum.data);
    EXPECT_EQ(repair.process(ComplexSignal32(), Signal32(), Signal32(), transform, s).data, nullptr);
}

TEST_F(SpectralClipRepairTest, ReusesItsWorkAcrossFramesAndShapes)
{
    // The same object repairs frames of changing shape, each as a fresh object would.
    const reference::Settings settings{-6.0f, -6.0f, 25.0f, 8000.0};
    const float level = reference::fromDecibel(-6.0f);
    for (int shape = 0; shape < 4; ++shape)
    {
        const int channels = 1 + shape % 2, n = shape < 2 ? 512 : 256;
        const reference::Frame window = analysisWindow(channels, n);
        const reference::Frame w =
            times(clip(bandLimited(channels, n, static_cast<unsigned>(20 + shape)), level, level), window);
        const EngineRun reused = run(w, window, settings);
        SpectralClipRepair fresh;
        const Signal32 signal = toSignal(w);
        const SpectralClipRepair::Settings s{settings.upperDb, settings.lowerDb, settings.quality,
                                             settings.sampleRate};
        const reference::Frame expected =
            toFrame(transform.inverseReal(
                        fresh.process(transform.forwardReal(signal), signal, toSignal(window), transform, s)),
                    1.0f / (float)n);
        EXPECT_EQ(reused.frame, expected) << "shape " << shape;
    }
}

TEST_F(SpectralClipRepairTest, LeavesItsInputsAndTheSpectraItReturnedUntouched)
{
    // The step returns its own work spectrum; a caller that still holds it while the next frame is
    // repaired must keep its values, and neither the frame nor its spectrum is ever written.
    const int n = 512;
    const Signal32 window = toSignal(analysisWindow(2, n));
    const float level = reference::fromDecibel(-6.0f);
    const SpectralClipRepair::Settings s{-6.0f, -6.0f, 50.0f, 8000.0};
    auto values = [](const auto& signal)
    {
        using Value = std::remove_const_t<std::remove_pointer_t<decltype(signal.getReadChannelPtr(0))>>;
        std::vector<Value> all;
        for (int c = 0; c < signal.numChannels; ++c)
            all.insert(all.end(), signal.getReadChannelPtr(c),
                       signal.getReadChannelPtr(c) + signal.numSamples);
        return all;
    };

    const Signal32 first = toSignal(times(clip(bandLimited(2, n, 30), level, level), analysisWindow(2, n)));
    const Signal32 second = toSignal(times(clip(bandLimited(2, n, 31), level, level), analysisWindow(2, n)));
    const ComplexSignal32 firstSpectrum = transform.forwardReal(first);
    const ComplexSignal32 secondSpectrum = transform.forwardReal(second);
    const auto frameBefore = values(first);
    const auto spectrumBefore = values(firstSpectrum);

    const ComplexSignal32 held = repair.process(firstSpectrum, first, window, transform, s);
    ASSERT_NE(held.data, firstSpectrum.data);
    const auto heldBefore = values(held);
    const ComplexSignal32 next = repair.process(secondSpectrum, second, window, transform, s);

    EXPECT_NE(next.data, held.data);
    EXPECT_EQ(values(held), heldBefore);
    EXPECT_EQ(values(first), frameBefore);
    EXPECT_EQ(values(firstSpectrum), spectrumBefore);
}

namespace
{
// Runs planted in a quiet frame (peak 0.3): per channel a list of runs, each a first sample, a
// length and a sign.
struct PlantedRun
{
    int first;
    int length;
    float sign;
};
using PlantedRuns = std::vector<PlantedRun>;

reference::Frame plantedRuns(int n, const std::vector<PlantedRuns>& runs, unsigned seed)
{
    reference::Frame x = bandLimited((int)runs.size(), n, seed);
    for (std::size_t c = 0; c < runs.size(); ++c)
    {
        for (float& v : x[c])
            v *= 0.3f;
        for (const PlantedRun& run : runs[c])
            std::fill_n(x[c].begin() + run.first, run.length, run.sign);
    }
    return x;
}

// Full-scale runs of the given lengths back to back from first on, alternating in sign, followed
// by the runs of more.
PlantedRuns touching(int first, const std::vector<int>& lengths, float firstSign, PlantedRuns more = {})
{
    PlantedRuns runs;
    float sign = firstSign;
    for (int length : lengths)
    {
        runs.push_back({first, length, sign});
        first += length;
        sign = -sign;
    }
    runs.insert(runs.end(), more.begin(), more.end());
    return runs;
}

// What a list of regions holds of the cases worth checking.
struct RegionCensus
{
    int channels = 0;       // holding runs
    int atFrameStart = 0;   // runs starting at sample 1
    int atFrameEnd = 0;     // runs ending at sample N - 3
    int longAfterShort = 0; // runs of four samples or more starting right after one of up to three
    int shortAfterLong = 0; // the other way round
};

RegionCensus census(const std::vector<reference::Region>& regions, int n)
{
    RegionCensus result;
    const auto isLong = [](const reference::Region& r) { return r.last - r.first > 2; };
    for (std::size_t r = 0; r < regions.size(); ++r)
    {
        const reference::Region& region = regions[r];
        result.atFrameStart += region.first == 1 ? 1 : 0;
        result.atFrameEnd += region.last == n - 3 ? 1 : 0;
        if (r == 0 || regions[r - 1].channel != region.channel)
        {
            ++result.channels;
            continue;
        }
        if (regions[r - 1].last + 1 != region.first)
            continue;
        result.longAfterShort += isLong(region) && !isLong(regions[r - 1]) ? 1 : 0;
        result.shortAfterLong += !isLong(region) && isLong(regions[r - 1]) ? 1 : 0;
    }
    return result;
}
} // namespace

TEST_F(SpectralClipRepairTest, MatchesTheReferenceWhereShortAndLongRunsMeet)
{
    // Runs of up to three samples are averaged all at once and the longer ones blended after them
    // in order: a long run right after a short one takes its left offset from what the short one
    // became, a short run right after a long one does not read it, and runs at the ends of the
    // frame have the unexamined end samples as neighbours.
    const int n = 512;
    const int end = n - 2; // the first sample after the last one a closed run may hold
    const struct
    {
        std::string name;
        reference::Frame signal;
        reference::Settings settings;
        RegionCensus atLeast;
        float toleranceFactor;
    } cases[] = {
        {"runs of one to three samples at both ends of the frame, on every channel",
         plantedRuns(n,
                     {touching(1, {1, 2}, 1.0f, touching(end - 3, {3}, -1.0f)),
                      touching(1, {2, 3}, -1.0f, touching(end - 2, {1, 1}, 1.0f)),
                      touching(1, {3, 1, 5}, 1.0f, touching(end - 1, {1}, -1.0f))},
                     51),
         {-6.0f, -6.0f, 50.0f, 8000.0},
         {3, 3, 3, 1, 0},
         1.0f},
        {"short and long runs touching across changes of sign",
         plantedRuns(n,
                     {touching(100, {1, 4, 2, 5, 3, 1, 6, 1, 2, 12, 3}, 1.0f),
                      touching(200, {3, 7, 1, 1, 4, 2, 9, 3}, -1.0f)},
                     52),
         {-6.0f, -6.0f, 50.0f, 8000.0},
         {2, 0, 0, 6, 6},
         1.0f},
        // Half the examined samples are lost here, and such frames are ill-conditioned: the
        // iterations amplify rounding differences, so the comparison is looser. Faults in the
        // rebuild differ from the reference by far more.
        {"white noise clipped hard, runs of four samples extended",
         clippedNoise(2, n, 0.6f, 55),
         {-6.0f, -6.0f, 50.0f, 8000.0},
         {2, 0, 0, 1, 2},
         8.0f},
        {"white noise clipped hard on three channels, no run extended",
         clippedNoise(3, n, 0.6f, 54),
         {-6.0f, -6.0f, 25.0f, 48000.0},
         {3, 0, 0, 2, 2},
         8.0f},
    };
    for (const auto& c : cases)
    {
        const int channels = (int)c.signal.size();
        const reference::Frame window = analysisWindow(channels, n);
        const reference::Frame w = times(c.signal, window);
        const reference::RepairResult expected = reference::repair(w, window, c.settings);

        const RegionCensus regions = census(expected.regions, n);
        EXPECT_EQ(regions.channels, channels) << c.name;
        EXPECT_GE(regions.atFrameStart, c.atLeast.atFrameStart) << c.name;
        EXPECT_GE(regions.atFrameEnd, c.atLeast.atFrameEnd) << c.name;
        EXPECT_GE(regions.longAfterShort, c.atLeast.longAfterShort) << c.name;
        EXPECT_GE(regions.shortAfterLong, c.atLeast.shortAfterLong) << c.name;

        EXPECT_LE(largestDifference(run(w, window, c.settings).frame, expected.frame),
                  c.toleranceFactor * relativeTolerance * peak(w))
            << c.name;
        EXPECT_GT(largestDifference(expected.frame, w), 20.0f * relativeTolerance * peak(w)) << c.name;
    }
}
