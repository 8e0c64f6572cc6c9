// The display's response calculator against analog prototypes and closed forms evaluated here:
// peaks, shelves, passes, notch, band pass, tilt and band shelf over the whole grid, the levels
// theory fixes at special frequencies, flat curves for orders a type cannot use, and -480 dB for
// zero and undefined magnitudes.
#include "dsp/response/IdealFilter.h"
#include "dsp_filter/AnalogReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace
{
using namespace filtertest;

// The sample rate the calculator is assumed to run at; angular() and the grid checks depend on it,
// so the Hz positions of the tests follow from it.
constexpr double kFs = 48000.0;
// 1/sqrt(2), about 0.70711. Cases that use 0.707 instead are not exactly Butterworth, so they are
// checked with looser tolerances, as in lowPassMinus3dB.
const double kButterworthQ = 1.0 / std::sqrt (2.0);

// Converts Hz to radians per sample at kFs. For example, 1000 Hz gives 2π·1000/48000 ≈ 0.1309.
double angular (double freqHz)
{
    return 2.0 * kPi * freqHz / kFs;
}

/** A display calculator with the given settings, evaluated. */
struct Curve
{
    // All settings are applied before a single updateResponse(), so the grid holds the response
    // for the full combination of settings.
    Curve (int type, size_t order, double freq, double gainDB, double q)
    {
        filter.setFilterType (type);
        filter.setOrder (order);
        filter.setFreq (freq);
        filter.setGain (gainDB);
        filter.setQ (q);
        filter.updateResponse();
    }

    // Evaluates at any angular frequency, not only at grid points; atHz routes through angular()
    // first.
    double atW (double w) const { return filter.responseDbAt (w); }
    double atHz (double f) const { return atW (angular (f)); }

    IdealFilter filter;
};

//==================================================================================================
struct PrototypeCase
{
    const char* name;
    int type;
    size_t order;
    double freq, gainDB, q;
    /** |H| of the prototype at angular frequency W for the centre w0 (same units). */
    std::function<double (double W, double w0)> magnitude;
};

// Lets gtest print a case by its name in failure messages instead of dumping its bytes.
void PrintTo (const PrototypeCase& c, std::ostream* os)
{
    *os << c.name;
}

class Prototype : public testing::TestWithParam<PrototypeCase>
{
};

TEST_P (Prototype, FollowsItOverTheWholeGrid)
{
    const auto& c = GetParam();
    const Curve curve (c.type, c.order, c.freq, c.gainDB, c.q);
    const double w0 = angular (c.freq);
    for (size_t i = 0; i < kGridSize; ++i)
    {
        // dB values are compared with an absolute tolerance, while magnitudes below use a
        // tolerance relative to their size. Deep stop-band values therefore need matching digits,
        // not just being near zero.
        const double expected = dB (c.magnitude (kWs[i], w0));
        ASSERT_NEAR (curve.filter.dBs[i], expected, 1e-6) << "point " << i;
        const double magnitude = c.magnitude (kWs[i], w0);
        ASSERT_NEAR (curve.filter.magnitudes[i], magnitude, 1e-9 * magnitude) << "point " << i;
    }
}

// Linear amplitude of a dB gain. For example, 12 dB gives 10^0.6 ≈ 3.981 and -18 dB gives ≈ 0.126.
double G (double gainDB)
{
    return std::pow (10.0, gainDB / 20.0);
}

/** |H| of a band shelf made of two Butterworth low shelves at w0 / E and w0 E. */
double bandShelf (double W, double w0, double gainDB, double q, size_t n)
{
    // The first shelf cuts by 1/G below w0/E and the second boosts by G below w0·E. Below both
    // edges they cancel to 1, between the edges only the boost acts, giving G, and above both the
    // result is 1. The sqrt is there because each call yields a squared magnitude, which is why
    // the product is rooted.
    const double E = bandEdgeRatio (q);
    return std::sqrt (butterworthLowShelf2 (W, w0 / E, 1.0 / G (gainDB), n)
                      * butterworthLowShelf2 (W, w0 * E, G (gainDB), n));
}

// Type numbers map to their cases as follows: 0 peak, 1 low shelf, 2 high shelf, 3 low pass, 4
// high pass, 6 band pass, 7 tilt, 8 band shelf. Peak at order 16 is expected to match the
// band-shelf formula, not the peak prototype. The Butterworth high pass reuses the low-pass closed
// form with its two frequency arguments swapped. Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P (
    Display, Prototype,
    testing::Values (
        PrototypeCase{ "peak12dB", 0, 2, 1000.0, 12.0, 0.707,
                       [] (double W, double w0)
                       { return std::abs (peakPrototype (W, w0, G (12), 0.707)); } },
        PrototypeCase{ "peakCut", 0, 2, 120.0, -18.0, 4.0,
                       [] (double W, double w0)
                       { return std::abs (peakPrototype (W, w0, G (-18), 4.0)); } },
        PrototypeCase{ "lowShelf4", 1, 4, 300.0, 9.0, 2.0,
                       [] (double W, double w0)
                       { return std::abs (lowShelfPrototype (W, w0, G (9), shelfQ (2.0), 4)); } },
        PrototypeCase{ "lowShelf16", 1, 16, 300.0, -12.0, 0.4,
                       [] (double W, double w0) {
                           // A steep 16th-order shelf with a broad Q of 0.4 is passed through
                           // shelfQ just like the other shelves.
                           return std::abs (lowShelfPrototype (W, w0, G (-12), shelfQ (0.4), 16));
                       } },
        PrototypeCase{ "highShelf2", 2, 2, 4000.0, -6.0, 0.707,
                       [] (double W, double w0) {
                           return std::abs (highShelfPrototype (W, w0, G (-6), shelfQ (0.707), 2));
                       } },
        PrototypeCase{ "highShelf8", 2, 8, 4000.0, 15.0, 3.0,
                       [] (double W, double w0)
                       { return std::abs (highShelfPrototype (W, w0, G (15), shelfQ (3.0), 8)); } },
        PrototypeCase{ "butterworthLowShelf12", 1, 12, 500.0, 10.0, kButterworthQ,
                       [] (double W, double w0)
                       { return std::sqrt (butterworthLowShelf2 (W, w0, G (10), 12)); } },
        PrototypeCase{ "lowPass2", 3, 2, 2000.0, 0.0, 3.0,
                       [] (double W, double w0)
                       { return std::abs (lowPassPrototype (W, w0, 3.0)); } },
        PrototypeCase{ "lowPass12", 3, 12, 2000.0, 0.0, 2.0,
                       [] (double W, double w0)
                       { return std::abs (lowPassCascadePrototype (W, w0, 2.0, 12)); } },
        PrototypeCase{ "butterworthLowPass16", 3, 16, 700.0, 0.0, kButterworthQ,
                       [] (double W, double w0)
                       { return std::sqrt (butterworthLowPass2 (W, w0, 16)); } },
        PrototypeCase{ "highPass6", 4, 6, 80.0, 0.0, 0.5,
                       [] (double W, double w0)
                       { return std::abs (highPassCascadePrototype (W, w0, 0.5, 6)); } },
        PrototypeCase{ "butterworthHighPass8", 4, 8, 80.0, 0.0, kButterworthQ,
                       [] (double W, double w0)
                       { return std::sqrt (butterworthLowPass2 (w0, W, 8)); } },
        PrototypeCase{ "bandPass4", 6, 4, 1500.0, 0.0, 2.0,
                       [] (double W, double w0)
                       { return std::sqrt (bandPassCascade2 (W, w0, 2.0, 4)); } },
        PrototypeCase{ "bandShelf8", 8, 8, 1000.0, 9.0, 1.0,
                       [] (double W, double w0) { return bandShelf (W, w0, 9.0, 1.0, 8); } },
        PrototypeCase{ "peakOfOrder16IsABandShelf", 0, 16, 1000.0, -6.0, 2.0,
                       [] (double W, double w0) { return bandShelf (W, w0, -6.0, 2.0, 16); } },
        PrototypeCase{ "tilt4", 7, 4, 1000.0, 8.0, 1.5,
                       [] (double W, double w0)
                       {
                           // Each tilt section is the engine's tilt prototype for a slope Q
                           // sqrt(sqrt(2) q) spread like a shelf.
                           Complex h (1.0, 0.0);
                           // Order 4 gives two sections. Each takes the square root of the linear
                           // gain, so the cascade as a whole reaches the full gain.
                           for (size_t k = 0; k < 2; ++k)
                               h *= tiltPrototype (W, w0, std::pow (G (8), 1.0 / 2.0),
                                                   cascadeQ (4, k, shelfQ (1.5)));
                           // The magnitude of the product of the sections' complex responses.
                           return std::abs (h);
                       } }),
    [] (const testing::TestParamInfo<PrototypeCase>& p) { return p.param.name; });

