// Linked into every test program: before any test runs, XDG_CACHE_HOME names a fresh folder of
// this process's own, removed again at exit. The engine keeps the FFT library's measurements in the
// user's cache folder; tests, and the programs and plug-ins they start, must never read or write
// the real user's cache, nor share one with another test running at the same time.

#include "tests/support/ScopedUserCache.h"

namespace
{
const ScopedUserCache isolatedUserCache;
} // namespace
