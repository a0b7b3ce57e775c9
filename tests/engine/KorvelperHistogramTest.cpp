/*
 * Tests the Korvelper engine's input histogram and the thresholds detected from it. A block fills
 * histogramBins bins with each channel's share of samples, adding over the channels the format and
 * the block both have. process blends each block into the held histogram, with an old weight that
 * halves every two seconds of audio. detectThresholds reads the histogram's outer tails, adds the
 * input gain and clamps to 0 dB. The fixture sets a format, builds blocks and plants tails of
 * known size so each threshold case can be traced.
 */
#include "engine/Korvelper/Korvelper.h"
#include "engine/Signals/AudioFormat.h"
#include "engine/Signals/MathEx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

using vesk::audio::AudioFormat;
using vesk::audio::Korvelper;
using vesk::audio::Signal32;

namespace
{
class KorvelperHistogram : public ::testing::Test
{
protected:
    // Uses the same format for input and output; setFormat must accept it or the test stops.
    void accept(int channels, double sampleRate)
    {
        AudioFormat f;
        f.createDefaultChannelMapping(channels);
        f.sampleRate = sampleRate;
        ASSERT_TRUE(engine.setFormat(f, f));
    }

    // A block of n samples per channel, all `fill`, with the given samples overwritten on every channel.
    static Signal32 block(int channels, int n, float fill,
                          const std::vector<std::pair<int, float>>& samples = {})
    {
        // The listed samples are overwritten at the same indices on every channel.
        Signal32 s(channels, n, fill);
        for (int c = 0; c < channels; ++c)
            for (const auto& [index, value] : samples)
                s.getWriteChannelPtr(c)[index] = value;
        return s;
    }

    Signal32 inputHistogram()
    {
        Signal32 in, out;
        engine.getHistograms(in, out);
        return in;
    }

    float value(int id) { return engine.getParameterValue(id); }

    // A one-block input histogram of 2500 mono samples at 0, with `count` samples at the value that
    // `bin` stands for (2 bin / 511 - 1). One sample is 0.0004 of the channel: a tail needs three to
    // reach the 0.001 that marks the clip level, and no sum lands on it.
    void histogramWithTails(const std::vector<std::pair<int, int>>& binsAndCounts)
    {
        std::vector<std::pair<int, float>> samples;
        for (const auto& [bin, count] : binsAndCounts)
            for (int i = 0; i < count; ++i)
                samples.push_back({(int)samples.size(), 2.0f * (float)bin / 511.0f - 1.0f});
        // The reset makes this one block the whole histogram rather than a blend with earlier
        // ones.
        engine.reset();
        engine.process(block(1, 2500, 0.0f, samples), true);
    }

    // The engine, with its parameters' names in view.
    struct Engine : Korvelper
    {
        // parameterAt is reached through this subclass to check that linking thresholds leaves the
        // names alone.
        std::string parameterName(int id) const { return parameterAt(id).name; }
    } engine;
};

float decibels(double level)
{
    return (float)(20.0 * std::log10(level));
}
} // namespace

TEST_F(KorvelperHistogram, CountsEachChannelsShareOfSamplesPerBin)
{
    accept(2, 48000);
    // Each of the two channels of zeros puts its full share, 1, in bin 256. The single histogram
    // channel therefore holds 2 there.
    engine.process(block(2, 100, 0.0f), true);
    const Signal32 h = inputHistogram();
    ASSERT_EQ(h.numChannels, 1);
    ASSERT_EQ(h.numSamples, Korvelper::histogramBins);
    for (int b = 0; b < Korvelper::histogramBins; ++b)
        EXPECT_EQ(h.getReadChannelPtr(0)[b], b == 256 ? 2.0f : 0.0f) << "bin " << b;
}

TEST_F(KorvelperHistogram, PutsEachLevelInItsBin)
{
    accept(1, 48000);
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float sample;
        // Out-of-range and infinite values clamp to the end bins, and -0.001 falls one bin below
        // 0's bin. 2·100/511 − 1 is bin 100's own level, and NaN is counted nowhere.
        int bin; // -1: not counted
    } cases[] = {{-1.5f, 0},
                 {-1.0f, 0},
                 {-0.001f, 255},
                 {0.0f, 256},
                 {0.001f, 256},
                 {1.0f, 511},
                 {1.5f, 511},
                 {-INFINITY, 0},
                 {INFINITY, 511},
                 {notANumber, -1},
                 {2.0f * 100 / 511 - 1, 100}};
    for (const auto& c : cases)
    {
        // Four equal samples make a share of 1 in one bin.
        const Signal32 h = engine.createHistogram(block(1, 4, c.sample));
        float total = 0.0f;
        for (int b = 0; b < Korvelper::histogramBins; ++b)
            total += h.getReadChannelPtr(0)[b];
        if (c.bin < 0)
        {
            EXPECT_EQ(total, 0.0f) << c.sample;
            continue;
        }
        EXPECT_EQ(h.getReadChannelPtr(0)[c.bin], 1.0f) << c.sample;
        EXPECT_EQ(total, 1.0f) << c.sample;
    }
}

