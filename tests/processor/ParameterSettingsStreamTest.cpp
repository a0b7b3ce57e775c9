/*
 * Checks the binary parameter-settings stream: a 16-byte header, 8 bytes per entry, then an
 * optional tagged, zero-terminated UTF-8 preset name. Tests write streams through streamOf and
 * read them back through readBlock, using the product code and an id check for ids 0 to 5. Some
 * tests overwrite single little-endian fields or cut the stream short, to show which damage
 * rejects the whole stream and which only drops the name. A byte-exact test pins the full layout
 * of the default settings.
 */
#include "processor/ParameterSettingsStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
using namespace ParameterSettingsStream;

// Plug-in code that every stream in this file is written with and read back against.
constexpr juce::uint32 korvelCode = 0x564B4F52;
// Equals versionCodeOf("1.8.1"), as the version-code test shows: 1 << 16 | 8 << 8 | 1 = 67585.
constexpr int version181 = 0x00010801;

// Six entries, one for each id from 0 to 5, which are exactly the ids productId accepts.
const std::vector<Entry> defaults = {{0, -6.0f}, {1, -6.0f}, {2, 1.0f}, {3, 0.0f}, {4, 0.0f}, {5, 50.0f}};

bool productId(int id)
{
    return id >= 0 && id < 6;
}

juce::MemoryBlock streamOf(const std::vector<Entry>& entries, const juce::String& name,
                           juce::uint32 code = korvelCode, int version = version181)
{
    juce::MemoryOutputStream out;
    write(out, code, version, entries, name);
    return out.getMemoryBlock();
}

std::optional<Settings> readBlock(const juce::MemoryBlock& block)
{
    // false makes the stream read the block in place without copying, so the block must outlive
    // the stream, which it does within this call.
    juce::MemoryInputStream in(block, false);
    return read(in, korvelCode, productId);
}

juce::MemoryBlock bytes(std::initializer_list<int> values)
{
    juce::MemoryBlock block;
    for (auto v : values)
    {
        // Each int keeps only its low 8 bits, so table values above 0x7F still give the intended
        // byte.
        const auto byte = static_cast<char>(v);
        block.append(&byte, 1);
    }
    return block;
}

void appendInt(juce::MemoryBlock& block, juce::int32 value)
{
    // true appends after the block's existing bytes, and writeInt writes the value little-endian.
    juce::MemoryOutputStream out(block, true);
    out.writeInt(value);
}
} // namespace

TEST(ParameterSettingsStream, DefaultSettingsNamedResetAreTheDocumented78Bytes)
{
    const auto expected =
        bytes({0x4B, 0x53, 0x45, 0x56, 0x52, 0x4F, 0x4B, 0x56, 0x01, 0x08, 0x01, 0x00, 0x06, 0x00, 0x00, 0x00,
               0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0xC0, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0xC0,
               0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
               0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x48, 0x42,
               0x3E, 0x47, 0x43, 0x09, 0x4A, 0xAF, 0x04, 0x87, 0x52, 0x65, 0x73, 0x65, 0x74, 0x00});
    const auto written = streamOf(defaults, "Reset");
    // 16 header bytes and 48 entry bytes leave 14 bytes for the tag and the name Reset with its
    // zero byte.
    ASSERT_EQ(written.getSize(), 78u);
    EXPECT_EQ(written, expected);
}

TEST(ParameterSettingsStream, ReadingGivesBackWhatWasWritten)
{
    const auto settings = readBlock(streamOf(defaults, juce::CharPointer_UTF8("Kl\xc3\xa4nge")));
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->versionCode, version181);
    ASSERT_EQ(settings->entries.size(), defaults.size());
    for (size_t k = 0; k < defaults.size(); ++k)
    {
        EXPECT_EQ(settings->entries[k].id, defaults[k].id);
        EXPECT_EQ(settings->entries[k].value, defaults[k].value);
    }
    EXPECT_EQ(settings->presetName, juce::String(juce::CharPointer_UTF8("Kl\xc3\xa4nge")));
}

TEST(ParameterSettingsStream, VersionCodesFollowTheDottedText)
{
    // Fields are packed as major << 16 + minor << 8 + patch, so 1.256.0 gives 0x10000 + 0x10000 =
    // 0x20000. A fourth field is dropped, a non-numeric field counts as 0, and empty text gives 0.
    const std::pair<const char*, int> cases[] = {
        {"1.8.1", 67585},        {"2.0", 0x00020000},     {"3", 0x00030000}, {"", 0},
        {"1.2.3.4", 0x00010203}, {"1.256.0", 0x00020000}, // a minor of 256 carries into the major field
        {"1.x.2", 0x00010002},
    };
    for (const auto& [text, code] : cases)
        EXPECT_EQ(versionCodeOf(text), code) << text;
}

TEST(ParameterSettingsStream, StreamsOfEveryVersionAreAccepted)
{
    // 0x00010700 is an older version than version181; read still accepts it and reports it
    // unchanged.
    const auto settings = readBlock(streamOf(defaults, "Old", korvelCode, 0x00010700));
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->versionCode, 0x00010700);
    EXPECT_EQ(settings->presetName, juce::String("Old"));
}

