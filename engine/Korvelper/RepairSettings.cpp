#include "engine/Korvelper/RepairSettings.h"

#include <algorithm>
#include <cmath>

namespace vesk::audio
{

int repairIterationCount(float quality)
{
    if (!(quality >= 0.0f))
        quality = 0.0f;
    quality = std::min(quality, 100.0f);
    const int q = (int)(quality * 64.0f / 100.0f);
    return q % 2 == 0 ? q + 4 : q + 3;
}

int minimumExtendedRunLength(double sampleRate)
{
    // 0.2 ms, with the constant as the single-precision value the length was tuned with.
    const double samples = std::nearbyint(sampleRate * (double)0.2f / 1000.0);
    if (!(samples >= 3.0))
        return 3;
    return samples < 1.0e9 ? (int)samples : 1000000000;
}

} // namespace vesk::audio
