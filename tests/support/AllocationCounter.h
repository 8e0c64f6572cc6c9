// Counts heap allocations made on this thread while armed, to show that audio-thread work
// allocates nothing. The executable's operator new and the malloc family are replaced (the
// framework's buffers allocate with malloc); under AddressSanitizer or ThreadSanitizer, whose
// allocators own them, a hook of the sanitizer's allocator counts instead.
#pragma once

namespace testsupport
{
/** True where allocations can be counted (the sanitizer's hook may fail to install). */
bool allocationCountingAvailable();

/** Counts the allocations made on the constructing thread while it lives. */
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    long count() const;

private:
    long start;
};
} // namespace testsupport
