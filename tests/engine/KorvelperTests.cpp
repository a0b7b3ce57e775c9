/*
 * Tests Korvelper as a plug-in processor: its parameter table, how it picks frame length, hop and
 * latency from the sample rate, and which formats it refuses while keeping the last accepted one.
 * It also covers how blocks pass before any format is set, under bypass and after a refusal, how
 * histograms fill and reset, the shape of the analysis and synthesis windows, and empty blocks.
 * The helpers at the top build matching input and output formats. Several tests derive small
 * structs from Korvelper only to read its protected parameters and windows.
 */
#include "RecordingListener.h"
#include "StreamTestHelpers.h"

#include "engine/Korvelper/Korvelper.h"
#include "engine/Signals/AudioFormat.h"
#include "engine/Signals/MathEx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using vesk::audio::AudioFormat;
using vesk::audio::Korvelper;
using vesk::audio::Signal32;

namespace
{
// A format with the default channel mapping for the given count and the given rate.
AudioFormat format(int channels, double sampleRate)
{
    AudioFormat f;
    f.createDefaultChannelMapping(channels);
    f.sampleRate = sampleRate;
    return f;
}

bool accept(Korvelper& engine, int channels, double sampleRate)
{
    // Uses the same format for input and output, since the engine refuses differing channel counts
    // or rates.
    return engine.setFormat(format(channels, sampleRate), format(channels, sampleRate));
}
} // namespace

TEST(Korvelper, HasItsSixParametersWithTheirRangesDefaultsAndTexts)
{
    Korvelper engine;
    const struct
    {
        const char* name;
        const char* unit;
        float minimum, maximum, defaultValue;
        int places;
        const char* text;
    } expected[] = {
        {"UpperThreshold", "dB", -48, 0, -6, 1, "-6.0"}, {"LowerThreshold", "dB", -48, 0, -6, 1, "-6.0"},
        {"LinkThresholds", "", 0, 1, 1, 0, "On"},        {"InputGain", "dB", -48, 12, 0, 1, "0.0"},
        {"OutputGain", "dB", -48, 12, 0, 1, "0.0"},      {"QualityFactor", "%", 0, 100, 50, 1, "50.0"},
    };
    ASSERT_EQ(engine.getNumParameters(), Korvelper::numParameters);
    for (int id = 0; id < Korvelper::numParameters; ++id)
    {
        const auto& e = expected[id];
        float lowest = 0, highest = 0;
        engine.getParameterRange(id, lowest, highest);
        EXPECT_EQ(lowest, e.minimum) << e.name;
        EXPECT_EQ(highest, e.maximum) << e.name;
        EXPECT_EQ(engine.getParameterValue(id), e.defaultValue) << e.name;
    }
    // An id one past the last parameter must throw std::out_of_range, not read out of bounds.
    EXPECT_THROW(engine.getParameterValue(Korvelper::numParameters), std::out_of_range);
    EXPECT_EQ(engine.getName(), "Korvel");

    // Names, units, decimal places and texts through the state-independent parameter interface.
    struct Peek : Korvelper
    {
        // Reads the protected parameters vector to reach names, units and text formatting, which
        // the engine's own accessors do not return.
        const vesk::audio::ProcessorParameter& at(int id) { return *parameters[static_cast<size_t>(id)]; }
    } peek;
    for (int id = 0; id < Korvelper::numParameters; ++id)
    {
        const auto& p = peek.at(id);
        EXPECT_EQ(p.name, expected[id].name);
        EXPECT_EQ(p.unit, expected[id].unit);
        EXPECT_EQ(p.getNumOfDecimalPlaces(), expected[id].places);
        EXPECT_EQ(p.getValueText(), expected[id].text);
    }
    peek.setParameterValue(Korvelper::linkThresholdsId, 0.0f, false);
    // Turning linking off changes the value text from "On" to "Off".
    EXPECT_EQ(peek.at(Korvelper::linkThresholdsId).getValueText(), "Off");
}

TEST(Korvelper, ChoosesTheFrameLengthNearestTo80Milliseconds)
{
    const struct
    {
        double rate;
        int frame;
    } table[] = {{8000, 512},   {16000, 1024}, {22050, 2048},   {32000, 2048}, {44100, 4096},  {48000, 4096},
                 {88200, 8192}, {96000, 8192}, {192000, 16384}, {50, 4},       {768000, 65536}};
    for (const auto& row : table)
    {
        Korvelper engine;
        ASSERT_TRUE(accept(engine, 2, row.rate)) << row.rate;
        EXPECT_EQ(engine.getBlockSize(), row.frame) << row.rate;
        EXPECT_EQ(engine.getHopSize(), row.frame / 4) << row.rate;
        // The hop is a quarter frame and the latency five quarters, for example 5120 samples for a
        // 4096 frame.
        EXPECT_EQ(engine.getProcessingInfo().latencySamples, row.frame * 5 / 4) << row.rate;
        EXPECT_EQ(engine.getSampleRate(), row.rate);
        EXPECT_EQ(engine.getNumChannels(), 2);
    }
}

