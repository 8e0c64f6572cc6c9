// The peak's glides: the SSE2 baseline compiled here, the AVX2 form in PeakGlideAVX2.cpp,
// picked once at start-up from what the processor has.
#include "dsp/filter/PeakGlide.h"
#include "dsp/chore/CpuFeatures.h"
#include "dsp/filter/PeakGlideKernel.h"

namespace qvdsp::filter
{
namespace detail
{
void runPeakGlideAVX2 (const PeakGlide::Fixed& k, double firstDB, double stepDB, int n,
                       double* left, double* right, double* states, bool write) noexcept;
}

void PeakGlide::run (const Fixed& fixed, double firstDB, double stepDB, int n, double* left,
                     double* right, double* states, bool write) noexcept
{
    if (n <= 0)
        return;
    if (qvdsp::chore::hasAVX2AndFMA())
        detail::runPeakGlideAVX2 (fixed, firstDB, stepDB, n, left, right, states, write);
    else
        runAll<Double2> (fixed, firstDB, stepDB, n, left, right, states, write);
}

void PeakGlide::runBaseline (const Fixed& fixed, double firstDB, double stepDB, int n, double* left,
                             double* right, double* states, bool write) noexcept
{
    if (n > 0)
        runAll<Double2> (fixed, firstDB, stepDB, n, left, right, states, write);
}

bool PeakGlide::usesAVX2() noexcept
{
    return qvdsp::chore::hasAVX2AndFMA();
}
} // namespace qvdsp::filter
