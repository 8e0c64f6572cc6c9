// The peak's glides for one SIMD width (PeakGlide.h): included by the translation units that
// compile it for SSE2 and for AVX2. The anonymous namespace gives each its own copy, built for its
// own instruction set.
#pragma once

#include "dsp/filter/PeakGlide.h"

#include <immintrin.h>

#include <cmath>
#include <cstring>
#include <type_traits>

namespace qvdsp::filter
{
namespace
{
#define OSTRIVO_GLIDE_INLINE inline __attribute__ ((always_inline))

// Plain vector types (the intrinsics' own carry attributes that templates drop).
typedef double Double2 __attribute__ ((vector_size (16)));
typedef double Double4 __attribute__ ((vector_size (32)));
typedef unsigned long long Int2 __attribute__ ((vector_size (16)));
typedef unsigned long long Int4 __attribute__ ((vector_size (32)));

template <typename V>
struct Lanes;

template <>
struct Lanes<Double2>
{
    static constexpr int count = 2;
    using Int = Int2;
};

template <>
struct Lanes<Double4>
{
    static constexpr int count = 4;
    using Int = Int4;
};

template <typename V>
OSTRIVO_GLIDE_INLINE V splat (double x) noexcept
{
    V v;
    for (int i = 0; i < Lanes<V>::count; ++i)
        v[i] = x;
    return v;
}

template <typename V>
OSTRIVO_GLIDE_INLINE V load (const double* p) noexcept
{
    V v;
    std::memcpy (&v, p, sizeof (V));
    return v;
}

template <typename V>
OSTRIVO_GLIDE_INLINE void store (double* p, V v) noexcept
{
    std::memcpy (p, &v, sizeof (V));
}

template <typename V>
OSTRIVO_GLIDE_INLINE V root (V x) noexcept
{
    if constexpr (Lanes<V>::count == 4)
        return (V) _mm256_sqrt_pd ((__m256d) x);
    else
        return (V) _mm_sqrt_pd ((__m128d) x);
}

/** a where mask is set, else b (mask from a comparison: all ones or all zeros per lane). */
template <typename V, typename M>
OSTRIVO_GLIDE_INLINE V select (M mask, V a, V b) noexcept
{
    using I = typename Lanes<V>::Int;
    const I m = (I) mask;
    return (V) (((I) a & m) | ((I) b & ~m));
}

template <typename V>
OSTRIVO_GLIDE_INLINE V atLeastZero (V x) noexcept
{
    return select (x > splat<V> (0.0), x, splat<V> (0.0));
}

/** e^x to within about 1e-14 (relative) for -708 <= x <= 708; the argument is held
    inside that range (the peak's designs ask for far less). */
template <typename V>
OSTRIVO_GLIDE_INLINE V exponential (V x) noexcept
{
    using I = typename Lanes<V>::Int;
    x = select (x < splat<V> (-708.0), splat<V> (-708.0), x);
    x = select (x > splat<V> (708.0), splat<V> (708.0), x);
    const V shifter = splat<V> (6755399441055744.0); // 1.5 * 2^52: rounds to an integer
    const V t = x * 1.4426950408889634 + shifter;
    const V k = t - shifter;
    V r = x - k * 6.93147180369123816490e-01; // ln 2, upper part: exact for these k
    r = r - k * 1.90821492927058770002e-10;   // ln 2, lower part
    // |r| <= ln(2) / 2: the Taylor series to r^11 leaves less than 1e-14. Evaluated in Estrin's
    // form (pairs, then pairs of pairs): a third of Horner's chain from r to the result.
    const V r2 = r * r;
    const V r4 = r2 * r2;
    const V r8 = r4 * r4;
    const V q0 = 1.0 + r;
    const V q1 = 0.5 + r * (1.0 / 6.0);
    const V q2 = (1.0 / 24.0) + r * (1.0 / 120.0);
    const V q3 = (1.0 / 720.0) + r * (1.0 / 5040.0);
    const V q4 = (1.0 / 40320.0) + r * (1.0 / 362880.0);
    const V q5 = (1.0 / 3628800.0) + r * (1.0 / 39916800.0);
    const V s0 = q0 + r2 * q1;
    const V s1 = q2 + r2 * q3;
    const V s2 = q4 + r2 * q5;
    const V p = (s0 + r4 * s1) + r8 * s2;
    // 2^k from k's integer bits in the shifted value.
    const I scale = ((I) t << 52) + (1023ULL << 52);
    return p * (V) scale;
}

/** cos(sqrt(t)) for 0 <= t <= pi^2: the Taylor series in t to t^13 (less than 1e-15 left). */
template <typename V>
OSTRIVO_GLIDE_INLINE V cosineOfRoot (V t) noexcept
{
    // Estrin's form, as in exponential: p(t) = c0 + c1 t + ... + c12 t^12.
    const V t2 = t * t;
    const V t4 = t2 * t2;
    const V t8 = t4 * t4;
    const V q0 = (-1.0 / 2.0) + t * (1.0 / 24.0);
    const V q1 = (-1.0 / 720.0) + t * (1.0 / 40320.0);
    const V q2 = (-1.0 / 3628800.0) + t * (1.0 / 479001600.0);
    const V q3 = (-1.0 / 87178291200.0) + t * (1.0 / 20922789888000.0);
    const V q4 = (-1.0 / 6402373705728000.0) + t * (1.0 / 2.43290200817664e+18);
    const V q5 = (-1.0 / 1.1240007277776077e+21) + t * (1.0 / 6.204484017332394e+23);
    const V s0 = q0 + t2 * q1;
    const V s1 = q2 + t2 * q3;
    const V s2 = q4 + t2 * q5 + t4 * (-1.0 / 4.0329146112660565e+26);
    const V p = (s0 + t4 * s1) + t8 * s2;
    // The small part first, then the one: exact where t is small, as at low frequencies.
    return 1.0 + t * p;
}

enum PoleForm
{
    underdamped, // every sample's damping at most 1: cosine
    overdamped,  // every sample's damping above 1: hyperbolic cosine
    mixed        // both within the run
};

constexpr double kQuarterLn10Over10 = 2.302585092994045684 / 40.0; // 10^(dB/40) = e^(dB k)

/** Designs register by register and hands each register's coefficients to sink (the index of
    its first sample, then b0, b1, b2, a1, a2). */
template <typename V, int form, typename Sink>
OSTRIVO_GLIDE_INLINE void designLanes (const PeakGlide::Fixed& k, double firstDB, double stepDB,
                                       int n, Sink&& sink) noexcept
{
    constexpr int lanes = Lanes<V>::count;
    const double w0 = k.w0;
    const double w0Squared = w0 * w0;
    const double p0 = k.p0, p1 = k.p1, p2 = k.p2;
    const double inv4p1sq = 1.0 / (4.0 * p1 * p1);
    const double fourP0MinusP1 = 4.0 * (p0 - p1);
    const double fourP1MinusP0 = 4.0 * (p1 - p0);

    // sqrt(G) = 10^(dB/40) and the damping f = 1 / (2 Q sqrt(G)) are geometric along the glide:
    // one exponential for the first register, one factor per register after it.
    V lane;
    for (int j = 0; j < lanes; ++j)
        lane[j] = firstDB + double (j) * stepDB;
    V rootG = exponential (lane * kQuarterLn10Over10);
    V f = k.halfInvQ / rootG;
    const double growth = std::exp (double (lanes) * stepDB * kQuarterLn10Over10);
    const double shrink = 1.0 / growth;

    for (int i = 0; i < n; i += lanes)
    {
        const V G = rootG * rootG;
        const V G2 = G * G;
        const V x = f * w0;
        const V r = exponential (-x);

        V a1;
        if constexpr (form == underdamped)
        {
            a1 = -2.0 * r * cosineOfRoot ((1.0 - f * f) * w0Squared);
        }
        else if constexpr (form == overdamped)
        {
            // r cosh(d) written as (e^(d - x) + e^(-d - x)) / 2.
            const V d = root (atLeastZero (f * f - 1.0)) * w0;
            a1 = -(exponential (d - x) + exponential (-d - x));
        }
        else
        {
            const V under = -2.0 * r * cosineOfRoot (atLeastZero (1.0 - f * f) * w0Squared);
            const V d = root (atLeastZero (f * f - 1.0)) * w0;
            const V over = -(exponential (d - x) + exponential (-d - x));
            a1 = select (f <= splat<V> (1.0), under, over);
        }
        const V a2 = r * r;

        const V sum = 1.0 + a1 + a2;
        const V alt = 1.0 - a1 + a2;
        const V A0 = sum * sum;
        const V A1 = alt * alt;
        const V A2 = -4.0 * a2;
        const V R1 = G2 * (A0 * p0 + A1 * p1 + A2 * p2);
        const V R2 = G2 * (A1 - A0 + fourP0MinusP1 * A2);
        const V B2 = (R1 - R2 * p1 - A0) * inv4p1sq;
        const V B1 = R2 + A0 + fourP1MinusP0 * B2;

        // The numerator whose squared magnitude is A0 phi0 + B1 phi1 + B2 phi2; sqrt(A0) is |sum|.
        const V c0 = select (sum < splat<V> (0.0), -sum, sum);
        const V c1 = root (atLeastZero (B1));
        const V w = (c0 + c1) * 0.5;
        const V b0 = (w + root (atLeastZero (w * w + B2))) * 0.5;
        const V b2 = select (b0 > splat<V> (0.0), -B2 / (4.0 * b0), splat<V> (0.0));

        sink (i, b0, (c0 - c1) * 0.5, b2, a1, a2);

        rootG = rootG * growth;
        f = f * shrink;
    }
}

template <typename V, typename Sink>
OSTRIVO_GLIDE_INLINE void designAll (const PeakGlide::Fixed& k, double firstDB, double stepDB,
                                     int n, Sink&& sink) noexcept
{
    // The damping moves one way along a glide: its ends tell which pole form each sample takes.
    // The margin sends samples near the boundary to the form that decides per sample.
    const double first = k.halfInvQ / std::exp (firstDB * kQuarterLn10Over10);
    const double last =
        k.halfInvQ / std::exp ((firstDB + double (n - 1) * stepDB) * kQuarterLn10Over10);
    const bool anyUnder = first <= 1.0 + 1e-9 || last <= 1.0 + 1e-9;
    const bool anyOver = first > 1.0 - 1e-9 || last > 1.0 - 1e-9;
    if (anyUnder && !anyOver)
        designLanes<V, underdamped> (k, firstDB, stepDB, n, sink);
    else if (anyOver && !anyUnder)
        designLanes<V, overdamped> (k, firstDB, stepDB, n, sink);
    else
        designLanes<V, mixed> (k, firstDB, stepDB, n, sink);
}

/** The section over a stretch whose coefficients move from sample to sample, in a form with a
    short chain from output to output. The section's states hold, before sample n,
    s1 = b1' x' - a1' y' + s2' and s2 = b2' x' - a2' y' (primes: the sample before, with its own
    coefficients), so y = b0 x + b1' x' + s2' - a1' y'. With the terms that do not wait for y'
    added first, the recursion runs through one product and one difference per sample (and two
    of each per two samples through s2'), half the plain order's chain. Carried: x', y', s2' and
    the coefficients b1', b2', a1', a2'. */
template <typename T>
struct ShortChain
{
    T x1, y1, s2Before;
    double b1, b2, a1, a2;

