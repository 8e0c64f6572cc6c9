// Counts heap allocations of this test executable while armed, to show that processing calls
// allocate nothing. The global operator new and delete of the executable are replaced.
#pragma once

#include <cstddef>

namespace filtertest
{
/** Counts every allocation made while an instance lives (on any thread). */
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    size_t count() const;
};
} // namespace filtertest
