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
    int run = 0;
    for (int i = 1; i <= n - 2; ++i)
    {
        if (unclippedMask[i] != 0.0f)
        {
            if (run > 0)
                regions.push_back({channel, i - run, i - 1});
            run = 0;
            continue;
        }
        // A run never spans a change of sign: the sample that changes sign starts a new run.
        if (run > 0 && (frame[i] > 0.0f) != (frame[i - 1] > 0.0f))
        {
            regions.push_back({channel, i - run, i - 1});
            run = 0;
        }
        ++run;
    }
    return regions.size() > before;
}

} // namespace vesk::audio
