// Link curves: the four shipped curves at their known spot values, and the shapes of simple
// curves.
#include "TestSupport.h"
#include "dsp/link/LinkCurveDesigner.h"

#include <gtest/gtest.h>

namespace
{
LinkCurveDesigner::Table designFromAsset (const juce::String& fileName)
{
    const auto text = testing_support::readAsset (fileName);
    // Non-fatal, so an empty asset still gets loaded and its table returned.
    EXPECT_TRUE (text.isNotEmpty()) << fileName;
    LinkCurveDesigner designer;
    designer.loadLinkCurve (text);
    return designer.getTable();
}

// A curve tree from (x, y) points and handle heights.
juce::ValueTree makeCurve (std::initializer_list<std::pair<float, float>> points,
                           std::initializer_list<float> handleYs)
{
    // The layout is a "Curve" holding "XY" (xySlider points) and "V" (vSlider handles). Each
    // handle has its x fixed at 0.5.
    juce::ValueTree curve ("Curve"), xy ("XY"), v ("V");
    for (auto [x, y] : points)
        xy.appendChild (juce::ValueTree ("xySlider", { { "x", x }, { "y", y } }), nullptr);
    for (float y : handleYs)
        v.appendChild (juce::ValueTree ("vSlider", { { "x", 0.5f }, { "y", y } }), nullptr);
    curve.appendChild (xy, nullptr);
    curve.appendChild (v, nullptr);
    return curve;
}
} // namespace

struct SpotCase
{
    const char* file;
    int index;
    float expected;
};

void PrintTo (const SpotCase& c, std::ostream* os)
{
    *os << c.file << " [" << c.index << "]";
}

class LinkCurveSpotTest : public ::testing::TestWithParam<SpotCase>
{
};

TEST_P (LinkCurveSpotTest, ShippedCurveHasItsKnownValue)
{
    const auto c = GetParam();
    const auto table = designFromAsset (c.file);
    // The tables have 1024 entries, and the spot values are checked to within 5e-5.
    EXPECT_NEAR (table[static_cast<size_t> (c.index)], c.expected, 5e-5f);
}

INSTANTIATE_TEST_SUITE_P (Tables, LinkCurveSpotTest,
                          ::testing::Values (SpotCase{ "Knee_12.xml", 0, 0.4030f },
                                             SpotCase{ "Knee_12.xml", 511, 0.5726f },
                                             SpotCase{ "Knee_12.xml", 1023, 0.8756f },
                                             SpotCase{ "Thresh_12.xml", 1023, 0.6742f },
                                             SpotCase{ "Ratio_12.xml", 0, 1.0f },
                                             SpotCase{ "Ratio_12.xml", 511, 0.6712f },
                                             SpotCase{ "Ratio_12.xml", 1023, 0.0113f },
                                             SpotCase{ "Q_12.xml", 0, 0.0001f },
                                             SpotCase{ "Q_12.xml", 511, 0.1964f },
                                             SpotCase{ "Q_12.xml", 1023, 0.7330f }));

TEST (LinkCurve, ThresholdCurveIsFlatOverItsFirstHalf)
{
    // Its first segment falls by one float step only (2^-23), which counts as flat.
    const auto table = designFromAsset ("Thresh_12.xml");
    // Each of the first 512 entries must be exactly 2^-23.
    for (int k = 0; k <= 511; ++k)
        ASSERT_EQ (table[static_cast<size_t> (k)], 1.1920929e-7f) << k;
}

TEST (LinkCurve, FluxAtTheMiddleSetsTheKneeWidthFromEntry511)
{
    const auto table = designFromAsset ("Knee_12.xml");
    // 0.5 * 1023 = 511.5, which truncates to 511.
    const auto k = static_cast<size_t> (0.5f * 1023.0f);
    EXPECT_EQ (k, 511u);
    // 1 - 0.5726 = 0.4274, the same Knee_12 entry as the spot case.
    EXPECT_NEAR (1.0f - table[k], 0.4274f, 5e-5f);
}

TEST (LinkCurve, SegmentWithEqualEndsIsAFlatRun)
{
    LinkCurveDesigner designer;
    designer.loadLinkCurve (
        makeCurve ({ { 0.0f, 0.3f }, { 0.5f, 0.3f }, { 1.0f, 0.8f } }, { 0.9f, 0.55f, 0.5f }));
    for (int k = 0; k < 512; ++k)
        ASSERT_FLOAT_EQ (designer.getTable()[static_cast<size_t> (k)], 0.7f) << k;
}

TEST (LinkCurveDesigner, HandleHalfWayGivesAStraightSegment)
{
    // From (0, 0.2) to (1, 0.6) with the handle at 0.4: every entry lies within one table step
    // of 1 - y on the straight line at x = (m + 1) / 1024, and the inner entries have a constant
    // slope.
    LinkCurveDesigner designer;
    designer.loadLinkCurve (makeCurve ({ { 0.0f, 0.2f }, { 1.0f, 0.6f } }, { 0.4f, 0.4f }));
    const auto& table = designer.getTable();
    // The change of y per table entry is 0.4 / 1024, about 3.9e-4.
    const float step = 0.4f / 1024.0f;
    for (int m = 0; m < 1024; ++m)
    {
        // Entry m is compared with the line at x = (m + 1)/1024, so m = 0 gives y = 0.2 +
        // 0.4/1024.
        const float y = 0.2f + 0.4f * static_cast<float> (m + 1) / 1024.0f;
        ASSERT_NEAR (table[static_cast<size_t> (m)], 1.0f - y, step + 1e-6f) << m;
    }
    // A second difference near zero means a constant slope. The outermost entries are left out.
    for (size_t m = 2; m < 1022; ++m)
        ASSERT_NEAR (table[m + 1] - 2.0f * table[m] + table[m - 1], 0.0f, 1e-6f) << m;
    // The ends are 1 - 0.2 = 0.8 and 1 - 0.6 = 0.4.
    EXPECT_FLOAT_EQ (table[0], 0.8f);
    EXPECT_FLOAT_EQ (table[1023], 0.4f);
}

TEST (LinkCurveDesigner, MissingOrBrokenCurveGivesAnAllZeroTable)
{
    LinkCurveDesigner designer;
    // A valid curve is loaded first, so the zeros that follow show that a failed load replaces the
    // earlier table.
    designer.loadLinkCurve (makeCurve ({ { 0.0f, 0.2f }, { 1.0f, 0.6f } }, { 0.4f, 0.4f }));
    designer.loadLinkCurve (juce::String ("not xml at all"));
    for (float v : designer.getTable())
        ASSERT_EQ (v, 0.0f);

    designer.loadLinkCurve (juce::ValueTree());
    for (float v : designer.getTable())
        ASSERT_EQ (v, 0.0f);
}
