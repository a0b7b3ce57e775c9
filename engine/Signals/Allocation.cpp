/*
 * Wraps aligned_alloc and free for blocks aligned to allocationAlignment.
 */
#include "engine/Signals/Allocation.h"

#include <cstdlib>

namespace vesk::vo
{

void* allocateAligned(std::size_t byteCount) noexcept
{
    if (byteCount == 0)
        return nullptr;
    // aligned_alloc wants a multiple of the alignment.
    const std::size_t rounded =
        (byteCount + allocationAlignment - 1) / allocationAlignment * allocationAlignment;
    // A count within alignment - 1 of the size limit wraps to a small value when rounded, so it is
    // refused.
    if (rounded < byteCount)
        return nullptr;
    return std::aligned_alloc(allocationAlignment, rounded);
}

void freeAligned(void* block) noexcept
{
    std::free(block);
}

} // namespace vesk::vo
