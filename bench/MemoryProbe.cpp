/*
 * Reads the process's resident memory from /proc/self/status and the C heap's bytes in use from
 * mallinfo2.
 */
#include "bench/MemoryProbe.h"

#include <malloc.h>

#include <fstream>
#include <string>

namespace korvel::bench
{
namespace
{

std::size_t statusFieldBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stoull(line.substr(field.size() + 1)) * 1024; // the values are in kB
    return 0;
}

} // namespace

std::size_t residentBytes()
{
    return statusFieldBytes("VmRSS");
}

std::size_t peakResidentBytes()
{
    return statusFieldBytes("VmHWM");
}

std::size_t heapBytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

} // namespace korvel::bench
