/*
 * Encodes 32-bit integers and floats as four little-endian bytes and decodes them back, all
 * through one shared pair of word helpers; floats travel as their raw bit pattern, so a value read
 * back is bit-identical to the one written.
 */
#include "engine/Processor/StateStreamFields.h"

#include <cstring>

namespace vesk::audio::state_stream
{

namespace
{
void writeWord(vesk::files::OutputStream& stream, uint32_t word)
{
    // Lowest byte first: 0x12345678 goes out as 78 56 34 12.
    const unsigned char bytes[4] = {static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
                                    static_cast<unsigned char>(word >> 16),
                                    static_cast<unsigned char>(word >> 24)};
    stream.write(bytes, 4);
}

bool readWord(vesk::files::InputStream& stream, uint32_t& word)
{
    unsigned char bytes[4] = {};
    // A short read leaves word untouched, so the caller's variable keeps its old value.
    if (stream.read(bytes, 4) != 4)
        return false;
    word = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return true;
}
} // namespace

void writeInt32(vesk::files::OutputStream& stream, int32_t value)
{
    // Negative values keep their bit pattern: -1 is written as four 0xFF bytes.
    writeWord(stream, static_cast<uint32_t>(value));
}

void writeFloat32(vesk::files::OutputStream& stream, float value)
{
    uint32_t word = 0;
    std::memcpy(&word, &value, 4);
    writeWord(stream, word);
}

bool readInt32(vesk::files::InputStream& stream, int32_t& value)
{
    uint32_t word = 0;
    if (!readWord(stream, word))
        return false;
    value = static_cast<int32_t>(word);
    return true;
}

bool readFloat32(vesk::files::InputStream& stream, float& value)
{
    uint32_t word = 0;
    if (!readWord(stream, word))
        return false;
    std::memcpy(&value, &word, 4);
    return true;
}

} // namespace vesk::audio::state_stream
