/*
 * Drives a base processor built on a fake engine through whole audio blocks and checks the audio
 * path around the engine. The tests cover when prepare hands the engine a new format and how the
 * reported latency is made up and primed. They check that the output equals the input delayed by
 * exactly that latency at any block size. They also cover bypass, empty blocks, engine failures,
 * latency changes, short engine output, non-finite input and the floating-point flush mode. The
 * remaining tests check how speaker names map to ids and formats, and which bus layouts are
 * accepted.
 */
#include "tests/processor/BlockRunner.h"
#include "tests/processor/FakeEngine.h"

#include <gtest/gtest.h>

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
// The flush-mode test further down is built only where the SSE control register can be read.
#define KORVEL_TEST_MXCSR 1
#endif

namespace
{
using vesk::audio::SpeakerDescription;

// Turns a format's channel mapping into short speaker names, which the checks compare as plain
// strings.
std::vector<std::string> shortNames(const vesk::audio::AudioFormat& format)
{
    std::vector<std::string> names;
    for (auto speaker : format.channelMapping)
        names.push_back(SpeakerDescription(speaker).shortName);
    return names;
}

// Each test gets a fresh processor; engine refers to the processor's own fake engine, so its
// counters and settings are set before prepare or process.
struct AudioPathTest : ::testing::Test
{
    FakePlugInProcessor processor;
    FakeEngine& engine = processor.engine;
    juce::MidiBuffer midi;
};

TEST_F(AudioPathTest, PrepareHandsTheEngineTheHostsSpeakersAndRateOnlyWhenTheyChange)
{
    engine.latency = 5120;
    processor.prepareToPlay(44100.0, 512);

    EXPECT_EQ(engine.setFormatCalls, 1);
    EXPECT_EQ(shortNames(engine.currentInputFormat()), (std::vector<std::string>{"L", "R"}));
    EXPECT_EQ(shortNames(engine.currentOutputFormat()), (std::vector<std::string>{"L", "R"}));
    EXPECT_EQ(engine.currentInputFormat().sampleRate, 44100.0);
    EXPECT_EQ(engine.maximumBlockSize, 512);
    EXPECT_EQ(engine.resetCalls, 1);
    EXPECT_EQ(processor.getLatencySamples(), 5120);

    // The same rate and size again: the engine is reset but gets no new format; only the rate
    // change below counts as a change.
    processor.prepareToPlay(44100.0, 512);
    EXPECT_EQ(engine.setFormatCalls, 1);
    EXPECT_EQ(engine.resetCalls, 2);

    processor.prepareToPlay(48000.0, 512);
    EXPECT_EQ(engine.setFormatCalls, 2);
}

TEST_F(AudioPathTest, ANaNRateAlwaysCountsAsAChange)
{
    // NaN never compares equal to itself, so the second call with the same NaN still sets the
    // format.
    processor.prepareToPlay(std::numeric_limits<double>::quiet_NaN(), 64);
    processor.prepareToPlay(std::numeric_limits<double>::quiet_NaN(), 64);
    EXPECT_EQ(engine.setFormatCalls, 2);
}

TEST_F(AudioPathTest, ReportsLatencyPlusAdditionalLatencyButPrimesOnlyTheLatency)
{
    engine.latency = 300;
    engine.additionalLatency = 50;
    processor.prepareToPlay(48000.0, 128);
    // The host hears 300 + 50 = 350 samples, but only the 300 samples of latency are queued ahead
    // of the output.
    EXPECT_EQ(processor.getLatencySamples(), 350);
    EXPECT_EQ(processor.outputQueue.numSamples, 300);
}

struct DelayCase
{
    int latency;
    int blockSize;
};

class AlignedOutput : public AudioPathTest, public ::testing::WithParamInterface<DelayCase>
{
};

TEST_P(AlignedOutput, OutputIsTheEngineTimeLineDelayedByTheReportedLatency)
{
    engine.latency = GetParam().latency;
    processor.prepareToPlay(44100.0, GetParam().blockSize);
    // Three latencies plus 1000 samples give output well past the delay; with a latency of 0 the
    // input is 1000 samples.
    const auto input = makeNoise(2, 3 * GetParam().latency + 1000);
    const auto output = runInBlocks(processor, input, GetParam().blockSize);
    EXPECT_EQ(maxDelayError(input, output, GetParam().latency), 0.0f);
}

// Block sizes from 1 to 4096 against a 5120-sample latency, a block far larger than its 100-sample
// latency, and no latency at all.
INSTANTIATE_TEST_SUITE_P(BlockSizes, AlignedOutput,
                         ::testing::Values(DelayCase{5120, 1}, DelayCase{5120, 64}, DelayCase{5120, 512},
                                           DelayCase{5120, 4096}, DelayCase{100, 4096}, DelayCase{0, 64}));

TEST_F(AudioPathTest, BypassReachesTheEngineAsItsFlagAndKeepsTheDelay)
{
    engine.latency = 1000;
    processor.prepareToPlay(44100.0, 256);
    const auto input = makeNoise(2, 4000);
    const auto output = runInBlocks(processor, input, 256, true);
    // Bypass is passed down as the engine's flag. The output must still be delayed by the full
    // latency, so switching bypass does not shift the audio.
    EXPECT_TRUE(engine.lastBypassed);
    EXPECT_EQ(maxDelayError(input, output, 1000), 0.0f);
    runInBlocks(processor, input, 256, false);
    EXPECT_FALSE(engine.lastBypassed);
}

TEST_F(AudioPathTest, AnEmptyBlockTouchesNothing)
{
    processor.prepareToPlay(44100.0, 64);
    juce::AudioBuffer<float> buffer(2, 0);
    processor.processBlock(buffer, midi);
    // Two channels of 0 samples: the engine is not called, so it never sees a zero-length signal.
    EXPECT_EQ(engine.processCalls, 0);
}

TEST_F(AudioPathTest, AnEngineFailureIsLoggedAsItIsAndSilencesOnlyThatBlock)
{
    engine.latency = 0;
    processor.prepareToPlay(44100.0, 64);
    juce::AudioBuffer<float> buffer(2, 64);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill(buffer.getWritePointer(c), 0.5f, 64);

    engine.failure = "IPP exception: out of range";
    testing::internal::CaptureStderr();
    processor.processBlock(buffer, midi);
    // The failure text goes to stderr exactly as given, with nothing added.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "IPP exception: out of range");
    EXPECT_EQ(buffer.getMagnitude(0, 64), 0.0f);

    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill(buffer.getWritePointer(c), 0.5f, 64);
    processor.processBlock(buffer, midi);
    // The second block is expected to come through at 0.5 with latency 0, so the silence covered
    // only the failed block; the failed call counts too.
    EXPECT_EQ(engine.processCalls, 2);
    EXPECT_EQ(buffer.getSample(1, 63), 0.5f);
}

TEST_F(AudioPathTest, ALatencyChangeBetweenBlocksIsReportedAndReprimedBeforeTheBlockRuns)
{
    engine.latency = 100;
    processor.prepareToPlay(44100.0, 64);
    juce::AudioBuffer<float> buffer(2, 64);
    buffer.clear();
    processor.processBlock(buffer, midi);

    engine.latency = 200;
    int reportedDuringProcess = -1;
    long long queuedDuringProcess = -1;
    // Runs inside the engine's process call, so it sees the processor's state after the change was
    // noticed but before the block finishes.
    engine.duringProcess = [&]
    {
        reportedDuringProcess = processor.getLatencySamples();
        queuedDuringProcess = processor.outputQueue.numSamples;
    };
    processor.processBlock(buffer, midi);
    // Both are already 200 when the engine runs: the new latency is reported and the queue
    // re-primed before processing.
    EXPECT_EQ(reportedDuringProcess, 200);
    EXPECT_EQ(queuedDuringProcess, 200);
}

TEST_F(AudioPathTest, AnEngineWithoutLatencyThatReturnsTooLittleLeavesSilenceNotGarbage)
{
    // One channel of 10 samples for a stereo block of 64.
    struct ShortEngine : FakeEngine
    {
        vesk::audio::Signal32 process(const vesk::audio::Signal32&, bool) override
        {
            return vesk::audio::Signal32(1, 10, 0.25f);
        }
    };
    auto shortEngine = std::make_shared<ShortEngine>();
    FakePlugInProcessor shortProcessor(shortEngine);
    shortProcessor.prepareToPlay(44100.0, 64);
    juce::AudioBuffer<float> buffer(2, 64);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill(buffer.getWritePointer(c), 0.9f, 64);
    shortProcessor.processBlock(buffer, midi);
    // Channel 0 keeps the engine's 10 samples; samples 10 to 63 and all of channel 1 are zero, not
    // the 0.9 input left in the buffer.
    EXPECT_EQ(buffer.getSample(0, 9), 0.25f);
    EXPECT_EQ(buffer.getMagnitude(0, 10, 54), 0.0f);
    EXPECT_EQ(buffer.getMagnitude(1, 0, 64), 0.0f);
}

#ifdef KORVEL_TEST_MXCSR
TEST_F(AudioPathTest, DenormalsAreFlushedDuringTheBlockAndTheModeIsRestoredOnEveryWayOut)
{
    // The flush bits this test checks; they are cleared first, so only the processor can have set
    // them during the block.
    constexpr unsigned flushBits = 0x8040;
    const unsigned before = _mm_getcsr();
    _mm_setcsr(before & ~flushBits);
    unsigned during = 0;
    engine.duringProcess = [&] { during = _mm_getcsr(); };
    processor.prepareToPlay(44100.0, 64);
    juce::AudioBuffer<float> buffer(2, 64);
    buffer.clear();

    processor.processBlock(buffer, midi);
    EXPECT_EQ(during & flushBits, flushBits);
    EXPECT_EQ(_mm_getcsr() & flushBits, 0u);

    // The failure path must also restore the mode; stderr is captured only to keep the log quiet.
    engine.failure = "failed";
    testing::internal::CaptureStderr();
    processor.processBlock(buffer, midi);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(_mm_getcsr() & flushBits, 0u);
    // Puts the register back exactly as it was found, flush bits included.
    _mm_setcsr(before);
}
#endif

TEST(SpeakerIds, MatchShortNamesIgnoringCase)
{
    // Lookup ignores case, so ls gives LS; an unknown name, an empty one and N/A itself all give
    // N/A.
    const std::pair<const char*, const char*> cases[] = {
        {"L", "L"}, {"ls", "LS"}, {"Lfe", "LFE"}, {"tfc", "TFC"}, {"Cs", "N/A"}, {"", "N/A"}, {"N/A", "N/A"},
    };
    for (const auto& [abbreviation, shortName] : cases)
        EXPECT_EQ(SpeakerDescription(BasePlugInProcessor::getSpeakerId(abbreviation)).shortName, shortName)
            << abbreviation;
    // Unknown names come back as id 0, which describes itself as N/A.
    EXPECT_EQ(static_cast<int>(BasePlugInProcessor::getSpeakerId("Cs")), 0);
}

TEST(SpeakerIds, AFormatTakesTheHostsSpeakersOnlyWhenTheyNameEveryChannel)
{
    const auto surround = BasePlugInProcessor::createAudioFormat(6, "L R C Lfe Ls Rs", 48000.0);
    EXPECT_EQ(shortNames(surround), (std::vector<std::string>{"L", "R", "C", "LFE", "LS", "RS"}));
    EXPECT_EQ(surround.sampleRate, 48000.0);

    const auto tooFew = BasePlugInProcessor::createAudioFormat(6, "L R C", 48000.0);
    // Three names for six channels do not name every channel, so the host's names are dropped and
    // the six-channel names above come back anyway.
    EXPECT_EQ(shortNames(tooFew), (std::vector<std::string>{"L", "R", "C", "LFE", "LS", "RS"}));

    const auto unknown = BasePlugInProcessor::createAudioFormat(2, "Lrs Rrs", 48000.0);
    // Two names for two channels count as naming every channel even though neither is known, so
    // each becomes N/A rather than a fallback.
    EXPECT_EQ(shortNames(unknown), (std::vector<std::string>{"N/A", "N/A"}));
}

TEST(SpeakerIds, PrepareUsesTheBusArrangement)
{
    FakePlugInProcessor processor;
    ASSERT_TRUE(processor.setBusesLayout(
        {{juce::AudioChannelSet::create5point1()}, {juce::AudioChannelSet::create5point1()}}));
    processor.prepareToPlay(48000.0, 64);
    EXPECT_EQ(shortNames(processor.engine.currentInputFormat()),
              (std::vector<std::string>{"L", "R", "C", "LFE", "LS", "RS"}));
}

struct LayoutCase
{
    const char* name;
    juce::AudioProcessor::BusesLayout layout;
    bool accepted;
    bool acceptedInEdius;
};

juce::AudioProcessor::BusesLayout layoutOf(juce::Array<juce::AudioChannelSet> inputs,
                                           juce::Array<juce::AudioChannelSet> outputs)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses = inputs;
    layout.outputBuses = outputs;
    return layout;
}

