/*
 * Builds multi-channel test streams, cuts them into Signal32 blocks, pushes those through a
 * BaseAudioProcessor and joins the returned blocks back into whole channels, so a complete output
 * can be compared sample by sample. randomChannels makes reproducible input. feed walks it with
 * toSignal and append. largestDifference measures the worst mismatch between two channels. A
 * Channels value is indexed by channel first, then by sample, and every channel of an input is
 * taken to be as long as channel 0.
 */
#pragma once

#include "engine/Processor/BaseAudioProcessor.h"
#include "engine/Signals/Signal.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace vesk::test
{

// A whole stream kept as one vector of samples per channel.
using Channels = std::vector<std::vector<float>>;

// Seeded uniform noise in [-amplitude, amplitude].
inline Channels randomChannels(int channels, int samples, unsigned seed, float amplitude = 1.0f)
{
    // A fixed seed gives the same stream on every run, so a failure repeats exactly.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-amplitude, amplitude);
    // Every channel gets the same length, and channel 0 takes the first run of draws.
    Channels result(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(samples)));
    for (auto& channel : result)
        for (float& s : channel)
            s = uniform(random);
    return result;
}

// Copies count samples starting at start from each channel into a new block; start + count must
// lie within every channel, e.g. start 512 and count 100 copy samples 512 to 611.
inline vesk::audio::Signal32 toSignal(const Channels& channels, int start, int count)
{
    vesk::audio::Signal32 block(static_cast<int>(channels.size()), count);
    for (int c = 0; c < block.numChannels; ++c)
        std::copy_n(channels[static_cast<size_t>(c)].begin() + start, count, block.getWriteChannelPtr(c));
    return block;
}

inline void append(Channels& stream, const vesk::audio::Signal32& block)
{
    // Only grows the channel list when a block carries more channels than seen so far; channels
    // the block lacks are left as they are.
    stream.resize(std::max(stream.size(), static_cast<size_t>(block.numChannels)));
    for (int c = 0; c < block.numChannels; ++c)
    {
        const float* samples = block.getReadChannelPtr(c);
        // Appends at the end, so successive blocks join in the order they were produced.
        stream[static_cast<size_t>(c)].insert(stream[static_cast<size_t>(c)].end(), samples,
                                              samples + block.numSamples);
    }
}

// Feeds the stream to the engine in blocks of blockSize (the last one shorter) and returns
// everything the engine released, concatenated.
inline Channels feed(vesk::audio::BaseAudioProcessor& engine, const Channels& input, int blockSize,
                     bool bypassed = false)
{
    Channels output(input.size());
    // The length comes from channel 0; an empty input gives zero and the engine is never called.
    const int total = input.empty() ? 0 : static_cast<int>(input[0].size());
    // blockSize must be positive or start never advances; with 1000 samples and blockSize 256 the
    // blocks are 256, 256, 256 and 232.
    for (int start = 0; start < total; start += blockSize)
        append(output, engine.process(toSignal(input, start, std::min(blockSize, total - start)), bypassed));
    return output;
}

// Looks only at the first count samples, which both vectors must hold; a count of zero returns 0.
inline float largestDifference(const std::vector<float>& a, const std::vector<float>& b, size_t count)
{
    float largest = 0.0f;
    for (size_t i = 0; i < count; ++i)
        largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

} // namespace vesk::test
