// The curve builder's stages without their thread: summed curves per stereo routing group from
// the engine's current gain and Q, and a band's curve, threshold line and handle points.
#include "panel/curve/CurveBuilder.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace qvpanel;

constexpr double kPi = 3.14159265358979323846;

struct Bands
{
    Bands()
    {
        for (size_t b = 0; b < kCurveBands; ++b)
        {
            // Every band a low shelf at 100 Hz; the drawn calculators start flat.
            for (auto* f : { &current[b], &mirrors[b] })
            {
                f->setFilterType (idealLowShelf);
                f->setFreq (100.0);
                f->setOrder (2);
            }
            mirrors[b].setGain (6.0);
            sums.lrTypes[b].exchange (int (b % kRoutingGroups));
            sums.bypassFlags[b].exchange (true);
        }
        sums.curveArea.store ({ 0.0f, 10.0f, 800.0f, 400.0f });
        sums.maxDB.exchange (30.0f);
    }

    void route (size_t band, int group, bool bypassed)
    {
        sums.lrTypes[band].exchange (group);
        sums.bypassFlags[band].exchange (bypassed);
    }

    BandFilters current, mirrors;
    SumCurveData sums{ current };
};

TEST (SumCurves, EachGroupSumsItsBandsThatAreNotBypassed)
{
    Bands bands;
    bands.route (0, 1, false); // left
    bands.route (3, 1, false); // left
    bands.route (5, 1, true);  // left, bypassed
    bands.mirrors[5].setGain (30.0);
    bands.route (2, 3, false); // mid
    bands.mirrors[2].setGain (-9.0);

    std::array<bool, kCurveBands> bypassed{};
    std::array<int, kCurveBands> lrTypes{};
    for (size_t b = 0; b < kCurveBands; ++b)
    {
        bypassed[b] = bands.sums.bypassFlags[b].load();
        lrTypes[b] = bands.sums.lrTypes[b].load();
    }
    const bool used[]{ false, true, false, true, false };
    for (size_t g = 0; g < kRoutingGroups; ++g)
        EXPECT_EQ (isGroupUsed (bypassed, lrTypes, g), used[g]) << "group " << g;

    std::vector<double> sum (kGridSize, 99.0);
    ASSERT_TRUE (sumGroupResponses (1, bypassed, lrTypes, bands.current, bands.mirrors, sum));
    // Two +6 dB low shelves at 100 Hz: +12 dB far below, +6 dB at the corner, 0 dB far above.
    EXPECT_NEAR (sum.front(), 12.0, 0.05);
    EXPECT_NEAR (sum.back(), 0.0, 0.01);
    EXPECT_NEAR (bands.current[0].responseDbAt (2.0 * kPi * 100.0 / 48000.0)
                     + bands.current[3].responseDbAt (2.0 * kPi * 100.0 / 48000.0),
                 6.0, 1e-9);
    // The bypassed band's calculator was not touched.
    EXPECT_EQ (bands.current[5].getGain(), 0.0);

    ASSERT_TRUE (sumGroupResponses (3, bypassed, lrTypes, bands.current, bands.mirrors, sum));
    EXPECT_NEAR (sum.front(), -9.0, 0.05);

    EXPECT_FALSE (sumGroupResponses (0, bypassed, lrTypes, bands.current, bands.mirrors, sum));
    EXPECT_EQ (sum.front(), 0.0);
}

TEST (SumCurves, AllBandsBypassedDrawNothing)
{
    Bands bands;
    CurveBuilder::buildSums (bands.sums, bands.mirrors, true, 1.0f);
    for (size_t g = 0; g < kRoutingGroups; ++g)
        EXPECT_TRUE (bands.sums.displayPaths[g].isEmpty()) << g;

    // Un-bypassing a band brings its group's curve at the next pass; bypassing it removes it.
    bands.route (4, 4, false);
    CurveBuilder::buildSums (bands.sums, bands.mirrors, true, 1.0f);
    EXPECT_FALSE (bands.sums.displayPaths[4].isEmpty());
    bands.route (4, 4, true);
    CurveBuilder::buildSums (bands.sums, bands.mirrors, true, 1.0f);
    EXPECT_TRUE (bands.sums.displayPaths[4].isEmpty());
}

