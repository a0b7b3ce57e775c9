/*
 * Drives BaseSpectralProcessor through small subclasses whose spectral step is the identity, so
 * what comes out must match what went in, delayed by the reported latency. Each fixture sets its
 * format in the constructor. Each test then calls setBlocking with a frame length N and a hop
 * before it feeds blocks through process. Once more than N + hop samples have arrived, the
 * released count follows hop * ((total - N + hop - 1) / hop - 1). Other tests cover rejected
 * blockings, channel conformance, reset, a step returning the wrong shape and the moment the
 * transform is prepared.
 */
#include "StreamTestHelpers.h"

#include "engine/Signals/AudioFormat.h"
#include "engine/Spectral/BaseSpectralProcessor.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using vesk::audio::AudioFormat;
using vesk::audio::BaseSpectralProcessor;
using vesk::audio::ComplexSignal32;
using vesk::audio::Signal32;
using vesk::test::Channels;

namespace
{
// A spectral processor whose step returns the spectrum it is given and counts the frames.
class IdentitySpectralProcessor : public BaseSpectralProcessor
{
public:
    // Uses one default-mapped format at 48 kHz as both input and output; no blocking is set here,
    // so the transform stays unprepared until a test calls setBlocking.
    explicit IdentitySpectralProcessor(int channels)
    {
        AudioFormat format;
        format.createDefaultChannelMapping(channels);
        format.sampleRate = 48000.0;
        BaseAudioProcessor::setFormat(format, format);
    }

    using BaseSpectralProcessor::process;
    using BaseSpectralProcessor::setBlocking;

    // Ignores the window and flag arguments and returns the spectrum untouched, so only the base
    // class's framing, windowing and overlap-add shape the output; the counter includes primed
    // frames.
    ComplexSignal32 process(const ComplexSignal32& frameSpectrum, const Signal32&, bool) override
    {
        ++framesProcessed;
        return frameSpectrum;
    }
    std::string getName() override { return "Identity"; }
    // Reports the base class's transform size, which is 0 until setBlocking prepares it.
    int preparedTransformLength() const { return transform.getSize(); }

    // Public so tests can read how many frames the base class has cut and stepped.
    int framesProcessed = 0;
};

// Rectangular windows (analysis 1, synthesis 1/N): with an overlap of 1 every frame comes back as it
// went in.
class RectangularSpectralProcessor : public IdentitySpectralProcessor
{
public:
    using IdentitySpectralProcessor::IdentitySpectralProcessor;

    // Reads blockSize and the input channel count, so it depends on both setBlocking and the
    // format set in the constructor; the two windows multiply to 1/N per sample.
    void generateWindows() override
    {
        const int channels = static_cast<int>(inputFormat.channelMapping.size());
        analysisWindow = Signal32(channels, blockSize, 1.0f);
        synthesisWindow = Signal32(channels, blockSize, 1.0f / static_cast<float>(blockSize));
    }
};

// A step that returns a spectrum with one bin too few.
class MisshapenSpectralProcessor : public IdentitySpectralProcessor
{
public:
    using IdentitySpectralProcessor::IdentitySpectralProcessor;
    using IdentitySpectralProcessor::process;

    ComplexSignal32 process(const ComplexSignal32& frameSpectrum, const Signal32&, bool) override
    {
        // A spectrum one bin shorter than the input's, so the base class's shape check fails on
        // the first frame cut.
        return ComplexSignal32(frameSpectrum.numChannels, frameSpectrum.numSamples - 1);
    }
};

// Absolute bound on any per-sample difference after a float round trip through the transform.
constexpr float tolerance = 2e-6f;
} // namespace

// With no blocking set there is no frame to fill, so process hands back the block's own data and
// nothing is delayed.
TEST(BaseSpectralProcessor, WithoutBlockingReturnsTheInputItselfAndReportsNoLatency)
{
    IdentitySpectralProcessor processor(2);
    const Signal32 block(2, 7, 0.25f);
    const Signal32 output = processor.process(block, false);
    EXPECT_EQ(output.data, block.data);
    EXPECT_EQ(processor.getProcessingInfo().latencySamples, 0);
}

