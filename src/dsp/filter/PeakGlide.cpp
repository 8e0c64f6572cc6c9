// The peak's glide designs: the SSE2 baseline compiled here, the AVX2 form in PeakGlideAVX2.cpp,
// picked once at start-up from what the processor has.
#include "dsp/filter/PeakGlide.h"
#include "dsp/filter/PeakGlideKernel.h"

namespace qvdsp::filter
{
namespace detail
{
void designPeakGlideAVX2 (const PeakGlide::Fixed& k, double firstDB, double stepDB, int n,
                          PeakGlide::Sections& out) noexcept;
}

namespace
{
bool detectAVX2() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
}

const bool hasAVX2 = detectAVX2();
} // namespace

void PeakGlide::design (const Fixed& fixed, double firstDB, double stepDB, int n,
                        Sections& out) noexcept
{
    if (hasAVX2)
        detail::designPeakGlideAVX2 (fixed, firstDB, stepDB, n, out);
    else
        designAll<Double2> (fixed, firstDB, stepDB, n, out);
}

bool PeakGlide::usesAVX2() noexcept
{
    return hasAVX2;
}
} // namespace qvdsp::filter
