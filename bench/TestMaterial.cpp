/*
 * Generates repeatable multichannel test signals from a seed. A signal is either dense uniform
 * noise, or a sum of harmonics that is normalised and then either clipped or scaled down to a
 * clean peak. The same kind, format, length and seed give the same samples.
 */
#include "bench/TestMaterial.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace korvel::bench
{
namespace
{

// Uniform noise over -1..1 is clamped at materialClipLevel, so any value beyond that level becomes
// a clipped sample.
Material makeDenseMaterial(int numChannels, std::size_t length, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    Material material(static_cast<std::size_t>(std::max(0, numChannels)), std::vector<float>(length));
    for (std::vector<float>& channel : material)
        for (float& x : channel)
            x = std::clamp(sample(random), -materialClipLevel, materialClipLevel);
    return material;
}

} // namespace

Material makeMaterial(MaterialKind kind, int numChannels, double sampleRate, double seconds, unsigned seed)
{
    // A negative duration gives an empty length, while 5 s at 48 kHz gives 240000 samples.
    const auto length = static_cast<std::size_t>(std::max(0.0, seconds * sampleRate));
    if (kind == MaterialKind::dense)
        return makeDenseMaterial(numChannels, length, seed);
    const double twoPi = 6.283185307179586;
    const int numHarmonics = 8;
    // One generator serves all channels in turn, so a channel's phases and noise depend on the
    // draws made for the channels before it.
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> phase(0.0, twoPi);
    std::normal_distribution<float> noise(0.0f, 0.01f);

    Material material(static_cast<std::size_t>(std::max(0, numChannels)), std::vector<float>(length));
    for (std::size_t c = 0; c < material.size(); ++c)
    {
        // Each channel gets its own pitch: channel 2 plays 110 × 1.14 = 125.4 Hz.
        const double fundamental = 110.0 * (1.0 + 0.07 * double(c));
        std::vector<double> phases(numHarmonics);
        for (double& p : phases)
            p = phase(random);

        std::vector<float>& channel = material[c];
        float peak = 0.0f;
        for (std::size_t i = 0; i < length; ++i)
        {
            const double t = double(i) / sampleRate;
            double sum = 0.0;
            for (int h = 1; h <= numHarmonics; ++h)
                sum += std::sin(twoPi * fundamental * h * t + phases[std::size_t(h - 1)]) / h;
            channel[i] = float(sum) + noise(random);
            peak = std::max(peak, std::abs(channel[i]));
        }

        // Normalising to a peak of 1 first makes the clip level and the clean peak fractions of
        // the full signal. A silent channel gets a scale of 0 and stays silent.
        const float scale = peak > 0.0f ? 1.0f / peak : 0.0f;
        for (float& sample : channel)
        {
            sample *= scale;
            if (kind == MaterialKind::clipped)
                sample = std::clamp(sample, -materialClipLevel, materialClipLevel);
            else
                sample *= materialCleanPeak;
        }
    }
    return material;
}

const char* materialName(MaterialKind kind)
{
    switch (kind)
    {
    case MaterialKind::clipped:
        return "clipped";
    case MaterialKind::clean:
        return "clean";
    case MaterialKind::dense:
        return "dense";
    }
    // Reached only for a value outside the three named kinds.
    return "";
}

} // namespace korvel::bench