TEST(BusLayouts, EqualSetsOfOneToEightChannelsAndTwoInEdius)
{
    using Set = juce::AudioChannelSet;
    const LayoutCase cases[] = {
        {"stereo", layoutOf({Set::stereo()}, {Set::stereo()}), true, true},
        {"mono", layoutOf({Set::mono()}, {Set::mono()}), true, true},
        {"5.1", layoutOf({Set::create5point1()}, {Set::create5point1()}), true, false},
        {"7.1", layoutOf({Set::create7point1()}, {Set::create7point1()}), true, false},
        {"stereo to mono", layoutOf({Set::stereo()}, {Set::mono()}), false, false},
        {"mono to stereo", layoutOf({Set::mono()}, {Set::stereo()}), false, false},
        {"10 channels", layoutOf({Set::discreteChannels(10)}, {Set::discreteChannels(10)}), false, false},
        {"no output", layoutOf({Set::stereo()}, {}), false, false},
        {"disabled output", layoutOf({Set::stereo()}, {Set::disabled()}), false, false},
        {"two inputs", layoutOf({Set::stereo(), Set::stereo()}, {Set::stereo()}), false, false},
        {"two outputs", layoutOf({Set::stereo()}, {Set::stereo(), Set::stereo()}), false, false},
    };
    // One host path gets the limit of 8 asked for; the second, by its path, gets a lower one under
    // which only mono and stereo pass.
    const int limit = BasePlugInProcessor::getChannelLimit("/usr/bin/host", 8);
    const int ediusLimit =
        BasePlugInProcessor::getChannelLimit("C:/Program Files/Grass Valley/EDIUS X/EDIUS.exe", 8);
    for (const auto& layoutCase : cases)
    {
        // A layout is accepted only with one input bus and one output bus holding the same enabled
        // set within the limit: 10 channels exceed 8, and a disabled or missing output fails.
        EXPECT_EQ(BasePlugInProcessor::isLayoutWithinLimit(layoutCase.layout, limit), layoutCase.accepted)
            << layoutCase.name;
        EXPECT_EQ(BasePlugInProcessor::isLayoutWithinLimit(layoutCase.layout, ediusLimit),
                  layoutCase.acceptedInEdius)
            << layoutCase.name;
    }
}

