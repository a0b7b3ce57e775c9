/*
 * Tests BaseAudioProcessor through ParameterEngine, a pass-through engine that registers float
 * parameters. It checks that out-of-range parameter ids throw, that values are clamped, that
 * listeners are notified, that the base operations give neutral defaults, and that formats are
 * announced. It also checks the state stream: a 32-bit little-endian count followed by that many
 * pairs of id and float bits. The byte helpers build such streams by hand, so saved output can be
 * compared byte for byte, and broken or odd streams can be fed to loadState.
 */
#include "MemoryStreams.h"
#include "RecordingListener.h"

#include "engine/Processor/BaseAudioProcessor.h"
#include "engine/Processor/TypedProcessorParameter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using vesk::audio::AudioFormat;
using vesk::audio::BaseAudioProcessor;
using vesk::audio::Signal32;
using vesk::test::MemoryInputStream;
using vesk::test::MemoryOutputStream;
using vesk::test::RecordingListener;

namespace
{
// An engine with `count` float parameters of range -48..12 (default 0), and optionally one
// registered with a gap before it.
class ParameterEngine : public BaseAudioProcessor
{
public:
    // One more element than count is allocated for the optional gap parameter. addParameter takes
    // pointers into `owned`, which lives as long as the engine.
    explicit ParameterEngine(int count, int gapBefore = -1) : owned(static_cast<size_t>(count) + 1)
    {
        for (int id = 0; id < count; ++id)
        {
            auto& p = owned[static_cast<size_t>(id)];
            p.name = "P" + std::to_string(id);
            p.minimum = -48.0f;
            p.maximum = 12.0f;
            p.defaultValue = 0.0f;
            p.value = 0.0f;
            addParameter(id, &p);
        }
        if (gapBefore >= 0)
            addParameter(gapBefore + 1, &owned.back());
    }

    Signal32 process(const Signal32& input, bool) override { return input; }
    std::string getName() override { return "Test"; }

private:
    std::deque<vesk::audio::TypedProcessorParameter<float, void>> owned;
};

// Writes each word low byte first. For example, 2 becomes the bytes 02 00 00 00.
std::vector<unsigned char> littleEndian(std::initializer_list<uint32_t> words)
{
    std::vector<unsigned char> bytes;
    for (uint32_t w : words)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<unsigned char>(w >> shift));
    return bytes;
}

uint32_t bitsOf(float value)
{
    uint32_t bits = 0;
    // memcpy copies the float's bit pattern into an integer without reinterpreting the pointer.
    std::memcpy(&bits, &value, 4);
    return bits;
}

// The state stream of the listed values for ids 0, 1, ...
std::vector<unsigned char> stateOf(std::initializer_list<float> values)
{
    std::vector<unsigned char> bytes = littleEndian({static_cast<uint32_t>(values.size())});
    uint32_t id = 0;
    for (float v : values)
    {
        const auto entry = littleEndian({id++, bitsOf(v)});
        bytes.insert(bytes.end(), entry.begin(), entry.end());
    }
    return bytes;
}
} // namespace

TEST(BaseAudioProcessor, ParameterIdsOutsideTheListRaiseOutOfRangeAndChangeNothing)
{
    ParameterEngine engine(3);
    RecordingListener listener;
    engine.addListener(&listener);
    float lowest = 0, highest = 0;
    const std::vector<std::function<void(int)>> operations = {
        [&](int id) { engine.getParameterValue(id); },
        [&](int id) { engine.getParameterRange(id, lowest, highest); },
        [&](int id) { engine.setParameterValue(id, 5.0f, true); },
        [&](int id) { engine.resetParameterValue(id, true); },
    };
    // Ids -1, 3 and 1000 all lie outside the three registered ids (0 to 2). Every one of the four
    // operations must throw out_of_range with the message "Parameter index".
    for (int id : {-1, 3, 1000})
        for (const auto& operation : operations)
        {
            try
            {
                operation(id);
                // Reached only when the operation did not throw.
                ADD_FAILURE() << "no exception for id " << id;
            }
            catch (const std::out_of_range& error)
            {
                EXPECT_STREQ(error.what(), "Parameter index");
            }
        }
    // A rejected set or reset must not notify listeners or change any stored value.
    EXPECT_TRUE(listener.parameterChanges.empty());
    for (int id = 0; id < 3; ++id)
        EXPECT_EQ(engine.getParameterValue(id), 0.0f);
}

