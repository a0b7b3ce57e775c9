#pragma once

#include "bench/FrameCensus.h"
#include "bench/TestMaterial.h"

namespace korvel::bench
{

/** One point of the matrix: a stream of material through a freshly prepared engine. */
struct CaseSettings
{
    int numChannels = 2;
    double sampleRate = 48000.0;
    float quality = 50.0f;
    MaterialKind material = MaterialKind::clipped;
    double seconds = 5.0;
    int hostBlockSize = 512;
    int repeats = 3; // timings are the fastest of this many runs, which tames a busy machine
};

struct CaseResult
{
    double audioSeconds = 0.0;
    double engineSeconds = 0.0; // CPU time of the engine's block calls
    double floorSeconds = 0.0;  // CPU time of the engine's number of transforms alone
    FrameCensus census;
    TransformCount transforms; // per channel
    double allocationsPerFrame = 0.0;
    // In the host blocks after the engine's first output in a run (the blocks before it make the
    // level histograms that the reset before the run emptied).
    double allocationsPerBlock = 0.0;

    double realTimeFactor() const { return engineSeconds > 0.0 ? audioSeconds / engineSeconds : 0.0; }
    double floorRatio() const { return floorSeconds > 0.0 ? engineSeconds / floorSeconds : 0.0; }
};

/** Streams the material through the engine in host-sized blocks (after a warm-up and a reset, so
    that preparation is not timed), then runs the same number of forward and inverse real transforms
    of the frame length back to back on the engine's transform. Each is timed settings.repeats
    times, starting from a reset, and the fastest run counts. */
CaseResult runCase(const CaseSettings& settings);

/** Memory over a long stream: the figures after a warm-up and at the end. */
struct StreamMemory
{
    double audioSeconds = 0.0;
    std::size_t heapBeforeEngine = 0; // with the material made, before the engine exists
    std::size_t heapAfterWarmUp = 0;
    std::size_t heapAtEnd = 0;
    std::size_t residentAfterWarmUp = 0;
    std::size_t residentAtEnd = 0;
};

/** Streams seconds of audio of these settings (the material repeated) through one engine. */
StreamMemory runLongStream(const CaseSettings& settings, double seconds);

} // namespace korvel::bench
