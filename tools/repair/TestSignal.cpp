/*
 * Builds a reproducible interleaved test signal and the tools to clip it and measure a repair
 * against it. Random sinusoids for each channel are summed in double precision, shaped by a slow
 * swell and normalised so that the peak magnitude is 1. The same seed and settings give the same
 * samples. hardClip and signalToDistortionDb then let a test clip that signal and score how close
 * a repaired copy comes to the original.
 */
#include "tools/repair/TestSignal.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace korvel::tool
{

std::vector<float> makeBandLimitedSignal(const TestSignalSettings& settings)
{
    // Zero or negative counts give a mono or empty result rather than a negative buffer size.
    const int channels = std::max(settings.numChannels, 1);
    const int64_t frames = std::max<int64_t>(settings.numFrames, 0);
    const double twoPi = 6.283185307179586;
    std::mt19937 random(settings.seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);

    std::vector<double> mix((size_t)(frames * channels), 0.0);
    for (int c = 0; c < channels; ++c)
        for (int p = 0; p < settings.partialsPerChannel; ++p)
        {
            // Frequencies spread evenly on a log scale make a signal with speech-like bandwidth.
            const double hz =
                settings.lowestHz * std::pow(settings.highestHz / settings.lowestHz, unit(random));
            // Amplitudes run from 0.2 to 1.2, so no partial is nearly silent.
            const double amplitude = 0.2 + unit(random);
            const double phase = twoPi * unit(random);
            const double step = twoPi * hz / settings.sampleRate;
            for (int64_t i = 0; i < frames; ++i)
                mix[(size_t)(i * channels + c)] += amplitude * std::sin(phase + step * (double)i);
        }

    // A slow swell (period 4 s) so that only the loud passages reach the clip level.
    double peak = 0.0;
    for (int64_t i = 0; i < frames; ++i)
    {
        // The swell runs from 0.2 to 1.0 at 0.25 Hz.
        const double swell = 0.6 + 0.4 * std::sin(twoPi * 0.25 * (double)i / settings.sampleRate);
        for (int c = 0; c < channels; ++c)
        {
            double& v = mix[(size_t)(i * channels + c)];
            v *= swell;
            peak = std::max(peak, std::abs(v));
        }
    }
    std::vector<float> result(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        result[i] = peak > 0.0 ? (float)(mix[i] / peak) : 0.0f;
    return result;
}

std::vector<float> hardClip(const std::vector<float>& samples, float level)
{
    std::vector<float> result(samples.size());
    std::transform(samples.begin(), samples.end(), result.begin(),
                   [level](float v) { return std::clamp(v, -level, level); });
    return result;
}

double signalToDistortionDb(const std::vector<float>& reference, const std::vector<float>& estimate)
{
    double signal = 0.0, distortion = 0.0;
    // Only the common length is compared.
    const size_t n = std::min(reference.size(), estimate.size());
    for (size_t i = 0; i < n; ++i)
    {
        signal += (double)reference[i] * reference[i];
        const double d = (double)estimate[i] - reference[i];
        distortion += d * d;
    }
    // If the distortion power is 1% of the signal power, the result is 20 dB. An exact estimate
    // has zero distortion and gives +infinity.
    return 10.0 * std::log10(signal / distortion);
}

} // namespace korvel::tool
