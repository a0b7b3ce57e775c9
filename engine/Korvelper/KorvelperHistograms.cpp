#include "engine/Korvelper/Korvelper.h"

#include "engine/Signals/MathEx.h"
#include "engine/Signals/WideVectors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace vesk::audio
{
namespace
{
// Share of one channel's samples that a histogram tail must hold to mark the clip level.
constexpr float tailMass = 0.001f;
constexpr int centreBin = 256;

// The histogram bin of each of n samples: (s + 1) / 2 * 511 rounded half up for s clamped to
// [-1, 1], so -1 -> bin 0, 0 -> bin 256, +1 -> bin 511; a NaN sample, which has no level, gets
// the bin past the last. Branch-free, so that it vectorises.
VESK_WIDE_VECTORS
void findLevelBins(const float* __restrict samples, int n, int32_t* __restrict bins)
{
    constexpr int lastBin = Korvelper::histogramBins - 1;
    for (int i = 0; i < n; ++i)
    {
        const bool isLevel = !std::isnan(samples[i]);
        const float s = isLevel ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;
        const int bin = (int)((s * 0.5f + 0.5f) * 511.0f + 0.5f);
        bins[i] = isLevel ? std::clamp(bin, 0, lastBin) : lastBin + 1;
    }
}
} // namespace

Signal32 Korvelper::createHistogram(const Signal32& block)
{
    Signal32 histogram(1, histogramBins, 0.0f);
    const int n = block.numSamples;
    if (n <= 0)
        return histogram;
    LevelCounts counts;
    countLevels(block, counts);
    float* bins = histogram.getWriteChannelPtr(0);
    const float share = 1.0f / (float)n;
    for (int b = 0; b < histogramBins; ++b)
        bins[b] = (float)counts[(size_t)b] * share;
    return histogram;
}

void Korvelper::countLevels(const Signal32& block, LevelCounts& counts) const
{
    // Consecutive samples often fall into one bin (a clipped plateau), so the counting is spread
    // over interleaved sets of counters whose increments do not wait for each other. Each set has
    // one more counter, where samples without a level land and are forgotten.
    constexpr int sets = 4;
    std::array<std::array<uint32_t, histogramBins + 1>, sets> partial{};
    std::array<int32_t, 256> bins;
    // Channels the block lacks are not counted.
    const int n = block.numSamples;
    const int channels = std::min<int>(numChannels, block.numChannels);
    for (int c = 0; c < channels; ++c)
    {
        const float* samples = block.getReadChannelPtr(c);
        for (int start = 0; start < n; start += (int)bins.size())
        {
            const int count = std::min((int)bins.size(), n - start);
            findLevelBins(samples + start, count, bins.data());
            for (int i = 0; i < count; ++i)
                ++partial[(size_t)(i % sets)][(size_t)bins[(size_t)i]];
        }
    }
    for (int b = 0; b < histogramBins; ++b)
    {
        uint32_t total = 0;
        for (const auto& set : partial)
            total += set[(size_t)b];
        counts[(size_t)b] = total;
    }
}

void Korvelper::updateHistogram(Signal32& histogram, const Signal32& block)
{
    const int n = block.numSamples;
    if (n <= 0)
        return;
    if (histogram.numSamples != histogramBins)
    {
        histogram = createHistogram(block);
        return;
    }
    LevelCounts counts;
    countLevels(block, counts);
    const float share = 1.0f / (float)n;
    // The old histogram's weight halves every two seconds of audio, whatever the block size;
    // without a sample rate the latest block replaces it.
    const double keep = std::pow(0.5, n / (2.0 * sampleRate));
    const float newWeight = 1.0f - (float)keep;
    const float oldWeight = 1.0f - newWeight;
    // In place when the engine holds the histogram alone; a histogram the editor still holds is
    // copied first (copy-on-write), so what the editor has never changes.
    float* __restrict bins = histogram.getWriteChannelPtr(0);
    for (int b = 0; b < histogramBins; ++b)
        bins[b] = bins[b] * oldWeight + ((float)counts[(size_t)b] * share) * newWeight;
}

namespace
{
// A copy in destination's own storage (reused when it has room): a share of the engine's storage
// would make the audio thread copy the histogram, allocating, at its next update.
void copyHistogram(const Signal32& histogram, Signal32& destination)
{
    if (histogram.data == nullptr)
    {
        destination = Signal32();
        return;
    }
    destination.reshape(histogram.numChannels, histogram.numSamples);
    for (int c = 0; c < histogram.numChannels; ++c)
        vo::copy(histogram.getReadChannelPtr(c), destination.getWriteChannelPtr(c), histogram.numSamples);
}
} // namespace

void Korvelper::getHistograms(Signal32& input, Signal32& output)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    copyHistogram(inputHistogram, input);
    copyHistogram(outputHistogram, output);
}

void Korvelper::detectThresholds()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    if (inputHistogram.numSamples != histogramBins)
    {
        upperThreshold.setFromFloatValue(0.0f);
        lowerThreshold.setFromFloatValue(0.0f);
        return;
    }
    const float* h = inputHistogram.getReadChannelPtr(0);
    const float floorLevel = MathEx::fromDecibel(-48.0f);
    // The histogram is taken before the input gain, the thresholds act after it.
    const float gain = inputGain.value.load();
    auto thresholdDb = [&](float level)
    {
        if (!(level > floorLevel))
            level = floorLevel;
        return MathEx::toDecibel(level) + gain;
    };

    // From the bottom: k is one bin inward from where the tail first holds tailMass.
    float sum = 0.0f;
    int k = centreBin;
    for (int j = 0; j <= 254; ++j)
    {
        sum += h[j];
        if (!(sum < tailMass))
        {
            k = j + 1;
            break;
        }
    }
    lowerThreshold.setFromFloatValue(thresholdDb(1.0f + (float)(k * -2) / 511.0f));

    // From the top, symmetrically.
    sum = 0.0f;
    k = centreBin;
    for (int j = histogramBins - 1; j >= 258; --j)
    {
        sum += h[j];
        if (!(sum < tailMass))
        {
            k = j - 1;
            break;
        }
    }
    upperThreshold.setFromFloatValue(thresholdDb((float)(k * 2) / 511.0f - 1.0f));

    if (linkThresholds.value.load())
    {
        const float smaller = std::min(upperThreshold.value.load(), lowerThreshold.value.load());
        upperThreshold.setFromFloatValue(smaller);
        lowerThreshold.setFromFloatValue(smaller);
    }
}

} // namespace vesk::audio
