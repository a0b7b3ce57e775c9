// Speed and memory of the clip-repair engine on one core. See benchHelpText for what is measured.

#include "bench/BenchOptions.h"
#include "bench/EngineCase.h"
#include "bench/MemoryProbe.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace
{

using namespace korvel::bench;

double mebibytes(std::size_t bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

void printCase(const MatrixPoint& point, const CaseResult& result)
{
    std::printf("%3d %7.0f %5.0f  %-7s  %6.1f %8.3f %9.1f %8.3f %7.2f %7lld/%-7lld %7.1f %7.2f\n",
                point.numChannels, point.sampleRate, double(point.quality), materialName(point.material),
                result.audioSeconds, result.engineSeconds, result.realTimeFactor(), result.floorSeconds,
                result.floorRatio(), result.census.repairedFrames, result.census.frames,
                result.allocationsPerFrame, result.allocationsPerBlock);
    std::fflush(stdout);
}

void printStreamMemory(const MatrixPoint& point, const StreamMemory& memory)
{
    const double heapGrowth = double(memory.heapAtEnd) - double(memory.heapAfterWarmUp);
    const double residentGrowth = double(memory.residentAtEnd) - double(memory.residentAfterWarmUp);
    std::printf("\nLong stream: %d channels, %.0f Hz, quality %.0f, %s, %.0f s of audio\n", point.numChannels,
                point.sampleRate, double(point.quality), materialName(point.material), memory.audioSeconds);
    std::printf(
        "  engine heap:  %.2f MiB (its work signals, plans and queues after warm-up)\n",
        mebibytes(memory.heapAfterWarmUp - std::min(memory.heapAfterWarmUp, memory.heapBeforeEngine)));
    std::printf("  heap in use:  %.2f MiB after warm-up, %.2f MiB at the end (%+.1f KiB)\n",
                mebibytes(memory.heapAfterWarmUp), mebibytes(memory.heapAtEnd), heapGrowth / 1024.0);
    std::printf("  resident:     %.2f MiB after warm-up, %.2f MiB at the end (%+.1f KiB)\n",
                mebibytes(memory.residentAfterWarmUp), mebibytes(memory.residentAtEnd),
                residentGrowth / 1024.0);
    // Heap figures are exact; anything beyond a few pages of bookkeeping would be a leak.
    std::printf("  memory %s over the stream\n", heapGrowth <= 64.0 * 1024.0 ? "does not grow" : "GROWS");
}

int run(const BenchOptions& options)
{
    std::printf("%3s %7s %5s  %-7s  %6s %8s %9s %8s %7s %15s %7s %7s\n", "ch", "rate", "qual", "input",
                "audio", "cpu s", "x realtime", "floor s", "floor x", "repaired/frames", "allocs/",
                "allocs/");
    std::printf("%3s %7s %5s  %-7s  %6s %8s %9s %8s %7s %15s %7s %7s\n", "", "Hz", "%", "", "s", "", "", "",
                "", "", "frame", "block");
    for (const MatrixPoint& point : matrixPoints(options))
    {
        CaseSettings settings;
        settings.numChannels = point.numChannels;
        settings.sampleRate = point.sampleRate;
        settings.quality = point.quality;
        settings.material = point.material;
        settings.seconds = options.seconds;
        settings.repeats = options.repeats;
        printCase(point, runCase(settings));
    }

    if (options.streamSeconds > 0.0)
    {
        const MatrixPoint point{2, 48000.0, 50.0f, MaterialKind::clipped};
        CaseSettings settings;
        settings.seconds = 5.0;
        printStreamMemory(point, runLongStream(settings, options.streamSeconds));
    }
    std::printf("\nPeak resident memory of the whole run: %.2f MiB\n", mebibytes(peakResidentBytes()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const BenchOptions options = parseBenchOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.error.empty())
    {
        std::fprintf(stderr, "%s\n\n%s", options.error.c_str(), benchHelpText().c_str());
        return 2;
    }
    if (options.showHelp)
    {
        std::printf("%s", benchHelpText().c_str());
        return 0;
    }
    try
    {
        return run(options);
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "korvel-bench: %s\n", error.what());
        return 1;
    }
}
