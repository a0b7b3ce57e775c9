#pragma once

#include <optional>
#include <string>
#include <vector>

namespace korvel::tool
{

/** Everything the command line of korvel-repair sets. Engine values are in the engine's units. */
struct RepairOptions
{
    std::string inputPath;
    std::string outputPath;
    float upperThresholdDb = -6.0f;
    float lowerThresholdDb = -6.0f;
    bool linkThresholds = true;
    float inputGainDb = 0.0f;
    float outputGainDb = 0.0f;
    float quality = 50.0f;
    bool bypass = false;
    bool detectThresholds = false;
    bool keepFormat = false;
    bool quiet = false;
};

struct ParsedCommandLine
{
    RepairOptions options;
    bool showHelp = false;
    std::string error; // set when the command line is unusable
};

/** Reads the arguments after the program name. Never throws. */
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

/** The text of --help. */
std::string helpText();

} // namespace korvel::tool