//==================================================================================================
struct LevelCase
{
    const char* name;
    int type;
    size_t order;
    double freq, gainDB, q;
    double atHz;     // where the level is read (0: the filter's own frequency)
    double expected; // dB
    double tolerance;
};

void PrintTo (const LevelCase& c, std::ostream* os)
{
    *os << c.name;
}

class Level : public testing::TestWithParam<LevelCase>
{
};

TEST_P (Level, IsWhatTheoryGives)
{
    const auto& c = GetParam();
    const Curve curve (c.type, c.order, c.freq, c.gainDB, c.q);
    // The level is read through responseDbAt, not from the grid, so frequencies off the grid (peak
    // edges, band edges) can be checked exactly.
    EXPECT_NEAR (curve.atHz (c.atHz > 0.0 ? c.atHz : c.freq), c.expected, c.tolerance);
}

// The frequencies where a constant-Q peak is at half its dB gain: w0 (sqrt(1 + 1/4Q^2) +- 1/2Q).
double peakEdge (double f0, double q, double sign)
{
    // For f0 = 1000 and q = 2: sqrt(1 + 1/16) ≈ 1.0308 and 1/(2q) = 0.25, giving ≈ 1280.8 Hz and
    // 780.8 Hz. Their product is f0², so the two edges sit symmetrically on a log axis.
    return f0 * (std::sqrt (1.0 + 1.0 / (4.0 * q * q)) + sign / (2.0 * q));
}

