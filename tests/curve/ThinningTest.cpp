// Thinning of a curve to the points that move it: a constant curve keeps its two ends, and over a
// table of response curves and areas the thinned path stays within about a pixel of the path
// through all 800 points.
#include "dsp/response/IdealFilter.h"
#include "panel/curve/CurveGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using qvpanel::CurveArea;

// Gathers the end point of each path element, one point per element. Only move and line elements
// are accepted, so a thinned curve made of anything other than straight segments fails here.
std::vector<juce::Point<float>> vertices (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    juce::Path::Iterator it (path);
    while (it.next())
    {
        EXPECT_TRUE (it.elementType == juce::Path::Iterator::startNewSubPath
                     || it.elementType == juce::Path::Iterator::lineTo);
        points.emplace_back (it.x1, it.y1);
    }
    return points;
}

/** The height of the polyline at x (its vertices sorted by x). */
float heightAt (const std::vector<juce::Point<float>>& line, float x)
{
    // Finds the first vertex at or right of x and interpolates linearly from the one before it.
    // Where two vertices share an x, it returns the right one's y; past the last vertex it returns
    // that vertex's y. Example: (0, 10) to (10, 20) at x = 5 gives 15.
    for (size_t k = 1; k < line.size(); ++k)
        if (x <= line[k].x)
        {
            const auto a = line[k - 1], b = line[k];
            return b.x == a.x ? b.y : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        }
    return line.back().y;
}

TEST (Thinning, AConstantCurveKeepsItsTwoEnds)
{
    const std::vector<double> flat (kGridSize, 4.0);
    const CurveArea area{ 10.0f, 20.0f, 980.0f, 600.0f };
    juce::Path path;
    qvpanel::addThinnedCurve (path, flat.data(), area, 12.0);
    const auto points = vertices (path);
    // A flat curve must thin to exactly its two end points; any interior point kept would fail
    // this count.
    ASSERT_EQ (points.size(), 2u);
    EXPECT_FLOAT_EQ (points[0].x, 10.0f);
    EXPECT_FLOAT_EQ (points[1].x, 990.0f);
    EXPECT_FLOAT_EQ (points[0].y, 220.0f); // +4 dB of 12 in 600 pixels: 100 above the centre
    EXPECT_FLOAT_EQ (points[1].y, 220.0f);
}

TEST (Thinning, NonFiniteLevelsAreDrawnFarBelow)
{
    std::vector<double> levels (kGridSize, 0.0);
    levels[300] = -std::numeric_limits<double>::infinity();
    juce::Path path;
    // Area width 799 over the grid, and the check below expects grid point 300 at exactly x = 300.
    qvpanel::addThinnedCurve (path, levels.data(), { 0.0f, 0.0f, 799.0f, 100.0f }, 6.0);
    bool found = false;
    // Passes only if a vertex at that point's x sits at kOffScreen, so the infinite level is kept
    // as a point rather than dropped or propagated.
    for (const auto& p : vertices (path))
        found = found || (p.x == 300.0f && p.y == qvpanel::kOffScreen);
    EXPECT_TRUE (found);
}

// type is the raw number handed to setFilterType; name labels the case in output and in the
// generated test name.
struct ThinCase
{
    const char* name;
    int type;
    size_t order;
    double freq, gainDB, q;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo (const ThinCase& c, std::ostream* os)
{
    *os << c.name;
}

class ThinnedPath : public testing::TestWithParam<ThinCase>
{
};

// Each case is checked in three spans. The thinned polyline is read at every grid x and compared
// with the unthinned curve's y. Points more than 50 px outside the area are ignored. The result
// must stay within 1.25 px, and the polyline must still reach both area edges.
TEST_P (ThinnedPath, StaysWithinAPixelOfTheFullOne)
{
    const auto& c = GetParam();
    IdealFilter filter;
    filter.setFilterType (c.type);
    filter.setOrder (c.order);
    filter.setFreq (c.freq);
    filter.setGain (c.gainDB);
    filter.setQ (c.q);
    filter.updateResponse();

    struct Span
    {
        CurveArea area;
        double maxDB;
    };
    // The spans differ in dB range, pixel size and offset: a doubled area with a wider range, and
    // a small area that does not start at x 0.
    for (const auto& s : { Span{ { 0.0f, 14.0f, 1000.0f, 572.0f }, 12.0 },
                           Span{ { 0.0f, 28.0f, 2000.0f, 1144.0f }, 30.0 },
                           Span{ { 5.0f, 10.0f, 500.0f, 200.0f }, 6.0 } })
    {
        juce::Path thinned;
        qvpanel::addThinnedCurve (thinned, filter.dBs.data(), s.area, s.maxDB);
        const auto line = vertices (thinned);

        float worst = 0.0f;
        for (size_t i = 0; i < kGridSize; ++i)
        {
            const auto x = float (gridPointX (i, double (s.area.x), double (s.area.width)));
            const float full = qvpanel::curveY (filter.dBs[i], s.area, s.maxDB);
            // Only what lies in (or near) the area can be seen.
            if (full < s.area.y - 50.0f || full > s.area.y + s.area.height + 50.0f)
                continue;
            worst = std::max (worst, std::abs (heightAt (line, x) - full));
        }
        EXPECT_LE (worst, 1.25f) << "span " << s.maxDB << " dB in " << s.area.height << " px";
        EXPECT_FLOAT_EQ (line.front().x, s.area.x);
        EXPECT_FLOAT_EQ (line.back().x, s.area.x + s.area.width);
    }
}

// The lambda turns each case's name into its test name, so names must be unique and valid
// identifiers.
INSTANTIATE_TEST_SUITE_P (Curves, ThinnedPath,
                          testing::Values (ThinCase{ "widePeak", 0, 2, 1000.0, 12.0, 0.3 },
                                           ThinCase{ "narrowPeak", 0, 2, 3000.0, 24.0, 12.0 },
                                           ThinCase{ "deepCut", 0, 2, 80.0, -30.0, 8.0 },
                                           ThinCase{ "bandShelf16", 0, 16, 500.0, -9.0, 1.0 },
                                           ThinCase{ "lowShelf", 1, 8, 200.0, 15.0, 2.0 },
                                           ThinCase{ "highShelf", 2, 4, 8000.0, -6.0, 0.707 },
                                           ThinCase{ "lowPass16", 3, 16, 1000.0, 0.0, 5.0 },
                                           ThinCase{ "highPass2", 4, 2, 40.0, 0.0, 0.707 },
                                           ThinCase{ "notch", 5, 4, 2000.0, 0.0, 2.0 },
                                           ThinCase{ "bandPass", 6, 8, 700.0, 0.0, 1.0 },
                                           ThinCase{ "tilt", 7, 2, 1000.0, 12.0, 0.707 }),
                          [] (const testing::TestParamInfo<ThinCase>& p) { return p.param.name; });
} // namespace
