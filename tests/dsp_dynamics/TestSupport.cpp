#include "TestSupport.h"

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <new>

namespace juce
{
// The Linux message loop's single step (what MessageManager::runDispatchLoopUntil runs; that
// function itself is compiled only when modal loops are permitted).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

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

    // The malloc family is interposed too: the framework's containers allocate with malloc.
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

namespace testing_support
{
bool pumpMessagesUntil (const std::function<bool()>& done, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    while (!done())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return done();
        if (!juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}

void pumpMessagesFor (int ms)
{
    pumpMessagesUntil ([] { return false; }, ms);
}

bool allocationCountingAvailable()
{
    return OSTRIVO_COUNTING_ALLOCATOR != 0;
}

ScopedAllocationCounter::ScopedAllocationCounter()
    : start (allocationCount)
{
    countingArmed = true;
}

ScopedAllocationCounter::~ScopedAllocationCounter()
{
    countingArmed = false;
}

long ScopedAllocationCounter::allocations() const
{
    return allocationCount - start;
}

juce::String readAsset (const juce::String& fileName)
{
    return juce::File (OSTRIVO_ASSETS_DIR).getChildFile (fileName).loadFileAsString();
}
} // namespace testing_support
