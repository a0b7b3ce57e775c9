#pragma once

#include <cstdint>

namespace vesk::audio
{

/** One run of clipped samples in an analysis frame. A region always has an unclipped or
    examined frame sample on each side: 1 <= firstSample <= lastSample <= N - 3. */
struct ClipRegion
{
    int32_t channel = 0;
    int32_t firstSample = 0;
    int32_t lastSample = 0; // inclusive

    bool operator==(const ClipRegion& other) const
    {
        return channel == other.channel && firstSample == other.firstSample && lastSample == other.lastSample;
    }
};

} // namespace vesk::audio
