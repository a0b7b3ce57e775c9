/*
 * Tests the binary settings snapshot that getStateInformation writes and that setStateInformation
 * and setParameterSettings read, including the undo, redo and A/B slots that store the same
 * snapshots. Fixture helpers take and restore state and set two known settings, X and Y. The tests
 * check the exact bytes of the default state, a round trip into another instance, rejection of
 * damaged streams with no change and no listener call, clamping and acceptance of older versions,
 * the restore time stamp, and a randomized damage test. That last test requires the processor to
 * accept a stream exactly when ParameterSettingsStream::read does.
 */
#include "processor/ParameterSettingsStream.h"
#include "tests/processor/product/TestableKorvel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

// Silences GCC-like deprecated-declaration warnings for all the test code that follows.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")

namespace
{
// Parameter ids as used in engineValue and in the stream entries.
constexpr int inputGain = 3;
constexpr int outputGain = 4;
constexpr int quality = 5;

struct SettingsSnapshotTest : ::testing::Test, ObservedKorvel
{
    juce::MemoryBlock state()
    {
        juce::MemoryBlock block;
        processor.getStateInformation(block);
        return block;
    }

    void restore(const juce::MemoryBlock& block)
    {
        // The block size is cast to int because setStateInformation takes an int size.
        processor.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    }

    // Settings "X" and "Y" of the undo and A/B cases.
    void setX()
    {
        processor.setEngineValue(inputGain, -3.0f);
        processor.setCurrentPresetName("X");
    }

    void setY()
    {
        processor.setEngineValue(inputGain, -9.0f);
        processor.setEngineValue(quality, 80.0f);
        processor.setCurrentPresetName("Y");
    }

    // Quality is checked at its default 50 because setX leaves it alone; since Y sets it to 80, a
    // pass after Y proves the whole snapshot came back.
    void expectX()
    {
        EXPECT_EQ(processor.engineValue(inputGain), -3.0f);
        EXPECT_EQ(processor.engineValue(quality), 50.0f);
        EXPECT_EQ(processor.getCurrentPresetName(), "X");
    }

    void expectY()
    {
        EXPECT_EQ(processor.engineValue(inputGain), -9.0f);
        EXPECT_EQ(processor.engineValue(quality), 80.0f);
        EXPECT_EQ(processor.getCurrentPresetName(), "Y");
    }
};

// Returns a copy of block with four bytes at offset replaced by value in little-endian order; the
// offsets below treat the stream as a 16-byte header, a count at byte 12, then 8-byte entries of
// an id followed by a value.
juce::MemoryBlock withInt(juce::MemoryBlock block, int offset, juce::int32 value)
{
    const auto littleEndian = juce::ByteOrder::swapIfBigEndian(static_cast<juce::uint32>(value));
    block.copyFrom(&littleEndian, offset, 4);
    return block;
}
} // namespace

TEST_F(SettingsSnapshotTest, DefaultSettingsNamedResetAreSavedAsTheDocumented78Bytes)
{
    processor.setCurrentPresetName("Reset");
    const unsigned char expected[] = {
        0x4B, 0x53, 0x45, 0x56, 0x52, 0x4F, 0x4B, 0x56, 0x01, 0x08, 0x01, 0x00, 0x06, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0xC0, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0xC0,
        0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x48, 0x42,
        0x3E, 0x47, 0x43, 0x09, 0x4A, 0xAF, 0x04, 0x87, 0x52, 0x65, 0x73, 0x65, 0x74, 0x00};
    // Any change to the layout, the defaults or the name encoding changes these bytes and fails
    // the test.
    const auto saved = state();
    EXPECT_EQ(saved, juce::MemoryBlock(expected, sizeof expected));
    EXPECT_EQ(processor.getVersionCode(), 67585);

    const auto before = processor.engineValues();
    // Restoring its own state leaves the values as they are, gives one listener call with -1 and
    // hands nothing to the host.
    restore(saved);
    EXPECT_EQ(processor.engineValues(), before);
    EXPECT_EQ(listener.calls, std::vector<int>{-1});
    // The host hands the same state to the controller and reads the values itself.
    expectHandedToTheHost(0);
}

TEST_F(SettingsSnapshotTest, SavedStateRestoresValuesAndPresetNameInAnotherInstance)
{
    processor.setEngineValue(inputGain, -12.5f);
    processor.setEngineValue(quality, 90.0f);
    // A non-ASCII UTF-8 name checks that the name survives the byte encoding.
    processor.setCurrentPresetName(juce::CharPointer_UTF8("Gr\xc3\xbc\x6e"));
    const auto saved = state();

    TestableKorvel other;
    other.setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    EXPECT_EQ(other.engineValues(), processor.engineValues());
    EXPECT_EQ(other.getCurrentPresetName(), processor.getCurrentPresetName());
}

