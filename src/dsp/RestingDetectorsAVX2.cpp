// The resting detection filters compiled for AVX2 (without fused multiply-add, so that every lane
// rounds as the baseline does); RestingDetectors.cpp calls them only where the processor has it.
#pragma GCC target("avx2")

#include "dsp/RestingDetectorsKernel.h"

namespace qvdsp::detail
{
void measureRestingDetectorsAVX2 (RestingDetectors::Section* sections, int count,
                                  const double* left, const double* right, int n, double divisor,
                                  double* energies) noexcept
{
    measureAll<Lanes4> (sections, count, left, right, n, divisor, energies);
}
} // namespace qvdsp::detail
