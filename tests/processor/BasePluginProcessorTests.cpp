/*
 * Tests the index-based parameter interface the base processor gives a host, on a fake engine with
 * three parameters: a gain in dB, an on/off switch and a frequency in Hz. Host calls write the
 * engine and notify processor listeners newest first. The host itself hears only resets it asks
 * for and internal changes sent by engine id. Out-of-range indices and a throwing description get
 * neutral answers. Listener lists must cope with duplicates, null, self-removal during a call, and
 * registration from another thread while the host sets values; value texts keep two decimals and a
 * point in any locale.
 */
#include "tests/processor/CommaDecimalLocale.h"
#include "tests/processor/FakeEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <random>
#include <thread>
#include <utility>
#include <vector>

// Deprecation warnings are silenced from here to the matching end, around the tests of the
// index-based parameter calls.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")

namespace
{
// Records what the host side of the framework hears.
struct HostSpy : juce::AudioProcessorListener
{
    // Index and normalized value of each parameter change the host side hears, in order.
    std::vector<std::pair<int, float>> changes;

    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
    {
        changes.emplace_back(index, value);
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
};

// Records the calls of one processor listener into a shared log, tagged with its name.
struct RecordingListener : BasePlugInProcessor::Listener
{
    RecordingListener(std::vector<std::pair<char, int>>& callLog, char listenerTag)
        : log(callLog), tag(listenerTag)
    {
    }

    // Appends tag and index to the shared log, so the order across several listeners shows, then
    // runs onCall, which lets a test act from inside the notification.
    void parameterChanged(int index) override
    {
        log.emplace_back(tag, index);
        if (onCall)
            onCall();
    }

    std::vector<std::pair<char, int>>& log;
    char tag;
    std::function<void()> onCall;
};

struct EngineSpy : vesk::audio::BaseAudioProcessor::Listener
{
    int parameterChanges = 0;
    void parameterValueChanged(int, float) override { ++parameterChanges; }
    void stateLoaded() override {}
    void formatChanged(const vesk::audio::AudioFormat&, const vesk::audio::AudioFormat&) override {}
};

struct BasePlugInProcessorTest : ::testing::Test
{
    // The host spy is attached for the processor's whole life in each test and removed in the
    // destructor body, before the members are destroyed.
    BasePlugInProcessorTest() { processor.addListener(&host); }
    ~BasePlugInProcessorTest() override { processor.removeListener(&host); }

