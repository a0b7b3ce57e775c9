#include "engine/Korvelper/ClipRunRebuild.h"

#include "engine/Signals/WideVectors.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace vesk::audio
{
namespace
{
constexpr double pi = 3.141592653589793;
constexpr float extensionShare = 0.3f;

// Writes count samples of a sinusoid of angular step t, given its value one step before the first
// (before) and the first (first), by the recurrence y[j + 1] = 2 cos(t) y[j] - y[j - 1] in double:
// two operations per value instead of a sine or cosine, and over a frame's length its error stays
// far below float rounding.
void fillSinusoid(float* out, double before, double first, double t, int count)
{
    const double twoCosT = 2.0 * std::cos(t);
    double previous = before;
    double current = first;
    for (int j = 0; j < count; ++j)
    {
        out[j] = (float)current;
        const double next = twoCosT * current - previous;
        previous = current;
        current = next;
    }
}

// Every sample of a short run becomes the average of frame and scaled estimate; every other sample
// takes the frame's value, which outside the runs it already has and which the long runs overwrite
// afterwards. Both sides are computed for every sample, so the loop has no branch and vectorises.
VESK_WIDE_VECTORS
void averageShortRuns(const float* __restrict w, const float* __restrict e, const float* __restrict mask,
                      float scale, int count, float* __restrict o)
{
    for (int i = 0; i < count; ++i)
    {
        const float average = (w[i] + e[i] * scale) * 0.5f;
        o[i] = mask[i] != 0.0f ? average : w[i];
    }
}

// The largest of (window[j] × gain - e[j] × scale) × sign over j in [0, n), and at least 0: how far
// the estimate falls short of the clip level. Kept in lanes so that it vectorises; a NaN term is
// skipped, as std::max skips it.
VESK_WIDE_VECTORS
float largestShortfall(const float* __restrict window, const float* __restrict e, float gain, float scale,
                       float sign, int n)
{
    constexpr int lanes = 8;
    float lane[lanes] = {};
    int j = 0;
    for (; j + lanes <= n; j += lanes)
        for (int l = 0; l < lanes; ++l)
        {
            // The same choice as std::max(lane, term), written so that it maps onto vector maxima.
            const float term = (window[j + l] * gain - e[j + l] * scale) * sign;
            lane[l] = term > lane[l] ? term : lane[l];
        }
    float largest = 0.0f;
    for (; j < n; ++j)
        largest = std::max(largest, (window[j] * gain - e[j] * scale) * sign);
    for (float value : lane)
        largest = std::max(largest, value);
    return largest;
}

// The half-cosine blend of a long run: the scaled estimate plus an offset going from base - h to
// base + h.
VESK_WIDE_VECTORS
void blendRun(const float* __restrict e, const float* __restrict cosines, float scale, float base, float h,
              int count, float* __restrict o)
{
    for (int j = 0; j < count; ++j)
        o[j] = (e[j] * scale + base) - cosines[j] * h;
}

// The blend with the half-sine bump added to each value, rounded as if the bump were added to the
// blended run afterwards.
VESK_WIDE_VECTORS
void blendRunWithBump(const float* __restrict e, const float* __restrict cosines,
                      const float* __restrict sines, float scale, float base, float h, float amplitude,
                      int count, float* __restrict o)
{
    for (int j = 0; j < count; ++j)
    {
        const float blended = (e[j] * scale + base) - cosines[j] * h;
        o[j] = blended + sines[j] * amplitude;
    }
}
} // namespace

void ClipRunRebuild::prepare(int channels, int length)
{
    numChannels = std::max(channels, 0);
    frameLength = std::max(length, 0);
    shortRunMask = Signal32(numChannels, frameLength, 0.0f);
    shortRunSpans.assign((size_t)numChannels, Span{});
    // A long run holds at least four samples, and runs never overlap.
    const size_t samples = (size_t)numChannels * (size_t)frameLength;
    longRuns.clear();
    longRuns.reserve(samples / 4 + (size_t)numChannels);
    blendWeights.assign(samples, 0.0f);
    extensionWeights.assign(samples, 0.0f);
}

void ClipRunRebuild::plan(const std::vector<ClipRegion>& regions, int minimumRunLength)
{
    for (int c = 0; c < numChannels; ++c)
    {
        std::fill_n(shortRunMask.getWriteChannelPtr(c), frameLength, 0.0f);
        shortRunSpans[(size_t)c] = Span{};
    }
    longRuns.clear();

    size_t blendOffset = 0, extensionOffset = 0;
    int channel = -1;
    float* mask = nullptr;
    for (const ClipRegion& region : regions)
    {
        const int first = region.firstSample, last = region.lastSample, len = last - first;
        const bool extended = len >= minimumRunLength;
        if (len <= 2 && !extended)
        {
            if (region.channel != channel)
            {
                channel = region.channel;
                mask = shortRunMask.getWriteChannelPtr(channel);
            }
            std::fill(mask + first, mask + last + 1, 1.0f);
            Span& span = shortRunSpans[(size_t)channel];
            if (span.endSample == 0)
                span.firstSample = first;
            span.endSample = last + 1;
            continue;
        }

        longRuns.push_back({region, extended});
        if (len > 2)
        {
            const double t = pi / (len + 2);
            fillSinusoid(blendWeights.data() + blendOffset, 1.0, std::cos(t), t, len + 1); // cos((j + 1) t)
            blendOffset += (size_t)len + 1;
        }
        if (extended)
        {
            const double t = pi / len;
            fillSinusoid(extensionWeights.data() + extensionOffset, -std::sin(t), 0.0, t,
                         len + 1); // sin(j t)
            extensionOffset += (size_t)len + 1;
        }
    }
}

void ClipRunRebuild::apply(const Signal32& frame, const Signal32& analysisWindow, const Signal32& estimate,
                           float scale, float upperGain, float lowerGain, Signal32& working) const
{
    for (int c = 0; c < numChannels; ++c)
    {
        const Span& span = shortRunSpans[(size_t)c];
        if (span.endSample <= span.firstSample)
            continue;
        const int first = span.firstSample;
        averageShortRuns(frame.getReadChannelPtr(c) + first, estimate.getReadChannelPtr(c) + first,
                         shortRunMask.getReadChannelPtr(c) + first, scale, span.endSample - first,
                         working.getWriteChannelPtr(c) + first);
    }
    rebuildLongRuns(frame, analysisWindow, estimate, scale, upperGain, lowerGain, working);
}

void ClipRunRebuild::rebuildLongRuns(const Signal32& frame, const Signal32& analysisWindow,
                                     const Signal32& estimate, float scale, float upperGain, float lowerGain,
                                     Signal32& working) const
{
    size_t blendOffset = 0, extensionOffset = 0;
    int channel = -1;
    const float* w = nullptr;
    const float* e = nullptr;
    const float* window = nullptr;
    float* o = nullptr;
    for (const LongRun& run : longRuns)
    {
        if (run.region.channel != channel)
        {
            channel = run.region.channel;
            w = frame.getReadChannelPtr(channel);
            e = estimate.getReadChannelPtr(channel);
            window = analysisWindow.getReadChannelPtr(channel);
            o = working.getWriteChannelPtr(channel);
        }
        const int first = run.region.firstSample, last = run.region.lastSample, len = last - first;

        // Where the estimate stays below the clip level, the run is pushed outward by a share of
        // the largest shortfall, along a half sine that is zero at both ends.
        bool bumped = false;
        float amplitude = 0.0f;
        const float* sines = extensionWeights.data() + extensionOffset;
        if (run.extended)
        {
            extensionOffset += (size_t)len + 1;
            const float sign = w[first] > 0.0f ? 1.0f : -1.0f;
            const float gain = sign > 0.0f ? upperGain : -lowerGain;
            const float shortfall = largestShortfall(window + first, e + first, gain, scale, sign, len);
            bumped = shortfall > 0.0f;
            amplitude = sign * extensionShare * shortfall;
        }

        if (len > 2)
        {
            // o just before the run may have been written by the run before it in this pass; o just
            // after it is not rebuilt yet, so the frame's own sample is read there.
            const float d0 = o[first - 1] - e[first - 1] * scale;
            const float d1 = w[last + 1] - e[last + 1] * scale;
            const float h = (d1 - d0) * 0.5f;
            const float base = d0 + h;
            const float* cosines = blendWeights.data() + blendOffset;
            blendOffset += (size_t)len + 1;
            if (bumped)
                blendRunWithBump(e + first, cosines, sines, scale, base, h, amplitude, len + 1, o + first);
            else
                blendRun(e + first, cosines, scale, base, h, len + 1, o + first);
            continue;
        }
        // A run this short is long only when every run is extended.
        for (int j = first; j <= last; ++j)
            o[j] = (w[j] + e[j] * scale) * 0.5f;
        if (bumped)
            for (int j = 0; j <= len; ++j)
                o[first + j] += sines[j] * amplitude;
    }
}

} // namespace vesk::audio
