#pragma once

// Running the command-line programs and reading and writing their files, for the driver tests.

#include "tests/support/ProgramRun.h"
#include "tests/support/UniqueTemporaryFolder.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace driver_test
{
struct Audio
{
    int channels = 0;
    int sampleRate = 0;
    int format = 0;
    std::vector<float> samples; // interleaved
    long long frames() const { return channels > 0 ? (long long)samples.size() / channels : 0; }
};

inline bool writeAudio(const std::string& path, const Audio& audio,
                       int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT)
{
    SF_INFO info{};
    info.channels = audio.channels;
    info.samplerate = audio.sampleRate;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        return false;
    const bool ok = sf_writef_float(file, audio.samples.data(), audio.frames()) == audio.frames();
    return sf_close(file) == 0 && ok;
}

inline Audio readAudio(const std::string& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    Audio audio;
    if (file == nullptr)
        return audio;
    audio.channels = info.channels;
    audio.sampleRate = info.samplerate;
    audio.format = info.format;
    audio.samples.resize((size_t)(info.frames * info.channels));
    audio.samples.resize((size_t)(sf_readf_float(file, audio.samples.data(), info.frames) * info.channels));
    sf_close(file);
    return audio;
}

using ::ProgramRun;
using ::readText;
using ::runProgram;

// Starts program with arguments in a child process whose output goes nowhere, and returns at
// once: the child's id (for waitpid or kill), or -1 when it could not be started.
inline pid_t startProgramQuietly(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0)
    {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return child;
}
} // namespace driver_test