TEST(Korvelper, RefusesFormatsItCannotFrameAndKeepsThePreviousOne)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        const char* what;
        int inChannels, outChannels;
        double inRate, outRate;
    } refused[] = {
        {"channel counts differ", 2, 1, 44100, 44100},
        {"no channels", 0, 0, 44100, 44100},
        {"rates differ", 2, 2, 44100, 48000},
        {"rate not a number", 2, 2, nan, nan},
        {"infinite rate", 2, 2, inf, inf},
        {"zero rate", 2, 2, 0, 0},
        {"negative rate", 2, 2, -48000, -48000},
        {"rate below 50 Hz, frame shorter than four samples", 2, 2, 49.9, 49.9},
        {"rate too high to frame", 2, 2, 1e10, 1e10},
    };
    for (const auto& r : refused)
    {
        Korvelper engine;
        // Every case starts from an accepted mono 32000 Hz format, whose frame is 2048 and latency
        // 2560, and then checks that all of these survive the refused call.
        ASSERT_TRUE(accept(engine, 1, 32000));
        vesk::test::RecordingListener listener;
        engine.addListener(&listener);

        EXPECT_FALSE(engine.setFormat(format(r.inChannels, r.inRate), format(r.outChannels, r.outRate)))
            << r.what;
        EXPECT_EQ(engine.getNumChannels(), 1) << r.what;
        EXPECT_EQ(engine.getSampleRate(), 32000.0) << r.what;
        EXPECT_EQ(engine.getBlockSize(), 2048) << r.what;
        EXPECT_EQ(engine.getProcessingInfo().latencySamples, 2560) << r.what;
        // Listeners get exactly one format notification even when the format is refused, and it
        // carries the refused input's channel count.
        ASSERT_EQ(listener.formats.size(), 1u) << "refused formats are still announced: " << r.what;
        EXPECT_EQ(listener.formats[0].first.channelMapping.size(), static_cast<size_t>(r.inChannels));
    }
    EXPECT_EQ(Korvelper::frameLengthForSampleRate(49.99), 0);
    // Below the lowest rate, frameLengthForSampleRate reports 0; at maximumSampleRate it reports
    // 131072.
    EXPECT_EQ(Korvelper::frameLengthForSampleRate(Korvelper::maximumSampleRate), 131072);
}

TEST(Korvelper, AfterARefusedFormatBlocksOfTheRefusedChannelCountAreStillSafe)
{
    Korvelper engine;
    ASSERT_TRUE(accept(engine, 2, 8000));
    // An 8-channel input is refused, so the engine keeps its 2-channel format.
    EXPECT_FALSE(engine.setFormat(format(8, 8000), format(2, 8000)));
    engine.reset();
    for (int i = 0; i < 4; ++i)
    {
        // Blocks carrying the refused 8 channels still come back with the kept 2 channels.
        const Signal32 output = engine.process(Signal32(8, 400, 0.5f), false);
        EXPECT_EQ(output.numChannels, 2);
    }
}

TEST(Korvelper, BeforeAnyFormatBlocksPassAtOnceWithBothGains)
{
    Korvelper engine;
    EXPECT_EQ(engine.getBlockSize(), 0);
    // Before any format the block size and latency are 0, and blocks are not held back.
    EXPECT_EQ(engine.getProcessingInfo().latencySamples, 0);
    engine.setParameterValue(Korvelper::inputGainId, 6.0f, false);
    engine.setParameterValue(Korvelper::outputGainId, -12.0f, false);
    const Signal32 input(2, 5, 0.5f);
    const Signal32 output = engine.process(input, false);
    ASSERT_EQ(output.numSamples, 5);
    // 6 dB in and -12 dB out combine to -6 dB, applied to each of the 5 samples without delay.
    const float gain = vesk::MathEx::fromDecibel(6.0f) * vesk::MathEx::fromDecibel(-12.0f);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 5; ++i)
            EXPECT_FLOAT_EQ(output.getReadChannelPtr(c)[i], 0.5f * gain);
    // process works on its own copy and leaves the const input block as it was.
    EXPECT_EQ(input.getReadChannelPtr(0)[0], 0.5f) << "the caller's block is untouched";
}

