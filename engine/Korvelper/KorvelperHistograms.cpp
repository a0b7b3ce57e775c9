#include "engine/Korvelper/Korvelper.h"

#include <cmath>

namespace vesk::audio
{

Signal32 Korvelper::createHistogram(const Signal32&)
{
    return Signal32(1, histogramBins, 0.0f);
}

void Korvelper::updateHistogram(Signal32& histogram, const Signal32& block)
{
    if (block.numSamples <= 0)
        return;
    const Signal32 latest = createHistogram(block);
    if (histogram.numSamples == 0)
    {
        histogram = latest;
        return;
    }
    const double keep = std::pow(0.5, block.numSamples / (2.0 * sampleRate));
    const float newWeight = 1.0f - static_cast<float>(keep);
    const float oldWeight = 1.0f - newWeight;
    histogram = histogram * oldWeight + latest * newWeight;
}

void Korvelper::getHistograms(Signal32& input, Signal32& output)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    input = inputHistogram;
    output = outputHistogram;
}

void Korvelper::detectThresholds()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
}

} // namespace vesk::audio