TEST_F(KorvelperHistogram, ALongBlockCountsAsItsSamplesCountOneByOne)
{
    // Long enough for the vector loops and for more than one chunk of the counting; the sample
    // values cover every bin, the ends, the outside of the range, infinities and NaN.
    accept(2, 8000);
    const int n = 1000;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> level(-1.2f, 1.2f);
    Signal32 mixed(2, n);
    std::vector<float> expected(Korvelper::histogramBins, 0.0f);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < n; ++i)
        {
            float sample = level(random);
            // Every 97th sample is NaN, and every other 89th is infinite; i % 2 picks its sign.
            if (i % 97 == 0)
                sample = std::numeric_limits<float>::quiet_NaN();
            else if (i % 89 == 0)
                sample = i % 2 == 0 ? INFINITY : -INFINITY;
            mixed.getWriteChannelPtr(c)[i] = sample;
            // Each sample's own one-sample histogram is added into the expected counts.
            const Signal32 one = engine.createHistogram(block(1, 1, sample));
            for (int b = 0; b < Korvelper::histogramBins; ++b)
                expected[(size_t)b] += one.getReadChannelPtr(0)[b];
        }

    const Signal32 h = engine.createHistogram(mixed);
    for (int b = 0; b < Korvelper::histogramBins; ++b)
        EXPECT_NEAR(h.getReadChannelPtr(0)[b] * n, expected[(size_t)b], 1e-3f) << "bin " << b;
}

TEST_F(KorvelperHistogram, CountsOnlyTheEngineChannelsTheBlockHas)
{
    accept(2, 48000);
    // A third channel is beyond the format and not counted; a one-channel block counts one.
    EXPECT_EQ(engine.createHistogram(block(3, 10, 0.5f)).getReadChannelPtr(0)[383], 2.0f);
    EXPECT_EQ(engine.createHistogram(block(1, 10, 0.5f)).getReadChannelPtr(0)[383], 1.0f);
    // With no format the engine counts no channels, so bin 383, where 0.5 falls, stays 0.
    Korvelper unformatted;
    EXPECT_EQ(unformatted.createHistogram(block(1, 10, 0.5f)).getReadChannelPtr(0)[383], 0.0f);
}

TEST_F(KorvelperHistogram, HalvesTheOldHistogramsWeightEveryTwoSecondsOfAudio)
{
    const struct
    {
        double sampleRate;
        int samples;
        float oldWeight;
    } cases[] = {{48000, 48000, 0.70710677f}, {48000, 192000, 0.25f}, {44100, 441, 0.99654025f}};
    for (const auto& c : cases)
    {
        accept(1, c.sampleRate);
        engine.reset();
        engine.process(block(1, c.samples, 0.0f), true); // all in bin 256
        engine.process(block(1, c.samples, 1.0f), true); // all in bin 511
        // The first block after reset stands alone with weight 1, so after the second block bin
        // 256 holds only the old weight.
        const Signal32 h = inputHistogram();
        const float newWeight = 1.0f - (float)std::pow(0.5, c.samples / (2.0 * c.sampleRate));
        EXPECT_FLOAT_EQ(h.getReadChannelPtr(0)[256], c.oldWeight) << c.samples << " at " << c.sampleRate;
        // These are exact comparisons, so the engine's weights must equal this float arithmetic
        // bit for bit.
        EXPECT_EQ(h.getReadChannelPtr(0)[256], 1.0f - newWeight);
        EXPECT_EQ(h.getReadChannelPtr(0)[511], newWeight);
    }
}

TEST_F(KorvelperHistogram, HandsOutHistogramsThatLaterBlocksDoNotChange)
{
    accept(1, 48000);
    engine.process(block(1, 1000, 0.0f), false);
    Signal32 in, out;
    engine.getHistograms(in, out);
    const std::vector<float> seen(in.getReadChannelPtr(0), in.getReadChannelPtr(0) + in.numSamples);
    for (int i = 0; i < 20; ++i)
        engine.process(block(1, 1000, 0.7f), false);
    // The copy handed out earlier is unchanged after 20 more blocks, and the engine's current
    // histogram lives in other storage.
    EXPECT_EQ(std::vector<float>(in.getReadChannelPtr(0), in.getReadChannelPtr(0) + in.numSamples), seen);
    EXPECT_NE(inputHistogram().data, in.data);
    // An empty block changes nothing.
    const Signal32 before = inputHistogram();
    engine.process(Signal32(1, 0), false);
    const Signal32 after = inputHistogram();
    EXPECT_EQ(
        std::vector<float>(after.getReadChannelPtr(0), after.getReadChannelPtr(0) + after.numSamples),
        std::vector<float>(before.getReadChannelPtr(0), before.getReadChannelPtr(0) + before.numSamples));
    // A caller that asks again gets the new values in the storage it holds, not a share of the
    // engine's: the engine keeps its own alone and updates it without copying.
    const auto* const heldStorage = in.data.get();
    engine.getHistograms(in, out);
    EXPECT_EQ(in.data.get(), heldStorage);
    EXPECT_EQ(std::vector<float>(in.getReadChannelPtr(0), in.getReadChannelPtr(0) + in.numSamples),
              std::vector<float>(after.getReadChannelPtr(0), after.getReadChannelPtr(0) + after.numSamples));
}

