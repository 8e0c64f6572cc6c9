#include "dsp/link/LinkCurveDesigner.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
float readCoordinate (const juce::ValueTree& node, const juce::Identifier& name)
{
    return static_cast<float> (static_cast<double> (node.getProperty (name)));
}

// Limits to 0 ... 1; NaN gives 0.
float unitClamp (float v) noexcept
{
    return v > 0.0f ? std::min (v, 1.0f) : 0.0f;
}

// True when two levels are the same for the curve's purpose: within float resolution.
bool isFlat (float a, float b) noexcept
{
    const float lo = std::min (a, b);
    const float hi = std::max (a, b);
    if (!std::isfinite (lo) || !std::isfinite (hi))
        return a == b;
    const float d = std::abs (hi - lo);
    return d <= FLT_MIN || d <= FLT_EPSILON * std::max (std::abs (hi), std::abs (lo));
}
} // namespace

void LinkCurveDesigner::loadLinkCurve (const juce::String& xmlText)
{
    loadLinkCurve (juce::ValueTree::fromXml (xmlText));
}

void LinkCurveDesigner::loadLinkCurve (const juce::ValueTree& curve)
{
    static const juce::Identifier xyID ("XY"), vID ("V"), xID ("x"), yID ("y");

    const auto xy = curve.getChildWithName (xyID);
    const auto vs = curve.getChildWithName (vID);

    const int count = std::min (xy.getNumChildren(), kMaxPoints);
    pointCount = static_cast<std::uint8_t> (count);

    for (int i = 0; i < count; ++i)
    {
        const auto node = xy.getChild (i);
        points[static_cast<size_t> (i)] = { readCoordinate (node, xID),
                                            readCoordinate (node, yID) };
    }

    const int handleCount = std::min (vs.getNumChildren(), count);
    for (int j = 0; j < handleCount; ++j)
    {
        const auto node = vs.getChild (j);
        handles[static_cast<size_t> (j)] = { readCoordinate (node, xID),
                                             readCoordinate (node, yID) };
    }

    // A segment without a handle is drawn straight: its handle sits half-way between its ends.
    for (int j = handleCount; j < count; ++j)
    {
        const auto& a = points[static_cast<size_t> (j)];
        const auto& b = points[static_cast<size_t> ((j + 1) % count)];
        handles[static_cast<size_t> (j)] = { 0.5f * (a.x + b.x), 0.5f * (a.y + b.y) };
    }

    work.fill (0.0f);

    for (int i = 0; i < count; ++i)
    {
        designSegment (i, (i + 1) % count);

        // Fold what ran past the last entry back to the start. The upper half is emptied so
        // that a later segment's fold does not add it a second time.
        for (size_t k = 0; k < static_cast<size_t> (kTableSize); ++k)
        {
            work[k] += work[k + kTableSize];
            work[k + kTableSize] = 0.0f;
        }
    }

    for (auto& w : work)
        w = unitClamp (w);

    std::copy_n (work.begin(), kTableSize, table.begin());
}

void LinkCurveDesigner::designSegment (int index, int next)
{
    const auto& p0 = points[static_cast<size_t> (index)];
    const auto& p1 = points[static_cast<size_t> (next)];
    const float y0 = p0.y;
    const float y1 = p1.y;
    const float h = handles[static_cast<size_t> (index)].y;

    int s = static_cast<int> (1024.0f * unitClamp (p0.x));
    int e = static_cast<int> (1024.0f * unitClamp (p1.x));

    if (e >= s)
    {
        if (e == s && next == 0)
            e += kTableSize;
    }
    else if (s < kTableSize)
    {
        e += kTableSize;
    }
    else
    {
        s -= kTableSize;
        if (s == e)
            return;
    }

    const float lo = std::min (y0, y1);
    const float hi = std::max (y0, y1);

    // The handle's height within the segment's span sets the bow: v = 0 is a straight line,
    // v towards -0.99 bends the curve hard towards one corner; f picks the corner.
    float v = 0.0f;
    float y = 0.0f;
    bool f = false;
    if (!isFlat (y0, y1))
    {
        const float u = (h - lo) / (hi - lo);
        f = u >= 0.5f;
        v = f ? -1.98f * (u - 0.5f) : 1.98f * u - 0.99f;
        const float x = 1.0f / (hi - lo);
        y = (x - 1.0f) * v + x;
    }

    auto at = [this] (int i) -> float& { return work[static_cast<size_t> (i)]; };

    if (e == s)
    {
        if (s <= kTableSize - 2)
        {
            at (s) = 1.0f - lo;
            at (s + 1) = 1.0f - hi;
        }
        return;
    }

    if (v + y == 0.0f)
    {
        for (int k = s; k < e; ++k)
            at (k) = 1.0f - lo;
        return;
    }

    // R(t) runs from 1 at t = 0 to 1 - (hi - lo) at t = 1, bowed by v.
    const int n = e - s;
    const bool forward = (y0 > y1) == f;
    int c = e != kTableSize ? 1 : 0;
    for (int k = 0; k < n; ++k)
    {
        if (s + k == kTableSize - 1)
            ++c;
        const float t = static_cast<float> (k + c) / static_cast<float> (n);
        const float r = (y - t) / (v * t + y);
        at (forward ? s + k : e - 1 - k) = f ? 2.0f - hi - r : r - lo;
    }
}
