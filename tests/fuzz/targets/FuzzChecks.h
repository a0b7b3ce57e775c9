#pragma once

#include <cstdlib>

// What both fuzz targets assume of what a reader accepts, and how they report a broken promise:
// an abort, which libFuzzer records as a crash with its input.
namespace fuzz_checks
{
// The product's engine parameter ids.
inline bool knownId(int id)
{
    return id >= 0 && id < 6;
}

inline void require(bool condition)
{
    if (!condition)
        std::abort();
}
} // namespace fuzz_checks
