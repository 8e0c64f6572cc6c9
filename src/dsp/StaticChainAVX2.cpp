// A lone static section four samples at a time, compiled for AVX2 with FMA; StaticChain calls it
// only where the processor has both.
// (Clang takes the target as an attribute of every function from here to the end.)
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC target("avx2,fma")
#endif

#include "dsp/StaticChainSteps.h"

#include <immintrin.h>

namespace qvdsp::detail
{
void runFourStepsAVX2 (const LoneSectionSteps& k, double* states, double* left, double* right,
                       int n, int grid) noexcept
{
    // Four outputs of one channel in a register; the states of both channels in one register each.
    const __m256d fromS1 = _mm256_loadu_pd (k.fromS1), fromS2 = _mm256_loadu_pd (k.fromS2);
    const __m256d tap0 = _mm256_loadu_pd (k.taps[0]), tap1 = _mm256_loadu_pd (k.taps[1]),
                  tap2 = _mm256_loadu_pd (k.taps[2]), tap3 = _mm256_loadu_pd (k.taps[3]);
    const __m128d n11 = _mm_set1_pd (k.next[0]), n12 = _mm_set1_pd (k.next[1]),
                  n21 = _mm_set1_pd (k.next[2]), n22 = _mm_set1_pd (k.next[3]);
    const __m128d in10 = _mm_set1_pd (k.toS1[0]), in11 = _mm_set1_pd (k.toS1[1]),
                  in12 = _mm_set1_pd (k.toS1[2]), in13 = _mm_set1_pd (k.toS1[3]);
    const __m128d in20 = _mm_set1_pd (k.toS2[0]), in21 = _mm_set1_pd (k.toS2[1]),
                  in22 = _mm_set1_pd (k.toS2[2]), in23 = _mm_set1_pd (k.toS2[3]);
    __m128d s1 = _mm_loadu_pd (states), s2 = _mm_loadu_pd (states + 2);

    // The inputs' part of four outputs of one channel (every term but the states').
    auto fromInputs = [&] (__m256d u)
    {
        return _mm256_fmadd_pd (
            tap0, _mm256_permute4x64_pd (u, 0x00),
            _mm256_fmadd_pd (
                tap1, _mm256_permute4x64_pd (u, 0x55),
                _mm256_fmadd_pd (tap2, _mm256_permute4x64_pd (u, 0xaa),
                                 _mm256_mul_pd (tap3, _mm256_permute4x64_pd (u, 0xff)))));
    };

    const __m128d zero = _mm_setzero_pd();
    for (int start = 0; start < n; start += grid)
    {
        const int end = n - start > grid ? start + grid : n;
        int i = start;
        for (; i + 4 <= end; i += 4)
        {
            const __m256d uL = _mm256_loadu_pd (left + i), uR = _mm256_loadu_pd (right + i);
            // The four inputs as left-right pairs.
            const __m256d even = _mm256_unpacklo_pd (uL, uR), odd = _mm256_unpackhi_pd (uL, uR);
            const __m128d u0 = _mm256_castpd256_pd128 (even), u1 = _mm256_castpd256_pd128 (odd),
                          u2 = _mm256_extractf128_pd (even, 1), u3 = _mm256_extractf128_pd (odd, 1);
            const __m128d w1 = _mm_fmadd_pd (
                in10, u0, _mm_fmadd_pd (in11, u1, _mm_fmadd_pd (in12, u2, _mm_mul_pd (in13, u3))));
            const __m128d w2 = _mm_fmadd_pd (
                in20, u0, _mm_fmadd_pd (in21, u1, _mm_fmadd_pd (in22, u2, _mm_mul_pd (in23, u3))));

            const __m256d state1 = _mm256_castpd128_pd256 (s1),
                          state2 = _mm256_castpd128_pd256 (s2);
            const __m256d yL = _mm256_fmadd_pd (
                fromS1, _mm256_permute4x64_pd (state1, 0x00),
                _mm256_fmadd_pd (fromS2, _mm256_permute4x64_pd (state2, 0x00), fromInputs (uL)));
            const __m256d yR = _mm256_fmadd_pd (
                fromS1, _mm256_permute4x64_pd (state1, 0x55),
                _mm256_fmadd_pd (fromS2, _mm256_permute4x64_pd (state2, 0x55), fromInputs (uR)));
            _mm256_storeu_pd (left + i, yL);
            _mm256_storeu_pd (right + i, yR);

            const __m128d next1 = _mm_fmadd_pd (n11, s1, _mm_fmadd_pd (n12, s2, w1));
            const __m128d next2 = _mm_fmadd_pd (n21, s1, _mm_fmadd_pd (n22, s2, w2));
            s1 = next1;
            s2 = next2;
        }

        if (i < end)
        {
            // The last samples of the block one at a time.
            alignas (16) double z[4];
            _mm_store_pd (z, s1);
            _mm_store_pd (z + 2, s2);
            double l1 = z[0], r1 = z[1], l2 = z[2], r2 = z[3];
            for (; i < end; ++i)
            {
                const double vl = left[i], vr = right[i];
                const double yl = k.b0 * vl + l1, yr = k.b0 * vr + r1;
                l1 = k.b1 * vl - k.a1 * yl + l2;
                r1 = k.b1 * vr - k.a1 * yr + r2;
                l2 = k.b2 * vl - k.a2 * yl;
                r2 = k.b2 * vr - k.a2 * yr;
                left[i] = yl;
                right[i] = yr;
            }
            s1 = _mm_set_pd (r1, l1);
            s2 = _mm_set_pd (r2, l2);
        }

        // Between blocks, states that are not all finite are silenced (a NaN or an infinity
        // times zero is NaN, a finite number times zero zero).
        if (end < n
            && _mm_movemask_pd (
                   _mm_cmpeq_pd (_mm_add_pd (_mm_mul_pd (s1, zero), _mm_mul_pd (s2, zero)), zero))
                   != 3)
            s1 = s2 = zero;
    }
    _mm_storeu_pd (states, s1);
    _mm_storeu_pd (states + 2, s2);
}
} // namespace qvdsp::detail

#if defined(__clang__)
#pragma clang attribute pop
#endif
