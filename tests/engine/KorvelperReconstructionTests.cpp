/*
 * Checks, for every combination of three sample rates, three channel counts and four host block
 * sizes, that the bypassed engine hands back the gained input shifted by exactly its reported
 * latency. Each case sets one format for input and output, resets, sets both gains and feeds
 * seeded random noise in host-sized blocks. It then puts the latency in zeros in front of whatever
 * was released and compares that sample by sample with the input. StreamCase carries one
 * configuration; caseName and operator<< make each case readable in test names and failure
 * messages.
 */
#include "StreamTestHelpers.h"

#include "engine/Korvelper/Korvelper.h"
#include "engine/Signals/AudioFormat.h"
#include "engine/Signals/MathEx.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using vesk::audio::AudioFormat;
using vesk::audio::Korvelper;
using vesk::test::Channels;

namespace
{
// One combination under test: the sample rate, the channel count, and how many samples the host
// passes per call.
struct StreamCase
{
    double sampleRate;
    int channels;
    int hostBlockSize;
};

std::ostream& operator<<(std::ostream& out, const StreamCase& c)
{
    // Lets gtest print a failing parameter as a readable sentence instead of raw bytes.
    return out << c.sampleRate << " Hz, " << c.channels << " channels, blocks of " << c.hostBlockSize;
}

class KorvelperStream : public testing::TestWithParam<StreamCase>
{
};

std::string caseName(const testing::TestParamInfo<StreamCase>& testInfo)
{
    const StreamCase& c = testInfo.param;
    // For {48000, 2, 64} this gives "At48000Hz_2Channels_BlocksOf64"; the cast drops any fraction,
    // so no decimal point reaches the test name.
    return "At" + std::to_string(static_cast<int>(c.sampleRate)) + "Hz_" + std::to_string(c.channels) +
           "Channels_BlocksOf" + std::to_string(c.hostBlockSize);
}

std::vector<StreamCase> everyCase()
{
    std::vector<StreamCase> cases;
    // Three rates, three channel counts and four block sizes give 36 cases, with blocks ranging
    // from single samples up to 4096.
    for (double rate : {44100.0, 48000.0, 96000.0})
        for (int channels : {1, 2, 8})
            for (int block : {1, 64, 512, 4096})
                cases.push_back({rate, channels, block});
    return cases;
}
} // namespace

// With the repair bypassed, the plug-in's view of the engine (the reported latency in zeros, then
// whatever the engine releases) is the gained input delayed by exactly that latency.
TEST_P(KorvelperStream, BypassedOutputIsTheGainedInputDelayedByTheReportedLatency)
{
    const StreamCase c = GetParam();
    Korvelper engine;
    AudioFormat format;
    format.createDefaultChannelMapping(c.channels);
    format.sampleRate = c.sampleRate;
    ASSERT_TRUE(engine.setFormat(format, format));
    engine.reset();
    engine.setParameterValue(Korvelper::inputGainId, 4.5f, false);
    engine.setParameterValue(Korvelper::outputGainId, -7.0f, false);
    // The expected factor is the product of both linear gains (4.5 dB and -7 dB, so -2.5 dB
    // overall), which holds only if each gain is applied exactly once.
    const float gain = vesk::MathEx::fromDecibel(4.5f) * vesk::MathEx::fromDecibel(-7.0f);

    const int latency = engine.getProcessingInfo().latencySamples;
    const int frame = engine.getBlockSize();
    // Comparing latency plus one frame covers the leading zeros and then one full frame of delayed
    // input.
    const int length = latency + frame;
    const Channels input =
        vesk::test::randomChannels(c.channels, length, 1234u + static_cast<unsigned>(c.channels));

    // Each channel starts with `latency` zeros, standing for what the host hears before the engine
    // releases anything.
    Channels heard(static_cast<size_t>(c.channels), std::vector<float>(static_cast<size_t>(latency), 0.0f));
    Channels released = vesk::test::feed(engine, input, c.hostBlockSize, /*bypassed*/ true);
    for (size_t ch = 0; ch < heard.size(); ++ch)
        heard[ch].insert(heard[ch].end(), released[ch].begin(), released[ch].end());

    // Without this, the comparison below would index past the end of what was released.
    ASSERT_GE(heard[0].size(), static_cast<size_t>(length)) << "the host never waits for output";
    for (size_t ch = 0; ch < heard.size(); ++ch)
    {
        float largest = 0.0f;
        for (int i = 0; i < length; ++i)
        {
            // At i equal to latency the expected value is input[ch][0] times gain; every index
            // before that expects silence.
            const float expected = i < latency ? 0.0f : input[ch][static_cast<size_t>(i - latency)] * gain;
            largest = std::max(largest, std::abs(heard[ch][static_cast<size_t>(i)] - expected));
        }
        // The absolute tolerance of 2e-6 allows only float rounding in the gain product.
        EXPECT_LE(largest, 2e-6f) << "channel " << ch;
    }
}

INSTANTIATE_TEST_SUITE_P(RatesChannelsAndHostBlocks, KorvelperStream, testing::ValuesIn(everyCase()),
                         caseName);
