// qvdsp::filter::DetectionEnergies: the detection filters of several dynamic bands that hear one
// stereo sub-block, run together over it (a row of playing bands, or the bands that rest). Each
// filter is one fixed second-order section in transposed direct form II; what comes out is never
// written, only each filter's energy (the sum over both channels of each channel's sum of squares
// divided by a divisor). Every filter channel is one lane of a SIMD register: two filters per
// register with AVX2, one with the SSE2 baseline, picked once at start-up. Each lane does the
// arithmetic of the scalar section in the same order (no fused multiply-add), so the energies and
// states are the same to the bit. Threads: the audio thread only; nothing allocates, locks or
// waits.
#pragma once

#include "dsp/filter/StereoSection.h"

#include <cstddef>

namespace qvdsp::filter
{
struct DetectionEnergies
{
    /** One detection filter: its coefficients and the states of its two channels. */
    using Section = StereoSection;

    static constexpr int kMaxFilters = 8;

    /** Runs count (at most kMaxFilters) sections over n samples of left and right, updates their
        states and writes each one's energy: (sum of the left outputs' squares) / divisor, plus
        (sum of the right outputs' squares) / divisor, added in that order. */
    static void measure (Section* sections, int count, const double* left, const double* right,
                         int n, double divisor, double* energies) noexcept;

    /** measure over numPieces consecutive pieces of n samples each (piece j at lefts[j] and
        rights[j]), the states carried from one to the next, with the energies of piece j from
        energies + j * count, each what measure gives for that piece. A filter whose states a
        piece leaves not finite, or whose energy of a piece before the last is not finite, starts
        the next piece from silence (as a band's detector restarts its filter after such a
        sub-block); after the last piece only states that are not finite are cleared. */
    static void measurePieces (Section* sections, int count, const double* const* lefts,
                               const double* const* rights, int numPieces, int n, double divisor,
                               double* energies) noexcept;

    /** The same with the SSE2 baseline, whatever the processor has (for tests). */
    static void measurePiecesBaseline (Section* sections, int count, const double* const* lefts,
                                       const double* const* rights, int numPieces, int n,
                                       double divisor, double* energies) noexcept;

    /** measure with the SSE2 baseline, whatever the processor has (for tests). */
    static void measureBaseline (Section* sections, int count, const double* left,
                                 const double* right, int n, double divisor,
                                 double* energies) noexcept;

    /** True where measure runs the AVX2 form. */
    static bool usesAVX2() noexcept;
};
} // namespace qvdsp::filter
