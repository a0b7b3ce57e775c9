// korvel-make-clipped: writes a band-limited test signal and a hard-clipped copy of it, so that the
// repair can be demonstrated and measured without recorded audio.

#include "tools/repair/SoundFile.h"
#include "tools/repair/TestSignal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
const char* usage = R"(Usage: korvel-make-clipped [options] CLIPPED.wav [ORIGINAL.wav]
       korvel-make-clipped --measure ORIGINAL FILE...

Writes a band-limited test signal (a sum of sinusoids between 110 and 2500 Hz under a slow swell,
peak at full scale) hard-clipped at the clip level to CLIPPED, and the unclipped signal to ORIGINAL
when given. Both are 32-bit float WAV. With --measure, prints the signal-to-distortion ratio of
each FILE against ORIGINAL instead (same channel count and length).

Options:
  --seconds S     length (default 10)
  --rate HZ       sample rate (default 44100)
  --channels N    1 to 8 (default 2)
  --clip-db DB    clip level in dBFS, below 0 (default -3)
  --seed N        random seed of the partials (default 1)
)";

// On an open failure this prints the error and returns an empty vector, leaving channels
// unchanged. measure also treats a file with no frames as a failure, because its vector is empty
// too.
std::vector<float> readFile(const std::string& path, int& channels)
{
    korvel::tool::SoundFileReader reader;
    std::string error;
    if (!reader.open(path, error))
    {
        std::fprintf(stderr, "korvel-make-clipped: %s\n", error.c_str());
        return {};
    }
    channels = reader.numChannels();
    std::vector<float> samples;
    reader.read(samples, reader.numFrames());
    return samples;
}

// paths[0] is ORIGINAL and count includes it. It stops with status 1 at the first unreadable or
// mismatched FILE, after printing the ratios of the files before it.
int measure(int count, char** paths)
{
    int channels = 0;
    const std::vector<float> original = readFile(paths[0], channels);
    if (original.empty())
        return 1;
    for (int i = 1; i < count; ++i)
    {
        int fileChannels = 0;
        const std::vector<float> file = readFile(paths[i], fileChannels);
        // Equal interleaved sizes and equal channel counts together mean equal frame counts.
        if (file.size() != original.size() || fileChannels != channels)
        {
            std::fprintf(stderr, "korvel-make-clipped: %s does not match %s in shape\n", paths[i], paths[0]);
            return 1;
        }
        std::printf("%s: signal-to-distortion %.1f dB\n", paths[i],
                    korvel::tool::signalToDistortionDb(original, file));
    }
    return 0;
}

// The frame count is samples.size() / channels. The || chain stops at the first failing step, so
// error holds that step's message. The file counts as written only after commit succeeds.
bool writeFile(const std::string& path, const std::vector<float>& samples, int channels, int rate)
{
    korvel::tool::SoundFileWriter writer;
    std::string error;
    if (!writer.open(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, channels, rate, error) ||
        !writer.write(samples.data(), (int64_t)samples.size() / channels, error) || !writer.commit(error))
    {
        std::fprintf(stderr, "korvel-make-clipped: %s\n", error.c_str());
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    korvel::tool::TestSignalSettings settings;
    double seconds = 10.0, clipDb = -3.0;
    std::string clippedPath, originalPath;
    // --measure is recognised only as the first argument with at least two paths after it.
    // "--measure ORIGINAL" alone reaches the loop and is rejected there as an unexpected argument.
    if (argc >= 4 && std::string(argv[1]) == "--measure")
        return measure(argc - 2, argv + 2);
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        // An option given without a following value falls through to the final else and is
        // rejected.
        const bool hasValue = i + 1 < argc;
        if (a == "-h" || a == "--help")
        {
            std::fputs(usage, stdout);
            return 0;
        }
        else if (a == "--seconds" && hasValue)
            seconds = std::atof(argv[++i]);
        else if (a == "--rate" && hasValue)
            settings.sampleRate = std::atof(argv[++i]);
        else if (a == "--channels" && hasValue)
            settings.numChannels = std::atoi(argv[++i]);
        else if (a == "--clip-db" && hasValue)
            clipDb = std::atof(argv[++i]);
        else if (a == "--seed" && hasValue)
            settings.seed = (uint32_t)std::strtoul(argv[++i], nullptr, 10);
        else if (!a.empty() && a[0] != '-' && clippedPath.empty())
            clippedPath = a;
        else if (!a.empty() && a[0] != '-' && originalPath.empty())
            originalPath = a;
        else
        {
            std::fprintf(stderr, "korvel-make-clipped: unexpected argument \"%s\"\n\n%s", a.c_str(), usage);
            return 2;
        }
    }
    // Writing each test as !(in range) also rejects a NaN that atof can return for "nan".
    if (clippedPath.empty() || !(seconds > 0.0 && seconds <= 3600.0) || settings.numChannels < 1 ||
        settings.numChannels > 8 || !(settings.sampleRate >= 8000.0 && settings.sampleRate <= 384000.0) ||
        !(clipDb < 0.0 && clipDb > -48.0))
    {
        std::fprintf(stderr, "korvel-make-clipped: bad arguments\n\n%s", usage);
        return 2;
    }

    // Truncated to whole frames: 10 s at 44100 Hz gives 441000.
    settings.numFrames = (int64_t)(seconds * settings.sampleRate);
    // Caps the highest partial at 0.4 of the rate, which keeps it below Nyquist. At 8000 Hz the
    // cap is 3200 Hz.
    settings.highestHz = std::min(settings.highestHz, settings.sampleRate * 0.4);
    const std::vector<float> original = korvel::tool::makeBandLimitedSignal(settings);
    // Converts dBFS to a linear amplitude: -3 dB gives 10^(-0.15), about 0.708.
    const float level = (float)std::pow(10.0, clipDb / 20.0);
    const std::vector<float> clipped = korvel::tool::hardClip(original, level);
    const int rate = (int)settings.sampleRate;
    if (!writeFile(clippedPath, clipped, settings.numChannels, rate))
        return 1;
    // CLIPPED is written first, so it stays on disk even if writing ORIGINAL then fails.
    if (!originalPath.empty() && !writeFile(originalPath, original, settings.numChannels, rate))
        return 1;
    std::printf("clipped at %.1f dBFS: signal-to-distortion %.1f dB\n", clipDb,
                korvel::tool::signalToDistortionDb(original, clipped));
    return 0;
}
