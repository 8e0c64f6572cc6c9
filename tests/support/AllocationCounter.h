// Counts heap allocations made on this thread while armed, to show that audio-thread work
// allocates nothing. The executable's operator new and the malloc family are replaced (the
// framework's buffers allocate with malloc); under AddressSanitizer nothing is replaced.
#pragma once

namespace testsupport
{
/** True where the counting allocator is in place (not under AddressSanitizer). */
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
