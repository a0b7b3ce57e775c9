/*
 * Writes and validates the binary parameter-settings stream. write emits the header, the entries
 * and the preset name in one pass. read loads the whole stream into memory and walks it with
 * ByteReader, a cursor that only moves forward. Before any fixed-size field is read, read checks
 * the header size and compares the entry count with the bytes left, so the asserts in ByteReader
 * hold on every path.
 */
#include "processor/ParameterSettingsStream.h"

#include <cmath>
#include <cstring>

namespace ParameterSettingsStream
{
namespace
{
// A bounds-checked little-endian cursor over the bytes of one stream.
class ByteReader
{
public:
    // The reader does not own the bytes, so the MemoryBlock must outlive it.
    ByteReader(const juce::MemoryBlock& data)
        : bytes(static_cast<const char*>(data.getData())), size(data.getSize())
    {
    }

    size_t remaining() const { return size - position; }

    juce::uint32 readUInt32()
    {
        jassert(remaining() >= 4);
        // Assembles the value from single bytes, so the result does not depend on the machine's
        // byte order.
        const auto value = juce::ByteOrder::littleEndianInt(bytes + position);
        position += 4;
        return value;
    }

    int readInt32() { return static_cast<int>(readUInt32()); }

    float readFloat32()
    {
        const auto bits = readUInt32();
        float value;
        // memcpy copies the 32 bits into a float unchanged; a NaN bit pattern passes through here
        // and is rejected by the caller.
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    juce::int64 readInt64()
    {
        jassert(remaining() >= 8);
        const auto value = static_cast<juce::int64>(juce::ByteOrder::littleEndianInt64(bytes + position));
        position += 8;
        return value;
    }

    // The bytes up to the next zero byte or the end; the zero byte is consumed.
    std::pair<const char*, size_t> readZeroTerminated()
    {
        const auto* start = bytes + position;
        // memchr searches only the remaining bytes, so a name without a zero byte ends at the
        // stream's end instead of reading past it.
        const auto* zero = static_cast<const char*>(std::memchr(start, 0, remaining()));
        const auto length = zero != nullptr ? static_cast<size_t>(zero - start) : remaining();
        // When a terminator is found, length + 1 is at most remaining, so position never passes
        // size.
        position += zero != nullptr ? length + 1 : length;
        return {start, length};
    }

private:
    const char* bytes;
    size_t size;
    size_t position = 0;
};

juce::MemoryBlock readWholeStream(juce::InputStream& stream)
{
    juce::MemoryBlock data;
    stream.readIntoMemoryBlock(data);
    return data;
}
} // namespace

int versionCodeOf(const juce::String& version)
{
    juce::StringArray pieces;
    pieces.addTokens(version, ".", "");
    // Missing pieces read as empty strings and give 0: "2.1" becomes 2 * 65536 + 1 * 256 + 0 =
    // 131328.
    auto piece = [&pieces](int i) { return static_cast<juce::uint32>(pieces[i].getIntValue()); };
    // Unsigned arithmetic: a large piece carries into the next field instead of overflowing.
    return static_cast<int>(piece(0) * 65536u + piece(1) * 256u + piece(2));
}

void write(juce::OutputStream& stream, juce::uint32 plugInCode, int versionCode,
           const std::vector<Entry>& entries, const juce::String& presetName)
{
    // JUCE's writeInt writes little-endian, which matches what ByteReader expects.
    stream.writeInt(static_cast<int>(magic));
    stream.writeInt(static_cast<int>(plugInCode));
    stream.writeInt(versionCode);
    stream.writeInt(static_cast<int>(entries.size()));
    for (const auto& entry : entries)
    {
        stream.writeInt(entry.id);
        stream.writeFloat(entry.value);
    }
    stream.writeInt64(presetNameTag);
    const auto name = presetName.toUTF8();
    // sizeInBytes counts the terminating zero, so an empty name writes just that one byte.
    stream.write(name.getAddress(), name.sizeInBytes()); // includes the zero byte
}

std::optional<Settings> read(juce::InputStream& stream, juce::uint32 plugInCode,
                             const std::function<bool(int id)>& isKnownId)
{
    const auto data = readWholeStream(stream);
    ByteReader reader(data);
    // Fewer than 16 bytes cannot hold the magic, the code, the version and the count.
    if (reader.remaining() < static_cast<size_t>(headerSize))
        return std::nullopt;

    Settings settings;
    const auto streamMagic = reader.readUInt32();
    const auto streamPlugInCode = reader.readUInt32();
    settings.versionCode = reader.readInt32();
    if (streamMagic != magic || streamPlugInCode != plugInCode)
        return std::nullopt;

    const auto count = reader.readInt32();
    // Dividing the remaining bytes, rather than multiplying count by entrySize, cannot overflow:
    // 20 bytes left allow 2 entries, so a count of 3 is rejected.
    if (count < 0 || reader.remaining() / entrySize < static_cast<size_t>(count))
        return std::nullopt;

    settings.entries.reserve(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k)
    {
        Entry entry;
        entry.id = reader.readInt32();
        entry.value = reader.readFloat32();
        // One bad entry rejects the whole stream, so nothing partial reaches the caller.
        if (std::isnan(entry.value) || !isKnownId(entry.id))
            return std::nullopt;
        settings.entries.push_back(entry);
    }

    // A name needs the tag and at least one byte after it.
    if (reader.remaining() > 8)
    {
        // A different tag leaves presetName unset without rejecting the stream; any bytes after
        // the name are ignored.
        if (reader.readInt64() == presetNameTag)
        {
            const auto [text, length] = reader.readZeroTerminated();
            // A name that fails UTF-8 validation is dropped, while the entries are still returned.
            if (juce::CharPointer_UTF8::isValidString(text, static_cast<int>(length)))
                settings.presetName = juce::String::fromUTF8(text, static_cast<int>(length));
        }
    }
    return settings;
}
} // namespace ParameterSettingsStream
