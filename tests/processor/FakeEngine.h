/*
 * Provides an engine whose latency, failures and call counts a test sets and reads directly, and a
 * plug-in processor built around it. FakeEngine has three parameters under ids 0 to 2. It returns
 * its input delayed by latency samples by buffering it in a SignalQueue, and reset empties that
 * buffer. FakePlugInProcessor shares ownership of the engine with BasePlugInProcessor and keeps a
 * reference to it, so a test can change the engine's public fields between blocks. It also makes
 * some protected base members public for inspection.
 */
#pragma once

#include "engine/Processor/BaseAudioProcessor.h"
#include "engine/Processor/BoolProcessorParameter.h"
#include "engine/Processor/TypedProcessorParameter.h"
#include "engine/Signals/SignalQueue.h"
#include "processor/BasePluginProcessor.h"

#include <functional>
#include <stdexcept>
#include <string>

// A stand-in engine whose latency, failures and formats a test controls.
//
// Its output is its input, released late: it holds back the newest `latency` samples, which is the
// latest an engine may release its output and still keep the processor's queue full.
class FakeEngine : public vesk::audio::BaseAudioProcessor
{
public:
    // Registers the parameters under ids 0, 1 and 2. The processor's descriptions refer to these
    // same ids. The switch is set field by field because configure only takes float parameters.
    FakeEngine()
    {
        configure(gain, "Gain", "dB", -48.0f, 12.0f, 0.0f);
        addParameter(0, &gain);
        onOff.name = "Switch";
        onOff.minimum = false;
        onOff.maximum = true;
        onOff.defaultValue = true;
        onOff.value = true;
        addParameter(1, &onOff);
        configure(frequency, "Frequency", "Hz", 20.0f, 20000.0f, 1000.0f);
        addParameter(2, &frequency);
    }

    // Reads both latencies at the time of the call, so a test that changes latency affects only
    // later queries.
    vesk::audio::ProcessingInfo getProcessingInfo() override
    {
        vesk::audio::ProcessingInfo info;
        info.latencySamples = latency;
        info.additionalLatencySamples = additionalLatency;
        return info;
    }

    bool setFormat(const vesk::audio::AudioFormat& input, const vesk::audio::AudioFormat& output) override
    {
        // Counts the call, then returns the base's result unchanged.
        ++setFormatCalls;
        return BaseAudioProcessor::setFormat(input, output);
    }

    void reset() override
    {
        ++resetCalls;
        // Drops any samples still held back, so output after a reset starts a fresh delay.
        held.clear();
    }

    vesk::audio::Signal32 process(const vesk::audio::Signal32& input, bool bypassed) override
    {
        ++processCalls;
        lastBypassed = bypassed;
        // Runs before the failure check, so a hook that sets failure makes this same call throw.
        if (duringProcess)
            duringProcess();
        if (!failure.empty())
        {
            // Copied, then cleared before throwing, so the failure fires once and the next call
            // processes normally.
            const std::string message = failure;
            failure.clear();
            throw std::runtime_error(message);
        }
        // With zero or negative latency, the input comes straight back and held is never touched.
        if (latency <= 0)
            return input;
        held.add(input);
        // With latency 64, a first block of 100 samples gives ready = 36. A first block of 32
        // gives -32 and an empty signal.
        const auto ready = held.numSamples - latency;
        return ready > 0 ? held.get(static_cast<int>(ready)) : vesk::audio::Signal32();
    }

    std::string getName() override { return "Fake"; }

    const vesk::audio::AudioFormat& currentInputFormat() const { return inputFormat; }
    const vesk::audio::AudioFormat& currentOutputFormat() const { return outputFormat; }

    int latency = 0;
    int additionalLatency = 0;
    // The next process call throws std::runtime_error with this message (once).
    std::string failure;
    // Called at the start of every process call while it is set, so a test can act from inside
    // processing.
    std::function<void()> duringProcess;
    // Raised by each setFormat, reset and process call. lastBypassed keeps the flag from the most
    // recent process call.
    int setFormatCalls = 0;
    int resetCalls = 0;
    int processCalls = 0;
    bool lastBypassed = false;

private:
    // Sets the value to the default as well, so a new engine starts at its defaults. Each float
    // parameter shows one decimal place.
    static void configure(vesk::audio::TypedProcessorParameter<float, void>& parameter, const char* name,
                          const char* unit, float minimum, float maximum, float defaultValue)
    {
        parameter.name = name;
        parameter.unit = unit;
        parameter.minimum = minimum;
        parameter.maximum = maximum;
        parameter.defaultValue = defaultValue;
        parameter.value = defaultValue;
        parameter.numDecimalPlaces = 1;
    }

    vesk::audio::TypedProcessorParameter<float, void> gain;
    vesk::audio::BoolProcessorParameter onOff;
    vesk::audio::TypedProcessorParameter<float, void> frequency;
    vesk::audio::SignalQueue<vesk::audio::Signal32> held;
};

// A family processor around a FakeEngine, with its three parameters public (gain linear,
// switch linear, frequency logarithmic).
class FakePlugInProcessor : public BasePlugInProcessor
{
public:
    // Delegates to the shared_ptr constructor, so both constructors share one setup path.
    FakePlugInProcessor() : FakePlugInProcessor(std::make_shared<FakeEngine>()) {}

    // engine binds to the object the base also holds, so it stays valid while the processor lives.
    explicit FakePlugInProcessor(std::shared_ptr<FakeEngine> fakeEngine)
        : BasePlugInProcessor(fakeEngine, "Family", "Fake", 0x46414B45, "1.0.0"), engine(*fakeEngine)
    {
        // Added in the same order as the engine's ids 0, 1 and 2.
        parameterDescriptions.add(new ParameterDescription(baseProcessor, 0, "Gain", "dB", 0.1f,
                                                           ParameterDescription::linearMapping));
        parameterDescriptions.add(new ParameterDescription(baseProcessor, 1, "Switch", "", 1.0f,
                                                           ParameterDescription::linearMapping));
        parameterDescriptions.add(new ParameterDescription(baseProcessor, 2, "Frequency", "Hz", 1.0f,
                                                           ParameterDescription::logarithmicMapping));
    }

    // No editor, so the processor can run in tests without a GUI.
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }

    using BasePlugInProcessor::callListeners;
    using BasePlugInProcessor::excludedParameterIds;
    using BasePlugInProcessor::outputQueue;

    FakeEngine& engine;
};
