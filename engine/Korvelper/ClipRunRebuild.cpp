#include "engine/Korvelper/ClipRunRebuild.h"

#include "engine/Signals/WideVectors.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace vesk::audio
{
namespace
{
constexpr double pi = 3.141592653589793;
constexpr float extensionShare = 0.3f;
// Short runs closer together than this share one stretch of the masked pass; farther apart, the
// samples between them are not worth a pass. Dense clipping makes one stretch of a whole channel,
// a few short runs at the edges of long ones make a stretch each.
constexpr int largestGapInStretch = 32;
// Stretches start and end on whole cache lines of samples (the work signals are aligned to them),
// so that no vector access of the pass straddles two lines.
constexpr int samplesPerLine = 16;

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
// afterwards. The choice is made on the bits (mask -1 or 0, widened to all ones or all zeros),
// because a select on floats is left unvectorised below AVX-512; both sides are computed for every
// sample.
VESK_WIDE_VECTORS
void averageShortRuns(const float* __restrict w, const float* __restrict e, const int8_t* __restrict mask,
                      float scale, int count, float* __restrict o)
{
    for (int i = 0; i < count; ++i)
    {
        const float average = (w[i] + e[i] * scale) * 0.5f;
        uint32_t averageBits, frameBits;
        std::memcpy(&averageBits, &average, sizeof(float));
        std::memcpy(&frameBits, &w[i], sizeof(float));
        const auto select = (uint32_t)(int32_t)mask[i];
        const uint32_t bits = (averageBits & select) | (frameBits & ~select);
        std::memcpy(&o[i], &bits, sizeof(float));
    }
}

// The largest of (window[j] × gain - e[j] × scale) × sign over j in [0, n), and at least 0: how far
// the estimate falls short of the clip level. A term replaces the largest so far only when it is
// greater, so a NaN term is skipped (as std::max skips it) and the result is the same in whatever
// order the terms come and however often one comes: the terms are kept in lanes so that the loop
// vectorises, and a run that does not fill the lanes evenly ends with lanes that overlap the
// previous ones.
VESK_WIDE_VECTORS
float largestShortfall(const float* __restrict window, const float* __restrict e, float gain, float scale,
                       float sign, int n)
{
    constexpr int lanes = 16;
    const auto term = [=](int j) { return (window[j] * gain - e[j] * scale) * sign; };
    if (n < lanes)
    {
        float largest = 0.0f;
        for (int j = 0; j < n; ++j)
            largest = term(j) > largest ? term(j) : largest;
        return largest;
    }
    float lane[lanes] = {};
    const auto takeLanesFrom = [&](int start)
    {
        for (int l = 0; l < lanes; ++l)
        {
            const float value = term(start + l);
            lane[l] = value > lane[l] ? value : lane[l];
        }
    };
    int j = 0;
    for (; j + lanes <= n; j += lanes)
        takeLanesFrom(j);
    if (j < n)
        takeLanesFrom(n - lanes);
    // Folded in halves, each into an array of its own, so that every step maps onto one vector
    // maximum instead of a chain of scalar ones.
    const auto larger = [](float a, float b) { return b > a ? b : a; };
    float half[lanes / 2], quarter[lanes / 4], eighth[lanes / 8];
    for (int l = 0; l < lanes / 2; ++l)
        half[l] = larger(lane[l], lane[l + lanes / 2]);
    for (int l = 0; l < lanes / 4; ++l)
        quarter[l] = larger(half[l], half[l + lanes / 4]);
    for (int l = 0; l < lanes / 8; ++l)
        eighth[l] = larger(quarter[l], quarter[l + lanes / 8]);
    return larger(eighth[0], eighth[1]);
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
// The samples a rebuild reads and writes on one channel. Runs come channel by channel, so they are
// looked up again only when the channel changes.
struct ChannelSamples
{
    int channel = -1;
    const float* w = nullptr;
    const float* e = nullptr;
    const float* window = nullptr;
    float* o = nullptr;

    void moveTo(int newChannel, const Signal32& frame, const Signal32& analysisWindow,
                const Signal32& estimate, Signal32& working)
    {
        if (newChannel == channel)
            return;
        channel = newChannel;
        w = frame.getReadChannelPtr(channel);
        e = estimate.getReadChannelPtr(channel);
        window = analysisWindow.getReadChannelPtr(channel);
        o = working.getWriteChannelPtr(channel);
    }
};
} // namespace

void ClipRunRebuild::prepare(int channels, int length)
{
    numChannels = std::max(channels, 0);
    frameLength = std::max(length, 0);
    // Each channel's mask starts on a cache line as well.
    const auto line = (size_t)samplesPerLine * sizeof(float);
    maskStride = ((size_t)frameLength + line - 1) / line * line;
    shortRunMask.assign((size_t)numChannels * maskStride + line, 0);
    maskOffset = (line - (size_t)(reinterpret_cast<std::uintptr_t>(shortRunMask.data()) % line)) % line;
    // Runs never overlap: a channel holds at most one stretch per two samples, and at most one
    // long run per four samples.
    const size_t samples = (size_t)numChannels * (size_t)frameLength;
    shortRunStretches.clear();
    shortRunStretches.reserve(samples / 2 + (size_t)numChannels);
    longRuns.clear();
    longRuns.reserve(samples / 4 + (size_t)numChannels);
    blendWeights.assign(samples, 0.0f);
    extensionWeights.assign(samples, 0.0f);
}

void ClipRunRebuild::plan(const std::vector<ClipRegion>& regions, int minimumRunLength)
{
    std::fill(shortRunMask.begin(), shortRunMask.end(), 0);
    shortRunStretches.clear();
    longRuns.clear();

    size_t blendOffset = 0, extensionOffset = 0;
    for (const ClipRegion& region : regions)
    {
        const int first = region.firstSample, last = region.lastSample, len = last - first;
        const bool extended = len >= minimumRunLength;
        if (len <= 2 && !extended)
        {
            int8_t* mask = shortRunMask.data() + maskStart(region.channel);
            for (int i = first; i <= last; ++i)
                mask[i] = -1;
            const int lineStart = first / samplesPerLine * samplesPerLine;
            const int lineEnd = std::min((last / samplesPerLine + 1) * samplesPerLine, frameLength);
            if (shortRunStretches.empty() || shortRunStretches.back().channel != region.channel ||
                lineStart - shortRunStretches.back().endSample > largestGapInStretch)
                shortRunStretches.push_back({region.channel, lineStart, lineEnd});
            else
                shortRunStretches.back().endSample = lineEnd;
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
    ChannelSamples at;
    for (const Stretch& stretch : shortRunStretches)
    {
        at.moveTo(stretch.channel, frame, analysisWindow, estimate, working);
        const int first = stretch.firstSample;
        averageShortRuns(at.w + first, at.e + first, shortRunMask.data() + maskStart(stretch.channel) + first,
                         scale, stretch.endSample - first, at.o + first);
    }
    rebuildLongRuns(frame, analysisWindow, estimate, scale, upperGain, lowerGain, working);
}

void ClipRunRebuild::rebuildLongRuns(const Signal32& frame, const Signal32& analysisWindow,
                                     const Signal32& estimate, float scale, float upperGain, float lowerGain,
                                     Signal32& working) const
{
    size_t blendOffset = 0, extensionOffset = 0;
    ChannelSamples at;
    for (const LongRun& run : longRuns)
    {
        at.moveTo(run.region.channel, frame, analysisWindow, estimate, working);
        const float* w = at.w;
        const float* e = at.e;
        float* o = at.o;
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
            const float shortfall = largestShortfall(at.window + first, e + first, gain, scale, sign, len);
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
