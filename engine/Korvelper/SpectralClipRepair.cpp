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
// The power floor is the threshold envelope's power spectrum weighted by 1/sqrt(2).
constexpr float powerFloorWeight = 0.70710677f;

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
    // Regions never overlap, so there are fewer of them than samples in the frame.
    regions.clear();
    regions.reserve((size_t)numChannels * (size_t)frameLength);
    rebuild.prepare(numChannels, frameLength);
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
    rebuild.plan(regions, minimumExtendedRunLength(settings.sampleRate));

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
        // The working frame keeps its rebuilt regions between iterations: every region sample is
        // rewritten, and every other sample keeps the frame's value.
        rebuild.apply(windowedFrame, analysisWindow, estimate, estimateScale(referenceLevel), upperGain,
                      lowerGain, working);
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

} // namespace vesk::audio
