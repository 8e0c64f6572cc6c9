/*
 * Designs analogue prototype filters as cascades of sections for drawing ideal response curves.
 * Each section is H(s) = (b0 s² + b1 s + b2) / (a0 s² + a1 s + a2), using the parameter names of
 * set. designIdealSections turns the frequency into w = 2π f / sampleRate and the dB gain into a
 * linear G, then picks a designer by filter type. Each designer fills sections from index 0 (or
 * from first) and returns how many it wrote. A curve's level is the product of magnitudeAt over
 * those sections, and orders above one split into order / 2 second-order sections whose Qs come
 * from idealSectionQ.
 */
#include "dsp/response/IdealDesign.h"

#include <cmath>

namespace
{
constexpr double kPi = 3.141592653589793238462643383279502884;
constexpr double kSqrt2 = 1.4142135623730950488;

/** The lowest and highest band edges a band shelf keeps as shelves: 10 Hz and 22 kHz at 48 kHz. */
constexpr double kLowestEdge = 2.0 * kPi * 10.0 / 48000.0;
constexpr double kHighestEdge = 2.0 * kPi * 22000.0 / 48000.0;

/** Ratio of the upper band edge to the centre for the octave bandwidth that q denotes. */
double bandEdgeRatio (double q) noexcept
{
    // Equals exp (asinh (1 / (2q))), the upper band edge over the centre. For example, q = 1 gives
    // about 1.618, so the edges sit at w / 1.618 and w x 1.618.
    return std::pow (2.0, std::asinh (1.0 / (2.0 * q)) / std::log (2.0));
}

void set (IdealSection& s, double a0, double a1, double a2, double b0, double b1,
          double b2) noexcept
{
    s = { a0, a1, a2, b0, b1, b2 };
}

/** n equal second-order sections of a notch (isNotch) or band pass, -3 dB together at w / R. */
size_t notchOrBandPass (bool isNotch, size_t order, double w, double q,
                        IdealSectionArray& sections) noexcept
{
    if (order < 2)
        return 0;
    const size_t n = order / 2;
    const double wl = w / bandEdgeRatio (q);
    // Each section is -6 / order dB at the lower edge, so the n = order / 2 identical sections add
    // up to -3 dB; order 2 gives A ≈ 0.708. Since A² + D² = 1, the chosen c makes |H (j wl)|
    // exactly A for both the notch and the band pass.
    const double A = std::pow (10.0, -6.0 / (20.0 * double (order)));
    const double D = std::sqrt (1.0 - A * A);
    const double span = w * w - wl * wl;
    for (size_t k = 0; k < n; ++k)
    {
        if (isNotch)
        {
            const double c = D * span / (A * wl);
            set (sections[k], 1.0, c, w * w, 1.0, 0.0, w * w);
        }
        else
        {
            const double c = A * span / (D * wl);
            set (sections[k], 1.0, c, w * w, 0.0, c, 0.0);
        }
    }
    return n;
}
} // namespace

double IdealSection::magnitudeAt (double w) const noexcept
{
    // At s = jw the real parts are b2 - b0 w² and a2 - a0 w², and the imaginary parts are b1 w and
    // a1 w. The ratio of squared moduli avoids complex arithmetic.
    const double w2 = w * w;
    const double num = (b2 - b0 * w2) * (b2 - b0 * w2) + w2 * b1 * b1;
    const double den = (a2 - a0 * w2) * (a2 - a0 * w2) + w2 * a1 * a1;
    return std::sqrt (num / den);
}

double idealSectionQ (size_t order, size_t k, double qs) noexcept
{
    const double n = double (order / 2);
    // These are Butterworth pole angles, and 1 / (2 cos theta) is section k's Butterworth Q, 0.707
    // for order 2. The qs^(1/n) factor and the spread, which fans the Qs around the middle
    // section, both vanish at qs = 1. With order 2 and qs = q √2 the result is exactly q.
    const double theta = (2.0 * double (k) + 1.0) * kPi / (4.0 * n);
    const double spread = 12.0 * std::log10 (qs) / std::pow (double (order), 1.5);
    return std::pow (2.0, (double (k) - (n - 1.0) / 2.0) * spread) * std::pow (qs, 1.0 / n)
           / (2.0 * std::cos (theta));
}

size_t designLowShelf (size_t order, size_t first, double w, double G, double shelfQ,
                       IdealSectionArray& sections) noexcept
{
    if (order == 1)
    {
        // (s + √G w) / (s + w / √G) has gain G at DC and 1 at high frequencies.
        const double sg = std::sqrt (G);
        set (sections[first], 1.0, w / sg, 0.0, 1.0, sg * w, 0.0);
        return 1;
    }
    const size_t n = order / 2;
    if (n == 0)
        return 0;
    const double qs = shelfQ * kSqrt2;
    // Each section has DC gain A² and unity high-frequency gain, so n sections give G at DC. For
    // example, G = 4 and n = 2 give A = √2.
    const double A = std::pow (G, 1.0 / (2.0 * double (n)));
    for (size_t k = 0; k < n; ++k)
    {
        const double c = std::sqrt (A) * w / idealSectionQ (order, k, qs);
        set (sections[first + k], A, c, w * w, A, A * c, A * A * w * w);
    }
    return n;
}

