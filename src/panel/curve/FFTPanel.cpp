#include "panel/curve/FFTPanel.h"

#include <cmath>

namespace qvpanel
{
FFTPanel::FFTPanel (qvdsp::analyzer::PrePostFFTAnalyzer<double>& a, qvgui::UIBase& base)
    : analyzer (a)
    , uiBase (base)
{
    setInterceptsMouseClicks (false, false);
    for (auto& dBs : displayDBs)
        dBs.fill (qvdsp::analyzer::kResetDB);
}

FFTPanel::~FFTPanel()
{
    analyzer.setON (false);
    analyzer.triggerAsyncUpdate();
}

void FFTPanel::visibilityChanged()
{
    const bool visible = isVisible();
    analyzer.setON (visible);
    // Hiding stops the analyzer thread; showing leaves the start to the builder's next pass.
    if (!visible)
        analyzer.triggerAsyncUpdate();
}

void FFTPanel::paint (juce::Graphics& g)
{
    if (!pathLock.tryEnter())
        return;
    if (analyzer.preOn.load() && !preDisplayPath.isEmpty())
    {
        g.setColour (uiBase.getColourByIdx (qvgui::preColour));
        g.fillPath (preDisplayPath);
    }
    if (analyzer.postOn.load() && !postDisplayPath.isEmpty())
    {
        g.setColour (uiBase.getColourByIdx (qvgui::textColour).withAlpha (juce::uint8 (0x80)));
        if (uiBase.getIsRenderingHardware())
            g.strokePath (postDisplayPath, juce::PathStrokeType (outlineThickness.load(),
                                                                 juce::PathStrokeType::curved,
                                                                 juce::PathStrokeType::rounded));
        else
            g.fillPath (postStrokeDisplayPath);
        g.setColour (uiBase.getColourByIdx (qvgui::postColour));
        g.fillPath (postDisplayPath);
    }
    if (analyzer.sideOn.load() && !sideDisplayPath.isEmpty())
    {
        g.setColour (juce::Colour (0x66E18040u));
        g.fillPath (sideDisplayPath);
    }
    pathLock.exit();
}

void FFTPanel::resized()
{
    const auto w = float (getWidth()), h = float (getHeight());
    const float fontSize = uiBase.getFontSize();
    closingPoint1.store (1.1f * w, 1.1f * h);
    closingPoint2.store (0.0f, 1.1f * h);
    spectrumArea.store ({ 0.0f, fontSize, w, std::max (0.0f, h - 2.0f * fontSize) });
    outlineThickness.exchange (0.1f * fontSize);
}

void FFTPanel::buildPath (juce::Path& path,
                          const std::array<float, qvdsp::analyzer::kPointNum>& dBs, CurveArea area,
                          float floorDB) const
{
    constexpr size_t last = qvdsp::analyzer::kPointNum - 1;
    const auto point = [&] (size_t j)
    {
        const float x = area.x + area.width * float (j) / float (last);
        const float y = area.y + area.height * dBs[j] / floorDB;
        return juce::Point<float> (x, std::isfinite (y) ? y : kOffScreen);
    };
    // Start below the layer: the spectrum's area ends a font size above the layer's bottom.
    path.startNewSubPath (area.x, std::max (area.y + area.height + 10.0f, closingPoint2.y.load()));
    for (size_t j = 0; j <= 40; ++j)
        path.lineTo (point (j));
    for (size_t j = 41; j + 2 <= last; j += 3)
        path.cubicTo (point (j), point (j + 1), point (j + 2));
    path.lineTo (closingPoint1.x.load(), closingPoint1.y.load());
    path.lineTo (closingPoint2.x.load(), closingPoint2.y.load());
    path.closeSubPath();
}

void FFTPanel::buildSpectrum (bool hardware, float pixelScale)
{
    auto& core = analyzer.core;
    const std::array<bool, 3> on{ core.isInputOn[0].load(), core.isInputOn[1].load(),
                                  core.isInputOn[2].load() };
    if (!on[0] && !on[1] && !on[2])
        return;

    if (!analyzer.isFrameReady.load())
    {
        analyzer.triggerAsyncUpdate();
        return;
    }

    // The work paths hold the display paths of the pass before last: clearing keeps their
    // storage, and the hand-over swaps instead of copying, so a pass allocates nothing once the
    // paths have grown to size.
    preWorkPath.clear();
    postWorkPath.clear();
    sideWorkPath.clear();
    const auto area = spectrumArea.load();
    const float floorDB = minimumDB.load();
    std::array<juce::Path*, 3> paths{ &preWorkPath, &postWorkPath, &sideWorkPath };
    for (size_t i = 0; i < 3; ++i)
        if (on[i])
        {
            if (core.consumeOutput (i))
                displayDBs[i] = core.consumerDBs[i];
            buildPath (*paths[i], displayDBs[i], area, floorDB);
        }
    analyzer.isFrameReady.exchange (false);
    analyzer.triggerAsyncUpdate();

    if (!hardware)
    {
        postStrokeWorkPath.clear();
        juce::PathStrokeType (outlineThickness.load(), juce::PathStrokeType::curved,
                              juce::PathStrokeType::rounded)
            .createStrokedPath (postStrokeWorkPath, postWorkPath, {}, pixelScale);
    }
    const juce::SpinLock::ScopedLockType guard (pathLock);
    preDisplayPath.swapWithPath (preWorkPath);
    postDisplayPath.swapWithPath (postWorkPath);
    if (!hardware)
        postStrokeDisplayPath.swapWithPath (postStrokeWorkPath);
    if (on[2])
        sideDisplayPath.swapWithPath (sideWorkPath);
}
} // namespace qvpanel
