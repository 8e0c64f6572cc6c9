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
OSTRIVO_GLIDE_INLINE V absolute (V x) noexcept
{
    using I = typename Lanes<V>::Int;
    return (V) ((I) x & ~(I) splat<V> (-0.0));
}

template <typename V>
OSTRIVO_GLIDE_INLINE V atLeastZero (V x) noexcept
{
    return select (x > splat<V> (0.0), x, splat<V> (0.0));
}

/** e^x to within about 1e-14 (relative) for -708 <= x <= 708; the argument is held
    inside that range unless the caller knows it lies there (inRange). */
template <typename V, bool inRange = false>
OSTRIVO_GLIDE_INLINE V exponential (V x) noexcept
{
    using I = typename Lanes<V>::Int;
    if constexpr (!inRange)
    {
        x = select (x < splat<V> (-708.0), splat<V> (-708.0), x);
        x = select (x > splat<V> (708.0), splat<V> (708.0), x);
    }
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

/** cos(sqrt(t)) for 0 <= t <= pi^2, and cosh(sqrt(-t)) for -pi^2 <= t < 0 (the same series): the
    Taylor series in t to t^13 (less than 1e-15 left, relative). */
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
    series,     // every sample's (1 - f^2) w0^2 within +-pi^2: cosine or hyperbolic cosine of
                // its root in one series
    overdamped, // every sample's damping f above 1: hyperbolic cosine from exponentials
    mixed       // both within the run
};

/** The largest |1 - f^2| w0^2 taken by the series form (just below pi^2). */
constexpr double kSeriesLimit = 9.86;

constexpr double kQuarterLn10Over10 = 2.302585092994045684 / 40.0; // 10^(dB/40) = e^(dB k)

/** The designs of a glide register by register: each next() gives the poles of the following
    lanes samples and the terms their numerators take (numerator makes those). The numerator's
    terms use phi0 + phi1 = 1 and phi2 = 4 phi0 phi1 at w0 (see next): k1 and m hold what they
    keep of the phi terms. */
template <typename V, int form>
struct LaneDesigner
{
    static constexpr int lanes = Lanes<V>::count;

    double w0, w0Squared, k1, m;
    V rootG, f;
    double growth, shrink;

    OSTRIVO_GLIDE_INLINE LaneDesigner (const PeakGlide::Fixed& k, double firstDB,
                                       double stepDB) noexcept
        : w0 (k.w0)
        , w0Squared (k.w0 * k.w0)
        , k1 (1.0 / (16.0 * k.p1 * k.p1))
        , m (0.25 * ((k.p1 - k.p0) / (k.p1 * k.p1) - 1.0))
    {
        // sqrt(G) = 10^(dB/40) and the damping f = 1 / (2 Q sqrt(G)) are geometric along the
        // glide: one exponential for the first register, one factor per register after it.
        V lane;
        for (int j = 0; j < lanes; ++j)
            lane[j] = firstDB + double (j) * stepDB;
        rootG = exponential (lane * kQuarterLn10Over10);
        f = k.halfInvQ / rootG;
        growth = std::exp (double (lanes) * stepDB * kQuarterLn10Over10);
        shrink = 1.0 / growth;
    }

