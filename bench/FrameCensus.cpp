#include "bench/FrameCensus.h"

#include <algorithm>

namespace korvel::bench
{
namespace
{

/** True when samples first .. first + n - 1 of the stream (silence outside it) hold a run of clipped
    samples in 1 .. n - 2 that closes inside that range: followed by an unclipped sample or split by
    a change of sign. A run still open at n - 2 does not count. */
bool frameHasClosedRun(const Material& material, long long first, int n, float upperLevel, float lowerLevel)
{
    for (const std::vector<float>& channel : material)
    {
        const auto sampleAt = [&](int i)
        {
            const long long index = first + i;
            return index >= 0 && index < static_cast<long long>(channel.size()) ? channel[std::size_t(index)]
                                                                                : 0.0f;
        };
        const auto isClipped = [&](float x) { return x >= upperLevel || x <= -lowerLevel; };
        for (int i = 1; i + 1 <= n - 2; ++i)
        {
            const float x = sampleAt(i);
            if (!isClipped(x))
                continue;
            const float next = sampleAt(i + 1);
            if (!isClipped(next) || (next > 0.0f) != (x > 0.0f))
                return true;
        }
    }
    return false;
}

} // namespace

FrameCensus countFrames(const Material& material, int frameLength, int hop, float upperLevel,
                        float lowerLevel)
{
    FrameCensus census;
    if (material.empty() || frameLength <= 0 || hop <= 0)
        return census;
    const auto length = static_cast<long long>(material.front().size());
    // A frame is cut while more than a frame of samples is queued.
    const long long realFrames = length > frameLength ? (length - frameLength + hop - 1) / hop : 0;
    if (realFrames == 0)
        return census;
    // The primed frames stand for the frames that would have started a hop, two hops ... before
    // the first one.
    const long long primedFrames = frameLength / hop - 1;
    for (long long f = -primedFrames; f < realFrames; ++f)
    {
        ++census.frames;
        if (frameHasClosedRun(material, f * hop, frameLength, upperLevel, lowerLevel))
            ++census.repairedFrames;
    }
    return census;
}

int iterationsForQuality(float quality)
{
    const int q = static_cast<int>(quality * 64.0f / 100.0f);
    return q % 2 == 0 ? q + 4 : q + 3;
}

TransformCount transformsPerChannel(const FrameCensus& census, int iterations)
{
    TransformCount count;
    count.forward = census.frames + census.repairedFrames * (1 + iterations);
    count.inverse = census.frames + census.repairedFrames * iterations;
    return count;
}

} // namespace korvel::bench
