// Geometry of the response curves: a curve area that other threads may move, and the thinned path
// of 800 grid levels, keeping only the points that move the curve by about a pixel. Pure
// functions; the curve builder thread calls them.
#pragma once

#include "dsp/response/FrequencyGrid.h"

#include <juce_graphics/juce_graphics.h>

#include <atomic>

namespace qvpanel
{
/** A rectangle in pixels. */
struct CurveArea
{
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

/** A curve area written by the message thread (layout) and read by the builder, each field by
    exchange. */
struct AtomicCurveArea
{
    std::atomic<float> x{ 0.0f }, y{ 0.0f }, width{ 0.0f }, height{ 0.0f };

    void store (CurveArea a) noexcept
    {
        x.exchange (a.x);
        y.exchange (a.y);
        width.exchange (a.width);
        height.exchange (a.height);
    }

    CurveArea load() const noexcept { return { x.load(), y.load(), width.load(), height.load() }; }
};

/** A point written by the builder and read by the message thread. */
struct AtomicPoint
{
    std::atomic<float> x{ 0.0f }, y{ 0.0f };

    void store (float newX, float newY) noexcept
    {
        x.exchange (newX);
        y.exchange (newY);
    }
};

/** Any screen coordinate that is not finite is drawn here instead, far below every layer. */
inline constexpr float kOffScreen = 100000.0f;

/** The vertical position of valueDB in area, with kOffScreen for a non-finite result. */
float curveY (double valueDB, const CurveArea& area, double maxDB) noexcept;

/** Appends to path (as a new sub-path) the curve through the grid levels dBs[0 ... 799] mapped
    into area with the span maxDB, thinned: a point is kept where the curve turns or moves by a
    pixel or more and where leaving it out would bend the drawn line by more than 0.01 pixel. A
    constant curve gives its two ends. */
void addThinnedCurve (juce::Path& path, const double* dBs, const CurveArea& area, double maxDB);
} // namespace qvpanel
