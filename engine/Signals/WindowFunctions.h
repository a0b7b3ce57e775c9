#pragma once

#include "engine/Signals/Signal.h"

namespace vesk::audio
{

/** Analysis and synthesis windows as multichannel signals, every channel equal. Computed in double
    precision and rounded to float once. Allocate; reentrant. */
class WindowFunctions
{
public:
    /** The half-sample-shifted periodic Hann window sin^2(pi (i + 0.5) / length): symmetric,
        never exactly 0 at its ends; w[i] + w[i + length/2] = 1 for even lengths. A count of
        channels below 1 gives a signal with no channels; a length below 1 one with no samples. */
    static Signal32 generateHanningWindow(int numChannels, int length);

    /** The square root of generateHanningWindow, sample by sample. */
    static Signal32 generateSqrtHanningWindow(int numChannels, int length);
};

} // namespace vesk::audio
