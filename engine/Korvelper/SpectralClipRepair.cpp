#include "engine/Korvelper/SpectralClipRepair.h"

#include "engine/Korvelper/ClipDetection.h"
#include "engine/Korvelper/RepairSettings.h"
#include "engine/Signals/MathEx.h"
#include "engine/Signals/WideVectors.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace vesk::audio
{
namespace
{
constexpr double pi = 3.141592653589793;

// The power floor is the threshold envelope's power spectrum weighted by 1/sqrt(2).
constexpr float powerFloorWeight = 0.70710677f;
constexpr float extensionShare = 0.3f;

// Sums term(i) for i in [0, n) in double. The sum is split over independent lanes so that the
// loop vectorises (a single running sum would make every addition wait for the previous one); the
// order of the additions does not depend on the vector width. Always inlined, so that it is built
// for the vector width of its caller.
template <typename Term> __attribute__((always_inline)) inline double sumInLanes(int n, Term term)
{
    constexpr int lanes = 8;
    double lane[lanes] = {};
    int i = 0;
    for (; i + lanes <= n; i += lanes)
#pragma GCC unroll 8
        for (int l = 0; l < lanes; ++l)
            lane[l] += (double)term(i + l);
    double sum = 0.0;
    for (; i < n; ++i)
        sum += (double)term(i);
    for (double partial : lane)
        sum += partial;
    return sum;
}

// Sum of (x × m)² over n samples; runs once per iteration over every sample.
VESK_WIDE_VECTORS
double maskedSumOfSquares(const float* __restrict x, const float* __restrict m, int n)
{
    return sumInLanes(n,
                      [=](int i)
                      {
                          const float v = x[i] * m[i];
                          return v * v;
                      });
}

// Level of signal × mask as Signal::getRmsLevel would give it: sqrt(C × sum of mean squares).
float maskedLevel(const Signal32& signal, const Signal32& mask)
{
    float total = 0.0f;
    const int n = signal.numSamples;
    for (int c = 0; c < signal.numChannels; ++c)
        total =
            (float)(total + maskedSumOfSquares(signal.getReadChannelPtr(c), mask.getReadChannelPtr(c), n));
    return std::sqrt((float)signal.numChannels * (total / (float)n));
}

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

// New magnitude sqrt(max(|X|^2 - P, 0)) with the phase of the unit phasors u; x holds complex
// bins, real part first.
VESK_WIDE_VECTORS
void subtractPowerFloorWithPhase(float* __restrict x, const float* __restrict p, const float* __restrict u,
                                 int bins)
{
    for (int b = 0; b < bins; ++b)
    {
        const float power = x[2 * b] * x[2 * b] + x[2 * b + 1] * x[2 * b + 1];
        const float magnitude = std::sqrt(std::max(power - p[b], 0.0f));
        x[2 * b] = magnitude * u[2 * b];
        x[2 * b + 1] = magnitude * u[2 * b + 1];
    }
}

// The same with the bins' own phase: X scaled by sqrt(max(|X|^2 - P, 0) / |X|^2), which needs
// neither atan2 nor sin and cos.
VESK_WIDE_VECTORS
void subtractPowerFloorKeepingPhase(float* __restrict x, const float* __restrict p, int bins)
{
    for (int b = 0; b < bins; ++b)
    {
        const float power = x[2 * b] * x[2 * b] + x[2 * b + 1] * x[2 * b + 1];
        const float gain = std::sqrt(std::max(power - p[b], 0.0f) / std::max(power, FLT_MIN));
        x[2 * b] *= gain;
        x[2 * b + 1] *= gain;
    }
}

// Sum over a spectrum channel of |X|, writing each |X| into magnitudes; x holds complex bins,
// real part first.
VESK_WIDE_VECTORS
double sumMagnitudes(const float* __restrict x, float* __restrict magnitudes, int bins)
{
    return sumInLanes(bins,
                      [=](int b)
                      {
                          magnitudes[b] = std::sqrt(x[2 * b] * x[2 * b] + x[2 * b + 1] * x[2 * b + 1]);
                          return magnitudes[b];
                      });
}

// Unit phasors e^(i arg S) of the bins of s, without transcendental functions, into u; returns the
// sum of |S|. A zero bin has the phase atan2(+-0, +-0), which is 0 or +-pi by the sign of its real
// part.
double unitPhasors(const float* __restrict s, float* __restrict u, int bins)
{
    return sumInLanes(bins,
                      [=](int b)
                      {
                          const float re = s[2 * b], im = s[2 * b + 1];
                          const float magnitude = std::sqrt(re * re + im * im);
                          u[2 * b] = magnitude > 0.0f ? re / magnitude : std::copysign(1.0f, re);
                          u[2 * b + 1] = magnitude > 0.0f ? im / magnitude : 0.0f;
                          return magnitude;
                      });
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
} // namespace

void SpectralClipRepair::prepare(int channels, int length)
{
    numChannels = std::max(channels, 0);
    frameLength = std::max(length, 0);
    const int bins = frameLength / 2 + 1;
    envelope = Signal32(numChannels, frameLength, 0.0f);
    unclippedMask = Signal32(numChannels, frameLength, 0.0f);
    estimate = Signal32(numChannels, frameLength, 0.0f);
    working = Signal32(numChannels, frameLength, 0.0f);
    powerFloor = Signal32(numChannels, bins, 0.0f);
    spectral = ComplexSignal32(numChannels, bins);
    phasors = ComplexSignal32(numChannels, bins);
    // Regions never overlap, so all of them together hold fewer samples than the frame.
    const size_t capacity = (size_t)numChannels * (size_t)frameLength;
    regions.clear();
    regions.reserve(capacity);
    blendWeights.assign(capacity, 0.0f);
    extensionWeights.assign(capacity, 0.0f);
}

ComplexSignal32 SpectralClipRepair::process(const ComplexSignal32& spectrum, const Signal32& windowedFrame,
                                            const Signal32& analysisWindow, FourierTransform& transform,
                                            const Settings& settings)
{
    const int channels = windowedFrame.numChannels;
    const int n = windowedFrame.numSamples;
    const bool shapesAgree = channels > 0 && n >= 3 && spectrum.numChannels == channels &&
                             spectrum.numSamples == n / 2 + 1 && analysisWindow.numChannels >= channels &&
                             analysisWindow.numSamples >= n && spectrum.data && windowedFrame.data &&
                             analysisWindow.data;
    if (!shapesAgree)
        return spectrum;
    if (channels != numChannels || n != frameLength)
        prepare(channels, n);

    const float upperGain = MathEx::fromDecibel(settings.upperThresholdDb);
    const float lowerGain = MathEx::fromDecibel(settings.lowerThresholdDb);
    if (!findRegions(windowedFrame, analysisWindow, upperGain, lowerGain))
        return spectrum;
    if (!preparePowerFloor(spectrum, transform))
        return spectrum;

    const float referenceLevel = maskedLevel(windowedFrame, unclippedMask);
    const int iterations = repairIterationCount(settings.quality);
    const int minimumRunLength = minimumExtendedRunLength(settings.sampleRate);
    prepareWeights(minimumRunLength);

    const int bins = n / 2 + 1;
    for (int c = 0; c < channels; ++c)
    {
        std::copy_n(spectrum.getReadChannelPtr(c), bins, spectral.getWriteChannelPtr(c));
        std::copy_n(windowedFrame.getReadChannelPtr(c), n, working.getWriteChannelPtr(c));
    }
    for (int k = 0; k < iterations; ++k)
    {
        updateSpectrum(k % 2 == 0);
        transform.inverseReal(spectral, estimate);
        rebuildRegions(windowedFrame, analysisWindow, upperGain, lowerGain, estimateScale(referenceLevel),
                       minimumRunLength);
        transform.forwardReal(working, spectral);
    }
    // Shared with the caller; the next frame's first write copies it if the caller still holds it.
    return spectral;
}

bool SpectralClipRepair::findRegions(const Signal32& windowedFrame, const Signal32& analysisWindow,
                                     float upperGain, float lowerGain)
{
    regions.clear();
    bool found = false;
    for (int c = 0; c < numChannels; ++c)
        found |= detectClippedRuns(c, windowedFrame.getReadChannelPtr(c), analysisWindow.getReadChannelPtr(c),
                                   upperGain, lowerGain, frameLength, envelope.getWriteChannelPtr(c),
                                   unclippedMask.getWriteChannelPtr(c), regions);
    return found;
}

bool SpectralClipRepair::preparePowerFloor(const ComplexSignal32& spectrum, FourierTransform& transform)
{
    const int bins = frameLength / 2 + 1;
    // The envelope's spectrum goes through the spectral work signal, which is free until the
    // iterations start.
    transform.forwardReal(envelope, spectral);
    float sumS = 0.0f, sumC = 0.0f;
    for (int c = 0; c < numChannels; ++c)
    {
        const float* envelopeBins = reinterpret_cast<const float*>(spectral.getReadChannelPtr(c));
        sumC = (float)(sumC + sumMagnitudes(envelopeBins, powerFloor.getWriteChannelPtr(c), bins));
        const float* frameBins = reinterpret_cast<const float*>(spectrum.getReadChannelPtr(c));
        sumS = (float)(sumS +
                       unitPhasors(frameBins, reinterpret_cast<float*>(phasors.getWriteChannelPtr(c)), bins));
    }
    // A frame holding NaN or infinity cannot be repaired; it passes unchanged.
    if (!std::isfinite(sumS) || !std::isfinite(sumC) || !(sumC > 0.0f))
        return false;

    const float ratio = sumS / sumC;
    for (int c = 0; c < numChannels; ++c)
    {
        float* __restrict p = powerFloor.getWriteChannelPtr(c);
        for (int b = 0; b < bins; ++b)
        {
            const float scaled = p[b] * ratio;
            p[b] = scaled * scaled * powerFloorWeight;
        }
    }
    return true;
}

void SpectralClipRepair::prepareWeights(int minimumRunLength)
{
    size_t offset = 0;
    for (const ClipRegion& region : regions)
    {
        const int len = region.lastSample - region.firstSample;
        if (len > 2)
        {
            const double t = pi / (len + 2);
            fillSinusoid(blendWeights.data() + offset, 1.0, std::cos(t), t, len + 1); // cos((j + 1) t)
        }
        if (len >= minimumRunLength)
        {
            const double t = pi / len;
            fillSinusoid(extensionWeights.data() + offset, -std::sin(t), 0.0, t, len + 1); // sin(j t)
        }
        offset += (size_t)len + 1;
    }
}

void SpectralClipRepair::updateSpectrum(bool framePhase)
{
    const int bins = frameLength / 2 + 1;
    for (int c = 0; c < numChannels; ++c)
    {
        float* x = reinterpret_cast<float*>(spectral.getWriteChannelPtr(c));
        const float* p = powerFloor.getReadChannelPtr(c);
        if (framePhase)
            subtractPowerFloorWithPhase(x, p, reinterpret_cast<const float*>(phasors.getReadChannelPtr(c)),
                                        bins);
        else
            subtractPowerFloorKeepingPhase(x, p, bins);
    }
}

float SpectralClipRepair::estimateScale(float referenceLevel) const
{
    // An estimate with no level on the unclipped samples (a frame whose every examined sample is
    // clipped) is dropped: the regions then bridge their neighbours on their own.
    const float level = maskedLevel(estimate, unclippedMask);
    if (!(level > 0.0f) || !std::isfinite(level))
        return 0.0f;
    return referenceLevel / level;
}

void SpectralClipRepair::rebuildRegions(const Signal32& windowedFrame, const Signal32& analysisWindow,
                                        float upperGain, float lowerGain, float scale, int minimumRunLength)
{
    size_t offset = 0;
    for (const ClipRegion& region : regions)
    {
        const int first = region.firstSample, last = region.lastSample, len = last - first;
        const float* __restrict w = windowedFrame.getReadChannelPtr(region.channel);
        const float* __restrict e = estimate.getReadChannelPtr(region.channel);
        float* __restrict o = working.getWriteChannelPtr(region.channel);
        const float* cosines = blendWeights.data() + offset;
        const float* sines = extensionWeights.data() + offset;
        offset += (size_t)len + 1;

        // The working frame keeps its rebuilt regions between iterations: every region sample is
        // rewritten below, and what the rebuild reads must be the frame's own samples (w) except
        // just before the region, where a preceding region rebuilt in this pass may have written.
        if (len > 2)
        {
            const float d0 = o[first - 1] - e[first - 1] * scale;
            const float d1 = w[last + 1] - e[last + 1] * scale;
            const float h = (d1 - d0) * 0.5f;
            const float base = d0 + h;
            for (int j = 0; j <= len; ++j)
                o[first + j] = (e[first + j] * scale + base) - cosines[j] * h;
        }
        else
        {
            for (int j = first; j <= last; ++j)
                o[j] = (w[j] + e[j] * scale) * 0.5f;
        }

        if (len < minimumRunLength)
            continue;
        // Where the estimate stays below the clip level, push the region outward by a share of
        // the largest shortfall, along a half sine that is zero at both ends.
        const float sign = w[first] > 0.0f ? 1.0f : -1.0f;
        const float* window = analysisWindow.getReadChannelPtr(region.channel);
        const float gain = sign > 0.0f ? upperGain : -lowerGain;
        const float shortfall = largestShortfall(window + first, e + first, gain, scale, sign, len);
        if (shortfall > 0.0f)
        {
            const float amplitude = sign * extensionShare * shortfall;
            for (int j = 0; j <= len; ++j)
                o[first + j] += sines[j] * amplitude;
        }
    }
}

} // namespace vesk::audio
