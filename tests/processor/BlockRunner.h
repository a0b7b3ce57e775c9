#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <random>
#include <vector>

using Channels = std::vector<std::vector<float>>;

// numChannels channels of quiet seeded noise (well below any clip threshold).
inline Channels makeNoise(int numChannels, int numSamples, unsigned seed = 7)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> level(-0.25f, 0.25f);
    Channels channels(static_cast<size_t>(numChannels), std::vector<float>(static_cast<size_t>(numSamples)));
    for (auto& channel : channels)
        for (auto& sample : channel)
            sample = level(random);
    return channels;
}

// Streams the input through the processor in host blocks of blockSize (the last one shorter) and
// returns what the host got back.
inline Channels runInBlocks(juce::AudioProcessor& processor, const Channels& input, int blockSize,
                            bool bypassed = false)
{
    const int numChannels = static_cast<int>(input.size());
    const int numSamples = numChannels > 0 ? static_cast<int>(input[0].size()) : 0;
    Channels output(input.size(), std::vector<float>(static_cast<size_t>(numSamples)));
    juce::AudioBuffer<float> buffer(numChannels, blockSize);
    juce::MidiBuffer midi;
    for (int start = 0; start < numSamples; start += blockSize)
    {
        const int n = std::min(blockSize, numSamples - start);
        buffer.setSize(numChannels, n, false, false, true);
        for (int c = 0; c < numChannels; ++c)
            buffer.copyFrom(c, 0, input[static_cast<size_t>(c)].data() + start, n);
        if (bypassed)
            processor.processBlockBypassed(buffer, midi);
        else
            processor.processBlock(buffer, midi);
        for (int c = 0; c < numChannels; ++c)
            std::copy_n(buffer.getReadPointer(c), n, output[static_cast<size_t>(c)].data() + start);
    }
    return output;
}

// Largest difference between output sample k and input sample k - delay (silence before the
// input starts).
inline float maxDelayError(const Channels& input, const Channels& output, int delay)
{
    float worst = 0.0f;
    for (size_t c = 0; c < output.size(); ++c)
        for (size_t k = 0; k < output[c].size(); ++k)
        {
            const auto source = static_cast<long>(k) - delay;
            const float expected = source >= 0 ? input[c][static_cast<size_t>(source)] : 0.0f;
            worst = std::max(worst, std::abs(output[c][k] - expected));
        }
    return worst;
}
