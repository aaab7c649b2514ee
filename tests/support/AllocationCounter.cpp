/*
 * Replaces the global allocation functions so that a test can count the heap allocations its
 * thread makes while a ScopedAllocationCount is alive, and the mutex locks too outside sanitizer
 * builds. The constructor zeroes the thread-local counters and turns counting on; the destructor
 * turns it off. In normal builds the malloc family and pthread_mutex_lock are redefined to count
 * and then forward to glibc's internal entry points, and operator new counts nothing itself
 * because its memory comes through malloc. In sanitizer builds only operator new counts. Every
 * operator delete form releases memory with std::free.
 */
#include "AllocationCounter.h"

#include <cerrno>
#include <cstdlib>
#include <new>

#include <pthread.h>

#if defined(__SANITIZE_ADDRESS__)
// GCC reports AddressSanitizer through __SANITIZE_ADDRESS__ and clang through __has_feature.
# define VELUNDER_SANITIZED 1
#elif defined(__has_feature)
# if __has_feature(address_sanitizer)
#  define VELUNDER_SANITIZED 1
# endif
#endif

#ifndef VELUNDER_SANITIZED
# define VELUNDER_SANITIZED 0
#endif

namespace
{
// Constant-initialised thread-locals: reading them from inside malloc allocates nothing.
thread_local bool counting = false;
// The counters are thread_local, so allocations on other threads never reach them.
thread_local long allocationCount = 0;
thread_local long lockCount = 0;

// Does nothing outside a live scope, so allocations made before or after a scope leave the counts
// alone.
void noteAllocation() noexcept
{
    if (counting)
        ++allocationCount;
}

// A zero-byte request asks malloc for one byte, so the result is a valid non-null pointer. If
// allocation fails, the program aborts rather than throwing.
void* allocateOrAbort (std::size_t size) noexcept
{
    if (auto* memory = std::malloc (size == 0 ? 1 : size))
        return memory;

    std::abort();
}

void* allocateAlignedOrAbort (std::size_t size, std::align_val_t alignment) noexcept
{
    const auto align = static_cast<std::size_t> (alignment);
    // Rounds the size up to a multiple of the alignment, as aligned_alloc requires: size 10 with
    // alignment 16 gives 16. A size of 0 becomes one alignment unit.
    const auto rounded = (size + align - 1) / align * align;

    if (auto* memory = std::aligned_alloc (align, rounded == 0 ? align : rounded))
        return memory;

    std::abort();
}
} // namespace

// The counters are reset before counting is switched on. A second instance on the same thread
// resets these same counters.
ScopedAllocationCount::ScopedAllocationCount() noexcept
{
    allocationCount = 0;
    lockCount = 0;
    counting = true;
}

ScopedAllocationCount::~ScopedAllocationCount() noexcept { counting = false; }
long ScopedAllocationCount::allocations() const noexcept { return allocationCount; }
long ScopedAllocationCount::locks() const noexcept { return lockCount; }
// A compile-time answer: true unless a sanitizer was detected.
bool ScopedAllocationCount::seesMallocAndLocks() noexcept { return ! VELUNDER_SANITIZED; }

//==============================================================================
#if VELUNDER_SANITIZED
// The sanitizer owns malloc: count at operator new only.
# define VELUNDER_NOTE_NEW() noteAllocation()
#else
// malloc counts every allocation, operator new included.
# define VELUNDER_NOTE_NEW()

extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);

    // Each wrapper counts first and then calls the matching __libc_ function, so the real
    // allocation never re-enters the wrapper. realloc counts as one allocation whatever the size
    // change.
    void* malloc (std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_malloc (size);
    }
    void* calloc (std::size_t count, std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }
    void* realloc (void* memory, std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_realloc (memory, size);
    }
    void* memalign (std::size_t alignment, std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }
    // aligned_alloc forwards to __libc_memalign with the same alignment and size.
    void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    // Stores the pointer and returns 0 on success. On failure it returns ENOMEM and leaves *result
    // unchanged.
    int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
    {
        noteAllocation();

        if (auto* memory = __libc_memalign (alignment, size))
        {
            *result = memory;
            return 0;
        }

        return ENOMEM;
    }

    // glibc's own entry point, bound by version so that this file can define the public name.
    __asm__(".symver velunderRealMutexLock, __pthread_mutex_lock@GLIBC_2.2.5");
    // The .symver directive binds this name to glibc's internal lock function, so the definition
    // below can forward to it without calling itself.
    int velunderRealMutexLock (pthread_mutex_t*);

    // Counts every lock taken on this thread while a scope is alive, then takes the lock for real.
    int pthread_mutex_lock (pthread_mutex_t* mutex) noexcept
    {
        if (counting)
            ++lockCount;

        return velunderRealMutexLock (mutex);
    }
} // extern "C"
#endif

//==============================================================================
void* operator new (std::size_t size)
{
    // Expands to nothing in normal builds; the count there comes from malloc inside
    // allocateOrAbort.
    VELUNDER_NOTE_NEW();
    return allocateOrAbort (size);
}
void* operator new[] (std::size_t size)
{
    VELUNDER_NOTE_NEW();
    return allocateOrAbort (size);
}
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    VELUNDER_NOTE_NEW();
    // Returns the result of malloc directly, so a failed allocation comes back as null instead of
    // aborting.
    return std::malloc (size == 0 ? 1 : size);
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    VELUNDER_NOTE_NEW();
    return std::malloc (size == 0 ? 1 : size);
}
void* operator new (std::size_t size, std::align_val_t alignment)
{
    VELUNDER_NOTE_NEW();
    return allocateAlignedOrAbort (size, alignment);
}
void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    VELUNDER_NOTE_NEW();
    return allocateAlignedOrAbort (size, alignment);
}
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    VELUNDER_NOTE_NEW();
    return allocateAlignedOrAbort (size, alignment);
}
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    VELUNDER_NOTE_NEW();
    return allocateAlignedOrAbort (size, alignment);
}

// <new> declares the sized forms only where sized deallocation is on (not clang's default); they
// are replaced all the same, for the compilers that call them.
#if ! defined (__cpp_sized_deallocation)
void operator delete (void* memory, std::size_t) noexcept;
void operator delete[] (void* memory, std::size_t) noexcept;
void operator delete (void* memory, std::size_t, std::align_val_t) noexcept;
void operator delete[] (void* memory, std::size_t, std::align_val_t) noexcept;
#endif

// Every new form got its memory from malloc or aligned_alloc, so std::free releases all of them.
// The size and alignment arguments are ignored.
void operator delete (void* memory) noexcept { std::free (memory); }
void operator delete[] (void* memory) noexcept { std::free (memory); }
void operator delete (void* memory, std::size_t) noexcept { std::free (memory); }
void operator delete[] (void* memory, std::size_t) noexcept { std::free (memory); }
void operator delete (void* memory, const std::nothrow_t&) noexcept { std::free (memory); }
void operator delete[] (void* memory, const std::nothrow_t&) noexcept { std::free (memory); }
void operator delete (void* memory, std::align_val_t) noexcept { std::free (memory); }
void operator delete[] (void* memory, std::align_val_t) noexcept { std::free (memory); }
void operator delete (void* memory, std::size_t, std::align_val_t) noexcept { std::free (memory); }
void operator delete[] (void* memory, std::size_t, std::align_val_t) noexcept { std::free (memory); }
void operator delete (void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free (memory); }
void operator delete[] (void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free (memory); }
