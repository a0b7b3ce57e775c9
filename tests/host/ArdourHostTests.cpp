// Korvel in a real Ardour 7.3 (Debian's), driven headless: the host's own calls (values set and
// read, factory programs, Ardour's user presets, sessions saved and reopened) must end with the
// host and the engine showing the same values, those the host set or loaded last, and every call
// must return.

#include "tests/host/HeadlessArdour.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{
constexpr int factoryProgramCount = 9;

// Values no factory preset holds: thresholds unlinked and low, gains and quality apart.
const std::vector<float> hostValues{0.3f, 0.3f, 0.0f, 0.5f, 0.5f, 0.2f};
const std::vector<float> otherHostValues{0.6f, 0.55f, 0.0f, 0.7f, 0.65f, 0.9f};

// Ardour keeps values as floats and writes them in full.
constexpr float tolerance = 1e-6f;

void expectValues(const std::vector<float>& actual, const std::vector<float>& expected,
                  const std::string& what)
{
    EXPECT_THAT(actual, ::testing::Pointwise(::testing::FloatNear(tolerance), expected)) << what;
}

std::string setValues(const std::vector<float>& values)
{
    return "set_values(" + HeadlessArdour::lua(values) + ")\n";
}

// What the host showed at read_values(name); nothing when the steps never got there.
std::vector<float> readAt(const HeadlessArdour::Run& run, const std::string& name)
{
    const auto read = run.reads.find(name);
    return read != run.reads.end() ? read->second : std::vector<float>{};
}

// The preset name of a program the steps loaded.
juce::String programName(const HeadlessArdour::Run& run, int program)
{
    const auto name = run.programNames.find(program);
    return name != run.programNames.end() ? juce::String(name->second) : juce::String("<not loaded>");
}

// The host and the engine both show expected in that snapshot, under that preset name.
void expectSnapshot(const std::optional<HeadlessArdour::Snapshot>& snapshot,
                    const std::vector<float>& expected, const juce::String& presetName)
{
    ASSERT_TRUE(snapshot.has_value()) << "no plug-in state in the snapshot";
    expectValues(snapshot->host, expected, "the host's value");
    expectValues(snapshot->engine, expected, "the engine's value");
    EXPECT_EQ(snapshot->presetName, presetName);
}

void expectCheckpoint(const HeadlessArdour& ardour, const std::string& name,
                      const std::vector<float>& expected, const juce::String& presetName)
{
    SCOPED_TRACE("checkpoint " + name);
    expectSnapshot(ardour.snapshot(name), expected, presetName);
}

void expectFinished(const HeadlessArdour::Run& run)
{
    ASSERT_FALSE(run.timedOut) << "Ardour hung:\n" << run.output;
    ASSERT_TRUE(run.finished) << "Ardour did not run every step:\n" << run.output;
}

struct ArdourPrograms : ::testing::TestWithParam<bool>
{
    bool rolling() const { return GetParam(); }
};
} // namespace

TEST_P(ArdourPrograms, EveryFactoryProgramLandsWhetherOrNotTheHostReadTheValuesInBetween)
{
    HeadlessArdour ardour;
    std::string steps = "start_session()\n";
    if (rolling())
        steps += "roll()\n";
    for (const bool readInBetween : {true, false})
        for (int program = 0; program < factoryProgramCount; ++program)
        {
            const auto step = std::to_string(program) + (readInBetween ? "-read" : "");
            steps += setValues(hostValues);
            if (readInBetween)
                steps += "read_values('set-" + step + "')\n";
            steps += "wait_ms(100)\n";
            steps += "load_program(" + std::to_string(program) + ")\n";
            steps += "read_values('program-" + step + "')\n";
            steps += "checkpoint('program-" + step + "')\n";
        }
    const auto run = ardour.run(steps);
    ASSERT_NO_FATAL_FAILURE(expectFinished(run));

    for (const bool readInBetween : {true, false})
        for (int program = 0; program < factoryProgramCount; ++program)
        {
            const auto step = std::to_string(program) + (readInBetween ? "-read" : "");
            SCOPED_TRACE("program " + step);
            const juce::String name = programName(run, program);
            const auto preset = HeadlessArdour::factoryPresetValues(name);
            if (readInBetween)
                expectValues(readAt(run, "set-" + step), hostValues, "the host's value before the program");
            expectValues(readAt(run, "program-" + step), preset, "the host's value once the program loaded");
            const auto snapshot = ardour.snapshot("program-" + step);
            expectSnapshot(snapshot, preset, name);
            EXPECT_FALSE(snapshot && snapshot->hostMarksPresetChanged) << "nothing changed since the program";
        }
}