// With N = 16 and hop 4 the latency is N + hop = 20: calls 21, 25, ..., 57 each release 4 samples,
// 10 hops or 40 samples in all.
TEST(BaseSpectralProcessor, FedOneSampleAtATimeReleasesTheFirstHopAtCall21)
{
    IdentitySpectralProcessor processor(1);
    ASSERT_TRUE(processor.setBlocking(16, 4));
    EXPECT_EQ(processor.getProcessingInfo().latencySamples, 20);

    const Channels input = vesk::test::randomChannels(1, 60, 1);
    Channels output(1);
    for (int call = 1; call <= 60; ++call)
    {
        const Signal32 released = processor.process(vesk::test::toSignal(input, call - 1, 1), false);
        const int expected = (call >= 21 && (call - 21) % 4 == 0) ? 4 : 0;
        EXPECT_EQ(released.numSamples, expected) << "call " << call;
        EXPECT_EQ(released.numChannels, 1);
        vesk::test::append(output, released);
    }
    ASSERT_EQ(output[0].size(), 40u);
    // Comparing output[i] with input[i] shows that the released stream is the input shifted by
    // exactly the latency.
    EXPECT_LE(vesk::test::largestDifference(output[0], input[0], 40), tolerance)
        << "an identity step gives back the input from its first sample";
}

// The queue must hold more than N samples, so the 16th sample cuts nothing and the 17th cuts the
// first frame, together with overlap - 1 = 3 primed frames.
TEST(BaseSpectralProcessor, CutsAFrameOnlyWhenMoreThanAFrameIsQueued)
{
    IdentitySpectralProcessor processor(1);
    ASSERT_TRUE(processor.setBlocking(16, 4));
    processor.process(Signal32(1, 16, 0.5f), false);
    EXPECT_EQ(processor.framesProcessed, 0);
    processor.process(Signal32(1, 1, 0.5f), false);
    EXPECT_EQ(processor.framesProcessed, 4) << "the first frame and its three primed predecessors";
}

// Block lengths of 0 to 50 include empty blocks and blocks longer than a frame, all checked
// against the same closed form.
TEST(BaseSpectralProcessor, ReleasedTotalFollowsTheHopArithmeticForAnyBlockSizes)
{
    IdentitySpectralProcessor processor(2);
    ASSERT_TRUE(processor.setBlocking(32, 8));
    const int n = 32, hop = 8;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> blockLength(0, 50);
    long total = 0, released = 0;
    for (int call = 0; call < 200; ++call)
    {
        const int length = blockLength(random);
        total += length;
        released += processor.process(Signal32(2, length, 0.0f), false).numSamples;
        // Example with N = 32 and hop 8: at total 40 nothing is out; at total 41, (41 - 32 + 7) /
        // 8 = 2, minus 1 is one hop, so 8 samples.
        const long expected = total > n + hop ? hop * ((total - n + hop - 1) / hop - 1) : 0;
        ASSERT_EQ(released, expected) << "after " << total << " samples";
        // Whatever the block sizes, no more than latencySamples samples are held back.
        ASSERT_GE(released, total - processor.getProcessingInfo().latencySamples);
    }
}

// Overlap 1 makes the hop equal N = 8, so latency is 8 + 8 = 16 and no primed frames run; 40
// samples release 8 * ((40 - 8 + 7) / 8 - 1) = 24.
TEST(BaseSpectralProcessor, OverlapOfOneHasNoPrimedFramesAndTwiceTheFrameAsLatency)
{
    RectangularSpectralProcessor processor(1);
    ASSERT_TRUE(processor.setBlocking(8, 8));
    EXPECT_EQ(processor.getOverlap(), 1);
    EXPECT_EQ(processor.getProcessingInfo().latencySamples, 16);

    const Channels input = vesk::test::randomChannels(1, 40, 3);
    const Channels output = vesk::test::feed(processor, input, 3);
    EXPECT_EQ(processor.framesProcessed, 4) << "frames cut at samples 9, 17, 25 and 33";
    ASSERT_EQ(output[0].size(), 24u);
    EXPECT_LE(vesk::test::largestDifference(output[0], input[0], 24), tolerance);
}

