#pragma once

#include "processor/ParameterSettingsStream.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>
#include <vector>

// What the plug-in's engine uses, seen from the host: read from the plug-in's own state and mapped
// to the host's normalised values by a processor of this test program, as the plug-in maps them.
// The framework's host hands the plug-in the values still on their way to it before it takes the
// state, so a value that would reach the engine late is counted. Message thread.
namespace EngineValues
{
constexpr int publicParameterCount = 6;

// The plug-in's own bytes inside the host's state: the component state of its XML.
juce::MemoryBlock componentStateOf(const juce::MemoryBlock& hostState);

// The engine's value of every public parameter, normalised.
std::vector<float> of(juce::AudioPluginInstance& instance);

// Every public parameter's normalised value when the engine holds these engine values (the others
// at their defaults).
std::vector<float> normalised(const std::vector<ParameterSettingsStream::Entry>& entries);

// The value the host shows for every public parameter.
std::vector<float> shownBy(juce::AudioPluginInstance& instance);

// Whether the host shows what the engine uses. A host reads values the plug-in announces when its
// message loop next runs.
bool hostShowsThem(juce::AudioPluginInstance& instance);

// Expects the host to show what the engine uses; context names the moment in failure messages.
void expectHostShowsThem(juce::AudioPluginInstance& instance, const std::string& context);
} // namespace EngineValues
