// The designed sections against the analog prototypes they are matched to, evaluated in the
// s-domain here, and against closed forms of Butterworth filters and shelves.
#include "AnalogReference.h"
#include "dsp/filter/FilterDesign.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace filtertest;
namespace qf = qvdsp::filter;

namespace
{
constexpr double kButterworthQ = 0.7071067811865476;
constexpr size_t kOrders[] = { 2, 4, 6, 8, 12, 16 };
constexpr double kRates[] = { 44100.0, 48000.0, 96000.0 };

struct Design
{
    qf::SectionArray<double> s{};
    size_t count = 0;
    double w0 = 0.0;

    double magnitude (double W) const { return std::abs (digitalResponse (s, count, W)); }
};

Design designFor (int type, size_t n, double fs, double f0, double gainDB, double Q)
{
    Design d;
    d.w0 = 2.0 * kPi * f0 / fs;
    d.count = qf::designSections (type, n, d.w0, std::pow (10.0, gainDB / 20.0), Q, false, d.s);
    return d;
}

/** The analog magnitude a design of this type is matched to (W, w0 in radians per sample). */
double reference (int type, size_t n, double W, double w0, double G, double Q)
{
    const bool butterworth = Q == kButterworthQ;
    switch (type)
    {
        case qf::peak:
        {
            if (n == 2)
                return std::abs (peakPrototype (W, w0, G, Q));
            // Gain G between the band edges, 1 outside: two Butterworth low shelves.
            const double E = bandEdgeRatio (Q);
            const double lo = w0 / E, hi = w0 * E;
            const bool loInside = lo > kPi / 2400.0, hiInside = hi < 11.0 * kPi / 12.0;
            if (loInside && hiInside)
                return std::sqrt (butterworthLowShelf2 (W, lo, 1.0 / G, n)
                                  * butterworthLowShelf2 (W, hi, G, n));
            if (loInside)
                return std::sqrt (butterworthHighShelf2 (W, lo, G, n));
            if (hiInside)
                return std::sqrt (butterworthLowShelf2 (W, hi, G, n));
            return G;
        }
        case qf::lowShelf:
            return butterworth ? std::sqrt (butterworthLowShelf2 (W, w0, G, n))
                               : std::abs (lowShelfPrototype (W, w0, G, shelfQ (Q), n));
        case qf::highShelf:
            return butterworth ? std::sqrt (butterworthHighShelf2 (W, w0, G, n))
                               : std::abs (highShelfPrototype (W, w0, G, shelfQ (Q), n));
        case qf::lowPass:
            return butterworth ? std::sqrt (butterworthLowPass2 (W, w0, n))
                               : std::abs (lowPassCascadePrototype (W, w0, Q, n));
        case qf::highPass:
            return butterworth ? std::sqrt (butterworthLowPass2 (w0, W, n))
                               : std::abs (highPassCascadePrototype (W, w0, Q, n));
        case qf::bandPass:
            return std::sqrt (bandPassCascade2 (W, w0, Q, n));
        default:
            return 0.0;
    }
}

struct Tolerance
{
    int type;
    double belowEighth;       // dB, from 10 Hz to a quarter of Nyquist
    double nearNyquist;       // dB, from there to 0.95 of Nyquist, orders above 2
    double nearNyquistOrder2; // the same for one section
};

// The matched designs follow the prototype closely far below Nyquist and drift towards it, where
// the digital response cannot follow the analog one (most for one wide section of high gain, and
// for band passes whose sections repeat the same drift); a misplaced pole, a wrong matching
// frequency or a wrong Q spread misses the tight band by decibels.
constexpr Tolerance kTolerances[] = {
    { qf::peak, 0.03, 0.12, 1.5 },       { qf::lowShelf, 0.015, 0.12, 0.3 },
    { qf::highShelf, 0.015, 0.12, 0.3 }, { qf::lowPass, 0.08, 0.01, 0.01 },
    { qf::highPass, 0.005, 0.1, 0.1 },   { qf::bandPass, 0.08, 4.0, 2.5 },
};

const char* typeName (int type)
{
    switch (type)
    {
        case qf::peak:
            return "peak";
        case qf::lowShelf:
            return "low shelf";
        case qf::highShelf:
            return "high shelf";
        case qf::lowPass:
            return "low pass";
        case qf::highPass:
            return "high pass";
        case qf::bandPass:
            return "band pass";
        default:
            return "?";
    }
}
} // namespace

