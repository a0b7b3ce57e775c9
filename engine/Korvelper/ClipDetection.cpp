#include "engine/Korvelper/ClipDetection.h"

#include "engine/Signals/WideVectors.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vesk::audio
{
namespace
{

// How many samples of a frame are clipped, and at how many a run may start or end.
struct SampleCensus
{
    int clipped = 0;
    int changes = 0;
};

// Writes the clip level and the unclipped mask of samples 1 .. n - 2 and counts them. Branch-free,
// so that it vectorises; the runs are found afterwards from the mask. The changes are a guide only
// (sample 0 counts as examined).
VESK_WIDE_VECTORS
SampleCensus markClippedSamples(const float* __restrict frame, const float* __restrict window,
                                float upperGain, float lowerGain, int n, float* __restrict envelope,
                                float* __restrict unclippedMask)
{
    int clippedCount = 0, changes = 0;
    for (int i = 1; i <= n - 2; ++i)
    {
        const float x = frame[i];
        const float up = window[i] * upperGain;
        const float lo = window[i] * -lowerGain;
        envelope[i] = x >= 0.0f ? up : lo;
        // A sample that is not a number is not clipped. Bitwise rather than short-circuit
        // operators, which would branch.
        const int clipped = (x >= up) | (x <= lo);
        unclippedMask[i] = clipped != 0 ? 0.0f : 1.0f;
        clippedCount += clipped;

        const float before = frame[i - 1];
        const int clippedBefore =
            (before >= window[i - 1] * upperGain) | (before <= window[i - 1] * -lowerGain);
        const int signChanges = (x > 0.0f) ^ (before > 0.0f);
        changes += (clipped ^ clippedBefore) | (clipped & signChanges);
    }
    return {clippedCount, changes};
}

// Appends the runs that close in samples 1 .. n - 2, one decision per sample: cheap where runs are
// few, so that the branches are predictable.
void appendClosedRuns(int channel, const float* frame, const float* unclippedMask, int n,
                      std::vector<ClipRegion>& regions)
{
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
}

// The same runs without branches on the samples, for frames where runs start and end at random
// (noise clipped hard), which would make most of those branches mispredicted. Writes to out (room
// for n - 2 runs) and returns how many there are: every sample writes the run that would close
// just before it into the next free slot, and the slot is kept only when the run does close there.
int findClosedRunsWithoutBranches(int channel, const float* __restrict frame,
                                  const float* __restrict unclippedMask, int n, ClipRegion* __restrict out)
{
    ClipRegion* next = out;
    int start = 0;
    unsigned previousClipped = 0; // sample 0 is never examined
    unsigned previousPositive = 0;
    for (int i = 1; i <= n - 2; ++i)
    {
        // The mask holds exactly 0 or 1, so its bits tell as well as a comparison.
        uint32_t maskBits;
        std::memcpy(&maskBits, &unclippedMask[i], sizeof maskBits);
        const unsigned clipped = maskBits == 0 ? 1u : 0u;
        const unsigned positive = frame[i] > 0.0f ? 1u : 0u;
        const unsigned signChanges = positive ^ previousPositive;
        *next = {channel, start, i - 1};
        next += previousClipped & ((clipped ^ 1u) | signChanges);
        start = (clipped & ((previousClipped ^ 1u) | signChanges)) != 0 ? i : start;
        previousClipped = clipped;
        previousPositive = positive;
    }
    return (int)(next - out);
}

} // namespace

bool detectClippedRuns(int channel, const float* frame, const float* window, float upperGain, float lowerGain,
                       int n, float* envelope, float* unclippedMask, std::vector<ClipRegion>& regions)
{
    if (n < 1)
        return false;
    envelope[0] = envelope[n - 1] = 0.0f;
    unclippedMask[0] = unclippedMask[n - 1] = 0.0f;
    const SampleCensus census =
        markClippedSamples(frame, window, upperGain, lowerGain, n, envelope, unclippedMask);
    if (census.clipped == 0)
        return false;

    const std::size_t before = regions.size();
    // A mispredicted branch costs about as much as the branch-free search spends on a few samples.
    if (census.changes <= (n - 2) / 8)
    {
        appendClosedRuns(channel, frame, unclippedMask, n, regions);
        return regions.size() > before;
    }
    regions.resize(before + (std::size_t)(n - 2));
    const int count =
        findClosedRunsWithoutBranches(channel, frame, unclippedMask, n, regions.data() + before);
    regions.resize(before + (std::size_t)count);
    return regions.size() > before;
}

} // namespace vesk::audio
