/*
 * A listener that stores each notification it receives, in arrival order: parameter changes as id
 * and value pairs, a count of state loads, and input and output format pairs. Tests read these
 * public fields after driving an engine.
 */
#pragma once

#include "engine/Processor/BaseAudioProcessor.h"

#include <utility>
#include <vector>

namespace vesk::test
{

// Remembers every notification an engine sends.
class RecordingListener : public vesk::audio::BaseAudioProcessor::Listener
{
public:
    void parameterValueChanged(int id, float value) override { parameterChanges.emplace_back(id, value); }
    void stateLoaded() override { ++statesLoaded; }
    void formatChanged(const vesk::audio::AudioFormat& input, const vesk::audio::AudioFormat& output) override
    {
        formats.emplace_back(input, output);
    }

    std::vector<std::pair<int, float>> parameterChanges;
    int statesLoaded = 0;
    std::vector<std::pair<vesk::audio::AudioFormat, vesk::audio::AudioFormat>> formats;
};

} // namespace vesk::test
