#include "panel/curve/CurvePanel.h"

#include "panel/band/HandleRepaint.h"
#include "panel/curve/FrequencyGrid.h"
#include "params/ParamDefs.h"

namespace qvpanel
{
CurvePanel::CurvePanel (PluginProcessor& p, qvgui::UIBase& base)
    : juce::Thread ("curve panel")
    , processorRef (p)
    , parametersRef (p.parameters)
    , parametersNARef (p.parametersNA)
    , uiBase (base)
    , controllerRef (p.controller)
    , backgroundPanel (base)
    , fftPanel (p.controller.prePostAnalyzer, base)
    , conflictPanel (p.controller.conflictAnalyzer, base)
    , sumPanel (p.parameters, base, p.controller, currentFilters)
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

    parametersNARef.addParameterListener ("selected_band_idx", this);
    parameterChanged ("selected_band_idx",
                      parametersNARef.getRawParameterValue ("selected_band_idx")->load());

    singlePanelHolder.setVisible (true);
    addChildComponent (singlePanelHolder);
    singlePanelHolder.setInterceptsMouseClicks (false, false);
    for (size_t b = 0; b < kCurveBands; ++b)
    {
        singlePanels[b] =
            std::make_unique<SinglePanel> (b, parametersRef, parametersNARef, uiBase, controllerRef,
                                           baseFilters[b], targetFilters[b], currentFilters[b]);
        singlePanels[b]->setVisible (true);
        singlePanelHolder.addChildComponent (*singlePanels[b]);
    }
    // The side-chain bars lie right above the band curves.
    for (size_t b = 0; b < kCurveBands; ++b)
    {
        sidePanels[b] = std::make_unique<SidePanel> (b, parametersRef, parametersNARef, uiBase);
        sidePanels[b]->setVisible (true);
        addChildComponent (*sidePanels[b], 5);
    }
    sumPanel.setVisible (true);
    addChildComponent (sumPanel, 6);
    addChildComponent (soloPanel, 7);
    buttonPanel.setVisible (true);
    addChildComponent (buttonPanel);

    parameterChanged ("scale", parametersRef.getRawParameterValue ("scale")->load());
    parametersRef.addParameterListener ("scale", this);
    parameterChanged ("maximum_db", parametersNARef.getRawParameterValue ("maximum_db")->load());
    parametersNARef.addParameterListener ("maximum_db", this);
    parameterChanged ("minimum_fft_db",
                      parametersNARef.getRawParameterValue ("minimum_fft_db")->load());
    parametersNARef.addParameterListener ("minimum_fft_db", this);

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
    parametersRef.removeParameterListener ("scale", this);
    parametersNARef.removeParameterListener ("selected_band_idx", this);
    parametersNARef.removeParameterListener ("maximum_db", this);
    parametersNARef.removeParameterListener ("minimum_fft_db", this);
}

void CurvePanel::parameterChanged (const juce::String& id, float value)
{
    if (id == "selected_band_idx")
        selectedBandIdx.exchange (size_t (value));
    else if (id == "maximum_db")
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
    else if (id == "minimum_fft_db")
    {
        const auto index = std::min (size_t (value), kMinimumFFTDBValues.size() - 1);
        fftPanel.minimumDB.exchange (kMinimumFFTDBValues[index]);
    }
    else if (id == "scale")
    {
        const double s = double (value / 100.0f);
        for (auto& panel : singlePanels)
            if (panel != nullptr)
                panel->setScale (s);
    }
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
        const auto* freq = parametersRef.getRawParameterValue (
            qvp::appendSuffix (side ? "side_freq" : "freq", band));
        return freq == nullptr ? 0.0f
                               : float (frequencyToX (double (freq->load()))) * float (getWidth());
    }
    const auto bounds = button.getBoundsInParent().toFloat();
    return getLocalPoint (&dragger, bounds.getCentre()).x;
}

void CurvePanel::paint (juce::Graphics& g)
{
    if (!uiBase.getIsRenderingHardware())
        physicalPixelScale.exchange (g.getInternalContext().getPhysicalPixelScaleFactor());
}

void CurvePanel::paintOverChildren (juce::Graphics&)
{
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
    fftPanel.buildSpectrum (hardware, pixelScale);
    for (auto& panel : singlePanels)
        if (panel->curve.active.load())
            CurveBuilder::buildBand (panel->curve, hardware, pixelScale);
    CurveBuilder::buildSums (sumPanel.sums, controllerRef.idealFilters, hardware, pixelScale);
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
    }
}

void CurvePanel::repaintCallBack (double timeStampSeconds)
{
    if (!pacing.isDue (timeStampSeconds, uiBase.getRefreshRateIdx()))
        return;

    conflictPanel.updateFromAnalyzer();
    for (auto& side : sidePanels)
    {
        const bool show = side->wantsToShow();
        if (side->isVisible() != show)
            side->setVisible (show);
        if (show)
            side->updateHalfWidth();
    }
    if (soloPanel.isVisible() != controllerRef.isSoloOn.load())
        soloPanel.setVisible (controllerRef.isSoloOn.load());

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

    if (pacing.requestRepaint (timeStampSeconds))
        repaint();
}
} // namespace qvpanel
