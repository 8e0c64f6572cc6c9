// The detection band passes side by side in AVX registers (DetectionEnergies.h), compiled for
// AVX2 without FMA: fused multiply-adds would round differently from the plain section.
// DetectionEnergies.cpp calls it only where the processor has AVX2.
#pragma GCC target("avx2")

#include "dsp/filter/DetectionEnergies.h"

#include <immintrin.h>

#include <cstddef>

namespace qvdsp::filter
{
namespace
{
template <size_t P>
void runPairs (DetectionEnergies::Section* sec, const double* left, const double* right, int n,
               double* sums) noexcept
{
    // Lanes: first band left, right, second band left, right.
    __m256d b0[P], b1[P], b2[P], a1[P], a2[P], z1[P], z2[P], sum[P];
    for (size_t p = 0; p < P; ++p)
    {
        const auto& u = sec[2 * p];
        const auto& w = sec[2 * p + 1];
        b0[p] = _mm256_setr_pd (u.b0, u.b0, w.b0, w.b0);
        b1[p] = _mm256_setr_pd (u.b1, u.b1, w.b1, w.b1);
        b2[p] = _mm256_setr_pd (u.b2, u.b2, w.b2, w.b2);
        a1[p] = _mm256_setr_pd (u.a1, u.a1, w.a1, w.a1);
        a2[p] = _mm256_setr_pd (u.a2, u.a2, w.a2, w.a2);
        z1[p] = _mm256_setr_pd (u.s1[0], u.s1[1], w.s1[0], w.s1[1]);
        z2[p] = _mm256_setr_pd (u.s2[0], u.s2[1], w.s2[0], w.s2[1]);
        sum[p] = _mm256_setzero_pd();
    }
    for (int i = 0; i < n; ++i)
    {
        const __m128d x = _mm_setr_pd (left[i], right[i]);
        const __m256d v = _mm256_insertf128_pd (_mm256_castpd128_pd256 (x), x, 1);
        for (size_t p = 0; p < P; ++p)
        {
            // y = b0 x + z1; z1 = b1 x - a1 y + z2; z2 = b2 x - a2 y, as the plain section.
            const __m256d y = _mm256_add_pd (_mm256_mul_pd (b0[p], v), z1[p]);
            z1[p] = _mm256_add_pd (
                _mm256_sub_pd (_mm256_mul_pd (b1[p], v), _mm256_mul_pd (a1[p], y)), z2[p]);
            z2[p] = _mm256_sub_pd (_mm256_mul_pd (b2[p], v), _mm256_mul_pd (a2[p], y));
            sum[p] = _mm256_add_pd (sum[p], _mm256_mul_pd (y, y));
        }
    }
    for (size_t p = 0; p < P; ++p)
    {
        double s1[4], s2[4], total[4];
        _mm256_storeu_pd (s1, z1[p]);
        _mm256_storeu_pd (s2, z2[p]);
        _mm256_storeu_pd (total, sum[p]);
        for (size_t h = 0; h < 2; ++h)
        {
            auto& s = sec[2 * p + h];
            s.s1[0] = s1[2 * h];
            s.s1[1] = s1[2 * h + 1];
            s.s2[0] = s2[2 * h];
            s.s2[1] = s2[2 * h + 1];
            sums[4 * p + 2 * h] += total[2 * h];
            sums[4 * p + 2 * h + 1] += total[2 * h + 1];
        }
    }
}

} // namespace

namespace detail
{
void runDetectionAVX2 (DetectionEnergies::Section* sections, int count, const double* left,
                       const double* right, int n, double* sums) noexcept
{
    switch (count)
    {
        case 2:
            return runPairs<1> (sections, left, right, n, sums);
        case 4:
            return runPairs<2> (sections, left, right, n, sums);
        case 6:
            return runPairs<3> (sections, left, right, n, sums);
        case 8:
            return runPairs<4> (sections, left, right, n, sums);
        default:
            return;
    }
}
} // namespace detail
} // namespace qvdsp::filter
