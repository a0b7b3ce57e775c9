/*
 * Fills channel 0 with a half-sample-shifted Hann curve computed in double, passes it through a
 * shape function, rounds it to float once, then copies it to every other channel.
 */
#include "engine/Signals/WindowFunctions.h"

#include <cmath>

namespace vesk::audio
{
namespace
{

template <typename Shape> Signal32 generateWindow(int numChannels, int length, Shape shape)
{
    Signal32 window(numChannels, length);
    if (window.numChannels < 1 || window.numSamples < 1)
        return window;
    float* first = window.getWriteChannelPtr(0);
    // step is 2 pi / length; with length 4 the samples sit at phases pi/4, 3pi/4, 5pi/4 and 7pi/4,
    // giving Hann values of about 0.146, 0.854, 0.854 and 0.146.
    const double step = 6.283185307179586 / double(length);
    for (int i = 0; i < length; ++i)
        first[i] = float(shape(0.5 - std::cos((i + 0.5) * step) * 0.5));
    for (int c = 1; c < window.numChannels; ++c)
        vo::copy(window.getReadChannelPtr(0), window.getWriteChannelPtr(c), length);
    return window;
}

} // namespace

Signal32 WindowFunctions::generateHanningWindow(int numChannels, int length)
{
    return generateWindow(numChannels, length, [](double hann) { return hann; });
}

Signal32 WindowFunctions::generateSqrtHanningWindow(int numChannels, int length)
{
    return generateWindow(numChannels, length, [](double hann) { return std::sqrt(hann); });
}

} // namespace vesk::audio