TEST_F(KorvelperHistogram, DetectsThresholdsFromTheTailsOfTheInputHistogram)
{
    accept(1, 48000);
    const float outermost = decibels(509.0 / 511.0); // about -0.034 dB
    const float innermost = decibels(3.0 / 511.0);   // about -44.6 dB
    // Each threshold is the level of the bin one step inward from where a tail's summed share
    // first reaches 0.001. Bin 511 gives bin 510, level 2·510/511 − 1 = 509/511, and bin 152 gives
    // bin 153, magnitude 1 − 306/511. Tails at 253 and 258 give 3/511. A tail at 254 would give
    // 1/511, about -54 dB, so the -48 dB floor applies instead.
    const struct
    {
        std::string name;
        std::vector<std::pair<int, int>> tails; // bin, samples out of 2500
        float inputGain;
        float upper, lower;
    } cases[] = {
        {"tails in the outermost bins", {{0, 3}, {511, 3}}, 0.0f, outermost, outermost},
        {"no tail at all", {}, 0.0f, -48.0f, -48.0f},
        {"tails just short of the mass", {{0, 2}, {511, 2}}, 0.0f, -48.0f, -48.0f},
        {"a tail spread over bins is summed",
         {{510, 1}, {509, 1}, {507, 1}},
         0.0f,
         decibels(2.0 * 506 / 511 - 1),
         -48.0f},
        {"a lower tail further in", {{152, 3}}, 0.0f, -48.0f, decibels(1.0 - 2.0 * 153 / 511)},
        {"the innermost results above the floor", {{253, 3}, {258, 3}}, 0.0f, innermost, innermost},
        {"one bin further in is the floor", {{254, 3}}, 0.0f, -48.0f, -48.0f},
        {"the floor plus the input gain", {}, 6.0f, -42.0f, -42.0f},
        {"clamped to 0 dB", {{0, 3}}, 12.0f, -36.0f, 0.0f},
    };
    // Unlinked, so the upper and lower thresholds come out separately.
    engine.setParameterValue(Korvelper::linkThresholdsId, 0.0f, false);
    for (const auto& c : cases)
    {
        // The input gain is added to the detected levels, so the -48 dB floor becomes -42 at 6 dB.
        // At 12 dB a bin-0 tail would go above 0 dB and is clamped, while the side without a tail
        // sits at -36.
        engine.setParameterValue(Korvelper::inputGainId, c.inputGain, false);
        histogramWithTails(c.tails);
        engine.detectThresholds();
        EXPECT_NEAR(value(Korvelper::upperThresholdId), c.upper, 1e-4f) << c.name;
        EXPECT_NEAR(value(Korvelper::lowerThresholdId), c.lower, 1e-4f) << c.name;
    }
}

TEST_F(KorvelperHistogram, LinkedDetectionTakesTheSmallerThreshold)
{
    accept(1, 48000);
    // Tails giving about -3.2 dB above and -7.9 dB below.
    histogramWithTails({{433, 3}, {152, 3}});
    engine.setParameterValue(Korvelper::linkThresholdsId, 0.0f, false);
    engine.detectThresholds();
    const float upper = value(Korvelper::upperThresholdId), lower = value(Korvelper::lowerThresholdId);
    EXPECT_NEAR(upper, -3.2f, 0.05f);
    EXPECT_NEAR(lower, -7.9f, 0.05f);

    engine.setParameterValue(Korvelper::linkThresholdsId, 1.0f, false);
    engine.detectThresholds();
    // Linked, both thresholds take the smaller value, the lower side's -7.9 dB.
    EXPECT_EQ(value(Korvelper::upperThresholdId), lower);
    EXPECT_EQ(value(Korvelper::lowerThresholdId), lower);
    // Linking moves values only: each parameter keeps its own name.
    EXPECT_EQ(engine.parameterName(Korvelper::upperThresholdId), "UpperThreshold");
    EXPECT_EQ(engine.parameterName(Korvelper::lowerThresholdId), "LowerThreshold");
}

TEST_F(KorvelperHistogram, DetectionWithoutAHistogramSetsBothThresholdsToZeroDecibels)
{
    accept(1, 48000);
    engine.setParameterValue(Korvelper::inputGainId, 6.0f, false);
    for (float link : {0.0f, 1.0f})
    {
        engine.setParameterValue(Korvelper::upperThresholdId, -20.0f, false);
        engine.setParameterValue(Korvelper::lowerThresholdId, -30.0f, false);
        engine.setParameterValue(Korvelper::linkThresholdsId, link, false);
        // The reset empties the histogram before detecting. Both thresholds must then be 0 dB
        // whatever the gain, the link setting or their earlier values.
        engine.reset();
        engine.detectThresholds();
        EXPECT_EQ(value(Korvelper::upperThresholdId), 0.0f);
        EXPECT_EQ(value(Korvelper::lowerThresholdId), 0.0f);
    }
}