struct BandCase
{
    const char* name;
    int type;
    double gainDB, gainValue, targetGainValue;
    float mainY, targetY; // expected, in a 400-pixel area from y 10 spanning +-20 dB
};

void PrintTo (const BandCase& c, std::ostream* os)
{
    *os << c.name;
}

class BandStage : public testing::TestWithParam<BandCase>
{
};

TEST_P (BandStage, PlacesTheHandlesByFilterType)
{
    const auto& c = GetParam();
    IdealFilter base, target, current;
    for (auto* f : { &base, &current })
    {
        f->setFilterType (c.type);
        f->setFreq (1000.0);
        f->setGain (c.gainDB);
    }
    std::atomic<float> threshold{ -10.0f };
    BandCurveData band (base, target, current);
    band.curveArea.store ({ 0.0f, 10.0f, 800.0f, 400.0f });
    band.maxDB.exchange (20.0f);
    band.gainValue.exchange (c.gainValue);
    band.targetGainValue.exchange (c.targetGainValue);
    band.threshold = &threshold;
    band.targetHandlePoint.store (-1.0f, -1.0f);

    CurveBuilder::buildBand (band, true, 1.0f);
    EXPECT_FALSE (band.noCurveYet.load());

    const auto x = float (800.0 * std::log (100.0) / std::log (2200.0));
    EXPECT_NEAR (band.mainHandlePoint.x.load(), x, 1e-3);
    EXPECT_NEAR (band.mainHandlePoint.y.load(), c.mainY, 1e-3);
    EXPECT_NEAR (band.targetHandlePoint.y.load(), c.targetY, 1e-3);

    // The curve at the band frequency, and the threshold line across the area.
    const double g = current.responseDbAt (2.0 * kPi * 1000.0 / 48000.0);
    EXPECT_NEAR (band.curvePoint.y.load(), 210.0 - 10.0 * g, 1e-3);
    const auto line = band.displayThresholdPath.getBounds();
    EXPECT_FLOAT_EQ (line.getY(), 310.0f); // -10 dB of 20 in 400 pixels, below the centre 210
    EXPECT_FLOAT_EQ (line.getWidth(), 800.0f);
    EXPECT_FALSE (band.displayCurvePath.isEmpty());
}

INSTANTIATE_TEST_SUITE_P (
    Builder, BandStage,
    testing::Values (BandCase{ "peak", idealPeak, 6.0, 12.0, -4.0, 90.0f, 250.0f },
                     BandCase{ "lowShelf", idealLowShelf, 6.0, 12.0, -4.0, 150.0f, 230.0f },
                     BandCase{ "tilt", idealTilt, 6.0, 12.0, -4.0, 150.0f, 230.0f },
                     BandCase{ "lowPass", idealLowPass, 0.0, 12.0, -4.0, 210.0f, -1.0f },
                     BandCase{ "highPass", idealHighPass, 0.0, -8.0, 4.0, 210.0f, -1.0f }),
    [] (const testing::TestParamInfo<BandCase>& p) { return p.param.name; });

TEST (BandStage, TheSoftwareRendererGetsTheCurvesOutline)
{
    IdealFilter base, target, current; // flat: 0 dB everywhere
    BandCurveData band (base, target, current);
    band.curveArea.store ({ 0.0f, 0.0f, 500.0f, 300.0f });
    band.curveThickness.exchange (4.0f);
    CurveBuilder::buildBand (band, false, 2.0f);
    const auto bounds = band.displayCurvePath.getBounds();
    EXPECT_NEAR (bounds.getHeight(), 4.0f, 0.01f);
    EXPECT_NEAR (bounds.getCentreY(), 150.0f, 0.01f);
    EXPECT_NEAR (bounds.getWidth(), 504.0f, 0.01f); // rounded ends
}
} // namespace
