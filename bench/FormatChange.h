#pragma once

namespace korvel::bench
{

/** Time of the first format change in a new process, which plans the engine's transform. */
struct FormatChangeTimes
{
    double sampleRate = 0.0;
    // Fastest of the runs; CPU time of the planning thread and wall-clock time.
    double cpuWithoutWisdom = 0.0;
    double wallWithoutWisdom = 0.0;
    double cpuWithWisdom = 0.0;
    double wallWithWisdom = 0.0;
};

/** Times a fresh engine's first setFormat, repeats times, each in a new child process forked for
    the purpose, which first forgets any FFT measurements it inherited. A pair of runs shares a
    fresh temporary folder as its user cache: the first run finds it empty and measures (and saves
    what it measured), the second finds the saved wisdom. The user's own cache is never touched.
    Throws std::runtime_error when a child cannot be started or reports nothing. */
FormatChangeTimes timeFirstFormatChange(int numChannels, double sampleRate, int repeats);

} // namespace korvel::bench
