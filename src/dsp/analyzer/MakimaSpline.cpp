#include "dsp/analyzer/MakimaSpline.h"

#include <algorithm>
#include <cmath>

namespace qvdsp::analyzer
{
MakimaSpline::MakimaSpline (const float* xsIn, const float* ysIn, std::size_t numIn)
    : xs (xsIn)
    , ys (ysIn)
    , num (numIn)
    , tangents (numIn)
    , slopes (numIn > 0 ? numIn - 1 : 0)
{
}

void MakimaSpline::prepare()
{
    if (num < 4)
        return;

    for (std::size_t i = 0; i + 1 < num; ++i)
        slopes[i] = (ys[i + 1] - ys[i]) / (xs[i + 1] - xs[i]);

    tangents[0] = startTangent;
    tangents[num - 1] = endTangent;

    // Slope i runs from node i to node i + 1; the slopes one step beyond either end are
    // extrapolated linearly.
    const auto slopeAt = [this] (std::ptrdiff_t i) -> float
    {
        const auto last = static_cast<std::ptrdiff_t> (num) - 2;
        if (i < 0)
            return 2.0f * slopes[0] - slopes[1];
        if (i > last)
            return 2.0f * slopes[num - 2] - slopes[num - 3];
        return slopes[static_cast<std::size_t> (i)];
    };

    for (std::size_t node = 1; node + 1 < num; ++node)
    {
        const auto i = static_cast<std::ptrdiff_t> (node);
        const float sNext = slopeAt (i + 1), sHere = slopeAt (i);
        const float sPrev = slopeAt (i - 1), sPrev2 = slopeAt (i - 2);
        const float wA = std::abs (sNext - sHere) + 0.5f * std::abs (sNext + sHere);
        const float wB = std::abs (sPrev - sPrev2) + 0.5f * std::abs (sPrev + sPrev2);
        const float wSum = wA + wB;
        if (wSum > 0.0f)
        {
            const float a = wA / wSum;
            tangents[node] = sHere * (1.0f - a) + a * sPrev;
        }
        else
        {
            tangents[node] = 0.0f;
        }
    }
}

void MakimaSpline::eval (const float* queryXs, float* out, std::size_t queryNum) const
{
    if (queryNum == 0 || num < 2)
        return;

    std::size_t left = 0;
    while (left < queryNum && xs[0] >= queryXs[left])
    {
        out[left] = ys[0];
        ++left;
    }

    std::size_t right = queryNum; // one past the last point left for interpolation
    while (right > left && queryXs[right - 1] >= xs[num - 1])
    {
        out[right - 1] = ys[num - 1];
        --right;
    }

    std::size_t a = 0;
    for (std::size_t j = left; j < right; ++j)
    {
        const float q = queryXs[j];
        while (a + 2 < num && q >= xs[a + 1])
            ++a;

        const float h = xs[a + 1] - xs[a];
        const float t = (q - xs[a]) / h;
        const float u = 1.0f - t;
        const float value = (2.0f * t + 1.0f) * u * u * ys[a] + t * u * u * h * tangents[a]
                            + t * t * (3.0f - 2.0f * t) * ys[a + 1]
                            + t * t * (t - 1.0f) * h * tangents[a + 1];
        // Beside a peak node the tangent is not flat, and the cubic would rise above it (by
        // dB in a spectrum whose groups widen there): the curve stays between its two nodes.
        out[j] = std::clamp (value, std::min (ys[a], ys[a + 1]), std::max (ys[a], ys[a + 1]));
    }
}
} // namespace qvdsp::analyzer
