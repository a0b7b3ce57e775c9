#pragma once

#include "tools/repair/RepairOptions.h"

#include <cstdint>
#include <functional>
#include <string>

namespace korvel::tool
{

/** What a repair run did, or why it could not. */
struct RepairOutcome
{
    bool succeeded = false;
    std::string error;             // set when not succeeded
    float upperThresholdDb = 0.0f; // thresholds the repair used (detected ones with --detect)
    float lowerThresholdDb = 0.0f;
    int numChannels = 0;
    double sampleRate = 0.0;
    int64_t numFrames = 0;
    int64_t nonFiniteSamples = 0; // NaN or infinite input samples, read as silence
};

/** Stage name ("detecting", "repairing") and the fraction of the file done. */
using ProgressCallback = std::function<void(const std::string& stage, double fraction)>;

/** Sample rates the driver accepts, in Hz. */
constexpr double lowestSampleRate = 8000.0;
constexpr double highestSampleRate = 384000.0;
constexpr int mostChannels = 8;

/** Repairs options.inputPath into options.outputPath with the engine. The output has the input's
    length and is sample-aligned with it: the engine's latency is flushed out with silence at the
    end, not left at the start. Input samples that are NaN or infinite are read as silence, as the
    plug-in does with such host samples. The output file appears only when complete. Never throws. */
RepairOutcome runRepair(const RepairOptions& options, const ProgressCallback& progress);

} // namespace korvel::tool
