/*
 * Times an engine's first format change in freshly forked child processes, with and without saved
 * FFT wisdom. timeFirstFormatChange makes a new cache folder for each run and calls
 * timeInNewProcess twice on it. Each call forks a child, which points its cache at the folder,
 * forgets inherited wisdom, times setFormat with timeFormatChange, and sends the Times back
 * through a pipe. The parent reads the result, reaps the child, and throws when nothing usable
 * came back.
 */
#include "bench/FormatChange.h"

#include "bench/CpuClock.h"
#include "engine/Korvelper/Korvelper.h"
#include "engine/Signals/FftPlan.h"
#include "tests/support/UniqueTemporaryFolder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace korvel::bench
{
namespace
{

struct Times
{
    // The value -1 marks a run that produced no time; the parent checks cpu for it.
    double cpu = -1.0;
    double wall = -1.0;
};

// In the child process.
Times timeFormatChange(int numChannels, double sampleRate)
{
    vesk::audio::Korvelper engine;
    vesk::audio::AudioFormat format;
    format.createDefaultChannelMapping(numChannels);
    format.sampleRate = sampleRate;
    // Only setFormat is timed; the engine is constructed before the clocks start.
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuSeconds();
    if (!engine.setFormat(format, format))
        return {};
    const double cpu = threadCpuSeconds() - cpuStart;
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
    return {cpu, wall.count()};
}

Times timeInNewProcess(const std::filesystem::path& cacheFolder, int numChannels, double sampleRate)
{
    int channel[2];
    if (pipe(channel) != 0)
        throw std::runtime_error("cannot make a pipe");
    const pid_t child = fork();
    if (child == 0)
    {
        close(channel[0]);
        Times times;
        // If the variable cannot be set, the child reports the -1 values and plans nothing.
        if (setenv("XDG_CACHE_HOME", cacheFolder.c_str(), 1) == 0)
        {
            vesk::audio::FftPlan::forgetWisdom();
            // An exception leaves times at -1, so the parent reports the failure.
            try
            {
                times = timeFormatChange(numChannels, sampleRate);
            }
            catch (...)
            {
            }
        }
        const bool sent = write(channel[1], &times, sizeof times) == ssize_t(sizeof times);
        // _exit ends the child without running exit handlers or static destructors on the state it
        // copied from the parent.
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    Times times;
    // A failed fork (child < 0) counts as nothing received.
    const bool received = child > 0 && read(channel[0], &times, sizeof times) == ssize_t(sizeof times);
    close(channel[0]);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    if (!received || times.cpu < 0.0)
        throw std::runtime_error("a format change could not be timed at " + std::to_string(sampleRate) +
                                 " Hz");
    return times;
}

} // namespace

FormatChangeTimes timeFirstFormatChange(int numChannels, double sampleRate, int repeats)
{
    FormatChangeTimes result;
    result.sampleRate = sampleRate;
    for (int run = 0; run < std::max(1, repeats); ++run)
    {
        const UniqueTemporaryFolder cache("korvel-bench");
        const Times without = timeInNewProcess(cache.path(), numChannels, sampleRate);
        const Times with = timeInNewProcess(cache.path(), numChannels, sampleRate);
        // Keeps the smallest value over the runs; the first run sets it.
        const auto fastest = [run](double& best, double value)
        { best = run == 0 ? value : std::min(best, value); };
        fastest(result.cpuWithoutWisdom, without.cpu);
        fastest(result.wallWithoutWisdom, without.wall);
        fastest(result.cpuWithWisdom, with.cpu);
        fastest(result.wallWithWisdom, with.wall);
    }
    return result;
}

} // namespace korvel::bench
