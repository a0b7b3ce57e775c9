#pragma once

#include "processor/KorvelAudioProcessor.h"
#include "tests/processor/FakeEditController.h"

#include <gtest/gtest.h>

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

// A processor with a recording listener and a VST3 edit controller attached for its whole life.
struct ObservedKorvel
{
    TestableKorvel processor;
    RecordingListener listener;
    FakeEditController controller{8};

    ObservedKorvel()
    {
        processor.addListener(&listener);
        processor.addListener(&controller);
    }

    ~ObservedKorvel()
    {
        processor.removeListener(&controller);
        processor.removeListener(&listener);
    }

    ObservedKorvel(const ObservedKorvel&) = delete;
    ObservedKorvel& operator=(const ObservedKorvel&) = delete;

    // What the host must show once it has read the values: every public parameter's value.
    std::vector<float> publicValues()
    {
        std::vector<float> values;
        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")
        for (int index = 0; index < processor.getNumParameters(); ++index)
            values.push_back(processor.getParameter(index));
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE
        return values;
    }

    // The values were handed to the host count times, the last time the current ones, and none
    // reached it as an edit.
    void expectHandedToTheHost(int count)
    {
        EXPECT_EQ(controller.handovers(), count);
        if (count > 0)
        {
            EXPECT_EQ(controller.values(), publicValues());
        }
        EXPECT_EQ(controller.edits(), 0);
    }
};
