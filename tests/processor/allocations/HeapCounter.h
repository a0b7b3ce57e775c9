#pragma once

// Counts the heap allocations that the calling thread makes while a ScopedHeapCount lives: C++
// allocations (operator new in every form) and the C allocation calls of the code linked into
// this program. Allocations of other threads are not counted.
class ScopedHeapCount
{
public:
    ScopedHeapCount() noexcept;
    ~ScopedHeapCount();

    ScopedHeapCount(const ScopedHeapCount&) = delete;
    ScopedHeapCount& operator=(const ScopedHeapCount&) = delete;

    // Allocations since construction.
    long long allocations() const noexcept;

private:
    long long start;
    bool wasCounting;
};