TEST(ParameterSettingsStream, DamagedOrForeignStreamsAreRejectedWhole)
{
    const auto good = streamOf(defaults, "Reset");
    auto truncatedTo = [&good](size_t size) { return juce::MemoryBlock(good.getData(), size); };
    // Returns a copy of the good stream with 4 bytes at the offset overwritten; the swap puts
    // those bytes in little-endian order on any host.
    auto withInt = [&good](size_t offset, juce::int32 value)
    {
        auto copy = good;
        const auto littleEndian = juce::ByteOrder::swapIfBigEndian(static_cast<juce::uint32>(value));
        copy.copyFrom(&littleEndian, static_cast<int>(offset), 4);
        return copy;
    };
    auto withFloat = [&withInt](size_t offset, float value)
    {
        juce::int32 bits;
        std::memcpy(&bits, &value, 4);
        return withInt(offset, bits);
    };

    // Offsets used: magic at 0, plug-in code at 4, count at 12, first id at 16 with its value at
    // 20, second id at 24. 16 + 8 * 3 + 4 stops right after the fourth entry's id, and 16 + 8 * 6
    // - 1 stops one byte short of the last value.
    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        {"empty", juce::MemoryBlock()},
        {"15 bytes", truncatedTo(15)},
        {"foreign magic", withInt(0, 0x12345678)},
        {"foreign plug-in code", withInt(4, 0x564B4F53)},
        {"negative count", withInt(12, -1)},
        {"count beyond the stream", withInt(12, 1000000)},
        {"huge count", withInt(12, std::numeric_limits<juce::int32>::max())},
        {"ends inside the entries", truncatedTo(16 + 8 * 3 + 4)},
        {"ends inside the last value", truncatedTo(16 + 8 * 6 - 1)},
        {"unknown id in the second entry", withInt(16 + 8, 9)},
        {"negative id", withInt(16, -1)},
        {"NaN value", withFloat(20, std::numeric_limits<float>::quiet_NaN())},
    };
    for (const auto& [what, stream] : cases)
        EXPECT_FALSE(readBlock(stream).has_value()) << what;
}

TEST(ParameterSettingsStream, StreamWithoutNameIsAcceptedAndCarriesNoName)
{
    const auto good = streamOf(defaults, "Reset");
    // Cuts the stream right after the entries and 4 or 8 bytes later. None of these keeps the tag
    // plus a name byte, so all six entries are reported but no name is.
    for (const size_t size : {size_t{16 + 8 * 6}, size_t{16 + 8 * 6 + 4}, size_t{16 + 8 * 6 + 8}})
    {
        const auto settings = readBlock(juce::MemoryBlock(good.getData(), size));
        ASSERT_TRUE(settings.has_value()) << size;
        EXPECT_EQ(settings->entries.size(), 6u);
        EXPECT_FALSE(settings->presetName.has_value()) << size;
    }
}

TEST(ParameterSettingsStream, BytesAfterTheEntriesWithoutTheTagAreNoName)
{
    auto stream = streamOf(defaults, "");
    stream.setSize(16 + 8 * 6);
    // Twelve bytes follow the entries but do not begin with the tag, so they are not read as a
    // name.
    appendInt(stream, 1);
    appendInt(stream, 2);
    appendInt(stream, 3);
    const auto settings = readBlock(stream);
    ASSERT_TRUE(settings.has_value());
    EXPECT_FALSE(settings->presetName.has_value());
}

TEST(ParameterSettingsStream, ZeroEntriesTakeTheNameAtOffset16)
{
    // With no entries, the tag comes straight after the header.
    const auto settings = readBlock(streamOf({}, "Only a name"));
    ASSERT_TRUE(settings.has_value());
    EXPECT_TRUE(settings->entries.empty());
    EXPECT_EQ(settings->presetName, juce::String("Only a name"));
}

TEST(ParameterSettingsStream, UnterminatedNameEndsWithTheStream)
{
    auto stream = streamOf(defaults, "Reset");
    // Dropping the trailing zero byte still gives the full name.
    stream.setSize(stream.getSize() - 1);
    const auto settings = readBlock(stream);
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->presetName, juce::String("Reset"));
}

TEST(ParameterSettingsStream, NameThatIsNotUtf8IsNotTakenButTheValuesAre)
{
    auto stream = streamOf(defaults, "");
    // Removing the empty name's zero byte makes the Latin-1 bytes follow the tag directly; 0xE4
    // followed by n is not valid UTF-8.
    stream.setSize(stream.getSize() - 1);
    const char latin1[] = {'K', 'l', static_cast<char>(0xE4), 'n', 'g', 'e', 0};
    stream.append(latin1, sizeof latin1);
    const auto settings = readBlock(stream);
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->entries.size(), 6u);
    EXPECT_FALSE(settings->presetName.has_value());
}

TEST(ParameterSettingsStream, EmptyNameIsStillAName)
{
    const auto settings = readBlock(streamOf(defaults, ""));
    ASSERT_TRUE(settings.has_value());
    // Tag plus a lone zero byte: at least one byte after the tag, so the name is read.
    EXPECT_EQ(settings->presetName, juce::String());
}

TEST(ParameterSettingsStream, InfiniteValuesPassForTheEngineToClamp)
{
    // Unlike NaN, which rejects the stream, infinity is returned exactly as read.
    const auto settings = readBlock(streamOf({{3, std::numeric_limits<float>::infinity()}}, "x"));
    ASSERT_TRUE(settings.has_value());
    EXPECT_TRUE(std::isinf(settings->entries[0].value));
}
