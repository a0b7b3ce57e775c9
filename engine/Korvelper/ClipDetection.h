#pragma once

#include "engine/Korvelper/ClipRegion.h"

#include <vector>

namespace vesk::audio
{

/** Finds the runs of clipped samples in one channel of a windowed frame of n samples.

    A sample i in 1 .. n - 2 is clipped when frame[i] >= window[i] * upperGain or
    frame[i] <= window[i] * -lowerGain (a NaN sample is not clipped). Runs are split where the sign
    changes; a run still open after sample n - 2 is dropped; samples 0 and n - 1 are never examined.

    Writes all n samples of envelope (the clip level on the frame's scale that applies to each
    sample's sign, 0 at both ends) and unclippedMask (1 at examined unclipped samples, else 0), and
    appends the closed runs to regions in order. Returns whether any region was appended.
    Allocates nothing when regions has capacity for n more entries. */
bool detectClippedRuns(int channel, const float* frame, const float* window, float upperGain, float lowerGain,
                       int n, float* envelope, float* unclippedMask, std::vector<ClipRegion>& regions);

} // namespace vesk::audio
