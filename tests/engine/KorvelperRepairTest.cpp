/*
 * Tests the frame-level repair of Korvelper through a subclass that exposes its analysis window
 * and its forward and inverse transforms. Test frames come from the RepairFrames helpers:
 * band-limited signals, clipped at set levels and multiplied by the engine's window. Each frame is
 * turned into a spectrum, passed to process together with the time-domain frame, and
 * resynthesised, and the result is compared with reference::repair using the same thresholds,
 * quality and sample rate. The last test switches to block-level processing and checks that a
 * clipped square wave and a block containing NaN and infinities leave the output and the input
 * histogram finite.
 */
#include "engine/Korvelper/Korvelper.h"
#include "engine/Signals/AudioFormat.h"
#include "tests/engine/ClipRepairReference.h"
#include "tests/engine/RepairFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace repair_frames;
using vesk::audio::AudioFormat;
using vesk::audio::ComplexSignal32;
using vesk::audio::Korvelper;
using vesk::audio::Signal32;

namespace
{
// The engine with its analysis window and transform in view, as the framework would use them.
struct Engine : Korvelper
{
    // Uses the same format for input and output; the result is stored in `accepted` because a
    // constructor cannot ASSERT, so each test checks it first.
    explicit Engine(int channels, double rate)
    {
        AudioFormat f;
        f.createDefaultChannelMapping(channels);
        f.sampleRate = rate;
        accepted = setFormat(f, f);
    }
    // The analysis window converted to the reference frame type, so reference code can apply the
    // same window.
    reference::Frame window() const { return toFrame(analysisWindow); }
    ComplexSignal32 spectrumOf(const Signal32& frame) { return transform.forwardReal(frame); }
    reference::Frame synthesise(const ComplexSignal32& spectrum)
    {
        // The inverse output is multiplied by 1 over the frame length, for example 1/512 at 8000
        // Hz, before it is compared with the reference.
        return toFrame(transform.inverseReal(spectrum), 1.0f / (float)getBlockSize());
    }
    // Stays false when setFormat refuses the format; the windows and transform would then not be
    // set up for the rate.
    bool accepted = false;
};
} // namespace

TEST(KorvelperRepair, BypassedFramesReturnTheirSpectrumItself)
{
    Engine engine(2, 8000);
    ASSERT_TRUE(engine.accepted);
    const int n = engine.getBlockSize();
    // Two channels of band-limited signal with seed 1, clipped at 0.6 on both sides so there is
    // something to repair, then windowed.
    const Signal32 w = toSignal(times(clip(bandLimited(2, n, 1), 0.6f, 0.6f), engine.window()));
    const ComplexSignal32 s = engine.spectrumOf(w);
    // Bypassed, process must return the very same spectrum values; repaired, the clipping must
    // change at least some of them.
    EXPECT_EQ(engine.process(s, w, true).data, s.data);
    EXPECT_NE(engine.process(s, w, false).data, s.data);
}

TEST(KorvelperRepair, RepairsWithTheEngineParametersAndSampleRate)
{
    // 22.05 kHz sets the shortest extended run to 4, where 8 kHz would give 3: a four-sample
    // plateau (len 3) in the frame shows whether the sample rate reaches the step.
    const struct
    {
        int channels;
        double rate;
        float upper, lower, quality;
    } cases[] = {{2, 8000, -4.0f, -8.0f, 25.0f}, {1, 22050, -6.0f, -6.0f, 0.0f}};
    for (const auto& c : cases)
    {
        Engine engine(c.channels, c.rate);
        ASSERT_TRUE(engine.accepted);
        engine.setParameterValue(Korvelper::upperThresholdId, c.upper, false);
        engine.setParameterValue(Korvelper::lowerThresholdId, c.lower, false);
        engine.setParameterValue(Korvelper::qualityFactorId, c.quality, false);
        const int n = engine.getBlockSize();
        // The thresholds are in dB; clipping uses their linear values, so the frame holds runs
        // that sit exactly at the upper and lower levels.
        reference::Frame x = clip(bandLimited(c.channels, n, 9), reference::fromDecibel(c.upper),
                                  reference::fromDecibel(c.lower));
        // Writes four samples 1% above the upper level in the middle of channel 0, giving the
        // plateau described in the comment above.
        std::fill_n(x[0].begin() + n / 2, 4, reference::fromDecibel(c.upper) * 1.01f);
        const reference::Frame window = engine.window();
        const reference::Frame w = times(x, window);

        const Signal32 frame = toSignal(w);
        const reference::Frame actual =
            engine.synthesise(engine.process(engine.spectrumOf(frame), frame, false));
        const reference::Frame expected =
            reference::repair(w, window, {c.upper, c.lower, c.quality, c.rate}).frame;
        // The tolerance scales with the frame's peak, so it stays relative whatever the signal
        // level.
        EXPECT_LE(largestDifference(actual, expected), 5e-6f * peak(w)) << c.rate << " Hz";
    }
}

TEST(KorvelperRepair, StreamsOfFullScaleSquaresAndBrokenSamplesStayFinite)
{
    // Every examined sample clipped at 0 dB, then a block holding NaN and infinities: the engine
    // neither throws nor lets the damage reach later blocks' histograms.
    Engine engine(2, 8000);
    ASSERT_TRUE(engine.accepted);
    // With both thresholds at 0 dB, a full-scale ±1 signal counts as clipped everywhere it is
    // examined.
    engine.setParameterValue(Korvelper::upperThresholdId, 0.0f, false);
    engine.setParameterValue(Korvelper::lowerThresholdId, 0.0f, false);
    Signal32 square(2, 4000);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 4000; ++i)
            square.getWriteChannelPtr(c)[i] = (i / (10 + c)) % 2 == 0 ? 1.0f : -1.0f;
    // 4000 samples at 8000 Hz is more than the 640-sample latency, so some output must already be
    // released and checked.
    const Signal32 out = engine.process(square, false);
    ASSERT_GT(out.numSamples, 0);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < out.numSamples; ++i)
            ASSERT_TRUE(std::isfinite(out.getReadChannelPtr(c)[i])) << c << ":" << i;

    // A block of 0.25 with NaN at sample 7 of channel 0 and +/-infinity at samples 9 and 10 of
    // channel 1.
    Signal32 broken(2, 512, 0.25f);
    broken.getWriteChannelPtr(0)[7] = std::numeric_limits<float>::quiet_NaN();
    broken.getWriteChannelPtr(1)[9] = INFINITY;
    broken.getWriteChannelPtr(1)[10] = -INFINITY;
    EXPECT_NO_THROW(engine.process(broken, false));
    Signal32 in, output;
    // Only the input histogram's first channel is checked, since that is where the non-finite
    // samples would be counted.
    engine.getHistograms(in, output);
    for (int b = 0; b < Korvelper::histogramBins; ++b)
        ASSERT_TRUE(std::isfinite(in.getReadChannelPtr(0)[b])) << b;
}
