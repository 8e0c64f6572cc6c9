// The detection filters run together, for one SIMD width (DetectionEnergies.h): included by the
// translation units that compile it for SSE2 and for AVX2. The anonymous namespace gives each its
// own copy, built for its own instruction set.
#pragma once

#include "dsp/filter/DetectionEnergies.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace qvdsp::filter
{
namespace
{
// Plain vector types (the intrinsics' own carry attributes that templates drop).
typedef double Lanes2 __attribute__ ((vector_size (16)));
typedef double Lanes4 __attribute__ ((vector_size (32)));

/** Filters per register: each takes two lanes (left, right). */
template <typename V>
constexpr int filtersPerVector = int (sizeof (V) / (2 * sizeof (double)));

/** Registers whose states stay in registers through one pass over a piece. */
constexpr int kDetectorGroup = 4;
/** Samples taken at a time, each copied into every filter's lanes of one register. */
constexpr int kDetectorPiece = 64;

/** The coefficients of the filters of one register, and their states and sums. */
template <typename V>
struct DetectorLanes
{
    V b0, b1, b2, a1, a2;
    V z1, z2, sum;
};

// The section step of IIRFilter::measureEnergy in every lane:
// y = b0 x + s1; s1 = b1 x - a1 y + s2; s2 = b2 x - a2 y; sum += y y.
template <typename V, size_t M>
void measureGroup (DetectorLanes<V>* lanes, const V* piece, int n) noexcept
{
    V z1[M], z2[M], sum[M];
    for (size_t m = 0; m < M; ++m)
    {
        z1[m] = lanes[m].z1;
        z2[m] = lanes[m].z2;
        sum[m] = lanes[m].sum;
    }
    for (int i = 0; i < n; ++i)
    {
        const V v = piece[i];
        for (size_t m = 0; m < M; ++m)
        {
            const V y = lanes[m].b0 * v + z1[m];
            z1[m] = lanes[m].b1 * v - lanes[m].a1 * y + z2[m];
            z2[m] = lanes[m].b2 * v - lanes[m].a2 * y;
            sum[m] += y * y;
        }
    }
    for (size_t m = 0; m < M; ++m)
    {
        lanes[m].z1 = z1[m];
        lanes[m].z2 = z2[m];
        lanes[m].sum = sum[m];
    }
}

/** Runs the filters over numPieces consecutive pieces of n samples (piece j at lefts[j],
    rights[j]), the states carried on, and writes the energies of piece j from energies
    + j * count. With restarts, a filter whose states a piece leaves not finite, or whose energy of
    a piece before the last is not finite, starts the next piece from silence (see
    DetectionEnergies::measurePieces). */
template <typename V>
void measurePiecesAll (DetectionEnergies::Section* sections, int count, const double* const* lefts,
                       const double* const* rights, int numPieces, int n, double divisor,
                       double* energies, bool restarts) noexcept
{
    constexpr int per = filtersPerVector<V>;
    constexpr size_t maxVectors = size_t ((DetectionEnergies::kMaxFilters + per - 1) / per);
    count = std::clamp (count, 0, DetectionEnergies::kMaxFilters);
    const int vectors = (count + per - 1) / per;

    // Lanes without a filter run a silent section (all zero) beside the others.
    DetectorLanes<V> lanes[maxVectors];
    for (int m = 0; m < vectors; ++m)
    {
        auto& l = lanes[m];
        const V zero{};
        l.b0 = l.b1 = l.b2 = l.a1 = l.a2 = l.z1 = l.z2 = l.sum = zero;
        for (int f = 0; f < per; ++f)
        {
            const int k = m * per + f;
            if (k >= count)
                break;
            const auto& s = sections[k];
            for (int ch = 0; ch < 2; ++ch)
            {
                const int lane = 2 * f + ch;
                l.b0[lane] = s.b0;
                l.b1[lane] = s.b1;
                l.b2[lane] = s.b2;
                l.a1[lane] = s.a1;
                l.a2[lane] = s.a2;
                l.z1[lane] = s.s1[ch];
                l.z2[lane] = s.s2[ch];
            }
        }
    }

    V piece[kDetectorPiece];
    for (int j = 0; j < numPieces; ++j)
    {
        const double* left = lefts[j];
        const double* right = rights[j];
        for (int m = 0; m < vectors; ++m)
            lanes[m].sum = V{};
        for (int offset = 0; offset < n; offset += kDetectorPiece)
        {
            const int length = std::min (kDetectorPiece, n - offset);
            for (int i = 0; i < length; ++i)
                for (int f = 0; f < per; ++f)
                {
                    piece[i][2 * f] = left[offset + i];
                    piece[i][2 * f + 1] = right[offset + i];
                }
            for (int m = 0; m < vectors; m += kDetectorGroup)
            {
                switch (std::min (kDetectorGroup, vectors - m))
                {
                    case 1:
                        measureGroup<V, 1> (lanes + m, piece, length);
                        break;
                    case 2:
                        measureGroup<V, 2> (lanes + m, piece, length);
                        break;
                    case 3:
                        measureGroup<V, 3> (lanes + m, piece, length);
                        break;
                    default:
                        measureGroup<V, 4> (lanes + m, piece, length);
                        break;
                }
            }
        }

        double* out = energies + static_cast<size_t> (j) * static_cast<size_t> (count);
        for (int k = 0; k < count; ++k)
        {
            auto& l = lanes[k / per];
            const int lane = 2 * (k % per);
            double energy = 0.0;
            energy += l.sum[lane] / divisor;
            energy += l.sum[lane + 1] / divisor;
            out[k] = energy;
            if (!restarts)
                continue;
            // As IIRFilter::statesAreFinite for one section of two channels.
            const bool finiteStates =
                l.z1[lane] * 0.0 + l.z2[lane] * 0.0 + l.z1[lane + 1] * 0.0 + l.z2[lane + 1] * 0.0
                == 0.0;
            const bool finiteEnergy = j + 1 == numPieces || std::isfinite (energy);
            if (!finiteStates || !finiteEnergy)
                for (int ch = 0; ch < 2; ++ch)
                {
                    l.z1[lane + ch] = 0.0;
                    l.z2[lane + ch] = 0.0;
                }
        }
    }

    for (int k = 0; k < count; ++k)
    {
        const auto& l = lanes[k / per];
        const int lane = 2 * (k % per);
        auto& s = sections[k];
        for (int ch = 0; ch < 2; ++ch)
        {
            s.s1[ch] = l.z1[lane + ch];
            s.s2[ch] = l.z2[lane + ch];
        }
    }
}

template <typename V>
void measureAll (DetectionEnergies::Section* sections, int count, const double* left,
                 const double* right, int n, double divisor, double* energies) noexcept
{
    measurePiecesAll<V> (sections, count, &left, &right, 1, n, divisor, energies, false);
}
} // namespace
} // namespace qvdsp::filter