TEST(BusLayouts, TheProcessorRefusesMonoToStereo)
{
    FakePlugInProcessor processor;
    // The processor's own layout check refuses a mono input feeding a stereo output but takes 7.1
    // on both sides.
    EXPECT_FALSE(
        processor.setBusesLayout({{juce::AudioChannelSet::mono()}, {juce::AudioChannelSet::stereo()}}));
    EXPECT_TRUE(processor.setBusesLayout(
        {{juce::AudioChannelSet::create7point1()}, {juce::AudioChannelSet::create7point1()}}));
}
} // namespace

namespace
{
TEST(NonFiniteInput, ReachesTheEngineAsSilenceSoTheOutputStaysFinite)
{
    FakePlugInProcessor processor;
    processor.engine.latency = 0;
    processor.prepareToPlay(44100.0, 8);
    auto input = makeNoise(2, 8);
    // Three non-finite samples across both channels; the rest stays noise.
    input[0][1] = std::numeric_limits<float>::quiet_NaN();
    input[0][2] = std::numeric_limits<float>::infinity();
    input[1][7] = -std::numeric_limits<float>::infinity();
    const auto output = runInBlocks(processor, input, 8);

    auto expected = input;
    // With latency 0, the expected output is the input with exactly those samples set to 0.
    expected[0][1] = expected[0][2] = expected[1][7] = 0.0f;
    EXPECT_EQ(output, expected);
}
} // namespace
