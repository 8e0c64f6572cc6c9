// Counts heap allocations made by the calling thread between arm() and disarm(), through a
// replacement of the global operator new in this test executable.
#pragma once

#include <cstddef>

namespace allocationcounter
{
void arm();
/** Stops counting and returns the number of allocations since arm(). */
std::size_t disarm();
} // namespace allocationcounter
