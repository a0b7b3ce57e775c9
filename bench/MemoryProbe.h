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

} // namespace korvel::bench
