// Ranges, suffixes and value tables of the parameter model.
#include "params/ParamDefs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// One case of a range's two-way mapping: value is the plain value expected at normalised, within
// tolerance; the back conversion uses a fixed 1e-5.
struct Conversion
{
    const char* name;
    const juce::NormalisableRange<float>* range;
    float normalised;
    float value;
    float tolerance;
};

// GoogleTest uses this to name each case in failure output, by range name and normalised position.
void PrintTo (const Conversion& c, std::ostream* os)
{
    *os << c.name << " at " << c.normalised;
}

class LogMidConversion : public testing::TestWithParam<Conversion>
{
};

TEST_P (LogMidConversion, MapsBothWays)
{
    const auto& c = GetParam();
    EXPECT_NEAR (c.range->convertFrom0to1 (c.normalised), c.value, c.tolerance);
    EXPECT_NEAR (c.range->convertTo0to1 (c.value), c.normalised, 1e-5);
}

// For the log-mid ranges each half of the control is logarithmic between an end and the middle:
// 0.25 on freq gives sqrt(10·1000) = 100 and 0.75 gives sqrt(1000·20000) ≈ 4472.136; on q,
// sqrt(0.025·0.707) ≈ 0.13295 and sqrt(0.707·15) ≈ 3.2565. The middle cases have tolerance 0, so
// 1000 must come out exact.
INSTANTIATE_TEST_SUITE_P (
    Ranges, LogMidConversion,
    testing::Values (Conversion{ "freq", &qvp::kFreqRange, 0.0f, 10.0f, 1e-4f },
                     Conversion{ "freq", &qvp::kFreqRange, 0.25f, 100.0f, 1e-3f },
                     Conversion{ "freq", &qvp::kFreqRange, 0.5f, 1000.0f, 0.0f },
                     Conversion{ "freq", &qvp::kFreqRange, 0.75f, 4472.136f, 5e-3f },
                     Conversion{ "freq", &qvp::kFreqRange, 1.0f, 20000.0f, 5e-2f },
                     Conversion{ "q", &qvp::kQRange, 0.25f, 0.13295f, 1e-5f },
                     Conversion{ "targetQ", &qvp::kTargetQRange, 0.25f, 0.13295f, 1e-5f },
                     Conversion{ "q", &qvp::kQRange, 0.75f, 3.2565f, 1e-4f },
                     Conversion{ "targetQ", &qvp::kTargetQRange, 0.75f, 4.2042f, 1e-4f },
                     Conversion{ "sideQ", &qvp::kSideQRange, 1.0f, 25.0f, 1e-4f },
                     Conversion{ "sideFreq", &qvp::kSideFreqRange, 0.5f, 1000.0f, 0.0f }));

// Exact equality, not near: the middle point maps to and from 0.5 without rounding error.
TEST (LogMidRange, MiddleIsExactlyHalf)
{
    EXPECT_EQ (qvp::kFreqRange.convertTo0to1 (1000.0f), 0.5f);
    EXPECT_EQ (qvp::kQRange.convertTo0to1 (0.707f), 0.5f);
    EXPECT_EQ (qvp::kTargetQRange.convertFrom0to1 (0.5f), 0.707f);
}

// Interval 0 and skew 1 leave the framework's own snapping and skewing inert, yet the freq cases
// below still snap, to one decimal.
TEST (LogMidRange, KeepsFrameworkFieldsNeutral)
{
    EXPECT_EQ (qvp::kFreqRange.interval, 0.0f);
    EXPECT_EQ (qvp::kFreqRange.skew, 1.0f);
    EXPECT_EQ (qvp::kFreqRange.start, 10.0f);
    EXPECT_EQ (qvp::kFreqRange.end, 20000.0f);
}

struct Snap
{
    const char* name;
    const juce::NormalisableRange<float>* range;
    float in;
    float out;
};

void PrintTo (const Snap& c, std::ostream* os)
{
    *os << c.name << " " << c.in;
}

class Snapping : public testing::TestWithParam<Snap>
{
};

TEST_P (Snapping, LandsOnTheGrid)
{
    const auto& s = GetParam();
    EXPECT_NEAR (s.range->snapToLegalValue (s.in), s.out, 1e-4f);
}

