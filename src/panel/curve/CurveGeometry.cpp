#include "panel/curve/CurveGeometry.h"

#include <cmath>

namespace qvpanel
{
float curveY (double valueDB, const CurveArea& area, double maxDB) noexcept
{
    const auto y = float (dbToY (valueDB, double (area.y), double (area.height), maxDB));
    return std::isfinite (y) ? y : kOffScreen;
}

void addThinnedCurve (juce::Path& path, const double* L, const CurveArea& area, double maxDB)
{
    constexpr size_t last = kGridSize - 1;
    auto point = [&] (size_t i)
    {
        return juce::Point<float> (float (gridPointX (i, double (area.x), double (area.width))),
                                   curveY (L[i], area, maxDB));
    };
    // The dB step of one pixel.
    const double step = 2.0 * maxDB / double (area.height);

    auto anchor = point (0);
    auto pending = anchor;
    double reference = L[0];
    path.startNewSubPath (anchor);

    // Emits the pending point unless it lies within 0.01 pixel of the blend of anchor and
    // candidate. The weight t goes with the anchor: right after an emission the anchor is the
    // pending point (t = 0), which is then emitted as soon as a candidate lies more than 0.01 pixel
    // above or below it.
    auto consider = [&] (juce::Point<float> candidate)
    {
        const float t = (pending.x - anchor.x) / (candidate.x - anchor.x);
        const float blend = t * anchor.y + (1.0f - t) * candidate.y;
        if (std::abs (blend - pending.y) > 0.01f)
        {
            path.lineTo (pending);
            anchor = candidate;
        }
    };

    for (size_t i = 1; i < last; ++i)
    {
        // Candidates: where the curve has moved by a pixel since the last candidate, and where it
        // turns (equal neighbours count, so a flat stretch is all candidates).
        const bool moved = std::abs (reference - L[i]) >= step;
        const bool peak = L[i] >= L[i - 1] && L[i] >= L[i + 1];
        const bool dip = L[i - 1] >= L[i] && L[i + 1] >= L[i];
        if (!(moved || peak || dip))
            continue;
        const auto candidate = point (i);
        consider (candidate);
        pending = candidate;
        reference = L[i];
    }
    const auto end = point (last);
    consider (end);
    path.lineTo (end);
}
} // namespace qvpanel