// The level of a magnitude of sqrt(0.5), the Butterworth corner level that the exact-Q cases check
// at 1e-9.
const double kHalfPower = dB (std::sqrt (0.5));
// Notch and band pass cascades are -3 dB (not half power) at their edges: -6/order dB a section.
constexpr double kEdge = -3.0;

// Some expected values are closed-form results. For example, lowPass16TwoOctavesUp: a 16th-order
// Butterworth at 4·fc has |H|² = 1/(1 + 4^32), which is -10·log10(2^64) ≈ -192.66 dB. Order 1 is
// accepted by the shelves, passes and tilt here, but the Flat cases show it is refused by peak,
// notch, band pass and band shelf. Band-shelf cases with an edge beyond 10 Hz or 22 kHz must still
// hold the gain there.
INSTANTIATE_TEST_SUITE_P (
    Display, Level,
    testing::Values (
        LevelCase{ "peakAtItsGainAtTheCentre", 0, 2, 1000.0, 12.0, 0.707, 0.0, 12.0, 1e-9 },
        LevelCase{ "peakHalfGainBelow", 0, 2, 1000.0, 12.0, 2.0, peakEdge (1000.0, 2.0, -1.0), 6.0,
                   1e-9 },
        LevelCase{ "peakHalfGainAbove", 0, 2, 1000.0, 12.0, 2.0, peakEdge (1000.0, 2.0, 1.0), 6.0,
                   1e-9 },
        LevelCase{ "lowShelfHalfGainAtTheCorner2", 1, 2, 200.0, 12.0, 3.0, 0.0, 6.0, 1e-9 },
        LevelCase{ "lowShelfHalfGainAtTheCorner16", 1, 16, 200.0, -12.0, 0.3, 0.0, -6.0, 1e-9 },
        LevelCase{ "highShelfHalfGainAtTheCorner8", 2, 8, 5000.0, 10.0, 1.0, 0.0, 5.0, 1e-9 },
        LevelCase{ "lowShelfOrder1Low", 1, 1, 1000.0, 12.0, 0.707, 10.0, 12.0, 0.01 },
        LevelCase{ "lowShelfOrder1High", 1, 1, 1000.0, 12.0, 0.707, 22000.0, 0.0, 0.05 },
        LevelCase{ "lowShelfOrder1Corner", 1, 1, 1000.0, 12.0, 0.707, 0.0, 6.0, 1e-9 },
        LevelCase{ "highShelfOrder1Corner", 2, 1, 1000.0, -8.0, 0.707, 0.0, -4.0, 1e-9 },
        LevelCase{ "lowPass2HasItsQAtTheCorner", 3, 2, 1000.0, 0.0, 3.0, 0.0, dB (3.0), 1e-9 },
        LevelCase{ "highPass2HasItsQAtTheCorner", 4, 2, 1000.0, 0.0, 0.5, 0.0, dB (0.5), 1e-9 },
        LevelCase{ "lowPassMinus3dB", 3, 2, 1000.0, 0.0, 0.707, 0.0, -3.01, 0.01 },
        LevelCase{ "butterworthLowPass8Minus3dB", 3, 8, 1000.0, 0.0, kButterworthQ, 0.0, kHalfPower,
                   1e-9 },
        LevelCase{ "butterworthHighPass16Minus3dB", 4, 16, 300.0, 0.0, kButterworthQ, 0.0,
                   kHalfPower, 1e-9 },
        LevelCase{ "lowPassOrder1Minus3dB", 3, 1, 1000.0, 0.0, 0.707, 0.0, kHalfPower, 1e-9 },
        LevelCase{ "highPassOrder1Minus3dB", 4, 1, 1000.0, 0.0, 0.707, 0.0, kHalfPower, 1e-9 },
        LevelCase{ "lowPass16TwoOctavesUp", 3, 16, 1000.0, 0.0, kButterworthQ, 4000.0, -192.66,
                   0.01 },
        LevelCase{ "notchEdge2", 5, 2, 1000.0, 0.0, 1.0, 1000.0 / bandEdgeRatio (1.0), kEdge,
                   1e-9 },
        LevelCase{ "notchEdge8", 5, 8, 1000.0, 0.0, 0.5, 1000.0 / bandEdgeRatio (0.5), kEdge,
                   1e-9 },
        LevelCase{ "notchFarAway", 5, 4, 1000.0, 0.0, 4.0, 20.0, 0.0, 0.01 },
        LevelCase{ "bandPassUnityAtTheCentre", 6, 6, 1000.0, 0.0, 2.0, 0.0, 0.0, 1e-9 },
        LevelCase{ "bandPassEdge6", 6, 6, 1000.0, 0.0, 2.0, 1000.0 / bandEdgeRatio (2.0), kEdge,
                   1e-9 },
        LevelCase{ "tiltLow", 7, 2, 1000.0, 6.0, 0.707, 10.0, -3.0, 0.01 },
        LevelCase{ "tiltHigh", 7, 2, 1000.0, 6.0, 0.707, 22000.0, 3.0, 0.02 },
        LevelCase{ "tiltCentre", 7, 2, 1000.0, 6.0, 0.707, 0.0, 0.0, 1e-9 },
        LevelCase{ "tilt8Centre", 7, 8, 1000.0, -10.0, 3.0, 0.0, 0.0, 1e-9 },
        LevelCase{ "tilt8Low", 7, 8, 1000.0, -10.0, 3.0, 10.0, 5.0, 0.01 },
        LevelCase{ "tiltOrder1Low", 7, 1, 1000.0, 6.0, 0.707, 10.0, -3.0, 0.01 },
        LevelCase{ "tiltOrder1High", 7, 1, 1000.0, 6.0, 0.707, 22000.0, 3.0, 0.02 },
        LevelCase{ "bandShelfBetweenItsEdges", 8, 12, 1000.0, -9.0, 0.3, 0.0, -9.0, 0.01 },
        LevelCase{ "bandShelfOutside", 8, 12, 1000.0, -9.0, 0.3, 10.0, 0.0, 0.01 },
        LevelCase{ "bandShelfLowEdgeOutside", 8, 4, 20.0, 6.0, 0.5, 10.0, 6.0, 0.05 },
        LevelCase{ "bandShelfLowEdgeOutsideTop", 8, 4, 20.0, 6.0, 0.5, 20000.0, 0.0, 0.01 },
        LevelCase{ "bandShelfHighEdgeOutside", 8, 4, 15000.0, 6.0, 0.5, 22000.0, 6.0, 0.05 },
        LevelCase{ "bandShelfHighEdgeOutsideBottom", 8, 4, 15000.0, 6.0, 0.5, 10.0, 0.0, 0.01 }),
    [] (const testing::TestParamInfo<LevelCase>& p) { return p.param.name; });

