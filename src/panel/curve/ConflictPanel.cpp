/*
 * Turns the conflict analyzer's per-segment strengths into a red horizontal gradient and shares it
 * with other threads. The constructor resets the analyzer and starts its thread.
 * updateFromAnalyzer takes ready strengths, rebuilds or recolours the gradient through
 * setGradient, and shows the panel only while the analyzer is on. setGradient also works out the x
 * spans where the gradient is not transparent, so ConflictShading::paint fills only those. Each
 * change is copied under a spin lock with a version bump, and copyShading hands out a copy only
 * when the version has moved.
 */
#include "panel/curve/ConflictPanel.h"

#include <cmath>

namespace qvpanel
{
using Analyzer = qvdsp::analyzer::ConflictAnalyzer<double>;

ConflictPanel::ConflictPanel (Analyzer& analyzer, qvgui::UIBase& base)
    : conflictAnalyzer (analyzer)
    , uiBase (base)
{
    // The thread starts from cleared spectra and levels.
    for (auto& r : conflictAnalyzer.core.toReset)
        r.exchange (true);
    conflictAnalyzer.toResetConflict.exchange (true);
    conflictAnalyzer.startThread (juce::Thread::Priority::low);
    setInterceptsMouseClicks (false, false);
}

ConflictPanel::~ConflictPanel()
{
    conflictAnalyzer.cancelPendingUpdate();
    // A timeout of -1 waits for the thread to finish, however long that takes.
    conflictAnalyzer.stopThread (-1);
}

void ConflictShading::paint (juce::Graphics& g, int height) const
{
    // A gradient without stops would be read past its end when filled.
    if (gradient.getNumColours() < 2)
        return;
    g.setGradientFill (gradient);
    const double x1 = gradient.point1.x, x2 = gradient.point2.x;
    for (size_t s = 0; s < spanNum; ++s)
    {
        // Whole pixels around each stretch, so that its edge pixels blend as a full fill would
        // (and whole-pixel rectangles take the renderer's fast path).
        const auto left = int (std::floor (x1 + (x2 - x1) * spans[s].getStart()));
        const auto right = int (std::ceil (x1 + (x2 - x1) * spans[s].getEnd()));
        g.fillRect (juce::Rectangle<int>::leftTopRightBottom (left, 0, right, height));
    }
}

void ConflictShading::copyFrom (const ConflictShading& other)
{
    const int stops = other.gradient.getNumColours();
    // Same stop count, positions, ends and visibility: the existing stops are recoloured instead
    // of replacing the whole gradient.
    bool sameStops = stops >= 2 && gradient.getNumColours() == stops
                     && gradient.point1 == other.gradient.point1
                     && gradient.point2 == other.gradient.point2 && shown == other.shown;
    for (int k = 0; sameStops && k < stops; ++k)
        sameStops = gradient.getColourPosition (k) == other.gradient.getColourPosition (k);
    if (sameStops)
    {
        for (int k = 0; k < stops; ++k)
            gradient.setColour (k, other.gradient.getColour (k));
    }
    else
        gradient = other.gradient;
    spans = other.spans;
    spanNum = other.spanNum;
    shown = other.shown;
}

void ConflictPanel::paint (juce::Graphics& g)
{
    // When shadingComposited is set, this panel paints nothing itself.
    if (!shadingComposited)
        shading.paint (g, getHeight());
}

void ConflictPanel::publishShading()
{
    // Records visibility with the shading, so a reader of the shared copy knows whether to draw
    // it.
    shading.shown = isVisible();
    const juce::SpinLock::ScopedLockType holding (sharedLock);
    sharedShading.copyFrom (shading);
    // Bumped inside the lock, so the version a reader loads under the same lock matches the data
    // it copied.
    sharedVersion.fetch_add (1);
}

bool ConflictPanel::copyShading (ConflictShading& out, int& version)
{
    // Unlocked pre-check: a stale read only returns false, and the next call picks up the change.
    if (sharedVersion.load() == version)
        return false;
    const juce::SpinLock::ScopedLockType holding (sharedLock);
    out.copyFrom (sharedShading);
    version = sharedVersion.load();
    return true;
}

void ConflictPanel::resized()
{
    // The right edge is taken in the parent's coordinates.
    conflictAnalyzer.setLeftRight (0.0f, float (getBounds().getRight()));
}

void ConflictPanel::setGradient (const std::array<float, Analyzer::kConflictNum>& strengths)
{
    constexpr size_t n = Analyzer::kConflictNum;
    const auto red = juce::Colour (conflictAnalyzer.gradientColour);
    const auto colourOf = [&] (float x)
    {
        // For example, with red at alpha 200, a strength of 0.5 gives 100; negative strengths give
        // 0 and large ones cap at 255.
        const int alpha =
            std::min (255, juce::roundToInt (float (red.getAlpha()) * std::max (0.0f, x)));
        return red.withAlpha (juce::uint8 (alpha));
    };

    // A segment needs its own stop when it or a neighbour is in conflict; otherwise a conflict
    // confined to one segment would fall between two transparent stops and never show.
    std::array<bool, n> inner{};
    // The first and last segments always have stops at positions 0 and 1, so only the interior
    // ones are decided here.
    for (size_t i = 1; i + 1 < n; ++i)
        inner[i] = strengths[i] > 0.0f || strengths[i - 1] > 0.0f || strengths[i + 1] > 0.0f;

    const float x1 = conflictAnalyzer.gradientX1.load(), x2 = conflictAnalyzer.gradientX2.load();
    if (shading.gradient.getNumColours() >= 2 && inner == innerStops
        && shading.gradient.point1.x == x1 && shading.gradient.point2.x == x2)
    {
        // The same stops as last time, new strengths: recoloured in place, without allocating.
        int k = 0;
        shading.gradient.setColour (k++, colourOf (strengths[0]));
        for (size_t i = 1; i + 1 < n; ++i)
            if (inner[i])
                shading.gradient.setColour (k++, colourOf (strengths[i]));
        shading.gradient.setColour (k, colourOf (strengths[n - 1]));
    }
    else
    {
        shading.gradient = juce::ColourGradient (red, x1, 0.0f, red, x2, 0.0f, false);
        shading.gradient.clearColours();
        shading.gradient.addColour (0.0, colourOf (strengths[0]));
        shading.gradient.addColour (1.0, colourOf (strengths[n - 1]));
        for (size_t i = 1; i + 1 < n; ++i)
            if (inner[i])
                shading.gradient.addColour ((double (i) + 0.5) / double (n),
                                            colourOf (strengths[i]));
        innerStops = inner;
    }

    // Between two transparent stops the gradient is transparent; beyond the end stops it keeps
    // their colours.
    shading.spanNum = 0;
    // Stops come in increasing position, so a new stretch that starts at or before the last one's
    // end is merged into it.
    const auto add = [this] (double from, double to)
    {
        if (shading.spanNum > 0 && shading.spans[shading.spanNum - 1].getEnd() >= from)
            shading.spans[shading.spanNum - 1] = shading.spans[shading.spanNum - 1].withEnd (to);
        else
            shading.spans[shading.spanNum++] = { from, to };
    };
    const int stops = shading.gradient.getNumColours();
    // From -1.0 and to 2.0 reach past the gradient's ends, where the end colours continue.
    if (shading.gradient.getColour (0).getAlpha() > 0)
        add (-1.0, shading.gradient.getColourPosition (0));
    // For example, stop alphas 0, 0, 50, 0 at positions 0, 0.3, 0.5 and 1 give 0.3 to 0.5 and 0.5
    // to 1, merged into one span from 0.3 to 1.
    for (int k = 0; k + 1 < stops; ++k)
        if (shading.gradient.getColour (k).getAlpha() > 0
            || shading.gradient.getColour (k + 1).getAlpha() > 0)
            add (shading.gradient.getColourPosition (k),
                 shading.gradient.getColourPosition (k + 1));
    if (shading.gradient.getColour (stops - 1).getAlpha() > 0)
        add (shading.gradient.getColourPosition (stops - 1), 2.0);
    publishShading();
}

void ConflictPanel::updateFromAnalyzer()
{
    const bool on = conflictAnalyzer.isON.load();
    if (on)
    {
        if (conflictAnalyzer.isConflictReady.load())
        {
            std::array<float, Analyzer::kConflictNum> strengths{};
            for (size_t i = 0; i < strengths.size(); ++i)
                strengths[i] = conflictAnalyzer.conflicts[i].load();
            setGradient (strengths);
            // Cleared only after the strengths are read, so the next result the analyzer marks
            // ready is picked up.
            conflictAnalyzer.isConflictReady.exchange (false);
        }
        // (Its update only wakes it: done here, without a message to this thread.)
        conflictAnalyzer.notify();
    }
    // Requires at least two stops, matching the guard in ConflictShading::paint.
    const bool show = on && shading.gradient.getNumColours() >= 2;
    if (isVisible() != show)
    {
        setVisible (show);
        // Published again because the shared copy's shown flag follows the visibility just
        // changed.
        publishShading();
    }
}
} // namespace qvpanel
