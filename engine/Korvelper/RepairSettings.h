#pragma once

namespace vesk::audio
{

/** Iterations of the spectral repair for a QualityFactor in percent: q = quality * 64 / 100
    truncated, then rounded up to an even count with 4 added, so 0 -> 4, 50 -> 36, 100 -> 68.
    Values outside 0..100 (and NaN) are taken as the nearest end of the range. */
int repairIterationCount(float quality);

/** The shortest region (last - first) that gets the peak extension: about 0.2 ms of audio and
    at least 3 (9 at 44.1 kHz, 10 at 48 kHz). */
int minimumExtendedRunLength(double sampleRate);

} // namespace vesk::audio
