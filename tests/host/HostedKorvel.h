#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <memory>

namespace juce
{
// The framework's own step of the Linux message loop (what its plug-in wrapper runs, too).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

// The built bundle, loaded once per test program through the framework's VST3 hosting, the code
// path a real host takes. The JUCE runtime (message manager) lives for the whole program.
class HostedKorvel : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (juceRuntime == nullptr)
            juceRuntime = new juce::ScopedJuceInitialiser_GUI();
        if (knownPlugins == nullptr)
        {
            knownPlugins = new juce::KnownPluginList();
            juce::OwnedArray<juce::PluginDescription> found;
            knownPlugins->scanAndAddFile(bundlePath(), true, found, format());
        }
    }

    static juce::String bundlePath() { return juce::File(KORVEL_VST3_BUNDLE).getFullPathName(); }

    static juce::VST3PluginFormat& format()
    {
        static juce::VST3PluginFormat vst3;
        return vst3;
    }

    // A new instance of the first plug-in found in the bundle, prepared at sampleRate.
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

    static juce::ScopedJuceInitialiser_GUI* juceRuntime;
    static juce::KnownPluginList* knownPlugins;
};
