// Counts heap allocations of the whole program: the C++ allocation functions are replaced here,
// and the C allocation calls of the linked objects are routed through the wrappers below by the
// linker (see CMakeLists.txt). Shared libraries' own C allocations are not seen.

#include "bench/MemoryProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// One counter serves every thread. Relaxed increments suffice because only the total is read and
// no other data is published through it.
std::atomic<long long> allocations{0};
}

extern "C"
{
    void* __real_malloc(std::size_t size);
    void* __real_calloc(std::size_t count, std::size_t size);
    void* __real_aligned_alloc(std::size_t alignment, std::size_t size);
    int __real_posix_memalign(void** result, std::size_t alignment, std::size_t size);

    // Each wrapper counts one call and forwards its arguments unchanged, so a call that fails to
    // allocate is still counted once.
    void* __wrap_malloc(std::size_t size)
    {
        allocations.fetch_add(1, std::memory_order_relaxed);
        return __real_malloc(size);
    }

    void* __wrap_calloc(std::size_t count, std::size_t size)
    {
        allocations.fetch_add(1, std::memory_order_relaxed);
        return __real_calloc(count, size);
    }

    void* __wrap_aligned_alloc(std::size_t alignment, std::size_t size)
    {
        allocations.fetch_add(1, std::memory_order_relaxed);
        return __real_aligned_alloc(alignment, size);
    }

    int __wrap_posix_memalign(void** result, std::size_t alignment, std::size_t size)
    {
        allocations.fetch_add(1, std::memory_order_relaxed);
        return __real_posix_memalign(result, alignment, size);
    }
}

// Calls __real_malloc rather than malloc, so that one new counts once and not again in
// __wrap_malloc. A zero size asks for one byte, so each call gets its own non-null block. A null
// result becomes std::bad_alloc, as the standard requires of this operator.
void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = __real_malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    void* block = nullptr;
    // posix_memalign needs an alignment that is a multiple of sizeof(void*), so smaller requests
    // are raised: an alignment of 4 on a 64-bit system asks for 8.
    const auto bytes = static_cast<std::size_t>(alignment);
    if (__real_posix_memalign(&block, bytes < sizeof(void*) ? sizeof(void*) : bytes, size == 0 ? 1 : size) ==
        0)
        return block;
    throw std::bad_alloc();
}

// Every new here takes its block from malloc or posix_memalign, so free releases them all; frees
// are not counted.
void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::align_val_t) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t, std::align_val_t) noexcept
{
    std::free(block);
}

long long korvel::bench::allocationCount()
{
    return allocations.load(std::memory_order_relaxed);
}
