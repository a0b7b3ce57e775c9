#pragma once

#include <cstdint>

namespace vesk::audio
{

// Timing of an engine, as the plug-in reports it to the host.
struct ProcessingInfo
{
    // Kept for the layout of the record; always 0 and read by nobody.
    int32_t reserved = 0;
    // Delay of the engine's output behind its input. The host is told, and the plug-in puts this
    // many zero samples ahead of the engine's output.
    int32_t latencySamples = 0;
    // Reported to the host on top of latencySamples; the plug-in primes no samples for it.
    int32_t additionalLatencySamples = 0;
    // Kept for the layout of the record; always 1.0 and read by nobody.
    double reservedScale = 1.0;
};

} // namespace vesk::audio
