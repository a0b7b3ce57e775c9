/*
 * Reads a hosted plug-in's engine values back out of the host's state. The state is parsed as
 * JUCE's binary XML, and the base64 text of its IComponent element gives the plug-in's settings
 * stream. Those entries are replayed into a fresh KorvelAudioProcessor to get normalised values.
 * shownBy reads the host's parameter objects directly, and the two comparisons set one list
 * against the other with a tolerance of 1e-6.
 */
#include "tests/host/EngineValues.h"

#include "processor/KorvelAudioProcessor.h"
#include "processor/ParameterSettingsStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

juce::MemoryBlock EngineValues::componentStateOf(const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock component;
    // If the state is not binary XML or has no IComponent child, the returned block stays empty.
    const auto xml =
        juce::AudioProcessor::getXmlFromBinary(hostState.getData(), static_cast<int>(hostState.getSize()));
    if (xml != nullptr)
        if (const auto* element = xml->getChildByName("IComponent"))
            component.fromBase64Encoding(element->getAllSubText());
    return component;
}

std::vector<float> EngineValues::of(juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock hostState;
    instance.getStateInformation(hostState);
    const auto component = componentStateOf(hostState);
    juce::MemoryInputStream stream(component, false);
    // Only ids 0 to 5 are accepted, the public parameters.
    const auto settings =
        ParameterSettingsStream::read(stream, KorvelAudioProcessor::plugInCode,
                                      [](int id) { return id >= 0 && id < publicParameterCount; });
    if (!settings)
    {
        ADD_FAILURE() << "the host's state holds no settings of the plug-in";
        return {};
    }

    return normalised(settings->entries);
}

std::vector<float> EngineValues::normalised(const std::vector<ParameterSettingsStream::Entry>& entries)
{
    // A fresh processor starts at its defaults, so parameters missing from entries keep them, and
    // its getParameter applies the plug-in's own mapping to normalised values.
    KorvelAudioProcessor ruler;
    for (const auto& entry : entries)
        ruler.getBaseProcessor()->setParameterValue(entry.id, entry.value, false);
    std::vector<float> values;
    // getParameter(int) is deprecated in JUCE, so the warning is silenced just around this loop.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")
    for (int index = 0; index < publicParameterCount; ++index)
        values.push_back(ruler.getParameter(index));
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    return values;
}

std::vector<float> EngineValues::shownBy(juce::AudioPluginInstance& instance)
{
    std::vector<float> values;
    const auto& parameters = instance.getParameters();
    // The list stops at six or at the host's own count, whichever is smaller, so a host with fewer
    // parameters gives a shorter list, which the comparisons treat as a mismatch.
    for (int index = 0; index < publicParameterCount && index < parameters.size(); ++index)
        values.push_back(parameters[index]->getValue());
    return values;
}

namespace
{
// A host keeps values as floats taken from the controller's doubles.
constexpr float tolerance = 1e-6f;
} // namespace

bool EngineValues::hostShowsThem(juce::AudioPluginInstance& instance)
{
    const auto engine = of(instance);
    const auto shown = shownBy(instance);
    // The sizes are checked first so that std::equal never reads past the end of shown.
    return engine.size() == shown.size() &&
           std::equal(engine.begin(), engine.end(), shown.begin(),
                      [](float a, float b) { return std::abs(a - b) <= tolerance; });
}

void EngineValues::expectHostShowsThem(juce::AudioPluginInstance& instance, const std::string& context)
{
    const auto engine = of(instance);
    const auto shown = shownBy(instance);
    // ASSERT ends the function on a size mismatch, before the loop could index past the end of
    // shown.
    ASSERT_EQ(engine.size(), shown.size()) << context;
    for (size_t index = 0; index < engine.size(); ++index)
        EXPECT_NEAR(shown[index], engine[index], tolerance)
            << context << ": " << instance.getParameters()[static_cast<int>(index)]->getName(100);
}