    /** The next register's poles, and what its numerator needs: c0 / 2, B1 / 4 and B2 / 4 (see
        numerator). Moves on by one register. */
    OSTRIVO_GLIDE_INLINE void next (V& a1, V& a2, V& halfC0, V& quarterB1, V& quarterB2) noexcept
    {
        const V G = rootG * rootG;
        const V G2 = G * G;
        const V x = f * w0;

        V r;
        if constexpr (form == series)
        {
            // r cos(sqrt(1 - f^2) w0) where the damping f is at most 1, r cosh(sqrt(f^2 - 1) w0)
            // where it is above: one series in (1 - f^2) w0^2 either way. Here
            // x^2 = f^2 w0^2 <= pi^2 + w0^2, so x < 4.5: no need to hold its argument in range.
            r = exponential<V, true> (-x);
            a1 = -2.0 * r * cosineOfRoot ((1.0 - f * f) * w0Squared);
        }
        else if constexpr (form == overdamped)
        {
            // r cosh(d) written as (e^(d - x) + e^(-d - x)) / 2.
            r = exponential (-x);
            const V d = root (atLeastZero (f * f - 1.0)) * w0;
            a1 = -(exponential (d - x) + exponential (-d - x));
        }
        else
        {
            r = exponential (-x);
            const V under = -2.0 * r * cosineOfRoot (atLeastZero (1.0 - f * f) * w0Squared);
            const V d = root (atLeastZero (f * f - 1.0)) * w0;
            const V over = -(exponential (d - x) + exponential (-d - x));
            a1 = select (f <= splat<V> (1.0), under, over);
        }
        a2 = r * r;

        // The denominator's squared magnitude is A0 phi0 + A1 phi1 + A2 phi2 with A0 = sum^2,
        // A1 = alt^2 and A2 = -4 a2. The numerator's, B0 phi0 + B1 phi1 + B2 phi2, keeps B0 = A0
        // (gain 1 at 0 Hz) and takes G at w0; with phi0 + phi1 = 1 and phi2 = 4 phi0 phi1 at w0
        // the match reduces to E = (G^2 - 1) A0, B2 = E / (4 phi1^2) + G^2 A2 and
        // B1 = G^2 A1 + E ((phi1 - phi0) / phi1^2 - 1). Quarters of them are taken here, so that
        // numerator's square roots give halves.
        const V sum = 1.0 + a1 + a2;
        const V alt = 1.0 - a1 + a2;
        const V E = (G2 - 1.0) * (sum * sum);
        quarterB2 = E * k1 - G2 * a2;
        quarterB1 = G2 * (alt * alt * 0.25) + E * m;
        halfC0 = absolute (sum) * 0.5;

        rootG = rootG * growth;
        f = f * shrink;
    }
};

/** The numerator b0 + b1 z^-1 + b2 z^-2 whose squared magnitude is B0 phi0 + B1 phi1 + B2 phi2,
    from c0 / 2, B1 / 4 and B2 / 4 (c0 = sqrt(B0)). With c0 = b0 + b1 + b2 and
    c1 = b0 - b1 + b2 = sqrt(B1), b0 and b2 are the roots of t^2 - w t - B2 / 4 (their sum
    w = (c0 + c1) / 2, their product -B2 / 4), the larger one b0: no division. */
template <typename V>
OSTRIVO_GLIDE_INLINE void numerator (V halfC0, V quarterB1, V quarterB2, V& b0, V& b1,
                                     V& b2) noexcept
{
    const V halfC1 = root (atLeastZero (quarterB1));
    const V halfW = (halfC0 + halfC1) * 0.5;
    const V halfRoot = root (atLeastZero (halfW * halfW + quarterB2));
    b0 = halfW + halfRoot;
    b1 = halfC0 - halfC1;
    b2 = halfW - halfRoot;
}

/** Which pole form the n samples of a glide from firstDB take. The damping moves one way along a
    glide: its ends tell. The margin sends samples near the boundary between the forms with
    exponentials to the form that decides per sample. */
inline int poleFormOf (const PeakGlide::Fixed& k, double firstDB, double stepDB, int n) noexcept
{
    const double first = k.halfInvQ / std::exp (firstDB * kQuarterLn10Over10);
    const double last =
        k.halfInvQ / std::exp ((firstDB + double (n - 1) * stepDB) * kQuarterLn10Over10);
    const double w0Squared = k.w0 * k.w0;
    if (std::abs ((1.0 - first * first) * w0Squared) <= kSeriesLimit
        && std::abs ((1.0 - last * last) * w0Squared) <= kSeriesLimit)
        return series;
    const bool anyUnder = first <= 1.0 + 1e-9 || last <= 1.0 + 1e-9;
    const bool anyOver = first > 1.0 - 1e-9 || last > 1.0 - 1e-9;
    if (anyOver && !anyUnder)
        return overdamped;
    return mixed;
}

