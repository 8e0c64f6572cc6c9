// Every design the engine can ask for is finite and stable, including the tilt sections whose Q
// is 1/sqrt(2) up to rounding (the middle section of a 36 dB/oct peak).
#include "AnalogReference.h"
#include "dsp/filter/FilterDesign.h"

#include <gtest/gtest.h>

#include <string>

using namespace filtertest;
namespace qf = qvdsp::filter;

namespace
{
/** Both roots of a0 + a1 z^-1 + a2 z^-2 strictly inside the unit circle (Jury's conditions). */
bool polesInside (const qf::SectionCoeffs<double>& s)
{
    const double a1 = s.a1 / s.a0, a2 = s.a2 / s.a0;
    return std::abs (a2) < 1.0 && std::abs (a1) < 1.0 + a2;
}

bool finite (const qf::SectionCoeffs<double>& s)
{
    return std::isfinite (s.a0) && std::isfinite (s.a1) && std::isfinite (s.a2)
           && std::isfinite (s.b0) && std::isfinite (s.b1) && std::isfinite (s.b2) && s.a0 != 0.0;
}
} // namespace

TEST (DesignStability, EveryDesignIsFiniteAndStable)
{
    const int types[] = { qf::peak,     qf::lowShelf, qf::highShelf, qf::lowPass,
                          qf::highPass, qf::bandPass, qf::bandShelf };
    // Q values around 1/sqrt(2) within rounding and a little beyond: every section Q of an order-2
    // shelf, and the middle sections of Butterworth cascades, land on or next to it.
    const double qs[] = { 0.025,
                          0.1,
                          0.3,
                          0.5,
                          0.7,
                          0.7071,
                          0.70710678,
                          0.7071067811865475,
                          0.7071067811865476,
                          0.7071067811865477,
                          0.707106781186548,
                          0.70710678118655,
                          0.7071067812,
                          0.70711,
                          0.72,
                          1.0,
                          1.4142135623730951,
                          2.0,
                          5.0,
                          12.0,
                          25.0 };
    size_t designs = 0, failures = 0;
    // 22.05 kHz puts the top of the frequency range above Nyquist.
    for (const double fs : { 22050.0, 44100.0, 48000.0, 96000.0 })
        for (int fi = 0; fi <= 40; ++fi)
        {
            const double f0 = 10.0 * std::pow (2000.0, fi / 40.0); // 10 Hz ... 20 kHz
            const double w0 = 2.0 * kPi * f0 / fs;
            for (int gi = -30; gi <= 30; gi += 3)
                for (const double Q : qs)
                    for (const int type : types)
                        for (const size_t n : { 2u, 4u, 6u, 8u, 12u, 16u })
                            for (const bool parallel : { false, true })
                            {
                                const double G = std::pow (10.0, gi / 20.0);
                                qf::SectionArray<double> s{};
                                const size_t count =
                                    qf::designSections (type, n, w0, G, Q, parallel, s);
                                ++designs;
                                for (size_t k = 0; k < count; ++k)
                                    if (!finite (s[k]) || !polesInside (s[k]))
                                    {
                                        if (++failures <= 10)
                                            ADD_FAILURE()
                                                << "type " << type << " order " << n << " fs " << fs
                                                << " f0 " << f0 << " gain " << gi << " Q " << Q
                                                << (parallel ? " parallel" : "") << " section " << k
                                                << ": " << s[k].a0 << " " << s[k].a1 << " "
                                                << s[k].a2 << " | " << s[k].b0 << " " << s[k].b1
                                                << " " << s[k].b2;
                                        break;
                                    }
                            }
        }
    EXPECT_EQ (failures, 0u) << "of " << designs << " designs";
}

TEST (DesignStability, TiltAtButterworthQIsFiniteAndContinuous)
{
    // At Q = 1/sqrt(2) the shelf neither over- nor undershoots; a Q a rounding error above it must
    // not move a matching frequency onto 0 Hz.
    const double root = 1.0 / std::sqrt (2.0);
    for (const double fs : { 44100.0, 48000.0, 96000.0 })
        for (const double f0 : { 20.0, 1000.0, 15000.0 })
            for (const double g : { 0.05, 0.5, 2.0, 20.0 })
            {
                const double w0 = 2.0 * kPi * f0 / fs;
                qf::SectionArray<double> ref{};
                ref[0] = qf::tiltSection (w0, g, root);
                for (const double rel : { 1e-16, 4e-16, 1e-15, 1e-13, 1e-11, 1e-9, 1e-8 })
                {
                    qf::SectionArray<double> s{};
                    s[0] = qf::tiltSection (w0, g, root * (1.0 + rel));
                    ASSERT_TRUE (finite (s[0])) << fs << " " << f0 << " " << g << " " << rel;
                    ASSERT_TRUE (polesInside (s[0]));
                    for (const double f : { 10.0, f0, 0.45 * fs })
                    {
                        const double W = 2.0 * kPi * f / fs;
                        EXPECT_NEAR (dB (std::abs (digitalResponse (s, 1, W))),
                                     dB (std::abs (digitalResponse (ref, 1, W))), 1e-3);
                    }
                }
            }

    // The 36 dB/oct peak: its middle sections have Q = 1/sqrt(2) as the Butterworth spread gives
    // it.
    for (const double fs : { 44100.0, 48000.0, 96000.0 })
        for (int fi = 0; fi <= 60; ++fi)
            for (const double gainDB : { -30.0, -7.5, 0.1, 9.0, 30.0 })
            {
                qf::SectionArray<double> s{};
                const double w0 = 2.0 * kPi * 10.0 * std::pow (2000.0, fi / 60.0) / fs;
                const size_t count = qf::designSections (
                    qf::peak, 6, w0, std::pow (10.0, gainDB / 20.0), 1.0, false, s);
                for (size_t k = 0; k < count; ++k)
                    ASSERT_TRUE (finite (s[k]) && polesInside (s[k]))
                        << fs << " " << fi << " " << k;
            }
}