TEST (DesignResponse, EveryTypeAndSlopeFollowsItsAnalogPrototype)
{
    for (const auto& tol : kTolerances)
    {
        for (const size_t n : kOrders)
        {
            double worstLow = 0.0, worstHigh = 0.0;
            std::string whereLow, whereHigh;
            for (const double fs : kRates)
                for (const double f0 : { 100.0, 1000.0, 2500.0 })
                    for (const double gainDB : { -12.0, 6.0, 30.0 })
                        for (const double Q : { 0.5, kButterworthQ, 2.0 })
                        {
                            const auto d = designFor (tol.type, n, fs, f0, gainDB, Q);
                            const double G = std::pow (10.0, gainDB / 20.0);
                            for (int i = 0; i < 400; ++i)
                            {
                                const double f = 10.0 * std::pow (0.475 * fs / 10.0, i / 399.0);
                                const double W = 2.0 * kPi * f / fs;
                                const double r = reference (tol.type, n, W, d.w0, G, Q);
                                // Relative errors deep in a stop band say little; near Nyquist
                                // only the levels that matter for the sound are compared.
                                if (dB (r) < (W <= kPi / 4.0 ? -40.0 : -20.0))
                                    continue;
                                const double err = std::abs (dB (d.magnitude (W)) - dB (r));
                                const std::string where =
                                    "fs " + std::to_string (fs) + " f0 " + std::to_string (f0)
                                    + " gain " + std::to_string (gainDB) + " Q "
                                    + std::to_string (Q) + " at " + std::to_string (f);
                                if (W <= kPi / 4.0 && !(err <= worstLow))
                                    worstLow = err, whereLow = where;
                                if (W > kPi / 4.0 && !(err <= worstHigh))
                                    worstHigh = err, whereHigh = where;
                            }
                        }
            EXPECT_LE (worstLow, tol.belowEighth)
                << typeName (tol.type) << " order " << n << " worst at " << whereLow;
            EXPECT_LE (worstHigh, n == 2 ? tol.nearNyquistOrder2 : tol.nearNyquist)
                << typeName (tol.type) << " order " << n << " worst at " << whereHigh;
        }
    }
}

TEST (DesignResponse, MatchedPointsHoldUpToNyquist)
{
    // Corners close to Nyquist, where the prototypes and the digital responses part the most:
    // the points the designs are matched at still hold exactly.
    for (const double fs : kRates)
        for (const double f0 : { 50.0, 1000.0, 0.3 * fs, 0.42 * fs })
        {
            const double w0 = 2.0 * kPi * f0 / fs;
            for (const double gainDB : { -30.0, -6.0, 0.5, 12.0, 30.0 })
                for (const double Q : { 0.3, 1.0, 8.0 })
                {
                    const double G = std::pow (10.0, gainDB / 20.0);
                    qf::SectionArray<double> s{};
                    s[0] = qf::designPeak (w0, G, Q);
                    EXPECT_NEAR (dB (std::abs (digitalResponse (s, 1, w0))), gainDB, 1e-5);
                    EXPECT_NEAR (std::abs (digitalResponse (s, 1, 0.0)), 1.0, 1e-9);
                }
            for (const double Q : { 0.3, 0.7071, 1.0, 8.0 })
            {
                qf::SectionArray<double> s{};
                s[0] = qf::highPassSection (w0, Q);
                EXPECT_NEAR (std::abs (digitalResponse (s, 1, w0)), Q, 1e-6 * Q);
                EXPECT_EQ (s[0].b0 + s[0].b1 + s[0].b2, 0.0); // double zero at 0 Hz
                EXPECT_EQ (s[0].b1, -2.0 * s[0].b0);
                s[0] = qf::bandPassSection (w0, Q);
                EXPECT_NEAR (std::abs (digitalResponse (s, 1, w0)), 1.0, 1e-6);
                EXPECT_NEAR (std::abs (digitalResponse (s, 1, 0.0)), 0.0, 1e-12);
                if (w0 > kPi / 32.0)
                {
                    s[0] = qf::lowPassSection (w0, Q);
                    EXPECT_NEAR (std::abs (digitalResponse (s, 1, w0)), Q, 1e-6 * Q);
                    EXPECT_NEAR (std::abs (digitalResponse (s, 1, 0.0)), 1.0, 1e-9);
                }
            }
        }
}

TEST (DesignResponse, LowPassBelowAnEighthOfTheRateMatchesFromTheTop)
{
    // Below pi/32 the low pass is matched at pi, w0 and between: 1 at 0 Hz and Q at w0 still
    // hold closely.
    for (const double Q : { 0.5, 0.7071, 3.0 })
    {
        qf::SectionArray<double> s{};
        const double w0 = 2.0 * kPi * 300.0 / 48000.0;
        s[0] = qf::lowPassSection (w0, Q);
        EXPECT_NEAR (std::abs (digitalResponse (s, 1, w0)), Q, 1e-6 * Q);
        EXPECT_NEAR (dB (std::abs (digitalResponse (s, 1, 1e-4))), 0.0, 0.01);
    }
}

