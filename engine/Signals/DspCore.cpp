/*
 * Sets the flush-to-zero and denormals-are-zero modes of the calling thread, on x86 through MXCSR
 * and on 64-bit Arm through FPCR, and reads the flush mode back; on other targets enabling does
 * nothing and the query reports false.
 */
#include "engine/Signals/DspCore.h"

#if defined(__SSE__) || defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>
#define VESK_HAS_MXCSR 1
#endif

namespace vesk::audio
{
namespace
{
#if defined(VESK_HAS_MXCSR)
constexpr unsigned flushToZeroBit = 0x8000;
constexpr unsigned denormalsAreZeroBit = 0x0040;
#elif defined(__aarch64__)
// Arm has one bit for both: denormal inputs and results are flushed.
constexpr unsigned long long flushToZeroBit = 1ull << 24;
#endif
} // namespace

DspCore::DspCore() noexcept
{
    enableFlushToZeroAndDenormalsAreZero();
}

void enableFlushToZeroAndDenormalsAreZero() noexcept
{
#if defined(VESK_HAS_MXCSR)
    // OR keeps the thread's other rounding and exception settings as they were.
    _mm_setcsr(_mm_getcsr() | flushToZeroBit | denormalsAreZeroBit);
#elif defined(__aarch64__)
    unsigned long long fpcr;
    asm volatile("mrs %0, fpcr" : "=r"(fpcr));
    asm volatile("msr fpcr, %0" : : "r"(fpcr | flushToZeroBit));
#endif
}

bool isFlushToZeroEnabled() noexcept
{
#if defined(VESK_HAS_MXCSR)
    return (_mm_getcsr() & flushToZeroBit) != 0;
#elif defined(__aarch64__)
    unsigned long long fpcr;
    asm volatile("mrs %0, fpcr" : "=r"(fpcr));
    return (fpcr & flushToZeroBit) != 0;
#else
    return false;
#endif
}

} // namespace vesk::audio