    /** The first sample after the states s1 and s2, with the coefficients of index 0. */
    OSTRIVO_GLIDE_INLINE T start (T x, T s1, T s2, const double* b0, const double* b1v,
                                  const double* b2v, const double* a1v, const double* a2v) noexcept
    {
        const T y = b0[0] * x + s1;
        x1 = x;
        y1 = y;
        s2Before = s2;
        b1 = b1v[0];
        b2 = b2v[0];
        a1 = a1v[0];
        a2 = a2v[0];
        return y;
    }

    OSTRIVO_GLIDE_INLINE T step (T x, int j, const double* b0, const double* b1v, const double* b2v,
                                 const double* a1v, const double* a2v) noexcept
    {
        const T s2 = b2 * x1 - a2 * y1;
        const T y = ((b0[j] * x + b1 * x1) + s2Before) - a1 * y1;
        s2Before = s2;
        x1 = x;
        y1 = y;
        b1 = b1v[j];
        b2 = b2v[j];
        a1 = a1v[j];
        a2 = a2v[j];
        return y;
    }

    /** The section's states after the last sample. */
    OSTRIVO_GLIDE_INLINE void finish (T& s1, T& s2) const noexcept
    {
        s1 = (b1 * x1 + s2Before) - a1 * y1;
        s2 = b2 * x1 - a2 * y1;
    }
};

/** Designs a stretch of samples first, into arrays, then runs the section over it. The designs
    of successive samples do not depend on each other, so with nothing else in their loop the
    processor overlaps the long chains (square roots, the division, the series) of neighbouring
    registers; the section then runs both channels in one register, as they share its
    coefficients. */
template <typename V, int channels, bool write>
OSTRIVO_GLIDE_INLINE void runWith (const PeakGlide::Fixed& k, double firstDB, double stepDB, int n,
                                   double* left, double* right, double* states) noexcept
{
    constexpr int stretch = 64; // a multiple of every width
    static_assert (stretch % Lanes<V>::count == 0);
    double b0[stretch], b1[stretch], b2[stretch], a1[stretch], a2[stretch];
    using T = std::conditional_t<channels == 2, Double2, double>;
    const auto pack = [] (double l, double r)
    {
        if constexpr (channels == 2)
            return Double2{ l, r };
        else
        {
            (void) r;
            return l;
        }
    };
    const auto lane = [] (T v, int c)
    {
        if constexpr (channels == 2)
            return v[c];
        else
        {
            (void) c;
            return v;
        }
    };
    ShortChain<T> chain{};

    for (int start = 0; start < n; start += stretch)
    {
        const int count = n - start < stretch ? n - start : stretch;
        designAll<V> (k, firstDB + double (start) * stepDB, stepDB, count,
                      [&] (int i, V b0v, V b1v, V b2v, V a1v, V a2v)
                      {
                          store (b0 + i, b0v);
                          store (b1 + i, b1v);
                          store (b2 + i, b2v);
                          store (a1 + i, a1v);
                          store (a2 + i, a2v);
                      });

        double* xl = left + start;
        double* xr = channels == 2 ? right + start : nullptr;
        int j = 0;
        if (start == 0)
        {
            const T y =
                chain.start (pack (xl[0], channels == 2 ? xr[0] : 0.0), pack (states[0], states[2]),
                             pack (states[1], states[3]), b0, b1, b2, a1, a2);
            if constexpr (write)
            {
                xl[0] = lane (y, 0);
                if constexpr (channels == 2)
                    xr[0] = lane (y, 1);
            }
            j = 1;
        }
        for (; j < count; ++j)
        {
            const T y =
                chain.step (pack (xl[j], channels == 2 ? xr[j] : 0.0), j, b0, b1, b2, a1, a2);
            if constexpr (write)
            {
                xl[j] = lane (y, 0);
                if constexpr (channels == 2)
                    xr[j] = lane (y, 1);
            }
        }
    }
    T s1, s2;
    chain.finish (s1, s2);
    states[0] = lane (s1, 0);
    states[1] = lane (s2, 0);
    if constexpr (channels == 2)
    {
        states[2] = lane (s1, 1);
        states[3] = lane (s2, 1);
    }
}

template <typename V>
OSTRIVO_GLIDE_INLINE void runAll (const PeakGlide::Fixed& k, double firstDB, double stepDB, int n,
                                  double* left, double* right, double* states, bool write) noexcept
{
    if (right != nullptr)
    {
        if (write)
            runWith<V, 2, true> (k, firstDB, stepDB, n, left, right, states);
        else
            runWith<V, 2, false> (k, firstDB, stepDB, n, left, right, states);
    }
    else if (write)
        runWith<V, 1, true> (k, firstDB, stepDB, n, left, right, states);
    else
        runWith<V, 1, false> (k, firstDB, stepDB, n, left, right, states);
}

} // namespace
} // namespace qvdsp::filter
