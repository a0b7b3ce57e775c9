#include "tests/host/EngineValues.h"
#include "tests/host/HostedKorvel.h"

#include <functional>

namespace
{
constexpr int quality = 5;

// What pluginval does to reach a VST3's state from its test thread.
void onMessageThread(const std::function<void()>& call)
{
    juce::WaitableEvent done;
    juce::MessageManager::callAsync(
        [&]
        {
            call();
            done.signal();
        });
    done.wait();
}

juce::MemoryBlock takeState(juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock state;
    onMessageThread([&] { instance.getStateInformation(state); });
    return state;
}

// Restores the state, then checks on the message thread that the host shows what the engine uses.
void restoreAndCheck(juce::AudioPluginInstance& instance, const juce::MemoryBlock& state,
                     const std::string& context)
{
    onMessageThread(
        [&]
        {
            instance.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
            EngineValues::expectHostShowsThem(instance, context);
        });
}

juce::Array<juce::AudioProcessorParameter*>
nonBypassAutomatableParameters(juce::AudioPluginInstance& instance)
{
    juce::Array<juce::AudioProcessorParameter*> parameters;
    for (auto* parameter : instance.getParameters())
        if (parameter->isAutomatable() && parameter != instance.getBypassParameter())
            parameters.add(parameter);
    return parameters;
}
} // namespace

// pluginval's "Plugin state" and "Plugin state restoration", in order on one instance: random
// values for every parameter, the host's program-change parameter included, set from the
// validator's thread while the message thread restores states. A program change handed over at
// the start of a restore must not leave values behind that reach the engine after it.
TEST_F(HostedKorvel, PluginvalsStateStepsLeaveTheHostShowingWhatTheEngineUses)
{
    for (int seed = 1; seed <= 24; ++seed)
    {
        auto instance = createInstance();
        ASSERT_NE(instance, nullptr);
        const auto parameters = nonBypassAutomatableParameters(*instance);
        ASSERT_TRUE(parameters.getLast()->getName(100) == "Program") << "the presets are the host's programs";

        // The validator's thread, while this one runs messages (the host's timer that hands
        // values to the plug-in among them).
        MessageLoop::runOnAnotherThread(
            [&]
            {
                juce::Random random(seed);
                const auto context = "seed " + std::to_string(seed);

                auto original = takeState(*instance);
                for (auto* parameter : parameters)
                    parameter->setValue(random.nextFloat());
                restoreAndCheck(*instance, original, context + ", after the plug-in state step");

                original = takeState(*instance);
                for (auto* parameter : parameters)
                {
                    parameter->setValue(random.nextFloat());
                    restoreAndCheck(*instance, original,
                                    context + ", restoring after " + parameter->getName(100).toStdString());
                }
            });
    }
}

// A program change more than 200 ms after a restore is the user's, not the host's echo of its
// session: the host shows the preset, and the engine uses it.
TEST_F(HostedKorvel, AProgramChangeWellAfterARestoreShowsThePresetInTheHost)
{
    auto instance = createInstance();
    ASSERT_NE(instance, nullptr);
    instance->prepareToPlay(44100.0, 512);
    const int heavy = programIndex(*instance, "Heavy clipping");
    ASSERT_GE(heavy, 0);

    juce::MemoryBlock state;
    instance->getStateInformation(state);
    instance->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    pumpMessagesUntil([] { return false; }, 250);

    instance->setCurrentProgram(heavy);
    pumpMessagesUntil([&] { return EngineValues::hostShowsThem(*instance); });
    EngineValues::expectHostShowsThem(*instance, "after the program change");
    EXPECT_FLOAT_EQ(instance->getParameters()[quality]->getValue(), 0.9f) << "the preset's quality";
    instance->releaseResources();
}
