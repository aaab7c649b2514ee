#pragma once

/** Counts the heap allocations (and, outside sanitizer builds, the mutex locks) that the
    calling thread makes while an instance is alive. Other threads are not counted.
*/
class ScopedAllocationCount
{
public:
    ScopedAllocationCount() noexcept;
    ~ScopedAllocationCount() noexcept;

    long allocations() const noexcept;
    long locks() const noexcept;

    /** False in sanitizer builds, where malloc and the mutex functions belong to the sanitizer:
        only operator new is counted there. */
    static bool seesMallocAndLocks() noexcept;

    ScopedAllocationCount (const ScopedAllocationCount&) = delete;
    ScopedAllocationCount& operator= (const ScopedAllocationCount&) = delete;
};
