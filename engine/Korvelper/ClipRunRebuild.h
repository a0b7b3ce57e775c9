#pragma once

#include "engine/Korvelper/ClipRegion.h"
#include "engine/Signals/Signal.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vesk::audio
{

/** The time-domain constraint of one repair iteration: every clipped run of the frame rebuilt from
    the current estimate e (scaled by scale) into the working frame o.

    - A run of up to three samples (last - first <= 2) is averaged: o = (w + e) / 2.
    - A longer run takes the estimate's shape plus an offset that follows a half cosine from
      d0 = o - e just before the run to d1 = w - e just after it.
    - A run of at least minimumRunLength (last - first) whose estimate falls short of the clip level
      is then pushed outward by 0.3 of the largest shortfall along a half sine, zero at both ends.

    Runs are rebuilt as if one after another in detection order: a run whose left neighbour belongs
    to the run before it (split at a change of sign) takes d0 from what that run wrote. Averaging
    reads nothing another run writes, so all short runs are done first, in branch-free passes over
    a per-sample mask (one per stretch of nearby short runs); the longer runs follow in order. On
    dense clipping (most runs one to three samples long) this costs a pass over the frame instead of
    a visit per run.

    o must equal the frame w at every sample outside the runs (apply keeps it so), and it holds
    the rebuilt runs afterwards.

    Memory: prepare allocates for frames of numChannels x frameLength; plan and apply allocate
    nothing for runs of such a frame when minimumRunLength is at least 3 (as it always is from
    minimumExtendedRunLength). Not thread-safe: one object serves one repair. */
class ClipRunRebuild
{
public:
    /** Sizes the mask and the run and weight lists for frames of numChannels x frameLength. */
    void prepare(int numChannels, int frameLength);

    /** Once per frame: sorts the runs (in detection order, on channels and within the frame length
        given to prepare) into short and long ones and computes the weights of the long ones. */
    void plan(const std::vector<ClipRegion>& regions, int minimumRunLength);

    /** Once per iteration. frame: w; analysisWindow: the window w was multiplied by (gives the clip
        levels window x upperGain and window x -lowerGain); estimate: e, unscaled; working: o. */
    void apply(const Signal32& frame, const Signal32& analysisWindow, const Signal32& estimate, float scale,
               float upperGain, float lowerGain, Signal32& working) const;

private:
    struct LongRun
    {
        ClipRegion region;
        bool extended; // gets the half-sine bump
    };
    // Samples firstSample .. endSample - 1 of a channel: short runs and the short gaps between them.
    struct Stretch
    {
        int channel;
        int firstSample;
        int endSample;
    };

    int numChannels = 0;
    int frameLength = 0;
    std::vector<int8_t> shortRunMask;       // per channel and sample: -1 in short runs, else 0
    size_t maskOffset = 0;                  // where channel 0 starts
    size_t maskStride = 0;                  // from one channel to the next
    std::vector<Stretch> shortRunStretches; // in detection order
    std::vector<LongRun> longRuns;          // in detection order
    std::vector<float> blendWeights;        // per long run sample: cos((j + 1) pi / (len + 2))
    std::vector<float> extensionWeights;    // per extended run sample: sin(j pi / len)

    size_t maskStart(int channel) const { return maskOffset + (size_t)channel * maskStride; }
    void rebuildLongRuns(const Signal32& frame, const Signal32& analysisWindow, const Signal32& estimate,
                         float scale, float upperGain, float lowerGain, Signal32& working) const;
};

} // namespace vesk::audio