TEST(Korvelper, BypassedBlocksKeepGainsHistogramsAndLatency)
{
    Korvelper engine;
    ASSERT_TRUE(accept(engine, 2, 8000));
    engine.setParameterValue(Korvelper::outputGainId, -6.0f, false);
    const auto input = vesk::test::randomChannels(2, 2000, 21, 0.5f);
    const auto output = vesk::test::feed(engine, input, 100, /*bypassed*/ true);

    const int latency = engine.getProcessingInfo().latencySamples;
    // At 8000 Hz the frame is 512, so the latency is 512 times 5/4, which is 640.
    ASSERT_EQ(latency, 640);
    const float gain = vesk::MathEx::fromDecibel(-6.0f);
    ASSERT_GE(output[0].size(), static_cast<size_t>(2000 - latency));
    for (size_t c = 0; c < 2; ++c)
        for (size_t i = 0; i < output[c].size(); ++i)
            ASSERT_NEAR(output[c][i], input[c][i] * gain, 1e-6f) << c << ":" << i;

    Signal32 in, out;
    engine.getHistograms(in, out);
    // Each histogram is one channel of histogramBins values.
    EXPECT_EQ(in.numChannels, 1);
    EXPECT_EQ(in.numSamples, Korvelper::histogramBins);
    EXPECT_EQ(out.numSamples, Korvelper::histogramBins);
}

TEST(Korvelper, HistogramsStartEmptyIgnoreEmptyBlocksAndEmptyAgainOnReset)
{
    Korvelper engine;
    ASSERT_TRUE(accept(engine, 1, 8000));
    Signal32 in, out;
    engine.getHistograms(in, out);
    // No data at all before anything is counted, not a block of zero bins.
    EXPECT_EQ(in.data, nullptr);
    EXPECT_EQ(out.data, nullptr);

    engine.process(Signal32(1, 0), false);
    engine.getHistograms(in, out);
    EXPECT_EQ(in.data, nullptr) << "a block without samples counts nothing";

    engine.process(Signal32(1, 100, 0.1f), false);
    engine.getHistograms(in, out);
    EXPECT_EQ(in.numSamples, Korvelper::histogramBins);
    // 100 samples are below the 640-sample latency, so nothing is released yet and the output
    // histogram stays empty while the input histogram fills.
    EXPECT_EQ(out.data, nullptr) << "no output released yet";

    engine.setParameterValue(Korvelper::qualityFactorId, 80.0f, false);
    engine.reset();
    engine.getHistograms(in, out);
    EXPECT_EQ(in.data, nullptr);
    // reset empties the histograms but leaves parameter values alone.
    EXPECT_EQ(engine.getParameterValue(Korvelper::qualityFactorId), 80.0f) << "reset keeps parameters";
}

TEST(Korvelper, AcceptingAFormatKeepsTheHistograms)
{
    Korvelper engine;
    ASSERT_TRUE(accept(engine, 1, 8000));
    engine.process(Signal32(1, 100, 0.1f), false);
    // Changing the rate from 8000 to 16000 keeps the histogram already counted.
    ASSERT_TRUE(accept(engine, 1, 16000));
    Signal32 in, out;
    engine.getHistograms(in, out);
    EXPECT_EQ(in.numSamples, Korvelper::histogramBins);
}

TEST(Korvelper, WindowsSumToOneAndMultiplyToACentredHalfFrameHannOverTheFrameLength)
{
    struct Windows : Korvelper
    {
        const Signal32& analysis() const { return analysisWindow; }
        const Signal32& synthesis() const { return synthesisWindow; }
    };
    for (double rate : {8000.0, 44100.0})
    {
        Windows engine;
        ASSERT_TRUE(accept(engine, 2, rate));
        const int n = engine.getBlockSize();
        ASSERT_EQ(engine.analysis().numChannels, 2);
        ASSERT_EQ(engine.synthesis().numSamples, n);
        for (int c = 0; c < 2; ++c)
        {
            double sum = 0.0;
            for (int i = 0; i < n; ++i)
                sum += engine.analysis().getReadChannelPtr(c)[i];
            // The analysis window of each channel sums to one within 1e-5.
            EXPECT_NEAR(sum, 1.0, 1e-5) << rate;

            const double pi = 3.14159265358979323846;
            double largestError = 0.0;
            for (int i = 0; i < n; ++i)
            {
                const int k = i - n / 4;
                const double hann =
                    (k >= 0 && k < n / 2) ? std::pow(std::sin(pi * (k + 0.5) / (n / 2)), 2) : 0.0;
                const double product = double(engine.analysis().getReadChannelPtr(c)[i]) *
                                       engine.synthesis().getReadChannelPtr(c)[i];
                // Multiplying the error by n measures it against the Hann peak of 1 rather than
                // 1/n.
                largestError = std::max(largestError, std::abs(product - hann / n) * n);
            }
            EXPECT_LT(largestError, 1e-5) << rate;
        }
    }
}

TEST(Korvelper, AnEmptyBlockWithoutStorageIsHarmless)
{
    Korvelper engine;
    // A default Signal32 has no storage; before any format the result is zero samples long.
    EXPECT_EQ(engine.process(Signal32(), false).numSamples, 0);
    ASSERT_TRUE(accept(engine, 2, 8000));
    const Signal32 output = engine.process(Signal32(), false);
    // Once a format is set, an empty block still yields the format's channel count with zero
    // samples.
    EXPECT_EQ(output.numChannels, 2);
    EXPECT_EQ(output.numSamples, 0);
}
