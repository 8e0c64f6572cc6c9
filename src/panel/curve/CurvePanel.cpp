#include "panel/curve/CurvePanel.h"

#include "dsp/response/FrequencyGrid.h"
#include "panel/curve/HandleRepaint.h"
#include "params/ParamDefs.h"

#include <algorithm>
#include <cmath>

namespace qvpanel
{
CurvePanel::CurvePanel (PluginProcessor& p, qvgui::UIBase& base)
    : juce::Thread ("curve panel")
    , processorRef (p)
    , refs (p.parameterRefs)
    , uiBase (base)
    , controllerRef (p.controller.view())
    , backgroundPanel (base)
    , fftPanel (controllerRef.prePostAnalyzer(), base)
    , conflictPanel (controllerRef.conflictAnalyzer(), base)
    , sumPanel (p.parameterRefs, base, controllerRef, currentFilters)
    , soloPanel (p, base)
    , buttonPanel (p, base)
{
    // Behind everything else: the grid, the spectra (showing them switches the spectrum analyzer
    // on), and the conflict shading, which the repaint callback shows while analysis runs.
    backgroundPanel.setVisible (true);
    addChildComponent (backgroundPanel, 0);
    fftPanel.setVisible (true);
    addChildComponent (fftPanel, 1);
    addChildComponent (conflictPanel, 2);

    for (auto* filters : { &baseFilters, &targetFilters, &currentFilters })
        for (auto& f : *filters)
            f.setSampleRate (kDisplaySampleRate);

    listeners.push_back (std::make_unique<qvp::ScopedParameterListener> (
        refs.na.selectedBandIdx, [this] (float v) { selectedBandIdx.exchange (size_t (v)); }));
    selectedBandIdx.exchange (size_t (refs.na.selectedBandIdx.get()));

    singlePanelHolder.setVisible (true);
    addChildComponent (singlePanelHolder);
    singlePanelHolder.setInterceptsMouseClicks (false, false);
    for (size_t b = 0; b < kCurveBands; ++b)
    {
        singlePanels[b] = std::make_unique<SinglePanel> (
            b, refs, uiBase, controllerRef, baseFilters[b], targetFilters[b], currentFilters[b]);
        singlePanels[b]->setVisible (true);
        singlePanelHolder.addChildComponent (*singlePanels[b]);
    }
    // The side-chain bars lie right above the band curves.
    for (size_t b = 0; b < kCurveBands; ++b)
    {
        sidePanels[b] = std::make_unique<SidePanel> (b, refs, uiBase);
        sidePanels[b]->setVisible (true);
        addChildComponent (*sidePanels[b], 5);
    }
    sumPanel.setVisible (true);
    addChildComponent (sumPanel, 6);
    addChildComponent (soloPanel, 7);
    buttonPanel.setVisible (true);
    addChildComponent (buttonPanel);

    const auto follow = [this] (const qvp::ParameterRef& ref, void (CurvePanel::*changed) (float))
    {
        (this->*changed) (ref.get());
        listeners.push_back (std::make_unique<qvp::ScopedParameterListener> (
            ref, [this, changed] (float v) { (this->*changed) (v); }));
    };
    follow (refs.globals.scale, &CurvePanel::scaleChanged);
    follow (refs.na.maximumDB, &CurvePanel::maximumDBChanged);
    follow (refs.na.minimumFFTDB, &CurvePanel::minimumFFTDBChanged);

    // While the spectrum layer is opaque this panel's own paint is left out: the layer, painted
    // first, starts the frame instead.
    fftPanel.paintBegins = [this] (juce::Graphics& g) { paintBegins (g); };
    // The overlays centre on the handles as they are shown, not on the parameters, so they stay
    // with a handle that the curve has not caught up with yet.
    soloPanel.setHandleCentre ([this] (size_t b, bool side) { return handleCentreX (b, side); });
    for (size_t b = 0; b < kCurveBands; ++b)
        sidePanels[b]->setHandleCentre ([this, b] { return handleCentreX (b, true); });

    startThread (juce::Thread::Priority::low);
    uiBase.getUISettingTree().addListener (this);
    buttonPanel.addActionListener (this);
}

CurvePanel::~CurvePanel()
{
    buttonPanel.removeActionListener (this);
    uiBase.getUISettingTree().removeListener (this);
    if (isThreadRunning())
        stopThread (-1);
    listeners.clear();
}

void CurvePanel::maximumDBChanged (float value)
{
    const auto index = std::min (size_t (value), qvstate::kMaximumDBValues.size() - 1);
    const float d = qvstate::kMaximumDBValues[index];
    sumPanel.sums.maxDB.exchange (d);
    sumPanel.sums.toRebuild.exchange (true);
    for (auto& panel : singlePanels)
        if (panel != nullptr)
        {
            panel->curve.maxDB.exchange (d);
            panel->curve.toRebuild.exchange (true);
        }
}

void CurvePanel::minimumFFTDBChanged (float value)
{
    const auto index = std::min (size_t (value), kMinimumFFTDBValues.size() - 1);
    fftPanel.minimumDB.exchange (kMinimumFFTDBValues[index]);
    layerChanged.exchange (true);
}

void CurvePanel::scaleChanged (float value)
{
    const double s = double (value / 100.0f);
    for (auto& panel : singlePanels)
        if (panel != nullptr)
            panel->setScale (s);
}

void CurvePanel::actionListenerCallback (const juce::String& message)
{
    const int hovered = message.getIntValue();
    const auto selected = selectedBandIdx.load();
    for (size_t b = 0; b < kCurveBands; ++b)
        if (static_cast<int> (b) == hovered || b != selected)
            singlePanels[b]->toFront (false);
}

float CurvePanel::handleCentreX (size_t band, bool side)
{
    if (band >= qvp::kBandNum)
        return 0.0f;
    auto& panel = *buttonPanel.filterButtonPanels[band];
    auto& dragger = side ? panel.sideDragger : panel.mainDragger;
    auto& button = dragger.getButton();
    // A handle that is not shown has no place on the curve: its frequency stands in.
    if (!dragger.isVisible() || !panel.isVisible())
    {
        const auto freq = (side ? refs.bands[band].sideFreq : refs.bands[band].freq).get();
        return float (frequencyToX (double (freq))) * float (getWidth());
    }
    const auto bounds = button.getBoundsInParent().toFloat();
    return getLocalPoint (&dragger, bounds.getCentre()).x;
}

void CurvePanel::paint (juce::Graphics& g)
{
    paintBegins (g);
}

void CurvePanel::paintBegins (juce::Graphics& g)
{
    repaintTracker.paintBegins();
    paintScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    paintedOnce = true;
    if (!uiBase.getIsRenderingHardware())
        physicalPixelScale.exchange (g.getInternalContext().getPhysicalPixelScaleFactor());
}

void CurvePanel::paintOverChildren (juce::Graphics& g)
{
    repaintTracker.paintEnds (g.getClipBounds());
    // The only place that wakes the builder: once per painted repaint.
    if (pacing.takePainted())
        notify();
}

void CurvePanel::resized()
{
    const auto bounds = getLocalBounds();
    backgroundPanel.setBounds (bounds);
    fftPanel.setBounds (bounds);
    conflictPanel.setBounds (bounds);
    singlePanelHolder.setBounds (bounds);
    for (auto& panel : singlePanels)
        panel->setBounds (bounds);
    for (auto& panel : sidePanels)
        panel->setBounds (bounds);
    sumPanel.setBounds (bounds);
    soloPanel.setBounds (bounds);
    buttonPanel.setBounds (bounds);
    layerChanged.exchange (true);
}

void CurvePanel::lookAndFeelChanged()
{
    ++lookChanges;
    layerChanged.exchange (true);
}

void CurvePanel::refreshUnderlay()
{
    auto* parent = getParentComponent();
    const float scale = paintScale;
    const bool possible = paintedOnce && parent != nullptr && !getLocalBounds().isEmpty();
    const std::array<float, 5> key{ possible ? float (getWidth()) : 0.0f, float (getHeight()),
                                    scale, float (selectedBandIdx.load()), float (lookChanges) };
    if (key == underlayKey)
        return;
    underlayKey = key;
    repaintTracker.markMessageArea (getLocalBounds());
    if (!possible)
    {
        fftPanel.setUnderlay ({}, scale);
        return;
    }

    const int w = juce::roundToInt (float (getWidth()) * scale);
    const int h = juce::roundToInt (float (getHeight()) * scale);
    juce::Image picture (juce::Image::ARGB, w, h, true);
    {
        juce::Graphics g (picture);
        g.addTransform (juce::AffineTransform::scale (float (w) / float (getWidth()),
                                                      float (h) / float (getHeight())));
        {
            const juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (-getPosition());
            parent->paint (g);
        }
        backgroundPanel.paintEntireComponent (g, false);
    }
    // Only a picture that covers every pixel can stand for what lies under the layer.
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < h; ++y)
    {
        const auto* line = reinterpret_cast<const juce::PixelARGB*> (pixels.getLinePointer (y));
        if (!std::all_of (line, line + w, [] (const auto& p) { return p.getAlpha() == 255; }))
        {
            fftPanel.setUnderlay ({}, scale);
            return;
        }
    }
    fftPanel.setUnderlay (picture.convertedToFormat (juce::Image::RGB), scale);
}

