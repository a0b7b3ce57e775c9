#pragma once

#include <cstddef>

namespace korvel::bench
{

/** Resident memory of the process now, in bytes (0 where the system does not tell). */
std::size_t residentBytes();

/** The most resident memory the process has had, in bytes (0 where the system does not tell). */
std::size_t peakResidentBytes();

/** Bytes currently handed out by the C heap, large mapped blocks included. */
std::size_t heapBytesInUse();

/** Heap allocations made by this program and the engine linked into it since the start: C++
    allocations and the C allocation calls that the engine makes directly. */
long long allocationCount();

} // namespace korvel::bench
