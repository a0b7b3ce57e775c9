#include "engine/Signals/FftWisdom.h"
#include "tests/support/ScopedUserCache.h"
#include "tests/tools/DriverTestSupport.h"
#include "tools/repair/TestSignal.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <string>
#include <vector>

using namespace driver_test;
namespace fs = std::filesystem;

namespace
{

/** A second of clipped stereo at 48 kHz in a fresh folder, and a fresh user cache for the runs. */
class RepairWisdom : public ::testing::Test
{
protected:
    void SetUp() override
    {
        korvel::tool::TestSignalSettings settings;
        settings.numFrames = 48000;
        settings.sampleRate = 48000.0;
        Audio audio{2, 48000, 0, korvel::tool::makeBandLimitedSignal(settings)};
        audio.samples = korvel::tool::hardClip(audio.samples, 0.5f);
        ASSERT_TRUE(writeAudio(input(), audio));
    }

    std::string input() const { return (folder.path() / "clipped.wav").string(); }
    std::string output(int run) const
    {
        return (folder.path() / ("out" + std::to_string(run) + ".wav")).string();
    }

    UniqueTemporaryFolder folder;
    ScopedUserCache cache;
};

} // namespace

TEST_F(RepairWisdom, TheFirstRunKeepsItsMeasurementsForTheNextRunsWhichLeaveThemAlone)
{
    ASSERT_EQ(runProgram(KORVEL_REPAIR_PROGRAM, {input(), output(1)}, folder.path()).exitCode, 0);
    ASSERT_TRUE(vesk::audio::fft_wisdom::read(cache.wisdomFile()).has_value());

    // A second link to the file tells whether it was replaced since (a replacement is a new file).
    const fs::path witness = cache.path() / "witness";
    fs::create_hard_link(cache.wisdomFile(), witness);
    ASSERT_EQ(runProgram(KORVEL_REPAIR_PROGRAM, {input(), output(2)}, folder.path()).exitCode, 0);
    EXPECT_TRUE(fs::equivalent(cache.wisdomFile(), witness));
    EXPECT_EQ(readAudio(output(2)).frames(), 48000);
}

TEST_F(RepairWisdom, RunsStartedTogetherLeaveOneWholeWisdomFile)
{
    // Each run measures its plans and saves them at about the same moment as the others.
    std::vector<pid_t> runs;
    for (int run = 0; run < 4; ++run)
    {
        const pid_t child = startProgramQuietly(KORVEL_REPAIR_PROGRAM, {input(), output(run)});
        ASSERT_GE(child, 0);
        runs.push_back(child);
    }
    for (const pid_t run : runs)
    {
        int status = 0;
        ASSERT_EQ(waitpid(run, &status, 0), run);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_TRUE(vesk::audio::fft_wisdom::read(cache.wisdomFile()).has_value());
    EXPECT_EQ(filesIn(cache.wisdomFile().parent_path()), std::vector<std::string>{"fftw-wisdom"});
}