INSTANTIATE_TEST_SUITE_P(Transport, ArdourPrograms, ::testing::Values(false, true),
                         [](const auto& parameter) { return parameter.param ? "Rolling" : "Stopped"; });

TEST(ArdourUserPresets, AUserPresetLoadsBackWithItsValuesAndTheCallReturns)
{
    HeadlessArdour ardour;
    const auto run = ardour.run("start_session()\n"
                                "load_program(3)\n" +
                                setValues(hostValues) +
                                "read_values('before-saving')\n"
                                "checkpoint('saved')\n"
                                "save_user_preset('Mine')\n"
                                "load_program(0)\n" +
                                setValues(otherHostValues) +
                                "wait_ms(100)\n"
                                "load_user_preset('Mine')\n"
                                "read_values('loaded')\n"
                                "checkpoint('loaded')\n"
                                "roll()\n" +
                                setValues(otherHostValues) +
                                "wait_ms(100)\n"
                                "load_user_preset('Mine')\n"
                                "read_values('loaded-rolling')\n"
                                "checkpoint('loaded-rolling')\n"
                                // Later than 200 ms after a restore, within which a program
                                // change is taken for the host's echo and ignored.
                                "wait_ms(250)\n"
                                "load_program(4)\n"
                                "checkpoint('program-after-preset')\n");
    ASSERT_NO_FATAL_FAILURE(expectFinished(run));

    // The preset keeps the preset name that its state carried.
    const juce::String savedName = programName(run, 3);
    expectCheckpoint(ardour, "saved", hostValues, savedName);
    for (const std::string step : {"loaded", "loaded-rolling"})
    {
        SCOPED_TRACE(step);
        expectValues(readAt(run, step), hostValues, "the host's value once the preset loaded");
        expectCheckpoint(ardour, step, hostValues, savedName);
    }
    const juce::String program4 = programName(run, 4);
    expectCheckpoint(ardour, "program-after-preset", HeadlessArdour::factoryPresetValues(program4), program4);
}

TEST(ArdourSessions, AReopenedSessionHasTheValuesItWasSavedWith)
{
    // Ardour sends the saved program before it restores the saved state; the values set after
    // the program must win.
    HeadlessArdour ardour;
    const auto saving = ardour.run("start_session()\n"
                                   "load_program(3)\n"
                                   "wait_ms(100)\n" +
                                   setValues(hostValues) +
                                   "checkpoint('saved')\n"
                                   "save_session()\n");
    ASSERT_NO_FATAL_FAILURE(expectFinished(saving));
    const juce::String name = programName(saving, 3);
    expectCheckpoint(ardour, "saved", hostValues, name);

    const auto reopening = ardour.run("reopen_session()\n"
                                      "read_values('reopened')\n"
                                      "checkpoint('reopened')\n"
                                      "roll()\n"
                                      "checkpoint('rolling')\n");
    ASSERT_NO_FATAL_FAILURE(expectFinished(reopening));
    expectValues(readAt(reopening, "reopened"), hostValues, "the host's value after reopening");
    expectCheckpoint(ardour, "reopened", hostValues, name);
    expectCheckpoint(ardour, "rolling", hostValues, name);
}
