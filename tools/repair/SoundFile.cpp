#include "tools/repair/SoundFile.h"

#include "tools/repair/OutputPath.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel::tool
{
namespace
{
// The temporary file being written, for the signal handler: a fixed buffer, since a handler may
// not allocate or lock.
char interruptedPath[4096];
volatile std::sig_atomic_t hasInterruptedPath = 0;

void rememberTemporaryFile(const std::string& path)
{
    hasInterruptedPath = 0;
    if (path.size() < sizeof(interruptedPath))
    {
        std::memcpy(interruptedPath, path.c_str(), path.size() + 1);
        hasInterruptedPath = 1;
    }
}

extern "C" void removeTemporaryFileAndExit(int signalNumber)
{
    if (hasInterruptedPath)
        unlink(interruptedPath);
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}
} // namespace

void removePartialOutputOnInterrupt()
{
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        std::signal(s, removeTemporaryFileAndExit);
}

SoundFileReader::~SoundFileReader()
{
    if (handle != nullptr)
        sf_close(handle);
}

bool SoundFileReader::open(const std::string& path, std::string& error)
{
    fileInfo = SF_INFO{};
    handle = sf_open(path.c_str(), SFM_READ, &fileInfo);
    if (handle == nullptr)
    {
        error = "cannot read \"" + path + "\": " + sf_strerror(nullptr);
        return false;
    }
    return true;
}

int64_t SoundFileReader::read(std::vector<float>& buffer, int64_t maxFrames)
{
    buffer.resize((size_t)(maxFrames * std::max(fileInfo.channels, 1)));
    return (int64_t)sf_readf_float(handle, buffer.data(), (sf_count_t)maxFrames);
}

bool SoundFileReader::rewind()
{
    return sf_seek(handle, 0, SEEK_SET) == 0;
}

SoundFileWriter::~SoundFileWriter()
{
    abandon();
}

bool SoundFileWriter::open(const std::string& path, int format, int numChannels, int sampleRate,
                           std::string& error)
{
    SF_INFO info{};
    info.format = format;
    info.channels = numChannels;
    info.samplerate = sampleRate;
    if (!sf_format_check(&info))
    {
        error = "the output format cannot hold " + std::to_string(numChannels) + " channels at " +
                std::to_string(sampleRate) + " Hz in this sample encoding";
        return false;
    }

    // Through a symbolic link the file it points to is written, and the link stays. The temporary
    // file lives in that file's folder so that the final rename stays on one file system and is
    // atomic.
    // An interruption between creating the file and remembering its name would leave it behind:
    // hold the termination signals back until the handler knows what to remove.
    const std::string destination = fileBehindLinks(path);
    std::string pattern = destination + ".partial-XXXXXX";
    sigset_t terminationSignals, previousMask;
    sigemptyset(&terminationSignals);
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&terminationSignals, s);
    pthread_sigmask(SIG_BLOCK, &terminationSignals, &previousMask);
    const int fd = mkstemp(pattern.data());
    if (fd >= 0)
        rememberTemporaryFile(pattern);
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    if (fd < 0)
    {
        error = "cannot create a file beside \"" + path + "\"";
        return false;
    }
    // mkstemp makes the file private; the finished file gets the permissions a new file would.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    tempPath = pattern;
    finalPath = destination;
    handle = sf_open_fd(fd, SFM_WRITE, &info, SF_TRUE);
    if (handle == nullptr)
    {
        error = "cannot write \"" + path + "\": " + sf_strerror(nullptr);
        close(fd);
        abandon();
        return false;
    }
    // Integer encodings would otherwise wrap samples beyond full scale around.
    sf_command(handle, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    return true;
}

bool SoundFileWriter::write(const float* interleaved, int64_t frames, std::string& error)
{
    if (frames <= 0)
        return true;
    if (sf_writef_float(handle, interleaved, (sf_count_t)frames) != (sf_count_t)frames)
    {
        error = "cannot write \"" + finalPath + "\": " + sf_strerror(handle);
        return false;
    }
    return true;
}

bool SoundFileWriter::commit(std::string& error)
{
    const bool closed = sf_close(handle) == 0;
    handle = nullptr;
    if (!closed || std::rename(tempPath.c_str(), finalPath.c_str()) != 0)
    {
        error = "cannot complete \"" + finalPath + "\"";
        abandon();
        return false;
    }
    hasInterruptedPath = 0;
    tempPath.clear();
    return true;
}

void SoundFileWriter::abandon()
{
    if (handle != nullptr)
        sf_close(handle);
    handle = nullptr;
    hasInterruptedPath = 0;
    if (!tempPath.empty())
        std::remove(tempPath.c_str());
    tempPath.clear();
}

int containerForPath(const std::string& path)
{
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return 0;
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return (char)std::tolower(c); });
    if (extension == "wav")
        return SF_FORMAT_WAV;
    if (extension == "flac")
        return SF_FORMAT_FLAC;
    if (extension == "aif" || extension == "aiff")
        return SF_FORMAT_AIFF;
    if (extension == "caf")
        return SF_FORMAT_CAF;
    if (extension == "ogg")
        return SF_FORMAT_OGG;
    return 0;
}

namespace
{
std::string formatName(int format)
{
    SF_FORMAT_INFO info{};
    info.format = format;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof(info)) == 0 && info.name != nullptr)
        return info.name;
    return "unknown";
}
} // namespace

std::string containerName(int majorFormat)
{
    return formatName(majorFormat & SF_FORMAT_TYPEMASK);
}

std::string encodingName(int format)
{
    return formatName(format & SF_FORMAT_SUBMASK);
}

} // namespace korvel::tool
