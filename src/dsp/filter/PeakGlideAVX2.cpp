// The peak's glide designs compiled for AVX2 with FMA; PeakGlide.cpp calls them only where the
// processor has both.
#pragma GCC target("avx2,fma")

#include "dsp/filter/PeakGlideKernel.h"

namespace qvdsp::filter::detail
{
void designPeakGlideAVX2 (const PeakGlide::Fixed& k, double firstDB, double stepDB, int n,
                          PeakGlide::Sections& out) noexcept
{
    designAll<Double4> (k, firstDB, stepDB, n, out);
}
} // namespace qvdsp::filter::detail
