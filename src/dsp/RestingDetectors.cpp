// The resting detection filters: the SSE2 baseline compiled here, the AVX2 form in
// RestingDetectorsAVX2.cpp, picked once at start-up from what the processor has.
#include "dsp/RestingDetectors.h"
#include "dsp/RestingDetectorsKernel.h"

namespace qvdsp
{
namespace detail
{
void measureRestingDetectorsAVX2 (RestingDetectors::Section* sections, int count,
                                  const double* left, const double* right, int n, double divisor,
                                  double* energies) noexcept;
}

namespace
{
bool detectAVX2() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2");
}

const bool hasAVX2 = detectAVX2();
} // namespace

void RestingDetectors::measure (Section* sections, int count, const double* left,
                                const double* right, int n, double divisor,
                                double* energies) noexcept
{
    if (hasAVX2)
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
    return hasAVX2;
}
} // namespace qvdsp