/** The section over a stretch whose coefficients move from sample to sample, in a form with a
    short chain from output to output. The section's states hold, before sample n,
    s1 = b1' x' - a1' y' + s2' and s2 = b2' x' - a2' y' (primes: the sample before, with its own
    coefficients; two primes, two samples before), so
    y = ((b0 x + b1' x' + b2'' x'') - a2'' y'') - a1' y'. With the terms that do not wait for an
    output added first, each output waits for the one before through a single product and
    difference (one fused step where the processor has them), and for the one before that through
    two. Carried: two inputs and outputs back with the coefficients they met. */
template <typename T>
struct ShortChain
{
    T s1Before, s2Start; // the states before the first sample
    T x1, y1, x2, y2;
    double b1, a1, b2, a2; // of the sample before
    double b2Two, a2Two;   // of the sample two before

    /** The first sample after the states s1 and s2, with the coefficients of index 0. */
    OSTRIVO_GLIDE_INLINE T start (T x, const double* b0, const double* b1v, const double* b2v,
                                  const double* a1v, const double* a2v) noexcept
    {
        const T y = b0[0] * x + s1Before;
        // The state s2 stands for b2'' x'' - a2'' y'': taken as 1 s2 - 0 0.
        x2 = s2Start;
        y2 = T{};
        b2Two = 1.0;
        a2Two = 0.0;
        x1 = x;
        y1 = y;
        b1 = b1v[0];
        b2 = b2v[0];
        a1 = a1v[0];
        a2 = a2v[0];
        return y;
    }

    OSTRIVO_GLIDE_INLINE T step (T x, size_t j, const double* b0, const double* b1v,
                                 const double* b2v, const double* a1v, const double* a2v) noexcept
    {
        const T ahead = (b0[j] * x + b1 * x1) + b2Two * x2;
        const T y = (ahead - a2Two * y2) - a1 * y1;
        x2 = x1;
        y2 = y1;
        b2Two = b2;
        a2Two = a2;
        x1 = x;
        y1 = y;
        b1 = b1v[j];
        b2 = b2v[j];
        a1 = a1v[j];
        a2 = a2v[j];
        return y;
    }

    /** The section's states after the last sample. */
    OSTRIVO_GLIDE_INLINE void finish (T& s1After, T& s2After) const noexcept
    {
        s1After = (b1 * x1 + (b2Two * x2 - a2Two * y2)) - a1 * y1;
        s2After = b2 * x1 - a2 * y1;
    }
};

/** One channel's sample or both channels' samples in one register, as the section runs them. */
template <int channels>
struct Frame
{
    using T = std::conditional_t<channels == 2, Double2, double>;

    static OSTRIVO_GLIDE_INLINE T load (const double* l, const double* r, int i) noexcept
    {
        if constexpr (channels == 2)
            return Double2{ l[i], r[i] };
        else
        {
            (void) r;
            return l[i];
        }
    }

    static OSTRIVO_GLIDE_INLINE void store (double* l, double* r, int i, T y) noexcept
    {
        if constexpr (channels == 2)
        {
            l[i] = y[0];
            r[i] = y[1];
        }
        else
        {
            (void) r;
            l[i] = y;
        }
    }

    static OSTRIVO_GLIDE_INLINE double lane (T v, int c) noexcept
    {
        if constexpr (channels == 2)
            return v[c];
        else
        {
            (void) c;
            return v;
        }
    }
};