TEST_F(SettingsSnapshotTest, RejectedStreamsChangeNothingAndCallNoListener)
{
    processor.setCurrentPresetName("Before");
    processor.setEngineValue(inputGain, -7.0f);
    const auto before = processor.engineValues();

    // The good stream holds different values and a different name from the state restored next, so
    // any partial apply of a damaged copy would show.
    processor.setCurrentPresetName("Other");
    processor.setEngineValue(inputGain, 1.0f);
    const auto good = state();
    processor.setCurrentPresetName("Before");
    processor.setEngineValue(inputGain, -7.0f);

    float nan = std::numeric_limits<float>::quiet_NaN();
    juce::int32 nanBits;
    std::memcpy(&nanBits, &nan, 4);
    // The damaged copies are a short header, wrong plug-in code or magic, a bad id in the second
    // entry, a cut inside the third entry, counts too large or negative, and a NaN in the fourth
    // entry's value.
    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        {"15 bytes", juce::MemoryBlock(good.getData(), 15)},
        {"foreign plug-in code", withInt(good, 4, 0x564B4F53)},
        {"foreign magic", withInt(good, 0, 0x4B534556)},
        {"unknown id in the second entry", withInt(good, 16 + 8, 9)},
        {"ends inside its entries", juce::MemoryBlock(good.getData(), 16 + 8 * 2 + 4)},
        {"count beyond the stream", withInt(good, 12, 100)},
        {"negative count", withInt(good, 12, -2)},
        {"NaN value", withInt(good, 16 + 8 * 3 + 4, nanBits)},
    };
    for (const auto& [what, stream] : cases)
    {
        juce::MemoryInputStream in(stream, false);
        EXPECT_FALSE(processor.setParameterSettings(in)) << what;
        // setStateInformation must reject the same stream without changing anything.
        restore(stream);
        EXPECT_EQ(processor.engineValues(), before) << what;
        EXPECT_EQ(processor.getCurrentPresetName(), "Before") << what;
    }
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(SettingsSnapshotTest, OlderVersionsAreAcceptedAndValuesAreClamped)
{
    juce::MemoryOutputStream out;
    // An older version in the header is still accepted.
    ParameterSettingsStream::write(out, KorvelAudioProcessor::plugInCode, 0x00010700,
                                   {{inputGain, 20.0f}, {quality, -5.0f}}, "Old");
    juce::MemoryInputStream in(out.getData(), out.getDataSize(), false);
    EXPECT_TRUE(processor.setParameterSettings(in));
    // Out-of-range values are clamped instead of rejected: 20 becomes 12 and -5 becomes 0.
    EXPECT_EQ(processor.engineValue(inputGain), 12.0f);
    EXPECT_EQ(processor.engineValue(quality), 0.0f);
    EXPECT_EQ(processor.engineValue(outputGain), 0.0f) << "unlisted parameters keep their values";
    EXPECT_EQ(processor.getCurrentPresetName(), "Old");
}

TEST_F(SettingsSnapshotTest, StreamWithoutNameKeepsTheCurrentName)
{
    processor.setCurrentPresetName("Kept");
    juce::MemoryOutputStream out;
    ParameterSettingsStream::write(out, KorvelAudioProcessor::plugInCode, 67585, {{quality, 75.0f}}, "");
    // Cuts the stream after the header and one entry, so it holds no name at all and the current
    // name stays.
    juce::MemoryInputStream in(out.getData(), 16 + 8, false);
    EXPECT_TRUE(processor.setParameterSettings(in));
    EXPECT_EQ(processor.engineValue(quality), 75.0f);
    EXPECT_EQ(processor.getCurrentPresetName(), "Kept");
    EXPECT_EQ(listener.calls, std::vector<int>{-1});
}

TEST_F(SettingsSnapshotTest, ZeroEntriesStillTakeTheNameAndTellTheListeners)
{
    juce::MemoryOutputStream out;
    // With no entries the stream is still applied: it takes the name and calls the listener once.
    ParameterSettingsStream::write(out, KorvelAudioProcessor::plugInCode, 67585, {}, "Name only");
    juce::MemoryInputStream in(out.getData(), out.getDataSize(), false);
    const auto before = processor.engineValues();
    EXPECT_TRUE(processor.setParameterSettings(in));
    EXPECT_EQ(processor.engineValues(), before);
    EXPECT_EQ(processor.getCurrentPresetName(), "Name only");
    EXPECT_EQ(listener.calls, std::vector<int>{-1});
}