//==================================================================================================
TEST (Display, PeakOfZeroGainIsExactlyFlat)
{
    // Zero gain must give exactly 0 dB at every point, not merely a value near it.
    const Curve curve (0, 2, 1000.0, 0.0, 0.707);
    for (size_t i = 0; i < kGridSize; ++i)
        ASSERT_EQ (curve.filter.dBs[i], 0.0) << "point " << i;
}

TEST (Display, BandEdgesBothOutsideGiveAFlatLineAtTheGain)
{
    // With Q 0.005, both band edges fall outside the grid, so the calculator uses a single section
    // and draws the gain as a constant line.
    const Curve curve (8, 4, 1000.0, 7.5, 0.005);
    EXPECT_EQ (curve.filter.getSectionCount(), 1u);
    for (size_t i = 0; i < kGridSize; ++i)
        ASSERT_NEAR (curve.filter.dBs[i], 7.5, 1e-9) << "point " << i;
}

struct FlatCase
{
    const char* name;
    int type;
    size_t order;
};

void PrintTo (const FlatCase& c, std::ostream* os)
{
    *os << c.name;
}

class Flat : public testing::TestWithParam<FlatCase>
{
};

// Unusable orders and unknown types (9 and -1) produce no sections and exactly unity: 0 dB and
// magnitude 1, both on the grid and at an arbitrary frequency.
TEST_P (Flat, OrdersATypeCannotUseDrawNothing)
{
    const auto& c = GetParam();
    const Curve curve (c.type, c.order, 1000.0, 12.0, 2.0);
    EXPECT_EQ (curve.filter.getSectionCount(), 0u);
    EXPECT_EQ (curve.atHz (1000.0), 0.0);
    for (size_t i = 0; i < kGridSize; ++i)
    {
        ASSERT_EQ (curve.filter.dBs[i], 0.0) << "point " << i;
        ASSERT_EQ (curve.filter.magnitudes[i], 1.0) << "point " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (
    Display, Flat,
    testing::Values (FlatCase{ "peak0", 0, 0 }, FlatCase{ "peak1", 0, 1 },
                     FlatCase{ "lowShelf0", 1, 0 }, FlatCase{ "highShelf0", 2, 0 },
                     FlatCase{ "lowPass0", 3, 0 }, FlatCase{ "highPass0", 4, 0 },
                     FlatCase{ "notch0", 5, 0 }, FlatCase{ "notch1", 5, 1 },
                     FlatCase{ "bandPass0", 6, 0 }, FlatCase{ "bandPass1", 6, 1 },
                     FlatCase{ "tilt0", 7, 0 }, FlatCase{ "bandShelf0", 8, 0 },
                     FlatCase{ "bandShelf1", 8, 1 }, FlatCase{ "type9", 9, 2 },
                     FlatCase{ "typeNegative", -1, 2 }),
    [] (const testing::TestParamInfo<FlatCase>& p) { return p.param.name; });

TEST (Display, SectionCountsOfTheLongestCascades)
{
    // A 16th-order low pass is built from 8 sections, whereas a 16th-order band shelf, and a peak
    // of the same order, use 16.
    EXPECT_EQ (Curve (3, 16, 1000.0, 0.0, 0.707).filter.getSectionCount(), 8u);
    EXPECT_EQ (Curve (8, 16, 1000.0, 6.0, 0.707).filter.getSectionCount(), 16u);
    EXPECT_EQ (Curve (0, 16, 1000.0, 6.0, 0.707).filter.getSectionCount(), 16u);
}

TEST (Display, ANotchOnAGridPointIsSilentThere)
{
    // A centre frequency whose angular frequency at 48 kHz is exactly a grid value.
    size_t point = kGridSize;
    double freq = 0.0;
    // Searches indices 300 to 499 for a grid value whose conversion to Hz and back returns the
    // identical double, so the notch centre lands exactly on that point. kGridSize serves as the
    // "not found" marker, and the loop stops at the first match.
    for (size_t i = 300; i < 500 && point == kGridSize; ++i)
    {
        const double f = kWs[i] * kFs / (2.0 * kPi);
        if (2.0 * kPi * f / kFs == kWs[i])
        {
            point = i;
            freq = f;
        }
    }
    // No grid value in that range converts back exactly, so the test stops here rather than
    // checking a point that is merely close.
    ASSERT_LT (point, kGridSize);
    for (const size_t order : { 2u, 4u, 16u })
    {
        const Curve curve (5, order, freq, 0.0, 1.0);
        // Exact zero magnitude maps to the -480 dB floor, both in the grid and in atW. The
        // neighbouring point staying above the floor shows that only the exact centre is silent.
        EXPECT_EQ (curve.filter.magnitudes[point], 0.0);
        EXPECT_EQ (curve.filter.dBs[point], -480.0);
        EXPECT_EQ (curve.atW (kWs[point]), -480.0);
        EXPECT_GT (curve.filter.dBs[point - 1], -480.0);
    }
}

TEST (Display, UndefinedMagnitudesAreSilent)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN frequency still counts as one section, but its magnitudes are NaN, and both the grid
    // and atHz report the -480 dB floor instead of NaN.
    const Curve curve (0, 2, nan, 6.0, 1.0);
    ASSERT_EQ (curve.filter.getSectionCount(), 1u);
    EXPECT_TRUE (std::isnan (curve.filter.magnitudes[0]));
    for (size_t i = 0; i < kGridSize; ++i)
        ASSERT_EQ (curve.filter.dBs[i], -480.0) << "point " << i;
    EXPECT_EQ (curve.atHz (1000.0), -480.0);
}

TEST (Display, ResponseIsRecomputedOnlyAfterAChange)
{
    IdealFilter filter;
    // updateResponse returns whether anything was recomputed, so callers can skip redrawing when
    // nothing changed.
    EXPECT_TRUE (filter.updateResponse()); // a new calculator designs itself once
    EXPECT_FALSE (filter.updateResponse());
    filter.setGain (6.0);
    EXPECT_TRUE (filter.updateResponse());
    EXPECT_NEAR (filter.responseDbAt (angular (1000.0)), 6.0, 1e-9);

    // The IfMoved setters ignore changes as small as 1e-7, leaving no change pending. Only the
    // larger Q step to 0.8 triggers a recompute.
    filter.setGainIfMoved (6.0 + 1e-7);
    EXPECT_FALSE (filter.updateResponse());
    filter.setQIfMoved (0.707 + 1e-7);
    EXPECT_FALSE (filter.updateResponse());
    filter.setQIfMoved (0.8);
    EXPECT_TRUE (filter.updateResponse());
}

TEST (Display, AxesPlaceTheGridAndLevels)
{
    // The grid runs from 10 Hz to 22 kHz in equal log steps. frequencyToX maps index i to i/799,
    // which puts the last index at 799, so the grid has 800 points. Each step is ln(2200)/799.
    EXPECT_NEAR (kWs[0], angular (10.0), 1e-11);
    EXPECT_NEAR (kWs[kGridSize - 1], angular (22000.0), 1e-8);
    EXPECT_DOUBLE_EQ (frequencyToX (10.0), 0.0);
    EXPECT_NEAR (frequencyToX (22000.0), 1.0, 1e-12);
    for (const size_t i : { 1u, 200u, 399u, 798u })
    {
        const double f = kWs[i] * kFs / (2.0 * kPi);
        EXPECT_NEAR (frequencyToX (f), double (i) / 799.0, 1e-8) << i;
        // Evenly spaced on a log scale.
        EXPECT_NEAR (std::log (kWs[i + 1] / kWs[i]), std::log (2200.0) / 799.0, 1e-8) << i;
    }
    // dbToY(dB, top, height, range) returns top + height/2·(1 − dB/range). For example, 3 dB with
    // a range of 6 in a 100-pixel area starting at 0 gives 50 − 25 = 25.
    EXPECT_DOUBLE_EQ (dbToY (0.0, 10.0, 200.0, 12.0), 110.0);
    EXPECT_DOUBLE_EQ (dbToY (12.0, 10.0, 200.0, 12.0), 10.0);
    EXPECT_DOUBLE_EQ (dbToY (-30.0, 10.0, 200.0, 30.0), 210.0);
    EXPECT_DOUBLE_EQ (dbToY (3.0, 0.0, 100.0, 6.0), 25.0);
}
} // namespace