// Only checks that the base class's own windows, with the hop equal to the frame, yield finite
// samples.
TEST(BaseSpectralProcessor, DefaultWindowsWithAnOverlapOfOneStayInsideTheFrame)
{
    IdentitySpectralProcessor processor(1);
    ASSERT_TRUE(processor.setBlocking(8, 8));
    const Channels output = vesk::test::feed(processor, vesk::test::randomChannels(1, 40, 4), 5);
    for (float s : output[0])
        EXPECT_TRUE(std::isfinite(s));
}

// A hop of 4 does not divide 10: the overlap becomes 10 / 4 = 2 and the hop 10 / 2 = 5, giving
// latency 15, and 100 samples release 5 * ((100 - 10 + 4) / 5 - 1) = 85.
TEST(BaseSpectralProcessor, AHopThatDoesNotDivideTheFrameIsRoundedToOne)
{
    IdentitySpectralProcessor processor(2);
    ASSERT_TRUE(processor.setBlocking(10, 4));
    EXPECT_EQ(processor.getOverlap(), 2);
    EXPECT_EQ(processor.getHopSize(), 5);
    EXPECT_EQ(processor.getProcessingInfo().latencySamples, 15);

    const Channels input = vesk::test::randomChannels(2, 100, 5);
    const Channels output = vesk::test::feed(processor, input, 7);
    ASSERT_EQ(output[0].size(), 85u);
    for (size_t c = 0; c < 2; ++c)
        EXPECT_LE(vesk::test::largestDifference(output[c], input[c], 85), tolerance);
}

TEST(BaseSpectralProcessor, RefusesHopsOutsideTheFrame)
{
    IdentitySpectralProcessor processor(1);
    for (const auto& [frame, hop] : {std::pair{16, 0}, {16, -4}, {16, 17}, {0, 0}})
        EXPECT_FALSE(processor.setBlocking(frame, hop)) << frame << "/" << hop;
    // A refused setBlocking leaves the processor unblocked, so the block size stays 0.
    EXPECT_EQ(processor.getBlockSize(), 0);
}

TEST(BaseSpectralProcessor, OutputKeepsItsChannelsWhenTheBlockIsEmpty)
{
    IdentitySpectralProcessor processor(2);
    ASSERT_TRUE(processor.setBlocking(16, 4));
    // A default Signal32, an empty two-channel block and 5 samples (less than a frame) must each
    // yield an empty result that still has two channels.
    for (const Signal32& block : {Signal32(), Signal32(2, 0), Signal32(2, 5, 0.0f)})
    {
        const Signal32 output = processor.process(block, false);
        EXPECT_EQ(output.numChannels, 2);
        EXPECT_EQ(output.numSamples, 0);
    }
}

// A three-channel stream into a two-channel processor passes the first two channels and drops the
// third; 64 samples release 4 * ((64 - 16 + 3) / 4 - 1) = 44.
TEST(BaseSpectralProcessor, BlocksOfAnotherChannelCountAreConformedToTheFrameChannels)
{
    IdentitySpectralProcessor processor(2);
    ASSERT_TRUE(processor.setBlocking(16, 4));
    const Channels wide = vesk::test::randomChannels(3, 64, 9);
    const Channels output = vesk::test::feed(processor, wide, 16);
    ASSERT_EQ(output.size(), 3u);
    ASSERT_EQ(output[0].size(), 44u);
    EXPECT_TRUE(output[2].empty()) << "the extra channel is dropped";
    EXPECT_LE(vesk::test::largestDifference(output[1], wide[1], 44), tolerance);

    // After reset a mono stream fills the second frame channel with zeros.
    processor.reset();
    const Channels mono = vesk::test::randomChannels(1, 64, 10);
    const Channels fromMono = vesk::test::feed(processor, mono, 16);
    ASSERT_EQ(fromMono[1].size(), 44u);
    EXPECT_LE(vesk::test::largestDifference(fromMono[0], mono[0], 44), tolerance);
    EXPECT_EQ(vesk::test::largestDifference(fromMono[1], std::vector<float>(44, 0.0f), 44), 0.0f)
        << "the missing channel is silent";
}

