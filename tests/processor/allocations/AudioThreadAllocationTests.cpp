// A host's audio thread must never wait for the allocator: once the first blocks at a prepared
// format have passed, processing a block allocates nothing, whatever the block sizes, gains,
// bypass or parameter changes between blocks.

#include "engine/Korvelper/Korvelper.h"
#include "processor/KorvelAudioProcessor.h"
#include "tests/support/HeapCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

namespace
{
constexpr double sampleRate = 48000.0;
// Host values of the gains (-48..12 dB): 0 dB, +6 dB and -18 dB.
constexpr float unityGain = 0.8f;
constexpr float loudGain = 0.9f;
constexpr float quietGain = 0.5f;

enum class Bypass
{
    off,
    on,
    switching // every seventh block changes between the two
};

struct AudioThreadCase
{
    const char* name;
    int blockSize; // 0: random sizes from 1 to maximumBlockSize
    int maximumBlockSize;
    Bypass bypass;
    float inputGain;  // host value
    float outputGain; // host value
    bool automated;   // every parameter moves between blocks
    // An open editor: it holds the engine's histograms, taken before each block, while the block
    // runs.
    bool histogramsHeld = false;
};

// Feeds a hard-clipped stereo tone, clipped above the default thresholds so that frames are
// repaired, in host blocks and counts what the block calls allocate.
class AudioThreadStreamer
{
public:
    explicit AudioThreadStreamer(const AudioThreadCase& streamSettings) : settings(streamSettings)
    {
        processor.prepareToPlay(sampleRate, settings.maximumBlockSize);
        processor.setParameter(3, settings.inputGain);
        processor.setParameter(4, settings.outputGain);
    }

    // Streams seconds of audio; returns the blocks it processed and adds their allocations to
    // allocations.
    long long stream(double seconds, long long& allocations)
    {
        const auto total = static_cast<long long>(seconds * sampleRate);
        long long blocks = 0;
        for (long long done = 0; done < total; ++blocks)
        {
            const int n = static_cast<int>(std::min<long long>(nextBlockSize(), total - done));
            fill(n);
            if (settings.automated)
                moveParameters();
            const bool bypassed = settings.bypass == Bypass::on ||
                                  (settings.bypass == Bypass::switching && (blocks / 7) % 2 == 1);
            if (settings.histogramsHeld)
                engine().getHistograms(heldInputHistogram, heldOutputHistogram);
            const ScopedHeapCount count;
            if (bypassed)
                processor.processBlockBypassed(buffer, midi);
            else
                processor.processBlock(buffer, midi);
            allocations += count.allocations();
            done += n;
        }
        return blocks;
    }

private:
    int nextBlockSize()
    {
        if (settings.blockSize > 0)
            return settings.blockSize;
        return std::uniform_int_distribution<int>(1, settings.maximumBlockSize)(random);
    }

    void fill(int n)
    {
        // Resizing within the buffer's room does not allocate.
        buffer.setSize(2, n, false, false, true);
        for (int c = 0; c < 2; ++c)
        {
            float* samples = buffer.getWritePointer(c);
            for (int k = 0; k < n; ++k)
            {
                const double t = static_cast<double>(position + k) / sampleRate;
                const double tone =
                    std::sin(2.0 * M_PI * (110.0 + 20.0 * c) * t) + 0.3 * std::sin(2.0 * M_PI * 1370.0 * t);
                samples[k] = static_cast<float>(std::clamp(tone, -0.6, 0.6));
            }
        }
        position += n;
    }

    void moveParameters()
    {
        std::uniform_real_distribution<float> anywhere(0.0f, 1.0f);
        for (int index = 0; index < processor.getNumParameters(); ++index)
            processor.setParameter(index, anywhere(random));
    }

    vesk::audio::Korvelper& engine()
    {
        return dynamic_cast<vesk::audio::Korvelper&>(*processor.getBaseProcessor());
    }

    const AudioThreadCase settings;
    KorvelAudioProcessor processor;
    vesk::audio::Signal32 heldInputHistogram;
    vesk::audio::Signal32 heldOutputHistogram;
    juce::AudioBuffer<float> buffer{2, 4096};
    juce::MidiBuffer midi;
    std::mt19937 random{11};
    long long position = 0;
};

TEST(HeapCount, SeesTheEnginesSampleBuffers)
{
    const ScopedHeapCount count;
    const vesk::audio::Signal32 signal(2, 64);
    // The shared storage, its two pointer lists and one aligned buffer per channel.
    EXPECT_EQ(count.allocations(), 5);
}

class AudioThread : public ::testing::TestWithParam<AudioThreadCase>
{
};

TEST_P(AudioThread, AllocatesNothingPerBlockAfterTheFirstBlocks)
{
    AudioThreadStreamer streamer(GetParam());
    long long warmUpAllocations = 0;
    streamer.stream(1.0, warmUpAllocations);

    long long allocations = 0;
    const long long blocks = streamer.stream(1.5, allocations);
    ASSERT_GT(blocks, 0);
    EXPECT_EQ(allocations, 0) << static_cast<double>(allocations) / static_cast<double>(blocks)
                              << " allocations per block over " << blocks << " blocks";
}

INSTANTIATE_TEST_SUITE_P(
    HostBlocks, AudioThread,
    ::testing::Values(
        AudioThreadCase{"Block512AtUnityGain", 512, 512, Bypass::off, unityGain, unityGain, false},
        AudioThreadCase{"Block512WithGains", 512, 512, Bypass::off, loudGain, quietGain, false},
        AudioThreadCase{"Block512Bypassed", 512, 512, Bypass::on, loudGain, quietGain, false},
        AudioThreadCase{"Block1", 1, 1, Bypass::off, unityGain, loudGain, false},
        AudioThreadCase{"Block64Automated", 64, 64, Bypass::off, unityGain, unityGain, true},
        AudioThreadCase{"Block4096Automated", 4096, 4096, Bypass::switching, loudGain, unityGain, true},
        AudioThreadCase{"Block64BelowAPreparedMaximumOf4096", 64, 4096, Bypass::off, unityGain, unityGain,
                        false},
        AudioThreadCase{"VaryingSizesAutomatedWithBypassSwitching", 0, 3000, Bypass::switching, unityGain,
                        unityGain, true},
        AudioThreadCase{"Block512WhileAnEditorHoldsTheHistograms", 512, 512, Bypass::off, unityGain,
                        unityGain, false, true}),
    [](const auto& testCase) { return std::string(testCase.param.name); });
} // namespace
