/*
 * Checks the plug-in processor that wraps the engine: its six public parameters with their
 * defaults and texts, the linear mapping of host values onto engine units, lookup by engine id,
 * and its names. It also checks that the factory makes independent instances and that the reported
 * latency matches each sample rate. Several tests feed audio block by block and require the
 * bypassed output to equal the input delayed by exactly that latency, for fixed, random and empty
 * block sizes.
 */
#include "processor/KorvelAudioProcessor.h"
#include "tests/processor/BlockRunner.h"
#include "tests/support/KorvelPublicParameters.h"

#include <gtest/gtest.h>

#include <memory>

// The index-based parameter calls used throughout are deprecated in JUCE; their warnings stay off
// until the matching end at the bottom of the file.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
struct KorvelAudioProcessorTest : ::testing::Test
{
    KorvelAudioProcessor processor;
    // Declared after processor, so the processor exists when this reference into its engine is
    // bound.
    vesk::audio::BaseAudioProcessor& engine = *processor.getBaseProcessor();
};

TEST_F(KorvelAudioProcessorTest, ShowsTheSixEngineParametersWithTheirDefaults)
{
    const auto& expected = expectedPublicParameters;
    ASSERT_EQ(processor.getNumParameters(), 6);
    for (int index = 0; index < 6; ++index)
    {
        SCOPED_TRACE(index);
        EXPECT_EQ(processor.getParameterName(index), expected[index].name);
        EXPECT_FLOAT_EQ(processor.getParameterDefaultValue(index), expected[index].normalizedDefault);
        EXPECT_FLOAT_EQ(processor.getParameter(index), expected[index].normalizedDefault);
        EXPECT_EQ(processor.getParameterText(index), expected[index].text);
        // The host's index and the engine's parameter id are the same number.
        EXPECT_EQ(processor.getInternalParameterId(index), index);
    }
}

TEST_F(KorvelAudioProcessorTest, HostValuesMapLinearlyOntoEngineUnits)
{
    struct Case
    {
        int index;
        float normalized;
        float engineValue;
    };
    // Index 3 at 0.5 gives -18, the midpoint of -48..12 dB, and at 1.0 gives 12; index 5 spans
    // 0..100; index 2 switches between 0.4 and 0.6; the value 1.5 on index 3 is clamped to 12 dB.
    const Case cases[] = {
        {0, 0.5f, -24.0f}, {3, 0.5f, -18.0f}, {4, 1.0f, 12.0f}, {5, 0.0f, 0.0f},
        {5, 1.0f, 100.0f}, {2, 0.4f, 0.0f},   {2, 0.6f, 1.0f},  {3, 1.5f, 12.0f},
    };
    for (const auto& c : cases)
    {
        processor.setParameter(c.index, c.normalized);
        EXPECT_FLOAT_EQ(engine.getParameterValue(c.index), c.engineValue) << c.index << " " << c.normalized;
    }
    // The clamped value also reads back clamped, as 1.0 rather than 1.5.
    EXPECT_FLOAT_EQ(processor.getParameter(3), 1.0f);
    EXPECT_EQ(processor.getParameterText(2), "On ");
}

TEST_F(KorvelAudioProcessorTest, FindsDescriptionsByEngineId)
{
    // Engine id 7 has no public description, so the lookup returns null.
    EXPECT_EQ(processor.findPublicParameter(7), nullptr);
    ASSERT_NE(processor.findPublicParameter(3), nullptr);
    EXPECT_EQ(processor.findPublicParameter(3)->name, "InputGain");
    EXPECT_EQ(processor.findPublicParameter(5)->unit, "%");
}

TEST_F(KorvelAudioProcessorTest, NamesItselfAndHasAWindow)
{
    EXPECT_EQ(processor.getName(), "Vesk Digital Korvel");
    EXPECT_EQ(processor.getShortName(), "Korvel");
    EXPECT_TRUE(processor.hasEditor());
    EXPECT_EQ(processor.getBaseProcessor()->getName(), "Korvel");
}

