// The static filter settings of one band as its parameters give them; every field is written by
// exchange (band and global listeners) and read directly wherever it is needed.
#pragma once

#include <atomic>
#include <cstddef>

struct FilterParams
{
    std::atomic<size_t> order{ 2 };
    std::atomic<double> freq{ 1000.0 };
    std::atomic<double> gain{ 0.0 };
    std::atomic<double> Q{ 0.707 };
    std::atomic<int> filterType{ 0 };
};