void CurvePanel::raiseHandleFlags()
{
    for (auto& panel : buttonPanel.filterButtonPanels)
    {
        panel->toUpdateDynamicAttach.exchange (true);
        panel->toUpdateVisibility.exchange (true);
    }
}

void CurvePanel::buildCurves()
{
    const juce::ScopedNoDenormals noDenormals;
    const float pixelScale = physicalPixelScale.load();
    const bool hardware = uiBase.getIsRenderingHardware();
    // Each curve stage's display paths are compared with their copies from before it (only this
    // thread writes them): a changed curve marks its old and new extent for the next frame.
    repaintTracker.beginPass();
    // The flags that woke this pass are taken (while it shows as running) before anything is
    // read: a change that comes during the pass raises them again for the next one.
    layerChanged.exchange (false);
    for (auto& panel : singlePanels)
        panel->curve.toRebuild.exchange (false);
    sumPanel.sums.toRebuild.exchange (false);
    {
        // The spectra mark only the strips where they moved (see FFTPanel::changedAreas).
        fftPanel.buildSpectrum (hardware, pixelScale);
        for (size_t k = 0; k < fftPanel.changedAreaNum; ++k)
            repaintTracker.markArea (fftPanel.changedAreas[k]);
        fftPanel.compose (conflictPanel, repaintTracker, hardware);
    }
    for (auto& panel : singlePanels)
        if (auto& curve = panel->curve;
            curve.active.load() && CurveBuilder::buildBand (curve, hardware, pixelScale))
        {
            repaintTracker.markChanged (curve.previousCurvePath, curve.displayCurvePath,
                                        0.5f * curve.curveThickness.load() + 2.0f);
            repaintTracker.markChanged (curve.previousThresholdPath, curve.displayThresholdPath,
                                        2.0f);
        }
    if (auto& sums = sumPanel.sums;
        CurveBuilder::buildSums (sums, controllerRef.responses(), hardware, pixelScale))
        for (size_t g = 0; g < kRoutingGroups; ++g)
            repaintTracker.markChanged (sums.previousPaths[g], sums.displayPaths[g],
                                        0.5f * sums.curveThickness.load() + 2.0f);
    repaintTracker.endPass();
}

