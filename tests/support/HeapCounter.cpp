// Replaces the program's allocation functions with counting ones. The C calls reach the
// __wrap_ functions through the linker's --wrap, which korvel_heap_counter adds to every program
// that links it (see CMakeLists.txt); shared libraries' own C allocations are not seen, but their
// C++ allocations are.

#include "tests/support/HeapCounter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace
{
// A plain thread-local: reading it never allocates.
thread_local long long countedAllocations = 0;

// Each thread has its own countedAllocations, so incrementing needs no lock and never counts
// another thread's calls.
void count() noexcept
{
    ++countedAllocations;
}
} // namespace

// Under the linker's --wrap, the __real_ names reach the original C functions, so calling them
// does not pass through the counting wrappers again.
extern "C"
{
    void* __real_malloc(std::size_t size);
    void* __real_calloc(std::size_t count, std::size_t size);
    void* __real_realloc(void* block, std::size_t size);
    void* __real_aligned_alloc(std::size_t alignment, std::size_t size);
    int __real_posix_memalign(void** result, std::size_t alignment, std::size_t size);

    // Each wrapper counts one allocation per call, whatever the call's result, then forwards to
    // the real function.
    void* __wrap_malloc(std::size_t size)
    {
        count();
        return __real_malloc(size);
    }

    void* __wrap_calloc(std::size_t numElements, std::size_t size)
    {
        count();
        return __real_calloc(numElements, size);
    }

    void* __wrap_realloc(void* block, std::size_t size)
    {
        count();
        return __real_realloc(block, size);
    }

    void* __wrap_aligned_alloc(std::size_t alignment, std::size_t size)
    {
        count();
        return __real_aligned_alloc(alignment, size);
    }

    int __wrap_posix_memalign(void** result, std::size_t alignment, std::size_t size)
    {
        count();
        return __real_posix_memalign(result, alignment, size);
    }
}

namespace
{
// Shared by every operator new below, so each form counts once. The count comes before the
// allocation, so a request that fails is counted too.
void* allocate(std::size_t size, std::size_t alignment)
{
    count();
    void* block = nullptr;
    // A zero-byte request becomes one byte, so a successful new always returns a non-null block of
    // its own.
    if (size == 0)
        size = 1;
    // Alignments up to max_align_t go to malloc. Larger ones, such as 64 for an over-aligned type,
    // go to posix_memalign, whose nonzero result means failure and leaves block null.
    if (alignment <= alignof(std::max_align_t))
        block = __real_malloc(size);
    else if (__real_posix_memalign(&block, alignment, size) != 0)
        block = nullptr;
    return block;
}

// The throwing forms of new use this and turn a null block into std::bad_alloc. The nothrow forms
// call allocate directly and return null instead.
void* allocateOrThrow(std::size_t size, std::size_t alignment)
{
    if (void* block = allocate(size, alignment))
        return block;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size)
{
    return allocateOrThrow(size, alignof(std::max_align_t));
}

void* operator new[](std::size_t size)
{
    return allocateOrThrow(size, alignof(std::max_align_t));
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size, alignof(std::max_align_t));
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size, alignof(std::max_align_t));
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}

void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocate(size, static_cast<std::size_t>(alignment));
}

void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocate(size, static_cast<std::size_t>(alignment));
}

// Every block from the operator new forms above came from malloc or posix_memalign, so free
// releases each of them, and the size and alignment arguments are not needed. Releasing is never
// counted.
void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete[](void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::align_val_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::align_val_t) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t, std::align_val_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::size_t, std::align_val_t) noexcept
{
    std::free(block);
}

// ScopedHeapCount reads this at construction and again at each allocations() call, so reading it
// must add nothing to the count being measured.
long long heapAllocationsOfThisThread() noexcept
{
    return countedAllocations;
}
