#pragma once

#include <cstddef>

namespace vesk::vo
{

/** Alignment of every block from allocateAligned, in bytes: enough for any SIMD width in use. */
constexpr std::size_t allocationAlignment = 64;

/** Returns an uncleared block of byteCount bytes aligned to allocationAlignment, or nullptr for a
    count of 0 or when the heap is exhausted. Thread-safe. */
void* allocateAligned(std::size_t byteCount) noexcept;

/** Releases a block from allocateAligned; nullptr is allowed. Thread-safe. */
void freeAligned(void* block) noexcept;

} // namespace vesk::vo