/** One stretch of a glide (at most 64 samples) in one pole form: its designs first, into arrays,
    then the section over its samples. The designs of successive samples do not depend on each
    other, so with nothing else in their loops the processor overlaps the long chains (series,
    square roots) of neighbouring registers; the section then runs both channels in one register,
    as they share its coefficients. */
template <typename V, int form, int channels, bool write>
OSTRIVO_GLIDE_INLINE void
runStretch (const PeakGlide::Fixed& k, double firstDB, double stepDB, int n, double* xl, double* xr,
            ShortChain<typename Frame<channels>::T>& chain, bool& started) noexcept
{
    using F = Frame<channels>;
    constexpr int lanes = Lanes<V>::count;
    constexpr int most = 64;
    LaneDesigner<V, form> designer (k, firstDB, stepDB);
    double b0[most], b1[most], b2[most], a1[most], a2[most];
    // First the poles and the numerators' terms, then the numerators' square roots: each loop's
    // registers are independent of one another and its chain short, so the square roots of
    // several registers run at once.
    for (int i = 0; i < n; i += lanes)
    {
        V va1, va2, halfC0, quarterB1, quarterB2;
        designer.next (va1, va2, halfC0, quarterB1, quarterB2);
        store (a1 + i, va1);
        store (a2 + i, va2);
        store (b0 + i, halfC0);
        store (b1 + i, quarterB1);
        store (b2 + i, quarterB2);
    }
    for (int i = 0; i < n; i += lanes)
    {
        V vb0, vb1, vb2;
        numerator (load<V> (b0 + i), load<V> (b1 + i), load<V> (b2 + i), vb0, vb1, vb2);
        store (b0 + i, vb0);
        store (b1 + i, vb1);
        store (b2 + i, vb2);
    }
    int j = 0;
    if (!started)
    {
        const auto y = chain.start (F::load (xl, xr, 0), b0, b1, b2, a1, a2);
        if constexpr (write)
            F::store (xl, xr, 0, y);
        started = true;
        j = 1;
    }
    for (; j < n; ++j)
    {
        const auto y = chain.step (F::load (xl, xr, j), size_t (j), b0, b1, b2, a1, a2);
        if constexpr (write)
            F::store (xl, xr, j, y);
    }
}

template <typename V, int channels, bool write>
OSTRIVO_GLIDE_INLINE void runWith (const PeakGlide::Fixed& k, double firstDB, double stepDB, int n,
                                   double* left, double* right, double* states) noexcept
{
    // Each stretch takes the pole form of its own ends and starts its designs afresh from an
    // exponential, so long glides keep the recurrences short.
    constexpr int stretch = 64; // a multiple of every width
    static_assert (stretch % Lanes<V>::count == 0);
    using F = Frame<channels>;
    using T = typename F::T;
    ShortChain<T> chain{};
    chain.s1Before = F::load (states, states + 2, 0);
    chain.s2Start = F::load (states + 1, states + 3, 0);
    bool started = false;

    for (int start = 0; start < n; start += stretch)
    {
        const int count = n - start < stretch ? n - start : stretch;
        const double from = firstDB + double (start) * stepDB;
        double* xl = left + start;
        double* xr = channels == 2 ? right + start : nullptr;
        switch (poleFormOf (k, from, stepDB, count))
        {
            case series:
                runStretch<V, series, channels, write> (k, from, stepDB, count, xl, xr, chain,
                                                        started);
                break;
            case overdamped:
                runStretch<V, overdamped, channels, write> (k, from, stepDB, count, xl, xr, chain,
                                                            started);
                break;
            default:
                runStretch<V, mixed, channels, write> (k, from, stepDB, count, xl, xr, chain,
                                                       started);
                break;
        }
    }
    T s1, s2;
    chain.finish (s1, s2);
    states[0] = F::lane (s1, 0);
    states[1] = F::lane (s2, 0);
    if constexpr (channels == 2)
    {
        states[2] = F::lane (s1, 1);
        states[3] = F::lane (s2, 1);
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
