#pragma once

#include "engine/Files/Streams.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vesk::test
{

// Byte streams over a vector, for state round trips in tests.
class MemoryOutputStream : public vesk::files::OutputStream
{
public:
    int write(const void* data, int byteCount) override
    {
        const auto* bytesIn = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), bytesIn, bytesIn + byteCount);
        return byteCount;
    }

    std::vector<unsigned char> bytes;
};

class MemoryInputStream : public vesk::files::InputStream
{
public:
    explicit MemoryInputStream(std::vector<unsigned char> content) : bytes(std::move(content)) {}

    int read(void* data, int byteCount) override
    {
        const int available = static_cast<int>(bytes.size() - position);
        const int count = std::max(0, std::min(byteCount, available));
        if (count > 0) // an empty vector's data() may be null, which memcpy must never see
            std::memcpy(data, bytes.data() + position, static_cast<size_t>(count));
        position += static_cast<size_t>(count);
        return count;
    }

private:
    std::vector<unsigned char> bytes;
    size_t position = 0;
};

} // namespace vesk::test
