#pragma once

namespace vesk::audio
{

/** Start-up of the numerical back end, run once when the module loads: switches flush-to-zero and
    denormals-are-zero on for the loading thread, so results that would be denormal become zero
    and denormal inputs read as zero. These are per-thread settings: the audio path switches them on
    again around every block it processes. Never raises. The destructor reverts nothing. */
class DspCore
{
public:
    DspCore() noexcept;
};

/** The one instance, constructed by the engine's static initialisation. */
extern DspCore globalDspCore;

/** Switches flush-to-zero and denormals-are-zero on for the calling thread. */
void enableFlushToZeroAndDenormalsAreZero() noexcept;

/** True when the calling thread flushes denormal results to zero. */
bool isFlushToZeroEnabled() noexcept;

} // namespace vesk::audio