TEST(KorvelFactory, EveryInstanceHasItsOwnEngine)
{
    // The plug-in entry point, declared above, returns a new processor on each call.
    std::unique_ptr<juce::AudioProcessor> first(createPluginFilter());
    std::unique_ptr<juce::AudioProcessor> second(createPluginFilter());
    ASSERT_NE(dynamic_cast<KorvelAudioProcessor*>(first.get()), nullptr);
    first->setParameter(3, 0.0f);
    EXPECT_FLOAT_EQ(first->getParameter(3), 0.0f);
    // 0.8 is the default of index 3, so the change to the first instance leaves the second
    // untouched.
    EXPECT_FLOAT_EQ(second->getParameter(3), 0.8f);
    EXPECT_NE(static_cast<KorvelAudioProcessor*>(first.get())->getBaseProcessor(),
              static_cast<KorvelAudioProcessor*>(second.get())->getBaseProcessor());
}

TEST(KorvelLatency, IsOneAndAQuarterFramesAtCommonRates)
{
    const std::pair<double, int> cases[] = {
        {44100.0, 5120}, {48000.0, 5120}, {32000.0, 2560}, {96000.0, 10240}};
    for (const auto& [rate, latency] : cases)
    {
        KorvelAudioProcessor processor;
        processor.prepareToPlay(rate, 512);
        EXPECT_EQ(processor.getLatencySamples(), latency) << rate;
    }
}

class KorvelAlignment : public ::testing::TestWithParam<int>
{
};

TEST_P(KorvelAlignment, BypassedOutputIsTheInputDelayedByTheReportedLatency)
{
    KorvelAudioProcessor processor;
    processor.prepareToPlay(44100.0, GetParam());
    ASSERT_EQ(processor.getLatencySamples(), 5120);
    // The input runs 3000 samples past the latency, so the delayed signal itself, and not only the
    // leading delay, reaches the output.
    const auto input = makeNoise(2, 5120 + 3000);
    const auto output = runInBlocks(processor, input, GetParam(), true);
    EXPECT_LT(maxDelayError(input, output, 5120), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(BlockSizes, KorvelAlignment, ::testing::Values(1, 64, 512, 4096));

TEST(KorvelAlignmentProperty, HoldsForAnySequenceOfBlockSizesIncludingEmptyOnes)
{
    KorvelAudioProcessor processor;
    processor.prepareToPlay(48000.0, 3000);
    const auto input = makeNoise(2, 5120 + 20000, 3);
    Channels output(2, std::vector<float>(input[0].size()));

    std::mt19937 random(5);
    // Sizes from 0 include empty blocks, and the top never exceeds the prepared maximum of 3000.
    std::uniform_int_distribution<int> blockSize(0, 3000);
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    for (size_t start = 0; start < input[0].size();)
    {
        // The last block is cut to the samples left.
        const int n = std::min(blockSize(random), static_cast<int>(input[0].size() - start));
        buffer.setSize(2, n);
        for (int c = 0; c < 2; ++c)
            if (n > 0)
                buffer.copyFrom(c, 0, input[static_cast<size_t>(c)].data() + start, n);
        processor.processBlockBypassed(buffer, midi);
        for (int c = 0; c < 2; ++c)
            std::copy_n(buffer.getReadPointer(c), n, output[static_cast<size_t>(c)].data() + start);
        start += static_cast<size_t>(n);
    }
    EXPECT_LT(maxDelayError(input, output, 5120), 1e-5f);
}

TEST(KorvelBypass, KeepsTheSameDelayAsProcessing)
{
    // Quiet audio has nothing to repair, so processing and bypass agree sample for sample.
    const auto input = makeNoise(2, 5120 + 4096);
    KorvelAudioProcessor processing;
    KorvelAudioProcessor bypassed;
    processing.prepareToPlay(48000.0, 512);
    bypassed.prepareToPlay(48000.0, 512);
    const auto processed = runInBlocks(processing, input, 512, false);
    const auto passed = runInBlocks(bypassed, input, 512, true);
    EXPECT_LT(maxDelayError(input, passed, 5120), 1e-5f);
    // The processing path gets a looser bound than bypass, 1e-4 against 1e-5.
    EXPECT_LT(maxDelayError(input, processed, 5120), 1e-4f);
}
} // namespace

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