TEST (DesignResponse, PassSlopesFarFromTheCorner)
{
    // n-th order passes fall by 6n dB per octave far from the corner: 12 ... 96 dB.
    const double fs = 96000.0;
    for (const size_t n : kOrders)
    {
        qf::SectionArray<double> s{};
        const double wl = 2.0 * kPi * 150.0 / fs;
        const size_t cl = qf::lowPassCascade (s.data(), n, wl, kButterworthQ);
        const double lowSlope = dB (std::abs (digitalResponse (s, cl, 16.0 * wl)))
                                - dB (std::abs (digitalResponse (s, cl, 32.0 * wl)));
        EXPECT_NEAR (lowSlope, 6.0206 * double (n), 0.05 * double (n)) << "low pass order " << n;

        const double wh = 2.0 * kPi * 8000.0 / fs;
        const size_t ch = qf::highPassCascade (s.data(), n, wh, kButterworthQ);
        const double highSlope = dB (std::abs (digitalResponse (s, ch, wh / 16.0)))
                                 - dB (std::abs (digitalResponse (s, ch, wh / 32.0)));
        EXPECT_NEAR (highSlope, 6.0206 * double (n), 0.05 * double (n)) << "high pass order " << n;
    }
}

TEST (DesignResponse, PeakWithoutGainIsAnIdentity)
{
    const double w0 = 2.0 * kPi * 1000.0 / 48000.0;
    for (const size_t n : kOrders)
        for (const double Q : { 0.1, 0.7071, 5.0 })
        {
            qf::SectionArray<double> s{};
            const size_t count = qf::designSections (qf::peak, n, w0, 1.0, Q, false, s);
            EXPECT_EQ (count, n == 2 ? 1u : n);
            for (size_t k = 0; k < count; ++k)
            {
                EXPECT_NEAR (s[k].b0 / s[k].a0, 1.0, 1e-10);
                EXPECT_NEAR (s[k].b1 / s[k].a0, s[k].a1 / s[k].a0, 1e-10);
                EXPECT_NEAR (s[k].b2 / s[k].a0, s[k].a2 / s[k].a0, 1e-10);
            }
        }
}

TEST (DesignResponse, WidestPeakIsOneFlatStableSection)
{
    // A band wider than the design limits on both sides becomes a flat gain; written as a plain
    // gain, not as a pole pair on the unit circle cancelled by equal zeros.
    const double w0 = 2.0 * kPi * 1000.0 / 48000.0;
    qf::SectionArray<double> s{};
    ASSERT_EQ (qf::bandShelfCascade (s.data(), 8, w0, 2.0, 0.005), 1u);
    EXPECT_EQ (s[0].b0 / s[0].a0, 2.0);
    EXPECT_EQ (s[0].a1, 0.0);
    EXPECT_EQ (s[0].a2, 0.0);
    EXPECT_EQ (s[0].b1, 0.0);
    EXPECT_EQ (s[0].b2, 0.0);
}

TEST (DesignResponse, HighestPeakOrderFillsSixteenSections)
{
    qf::SectionArray<double> s{};
    EXPECT_EQ (qf::designSections (qf::peak, 16, 2.0 * kPi * 1000.0 / 48000.0, 4.0, 1.0, false, s),
               16u);
}

TEST (DesignResponse, TiltSectionHalvesItsGainAcrossTheCorner)
{
    const double w0 = 2.0 * kPi * 1000.0 / 48000.0;
    for (const double g : { 2.0, 0.5 })
        for (const double Q : { 0.5, 0.7071, 1.5 })
        {
            qf::SectionArray<double> s{};
            s[0] = qf::tiltSection (w0, g, Q);
            const double half = 10.0 * std::log10 (g); // sqrt(g) in dB: +-3.01 dB
            EXPECT_NEAR (dB (std::abs (digitalResponse (s, 1, 0.0))), -half, 1e-9);
            EXPECT_NEAR (dB (std::abs (digitalResponse (s, 1, w0))), 0.0, 0.01);
            // Towards the top it rises to +-3.01 dB as its prototype does.
            for (const double x : { 2.0, 8.0 })
                EXPECT_NEAR (dB (std::abs (digitalResponse (s, 1, x * w0))),
                             dB (std::abs (tiltPrototype (x * w0, w0, g, Q))), 0.01);
            EXPECT_NEAR (dB (std::abs (tiltPrototype (1e4 * w0, w0, g, Q))), half, 1e-3);
        }
}

TEST (DesignResponse, BandPassCascadeIsThreeDecibelsDownAtTheBandEdges)
{
    const double fs = 48000.0;
    const double w0 = 2.0 * kPi * 1000.0 / fs;
    for (const size_t n : kOrders)
        for (const double Q : { 0.7071, 2.0 })
        {
            qf::SectionArray<double> s{};
            const size_t count = qf::designSections (qf::bandPass, n, w0, 1.0, Q, false, s);
            const double E = bandEdgeRatio (Q);
            EXPECT_NEAR (dB (std::abs (digitalResponse (s, count, w0))), 0.0, 1e-9);
            EXPECT_NEAR (dB (std::abs (digitalResponse (s, count, w0 / E))), -3.0, 0.05);
            EXPECT_NEAR (dB (std::abs (digitalResponse (s, count, w0 * E))), -3.0, 0.05);
        }
}
