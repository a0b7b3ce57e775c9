#include "engine/Korvelper/ClipDetection.h"

#include "engine/Signals/WideVectors.h"

#include <cstddef>

namespace vesk::audio
{
namespace
{

// Writes the clip level and the unclipped mask of samples 1 .. n - 2 and returns how many of them
// are clipped. Branch-free, so that it vectorises; the runs are found afterwards from the mask.
VESK_WIDE_VECTORS
int markClippedSamples(const float* __restrict frame, const float* __restrict window, float upperGain,
                       float lowerGain, int n, float* __restrict envelope, float* __restrict unclippedMask)
{
    int clippedCount = 0;
    for (int i = 1; i <= n - 2; ++i)
    {
        const float x = frame[i];
        const float up = window[i] * upperGain;
        const float lo = window[i] * -lowerGain;
        envelope[i] = x >= 0.0f ? up : lo;
        // A sample that is not a number is not clipped.
        const bool clipped = x >= up || x <= lo;
        unclippedMask[i] = clipped ? 0.0f : 1.0f;
        clippedCount += clipped ? 1 : 0;
    }
    return clippedCount;
}

// Writes the runs that close in samples 1 .. n - 2 to out (room for n - 2 of them) and returns how
// many there are. Without branches on the samples: a frame of noise, clipped at random, would make
// most of them mispredicted. Each sample writes a candidate run, which the next one keeps or
// overwrites.
int findClosedRuns(int channel, const float* __restrict frame, const float* __restrict unclippedMask, int n,
                   ClipRegion* __restrict out)
{
    int count = 0;
    int start = 0;
    int previousClipped = 0; // sample 0 is never examined
    int previousPositive = 0;
    for (int i = 1; i <= n - 2; ++i)
    {
        const int clipped = unclippedMask[i] == 0.0f ? 1 : 0;
        const int positive = frame[i] > 0.0f ? 1 : 0;
        // A run never spans a change of sign: the sample that changes sign starts a new run.
        const int signChanges = positive ^ previousPositive;
        out[count] = {channel, start, i - 1};
        count += previousClipped & ((clipped ^ 1) | signChanges);
        start = (clipped & ((previousClipped ^ 1) | signChanges)) != 0 ? i : start;
        previousClipped = clipped;
        previousPositive = positive;
    }
    return count;
}

} // namespace

bool detectClippedRuns(int channel, const float* frame, const float* window, float upperGain, float lowerGain,
                       int n, float* envelope, float* unclippedMask, std::vector<ClipRegion>& regions)
{
    if (n < 1)
        return false;
    envelope[0] = envelope[n - 1] = 0.0f;
    unclippedMask[0] = unclippedMask[n - 1] = 0.0f;
    if (markClippedSamples(frame, window, upperGain, lowerGain, n, envelope, unclippedMask) == 0)
        return false;

    const std::size_t before = regions.size();
    regions.resize(before + (std::size_t)(n - 2));
    const int count = findClosedRuns(channel, frame, unclippedMask, n, regions.data() + before);
    regions.resize(before + (std::size_t)count);
    return regions.size() > before;
}

} // namespace vesk::audio
