/*
 * Defines the module's shared empty signals and DSP core, plus the float versions of Signal's
 * whole-signal arithmetic and statistics. Each operation loops over channels and passes channel
 * pointers to the vector layer. Results go into new storage, while in-place operations write
 * through getWriteChannelPtr, so copy-on-write shields other holders of the same samples. Binary
 * operators first call requireCovers, so the right operand is at least as large as the left.
 */
#include "engine/Signals/Signal.h"

#include "engine/Signals/DspCore.h"
#include "engine/Signals/VectorOperations.h"

#include <cmath>
#include <stdexcept>

namespace vesk::audio
{

// Module start-up, in this order: the empty signals (constant-initialised, so usable from any
// other file's static initialisation), then the numerical back end.
const Signal32 Signal32::empty;
const ComplexSignal32 ComplexSignal32::empty;
const Signal64 Signal64::empty;
const ComplexSignal64 ComplexSignal64::empty;
DspCore globalDspCore;

template <>
Signal<float>::Signal(int numChannelsToUse, int numSamplesToUse, float value)
    : Signal(numChannelsToUse, numSamplesToUse)
{
    // The storage was just made and is held alone, so taking write pointers copies nothing.
    for (int c = 0; c < numChannels; ++c)
        vo::setToValue(value, getWriteChannelPtr(c), numSamples);
}

template <> void Signal<float>::requireCovers(const Signal<float>& other) const
{
    // Only a smaller operand is refused; extra channels or samples in other are simply never read.
    if (other.numChannels < numChannels || other.numSamples < numSamples)
        throw std::invalid_argument("Signal operand is smaller than the signal it is combined with");
}

template <> Signal<float> Signal<float>::operator*(const Signal<float>& other) const
{
    requireCovers(other);
    Signal<float> result(numChannels, numSamples);
    for (int c = 0; c < numChannels; ++c)
        vo::multiply(other.getReadChannelPtr(c), getReadChannelPtr(c), result.getWriteChannelPtr(c),
                     numSamples);
    return result;
}

template <> Signal<float> Signal<float>::operator*(float factor) const
{
    Signal<float> result(numChannels, numSamples);
    for (int c = 0; c < numChannels; ++c)
        vo::constantMultiply(getReadChannelPtr(c), factor, result.getWriteChannelPtr(c), numSamples);
    return result;
}

template <> Signal<float>& Signal<float>::operator*=(float factor)
{
    for (int c = 0; c < numChannels; ++c)
    {
        const float* source = getReadChannelPtr(c);
        // Resolve the write pointer after the read pointer: it may point at a fresh copy, which
        // holds the same samples.
        float* destination = getWriteChannelPtr(c);
        // For an existing channel the product overwrites the samples in place, in the fresh copy
        // when one was made. For a missing channel both pointers are null.
        vo::constantMultiply(destination != nullptr ? destination : source, factor, destination, numSamples);
    }
    return *this;
}

template <> Signal<float> Signal<float>::operator+(const Signal<float>& other) const
{
    requireCovers(other);
    Signal<float> result(numChannels, numSamples);
    for (int c = 0; c < numChannels; ++c)
        vo::add(getReadChannelPtr(c), other.getReadChannelPtr(c), result.getWriteChannelPtr(c), numSamples);
    return result;
}

template <> std::vector<float> Signal<float>::getSums() const
{
    std::vector<float> sums(std::size_t(numChannels), 0.0f);
    for (int c = 0; c < numChannels; ++c)
        sums[std::size_t(c)] = vo::calcSum(getReadChannelPtr(c), numSamples);
    return sums;
}

template <> float Signal<float>::getRmsLevel() const
{
    float accumulated = 0.0f;
    for (int c = 0; c < numChannels; ++c)
    {
        // Each channel's RMS is turned back into its sum of squares, n * rms^2. For two channels
        // of 4 samples with RMS 1 and 0.5, that gives 4 + 1 = 5, and the result is sqrt(2 * 5 /
        // 4), about 1.58.
        const double rms = vo::calcRms(getReadChannelPtr(c), numSamples);
        accumulated = float(double(accumulated) + double(numSamples) * rms * rms);
    }
    return std::sqrt(float(numChannels) * (accumulated / float(numSamples)));
}

template <> std::vector<float> RealSignal<float>::getMaxLevels() const
{
    std::vector<float> levels(std::size_t(numChannels), 0.0f);
    for (int c = 0; c < numChannels; ++c)
        levels[std::size_t(c)] = vo::calcMax(getReadChannelPtr(c), numSamples);
    return levels;
}

void ComplexSignal32::fromPolar(const Signal<float>& magnitudes, const Signal<float>& phases)
{
    if (phases.numChannels < magnitudes.numChannels || phases.numSamples < magnitudes.numSamples)
        throw std::invalid_argument("Phases do not cover the magnitudes");
    // Missing storage counts as a mismatch too, so afterwards this signal always has storage of
    // the magnitudes' shape.
    if (numChannels != magnitudes.numChannels || numSamples != magnitudes.numSamples || data == nullptr)
        *this = ComplexSignal32(magnitudes.numChannels, magnitudes.numSamples);
    // Only the magnitudes' shape is converted; any extra phase channels or samples are not read.
    for (int c = 0; c < numChannels; ++c)
        vo::convertPolarToCartesian(magnitudes.getReadChannelPtr(c), phases.getReadChannelPtr(c),
                                    getWriteChannelPtr(c), numSamples);
}

} // namespace vesk::audio

// Referenced by the engine library's link options so that the start-up above is always linked
// into whatever uses the engine.
extern "C" const int vesk_engine_startup_anchor = 0;
