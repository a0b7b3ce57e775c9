/*
 * Loads the built VST3 bundle through the framework's VST3 hosting and checks what a host sees of
 * it: its description, its parameters and their ids, the latency it reports, bypassed processing,
 * the channel layouts it accepts, and what it makes of a clipped tone. Each test creates its own
 * instance from the fixture. Tests that compare output against input first wait until the latency
 * has reached the host, then feed whole blocks. Every test that prepares an instance releases its
 * resources at its end.
 */
#include "tests/host/HostedKorvel.h"
#include "tests/support/KorvelPublicParameters.h"

#include <cmath>
#include <random>

// The static initialiser registers the environment before any test runs; gtest owns the object
// from then on.
static auto* const hostEnvironment = ::testing::AddGlobalTestEnvironment(new HostedKorvel::Environment);

namespace
{
using Set = juce::AudioChannelSet;

TEST_F(HostedKorvel, TheFactoryOffersOneRestorationEffectFromTheMaker)
{
    ASSERT_TRUE(juce::File(bundlePath()).isDirectory()) << bundlePath();
    const auto types = knownPlugins->getTypes();
    // Exactly one type: the bundle must offer a single plug-in.
    ASSERT_EQ(types.size(), 1);
    const auto& type = types.getReference(0);
    EXPECT_EQ(type.name, "Vesk Digital Korvel");
    EXPECT_EQ(type.manufacturerName, "Vesk Digital");
    EXPECT_EQ(type.category, "Fx|Restoration");
    EXPECT_EQ(type.version, KORVEL_PROJECT_VERSION);
    EXPECT_EQ(type.pluginFormatName, "VST3");
    EXPECT_FALSE(type.isInstrument);
    EXPECT_EQ(type.numInputChannels, 2);
    EXPECT_EQ(type.numOutputChannels, 2);
}

TEST_F(HostedKorvel, ShowsSixParametersAndTheFrameworksBypass)
{
    auto instance = createInstance();
    ASSERT_NE(instance, nullptr);
    EXPECT_FALSE(instance->acceptsMidi());
    EXPECT_FALSE(instance->producesMidi());

    const auto& expected = expectedPublicParameters;
    const auto& parameters = instance->getParameters();
    // Six public parameters, the framework's bypass and its program-change parameter for the
    // factory presets.
    ASSERT_EQ(parameters.size(), 8);
    // Only the first six are the public parameters; indices 6 and 7 are the framework's bypass and
    // program parameters, checked after the loop.
    for (int index = 0; index < 6; ++index)
    {
        SCOPED_TRACE(index);
        auto* parameter = parameters[index];
        EXPECT_EQ(parameter->getName(100), expected[index].name);
        EXPECT_FLOAT_EQ(parameter->getDefaultValue(), expected[index].normalizedDefault);
        EXPECT_FLOAT_EQ(parameter->getValue(), expected[index].normalizedDefault);
        // The transfer to the host may drop trailing blanks.
        EXPECT_EQ(parameter->getCurrentValueAsText().trimEnd(), juce::String(expected[index].text).trimEnd());
        EXPECT_TRUE(parameter->isAutomatable());
        // Hosts store automation by these ids.
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*>(parameter);
        ASSERT_NE(hosted, nullptr);
        // Each id is its index as text, "0" to "5", so a host's stored automation stays tied to
        // the same parameter.
        EXPECT_EQ(hosted->getParameterID(), juce::String(index));
    }
    ASSERT_NE(instance->getBypassParameter(), nullptr);
    EXPECT_EQ(instance->getBypassParameter(), parameters[6]);
    auto* bypass = dynamic_cast<juce::HostedAudioProcessorParameter*>(parameters[6]);
    ASSERT_NE(bypass, nullptr);
    EXPECT_EQ(bypass->getParameterID(), "6");
    EXPECT_EQ(parameters[7]->getName(100), "Program");
}

TEST_F(HostedKorvel, ReportsOneAndAQuarterFramesOfLatency)
{
    for (double rate : {44100.0, 48000.0})
    {
        auto instance = createInstance(rate, 512);
        ASSERT_NE(instance, nullptr);
        // 5120 samples at both 44.1 kHz and 48 kHz; the next test shows the value doubling to
        // 10240 at 96 kHz.
        EXPECT_EQ(prepareAndWaitForLatency(*instance, rate, 512), 5120) << rate;
        instance->releaseResources();
    }
}

TEST_F(HostedKorvel, TellsTheHostWhenANewRateChangesTheLatency)
{
    auto instance = createInstance(44100.0, 512);
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(prepareAndWaitForLatency(*instance, 44100.0, 512), 5120);
    instance->releaseResources();
    // Same instance, new rate: the new latency reaches the host through messages, so the check
    // polls rather than reading it once.
    instance->prepareToPlay(96000.0, 512);
    EXPECT_TRUE(pumpMessagesUntil([&] { return instance->getLatencySamples() == 10240; }))
        << instance->getLatencySamples();
    instance->releaseResources();
}

TEST_F(HostedKorvel, BypassedProcessingReturnsTheInputDelayedByTheLatency)
{
    auto instance = createInstance(48000.0, 512);
    ASSERT_NE(instance, nullptr);
    const int latency = prepareAndWaitForLatency(*instance, 48000.0, 512);
    ASSERT_EQ(latency, 5120);

    std::mt19937 random(11);
    std::uniform_real_distribution<float> level(-0.9f, 0.9f);
    // 5120 + 4 × 512 = 7168 samples, exactly 14 blocks, so every block copied below lies wholly
    // inside the input.
    const int total = latency + 4 * 512;
    juce::AudioBuffer<float> input(2, total);
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < total; ++k)
            input.setSample(c, k, level(random));

