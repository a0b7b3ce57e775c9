#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <memory>

// The built bundle, scanned once per test program through the framework's VST3 hosting, the code
// path a real host takes. The JUCE runtime (message manager) lives while the tests run.
class HostedKorvel : public ::testing::Test
{
public:
    // Starts the runtime and scans the bundle before the first test; shuts both down after the last.
    class Environment : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            juceRuntime = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
            knownPlugins = std::make_unique<juce::KnownPluginList>();
            juce::OwnedArray<juce::PluginDescription> found;
            knownPlugins->scanAndAddFile(bundlePath(), true, found, format());
        }

        void TearDown() override
        {
            knownPlugins.reset();
            juceRuntime.reset();
        }
    };

protected:
    static juce::String bundlePath() { return juce::File(KORVEL_VST3_BUNDLE).getFullPathName(); }

    static juce::VST3PluginFormat& format()
    {
        static juce::VST3PluginFormat vst3;
        return vst3;
    }

    // A new instance of the first plug-in found in the bundle.
    static std::unique_ptr<juce::AudioPluginInstance> createInstance(double sampleRate = 44100.0,
                                                                     int blockSize = 512)
    {
        const auto types = knownPlugins->getTypes();
        if (types.isEmpty())
            return nullptr;
        juce::String error;
        auto instance =
            format().createInstanceFromDescription(types.getReference(0), sampleRate, blockSize, error);
        EXPECT_TRUE(error.isEmpty()) << error;
        return instance;
    }

    // The program of that name in the host's list; -1 when there is none.
    static int programIndex(juce::AudioPluginInstance& instance, const juce::String& name)
    {
        for (int i = 0; i < instance.getNumPrograms(); ++i)
            if (instance.getProgramName(i) == name)
                return i;
        return -1;
    }

    // Runs the host's message loop until the condition holds or the time is up. A plug-in reports
    // some changes (a new latency after activation) asynchronously, as it would to a real host.
    template <typename Condition>
    static bool pumpMessagesUntil(Condition condition, int timeoutMilliseconds = 5000)
    {
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMilliseconds);
        while (!condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            if (!juce::dispatchNextMessageOnSystemQueue(true))
                juce::Thread::sleep(1);
        }
        return true;
    }

    // Prepares the instance and waits until the host has heard the plug-in's latency.
    static int prepareAndWaitForLatency(juce::AudioPluginInstance& instance, double sampleRate, int blockSize)
    {
        instance.prepareToPlay(sampleRate, blockSize);
        pumpMessagesUntil([&] { return instance.getLatencySamples() > 0; });
        return instance.getLatencySamples();
    }

    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceRuntime;
    static inline std::unique_ptr<juce::KnownPluginList> knownPlugins;
};
