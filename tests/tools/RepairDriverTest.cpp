/*
 * Runs the repair program as a child process on audio files written into a fresh temporary folder,
 * then reads its output back with libsndfile and compares it with the input. The fixture gives
 * each test its own folder, and its repair() helper passes that folder to runProgram along with
 * the arguments. The tests cover how much a clipped signal is restored, how the clip level is
 * detected, length and alignment, file formats, error messages and exit codes, refusing to
 * overwrite the input, writing through symbolic links, non-finite samples, and interrupted runs.
 */
#include "tests/support/UniqueTemporaryFolder.h"
#include "tests/tools/DriverTestSupport.h"
#include "tools/repair/TestSignal.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

using namespace driver_test;
namespace fs = std::filesystem;

namespace
{
class RepairDriver : public ::testing::Test
{
protected:
    std::string path(const std::string& name) const { return (folder / name).string(); }
    ProgramRun repair(std::vector<std::string> arguments) const
    {
        // KORVEL_REPAIR_PROGRAM is a preprocessor macro naming the program under test.
        return runProgram(KORVEL_REPAIR_PROGRAM, arguments, folder);
    }

    // This member must be declared before folder, which binds a reference to its path; in the
    // other order the reference would be taken from an object not yet built.
    UniqueTemporaryFolder temporary{"korvel-driver"};
    const fs::path& folder = temporary.path();
};

Audio testSignal(int channels, long long frames, int sampleRate, unsigned seed = 1)
{
    korvel::tool::TestSignalSettings settings;
    settings.numChannels = channels;
    settings.numFrames = frames;
    settings.sampleRate = sampleRate;
    settings.seed = seed;
    // The format stays 0 here because writeAudio takes its format as a parameter and ignores this
    // field.
    return Audio{channels, sampleRate, 0, korvel::tool::makeBandLimitedSignal(settings)};
}
} // namespace

