// The detection filters run together: the SSE2 baseline compiled here, the AVX2 form in
// DetectionEnergiesAVX2.cpp, picked once at start-up from what the processor has.
#include "dsp/filter/DetectionEnergies.h"
#include "dsp/chore/CpuFeatures.h"
#include "dsp/filter/DetectionEnergiesKernel.h"

namespace qvdsp::filter
{
namespace detail
{
void measureDetectionEnergiesAVX2 (DetectionEnergies::Section* sections, int count,
                                   const double* left, const double* right, int n, double divisor,
                                   double* energies) noexcept;
}

void DetectionEnergies::measure (Section* sections, int count, const double* left,
                                 const double* right, int n, double divisor,
                                 double* energies) noexcept
{
    if (chore::hasAVX2())
        detail::measureDetectionEnergiesAVX2 (sections, count, left, right, n, divisor, energies);
    else
        measureAll<Lanes2> (sections, count, left, right, n, divisor, energies);
}

void DetectionEnergies::measureBaseline (Section* sections, int count, const double* left,
                                         const double* right, int n, double divisor,
                                         double* energies) noexcept
{
    measureAll<Lanes2> (sections, count, left, right, n, divisor, energies);
}

bool DetectionEnergies::usesAVX2() noexcept
{
    return chore::hasAVX2();
}
} // namespace qvdsp::filter
