// The resting detection filters: the SSE2 baseline compiled here, the AVX2 form in
// RestingDetectorsAVX2.cpp, picked once at start-up from what the processor has.
#include "dsp/RestingDetectors.h"
#include "dsp/RestingDetectorsKernel.h"
#include "dsp/chore/CpuFeatures.h"

namespace qvdsp
{
namespace detail
{
void measureRestingDetectorsAVX2 (RestingDetectors::Section* sections, int count,
                                  const double* left, const double* right, int n, double divisor,
                                  double* energies) noexcept;
}

void RestingDetectors::measure (Section* sections, int count, const double* left,
                                const double* right, int n, double divisor,
                                double* energies) noexcept
{
    if (chore::hasAVX2())
        detail::measureRestingDetectorsAVX2 (sections, count, left, right, n, divisor, energies);
    else
        measureAll<Lanes2> (sections, count, left, right, n, divisor, energies);
}

void RestingDetectors::measureBaseline (Section* sections, int count, const double* left,
                                        const double* right, int n, double divisor,
                                        double* energies) noexcept
{
    measureAll<Lanes2> (sections, count, left, right, n, divisor, energies);
}

bool RestingDetectors::usesAVX2() noexcept
{
    return chore::hasAVX2();
}
} // namespace qvdsp