void CurvePanel::markChangedLayers()
{
    const auto bounds = getLocalBounds();
    const float hardware = uiBase.getIsRenderingHardware() ? 1.0f : 0.0f;
    const auto track = [this, bounds] (auto& last, const auto& now)
    {
        if (last != now)
        {
            last = now;
            repaintTracker.markMessageArea (bounds);
        }
    };
    for (size_t b = 0; b < kCurveBands; ++b)
    {
        const auto& panel = *singlePanels[b];
        track (bandStates[b], std::array<float, 6>{
                                  panel.isVisible() ? 1.0f : 0.0f, panel.isBypassed() ? 1.0f : 0.0f,
                                  panel.isSelected() ? 1.0f : 0.0f, panel.getCurveThickness(),
                                  panel.curve.noCurveYet.load() ? 1.0f : 0.0f, hardware });
    }
    std::array<float, kRoutingGroups + 2> sums{};
    for (size_t g = 0; g < kRoutingGroups; ++g)
        sums[g] = sumPanel.isGroupShown (g) ? 1.0f : 0.0f;
    sums[kRoutingGroups] = sumPanel.sums.curveThickness.load();
    sums[kRoutingGroups + 1] = hardware;
    track (sumState, sums);
    const auto& analyzer = fftPanel.analyzer;
    track (spectrumState, std::array<float, 5>{ analyzer.preOn.load() ? 1.0f : 0.0f,
                                                analyzer.postOn.load() ? 1.0f : 0.0f,
                                                analyzer.sideOn.load() ? 1.0f : 0.0f,
                                                fftPanel.outlineThickness.load(), hardware });

    // A side-chain bar draws only inside its two strips, which follow its handle and its Q: the
    // old and the new strips when they moved (showing and hiding repaint the layer themselves).
    for (size_t b = 0; b < kCurveBands; ++b)
    {
        if (!sidePanels[b]->isVisible())
            continue;
        const auto strips = sidePanels[b]->barStrips();
        if (strips != sideStrips[b])
        {
            for (const auto& r :
                 { sideStrips[b].first, sideStrips[b].second, strips.first, strips.second })
                repaintTracker.markMessageArea (r.expanded (1));
            sideStrips[b] = strips;
        }
    }
    // The conflict shading and the solo overlay follow state that changes between frames
    // (conflict strengths, the solo band's filter): while one shows, it is repainted at every
    // frame.
    // (The spectrum layer's composed picture holds the shading: the builder then marks what it
    // changed.)
    if ((conflictPanel.isVisible() && !fftPanel.isComposing()) || soloPanel.isVisible())
        repaintTracker.markMessageArea (bounds);
}

