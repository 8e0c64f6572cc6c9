// Reference responses for the filter tests: analog prototypes evaluated in the s-domain, closed
// forms of Butterworth filters and shelves, and the digital response of designed sections.
#pragma once

#include "dsp/filter/FilterTypes.h"

#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

namespace filtertest
{
using Complex = std::complex<double>;
inline constexpr double kPi = 3.14159265358979323846;

inline double dB (double magnitude)
{
    return 20.0 * std::log10 (magnitude);
}

/** H(e^jw) of sections 0 ... count - 1 as designed (not normalised). */
inline Complex digitalResponse (const qvdsp::filter::SectionArray<double>& s, size_t count,
                                double w)
{
    const Complex z1 = std::exp (Complex (0.0, -w));
    const Complex z2 = z1 * z1;
    Complex h (1.0, 0.0);
    for (size_t k = 0; k < count; ++k)
        h *= (s[k].b0 + s[k].b1 * z1 + s[k].b2 * z2) / (s[k].a0 + s[k].a1 * z1 + s[k].a2 * z2);
    return h;
}

/** The Q values a cascade of order n spreads around Butterworth for a band Q (c = sqrt(2) Q for
    passes; shelves pass their shelf Q). Section k of n/2. */
inline double cascadeQ (size_t n, size_t k, double bandQ)
{
    const double c = std::sqrt (2.0) * bandQ;
    const double butterworth =
        1.0 / (2.0 * std::cos ((2.0 * double (k) + 1.0) * kPi / (2.0 * double (n))));
    const double spread = std::pow (2.0, (double (k) + 0.5 - double (n) / 4.0) * 12.0
                                             * std::log10 (c) / std::pow (double (n), 1.5));
    return std::pow (c, 2.0 / double (n)) * butterworth * spread;
}

inline double shelfQ (double Q)
{
    return std::sqrt (std::sqrt (2.0) * Q) / std::sqrt (2.0);
}

// Analog prototypes, s = jW with W and w0 in the same units.

inline Complex peakPrototype (double W, double w0, double G, double Q)
{
    const Complex s (0.0, W);
    return (s * s + std::sqrt (G) / Q * w0 * s + w0 * w0)
           / (s * s + w0 / (Q * std::sqrt (G)) * s + w0 * w0);
}

inline Complex lowPassPrototype (double W, double w0, double Q)
{
    const Complex s (0.0, W);
    return w0 * w0 / (s * s + w0 / Q * s + w0 * w0);
}

inline Complex highPassPrototype (double W, double w0, double Q)
{
    const Complex s (0.0, W);
    return s * s / (s * s + w0 / Q * s + w0 * w0);
}

inline Complex bandPassPrototype (double W, double w0, double Q)
{
    const Complex s (0.0, W);
    return w0 / Q * s / (s * s + w0 / Q * s + w0 * w0);
}

/** Second-order shelf section with gain 1/sqrt(g) at 0 Hz, 1 at w0 and sqrt(g) at the top: for
    g <= 1 the prototype (sqrt(b) s^2 + e w0/Q s + w0^2) / (s^2 + e w0/Q s + sqrt(b) w0^2) with
    b = g, e = b^(1/4); for g > 1 the inverse of the one with b = 1/g. */
inline Complex tiltPrototype (double W, double w0, double g, double Q)
{
    const double b = g <= 1.0 ? g : 1.0 / g;
    const double e = std::pow (b, 0.25);
    const Complex s (0.0, W);
    const Complex h = (std::sqrt (b) * s * s + e * w0 / Q * s + w0 * w0)
                      / (s * s + e * w0 / Q * s + std::sqrt (b) * w0 * w0);
    return g <= 1.0 ? h : 1.0 / h;
}

/** Low shelf of order n built from tilt sections with spread Qs (gain G at 0 Hz, 1 at the top). */
inline Complex lowShelfPrototype (double W, double w0, double G, double qs, size_t n)
{
    Complex h (1.0, 0.0);
    for (size_t k = 0; k < n / 2; ++k)
    {
        const double qk = n == 2 ? qs : cascadeQ (n, k, qs);
        h *= std::pow (G, 1.0 / double (n))
             * tiltPrototype (W, w0, std::pow (G, -2.0 / double (n)), qk);
    }
    return h;
}

inline Complex highShelfPrototype (double W, double w0, double G, double qs, size_t n)
{
    Complex h (1.0, 0.0);
    for (size_t k = 0; k < n / 2; ++k)
    {
        const double qk = n == 2 ? qs : cascadeQ (n, k, qs);
        h *= std::pow (G, 1.0 / double (n))
             * tiltPrototype (W, w0, std::pow (G, 2.0 / double (n)), qk);
    }
    return h;
}

inline Complex lowPassCascadePrototype (double W, double w0, double Q, size_t n)
{
    Complex h (1.0, 0.0);
    for (size_t k = 0; k < n / 2; ++k)
        h *= lowPassPrototype (W, w0, n == 2 ? Q : cascadeQ (n, k, Q));
    return h;
}

inline Complex highPassCascadePrototype (double W, double w0, double Q, size_t n)
{
    Complex h (1.0, 0.0);
    for (size_t k = 0; k < n / 2; ++k)
        h *= highPassPrototype (W, w0, n == 2 ? Q : cascadeQ (n, k, Q));
    return h;
}

// Closed forms, independent of how a filter is split into sections.

/** |H|^2 of an n-th order Butterworth low pass. */
inline double butterworthLowPass2 (double W, double w0, size_t n)
{
    return 1.0 / (1.0 + std::pow (W / w0, 2.0 * double (n)));
}

/** |H|^2 of an n-th order Butterworth low shelf: gain G below w0, sqrt(G) at w0, 1 above. */
inline double butterworthLowShelf2 (double W, double w0, double G, size_t n)
{
    const double x = std::pow (W / w0, 2.0 * double (n));
    return G * (G + x) / (1.0 + G * x);
}

inline double butterworthHighShelf2 (double W, double w0, double G, size_t n)
{
    return butterworthLowShelf2 (w0, W, G, n); // mirrored at w0
}

/** The band edges that a band Q gives around w0: w0 / E and w0 E. */
inline double bandEdgeRatio (double Q)
{
    return std::exp (std::asinh (1.0 / (2.0 * Q)));
}

/** n/2 equal band passes that are -3 dB together at the band edges of Q. */
inline double bandPassCascade2 (double W, double w0, double Q, size_t n)
{
    // One section must be -6/n dB at the edge; for a band pass whose -3 dB edges belong to Q, the
    // level d at the same edge belongs to Q' = Q sqrt(1 - d^2) / d.
    const double d = std::pow (10.0, -6.0 / (20.0 * double (n)));
    const double q1 = Q * std::sqrt (1.0 - d * d) / d;
    return std::pow (std::norm (bandPassPrototype (W, w0, q1)), double (n / 2));
}
} // namespace filtertest
