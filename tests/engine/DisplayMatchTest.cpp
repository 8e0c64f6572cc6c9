// What the display draws for a band is what the band does: the curve that the display's calculator
// makes from the engine's mirror of a static band, against the band's response measured through
// the whole engine (impulse response, Fourier sums at the grid's frequencies), from 20 Hz to a
// quarter of the sample rate at 48 kHz.
#include "EngineRig.h"
#include "dsp/response/IdealFilter.h"
#include "params/ParamDefs.h"
#include "support/ControllerTestHook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <vector>

namespace
{
using namespace enginetest;

struct Setting
{
    float freq, gainDB, q;
};

struct MatchCase
{
    const char* name;
    int type;
    std::vector<Setting> settings;
};

void PrintTo (const MatchCase& c, std::ostream* os)
{
    *os << c.name;
}

/** |H| in dB of the impulse response h at angular frequency w (radians per sample). The sum
    runs in plain doubles (std::complex's product checks every step for infinities, which costs
    more than the sum itself in the unoptimised sanitizer build). */
double measuredDB (const std::vector<double>& h, double w)
{
    double re = 0.0, im = 0.0;
    const double stepRe = std::cos (w), stepIm = -std::sin (w);
    double zRe = 1.0, zIm = 0.0;
    const size_t size = h.size();
    for (size_t n = 0; n < size; ++n)
    {
        re += h[n] * zRe;
        im += h[n] * zIm;
        const double nextRe = zRe * stepRe - zIm * stepIm;
        zIm = zRe * stepIm + zIm * stepRe;
        zRe = nextRe;
        if ((n & 1023) == 1023)
        {
            // Keep the phasor on the unit circle.
            zRe = std::cos (w * double (n + 1));
            zIm = -std::sin (w * double (n + 1));
        }
    }
    return dB (std::hypot (re, im));
}

/** h without its tail from where every sample lies below 1e-20 of its peak: the tail adds less
    than 1e-15 of the peak to any sum, far below the lowest level compared. */
void dropSilentTail (std::vector<double>& h)
{
    double peak = 0.0;
    for (const double x : h)
        peak = std::max (peak, std::abs (x));
    size_t end = h.size();
    while (end > 0 && std::abs (h[end - 1]) < 1e-20 * peak)
        --end;
    h.resize (end);
}

void displayCurve (const IdealFilter& mirror, IdealFilter& curve);

/** The engine's impulse response of channel 0 with band 0 set up as given, and the curve the
    display draws for that band. */
std::vector<double> engineImpulseResponse (int type, int slope, const Setting& s,
                                           IdealFilter& curve)
{
    Rig rig;
    rig.staticBand (0, type, s.freq, s.gainDB, s.q, qvp::stereo, slope);
    rig.prepare (48000.0, 512);

    // A second of silence lets the band's ramps from its start values end.
    const int settle = 48000, length = 1 << 16;
    const int latency = rig.latency();
    auto input = silence (4, settle + latency + length);
    input.setSample (0, settle, 1.0);
    input.setSample (1, settle, 1.0);
    const auto output = rig.run (input, 512);

    std::vector<double> h (static_cast<size_t> (length));
    for (int i = 0; i < length; ++i)
        h[size_t (i)] = output.getSample (0, settle + latency + i);
    displayCurve (qvp::ControllerTestHook (rig.processor.controller).idealFilters[0], curve);
    dropSilentTail (h);
    return h;
}

/** The curve the display draws for a band: type, order and frequency as the band has them, gain
    and Q from the engine's mirror. */
void displayCurve (const IdealFilter& mirror, IdealFilter& curve)
{
    curve.setFilterType (mirror.getFilterType());
    curve.setOrder (mirror.getOrder());
    curve.setFreq (mirror.getFreq());
    curve.setGain (mirror.getGain());
    curve.setQ (mirror.getQ());
    curve.updateResponse();
}

/** The lowest level compared. */
constexpr double kFloorDB = -120.0;

class DisplayMatch : public testing::TestWithParam<MatchCase>
{
};

TEST_P (DisplayMatch, DrawnCurveIsTheMeasuredResponse)
{
    const auto& c = GetParam();
    constexpr double fs = 48000.0;
    double largest = 0.0;
    for (const int slope : { 0, 3 }) // 12 and 48 dB/oct
        for (const auto& s : c.settings)
        {
            IdealFilter curve;
            const auto h = engineImpulseResponse (c.type, slope, s, curve);
            ASSERT_EQ (curve.getFilterType(), c.type);
            ASSERT_EQ (curve.getOrder(), qvp::kSlopeOrders[size_t (slope)]);

            double worst = 0.0, worstHz = 0.0;
            for (size_t i = 0; i < kGridSize; ++i)
            {
                const double hz = kWs[i] * kDisplaySampleRate / (2.0 * kPi);
                if (hz < 20.0 || hz > fs / 4.0)
                    continue;
                // Far down in a stop band the measurement meets the rounding floor of the
                // double-precision signal path; nothing there is visible on any dB span.
                if (curve.dBs[i] < kFloorDB)
                    continue;
                const double measured = measuredDB (h, 2.0 * kPi * hz / fs);
                const double difference = std::abs (curve.dBs[i] - measured);
                if (difference > worst)
                {
                    worst = difference;
                    worstHz = hz;
                }
            }
            EXPECT_LE (worst, 0.5) << "slope " << slope << ", " << s.freq << " Hz, " << s.gainDB
                                   << " dB, Q " << s.q << ": worst at " << worstHz << " Hz";
            largest = std::max (largest, worst);
        }
    std::cout << "[ largest  ] " << c.name << ": " << largest << " dB\n";
    RecordProperty ("largestDifferenceDB", std::to_string (largest));
}

INSTANTIATE_TEST_SUITE_P (
    Engine, DisplayMatch,
    testing::Values (
        MatchCase{
            "peak",
            qvp::peak,
            { { 1000.0f, 12.0f, 0.707f }, { 100.0f, -9.0f, 3.0f }, { 6000.0f, 6.0f, 1.5f } } },
        MatchCase{
            "lowShelf", qvp::lowShelf, { { 200.0f, 9.0f, 0.707f }, { 2000.0f, -12.0f, 2.0f } } },
        MatchCase{
            "highShelf", qvp::highShelf, { { 4000.0f, 6.0f, 0.707f }, { 500.0f, -9.0f, 1.5f } } },
        MatchCase{
            "lowPass", qvp::lowPass, { { 1000.0f, 0.0f, 0.707f }, { 5000.0f, 0.0f, 2.0f } } },
        MatchCase{
            "highPass", qvp::highPass, { { 100.0f, 0.0f, 0.707f }, { 2000.0f, 0.0f, 3.0f } } }),
    [] (const testing::TestParamInfo<MatchCase>& p) { return p.param.name; });
} // namespace
