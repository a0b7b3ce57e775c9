#pragma once

#include "bench/TestMaterial.h"

namespace korvel::bench
{

/** How many frames the engine cuts from a stream, and how many of them it repairs. */
struct FrameCensus
{
    long long frames = 0;
    long long repairedFrames = 0;
};

/** Counts the frames the short-time framework processes for material fed from a reset (the primed
    frames included) with the given frame length and hop, and how many of them hold a closed run of
    samples at or beyond +upperLevel or -lowerLevel in samples 1 .. N - 2: those are the frames the
    repair iterates on. */
FrameCensus countFrames(const Material& material, int frameLength, int hop, float upperLevel,
                        float lowerLevel);

/** Iterations of the repair for a quality factor: 4 to 68, always even. */
int iterationsForQuality(float quality);

/** Real transforms per channel of one frame: the framework's forward and inverse, and for a
    repaired frame the spectrum of the threshold envelope plus an inverse and a forward per
    iteration. */
struct TransformCount
{
    long long forward = 0;
    long long inverse = 0;
};

TransformCount transformsPerChannel(const FrameCensus& census, int iterations);

} // namespace korvel::bench
