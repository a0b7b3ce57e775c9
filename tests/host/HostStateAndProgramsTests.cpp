/*
 * Loads the built plug-in through the framework's VST3 hosting and checks what a host sees of its
 * state and programs: a saved state brings back parameter values and keeps the preset name, the
 * factory presets appear as programs, and choosing a program sets its values. Each test hands
 * parameter changes to the plug-in with runOneBlock before reading or saving. presetNameIn looks
 * inside the saved state for the name.
 */
#include "tests/host/EngineValues.h"
#include "tests/host/HostedKorvel.h"

#include <cstring>

namespace
{
// Positions in the host's parameter list, used as they stand rather than looked up by name.
constexpr int inputGain = 3;
constexpr int quality = 5;

// Hands the host's parameter changes to the plug-in, as the next audio block does.
void runOneBlock(juce::AudioPluginInstance& instance)
{
    juce::AudioBuffer<float> block(2, 512);
    block.clear();
    juce::MidiBuffer midi;
    instance.processBlock(block, midi);
}

// The preset name inside the plug-in's own state, as the host keeps it: after the preset-name tag.
juce::String presetNameIn(const juce::MemoryBlock& hostState)
{
    const auto component = EngineValues::componentStateOf(hostState);
    if (component.isEmpty())
        return "<no component state>";
    const unsigned char tag[] = {0x3E, 0x47, 0x43, 0x09, 0x4A, 0xAF, 0x04, 0x87};
    const auto* bytes = static_cast<const char*>(component.getData());
    // The strict < leaves at least one byte after the tag, so a tag at the very end of the state
    // counts as no name; the name is read as UTF-8 from just past the tag.
    for (size_t i = 0; i + sizeof tag < component.getSize(); ++i)
        if (std::memcmp(bytes + i, tag, sizeof tag) == 0)
            return juce::String::fromUTF8(bytes + i + sizeof tag);
    return "<no preset name>";
}
} // namespace

TEST_F(HostedKorvel, HostSavedStateBringsBackTheValuesAndThePresetName)
{
    auto instance = createInstance();
    ASSERT_NE(instance, nullptr);
    instance->prepareToPlay(44100.0, 512);
    auto& parameters = instance->getParameters();
    parameters[inputGain]->setValueNotifyingHost(0.25f);
    parameters[quality]->setValueNotifyingHost(0.9f);
    runOneBlock(*instance);

    juce::MemoryBlock saved;
    instance->getStateInformation(saved);
    EXPECT_EQ(presetNameIn(saved), "Reset") << "the start program names the settings";

    parameters[inputGain]->setValueNotifyingHost(0.75f);
    parameters[quality]->setValueNotifyingHost(0.1f);
    runOneBlock(*instance);
    // Checks that the second values really reached the plug-in, so the restore below has something
    // to undo.
    ASSERT_FLOAT_EQ(parameters[quality]->getValue(), 0.1f);

    instance->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    runOneBlock(*instance);
    EXPECT_FLOAT_EQ(parameters[inputGain]->getValue(), 0.25f);
    EXPECT_FLOAT_EQ(parameters[quality]->getValue(), 0.9f);
    // A normalized 0.9 is shown as 90.00 %; trimEnd drops any trailing blank the text may carry.
    EXPECT_EQ(parameters[quality]->getCurrentValueAsText().trimEnd(), "90.00 %");

    juce::MemoryBlock again;
    instance->getStateInformation(again);
    EXPECT_EQ(presetNameIn(again), "Reset");
    instance->releaseResources();
}

TEST_F(HostedKorvel, TheHostSeesTheFactoryPresetsAsPrograms)
{
    auto instance = createInstance();
    ASSERT_NE(instance, nullptr);
    juce::StringArray names;
    for (int i = 0; i < instance->getNumPrograms(); ++i)
        names.add(instance->getProgramName(i));
    // Only membership is checked, so the host's program order and any further programs do not
    // matter.
    for (const char* expected : {"Reset", "Light clipping", "Heavy clipping", "Asymmetric clipping",
                                 "High quality", "Clipped, then lowered by 6 dB"})
        EXPECT_TRUE(names.contains(expected)) << expected << " in " << names.joinIntoString(", ");
}

TEST_F(HostedKorvel, SelectingAProgramLoadsItsPreset)
{
    auto instance = createInstance();
    ASSERT_NE(instance, nullptr);
    instance->prepareToPlay(44100.0, 512);
    const int heavy = programIndex(*instance, "Heavy clipping");
    ASSERT_GE(heavy, 0);

    instance->setCurrentProgram(heavy);
    // The host hears the preset's values before the program change returns; a block and the
    // message loop leave them.
    runOneBlock(*instance);
    // The wait can time out without failing; the exact check on the next line then reports it.
    pumpMessagesUntil([&] { return instance->getParameters()[quality]->getValue() > 0.85f; }, 2000);
    EXPECT_FLOAT_EQ(instance->getParameters()[quality]->getValue(), 0.9f);
    EXPECT_EQ(instance->getParameters()[quality]->getCurrentValueAsText().trimEnd(), "90.00 %");
    instance->releaseResources();
}
