/*
 * Replaces the executable's global operator new and delete so that every allocation goes through
 * malloc or aligned_alloc and every release goes through free. Allocations are counted only while
 * an AllocationCounter is alive. All of it shares two namespace-scope atomics: the constructor
 * zeroes the count and then arms it, the destructor disarms it, and count reads the total. The
 * nothrow forms reuse the throwing path and turn its bad_alloc into a null pointer.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<bool> armed{ false };
std::atomic<size_t> allocations{ 0 };

void* allocate (std::size_t size)
{
    if (armed.load (std::memory_order_relaxed))
        allocations.fetch_add (1, std::memory_order_relaxed);
    // malloc (0) may return null, which would read as failure; asking for one byte keeps the
    // result non-null.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (armed.load (std::memory_order_relaxed))
        allocations.fetch_add (1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t> (alignment);
    // aligned_alloc takes only sizes that are multiples of the alignment: 40 bytes at alignment 32
    // become (40 + 31) / 32 * 32 = 64, and a size of zero becomes one alignment unit.
    const std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc (a, rounded == 0 ? a : rounded))
        return p;
    throw std::bad_alloc();
}
} // namespace

namespace filtertest
{
AllocationCounter::AllocationCounter()
{
    // The count is reset before arming, so counting starts from zero rather than from the previous
    // counter's total.
    allocations.store (0);
    armed.store (true);
}

AllocationCounter::~AllocationCounter()
{
    armed.store (false);
}

size_t AllocationCounter::count() const
{
    return allocations.load();
}
} // namespace filtertest

void* operator new (std::size_t size)
{
    return allocate (size);
}
void* operator new[] (std::size_t size)
{
    return allocate (size);
}
void* operator new (std::size_t size, std::align_val_t a)
{
    return allocateAligned (size, a);
}
void* operator new[] (std::size_t size, std::align_val_t a)
{
    return allocateAligned (size, a);
}
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void operator delete (void* p) noexcept
{
    // free releases pointers from both malloc and aligned_alloc, so every delete form below ends
    // here and ignores its size or alignment argument.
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
void operator delete (void* p, std::align_val_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::align_val_t) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t, std::align_val_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept
{
    std::free (p);
}
