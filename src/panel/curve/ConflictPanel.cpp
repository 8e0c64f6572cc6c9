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
    conflictAnalyzer.stopThread (-1);
}

void ConflictPanel::paint (juce::Graphics& g)
{
    // A gradient without stops would be read past its end when filled.
    if (conflictGradient.getNumColours() < 2)
        return;
    g.setGradientFill (conflictGradient);
    const double x1 = conflictGradient.point1.x, x2 = conflictGradient.point2.x;
    const int height = getHeight();
    for (size_t s = 0; s < shadedSpanNum; ++s)
    {
        // Whole pixels around each stretch, so that its edge pixels blend as a full fill would
        // (and whole-pixel rectangles take the renderer's fast path).
        const auto left = int (std::floor (x1 + (x2 - x1) * shadedSpans[s].getStart()));
        const auto right = int (std::ceil (x1 + (x2 - x1) * shadedSpans[s].getEnd()));
        g.fillRect (juce::Rectangle<int>::leftTopRightBottom (left, 0, right, height));
    }
}

void ConflictPanel::resized()
{
    conflictAnalyzer.setLeftRight (0.0f, float (getBounds().getRight()));
}

void ConflictPanel::setGradient (const std::array<float, Analyzer::kConflictNum>& strengths)
{
    constexpr size_t n = Analyzer::kConflictNum;
    const auto red = juce::Colour (conflictAnalyzer.gradientColour);
    const auto colourOf = [&] (float x)
    {
        const int alpha =
            std::min (255, juce::roundToInt (float (red.getAlpha()) * std::max (0.0f, x)));
        return red.withAlpha (juce::uint8 (alpha));
    };

    // A segment needs its own stop when it or a neighbour is in conflict; otherwise a conflict
    // confined to one segment would fall between two transparent stops and never show.
    std::array<bool, n> inner{};
    for (size_t i = 1; i + 1 < n; ++i)
        inner[i] = strengths[i] > 0.0f || strengths[i - 1] > 0.0f || strengths[i + 1] > 0.0f;

    const float x1 = conflictAnalyzer.gradientX1.load(), x2 = conflictAnalyzer.gradientX2.load();
    if (conflictGradient.getNumColours() >= 2 && inner == innerStops
        && conflictGradient.point1.x == x1 && conflictGradient.point2.x == x2)
    {
        // The same stops as last time, new strengths: recoloured in place, without allocating.
        int k = 0;
        conflictGradient.setColour (k++, colourOf (strengths[0]));
        for (size_t i = 1; i + 1 < n; ++i)
            if (inner[i])
                conflictGradient.setColour (k++, colourOf (strengths[i]));
        conflictGradient.setColour (k, colourOf (strengths[n - 1]));
    }
    else
    {
        conflictGradient = juce::ColourGradient (red, x1, 0.0f, red, x2, 0.0f, false);
        conflictGradient.clearColours();
        conflictGradient.addColour (0.0, colourOf (strengths[0]));
        conflictGradient.addColour (1.0, colourOf (strengths[n - 1]));
        for (size_t i = 1; i + 1 < n; ++i)
            if (inner[i])
                conflictGradient.addColour ((double (i) + 0.5) / double (n),
                                            colourOf (strengths[i]));
        innerStops = inner;
    }

    // Between two transparent stops the gradient is transparent; beyond the end stops it keeps
    // their colours.
    shadedSpanNum = 0;
    const auto add = [this] (double from, double to)
    {
        if (shadedSpanNum > 0 && shadedSpans[shadedSpanNum - 1].getEnd() >= from)
            shadedSpans[shadedSpanNum - 1] = shadedSpans[shadedSpanNum - 1].withEnd (to);
        else
            shadedSpans[shadedSpanNum++] = { from, to };
    };
    const int stops = conflictGradient.getNumColours();
    if (conflictGradient.getColour (0).getAlpha() > 0)
        add (-1.0, conflictGradient.getColourPosition (0));
    for (int k = 0; k + 1 < stops; ++k)
        if (conflictGradient.getColour (k).getAlpha() > 0
            || conflictGradient.getColour (k + 1).getAlpha() > 0)
            add (conflictGradient.getColourPosition (k),
                 conflictGradient.getColourPosition (k + 1));
    if (conflictGradient.getColour (stops - 1).getAlpha() > 0)
        add (conflictGradient.getColourPosition (stops - 1), 2.0);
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
            conflictAnalyzer.isConflictReady.exchange (false);
        }
        conflictAnalyzer.triggerAsyncUpdate();
    }
    const bool show = on && conflictGradient.getNumColours() >= 2;
    if (isVisible() != show)
        setVisible (show);
}
} // namespace qvpanel
