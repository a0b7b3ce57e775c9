#pragma once

// Counts heap allocations per thread in a program that links korvel_heap_counter, which replaces
// the program's allocation functions: C++ allocations (operator new in every form) and the C
// allocation calls of the code linked into the program. Shared libraries' own C allocations are
// not seen. Allocations of other threads are never counted, so a framework's helper threads do
// not disturb what the calling thread is measured for.

// Allocations the calling thread has made since it started. Reading it never allocates.
long long heapAllocationsOfThisThread() noexcept;

// Allocations the calling thread makes while a ScopedHeapCount lives.
class ScopedHeapCount
{
public:
    ScopedHeapCount() noexcept : start(heapAllocationsOfThisThread()) {}

    ScopedHeapCount(const ScopedHeapCount&) = delete;
    ScopedHeapCount& operator=(const ScopedHeapCount&) = delete;

    // Allocations since construction.
    long long allocations() const noexcept { return heapAllocationsOfThisThread() - start; }

private:
    long long start;
};