TEST(BaseAudioProcessor, AnIdNotYetRegisteredCountsAsOutOfRange)
{
    ParameterEngine engine(1, /*gapBefore*/ 1); // ids 0 and 2 registered, 1 missing
    EXPECT_EQ(engine.getNumParameters(), 3);
    // An unregistered id inside the counted range throws, just as an id past the end does.
    EXPECT_THROW(engine.getParameterValue(1), std::out_of_range);
    EXPECT_NO_THROW(engine.getParameterValue(2));
}

TEST(BaseAudioProcessor, SetParameterValueClampsAndTellsListenersTheValueAsPassed)
{
    ParameterEngine engine(2);
    RecordingListener first, second;
    engine.addListener(&first);
    engine.addListener(&second);

    engine.setParameterValue(1, 20.0f, true);
    // 20 is clamped to the maximum of 12, yet listeners are told the 20 that was passed.
    EXPECT_EQ(engine.getParameterValue(1), 12.0f);
    for (const RecordingListener* l : {&first, &second})
    {
        ASSERT_EQ(l->parameterChanges.size(), 1u);
        EXPECT_EQ(l->parameterChanges[0], std::make_pair(1, 20.0f));
    }

    engine.setParameterValue(0, -3.0f, false);
    EXPECT_EQ(engine.getParameterValue(0), -3.0f);
    EXPECT_EQ(first.parameterChanges.size(), 1u) << "no notification without notify";

    engine.removeListener(&second);
    // A reset returns the parameter to its default of 0 and notifies the listeners that remain.
    engine.resetParameterValue(1, true);
    EXPECT_EQ(engine.getParameterValue(1), 0.0f);
    EXPECT_EQ(first.parameterChanges.back(), std::make_pair(1, 0.0f));
    EXPECT_EQ(second.parameterChanges.size(), 1u) << "a removed listener hears nothing";
}

TEST(BaseAudioProcessor, BaseOperationsGiveNeutralAnswers)
{
    ParameterEngine engine(0);
    const auto info = engine.getProcessingInfo();
    EXPECT_EQ(info.reserved, 0);
    EXPECT_EQ(info.latencySamples, 0);
    EXPECT_EQ(info.additionalLatencySamples, 0);
    EXPECT_EQ(info.reservedScale, 1.0);
    EXPECT_FALSE(engine.analyze(Signal32(1, 4, 0.0f), false));
    EXPECT_FALSE(engine.hasUserInterface());
    EXPECT_EQ(engine.createUserInterface(), nullptr);
    const vesk::UUID id = engine.getUniqueIdentifier();
    // The engine's identifier is compared byte for byte with the nil UUID.
    EXPECT_EQ(std::memcmp(&id, &vesk::stock_uuids::Nil, sizeof(vesk::UUID)), 0);
    EXPECT_EQ(engine.maximumBlockSize, -1);
}

TEST(BaseAudioProcessor, SetFormatStoresAndAnnouncesBothFormats)
{
    ParameterEngine engine(0);
    RecordingListener listener;
    engine.addListener(&listener);
    AudioFormat input, output;
    input.createDefaultChannelMapping(2);
    input.sampleRate = 48000.0;
    output.createDefaultChannelMapping(1);
    output.sampleRate = 44100.0;

    // setFormat reports success and passes the input and output formats to the listener as one
    // pair.
    EXPECT_TRUE(engine.setFormat(input, output));
    ASSERT_EQ(listener.formats.size(), 1u);
    EXPECT_EQ(listener.formats[0].first.channelMapping, input.channelMapping);
    EXPECT_EQ(listener.formats[0].second.sampleRate, 44100.0);
}

TEST(EngineStateStream, SavesCountThenIdValuePairsLittleEndian)
{
    ParameterEngine engine(2);
    engine.setParameterValue(0, -6.0f, false);
    engine.setParameterValue(1, 2.5f, false);
    MemoryOutputStream out;
    EXPECT_TRUE(engine.saveState(&out));
    // The saved bytes must match the hand-built stream exactly: count, ids in order, then the raw
    // float bits.
    EXPECT_EQ(out.bytes, stateOf({-6.0f, 2.5f}));
}

TEST(EngineStateStream, RoundTripRestoresEveryValueAndTellsListenersOnce)
{
    ParameterEngine source(4);
    // Both range ends and -0.1 are used, and each must come back bit for bit.
    const float values[] = {-48.0f, 12.0f, -0.1f, 3.75f};
    for (int id = 0; id < 4; ++id)
        source.setParameterValue(id, values[id], false);
    MemoryOutputStream out;
    ASSERT_TRUE(source.saveState(&out));

    ParameterEngine target(4);
    RecordingListener listener;
    target.addListener(&listener);
    MemoryInputStream in(out.bytes);
    EXPECT_TRUE(target.loadState(&in));
    for (int id = 0; id < 4; ++id)
        EXPECT_EQ(target.getParameterValue(id), values[id]);
    EXPECT_EQ(listener.statesLoaded, 1);
    // A load notifies its listeners once, through the state-loaded count, and sends no
    // per-parameter change.
    EXPECT_TRUE(listener.parameterChanges.empty()) << "loading writes without notification";
}

