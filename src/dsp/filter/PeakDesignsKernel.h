// The peak designs of PeakDesigns.h for one SIMD width: included by the translation units that
// compile them for SSE2 and for AVX2 (without fused multiply-add, so that every lane rounds alike).
// The series come from the peak glide's kernel.
#pragma once

#include "dsp/filter/PeakDesigns.h"
#include "dsp/filter/PeakGlideKernel.h"

namespace qvdsp::filter
{
namespace
{
/** True where any lane of a comparison's mask is set. */
template <typename M>
OSTRIVO_GLIDE_INLINE bool anyLane (M mask) noexcept
{
    for (int j = 0; j < int (sizeof (M) / sizeof (mask[0])); ++j)
        if (mask[j] != 0)
            return true;
    return false;
}

/** Up to one register of jobs (missing lanes repeat the last job). */
template <typename V>
OSTRIVO_GLIDE_INLINE void designRegister (const PeakDesigns::Job* jobs, int count,
                                          PeakDesigns::Section* out) noexcept
{
    constexpr int lanes = Lanes<V>::count;
    V w0, halfInvQ, p0, p1, p2, dB;
    for (int j = 0; j < lanes; ++j)
    {
        const auto& job = jobs[j < count ? j : count - 1];
        w0[j] = job.w0;
        halfInvQ[j] = job.halfInvQ;
        p0[j] = job.p0;
        p1[j] = job.p1;
        p2[j] = job.p2;
        dB[j] = job.gainDB;
    }

    // sqrt(G) = 10^(dB/40); the damping f = 1 / (2 Q sqrt(G)).
    const V rootG = exponential (dB * kQuarterLn10Over10);
    const V G = rootG * rootG;
    const V G2 = G * G;
    const V f = halfInvQ / rootG;
    const V x = f * w0;
    const V r = exponential (-x);
    const auto isUnder = f <= splat<V> (1.0);

    V a1 = splat<V> (0.0);
    if (anyLane (isUnder))
        a1 = -2.0 * r * cosineOfRoot (atLeastZero (1.0 - f * f) * (w0 * w0));
    if (anyLane (~isUnder))
    {
        // r cosh(d) written as (e^(d - x) + e^(-d - x)) / 2.
        const V d = root (atLeastZero (f * f - 1.0)) * w0;
        const V over = -(exponential (d - x) + exponential (-d - x));
        a1 = select (isUnder, a1, over);
    }
    const V a2 = r * r;

    const V sum = 1.0 + a1 + a2;
    const V alt = 1.0 - a1 + a2;
    const V A0 = sum * sum;
    const V A1 = alt * alt;
    const V A2 = -4.0 * a2;
    const V R1 = G2 * (A0 * p0 + A1 * p1 + A2 * p2);
    const V R2 = G2 * (A1 - A0 + 4.0 * (p0 - p1) * A2);
    const V B2 = (R1 - R2 * p1 - A0) / (4.0 * p1 * p1);
    const V B1 = R2 + A0 + 4.0 * (p1 - p0) * B2;

    // The numerator whose squared magnitude is A0 phi0 + B1 phi1 + B2 phi2; sqrt(A0) is |sum|.
    const V c0 = select (sum < splat<V> (0.0), -sum, sum);
    const V c1 = root (atLeastZero (B1));
    const V w = (c0 + c1) * 0.5;
    const V b0 = (w + root (atLeastZero (w * w + B2))) * 0.5;
    const V b2 = select (b0 > splat<V> (0.0), -B2 / (4.0 * b0), splat<V> (0.0));
    const V b1 = (c0 - c1) * 0.5;

    for (int j = 0; j < lanes && j < count; ++j)
        out[j] = { b0[j], b1[j], b2[j], a1[j], a2[j] };
}

template <typename V>
void designPeaks (const PeakDesigns::Job* jobs, int count, PeakDesigns::Section* out) noexcept
{
    constexpr int lanes = Lanes<V>::count;
    for (int k = 0; k < count; k += lanes)
        designRegister<V> (jobs + k, count - k, out + k);
}
} // namespace
} // namespace qvdsp::filter
