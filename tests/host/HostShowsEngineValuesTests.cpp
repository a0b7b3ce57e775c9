#include "tests/host/HostedKorvel.h"

#include <atomic>
#include <random>
#include <thread>
#include <vector>

namespace
{
std::vector<juce::AudioProcessorParameter*> automatableParameters(juce::AudioPluginInstance& instance)
{
    std::vector<juce::AudioProcessorParameter*> result;
    for (auto* parameter : instance.getParameters())
        if (parameter->isAutomatable())
            result.push_back(parameter);
    return result;
}

// Three host threads set random values on every automatable parameter, the program-change
// parameter included, while a fourth runs audio blocks. Each parameter has one writer: two host
// threads writing the same parameter at once race inside the framework's host, which keeps the
// value it shows and the value it sends in two separate stores.
void raceParameterAndProgramChanges(juce::AudioPluginInstance& instance, unsigned seed)
{
    const auto parameters = automatableParameters(instance);
    constexpr size_t setterCount = 3;
    std::atomic<size_t> settersRunning{setterCount};
    std::vector<std::thread> threads;
    for (size_t thread = 0; thread < setterCount; ++thread)
        threads.emplace_back(
            [&, thread]
            {
                std::mt19937 random(seed * 7919u + static_cast<unsigned>(thread));
                std::uniform_real_distribution<float> value(0.0f, 1.0f);
                std::uniform_int_distribution<size_t> pick(0, (parameters.size() - 1 - thread) / setterCount);
                for (int change = 0; change < 60; ++change)
                {
                    parameters[thread + pick(random) * setterCount]->setValueNotifyingHost(value(random));
                    std::this_thread::yield();
                }
                --settersRunning;
            });
    threads.emplace_back(
        [&]
        {
            juce::AudioBuffer<float> block(2, 64);
            juce::MidiBuffer midi;
            while (settersRunning > 0)
            {
                block.clear();
                instance.processBlock(block, midi);
            }
        });
    for (auto& thread : threads)
        thread.join();
}

// What a shown value means to the plug-in: the value itself, or for the program-change parameter
// the program it selects (the framework's client takes floor(value * count)).
float meaningOf(juce::AudioPluginInstance& instance, juce::AudioProcessorParameter* parameter, float value)
{
    if (parameter->getName(100) != "Program")
        return value;
    const int count = instance.getNumPrograms();
    return static_cast<float>(juce::jmin(count - 1, static_cast<int>(value * static_cast<float>(count))));
}
} // namespace

TEST_F(HostedKorvel, AfterRacingParameterAndProgramChangesTheHostShowsWhatThePlugInUses)
{
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u})
        for (int repeat = 0; repeat < 6; ++repeat)
        {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", repeat " << repeat);
            auto instance = createInstance();
            ASSERT_NE(instance, nullptr);
            instance->prepareToPlay(44100.0, 64);
            raceParameterAndProgramChanges(*instance, seed);
            MessageLoop::runPending();

            // A host state holds what the plug-in uses: restoring one just taken must leave every
            // value the host shows where it was.
            std::mt19937 random(seed);
            std::uniform_real_distribution<float> value(0.0f, 1.0f);
            for (auto* parameter : automatableParameters(*instance))
            {
                if (parameter == instance->getBypassParameter())
                    continue;
                SCOPED_TRACE(parameter->getName(100));
                // Asking for the state first hands the plug-in the values still on their way to it
                // (the framework's host does so before it saves).
                juce::MemoryBlock state;
                instance->getStateInformation(state);
                MessageLoop::runPending();
                const float shown = parameter->getValue();

                instance->getStateInformation(state);
                parameter->setValueNotifyingHost(value(random));
                instance->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
                MessageLoop::runPending();
                EXPECT_NEAR(meaningOf(*instance, parameter, parameter->getValue()),
                            meaningOf(*instance, parameter, shown), 0.1f);
            }
            instance->releaseResources();
        }
}
