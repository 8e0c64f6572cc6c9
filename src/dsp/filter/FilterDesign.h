// Matched second-order section designs: poles by impulse invariance of the analog prototype, and
// a numerator whose squared magnitude equals the prototype's at chosen frequencies. Pure
// functions without state; any thread may call them, they allocate nothing.
//
// Every designer is built from small stages (pole placement, matching frequencies, gain terms) so
// that the per-sample redesign during ramps can keep the stages whose inputs did not move and
// still produce bit-identical coefficients (see SectionDesigner).
#pragma once

#include "dsp/filter/FilterTypes.h"

#include <algorithm>
#include <cmath>

namespace qvdsp::filter
{
namespace design
{
template <typename T>
inline constexpr T kPi = T (3.141592653589793238462643383279502884L);

/** The highest design frequency, just below Nyquist. A band set above Nyquist (20 kHz at a host
    rate of 22.05 kHz) would otherwise be matched at frequencies that alias, and a high-Q shelf
    whose denominator is a matched numerator can then come out unstable. */
template <typename T>
inline constexpr T kHighestW0 = T (0.98) * kPi<T>;

/** phi0 = 1 - sin^2(w/2), phi1 = sin^2(w/2), phi2 = 4 phi0 phi1 at one frequency. */
template <typename T>
struct Phi
{
    T p0, p1, p2;
};

template <typename T>
Phi<T> phiAt (T w)
{
    const T s = std::sin (w * T (0.5));
    const T p1 = s * s;
    const T p0 = T (1) - p1;
    return { p0, p1, T (4) * p0 * p1 };
}

/** Denominator 1 + a1 z^-1 + a2 z^-2. */
template <typename T>
struct Poles
{
    T a1, a2;
};

/** Impulse invariance of s^2 + 2 f w0 s + e^2 w0^2 (f the damping, e the natural frequency in
    units of w0). The poles lie at radius exp(-f w0) < 1 for every positive f and w0. */
template <typename T>
Poles<T> impulseInvariantPoles (T f, T e, T w0)
{
    const T r = std::exp (-f * w0);
    const T a1 = f <= e ? T (-2) * r * std::cos (std::sqrt (e * e - f * f) * w0)
                        : T (-2) * r * std::cosh (std::sqrt (f * f - e * e) * w0);
    return { a1, std::exp (T (-2) * f * w0) };
}

/** |A(e^jw)|^2 = A0 phi0 + A1 phi1 + A2 phi2. */
template <typename T>
struct Power
{
    T A0, A1, A2;