    juce::AudioBuffer<float> block(2, 512);
    juce::MidiBuffer midi;
    float worst = 0.0f;
    for (int start = 0; start < total; start += 512)
    {
        for (int c = 0; c < 2; ++c)
            block.copyFrom(c, 0, input, c, start, 512);
        instance->processBlockBypassed(block, midi);
        for (int c = 0; c < 2; ++c)
            for (int k = 0; k < 512; ++k)
            {
                // Bypassed output lags the input by the latency. For example, start 5120 and k 0
                // give source 0, and every earlier output sample must be silence.
                const int source = start + k - latency;
                const float expected = source >= 0 ? input.getSample(c, source) : 0.0f;
                worst = std::max(worst, std::abs(block.getSample(c, k) - expected));
            }
    }
    // The bound leaves room for float rounding only; any gain change or a delay off by one sample
    // fails.
    EXPECT_LT(worst, 1e-5f);
    instance->releaseResources();
}

TEST_F(HostedKorvel, AParameterSetByTheHostIsReadBack)
{
    auto instance = createInstance();
    ASSERT_NE(instance, nullptr);
    instance->prepareToPlay(44100.0, 512);
    auto* inputGain = instance->getParameters()[3];
    // Normalised 0.5 must read back as "-18.00 dB", even after an audio block has run.
    inputGain->setValueNotifyingHost(0.5f);

    juce::AudioBuffer<float> block(2, 512);
    block.clear();
    juce::MidiBuffer midi;
    instance->processBlock(block, midi);

    EXPECT_FLOAT_EQ(inputGain->getValue(), 0.5f);
    EXPECT_EQ(inputGain->getCurrentValueAsText().trimEnd(), "-18.00 dB");
    instance->releaseResources();
}

TEST_F(HostedKorvel, AcceptsEqualLayoutsUpToEightChannelsButNotMonoToStereo)
{
    auto instance = createInstance();
    ASSERT_NE(instance, nullptr);
    struct Case
    {
        const char* name;
        Set input;
        Set output;
        bool accepted;
    };
    // Equal input and output sets are accepted up to 7.1; a mono input with a stereo output is
    // refused.
    const Case cases[] = {
        {"stereo", Set::stereo(), Set::stereo(), true},
        {"mono", Set::mono(), Set::mono(), true},
        {"5.1", Set::create5point1(), Set::create5point1(), true},
        {"7.1", Set::create7point1(), Set::create7point1(), true},
        {"mono to stereo", Set::mono(), Set::stereo(), false},
    };
    for (const auto& layoutCase : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(layoutCase.input);
        layout.outputBuses.add(layoutCase.output);
        EXPECT_EQ(instance->checkBusesLayoutSupported(layout), layoutCase.accepted) << layoutCase.name;
    }
}

TEST_F(HostedKorvel, RebuildsTheFlattenedPeaksOfAClippedTone)
{
    auto instance = createInstance(44100.0, 1024);
    ASSERT_NE(instance, nullptr);
    const int latency = prepareAndWaitForLatency(*instance, 44100.0, 1024);
    ASSERT_EQ(latency, 5120);

    // A 441 Hz tone of amplitude 1 clipped at 0.55, well above the default thresholds of -6 dB.
    const int total = latency + 16 * 1024;
    juce::AudioBuffer<float> block(2, 1024);
    juce::MidiBuffer midi;
    float outputPeak = 0.0f;
    bool finite = true;
    for (int start = 0; start < total; start += 1024)
    {
        for (int c = 0; c < 2; ++c)
            for (int k = 0; k < 1024; ++k)
            {
                // 44100 / 441 gives exactly 100 samples per cycle, so the tone continues smoothly
                // across block boundaries.
                const auto phase = juce::MathConstants<double>::twoPi * 441.0 * (start + k) / 44100.0;
                block.setSample(c, k, juce::jlimit(-0.55f, 0.55f, static_cast<float>(std::sin(phase))));
            }
        instance->processBlock(block, midi);
        // Skipping the latency plus 4096 samples measures only settled output: of the 21 blocks
        // (21504 samples), those starting at 9216 or later.
        if (start >= latency + 4096)
            for (int c = 0; c < 2; ++c)
                for (int k = 0; k < 1024; ++k)
                {
                    finite = finite && std::isfinite(block.getSample(c, k));
                    outputPeak = std::max(outputPeak, std::abs(block.getSample(c, k)));
                }
    }
    EXPECT_TRUE(finite);
    // The tone's own peak was 1.
    EXPECT_GT(outputPeak, 0.85f);
    EXPECT_LT(outputPeak, 1.2f);
    instance->releaseResources();
}
} // namespace
