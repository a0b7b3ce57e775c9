#pragma once

#include "bench/TestMaterial.h"

#include <string>
#include <vector>

namespace korvel::bench
{

/** What one run of the benchmark measures. */
struct BenchOptions
{
    std::vector<int> channelCounts;
    std::vector<double> sampleRates;
    std::vector<float> qualities;
    std::vector<MaterialKind> materials;
    double seconds = 5.0;        // audio per case
    double streamSeconds = 60.0; // audio of the memory check; 0 skips it
    int repeats = 3;             // runs per timing; the fastest counts
    bool showHelp = false;
    std::string error; // set when the command line is unusable
};

/** One configuration to measure. */
struct MatrixPoint
{
    int numChannels;
    double sampleRate;
    float quality;
    MaterialKind material;
};

/** Reads the arguments after the program name. Never throws. */
BenchOptions parseBenchOptions(const std::vector<std::string>& arguments);

/** The points to measure: the chosen lists crossed, or, when none was chosen, the default matrix:
    stereo at 48 kHz at every quality on clipped and clean material, plus mono at 44.1 kHz and
    eight channels at 96 kHz at the default quality on clipped material, and stereo at 48 kHz at the
    default quality on dense material. */
std::vector<MatrixPoint> matrixPoints(const BenchOptions& options);

std::string benchHelpText();

} // namespace korvel::bench