TEST(EngineStateStream, AnEngineWithoutParametersSavesOnlyACountOfZero)
{
    ParameterEngine engine(0);
    MemoryOutputStream out;
    EXPECT_TRUE(engine.saveState(&out));
    // Zero parameters give just the 4-byte count 0, and reading that back succeeds.
    EXPECT_EQ(out.bytes, littleEndian({0}));

    RecordingListener listener;
    engine.addListener(&listener);
    MemoryInputStream in(out.bytes);
    EXPECT_TRUE(engine.loadState(&in));
    EXPECT_EQ(listener.statesLoaded, 1);
}

TEST(EngineStateStream, ANegativeCountReadsNothingMoreAndSucceeds)
{
    ParameterEngine engine(1);
    RecordingListener listener;
    engine.addListener(&listener);
    // The count 0xFFFFFFFB is taken as -5. The (0, 7.0) pair after it is never applied, yet the
    // load succeeds and is announced.
    MemoryInputStream in(littleEndian({static_cast<uint32_t>(-5), 0, bitsOf(7.0f)}));
    EXPECT_TRUE(engine.loadState(&in));
    EXPECT_EQ(engine.getParameterValue(0), 0.0f);
    EXPECT_EQ(listener.statesLoaded, 1);
}

TEST(EngineStateStream, BrokenStreamsKeepWhatWasAppliedAndTellNoListener)
{
    auto withBadSecondId = stateOf({4.0f});
    // Byte 0 is the low byte of the count, so the one-pair stream now claims two pairs. The tail
    // adds a pair with id 7 and then a (0, 6.0) pair.
    withBadSecondId[0] = 2;
    const auto tail = littleEndian({7, bitsOf(5.0f), 0, bitsOf(6.0f)});
    withBadSecondId.insert(withBadSecondId.end(), tail.begin(), tail.end());

    auto truncated = stateOf({4.0f, 5.0f});
    // Removing 2 of the 20 bytes makes the stream end partway through the second value, after the
    // first pair has already been applied.
    truncated.resize(truncated.size() - 2);

    const struct
    {
        const char* what;
        std::vector<unsigned char> bytes;
        float firstValueAfter;
    } cases[] = {
        {"second id outside the list", withBadSecondId, 4.0f},
        {"stream ends inside the second value", truncated, 4.0f},
        {"stream ends inside the count", {1, 0}, 0.0f},
        {"count promises more than the stream holds", littleEndian({1000000, 0, bitsOf(4.0f)}), 4.0f},
        {"empty stream", {}, 0.0f},
    };
    for (const auto& c : cases)
    {
        ParameterEngine engine(3);
        RecordingListener listener;
        engine.addListener(&listener);
        MemoryInputStream in(c.bytes);
        EXPECT_FALSE(engine.loadState(&in)) << c.what;
        // Pairs read before the failure stay applied: parameter 0 keeps 4.0 wherever the first
        // pair was complete, and otherwise keeps 0.
        EXPECT_EQ(engine.getParameterValue(0), c.firstValueAfter) << c.what;
        EXPECT_EQ(engine.getParameterValue(1), 0.0f) << c.what;
        // A failed load is never announced to listeners.
        EXPECT_EQ(listener.statesLoaded, 0) << c.what;
    }
}

TEST(EngineStateStream, NullStreamsAreRefused)
{
    ParameterEngine engine(1);
    EXPECT_FALSE(engine.saveState(nullptr));
    EXPECT_FALSE(engine.loadState(nullptr));
}

TEST(EngineStateStream, NotANumberInTheStreamLeavesThatParameterAsItWas)
{
    ParameterEngine engine(2);
    engine.setParameterValue(0, 1.0f, false);
    // A NaN value is skipped, so parameter 0 keeps its 1.0. The next pair is still applied and the
    // load succeeds.
    MemoryInputStream in(stateOf({std::nanf(""), 2.0f}));
    EXPECT_TRUE(engine.loadState(&in));
    EXPECT_EQ(engine.getParameterValue(0), 1.0f);
    EXPECT_EQ(engine.getParameterValue(1), 2.0f);
}
