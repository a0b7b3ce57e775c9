/*
 * Computes a real FFT per channel while holding at most one FftPlan, sized for the last frame
 * length met. Each transform derives the frame length from its input (forward: numSamples;
 * inverse: 2 * bins - 2) and calls prepareFor. prepareFor rebuilds the plan through allocate only
 * when that length differs, so a steady length reuses one plan. The transform then hands each
 * channel's read and write pointers to the plan. The returning overloads size a new output and
 * delegate to the in-place ones.
 */
#include "engine/Signals/FourierTransform.h"

#include "engine/Signals/FftPlan.h"
#include "engine/Signals/MathEx.h"

#include <algorithm>
#include <stdexcept>

namespace vesk::audio
{

FourierTransform::FourierTransform() noexcept = default;

FourierTransform::~FourierTransform() = default;

void FourierTransform::allocate(int sizeToUse, bool real)
{
    // Clearing comes first, so a refused request (real false, size below 1) or a throwing FftPlan
    // constructor leaves nothing prepared and getSize returning 0.
    plan.reset();
    size = 0;
    order = 0;
    if (!real || sizeToUse < 1)
        return;
    plan = std::make_unique<FftPlan>(sizeToUse);
    size = sizeToUse;
    // MathEx::log2 floors: 1024 gives 10, and a length such as 1000 gives 9.
    order = MathEx::log2(sizeToUse);
}

void FourierTransform::prepareFor(int frameLength)
{
    // A null plan covers both the first call and an earlier allocate that prepared nothing.
    if (plan == nullptr || size != frameLength)
        allocate(frameLength, true);
}

void FourierTransform::forwardReal(const Signal32& input, ComplexSignal32& output)
{
    const int frameLength = input.numSamples;
    const int numBins = frameLength / 2 + 1;
    const int numChannels = std::min(input.numChannels, output.numChannels);
    if (numChannels < 1)
        return;
    if (output.numSamples < numBins)
        throw std::invalid_argument("FourierTransform: the spectrum has too few bins for the frame");
    // Reached only for 0 samples, where numBins is 1 and already checked, so bin 0 exists to be
    // written.
    if (frameLength < 1)
    {
        // The transform of no samples is 0.
        for (int c = 0; c < numChannels; ++c)
            output.getWriteChannelPtr(c)[0] = 0.0f;
        return;
    }
    prepareFor(frameLength);
    for (int c = 0; c < numChannels; ++c)
        plan->forward(input.getReadChannelPtr(c), output.getWriteChannelPtr(c));
}

ComplexSignal32 FourierTransform::forwardReal(const Signal32& input)
{
    ComplexSignal32 output(input.numChannels, input.numSamples / 2 + 1);
    forwardReal(input, output);
    return output;
}

void FourierTransform::inverseReal(const ComplexSignal32& input, Signal32& output)
{
    // For example, 513 bins give 1024 samples, while a single bin gives 0 and returns below
    // without touching output.
    const int frameLength = 2 * input.numSamples - 2;
    const int numChannels = std::min(input.numChannels, output.numChannels);
    if (numChannels < 1 || frameLength < 1)
        return;
    if (output.numSamples < frameLength)
        throw std::invalid_argument("FourierTransform: the signal has too few samples for the spectrum");
    prepareFor(frameLength);
    for (int c = 0; c < numChannels; ++c)
        plan->inverse(input.getReadChannelPtr(c), output.getWriteChannelPtr(c));
}

Signal32 FourierTransform::inverseReal(const ComplexSignal32& input)
{
    Signal32 output(input.numChannels, std::max(0, 2 * input.numSamples - 2));
    inverseReal(input, output);
    return output;
}

} // namespace vesk::audio
