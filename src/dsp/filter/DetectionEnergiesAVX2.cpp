// The detection filters run together, compiled for AVX2 (without fused multiply-add, so that every
// lane rounds as the baseline does); DetectionEnergies.cpp calls them only where the processor has
// it.
// (Clang takes the target as an attribute of every function from here to the end.)
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC target("avx2")
#endif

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

#if defined(__clang__)
#pragma clang attribute pop
#endif