size_t designHighShelf (size_t order, double w, double G, double shelfQ,
                        IdealSectionArray& sections) noexcept
{
    if (order == 1)
    {
        // This is unity at DC and G at high frequencies; the second-order sections below mirror
        // the low shelf the same way, each running from 1 to A².
        const double sg = std::sqrt (G);
        set (sections[0], 1.0 / sg, w, 0.0, sg, w, 0.0);
        return 1;
    }
    const size_t n = order / 2;
    if (n == 0)
        return 0;
    const double qs = shelfQ * kSqrt2;
    const double A = std::pow (G, 1.0 / (2.0 * double (n)));
    for (size_t k = 0; k < n; ++k)
    {
        const double c = std::sqrt (A) * w / idealSectionQ (order, k, qs);
        set (sections[k], 1.0, c, A * w * w, A * A, A * c, A * w * w);
    }
    return n;
}

size_t designBandShelf (size_t order, double w, double G, double q,
                        IdealSectionArray& sections) noexcept
{
    if (order < 2)
        return 0;
    // With both edges inside the range, a low shelf of 1/G at wl cancels one of G at wh below wl,
    // leaving G only between the edges. An edge outside the range falls away and a single shelf at
    // the other edge is used.
    const double R = bandEdgeRatio (q);
    const double wl = w / R;
    const double wh = w * R;
    // Q 1/√2 makes qs = 1 in the shelf designers, so the sections are plain Butterworth.
    const double butterworth = 1.0 / kSqrt2;
    const bool lowInside = wl > kLowestEdge;
    const bool highInside = wh < kHighestEdge;
    if (lowInside && highInside)
    {
        const size_t count = designLowShelf (order, 0, wl, 1.0 / G, butterworth, sections);
        return count + designLowShelf (order, count, wh, G, butterworth, sections);
    }
    if (lowInside)
        return designHighShelf (order, wl, G, butterworth, sections);
    if (highInside)
        return designLowShelf (order, 0, wh, G, butterworth, sections);
    // The numerator is G times the denominator, a flat gain G at every w.
    set (sections[0], 1.0, 1.0, 1.0, G, G, G);
    return 1;
}

size_t designIdealSections (int filterType, size_t order, double freq, double sampleRate,
                            double gainDB, double q, IdealSectionArray& sections) noexcept
{
    const double w = 2.0 * kPi * freq / sampleRate;
    const double G = std::pow (10.0, gainDB / 20.0);
    const size_t n = order / 2;
    // At q = 1/√2 this is 1/√2 as well, giving Butterworth shelves.
    const double shelfQ = std::sqrt (q * kSqrt2) / kSqrt2;

    switch (filterType)
    {
        case idealPeak:
        {
            if (order < 2)
                return 0;
            if (order > 2)
                return designBandShelf (order, w, G, q, sections);
            // At s = jw the real parts cancel and the gain is A / (1/A) = G.
            const double A = std::sqrt (G);
            set (sections[0], 1.0, w / (A * q), w * w, 1.0, A * w / q, w * w);
            return 1;
        }
        case idealLowShelf:
            return designLowShelf (order, 0, w, G, shelfQ, sections);
        case idealHighShelf:
            return designHighShelf (order, w, G, shelfQ, sections);
        case idealLowPass:
        case idealHighPass:
        {
            const bool isLow = filterType == idealLowPass;
            if (order == 1)
            {
                // This gives w / (s + w) for low pass and s / (s + w) for high pass.
                set (sections[0], 1.0, w, 0.0, isLow ? 0.0 : 1.0, isLow ? w : 0.0, 0.0);
                return 1;
            }
            const double qs = q * kSqrt2;
            for (size_t k = 0; k < n; ++k)
            {
                const double qk = idealSectionQ (order, k, qs);
                if (isLow)
                    set (sections[k], 1.0, w / qk, w * w, 0.0, 0.0, w * w);
                else
                    set (sections[k], 1.0, w / qk, w * w, 1.0, 0.0, 0.0);
            }
            return n;
        }
        case idealNotch:
            return notchOrBandPass (true, order, w, q, sections);
        case idealBandPass:
            return notchOrBandPass (false, order, w, q, sections);
        case idealTilt:
        {
            if (order == 1)
            {
                // The tilt runs from 1/√G at DC to √G at high frequencies and is 0 dB at w.
                // Second-order sections each go from 1/A to A, so n of them span G^-½ to G^½.
                const double S = std::sqrt (G);
                set (sections[0], 1.0, S * w, 0.0, S, w, 0.0);
                return 1;
            }
            if (n == 0)
                return 0;
            const double qs = std::sqrt (q * kSqrt2);
            const double A = std::pow (G, 1.0 / (2.0 * double (n)));
            for (size_t k = 0; k < n; ++k)
            {
                const double c = std::sqrt (A) * w / idealSectionQ (order, k, qs);
                set (sections[k], 1.0, c, A * w * w, A, c, w * w);
            }
            return n;
        }
        case idealBandShelf:
            return designBandShelf (order, w, G, q, sections);
        // An unknown type yields no sections.
        default:
            return 0;
    }
}
