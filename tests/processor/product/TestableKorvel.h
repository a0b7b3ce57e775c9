#pragma once

#include "processor/KorvelAudioProcessor.h"

#include <vector>

// The product processor with the members that tests arrange or inspect made reachable.
class TestableKorvel : public KorvelAudioProcessor
{
public:
    using BasePlugInProcessor::alternateSettings;
    using BasePlugInProcessor::initializePresetHandling;
    using BasePlugInProcessor::redoStates;
    using BasePlugInProcessor::resetPresetIndex;
    using BasePlugInProcessor::stateRestoreTime;
    using BasePlugInProcessor::undoStates;

    float engineValue(int id) { return getBaseProcessor()->getParameterValue(id); }
    void setEngineValue(int id, float value) { getBaseProcessor()->setParameterValue(id, value, false); }

    std::vector<float> engineValues()
    {
        std::vector<float> values;
        for (int id = 0; id < getNumParameters(); ++id)
            values.push_back(engineValue(id));
        return values;
    }
};

// Records what the processor tells its own listeners.
struct RecordingListener : BasePlugInProcessor::Listener
{
    std::vector<int> calls;
    void parameterChanged(int index) override { calls.push_back(index); }
};

// Records which public parameters the processor reports to the host.
struct RecordingHost : juce::AudioProcessorListener
{
    std::vector<int> changedIndices;
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float) override
    {
        changedIndices.push_back(index);
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
};

// A processor with a recording listener and a recording host attached for its whole life.
struct ObservedKorvel
{
    TestableKorvel processor;
    RecordingListener listener;
    RecordingHost host;

    ObservedKorvel()
    {
        processor.addListener(&listener);
        processor.addListener(&host);
    }

    ~ObservedKorvel()
    {
        processor.removeListener(&host);
        processor.removeListener(&listener);
    }

    ObservedKorvel(const ObservedKorvel&) = delete;
    ObservedKorvel& operator=(const ObservedKorvel&) = delete;
};
