// The peak's glides compiled for AVX2 with FMA; PeakGlide.cpp calls them only where the
// processor has both.
#pragma GCC target("avx2,fma")

#include "dsp/filter/PeakGlideKernel.h"

namespace qvdsp::filter::detail
{
void runPeakGlideAVX2 (const PeakGlide::Fixed& k, double firstDB, double stepDB, int n,
                       double* left, double* right, double* states, bool write) noexcept
{
    runAll<Double4> (k, firstDB, stepDB, n, left, right, states, write);
}
} // namespace qvdsp::filter::detail
