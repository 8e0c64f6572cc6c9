// What an edit of the selected band carries over to the other lasso-selected bands, and when the
// snapshot it is carried against is out of date. No display, no processor.
#include "panel/band/LassoSpread.h"

#include <gtest/gtest.h>

namespace
{
using qvpanel::LassoSpread;
// Marks a band that spread must leave without a target. It lies far outside every kind's range and
// is compared exactly, so no real expected value can collide with it.
constexpr float kNone = -1.0e9f; // "left alone" in the tables below

// One row of the table: the kind of value edited, the band that was edited and its new value, and
// the proportional switch and gain ceiling passed to spread. Then come each band's snapshot from
// before the edit, the lasso selection, and the value each band should receive. The edited band's
// own entry is kNone in every row, so the edited band never gets a target back.
struct SpreadCase
{
    const char* what;
    size_t kind;
    size_t edited;
    float value;
    bool proportional;
    float maximumDB;
    std::array<float, qvp::kBandNum> snapshot;
    std::array<bool, qvp::kBandNum> selected;
    std::array<float, qvp::kBandNum> expected;
};

// clang-format off
const SpreadCase kSpreadCases[]{
    { "frequencies keep their ratio, within the range", LassoSpread::freq, 1, 300.0f, true, 12.0f,
      { 50, 100, 400, 1000, 8000, 20, 30, 40 },
      { true, true, true, false, true, false, false, false },
      { 150, kNone, 1200, kNone, 20000, kNone, kNone, kNone } },
    { "Qs keep their ratio, within the range", LassoSpread::q, 0, 2.0f, false, 12.0f,
      { 1, 0.5f, 10, 0.1f, 1, 1, 1, 1 },
      { true, true, true, true, false, false, false, false },
      { kNone, 1.0f, 15.0f, 0.2f, kNone, kNone, kNone, kNone } },
    { "target Qs within theirs", LassoSpread::targetQ, 0, 2.0f, true, 12.0f,
      { 1, 10, 20, 1, 1, 1, 1, 1 },
      { true, true, true, false, false, false, false, false },
      { kNone, 20.0f, 25.0f, kNone, kNone, kNone, kNone, kNone } },
    { "proportional gains scale, clamped to the maximum", LassoSpread::gain, 2, 4.0f, true, 12.0f,
      { -3, 5, 2, 0, 7, 1, 1, 1 },
      { true, true, true, true, true, false, false, false },
      { -6.0f, 10.0f, kNone, 0.0f, 12.0f, kNone, kNone, kNone } },
    { "proportional gains stay while the edited gain was about 0", LassoSpread::gain, 0, 6.0f, true, 12.0f,
      { 0.1f, 5, 2, 0, 7, 1, 1, 1 },
      { true, true, true, false, false, false, false, false },
      { kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone } },
    { "offset gains move by the same dB, clamped to the maximum", LassoSpread::gain, 0, 2.0f, false, 6.0f,
      { 0, -5, 5, -7, 1, 1, 1, 1 },
      { true, true, true, true, false, false, false, false },
      { kNone, -3.0f, 6.0f, -5.0f, kNone, kNone, kNone, kNone } },
    { "target gains as gains", LassoSpread::targetGain, 3, -4.0f, true, 30.0f,
      { 1, 1, 1, -2, 6, 1, 1, -1 },
      { false, false, false, true, true, false, false, true },
      { kNone, kNone, kNone, kNone, 12.0f, kNone, kNone, -2.0f } },
};
// clang-format on

class LassoSpreadCases : public ::testing::TestWithParam<SpreadCase>
{
};

TEST_P (LassoSpreadCases, CarriesTheEditToTheOtherSelectedBands)
{
    const auto& c = GetParam();
    LassoSpread lasso;
    // Every band's snapshot is filled, unselected ones included, so only the selection decides
    // which bands come back.
    for (size_t b = 0; b < qvp::kBandNum; ++b)
        lasso.setSnapshot (c.kind, b, c.snapshot[b]);
    // First row: band 1 went from 100 to 300 Hz, a ratio of 3, so band 0 goes from 50 to 150 and
    // band 2 from 400 to 1200. Band 4's 8000 would become 24000 and is clamped to 20000, and band
    // 3 is unselected. Q follows the ratio even with proportional off: in the second row, 10
    // doubled to 20 is clamped to 15. Offset gains add the dB change instead: -5 plus 2 is -3.
    const auto targets =
        lasso.spread (c.kind, c.edited, c.value, c.selected, c.proportional, c.maximumDB);
    for (size_t b = 0; b < qvp::kBandNum; ++b)
    {
        if (c.expected[b] == kNone)
        {
            EXPECT_FALSE (targets[b].has_value()) << c.what << ", band " << b;
            continue;
        }
        ASSERT_TRUE (targets[b].has_value()) << c.what << ", band " << b;
        EXPECT_NEAR (*targets[b], c.expected[b], 0.06f) << c.what << ", band " << b;
    }
}

// Runs the test body once for each row of kSpreadCases.
INSTANTIATE_TEST_SUITE_P (Table, LassoSpreadCases, ::testing::ValuesIn (kSpreadCases));

TEST (LassoSpread, KindsKeepTheirOwnSnapshotsAndHearingReturnsTheValueBefore)
{
    LassoSpread lasso;
    // The same band under two kinds holds two separate snapshots.
    lasso.setSnapshot (LassoSpread::gain, 0, 3.0f);
    lasso.setSnapshot (LassoSpread::targetGain, 0, -3.0f);
    EXPECT_EQ (lasso.getSnapshot (LassoSpread::gain, 0), 3.0f);
    EXPECT_EQ (lasso.getSnapshot (LassoSpread::targetGain, 0), -3.0f);

    // hear hands back what was last heard for that kind and band, 0 before anything, and keeps the
    // new value for next time.
    EXPECT_EQ (lasso.hear (LassoSpread::q, 5, 2.0f), 0.0f);
    EXPECT_EQ (lasso.hear (LassoSpread::q, 5, 4.0f), 2.0f);
    EXPECT_EQ (lasso.hear (LassoSpread::freq, 5, 1.0f), 0.0f) << "each kind hears apart";
}

TEST (LassoSpread, SnapshotIsOutOfDateOnceTheTreesWereReplacedSince)
{
    LassoSpread lasso;
    // beginSnapshot records a generation. isSnapshotOlderThan is true only for a later generation,
    // so the snapshot goes stale once a newer one is asked about.
    lasso.beginSnapshot (3);
    EXPECT_FALSE (lasso.isSnapshotOlderThan (3));
    EXPECT_TRUE (lasso.isSnapshotOlderThan (4));
    lasso.beginSnapshot (4);
    EXPECT_FALSE (lasso.isSnapshotOlderThan (4));
}

TEST (LassoSpread, NormalisesEachKindByItsOwnRange)
{
    struct Case
    {
        size_t kind;
        float value;
        float expected;
    };
    // Each kind maps to 0..1 over its own range. Gain 0 dB sits midway and 30 dB at the top.
    // Target gain tops out at 15 dB, with -7.5 dB a quarter of the way up. Frequency runs from 10
    // Hz to 20 kHz, and Q and target Q top out at 15 and 25.
    for (const auto& c :
         { Case{ LassoSpread::gain, 0.0f, 0.5f }, Case{ LassoSpread::gain, 30.0f, 1.0f },
           Case{ LassoSpread::targetGain, 15.0f, 1.0f },
           Case{ LassoSpread::targetGain, -7.5f, 0.25f }, Case{ LassoSpread::freq, 10.0f, 0.0f },
           Case{ LassoSpread::freq, 20000.0f, 1.0f }, Case{ LassoSpread::q, 15.0f, 1.0f },
           Case{ LassoSpread::targetQ, 25.0f, 1.0f } })
        EXPECT_NEAR (LassoSpread::toNormalised (c.kind, c.value), c.expected, 1e-6f)
            << "kind " << c.kind << ", value " << c.value;
}
} // namespace
