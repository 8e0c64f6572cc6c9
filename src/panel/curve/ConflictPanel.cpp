#include "panel/curve/ConflictPanel.h"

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
    g.fillRect (getLocalBounds());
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

    conflictGradient = juce::ColourGradient (red, conflictAnalyzer.gradientX1.load(), 0.0f, red,
                                             conflictAnalyzer.gradientX2.load(), 0.0f, false);
    conflictGradient.clearColours();
    conflictGradient.addColour (0.0, colourOf (strengths[0]));
    conflictGradient.addColour (1.0, colourOf (strengths[n - 1]));
    for (size_t i = 1; i + 1 < n; ++i)
        // A segment needs its own stop when it or a neighbour is in conflict; otherwise a conflict
        // confined to one segment would fall between two transparent stops and never show.
        if (strengths[i] > 0.0f || strengths[i - 1] > 0.0f || strengths[i + 1] > 0.0f)
            conflictGradient.addColour ((double (i) + 0.5) / double (n), colourOf (strengths[i]));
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