TEST_F(RepairDriver, RaisesTheSignalToDistortionRatioOfAClippedRecording)
{
    // Hard clipping at -6 dBFS leaves this band-limited test signal (a few partials under a slow
    // swell) at about 22 dB signal-to-distortion. Its spectrum is sparse, so the repair rebuilds the
    // flattened peaks closely: about 58 dB at the default quality. At least 20 dB of gain is asked
    // for: far from what rounding or tuning could cost, while a repair that does nothing (or only
    // smooths the plateaus) stays within a few dB of the clipped figure.
    const Audio original = testSignal(2, 4 * 44100, 44100, 3);
    Audio clipped = original;
    // -6 dBFS is 10^(-6/20), about 0.501 of full scale, so every sample beyond ±0.501 becomes a
    // plateau.
    clipped.samples = korvel::tool::hardClip(original.samples, std::pow(10.0f, -6.0f / 20.0f));
    ASSERT_TRUE(writeAudio(path("clipped.wav"), clipped));

    const ProgramRun run = repair({"--threshold", "-6", path("clipped.wav"), path("repaired.wav")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Audio repaired = readAudio(path("repaired.wav"));
    // The signal-to-distortion figures compare the files sample by sample, so they mean something
    // only if the lengths match.
    ASSERT_EQ(repaired.frames(), original.frames());

    const double before = korvel::tool::signalToDistortionDb(original.samples, clipped.samples);
    const double after = korvel::tool::signalToDistortionDb(original.samples, repaired.samples);
    EXPECT_NEAR(before, 22.0, 2.0);
    EXPECT_GT(after, before + 20.0) << "clipped " << before << " dB, repaired " << after << " dB";
}

TEST_F(RepairDriver, DetectsTheClipLevelFromTheFileItself)
{
    const Audio original = testSignal(1, 4 * 44100, 44100, 5);
    Audio clipped = original;
    // -4.5 dB is about 0.596 of full scale. Detection must find this level with no threshold
    // given.
    clipped.samples = korvel::tool::hardClip(original.samples, std::pow(10.0f, -4.5f / 20.0f));
    ASSERT_TRUE(writeAudio(path("clipped.wav"), clipped));

    const ProgramRun run = repair({"--detect", path("clipped.wav"), path("repaired.wav")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The plateau fills one histogram bin; the threshold is set one bin (0.004 of full scale)
    // inside it, so just below -4.5 dB.
    float upper = 0, lower = 0;
    // Parses the report from standard output starting at the word "thresholds", in the form
    // "thresholds X dB (upper) and Y".
    ASSERT_EQ(std::sscanf(run.out.c_str() + run.out.find("thresholds"), "thresholds %f dB (upper) and %f",
                          &upper, &lower),
              2)
        << run.out;
    EXPECT_NEAR(upper, -4.55f, 0.1f);
    // The clipping is symmetric, so the detected upper and lower thresholds should be equal.
    EXPECT_EQ(upper, lower);
    const Audio repaired = readAudio(path("repaired.wav"));
    EXPECT_GT(korvel::tool::signalToDistortionDb(original.samples, repaired.samples),
              korvel::tool::signalToDistortionDb(original.samples, clipped.samples) + 10.0);
}

TEST_F(RepairDriver, DetectionIsNotPulledDownByAQuietEnding)
{
    // Clipped for 3 s, then 6 s fading to silence: the engine's histogram forgets half of the past
    // every two seconds, so at the end of the file alone it would see only the quiet tail and set
    // the thresholds near the -48 dB floor, where nearly every sample counts as clipped.
    const int rate = 44100;
    Audio audio = testSignal(1, 9 * rate, rate, 7);
    audio.samples = korvel::tool::hardClip(audio.samples, std::pow(10.0f, -4.5f / 20.0f));
    // Gain falls from 1 at 3 s to 0.001 (-60 dB) at 9 s; halfway through the fade it is 0.001^0.5,
    // about 0.032 (-30 dB). The file is mono, so a sample index is a frame index.
    for (int i = 3 * rate; i < 9 * rate; ++i)
        audio.samples[(size_t)i] *= std::pow(0.001f, (float)(i - 3 * rate) / (float)(6 * rate));
    ASSERT_TRUE(writeAudio(path("fading.wav"), audio));

    const ProgramRun run = repair({"--detect", path("fading.wav"), path("repaired.wav")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    float upper = 0;
    ASSERT_EQ(std::sscanf(run.out.c_str() + run.out.find("thresholds"), "thresholds %f", &upper), 1)
        << run.out;
    EXPECT_NEAR(upper, -4.55f, 0.1f);
}

TEST_F(RepairDriver, OutputIsSampleAlignedWithTheInputAndAsLong)
{
    // Bypassed, or with nothing reaching the thresholds, the engine hands back the input: the driver
    // must neither delay it by the engine's latency nor lose its end.
    const struct
    {
        int channels;
        long long frames;
        int sampleRate;
        std::vector<std::string> options;
    } cases[] = {
        {1, 1, 44100, {"--bypass"}},
        {2, 5119, 44100, {"--bypass"}},
        {3, 44100 + 17, 48000, {"--bypass", "--input-gain", "6", "--output-gain", "-6"}},
        {8, 10000, 96000, {"--bypass"}},
        {2, 30000, 22050, {"--threshold", "0"}}, // peaks stay below full scale: nothing to repair
        {1, 0, 44100, {}},
    };
    // Each case checks channel count, rate and frame count, then compares every sample. It
    // includes a 1-frame file, an odd 5119-frame file, an empty file, and gains of +6 and -6 dB
    // that cancel out.
    for (const auto& c : cases)
    {
        Audio input = testSignal(c.channels, c.frames, c.sampleRate);
        // The --threshold 0 case relies on this 0.9 scaling to keep the peaks below full scale.
        for (float& v : input.samples)
            v *= 0.9f;
        ASSERT_TRUE(writeAudio(path("in.wav"), input));
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {path("in.wav"), path("out.wav")});
        const ProgramRun run = repair(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err;

        const Audio output = readAudio(path("out.wav"));
        ASSERT_EQ(output.channels, c.channels);
        ASSERT_EQ(output.sampleRate, c.sampleRate);
        ASSERT_EQ(output.frames(), c.frames) << c.channels << " channels at " << c.sampleRate;
        float largest = 0.0f;
        // Indexing output.samples by the input's size is valid only because the frame count was
        // asserted just above. For the empty case the loop does not run.
        for (size_t i = 0; i < input.samples.size(); ++i)
            largest = std::max(largest, std::abs(output.samples[i] - input.samples[i]));
        EXPECT_LT(largest, 1e-5f) << c.channels << " channels, " << c.frames << " frames at " << c.sampleRate;
    }
}

TEST_F(RepairDriver, WritesTheContainerOfTheOutputNameAndFloatUnlessAskedToKeepTheEncoding)
{
    Audio input = testSignal(2, 20000, 44100);
    // The input is 16-bit PCM, so the cases can tell whether the float default was applied or the
    // input's encoding was kept.
    ASSERT_TRUE(writeAudio(path("in.wav"), input, SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    const struct
    {
        std::string output;
        bool keep;
        int format;
    } cases[] = {
        {"out.wav", false, SF_FORMAT_WAV | SF_FORMAT_FLOAT},
        {"out.wav", true, SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        {"out.aiff", false, SF_FORMAT_AIFF | SF_FORMAT_FLOAT},
        {"out.AIF", true, SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
        {"out.flac", false, SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
        {"out.flac", true, SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> arguments{path("in.wav"), path(c.output)};
        if (c.keep)
            arguments.push_back("--keep-format");
        const ProgramRun run = repair(arguments);
        ASSERT_EQ(run.exitCode, 0) << c.output << ": " << run.err;
        const Audio output = readAudio(path(c.output));
        EXPECT_EQ(output.format, c.format) << c.output << (c.keep ? " keeping the encoding" : "");
        EXPECT_EQ(output.frames(), input.frames()) << c.output;
        // Removes each output so a file left by an earlier case cannot satisfy a later check.
        fs::remove(path(c.output));
    }
}

TEST_F(RepairDriver, ReadsFlacAndAiffInputs)
{
    const struct
    {
        std::string name;
        int format;
        float quantum; // the encoding's step: what the copy may differ by
    } cases[] = {
        {"in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1.0f / 32768},
        {"in.aiff", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 0.0f},
        {"in.aif", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 1.0f / 8388608},
    };
    Audio audio = testSignal(2, 12345, 48000);
    for (float& v : audio.samples)
        v *= 0.5f;
    for (const auto& c : cases)
    {
        ASSERT_TRUE(writeAudio(path(c.name), audio, c.format)) << c.name;
        const ProgramRun run = repair({"--bypass", path(c.name), path("out.wav")});
        ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
        const Audio output = readAudio(path("out.wav"));
        ASSERT_EQ(output.frames(), audio.frames()) << c.name;
        float largest = 0.0f;
        for (size_t i = 0; i < audio.samples.size(); ++i)
            largest = std::max(largest, std::abs(output.samples[i] - audio.samples[i]));
        // The 1e-5 margin covers float rounding beyond the encoding's own step.
        EXPECT_LT(largest, c.quantum + 1e-5f) << c.name;
    }
}

TEST_F(RepairDriver, AnswersBadInputWithAReasonAndLeavesNoOutputBehind)
{
    ASSERT_TRUE(writeAudio(path("nine.wav"), testSignal(9, 1000, 44100)));
    ASSERT_TRUE(writeAudio(path("slow.wav"), testSignal(1, 1000, 4000)));
    ASSERT_TRUE(writeAudio(path("fine.wav"), testSignal(1, 1000, 44100), SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    ASSERT_TRUE(writeAudio(path("float.wav"), testSignal(2, 1000, 44100), SF_FORMAT_WAV | SF_FORMAT_FLOAT));
    std::ofstream(path("notes.wav")) << "not audio at all";
    fs::create_directories(path("folder.wav"));
    // A RIFF header that claims 0 channels.
    {
        std::ofstream riff(path("silent.wav"), std::ios::binary);
        const unsigned char header[] = {'R', 'I', 'F',  'F',  36,  0,   0,    0,    'W', 'A', 'V',
                                        'E', 'f', 'm',  't',  ' ', 16,  0,    0,    0,   1,   0,
                                        0,   0,   0x44, 0xAC, 0,   0,   0x88, 0x58, 1,   0,   2,
                                        0,   16,  0,    'd',  'a', 't', 'a',  0,    0,   0,   0};
        riff.write(reinterpret_cast<const char*>(header), sizeof(header));
    }
    // Problems with the files end with exit code 1. An invalid option value, here --quality 200,
    // ends with exit code 2. Each message must name the reason.
    const struct
    {
        std::vector<std::string> arguments;
        int exitCode;
        std::string mentions;
    } cases[] = {
        {{path("missing.wav"), path("out.wav")}, 1, "cannot read"},
        {{path("notes.wav"), path("out.wav")}, 1, "cannot read"},
        {{path("silent.wav"), path("out.wav")}, 1, "silent.wav"},
        {{path("nine.wav"), path("out.wav")}, 1, "at most 8"},
        {{path("slow.wav"), path("out.wav")}, 1, "4000 Hz, is not supported"},
        {{path("fine.wav"), path("out.xyz")}, 1, "extension"},
        {{path("fine.wav"), path("no/such/folder/out.wav")}, 1, "cannot create"},
        {{"--keep-format", path("fine.wav"), path("out.ogg")}, 1, "cannot hold"},
        {{"--keep-format", path("float.wav"), path("out.flac")},
         1,
         "FLAC (Free Lossless Audio Codec), cannot hold the input's sample encoding (32 bit float)"},
        {{path("fine.wav"), path("folder.wav")}, 1, "is a folder"},
        {{path("fine.wav"), folder.string()}, 1, "is a folder"},
        {{"--quality", "200", path("fine.wav"), path("out.wav")}, 2, "--quality"},
    };
    // Takes a snapshot of the folder's listing; after each failed run it must be unchanged, so
    // neither an output nor a temporary file is left behind.
    const auto before = filesIn(folder);
    for (const auto& c : cases)
    {
        const ProgramRun run = repair(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
        EXPECT_EQ(filesIn(folder), before) << run.err;
    }
}

TEST_F(RepairDriver, RefusesAnOutputThatIsTheInputBeforeReadingIt)
{
    ASSERT_TRUE(writeAudio(path("take.wav"), testSignal(1, 1000, 44100), SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    std::ofstream(path("notes.wav")) << "not audio at all";
    fs::create_directories(folder / "sub");
    fs::create_symlink("take.wav", folder / "link.wav");
    fs::create_hard_link(folder / "take.wav", folder / "hard.wav");
    const std::string recording = readText(path("take.wav"));
    const struct
    {
        std::string input;
        std::string output;
    } cases[] = {
        {path("take.wav"), path("take.wav")},   {path("take.wav"), path("sub/../take.wav")},
        {path("take.wav"), path("./take.wav")}, {path("take.wav"), path("link.wav")},
        {path("link.wav"), path("take.wav")},   {path("take.wav"), path("hard.wav")},
        {path("notes.wav"), path("notes.wav")}, // refused before anything is read
    };
    const auto before = filesIn(folder);
    for (const auto& c : cases)
    {
        const ProgramRun run = repair({c.input, c.output});
        EXPECT_EQ(run.exitCode, 2) << c.input << " -> " << c.output << ": " << run.err;
        EXPECT_NE(run.err.find("is the INPUT file"), std::string::npos) << run.err;
        EXPECT_EQ(filesIn(folder), before);
        EXPECT_TRUE(fs::is_symlink(folder / "link.wav"));
        // The recording's bytes must be identical after each refused run.
        EXPECT_TRUE(readText(path("take.wav")) == recording) << c.input << " -> " << c.output;
    }
}

TEST_F(RepairDriver, WritesTheFileThatASymbolicLinkOutputPointsTo)
{
    const Audio input = testSignal(1, 3000, 44100);
    ASSERT_TRUE(writeAudio(path("in.wav"), input));
    fs::create_directories(folder / "results");
    std::ofstream(path("results/take.wav")) << "an earlier result";
    // The relative target is resolved against the link's own folder. second.wav adds a second,
    // absolute hop to the chain.
    fs::create_symlink("results/take.wav", folder / "link.wav");
    fs::create_symlink(folder / "link.wav", folder / "second.wav"); // a link to the link, absolute
    for (const char* output : {"link.wav", "second.wav"})
    {
        const ProgramRun run = repair({"--bypass", path("in.wav"), path(output)});
        ASSERT_EQ(run.exitCode, 0) << output << ": " << run.err;
        EXPECT_TRUE(fs::is_symlink(folder / "link.wav")) << output;
        EXPECT_TRUE(fs::is_symlink(folder / "second.wav")) << output;
        // The links must survive: the program writes into the file at the end of the chain instead
        // of replacing a link with a regular file.
        EXPECT_EQ(fs::read_symlink(folder / "link.wav"), fs::path("results/take.wav"));
        EXPECT_EQ(readAudio(path("results/take.wav")).frames(), input.frames()) << output;
        // Only take.wav may remain in results, so no temporary file is left beside the target.
        EXPECT_EQ(filesIn(folder / "results"), std::vector<std::string>{"take.wav"}) << output;
        // Removing the target means the second pass writes through a chain that now ends in a
        // missing file.
        fs::remove(folder / "results/take.wav");
    }
}

TEST_F(RepairDriver, ReadsSamplesThatAreNotNumbersAsSilenceAndSaysSo)
{
    // One broken sample would otherwise spoil a whole transform frame (about 80 ms) of output.
    Audio audio = testSignal(2, 20000, 44100);
    // In stereo, sample 1001 is the right channel of frame 500; 5000 and 5002 are the left channel
    // of frames 2500 and 2501.
    audio.samples[1001] = std::numeric_limits<float>::quiet_NaN();
    audio.samples[5000] = std::numeric_limits<float>::infinity();
    audio.samples[5002] = -std::numeric_limits<float>::infinity();
    ASSERT_TRUE(writeAudio(path("broken.wav"), audio));

    const ProgramRun run = repair({path("broken.wav"), path("out.wav")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("3 samples"), std::string::npos) << run.err;
    const Audio output = readAudio(path("out.wav"));
    ASSERT_EQ(output.frames(), audio.frames());
    for (float v : output.samples)
        ASSERT_TRUE(std::isfinite(v));
    EXPECT_NEAR(output.samples[1001], 0.0f, 1e-5f);
    // Sample 3001 lies a thousand frames after the NaN and must still match the input, so the
    // zeroed sample does not disturb what follows it.
    EXPECT_NEAR(output.samples[3001], audio.samples[3001], 1e-5f);
}

TEST_F(RepairDriver, AFailedRunKeepsAnEarlierOutputFile)
{
    ASSERT_TRUE(writeAudio(path("nine.wav"), testSignal(9, 1000, 44100)));
    std::ofstream(path("out.wav")) << "an earlier result";
    // Nine channels is more than the limit of 8, so the run fails after out.wav already exists;
    // the earlier content must survive untouched.
    EXPECT_EQ(repair({path("nine.wav"), path("out.wav")}).exitCode, 1);
    EXPECT_EQ(readText(path("out.wav")), "an earlier result");
}

TEST_F(RepairDriver, AnInterruptedRunLeavesNoPartialFile)
{
    // A slow job (20 s of heavily clipped stereo at full quality), interrupted as soon as its
    // temporary output appears.
    Audio audio = testSignal(2, 20 * 48000, 48000);
    // 0.25 is about -12 dBFS, which matches the threshold passed below, so most of the signal
    // needs repair and the run is slow enough to catch.
    audio.samples = korvel::tool::hardClip(audio.samples, 0.25f);
    ASSERT_TRUE(writeAudio(path("long.wav"), audio));
    const std::string input = path("long.wav"), output = path("out.wav");

    const pid_t child =
        startProgramQuietly(KORVEL_REPAIR_PROGRAM, {"--quality", "100", "--threshold", "-12", input, output});
    ASSERT_GE(child, 0);
    bool partialSeen = false;
    int status = 0;
    // Polls at most 2000 times, 5 ms apart, which is about 10 s. It stops early when a name
    // containing ".partial-" appears, or when the child has already exited, which waitpid with
    // WNOHANG reports and reaps.
    for (int wait = 0; wait < 2000 && !partialSeen; ++wait)
    {
        for (const std::string& name : filesIn(folder))
            partialSeen |= name.find(".partial-") != std::string::npos;
        if (!partialSeen && waitpid(child, &status, WNOHANG) == child)
            break;
        if (!partialSeen)
            usleep(5000);
    }
    if (partialSeen)
    {
        // Sends SIGTERM only while the child still runs, then waits without WNOHANG to collect its
        // status.
        kill(child, SIGTERM);
        ASSERT_EQ(waitpid(child, &status, 0), child);
    }
    ASSERT_TRUE(partialSeen) << "the run ended before it could be interrupted";
    // The child must end by the signal itself, not by exiting with a code.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    // Only the input may remain: neither the partial file nor out.wav.
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"long.wav"});
}

TEST_F(RepairDriver, HelpDescribesEveryOption)
{
    const ProgramRun run = repair({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    // Each option the program accepts must appear somewhere in the help text.
    for (const char* option :
         {"--upper-threshold", "--lower-threshold", "--threshold", "--link", "--no-link", "--detect",
          "--input-gain", "--output-gain", "--quality", "--bypass", "--keep-format"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
}
