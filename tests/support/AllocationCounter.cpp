#include "support/AllocationCounter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace
{
thread_local bool countingArmed = false;
thread_local long allocationCount = 0;

inline void noteAllocation() noexcept
{
    if (countingArmed)
        ++allocationCount;
}
} // namespace

#if defined(__SANITIZE_ADDRESS__)
#define OSTRIVO_COUNTING_ALLOCATOR 0
#else
#define OSTRIVO_COUNTING_ALLOCATOR 1
#endif

#if OSTRIVO_COUNTING_ALLOCATOR
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);

    void* malloc (size_t n)
    {
        noteAllocation();
        return __libc_malloc (n);
    }

    void* calloc (size_t n, size_t size)
    {
        noteAllocation();
        return __libc_calloc (n, size);
    }

    void* realloc (void* p, size_t n)
    {
        noteAllocation();
        return __libc_realloc (p, n);
    }
}

void* operator new (std::size_t n)
{
    noteAllocation();
    if (void* p = __libc_malloc (n == 0 ? 1 : n))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t n)
{
    noteAllocation();
    if (void* p = __libc_malloc (n == 0 ? 1 : n))
        return p;
    throw std::bad_alloc();
}

void* operator new (std::size_t n, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __libc_malloc (n == 0 ? 1 : n);
}

void* operator new[] (std::size_t n, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __libc_malloc (n == 0 ? 1 : n);
}

void operator delete (void* p) noexcept
{
    std::free (p);
}
void operator delete[] (void* p) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete (void* p, const std::nothrow_t&) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, const std::nothrow_t&) noexcept
{
    std::free (p);
}
#endif

namespace testsupport
{
bool allocationCountingAvailable()
{
    return OSTRIVO_COUNTING_ALLOCATOR != 0;
}

AllocationCounter::AllocationCounter()
    : start (allocationCount)
{
    countingArmed = true;
}

AllocationCounter::~AllocationCounter()
{
    countingArmed = false;
}

long AllocationCounter::count() const
{
    return allocationCount - start;
}
} // namespace testsupport