TEST(BaseSpectralProcessor, ResetStartsAFreshStream)
{
    IdentitySpectralProcessor processor(1);
    ASSERT_TRUE(processor.setBlocking(16, 4));
    const Channels input = vesk::test::randomChannels(1, 50, 11);
    const Channels first = vesk::test::feed(processor, input, 13);
    // Nine samples stay queued across reset; identical output afterwards shows reset clears queued
    // and overlapping samples as well.
    processor.process(Signal32(1, 9, 1.0f), false); // leave some samples queued
    processor.reset();
    const Channels second = vesk::test::feed(processor, input, 13);
    EXPECT_EQ(first, second);
}

TEST(BaseSpectralProcessor, AStepReturningAnotherShapeIsReportedAsAnError)
{
    MisshapenSpectralProcessor processor(1);
    ASSERT_TRUE(processor.setBlocking(16, 4));
    // 17 samples exceed the 16-sample frame, so a frame is cut and the short spectrum throws; the
    // next call must still go through.
    EXPECT_THROW(processor.process(Signal32(1, 17, 0.0f), false), std::runtime_error);
    EXPECT_NO_THROW(processor.process(Signal32(1, 3, 0.0f), false)) << "the lock was released";
}

TEST(BaseSpectralProcessor, NotANumberInTheInputLeavesTheStreamOnceItsFramesHavePassed)
{
    IdentitySpectralProcessor processor(1);
    ASSERT_TRUE(processor.setBlocking(16, 4));
    // 200 samples release 4 * ((200 - 16 + 3) / 4 - 1) = 180, so at least 150 samples are checked.
    Channels input = vesk::test::randomChannels(1, 200, 12);
    input[0][30] = std::nanf("");
    const Channels output = vesk::test::feed(processor, input, 8);
    ASSERT_GE(output[0].size(), 150u);
    // From index 60 on, well past every 16-sample frame that contains sample 30, the NaN must no
    // longer reach the output.
    for (size_t i = 60; i < output[0].size(); ++i)
        EXPECT_NEAR(output[0][i], input[0][i], tolerance) << i;
}

TEST(BaseSpectralProcessor, ACallerReusingItsBlockDoesNotChangeWhatIsQueued)
{
    IdentitySpectralProcessor processor(2);
    ASSERT_TRUE(processor.setBlocking(16, 4));
    const Channels input = vesk::test::randomChannels(2, 96, 13);
    // The same buffer is overwritten before each call, so correct output shows the processor
    // copied what it queued; 96 samples release 4 * ((96 - 16 + 3) / 4 - 1) = 76.
    Signal32 reused(2, 6);
    Channels output(2);
    for (int start = 0; start < 96; start += 6)
    {
        for (int c = 0; c < 2; ++c)
            std::copy_n(input[static_cast<size_t>(c)].begin() + start, 6, reused.getWriteChannelPtr(c));
        vesk::test::append(output, processor.process(reused, false));
    }
    ASSERT_EQ(output[0].size(), 76u);
    for (size_t c = 0; c < 2; ++c)
        EXPECT_LE(vesk::test::largestDifference(output[c], input[c], 76), tolerance);
}

TEST(BaseSpectralProcessor, PreparesItsTransformWhenTheBlockingIsSetNotOnTheFirstFrame)
{
    // Preparing a transform allocates and may take a noticeable time: it belongs to the format
    // change, not to the audio thread's first frame.
    IdentitySpectralProcessor processor(2);
    // Construction alone prepares nothing; each setBlocking then resizes the transform to the new
    // frame length.
    EXPECT_EQ(processor.preparedTransformLength(), 0);
    ASSERT_TRUE(processor.setBlocking(64, 16));
    EXPECT_EQ(processor.preparedTransformLength(), 64);
    ASSERT_TRUE(processor.setBlocking(32, 8));
    EXPECT_EQ(processor.preparedTransformLength(), 32);
}