    T at (const Phi<T>& p) const { return A0 * p.p0 + A1 * p.p1 + A2 * p.p2; }
};

template <typename T>
Power<T> powerOf (const Poles<T>& p)
{
    const T sum = T (1) + p.a1 + p.a2;
    const T alt = T (1) - p.a1 + p.a2;
    return { sum * sum, alt * alt, T (-4) * p.a2 };
}

/** The numerator b0 + b1 z^-1 + b2 z^-2 whose squared magnitude is B0 phi0 + B1 phi1 + B2 phi2,
    with its zeros on or inside the unit circle. */
template <typename T>
void matchNumerator (T B0, T B1, T B2, SectionCoeffs<T>& out)
{
    const T c0 = std::sqrt (std::max (T (0), B0));
    const T c1 = std::sqrt (std::max (T (0), B1));
    const T w = (c0 + c1) * T (0.5);
    const T b0 = (w + std::sqrt (std::max (T (0), w * w + B2))) * T (0.5);
    out.b0 = b0;
    out.b1 = (c0 - c1) * T (0.5);
    // b0 is zero only for a numerator that vanishes everywhere; keep it finite.
    out.b2 = b0 > T (0) ? -B2 / (T (4) * b0) : T (0);
}

/** Solves x1 X + y1 Y = r1, x2 X + y2 Y = r2. */
template <typename T>
void solve2 (T x1, T y1, T r1, T x2, T y2, T r2, T& X, T& Y)
{
    const T det = x1 * y2 - x2 * y1;
    X = (r1 * y2 - r2 * y1) / det;
    Y = (x1 * r2 - x2 * r1) / det;
}

template <typename T>
T square (T x)
{
    return x * x;
}

/** |Ha(jW)|^2 of w0^2 / (s^2 + (w0/Q) s + w0^2). */
template <typename T>
T lowPassPrototype (T W, T w0, T Q)
{
    return square (w0 * w0) / (square (w0 * w0 - W * W) + square (w0 * W / Q));
}

/** |Ha(jW)|^2 of (w0/Q) s / (s^2 + (w0/Q) s + w0^2). */
template <typename T>
T bandPassPrototype (T W, T w0, T Q)
{
    const T bw = square (w0 * W / Q);
    return bw / (square (w0 * w0 - W * W) + bw);
}

//==================================================================================================
// Stages that stay fixed while only some of the inputs move.

/** The Q values of a cascade of n/2 sections: the Butterworth distribution for c = 1, spread
    further apart as c departs from 1. Order 2 keeps the given Q exactly. */
template <typename T>
struct QSpread
{
    size_t count = 1;
    std::array<T, kMaxOrder / 2> q{};
};

template <typename T>
T spreadQ (size_t n, size_t k, T c)
{
    const T nn = T (n);
    return std::pow (c, T (2) / nn) / (T (2) * std::cos (T (2 * k + 1) * kPi<T> / (T (2) * nn)))
           * std::pow (T (2), (T (k) + T (0.5) - nn / T (4)) * T (12) * std::log10 (c)
                                  / std::pow (nn, T (1.5)));
}

template <typename T>
QSpread<T> makeQSpread (size_t n, T c, T orderTwoQ)
{
    QSpread<T> s;
    s.count = n / 2;
    if (n == 2)
    {
        s.q[0] = orderTwoQ;
        return s;
    }
    for (size_t k = 0; k < s.count; ++k)
        s.q[k] = spreadQ (n, k, c);
    return s;
}

/** The shelf Q derived from the band's Q. */
template <typename T>
T shelfQ (T Q)
{
    return std::sqrt (std::sqrt (T (2)) * Q) / std::sqrt (T (2));
}

/** The tilt section's gain terms for a tilt g: b = min(g, 1/g), e = b^(1/4), sqrt(b). */
template <typename T>
struct TiltGain
{
    T b, e, sb;
    bool inverted;
};

template <typename T>
TiltGain<T> makeTiltGain (T g)
{
    const bool inverted = g > T (1);
    const T b = inverted ? T (1) / g : g;
    return { b, std::pow (b, T (0.25)), std::sqrt (b), inverted };
}

/** The tilt section's default matching frequencies w0/2 and w0. */
template <typename T>
struct TiltFreq
{
    T w0;
    Phi<T> half, full;
};

template <typename T>
TiltFreq<T> makeTiltFreq (T w0)
{
    return { w0, phiAt (w0 * T (0.5)), phiAt (w0) };
}

/** The smallest value of the extremum equation's leading term (2Q^2 - 1) sqrt(b) that is taken as
    "the shelf over- and undershoots". At Q = 1/sqrt(2) the term is zero in theory; a rounding
    residue would put one matching frequency next to 0 Hz, where the match at 0 Hz already holds,
    and the two-frequency solve would become singular. Below this value the extrema lie within a
    few thousandths of w0 of 0 Hz and infinity, and the shelf is matched as one without overshoot.
 */
template <typename T>
inline constexpr T kTiltOvershootFloor = T (1.0e-6);

/** Tilt section with gain 1/sqrt(g) at 0 Hz, 1 at w0 and sqrt(g) at the top. */
template <typename T>
SectionCoeffs<T> tiltSection (const TiltFreq<T>& fr, const TiltGain<T>& gn, T Q)
{
    const T w0 = fr.w0;
    const T b = gn.b;
    const T e = gn.e;
    const T sb = gn.sb;
    const auto poles = impulseInvariantPoles (e / (T (2) * Q), e, w0);
    const auto A = powerOf (poles);
    const T B0 = A.A0 / b;

    const T ew = square (e * w0 / Q);
    auto target = [&] (T W, const Phi<T>& ph)
    {
        const T W2 = W * W;
        const T num = square (w0 * w0 - sb * W2) + ew * W2;
        const T den = square (sb * w0 * w0 - W2) + ew * W2;
        return num / den * A.at (ph);
    };

    // Match where the prototype over- and undershoots (the roots x = W^2 of S x^2 + U x + S w0^4),
    // if it does; otherwise at w0/2 and w0.
    T r = w0 * T (0.5);
    T a = w0;
    Phi<T> phr = fr.half;
    Phi<T> pha = fr.full;
    const T S = (T (2) * Q * Q - T (1)) * sb;
    if (S > kTiltOvershootFloor<T>)
    {
        const T U = T (-2) * (b + T (1)) * square (w0 * Q);
        const T D = U * U - T (4) * square (w0 * w0) * S * S;
        if (D > T (0))
        {
            const T sd = std::sqrt (D);
            const T x1 = (-U + sd) / (T (2) * S);
            const T x2 = (-U - sd) / (T (2) * S);
            if (x1 >= T (0) && x2 >= T (0))
            {
                const T u = std::sqrt (std::min (x1, x2));
                const T v = std::sqrt (std::max (x1, x2));
                if (u < kPi<T> || v < kPi<T>)
                {
                    r = u;
                    a = std::min (kPi<T>, v);
                }
                else
                {
                    r = kPi<T> * T (0.5);
                    a = kPi<T>;
                }
                phr = phiAt (r);
                pha = phiAt (a);
            }
        }
    }

    const T tr = target (r, phr) - B0 * phr.p0;
    T firstB1 = 0, firstB2 = 0;
    T B1 = 0, B2 = 0;
    bool accepted = false;
    for (int attempt = 0; attempt < 19; ++attempt)
    {
        solve2 (phr.p1, phr.p2, tr, pha.p1, pha.p2, target (a, pha) - B0 * pha.p0, B1, B2);
        if (attempt == 0)
        {
            firstB1 = B1;
            firstB2 = B2;
        }
        if (B0 > T (0) && B1 > T (0)
            && square ((std::sqrt (B0) + std::sqrt (B1)) * T (0.5)) + B2 > T (0))
        {
            accepted = true;
            break;
        }
        const T moved = (a + kPi<T>) *T (0.5);
        if (moved == a)
            break; // a sits at the top already: every further attempt repeats this one
        a = moved;
        pha = phiAt (a);
    }
    if (!accepted)
    {
        B1 = firstB1;
        B2 = firstB2;
    }

    SectionCoeffs<T> num;
    matchNumerator (B0, B1, B2, num);
    SectionCoeffs<T> s;
    if (!gn.inverted)
    {
        s.a0 = T (1);
        s.a1 = poles.a1;
        s.a2 = poles.a2;
        s.b0 = num.b0;
        s.b1 = num.b1;
        s.b2 = num.b2;
    }
    else
    {
        s.a0 = num.b0;
        s.a1 = num.b1;
        s.a2 = num.b2;
        s.b0 = T (1);
        s.b1 = poles.a1;
        s.b2 = poles.a2;
    }
    return s;
}

/** n/2 tilt sections at one frequency, each scaled by scale. */
template <typename T>
size_t shelfCascade (SectionCoeffs<T>* out, const QSpread<T>& qs, const TiltFreq<T>& fr,
                     const TiltGain<T>& gn, T scale)
{
    for (size_t k = 0; k < qs.count; ++k)
    {
        auto s = tiltSection (fr, gn, qs.q[k]);
        s.b0 *= scale;
        s.b1 *= scale;
        s.b2 *= scale;
        out[k] = s;
    }
    return qs.count;
}

/** The gain terms of a shelf cascade of order n: tilt per section and numerator scale. */
template <typename T>
struct ShelfGain
{
    TiltGain<T> tilt;
    T scale;
};

template <typename T>
ShelfGain<T> makeLowShelfGain (size_t n, T G)
{
    const T nn = T (n);
    return { makeTiltGain (std::pow (G, T (-2) / nn)), std::pow (G, T (1) / nn) };
}

template <typename T>
ShelfGain<T> makeHighShelfGain (size_t n, T G)
{
    const T nn = T (n);
    return { makeTiltGain (std::pow (G, T (2) / nn)), std::pow (G, T (1) / nn) };
}

/** Low-pass matching frequencies, fixed by w0 alone. */
template <typename T>
struct LowPassFreq
{
    T w0;
    bool fromTop; // first match at pi instead of 0 Hz
    T first, second, third;
    Phi<T> ph1, ph2, ph3;
};

template <typename T>
LowPassFreq<T> makeLowPassFreq (T w0)
{
    LowPassFreq<T> f;
    f.w0 = w0;
    f.fromTop = !(w0 > kPi<T> / T (32));
    if (!f.fromTop)
    {
        f.first = T (0);
        f.second = w0 * T (0.5);
        f.third = w0;
    }
    else
    {
        f.first = kPi<T>;
        f.second = w0;
        f.third = (w0 + kPi<T>) *T (0.5);
    }
    f.ph1 = phiAt (f.first);
    f.ph2 = phiAt (f.second);
    f.ph3 = phiAt (f.third);
    return f;
}

template <typename T>
SectionCoeffs<T> lowPassSection (const LowPassFreq<T>& fr, T Q)
{
    const T w0 = fr.w0;
    const auto poles = impulseInvariantPoles (T (1) / (T (2) * Q), T (1), w0);
    const auto A = powerOf (poles);
    auto target = [&] (T W, const Phi<T>& ph) { return lowPassPrototype (W, w0, Q) * A.at (ph); };

    T B0, B1, B2;
    const T t1 = target (fr.first, fr.ph1);
    const T t2 = target (fr.second, fr.ph2);
    const T t3 = target (fr.third, fr.ph3);
    if (std::abs (fr.ph1.p0) > std::abs (fr.ph1.p1))
    {
        B0 = t1;
        solve2 (fr.ph2.p1, fr.ph2.p2, t2 - B0 * fr.ph2.p0, fr.ph3.p1, fr.ph3.p2,
                t3 - B0 * fr.ph3.p0, B1, B2);
    }
    else
    {
        B1 = t1;
        solve2 (fr.ph2.p0, fr.ph2.p2, t2 - B1 * fr.ph2.p1, fr.ph3.p0, fr.ph3.p2,
                t3 - B1 * fr.ph3.p1, B0, B2);
    }
    SectionCoeffs<T> s;
    s.a1 = poles.a1;
    s.a2 = poles.a2;
    matchNumerator (B0, B1, B2, s);
    return s;
}

template <typename T>
SectionCoeffs<T> highPassSection (T w0, const Phi<T>& ph, T Q)
{
    const auto poles = impulseInvariantPoles (T (1) / (T (2) * Q), T (1), w0);
    const auto A = powerOf (poles);
    const T v = std::sqrt (A.at (ph)) * Q / (T (4) * ph.p1);
    SectionCoeffs<T> s;
    s.a1 = poles.a1;
    s.a2 = poles.a2;
    s.b0 = v;
    s.b1 = T (-2) * v;
    s.b2 = v;
    return s;
}

template <typename T>
SectionCoeffs<T> bandPassSection (T w0, const Phi<T>& ph, T Q)
{
    Q = std::max (Q, T (0.025));
    const auto poles = impulseInvariantPoles (T (1) / (T (2) * Q), T (1), w0);
    const auto A = powerOf (poles);
    const T B0 = T (0);
    T B1, B2;
    if (w0 > kPi<T> / T (32))
    {
        const T R2 = A.A1 - A.A0 + T (4) * (ph.p0 - ph.p1) * A.A2;
        B2 = (A.at (ph) - R2 * ph.p1) / (T (4) * ph.p1 * ph.p1);
        B1 = R2 + T (4) * (ph.p1 - ph.p0) * B2;
    }
    else
    {
        const T edge = w0 * std::exp (std::asinh (T (1) / (T (2) * Q)));
        const auto pe = phiAt (edge);
        solve2 (ph.p1, ph.p2, A.at (ph), pe.p1, pe.p2, bandPassPrototype (edge, w0, Q) * A.at (pe),
                B1, B2);
    }
    SectionCoeffs<T> s;
    s.a1 = poles.a1;
    s.a2 = poles.a2;
    matchNumerator (B0, B1, B2, s);
    return s;
}

/** The Q of each of n/2 equal band-pass sections so that the cascade is -3 dB at the edges of
    the band that Q describes: each section is -6/n dB at the lower edge. */
template <typename T>
T bandPassCascadeQ (size_t n, T w0, T E)
{
    const T lo = w0 / E;
    const T D = std::pow (T (10), T (-6) / (T (20) * T (n)));
    return std::sqrt (T (1) - D * D) * lo * w0 / (D * (w0 * w0 - lo * lo));
}

template <typename T>
T bandEdgeRatio (T Q)
{
    return std::exp (std::asinh (T (1) / (T (2) * Q)));
}

/** The band edges of a band shelf and which cascades realise it. */
template <typename T>
struct BandShelfFreq
{
    enum Form
    {
        twoShelves,
        highShelfOnly,
        lowShelfOnly,
        flat
    };
    Form form;
    TiltFreq<T> lo, hi;
};

template <typename T>
BandShelfFreq<T> makeBandShelfFreq (T w0, T E)
{
    BandShelfFreq<T> f{};
    const T lo = w0 / E;
    const T hi = w0 * E;
    const bool loInside = lo > kPi<T> / T (2400);
    const bool hiInside = hi < T (11) * kPi<T> / T (12);
    if (loInside && hiInside)
        f.form = BandShelfFreq<T>::twoShelves;
    else if (loInside)
        f.form = BandShelfFreq<T>::highShelfOnly;
    else if (hiInside)
        f.form = BandShelfFreq<T>::lowShelfOnly;
    else
        f.form = BandShelfFreq<T>::flat;
    if (loInside)
        f.lo = makeTiltFreq (lo);
    if (hiInside)
        f.hi = makeTiltFreq (hi);
    return f;
}

/** A flat gain G. Written with a plain numerator and denominator: the same section written as
    (1, 1, 1 | G, G, G) cancels a pole pair that sits on the unit circle, which rings forever at a
    third of the sample rate once its states are not exactly zero. */
template <typename T>
SectionCoeffs<T> flatSection (T G)
{
    SectionCoeffs<T> s;
    s.b0 = G;
    return s;
}

template <typename T>
size_t bandShelfCascade (SectionCoeffs<T>* out, const BandShelfFreq<T>& fr,
                         const QSpread<T>& butterworth, const ShelfGain<T>& lowCut,
                         const ShelfGain<T>& lowBoost, const ShelfGain<T>& highBoost, T G)
{
    switch (fr.form)
    {
        case BandShelfFreq<T>::twoShelves:
        {
            const size_t m = shelfCascade (out, butterworth, fr.lo, lowCut.tilt, lowCut.scale);
            return m + shelfCascade (out + m, butterworth, fr.hi, lowBoost.tilt, lowBoost.scale);
        }
        case BandShelfFreq<T>::highShelfOnly:
            return shelfCascade (out, butterworth, fr.lo, highBoost.tilt, highBoost.scale);
        case BandShelfFreq<T>::lowShelfOnly:
            return shelfCascade (out, butterworth, fr.hi, lowBoost.tilt, lowBoost.scale);
        case BandShelfFreq<T>::flat:
        default:
            out[0] = flatSection (G);
            return 1;
    }
}
/** The second-order peak: gain 1 at 0 Hz and exactly G at w0 (ph: the phi values at w0). */
template <typename T>
SectionCoeffs<T> peakSection (T w0, const Phi<T>& ph, T G, T Q)
{
    const auto poles = impulseInvariantPoles (T (1) / (T (2) * Q * std::sqrt (G)), T (1), w0);
    const auto A = powerOf (poles);
    const T G2 = G * G;
    const T R1 = G2 * A.at (ph);
    const T R2 = G2 * (A.A1 - A.A0 + T (4) * (ph.p0 - ph.p1) * A.A2);
    const T B0 = A.A0;
    const T B2 = (R1 - R2 * ph.p1 - B0) / (T (4) * ph.p1 * ph.p1);
    const T B1 = R2 + B0 + T (4) * (ph.p1 - ph.p0) * B2;
    SectionCoeffs<T> s;
    s.a1 = poles.a1;
    s.a2 = poles.a2;
    matchNumerator (B0, B1, B2, s);
    return s;
}

} // namespace design

//==================================================================================================
// The designers by their plain parameters: w0 in radians per sample, G a linear gain.

template <typename T>
SectionCoeffs<T> designPeak (T w0, T G, T Q)
{
    return design::peakSection (w0, design::phiAt (w0), G, Q);
}

template <typename T>
SectionCoeffs<T> lowPassSection (T w0, T Q)
{
    return design::lowPassSection (design::makeLowPassFreq (w0), Q);
}

template <typename T>
SectionCoeffs<T> highPassSection (T w0, T Q)
{
    return design::highPassSection (w0, design::phiAt (w0), Q);
}

template <typename T>
SectionCoeffs<T> bandPassSection (T w0, T Q)
{
    return design::bandPassSection (w0, design::phiAt (w0), Q);
}

template <typename T>
SectionCoeffs<T> tiltSection (T w0, T g, T Q)
{
    return design::tiltSection (design::makeTiltFreq (w0), design::makeTiltGain (g), Q);
}

template <typename T>
size_t lowPassCascade (SectionCoeffs<T>* out, size_t n, T w0, T Q)
{
    using namespace design;
    const auto qs = makeQSpread (n, std::sqrt (T (2)) * Q, Q);
    const auto fr = makeLowPassFreq (w0);
    for (size_t k = 0; k < qs.count; ++k)
        out[k] = design::lowPassSection (fr, qs.q[k]);
    return qs.count;
}

template <typename T>
size_t highPassCascade (SectionCoeffs<T>* out, size_t n, T w0, T Q)
{
    using namespace design;
    const auto qs = makeQSpread (n, std::sqrt (T (2)) * Q, Q);
    const auto ph = phiAt (w0);
    for (size_t k = 0; k < qs.count; ++k)
        out[k] = design::highPassSection (w0, ph, qs.q[k]);
    return qs.count;
}

/** Sections first ... first + n/2 - 1: gain G at 0 Hz, 1 at the top. qs is the shelf Q. */
template <typename T>
size_t lowShelfCascade (SectionCoeffs<T>* out, size_t n, size_t first, T w0, T G, T qs)
{
    using namespace design;
    const auto gn = makeLowShelfGain (n, G);
    return shelfCascade (out + first, makeQSpread (n, std::sqrt (T (2)) * qs, qs),
                         makeTiltFreq (w0), gn.tilt, gn.scale);
}

/** Sections 0 ... n/2 - 1: gain 1 at 0 Hz, G at the top. qs is the shelf Q. */
template <typename T>
size_t highShelfCascade (SectionCoeffs<T>* out, size_t n, T w0, T G, T qs)
{
    using namespace design;
    const auto gn = makeHighShelfGain (n, G);
    return shelfCascade (out, makeQSpread (n, std::sqrt (T (2)) * qs, qs), makeTiltFreq (w0),
                         gn.tilt, gn.scale);
}

/** The peak above second order: gain G between the band edges w0 / E and w0 E, 1 outside. */
template <typename T>
size_t bandShelfCascade (SectionCoeffs<T>* out, size_t n, T w0, T G, T Q)
{
    using namespace design;
    const T bw = T (1) / std::sqrt (T (2));
    return design::bandShelfCascade (
        out, makeBandShelfFreq (w0, bandEdgeRatio (Q)), makeQSpread (n, std::sqrt (T (2)) * bw, bw),
        makeLowShelfGain (n, T (1) / G), makeLowShelfGain (n, G), makeHighShelfGain (n, G), G);
}

/** n/2 equal band-pass sections, -3 dB together at the band edges, unit gain at w0. */
template <typename T>
size_t bandPassCascade (SectionCoeffs<T>* out, size_t n, T w0, T Q)
{
    using namespace design;
    const auto s = bandPassSection (w0, bandPassCascadeQ (n, w0, bandEdgeRatio (Q)));
    const size_t m = n / 2;
    for (size_t k = 0; k < m; ++k)
        out[k] = s;
    return m;
}

/** The sections of one filter: type, even order n (2 ... 16), w0 in radians per sample, linear
    gain G and Q. In the parallel form a peak or shelf yields the band-pass, low-pass or high-pass
    sections whose output the parallel structure scales and adds. Returns the section count. */
template <typename T>
size_t designSections (int type, size_t n, T w0, T G, T Q, bool parallelForm, SectionArray<T>& out)
{
    n = std::clamp<size_t> (n & ~size_t (1), 2, kMaxOrder);
    w0 = std::min (w0, design::kHighestW0<T>);
    if (parallelForm)
    {
        switch (type)
        {
            case peak:
                return bandPassCascade (out.data(), std::min<size_t> (n, 4), w0, Q);
            case lowShelf:
                return lowPassCascade (out.data(), 2, w0, Q);
            case highShelf:
                return highPassCascade (out.data(), 2, w0, Q);
            case bandShelf:
                return bandPassCascade (out.data(), std::min<size_t> (n, 4), w0, Q);
            default:
                break;
        }
    }
    switch (type)
    {
        case peak:
            if (n == 2)
            {
                out[0] = designPeak (w0, G, Q);
                return 1;
            }
            return bandShelfCascade (out.data(), n, w0, G, Q);
        case lowShelf:
            return lowShelfCascade (out.data(), n, 0, w0, G, design::shelfQ (Q));
        case highShelf:
            return highShelfCascade (out.data(), n, w0, G, design::shelfQ (Q));
        case lowPass:
            return lowPassCascade (out.data(), n, w0, Q);
        case highPass:
            return highPassCascade (out.data(), n, w0, Q);
        case bandPass:
            return bandPassCascade (out.data(), n, w0, Q);
        case bandShelf:
            return bandShelfCascade (out.data(), n, w0, G, Q);
        default:
            return 0;
    }
}
} // namespace qvdsp::filter
