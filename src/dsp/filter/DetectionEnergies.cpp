// The detection filters run together: the SSE2 baseline compiled here, the AVX2 form in
// DetectionEnergiesAVX2.cpp, picked once at start-up from what the processor has.
#include "dsp/filter/DetectionEnergies.h"
#include "dsp/chore/CpuFeatures.h"
#include "dsp/filter/DetectionEnergiesKernel.h"

namespace qvdsp::filter
{
namespace detail
{
// Defined in DetectionEnergiesAVX2.cpp, which is compiled for AVX2, so it may only be reached
// after chore::hasAVX2() has returned true.
void measureDetectionEnergiesAVX2 (DetectionEnergies::Section* sections, int count,
                                   const double* left, const double* right, int n, double divisor,
                                   double* energies) noexcept;
void measureDetectionPiecesAVX2 (DetectionEnergies::Section* sections, int count,
                                 const double* const* lefts, const double* const* rights,
                                 int numPieces, int n, double divisor, double* energies) noexcept;
} // namespace detail

void DetectionEnergies::measure (Section* sections, int count, const double* left,
                                 const double* right, int n, double divisor,
                                 double* energies) noexcept
{
    // The choice is made on each call through chore::hasAVX2(). Both paths do each lane's
    // arithmetic in the same order, so they leave the same energies and states.
    if (chore::hasAVX2())
        detail::measureDetectionEnergiesAVX2 (sections, count, left, right, n, divisor, energies);
    else
        measureAll<Lanes2> (sections, count, left, right, n, divisor, energies);
}

void DetectionEnergies::measureBaseline (Section* sections, int count, const double* left,
                                         const double* right, int n, double divisor,
                                         double* energies) noexcept
{
    // Lanes2 holds one filter per register (16 bytes / (2 channels × 8 bytes)). For count 8 that
    // gives 8 registers, run as two groups of 4; Lanes4 holds two filters, so 4 registers in one
    // group.
    measureAll<Lanes2> (sections, count, left, right, n, divisor, energies);
}

void DetectionEnergies::measurePieces (Section* sections, int count, const double* const* lefts,
                                       const double* const* rights, int numPieces, int n,
                                       double divisor, double* energies) noexcept
{
    // Both paths pass restarts = true, so a filter whose states or pre-final energy become
    // non-finite starts the next piece from zero states.
    if (chore::hasAVX2())
        detail::measureDetectionPiecesAVX2 (sections, count, lefts, rights, numPieces, n, divisor,
                                            energies);
    else
        measurePiecesAll<Lanes2> (sections, count, lefts, rights, numPieces, n, divisor, energies,
                                  true);
}

void DetectionEnergies::measurePiecesBaseline (Section* sections, int count,
                                               const double* const* lefts,
                                               const double* const* rights, int numPieces, int n,
                                               double divisor, double* energies) noexcept
{
    // This uses the same restarts flag as measurePieces, so tests can compare the two result for
    // result.
    measurePiecesAll<Lanes2> (sections, count, lefts, rights, numPieces, n, divisor, energies,
                              true);
}

bool DetectionEnergies::usesAVX2() noexcept
{
    // This is the same test that measure and measurePieces use, so it reports which path they
    // take.
    return chore::hasAVX2();
}
} // namespace qvdsp::filter
