// Runs every stored fuzzing input through its fuzz target, so inputs that once found a fault
// stay covered by the ordinary test run. A fault aborts the test program.

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdint>

extern "C" int fuzzParameterSettings(const std::uint8_t* data, std::size_t size);
extern "C" int fuzzPresetFile(const std::uint8_t* data, std::size_t size);

namespace
{
using FuzzTarget = int (*)(const std::uint8_t*, std::size_t);

int replayCorpus(const char* name, FuzzTarget target)
{
    const auto folder = juce::File(KORVEL_FUZZ_CORPUS_DIR).getChildFile(name);
    int count = 0;
    for (const auto& file : folder.findChildFiles(juce::File::findFiles, false))
    {
        juce::MemoryBlock bytes;
        EXPECT_TRUE(file.loadFileAsData(bytes)) << file.getFullPathName();
        target(static_cast<const std::uint8_t*>(bytes.getData()), bytes.getSize());
        ++count;
    }
    return count;
}
} // namespace

TEST(FuzzCorpus, ParameterSettingsInputsAreHandledSafely)
{
    EXPECT_GT(replayCorpus("parameter_settings", fuzzParameterSettings), 0);
}

TEST(FuzzCorpus, PresetFileInputsAreHandledSafely)
{
    EXPECT_GT(replayCorpus("preset_file", fuzzPresetFile), 0);
}