    FakePlugInProcessor processor;
    HostSpy host;
    std::vector<std::pair<char, int>> log;
};

TEST_F(BasePlugInProcessorTest, IndicesOutsideTheListGetNeutralAnswers)
{
    RecordingListener listener(log, 'a');
    processor.addListener(&listener);

    // The fake has parameters 0 to 2, so -1, 3 and 1000 all lie outside: reads give -1, empty
    // text, 0 or id -1, and writes and resets do nothing.
    for (int index : {-1, 3, 1000})
    {
        SCOPED_TRACE(index);
        EXPECT_EQ(processor.getParameter(index), -1.0f);
        EXPECT_EQ(processor.getParameterName(index), "");
        EXPECT_EQ(processor.getParameterText(index), "");
        EXPECT_EQ(processor.getParameterDefaultValue(index), 0.0f);
        EXPECT_EQ(processor.getInternalParameterId(index), -1);
        processor.setParameter(index, 0.5f);
        processor.resetParameter(index, true);
    }
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(host.changes.empty());
    EXPECT_FLOAT_EQ(processor.engine.getParameterValue(0), 0.0f);
}

TEST_F(BasePlugInProcessorTest, SetParameterWritesTheEngineAndTellsListenersNewestFirstButNotTheHost)
{
    RecordingListener first(log, 'a');
    RecordingListener second(log, 'b');
    processor.addListener(&first);
    processor.addListener(&second);

    processor.setParameter(0, 0.5f);

    // The values in these tests fit a linear range of -48 to 12 dB for parameter 0: 0.5 gives -48
    // + 0.5 × 60 = -18.
    EXPECT_FLOAT_EQ(processor.engine.getParameterValue(0), -18.0f);
    // b was added last and hears first.
    EXPECT_EQ(log, (std::vector<std::pair<char, int>>{{'b', 0}, {'a', 0}}));
    EXPECT_TRUE(host.changes.empty());
}

TEST_F(BasePlugInProcessorTest, HostValuesAreClampedByTheEngine)
{
    // 1.5 lies beyond the range; the engine clamps it to the 12 dB top, which reads back as 1.0.
    processor.setParameter(0, 1.5f);
    EXPECT_FLOAT_EQ(processor.engine.getParameterValue(0), 12.0f);
    EXPECT_FLOAT_EQ(processor.getParameter(0), 1.0f);
}

TEST_F(BasePlugInProcessorTest, EngineListenersHearHostChangesWhileNoEditorIsOpen)
{
    EngineSpy engineSpy;
    processor.engine.addListener(&engineSpy);
    // A host change reaches the engine's own listeners, not just the processor's.
    processor.setParameter(0, 0.25f);
    processor.engine.removeListener(&engineSpy);
    EXPECT_EQ(engineSpy.parameterChanges, 1);
}

TEST_F(BasePlugInProcessorTest, NullAndRepeatedListenersAreIgnored)
{
    RecordingListener listener(log, 'a');
    processor.addListener(&listener);
    // The second add and the null one are ignored, so one setParameter logs one call; removing
    // twice is harmless.
    processor.addListener(&listener);
    processor.addListener(static_cast<BasePlugInProcessor::Listener*>(nullptr));

    processor.setParameter(1, 1.0f);
    EXPECT_EQ(log.size(), 1u);

    processor.removeListener(&listener);
    processor.removeListener(&listener);
    processor.setParameter(1, 1.0f);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(BasePlugInProcessorTest, AListenerRemovingItselfDoesNotStopTheOthers)
{
    RecordingListener first(log, 'a');
    RecordingListener second(log, 'b');
    RecordingListener third(log, 'c');
    for (auto* listener : {&first, &second, &third})
        processor.addListener(listener);
    // Listeners are called newest first, so c runs and removes itself, then b does the same, and a
    // is still reached; afterwards only a is left.
    third.onCall = [&] { processor.removeListener(&third); };
    second.onCall = [&] { processor.removeListener(&second); };

    processor.callListeners(-1);
    EXPECT_EQ(log, (std::vector<std::pair<char, int>>{{'c', -1}, {'b', -1}, {'a', -1}}));

    log.clear();
    processor.callListeners(2);
    EXPECT_EQ(log, (std::vector<std::pair<char, int>>{{'a', 2}}));
}

TEST_F(BasePlugInProcessorTest, ValueTextsHaveTwoDecimalsAndTheUnitOrOnOff)
{
    processor.engine.setParameterValue(0, -6.0f, false);
    EXPECT_EQ(processor.getParameterText(0), "-6.00 dB");
    // An on/off parameter without unit still gets the blank.
    EXPECT_EQ(processor.getParameterText(1), "On ");
    processor.engine.setParameterValue(1, 0.0f, false);
    EXPECT_EQ(processor.getParameterText(1), "Off ");
    processor.engine.setParameterValue(2, 632.456f, false);
    EXPECT_EQ(processor.getParameterText(2), "632.46 Hz");
}

TEST_F(BasePlugInProcessorTest, ValueTextsRoundAsPrintfWithTwoDecimals)
{
    // Fixed seed, so the 500 extra values are the same on every run; the listed values sit near
    // rounding edges and at the range ends.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> anyGain(-48.0f, 12.0f);
    std::vector<float> values = {-6.0f, -0.125f, 0.125f, -0.004f, 0.005f, 11.995f, -47.995f, 12.0f, -48.0f};
    for (int i = 0; i < 500; ++i)
        values.push_back(anyGain(random));
    for (const float value : values)
    {
        processor.engine.setParameterValue(0, value, false);
        char expected[64];
        // The expectation is printed from the value the engine stored, not the one passed in, so
        // clamping or storage rounding does not skew the comparison.
        std::snprintf(expected, sizeof expected, "%.2f dB",
                      static_cast<double>(processor.engine.getParameterValue(0)));
        ASSERT_EQ(processor.getParameterText(0), juce::String(expected)) << value;
    }
}

TEST_F(BasePlugInProcessorTest, ValueTextsKeepTheirPointWhenTheHostSwitchesTheProcessLocale)
{
    const CommaDecimalLocale german;
    // Skipped rather than failed where no comma-decimal locale can be set up.
    if (!german.isActive())
        GTEST_SKIP() << "no German locale and no locale sources to build one from";

    processor.engine.setParameterValue(0, -6.5f, false);
    processor.engine.setParameterValue(2, 632.456f, false);
    EXPECT_EQ(processor.getParameterText(0), "-6.50 dB");
    EXPECT_EQ(processor.getParameterText(1), "On ");
    EXPECT_EQ(processor.getParameterText(2), "632.46 Hz");
}

TEST_F(BasePlugInProcessorTest, ResetParameterRestoresTheDefaultAndTellsTheHostOnlyWhenAsked)
{
    RecordingListener listener(log, 'a');
    processor.addListener(&listener);

    processor.engine.setParameterValue(0, 7.0f, false);
    // Without the flag, the default of 0 dB is restored silently.
    processor.resetParameter(0, false);
    EXPECT_FLOAT_EQ(processor.engine.getParameterValue(0), 0.0f);
    EXPECT_TRUE(host.changes.empty());

    processor.engine.setParameterValue(0, 7.0f, false);
    processor.resetParameter(0, true);
    EXPECT_FLOAT_EQ(processor.engine.getParameterValue(0), 0.0f);
    ASSERT_EQ(host.changes.size(), 1u);
    EXPECT_EQ(host.changes[0].first, 0);
    // The host hears the default as a normalized value: 0 dB is (0 + 48) / 60 = 0.8. Processor
    // listeners hear neither reset.
    EXPECT_FLOAT_EQ(host.changes[0].second, 0.8f);
    EXPECT_TRUE(log.empty());
}

TEST_F(BasePlugInProcessorTest, InternalChangesAreSentToTheHostByEngineId)
{
    processor.engine.setParameterValue(2, 20000.0f, false);
    processor.notifyInternalParameterChange(2);
    // 99 is no engine id of this processor and is dropped without a call.
    processor.notifyInternalParameterChange(99);
    ASSERT_EQ(host.changes.size(), 1u);
    EXPECT_EQ(host.changes[0].first, 2);
    // 20000 Hz is sent as the top of the range, 1.0, and the engine keeps the value.
    EXPECT_FLOAT_EQ(host.changes[0].second, 1.0f);
    EXPECT_FLOAT_EQ(processor.engine.getParameterValue(2), 20000.0f);
}

TEST_F(BasePlugInProcessorTest, ClearSettingsResetsAllButExcludedIdsAndTellsNobody)
{
    RecordingListener listener(log, 'a');
    processor.addListener(&listener);
    processor.excludedParameterIds.add(2);
    processor.engine.setParameterValue(0, 5.0f, false);
    processor.engine.setParameterValue(1, 0.0f, false);
    processor.engine.setParameterValue(2, 50.0f, false);

    // Every parameter but the excluded engine id 2 goes back to its default, 0 dB and On, and
    // neither listeners nor the host hear of it.
    processor.clearSettings();

    EXPECT_FLOAT_EQ(processor.engine.getParameterValue(0), 0.0f);
    EXPECT_FLOAT_EQ(processor.engine.getParameterValue(1), 1.0f);
    EXPECT_FLOAT_EQ(processor.engine.getParameterValue(2), 50.0f);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(host.changes.empty());
}

TEST_F(BasePlugInProcessorTest, LooksUpParametersByEngineIdAndPublicIndex)
{
    // For the fake, engine id and public index coincide; an unknown id gives -1 or null.
    EXPECT_EQ(processor.findPublicParameterIndex(2), 2);
    EXPECT_EQ(processor.findPublicParameterIndex(7), -1);
    EXPECT_EQ(processor.findPublicParameter(7), nullptr);
    ASSERT_NE(processor.findPublicParameter(1), nullptr);
    EXPECT_EQ(processor.findPublicParameter(1)->name, "Switch");
    EXPECT_EQ(processor.getInternalParameterId(2), 2);
}

TEST_F(BasePlugInProcessorTest, GivesTheFixedAnswers)
{
    EXPECT_EQ(processor.getName(), "Vesk Digital Fake");
    EXPECT_EQ(processor.getShortName(), "Fake");
    // Channel names are 1-based numbers: index 0 is "1" and index 7 is "8".
    EXPECT_EQ(processor.getInputChannelName(0), "1");
    EXPECT_EQ(processor.getOutputChannelName(7), "8");
    EXPECT_TRUE(processor.isInputChannelStereoPair(3));
    EXPECT_TRUE(processor.isOutputChannelStereoPair(0));
    EXPECT_FALSE(processor.acceptsMidi());
    EXPECT_FALSE(processor.producesMidi());
    EXPECT_FALSE(processor.silenceInProducesSilenceOut());
    EXPECT_EQ(processor.getTailLengthSeconds(), 0.0);
    EXPECT_EQ(processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ(processor.getTotalNumOutputChannels(), 2);
}

// A description that fails after it was built, as one with a broken mapping would.
struct FailingDescription : ParameterDescription
{
    using ParameterDescription::ParameterDescription;
    bool failing = false;
    // Reads fail only once the flag is set; writes always fail.
    float getNormalizedParameterValue() override
    {
        if (failing)
            throw std::runtime_error("Unknown mapping mode");
        return ParameterDescription::getNormalizedParameterValue();
    }
    void setNormalizedParameterValue(float, bool) override
    {
        throw std::runtime_error("Unknown mapping mode");
    }
};

struct FailingDescriptionProcessor : FakePlugInProcessor
{
    FailingDescriptionProcessor()
    {
        failing =
            new FailingDescription(baseProcessor, 0, "Broken", "", 0.1f, ParameterDescription::linearMapping);
        parameterDescriptions.add(failing);
        // The flag is set only after the description is added, so anything done while building and
        // adding it still reads normally.
        failing->failing = true;
    }
    FailingDescription* failing;
};

TEST(BasePlugInProcessorFailures, AFailingDescriptionNeverThrowsIntoTheHost)
{
    FailingDescriptionProcessor processor;
    // The broken description was added last, so it has the highest index.
    const int broken = processor.getNumParameters() - 1;
    EXPECT_NO_THROW(processor.setParameter(broken, 0.5f));
    // A read that throws gives the same -1 as an index out of range.
    EXPECT_EQ(processor.getParameter(broken), -1.0f);
    EXPECT_NO_THROW(processor.resetParameter(broken, true));
    EXPECT_NO_THROW(processor.notifyInternalParameterChange(0));
    EXPECT_EQ(processor.getParameterName(broken), "Broken");
}
} // namespace

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

namespace
{
struct CountingListener : BasePlugInProcessor::Listener
{
    // Atomic because the host thread calls it while the main thread reads it.
    std::atomic<int> calls{0};
    void parameterChanged(int) override { ++calls; }
};

TEST(BasePlugInProcessorThreads, ListenersComeAndGoWhileTheHostSetsParametersOnAnotherThread)
{
    FakePlugInProcessor processor;
    CountingListener resident;
    processor.addListener(&resident);
    std::atomic<bool> running{true};
    // Cycles through all three parameters with values from 0 to 0.99 until told to stop.
    std::thread host(
        [&]
        {
            for (int k = 0; running; ++k)
                processor.setParameter(k % 3, static_cast<float>(k % 100) / 100.0f);
        });

    // The editor registering and leaving over and over, as windows open and close.
    std::vector<CountingListener> visitors(16);
    // The vector is never resized, so the listener addresses stay valid across all 200 rounds of
    // 16 adds and removals.
    for (int round = 0; round < 200; ++round)
    {
        for (auto& visitor : visitors)
            processor.addListener(&visitor);
        for (auto& visitor : visitors)
            processor.removeListener(&visitor);
    }
    running = false;
    host.join();
    // After join, one more call on this thread makes sure the resident listener was called at
    // least once, even if the host thread never got to run its loop.
    processor.setParameter(0, 0.5f);
    EXPECT_GT(resident.calls.load(), 0);
}
} // namespace
