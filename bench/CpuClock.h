#pragma once

#include <ctime>

namespace korvel::bench
{

/** CPU time of the calling thread in seconds: the time one core spent on it, whatever else the
    machine is doing. */
inline double threadCpuSeconds() noexcept
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

} // namespace korvel::bench