TEST_F(SettingsSnapshotTest, HostRestoreStampsTheTimeEvenForEmptyOrRejectedState)
{
    // A zero size with a null pointer, a negative size and a 3-byte stream must each still stamp
    // stateRestoreTime, which starts the window in which program changes are ignored.
    for (const int size : {0, -5, 3})
    {
        processor.stateRestoreTime = 0;
        const char bytes[3] = {1, 2, 3};
        processor.setStateInformation(size == 0 ? nullptr : bytes, size);
        EXPECT_NE(processor.stateRestoreTime.load(), 0u) << size;
    }
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(SettingsSnapshotTest, UndoAndRedoWalkBackAndForthWithThePresetName)
{
    // With both histories empty, undo and redo do nothing and tell no one.
    processor.undo();
    processor.redo();
    EXPECT_TRUE(listener.calls.empty()) << "nothing to undo or redo";
    expectHandedToTheHost(0);

    setX();
    // Records X; setY then changes the live settings without recording, so the first undo goes
    // back to X.
    processor.addUndoState();
    setY();
    processor.undo();
    expectX();
    expectHandedToTheHost(1);
    processor.redo();
    expectY();
    expectHandedToTheHost(2);
    processor.undo();
    expectX();
    expectHandedToTheHost(3);
    EXPECT_EQ(listener.calls, std::vector<int>({-1, -1, -1}));

    // Recording while redo states exist clears them and leaves one undo state.
    processor.addUndoState();
    EXPECT_TRUE(processor.redoStates.empty()) << "a new undo state forgets what could be redone";
    EXPECT_EQ(processor.undoStates.size(), 1u);
    // Redo has nothing left, so X stays.
    processor.redo();
    expectX();
}

TEST_F(SettingsSnapshotTest, SwitchingExchangesTheCurrentAndTheAlternateSettings)
{
    setX();
    processor.copyToAlternate();
    setY();
    // Each switch exchanges the live settings with the slot and hands them to the host, but
    // records no undo state.
    processor.switchToAlternateSettings();
    expectX();
    expectHandedToTheHost(1);
    processor.switchToAlternateSettings();
    expectY();
    expectHandedToTheHost(2);
    processor.switchToAlternateSettings();
    expectX();
    expectHandedToTheHost(3);
    EXPECT_EQ(listener.calls, std::vector<int>({-1, -1, -1}));
    EXPECT_TRUE(processor.undoStates.empty()) << "A/B records no undo state";
}

TEST_F(SettingsSnapshotTest, SwitchingBeforeAnyCopyKeepsTheSettingsButFillsTheSlot)
{
    setX();
    // With an empty slot, the switch stores the live X, changes nothing and tells no one.
    processor.switchToAlternateSettings();
    expectX();
    EXPECT_TRUE(listener.calls.empty());
    expectHandedToTheHost(0);
    setY();
    // The slot now holds X, so the switch brings X back in place of Y.
    processor.switchToAlternateSettings();
    expectX();
}

TEST_F(SettingsSnapshotTest, DamagedCopiesOfAStateAreAppliedWholeOrNotAtAll)
{
    processor.setEngineValue(inputGain, -30.0f);
    processor.setEngineValue(quality, 10.0f);
    processor.setCurrentPresetName("Saved");
    const auto good = state();
    processor.clearSettings();
    processor.setCurrentPresetName("Current");
    const auto current = state();

    // The fixed seed makes the 2000 trials the same on every run; each trial overwrites 1 to 3
    // random bytes and, in about a quarter of trials, also cuts the block short.
    std::mt19937 random(2024);
    for (int trial = 0; trial < 2000; ++trial)
    {
        auto damaged = good;
        const int flips = 1 + static_cast<int>(random() % 3);
        for (int f = 0; f < flips; ++f)
            damaged[random() % damaged.getSize()] = static_cast<char>(random());
        if (random() % 4 == 0)
            damaged.setSize(random() % damaged.getSize());

        // Restores the known current state before each trial, so a rejected stream can be compared
        // with it.
        restore(current);
        const auto before = processor.engineValues();
        juce::MemoryInputStream in(damaged, false);
        const bool applied = processor.setParameterSettings(in);

        juce::MemoryInputStream again(damaged, false);
        const auto parsed = ParameterSettingsStream::read(again, KorvelAudioProcessor::plugInCode,
                                                          [](int id) { return id >= 0 && id < 6; });
        // The processor must accept a damaged stream exactly when the parser accepts it with ids 0
        // to 5.
        ASSERT_EQ(applied, parsed.has_value()) << trial;
        if (!applied)
        {
            ASSERT_EQ(processor.engineValues(), before) << trial;
            ASSERT_EQ(processor.getCurrentPresetName(), "Current") << trial;
        }
        // Even accepted damaged streams must leave only finite values.
        for (const auto value : processor.engineValues())
            ASSERT_TRUE(std::isfinite(value)) << trial;
    }
}
