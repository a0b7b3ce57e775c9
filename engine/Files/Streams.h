#pragma once

namespace vesk::files
{

// Destination of a byte stream, such as an engine's saved state. Implementations decide where the
// bytes go; the engine writes through this interface only.
class OutputStream
{
public:
    virtual ~OutputStream() = default;

    // Writes byteCount bytes from data and returns how many were written (byteCount unless the
    // destination is full or failed).
    virtual int write(const void* data, int byteCount) = 0;
};

// Source of a byte stream, such as an engine's saved state.
class InputStream
{
public:
    virtual ~InputStream() = default;

    // Reads up to byteCount bytes into data and returns how many were read; fewer than byteCount
    // means the stream ended or failed.
    virtual int read(void* data, int byteCount) = 0;
};

} // namespace vesk::files
