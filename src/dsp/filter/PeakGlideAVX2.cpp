// The peak's glides compiled for AVX2 with FMA; PeakGlide.cpp calls them only where the
// processor has both.
// (Clang takes the target as an attribute of every function from here to the end.)
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC target("avx2,fma")
#endif

#include "dsp/filter/PeakGlideKernel.h"

namespace qvdsp::filter::detail
{
void runPeakGlideAVX2 (const PeakGlide::Fixed& k, double firstDB, double stepDB, int n,
                       double* left, double* right, double* states, bool write) noexcept
{
    runAll<Double4> (k, firstDB, stepDB, n, left, right, states, write);
}
} // namespace qvdsp::filter::detail

#if defined(__clang__)
#pragma clang attribute pop
#endif
