// Speed and memory of the clip-repair engine on one core. See benchHelpText for what is measured.

#include "bench/BenchOptions.h"
#include "bench/EngineCase.h"
#include "bench/FormatChange.h"
#include "bench/MemoryProbe.h"
#include "tests/support/UniqueTemporaryFolder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using namespace korvel::bench;

// Bytes to mebibytes for the printed figures, kept as a double so that fractions show: 1572864
// bytes give 1.5.
double mebibytes(std::size_t bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

// Prints one row per matrix point in the columns of the two header lines that run prints. It
// flushes at once, so each row appears as soon as its case finishes rather than when the buffer
// fills.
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
    // Growth is taken in double, so a heap that shrank over the stream shows as a negative figure
    // instead of an unsigned difference wrapping to a huge one.
    const double heapGrowth = double(memory.heapAtEnd) - double(memory.heapAfterWarmUp);
    const double residentGrowth = double(memory.residentAtEnd) - double(memory.residentAfterWarmUp);
    std::printf("\nLong stream: %d channels, %.0f Hz, quality %.0f, %s, %.0f s of audio\n", point.numChannels,
                point.sampleRate, double(point.quality), materialName(point.material), memory.audioSeconds);
    // The engine's own share is the heap after warm-up less the heap before the engine existed;
    // the min keeps this at zero instead of wrapping when the heap shrank meanwhile.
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

/** The sample rates of the points, each once, in their order. */
std::vector<double> sampleRatesOf(const std::vector<MatrixPoint>& points)
{
    std::vector<double> rates;
    for (const MatrixPoint& point : points)
        if (std::find(rates.begin(), rates.end(), point.sampleRate) == rates.end())
            rates.push_back(point.sampleRate);
    return rates;
}

// For each distinct sample rate of the matrix, times the first format change of fresh two-channel
// processes, without and with wisdom, and prints one row. It flushes each row so that slow rows
// show as they finish.
void printFormatChanges(const BenchOptions& options)
{
    constexpr int channels = 2;
    std::printf("First format change of a new process (%d channels; fastest of %d fresh processes each):\n",
                channels, options.repeats);
    std::printf("%7s  %23s  %23s\n", "rate", "without wisdom", "with wisdom");
    std::printf("%7s  %11s %11s  %11s %11s\n", "Hz", "cpu s", "wall s", "cpu s", "wall s");
    for (double rate : sampleRatesOf(matrixPoints(options)))
    {
        const FormatChangeTimes times = timeFirstFormatChange(channels, rate, options.repeats);
        std::printf("%7.0f  %11.4f %11.4f  %11.4f %11.4f\n", rate, times.cpuWithoutWisdom,
                    times.wallWithoutWisdom, times.cpuWithWisdom, times.wallWithWisdom);
        std::fflush(stdout);
    }
    std::printf("\n");
}

int run(const BenchOptions& options)
{
    // The run keeps its FFT measurements to itself: the user's cache is neither read, so the cases
    // measure their plans as a first run would, nor written.
    const UniqueTemporaryFolder cache("korvel-bench");
    // The final 1 overwrites any value already set. A failure throws, which main reports and turns
    // into exit code 1.
    if (setenv("XDG_CACHE_HOME", cache.path().c_str(), 1) != 0)
        throw std::runtime_error("cannot set XDG_CACHE_HOME");

    // First, while this process has planned nothing: its children should start as new processes do.
    printFormatChanges(options);

    std::printf("%3s %7s %5s  %-7s  %6s %8s %9s %8s %7s %15s %7s %7s\n", "ch", "rate", "qual", "input",
                "audio", "cpu s", "x realtime", "floor s", "floor x", "repaired/frames", "allocs/",
                "allocs/");
    std::printf("%3s %7s %5s  %-7s  %6s %8s %9s %8s %7s %15s %7s %7s\n", "", "Hz", "%", "", "s", "", "", "",
                "", "", "frame", "block");
    // Every point shares the seconds and repeats from the options; the other settings come from
    // the point itself.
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

    // Runs only when a positive stream length is given. The point only labels the printout, since
    // runLongStream gets settings whose channels, rate, quality and material stay at the
    // CaseSettings defaults.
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

// Returns 2 with the error and the help text on stderr for bad options, 0 after printing help, and
// 1 when run throws; otherwise it returns run's result. The program name is left out of the parsed
// arguments.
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
