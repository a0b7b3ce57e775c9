#pragma once

#include <sndfile.h>

#include <cstdint>
#include <string>
#include <vector>

namespace korvel::tool
{

/* Thin owners of libsndfile handles. Every failure comes back as a message, never as an
   exception, so the driver can answer bad input with a clear text and a non-zero exit. */

/** An audio file opened for reading. */
class SoundFileReader
{
public:
    SoundFileReader() = default;
    ~SoundFileReader();
    SoundFileReader(const SoundFileReader&) = delete;
    SoundFileReader& operator=(const SoundFileReader&) = delete;

    /** Opens path; on failure returns false and sets error. */
    bool open(const std::string& path, std::string& error);

    const SF_INFO& info() const { return fileInfo; }
    int numChannels() const { return fileInfo.channels; }
    int64_t numFrames() const { return (int64_t)fileInfo.frames; }
    double sampleRate() const { return (double)fileInfo.samplerate; }

    /** Reads up to maxFrames interleaved frames into buffer; returns the frames read (0 at the end). */
    int64_t read(std::vector<float>& buffer, int64_t maxFrames);

    /** Back to the first frame; false when the file cannot seek. */
    bool rewind();

private:
    SNDFILE* handle = nullptr;
    SF_INFO fileInfo{};
};

/** An audio file written under a temporary name beside its destination and renamed into place by
    commit(): a run that fails or is interrupted never leaves a file that looks complete. When the
    path is a symbolic link, the destination is the file it points to, and the link stays. */
class SoundFileWriter
{
public:
    SoundFileWriter() = default;
    /** Removes the temporary file unless commit() succeeded. */
    ~SoundFileWriter();
    SoundFileWriter(const SoundFileWriter&) = delete;
    SoundFileWriter& operator=(const SoundFileWriter&) = delete;

    /** format: libsndfile major format | subtype. Integer encodings clip instead of wrapping. */
    bool open(const std::string& path, int format, int numChannels, int sampleRate, std::string& error);

    /** Writes frames interleaved frames; false on a write error (message in error). */
    bool write(const float* interleaved, int64_t frames, std::string& error);

    /** Closes the file and renames it to its destination. */
    bool commit(std::string& error);

    /** Closes and deletes the temporary file. */
    void abandon();

    const std::string& temporaryPath() const { return tempPath; }

private:
    SNDFILE* handle = nullptr;
    std::string finalPath;
    std::string tempPath;
};

/** Installs handlers for SIGINT, SIGTERM and SIGHUP that delete the temporary file of the writer
    being written before the program ends, so an interrupted run leaves nothing behind. */
void removePartialOutputOnInterrupt();

/** The libsndfile container for a file name's extension (wav, flac, aif, aiff, caf, ogg), or 0. */
int containerForPath(const std::string& path);

/** Human-readable name of a libsndfile major format ("WAV", "FLAC", ...). */
std::string containerName(int majorFormat);

/** Human-readable name of a libsndfile sample encoding ("32 bit float", "Signed 16 bit PCM", ...). */
std::string encodingName(int format);

} // namespace korvel::tool