void CurvePanel::run()
{
    const juce::ScopedNoDenormals noDenormals;
    while (!threadShouldExit())
    {
        wait (-1);
        // Stopping the thread wakes it too: then it leaves without another pass.
        if (threadShouldExit())
            break;
        buildCurves();
        builderPasses.fetch_add (1);
    }
}

void CurvePanel::repaintCallBack (double timeStampSeconds)
{
    if (!pacing.tick (timeStampSeconds, uiBase.getRefreshRateIdx()))
        return;

    conflictPanel.updateFromAnalyzer();
    refreshUnderlay();
    if (fftPanel.updateColours())
        layerChanged.exchange (true);
    const bool composing = fftPanel.isComposing();
    if (fftPanel.isOpaque() != composing)
        fftPanel.setOpaque (composing);
    conflictPanel.setShadingComposited (composing);
    for (auto& side : sidePanels)
    {
        const bool show = side->wantsToShow();
        if (side->isVisible() != show)
            side->setVisible (show);
        if (show)
            side->updateHalfWidth();
    }
    if (soloPanel.isVisible() != controllerRef.isSoloOn())
        soloPanel.setVisible (controllerRef.isSoloOn());

    // Band layers show exactly while their band is active.
    for (auto& panel : singlePanels)
    {
        const bool active = panel->curve.active.load();
        if (panel->isVisible() != active)
        {
            panel->setVisible (active);
            panel->curve.noCurveYet.exchange (!active);
        }
    }
    const auto selected = selectedBandIdx.load();
    if (selected < kCurveBands)
        singlePanels[selected]->toFront (false);

    updateHandles (buttonPanel, singlePanels, previousBandIdx);

    markChangedLayers();
    // Only what changed since the last frame. When nothing did, the frame on screen is already
    // complete: when the builder has work, it counts as painted at the next turn of the message
    // loop (where a repaint would have been painted) and the builder makes its pass then;
    // otherwise nothing happens until a tick at the chosen rate finds something.
    if (pacing.isRepaintPending())
        return;
    // (Asked first: a pass that ends after this has published its areas for the region.)
    const bool builderWork = hasBuilderWork();
    const auto region = repaintTracker.takeRegion (getLocalBounds());
    if (region.isEmpty() && !builderWork)
    {
        wakeRestingAnalyzer();
        pacing.skipFrame (timeStampSeconds);
        return;
    }
    // The builder's pass after this frame takes the shading as it is now.
    shadingVersionSeen = conflictPanel.getShadingVersion();
    pacing.requestRepaint (timeStampSeconds);
    if (region.isEmpty())
        emptyFrame.triggerAsyncUpdate();
    for (const auto& area : region)
        repaint (area);
}

bool CurvePanel::hasBuilderWork()
{
    // A pass under way ends with what it changed; another one after it costs a comparison.
    if (repaintTracker.isPassRunning() || layerChanged.load() || sumPanel.sums.toRebuild.load())
        return true;
    for (auto& panel : singlePanels)
        if (const auto& curve = panel->curve;
            curve.active.load() && (curve.toRebuild.load() || curve.currentFilter.toUpdate.load()))
            return true;
    const auto& mirrors = controllerRef.responses();
    for (size_t b = 0; b < kCurveBands; ++b)
    {
        const auto& drawn = currentFilters[b];
        // (The sum stage copies a move of more than 1e-6 into the drawn calculator.)
        if (!sumPanel.sums.bypassFlags[b].load()
            && (drawn.toUpdate.load() || std::abs (mirrors[b].getGain() - drawn.getGain()) > 1e-6
                || std::abs (mirrors[b].getQ() - drawn.getQ()) > 1e-6))
            return true;
    }
    if (conflictPanel.getShadingVersion() != shadingVersionSeen)
        return true;
    auto& analyzer = fftPanel.analyzer;
    auto& core = analyzer.core;
    bool taking = false;
    for (size_t i = 0; i < 3; ++i)
        if (core.isInputOn[i].load())
        {
            taking = true;
            if (analyzer.isFrameReady.load() && core.isOutReady[i].load())
                return true;
        }
    // An analyzer that is wanted but not running is started by the builder's spectrum stage.
    return taking && analyzer.isON.load() && !analyzer.isThreadRunning();
}

void CurvePanel::wakeRestingAnalyzer()
{
    auto& analyzer = fftPanel.analyzer;
    auto& core = analyzer.core;
    const bool taking =
        core.isInputOn[0].load() || core.isInputOn[1].load() || core.isInputOn[2].load();
    if (taking && analyzer.isON.load() && analyzer.isFrameReady.load()
        && core.abstractFifo.getNumReady() > 0)
    {
        analyzer.isFrameReady.exchange (false);
        analyzer.wakeForFrame();
    }
}

void CurvePanel::EmptyFrame::handleAsyncUpdate()
{
    if (panel.pacing.takePainted())
        panel.notify();
}
} // namespace qvpanel
