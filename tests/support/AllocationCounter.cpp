/*
 * Counts the heap allocations made on each thread while an AllocationCounter is armed there, using
 * thread-local state that both counting paths share. Under AddressSanitizer or ThreadSanitizer, a
 * malloc hook is installed once and feeds noteAllocation. Otherwise the malloc family and every
 * operator new are replaced and forward to the glibc allocator after counting. Deletes go to
 * std::free and are never counted. A counter records the thread's running total when it is built
 * and arms counting, and its destructor disarms it.
 */
#include "support/AllocationCounter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace
{
// Kept per thread, so allocations on other threads (the framework's, a message thread's) never
// reach this thread's total.
thread_local bool countingArmed = false;
thread_local long allocationCount = 0;

inline void noteAllocation() noexcept
{
    if (countingArmed)
        ++allocationCount;
}
} // namespace

// (GCC names a sanitizer build by a macro, Clang by a feature.)
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define OSTRIVO_SANITIZED_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define OSTRIVO_SANITIZED_ALLOCATOR 1
#endif

#if defined(OSTRIVO_SANITIZED_ALLOCATOR)
// The sanitizer owns malloc and operator new (a replacement here would hide allocations from it,
// and ThreadSanitizer must see every one); its allocator reports every allocation to a hook.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*mallocHook) (const volatile void*,
                                                                              size_t),
                                                          void (*freeHook) (const volatile void*));

namespace
{
void countingMallocHook (const volatile void*, size_t)
{
    noteAllocation();
}
// Frees are not counted, so this hook does nothing, but the installer takes both hooks together.
void ignoringFreeHook (const volatile void*) {}

bool installCountingHooks()
{
    // A function-local static runs the installation once per process, however many counters are
    // built; a nonzero result from the sanitizer is taken as success.
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks (countingMallocHook, ignoringFreeHook) != 0;
    return installed;
}
} // namespace
#else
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
    // A zero-byte request is raised to one byte, so new still returns a distinct non-null pointer;
    // a null from malloc becomes std::bad_alloc, as the throwing forms require.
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
    // The nothrow forms pass a null from malloc straight back instead of throwing.
    return __libc_malloc (n == 0 ? 1 : n);
}

void* operator new[] (std::size_t n, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __libc_malloc (n == 0 ? 1 : n);
}

// Every delete form hands the block to std::free, which this file does not replace, so releasing
// memory never changes the count.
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

namespace
{
// Without a sanitizer the replacements above are linked into the executable, so counting is always
// available.
bool installCountingHooks()
{
    return true;
}
} // namespace
#endif

namespace testsupport
{
bool allocationCountingAvailable()
{
    return installCountingHooks();
}

// start is copied before counting is armed. For example, if the thread's total is 5 here and 7
// allocations follow, the total becomes 12 and count() returns 12 − 5 = 7.
AllocationCounter::AllocationCounter()
    : start (allocationCount)
{
    installCountingHooks();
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
