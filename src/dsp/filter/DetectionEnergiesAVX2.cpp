// The detection filters run together, compiled for AVX2 (without fused multiply-add, so that every
// lane rounds as the baseline does); DetectionEnergies.cpp calls them only where the processor has
// it.
#pragma GCC target("avx2")

#include "dsp/filter/DetectionEnergiesKernel.h"

namespace qvdsp::filter::detail
{
void measureDetectionEnergiesAVX2 (DetectionEnergies::Section* sections, int count,
                                   const double* left, const double* right, int n, double divisor,
                                   double* energies) noexcept
{
    measureAll<Lanes4> (sections, count, left, right, n, divisor, energies);
}

void measureDetectionPiecesAVX2 (DetectionEnergies::Section* sections, int count,
                                 const double* const* lefts, const double* const* rights,
                                 int numPieces, int n, double divisor, double* energies) noexcept
{
    measurePiecesAll<Lanes4> (sections, count, lefts, rights, numPieces, n, divisor, energies,
                              true);
}
} // namespace qvdsp::filter::detail