// Values below a range's start clamp up to it (5 to 10 Hz, 0.02 to 0.025), those just past an end
// round back to it, and in-range values round to the grid: 1234.56 to 1234.6, 0.7071 to 0.707.
INSTANTIATE_TEST_SUITE_P (Ranges, Snapping,
                          testing::Values (Snap{ "freq", &qvp::kFreqRange, 9.96f, 10.0f },
                                           Snap{ "freq", &qvp::kFreqRange, 5.0f, 10.0f },
                                           Snap{ "freq", &qvp::kFreqRange, 1234.56f, 1234.6f },
                                           Snap{ "freq", &qvp::kFreqRange, 20000.04f, 20000.0f },
                                           Snap{ "q", &qvp::kQRange, 0.7071f, 0.707f },
                                           Snap{ "q", &qvp::kQRange, 0.02f, 0.025f },
                                           Snap{ "q", &qvp::kQRange, 14.9996f, 15.0f },
                                           // linear ranges snap through the framework's interval
                                           Snap{ "outputGain", &qvp::kOutputGainRange, 0.096f,
                                                 0.1f },
                                           Snap{ "gain", &qvp::kGainRange, -30.5f, -30.0f },
                                           Snap{ "ratio", &qvp::kRatioRange, 4.04f, 4.0f }));

TEST (SkewedRanges, PutTheirMidpointWhereIntended)
{
    // log10 2 puts 10 % of the span at the middle of the control
    EXPECT_NEAR (qvp::kAttackRange.convertFrom0to1 (0.5f), 5.0f + 0.1f * 3995.0f, 0.05f);
    // Release spans 50 to 10000, so its middle sits at 50 + 995 = 1045; attack's sits at 5 + 399.5
    // = 404.5.
    EXPECT_NEAR (qvp::kReleaseRange.convertFrom0to1 (0.5f), 50.0f + 0.1f * 9950.0f, 0.1f);
    EXPECT_NEAR (qvp::kKneeWidthRange.convertFrom0to1 (0.5f), 0.25f, 1e-6f);
    EXPECT_NEAR (qvstate::kConflictScaleRange.convertFrom0to1 (0.5f), 1.0f, 1e-5f);
}

// Indices below ten get a leading zero, so identifiers such as freq07 and freq12 keep the same
// two-digit width.
TEST (AppendSuffix, TwoDigitsBelowTenPlainAbove)
{
    EXPECT_EQ (qvp::appendSuffix ("freq", 0), "freq00");
    EXPECT_EQ (qvp::appendSuffix ("freq", 7), "freq07");
    EXPECT_EQ (qvp::appendSuffix ("freq", 9), "freq09");
    EXPECT_EQ (qvp::appendSuffix ("freq", 10), "freq10");
    EXPECT_EQ (qvp::appendSuffix ("freq", 12), "freq12");
}

TEST (ValueTables, MapChoiceIndices)
{
    // Choice indices are looked up in these tables rather than used as values themselves: slope
    // index 4 stands for order 12.
    EXPECT_EQ (qvp::kSlopeOrders[0], 2u);
    EXPECT_EQ (qvp::kSlopeOrders[4], 12u);
    EXPECT_EQ (qvp::kSlopeOrders[5], 16u);
    EXPECT_EQ (qvp::kSlopeChoices.size(), 6);
    EXPECT_EQ (qvstate::kMaximumDBValues[2], 30.0f);
    EXPECT_EQ (qvstate::kFFTOrders[0], 11u);
    EXPECT_EQ (qvstate::kRendererChoices.size(), 6);
    EXPECT_EQ (
        qvstate::kToolTipLangChoices[2],
        juce::String (juce::CharPointer_UTF8 ("\xe7\xae\x80\xe4\xbd\x93\xe4\xb8\xad\xe6\x96\x87")));
}

TEST (ColourMaps, HaveTheirLengthsAndEnds)
{
    // Six colour maps, read in index order, each with its own length; every colour in them must be
    // fully opaque.
    const size_t lengths[]{ 10, 17, 6, 6, 6, 6 };
    for (size_t i = 0; i < 6; ++i)
    {
        ASSERT_EQ (qvstate::kColourMaps[i].size(), lengths[i]);
        for (const auto& c : qvstate::kColourMaps[i])
            EXPECT_EQ (c.getAlpha(), 255);
    }
    EXPECT_EQ (qvstate::kColourMaps[1].back(), juce::Colours::white);
    EXPECT_EQ (qvstate::kColourMaps[0].front().getARGB(), 0xFF1F77B4u);
    EXPECT_EQ (qvstate::kColourMaps[5].back().getARGB(), 0xFFFF2800u);
}

TEST (BandReset, ValuesMatchTheBandDefaults)
{
    // Eleven reset values, matched by index to kBandResetIDs, run from "solo" at 0 to "lr_type" at
    // 10.
    const float expectedValues[]{ 0, 0, 1, 1, 0.5f, 0.32448f, 0.39376f, 1, 0, 0, 0 };
    for (size_t i = 0; i < 11; ++i)
        EXPECT_NEAR (qvp::kBandResetValues[i], expectedValues[i], 1e-5f) << qvp::kBandResetIDs[i];
    EXPECT_EQ (qvp::kBandResetIDs[0], "solo");
    EXPECT_EQ (qvp::kBandResetIDs[10], "lr_type");
}
} // namespace
