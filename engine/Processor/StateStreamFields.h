#pragma once

#include "engine/Files/Streams.h"

#include <cstdint>

namespace vesk::audio::state_stream
{

// Fields of the engine state stream: 4 bytes each, little-endian whatever the machine's order.
// The readers return false when the stream delivers fewer than 4 bytes.
void writeInt32(vesk::files::OutputStream& stream, int32_t value);
void writeFloat32(vesk::files::OutputStream& stream, float value);
bool readInt32(vesk::files::InputStream& stream, int32_t& value);
bool readFloat32(vesk::files::InputStream& stream, float& value);

} // namespace vesk::audio::state_stream
