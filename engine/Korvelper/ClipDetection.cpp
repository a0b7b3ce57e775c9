#include "engine/Korvelper/ClipDetection.h"

#include <cstddef>

namespace vesk::audio
{

bool detectClippedRuns(int channel, const float* frame, const float* window, float upperGain, float lowerGain,
                       int n, float* envelope, float* unclippedMask, std::vector<ClipRegion>& regions)
{
    if (n < 1)
        return false;
    const std::size_t before = regions.size();
    envelope[0] = envelope[n - 1] = 0.0f;
    unclippedMask[0] = unclippedMask[n - 1] = 0.0f;

    int run = 0;
    for (int i = 1; i <= n - 2; ++i)
    {
        const float x = frame[i];
        const float up = window[i] * upperGain;
        const float lo = window[i] * -lowerGain;
        envelope[i] = x >= 0.0f ? up : lo;
        const bool clipped = x >= up || x <= lo;
        unclippedMask[i] = clipped ? 0.0f : 1.0f;
        if (!clipped)
        {
            if (run > 0)
                regions.push_back({channel, i - run, i - 1});
            run = 0;
            continue;
        }
        // A run never spans a change of sign: the sample that changes sign starts a new run.
        if (run > 0 && (x > 0.0f) != (frame[i - 1] > 0.0f))
        {
            regions.push_back({channel, i - run, i - 1});
            run = 0;
        }
        ++run;
    }
    return regions.size() > before;
}

} // namespace vesk::audio
