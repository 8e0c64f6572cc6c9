#include "editor/MainPanel.h"

#include "dsp/ControllerView.h"
#include "editor/EditorGeometry.h"
#include "editor/PluginEditor.h"
#include "gui/AttachHelpers.h"
#include "gui/EmbeddedImages.h"
#include "gui/ImageResampling.h"
#include "processor/PluginProcessor.h"

namespace qvpanel
{
namespace
{
/** Frames per second of each refresh-rate choice. */
constexpr float kRefreshRatesHz[]{ 25.0f, 30.0f, 60.0f, 90.0f, 120.0f };
} // namespace

MainPanel::MainPanel (PluginProcessor& processor, qvgui::UIBase& base)
    : processorRef (processor)
    , presetLoadedFlag (processor.presetManager.hasLoaded)
    , uiBase (base)
    , curvePanel (processor, base)
    , scalePanel (processor.parameterRefs.na, base)
    , uiSettingPanel (processor, base)
    , lookaheadSlider ("L. AHEAD", base, 0, qvgui::multilingual::Labels::lookahead)
    , rmsSlider ("RMS", base, 0, qvgui::multilingual::Labels::rms)
    , tooltipLAF (base)
    , tooltipWindow (&curvePanel, 700)
    , infoButton (base, qvgui::ImageToggleButton::info, qvgui::multilingual::Labels::none)
    , sideChainButton (base, qvgui::SvgToggleButton::external,
                       qvgui::multilingual::Labels::sideChain)
    , bypassButton (base, qvgui::ImageToggleButton::powerWide, qvgui::multilingual::Labels::bypass)
    , phaseButton (base, qvgui::ImageToggleButton::phase, qvgui::multilingual::Labels::phaseFlip)
    , collisionButton (base, qvgui::ImageToggleButton::collision,
                       qvgui::multilingual::Labels::collision)
    , scaleSlider ("Scale", base, 1, qvgui::multilingual::Labels::scale)
    , outGainSlider (1, "Out", base, qvgui::multilingual::Labels::outputGain)
    , mixSlider (1, "Mix", base, qvgui::multilingual::Labels::mix)
    , structureBox (qvp::kFilterStructureChoices, base,
                    qvgui::multilingual::Labels::filterStructure,
                    { qvgui::multilingual::Labels::structureEqualizer,
                      qvgui::multilingual::Labels::structureCrossover })
    , presetBox (processor.filtersAttach, processor.presetManager, base)
    , bandButtonPanel (processor.parameterRefs, base)
    , controlPanel (processor, base)
    , settingsButton (base, qvgui::SvgToggleButton::settings, qvgui::multilingual::Labels::none)
    , settings (ApplicationSettings::get())
{
    processorRef.controller.setEditorShown (true);

    addAndMakeVisible (curvePanel);
    // Below the global controls: the output and mix knobs sit over the strip's right end.
    addAndMakeVisible (controlPanel);
    addAndMakeVisible (scalePanel);

    tooltipWindow.setLookAndFeel (&tooltipLAF);
    tooltipWindow.setOpaque (false);
    tooltipWindow.setBufferedToImage (true);
    // (The window listens from its construction on, where the pointer can hover.)
    tooltipListening = juce::Desktop::getInstance().getMainMouseSource().canHover();
    addMouseListener (&hoverWatch, true);
    updateTooltipListening();

    updateAnalyzerSettings();

    // The analyzer settings follow the UI settings with every look refresh (lookAndFeelChanged).
    const auto& refs = processorRef.parameterRefs;
    listeners.push_back (std::make_unique<qvp::ScopedParameterListener> (
        refs.na.selectedBandIdx, [this] (float v) { selectedBandChanged (v); }));

    qvgui::attachButtons (
        { &bypassButton, &sideChainButton, &phaseButton },
        { &refs.globals.effectOn, &refs.globals.sideChain, &refs.globals.phaseFlip },
        buttonAttachments);
    qvgui::attachButtons ({ &collisionButton }, { &refs.na.conflictOn }, buttonAttachments);
    sideChainButton.onClick = [this] { sideChainClicked(); };
    addAndMakeVisible (bypassButton);
    addAndMakeVisible (phaseButton);
    infoButton.setTooltip ("Show Tooltip help");

    qvgui::attachSliders (
        { &scaleSlider.getSlider(), &outGainSlider.getSlider(), &mixSlider.getSlider() },
        { &refs.globals.scale, &refs.globals.outputGain, &refs.globals.globalMix },
        sliderAttachments);
    // Kept without a size: only its attachment acts.
    addAndMakeVisible (scaleSlider);
    scaleSlider.setColourIdx (16);
    scaleSlider.setFontSize (14.0f);
    scaleSlider.setUnitIdx (3);
    scaleSlider.getValueLabel().setText (
        qvgui::CompactLinearSlider::getDisplayValue (scaleSlider.getSlider(), 3),
        juce::dontSendNotification);
    addAndMakeVisible (outGainSlider);
    outGainSlider.setColourIdx (16);
    outGainSlider.setUnitIdx (2);
    addAndMakeVisible (mixSlider);
    mixSlider.setColourIdx (16);
    mixSlider.setUnitIdx (4);
    mixSlider.setPercentEntry (true);
    addAndMakeVisible (sideChainButton);

    qvgui::attachBoxes ({ &structureBox.getBox() }, { &refs.globals.filterStructure },
                        boxAttachments);
    structureBox.setColourIdx (16);
    addAndMakeVisible (structureBox);

    // The preset box: its menu opens in this panel and scales with it; a save shows the editor's
    // dialogs.
    addAndMakeVisible (presetBox);
    presetBox.setMenuParent (this);
    presetBox.findSaveDialogs = [this]() -> qvstate::PresetSaveDialogs*
    {
        auto* editor = findParentComponentOfClass<PluginEditor>();
        return editor != nullptr ? &editor->getPresetSaveDialogs() : nullptr;
    };

    addAndMakeVisible (infoButton);

    infoButton.onClick = [this] { infoClicked(); };
    setTooltipsFromSettings();
    // The settings page sets the same switch (and so may another editor in this process).
    if (settings->userSettings != nullptr)
        settings->userSettings->addChangeListener (this);

    lastSideChainOn = sideChainButton.getToggleState();
    addChildComponent (collisionButton);
    collisionButton.setVisible (lastSideChainOn);
    // A click, not every state change: hovering and pressing change the button's state too.
    collisionButton.onClick = [this] { collisionClicked(); };

    for (auto* slider : { &lookaheadSlider, &rmsSlider })
    {
        addAndMakeVisible (*slider);
        slider->setColourIdx (8);
    }
    qvgui::attachSliders ({ &lookaheadSlider.getSlider(), &rmsSlider.getSlider() },
                          { &refs.globals.dynLookahead, &refs.globals.dynRms }, sliderAttachments);

    selectedBandChanged (refs.na.selectedBandIdx.get());
    addAndMakeVisible (bandButtonPanel);

    // Settings overlay: opened by the settings button, closed by its own close button.
    addChildComponent (uiSettingPanel);
    settingsButton.onClick = [this]
    {
        if (settingsButton.getToggleState())
            uiSettingPanel.open();
        else
            uiSettingPanel.setVisible (false);
    };
    uiSettingPanel.onClose = [this]
    { settingsButton.setToggleState (false, juce::dontSendNotification); };
    addAndMakeVisible (settingsButton);
}

void MainPanel::presetLoaded()
{
    // The target and side handles follow the loaded values at the next tick, by their usual rule.
    curvePanel.raiseHandleFlags();
    controlPanel.getLeftControlPanel().showIdleLabels();
    auto& dynamics = controlPanel.getRightControlPanel();
    dynamics.showIdleLabels();
    dynamics.attackModeChanged.exchange (true);
    dynamics.releaseModeChanged.exchange (true);
    dynamics.triggerAsyncUpdate();
}

MainPanel::~MainPanel()
{
    processorRef.controller.setEditorShown (false);
    if (settings->userSettings != nullptr)
        settings->userSettings->removeChangeListener (this);
    cancelPendingUpdate();
    listeners.clear();
    if (creditsPopup != nullptr)
        delete creditsPopup.getComponent();
    removeMouseListener (&hoverWatch);
    tooltipWindow.setLookAndFeel (nullptr);
}

void MainPanel::setTooltipsFromSettings()
{
    // The settings file is the switch's only record: the button and the tooltip window show it.
    const bool on = settings->getTooltipsOn();
    infoButton.setToggleState (on, juce::dontSendNotification);
    tooltipWindow.tipEnabled = on;
}

void MainPanel::updateTooltipListening()
{
    // The framework's tooltip window hears every mouse event of the process, and while anything
    // does, the desktop asks the display for the pointer's position ten times a second (a round
    // trip to the display and a wake-up of the message loop, the host's in a host). The window
    // needs them only while the pointer is over this panel: its own tick finds a tip only there.
    // (When the framework tells of an exit, the component under the pointer is already the next
    // one, or none; asking for the pointer's position would ask the display.)
    bool hovered = false;
    for (const auto& source : juce::Desktop::getInstance().getMouseSources())
        if (auto* under = source.getComponentUnderMouse())
            hovered = hovered || under == this || isParentOf (under);
    hovered = hovered && juce::Desktop::getInstance().getMainMouseSource().canHover();
    if (hovered == tooltipListening)
        return;
    tooltipListening = hovered;
    if (hovered)
        juce::Desktop::getInstance().addGlobalMouseListener (&tooltipWindow);
    else
        juce::Desktop::getInstance().removeGlobalMouseListener (&tooltipWindow);
}

void MainPanel::infoClicked()
{
    settings->setTooltipsOn (infoButton.getToggleState());
    setTooltipsFromSettings();
}

void MainPanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    setTooltipsFromSettings();
}

void MainPanel::sideChainClicked()
{
    if (auto* p = processorRef.parameterRefs.na.fftSideOn.parameter)
    {
        const auto choices = float (qvstate::kAnalyzerModeChoices.size() - 1);
        p->beginChangeGesture();
        p->setValueNotifyingHost ((sideChainButton.getToggleState() ? 1.0f : 0.0f) / choices);
        p->endChangeGesture();
    }
    triggerAsyncUpdate();
}

void MainPanel::collisionClicked()
{
    processorRef.controller.view().conflictAnalyzer().setON (collisionButton.getToggleState());
}

void MainPanel::updateAnalyzerSettings()
{
    auto& spectrum = processorRef.controller.view().prePostAnalyzer().core;
    spectrum.setExtraTilt (uiBase.getFFTExtraTilt());
    spectrum.setExtraSpeed (uiBase.getFFTExtraSpeed());
    const auto rateIdx = std::min (uiBase.getRefreshRateIdx(), std::size (kRefreshRatesHz) - 1);
    const auto rate = kRefreshRatesHz[rateIdx];
    spectrum.setRefreshRate (rate);
    auto& conflict = processorRef.controller.view().conflictAnalyzer().core;
    conflict.setRefreshRate (rate);

    const auto orderIdx =
        size_t (std::clamp (uiBase.getFFTOrderIdx(), 0, int (qvstate::kFFTOrders.size()) - 1));
    spectrum.setBaseOrder (qvstate::kFFTOrders[orderIdx]);
    conflict.setBaseOrder (qvstate::kFFTOrders[orderIdx]);
}

void MainPanel::selectedBandChanged (float newValue)
{
    selectedBand.exchange (size_t (std::max (0.0f, newValue)));
    triggerAsyncUpdate();
}

void MainPanel::handleAsyncUpdate()
{
    updateAnalyzerSettings();

    // The collision display follows the side chain only when the side chain was switched: an
    // update for a band change or a refresh-rate change keeps the saved switch and the conflicts
    // collected so far.
    const bool on = sideChainButton.getToggleState();
    if (on != lastSideChainOn)
    {
        collisionButton.setVisible (on);
        collisionButton.setToggleState (on, juce::sendNotification);
        processorRef.controller.view().conflictAnalyzer().setON (collisionButton.getToggleState());
    }
    lastSideChainOn = on;

    repaint();
}

void MainPanel::mouseDown (const juce::MouseEvent& e)
{
    if (e.originalComponent == this && isInCreditsCorner (e.getPosition(), getWidth(), getHeight()))
        toggleCreditsPopup (creditsPopup, *this);
}

void MainPanel::parentHierarchyChanged()
{
    if (auto* peer = getPeer())
        updateRenderers (*peer);
}

void MainPanel::updateRenderers (juce::ComponentPeer& peer)
{
    const auto engines = peer.getAvailableRenderingEngines();

    // The settings page's rendering box lists "Auto" and the same engines, keeping its position.
    auto& box = uiSettingPanel.getOtherPage().getRenderingBox();
    const int remembered = box.getSelectedItemIndex();
    box.clear (juce::sendNotificationAsync);
    box.addItem ("Auto", 1);
    for (int k = 0; k < engines.size(); ++k)
        box.addItem (engines[k], k + 2);
    if (remembered >= 0)
        box.setSelectedItemIndex (std::min (remembered, box.getNumItems() - 1),
                                  juce::sendNotificationAsync);
    applyRenderer (peer);
}

void MainPanel::applyRenderer (juce::ComponentPeer& peer)
{
    const auto engines = peer.getAvailableRenderingEngines();
    const auto choice = chooseRenderer (engines, uiBase.getRendererIdx());
    if (choice.stored != uiBase.getRendererIdx())
    {
        uiBase.setRendererIdx (choice.stored);
        uiBase.saveToAPVTS();
    }
    if (choice.engine < 0)
        return;
    peer.setCurrentRenderingEngine (choice.engine);
    uiBase.setIsRenderingHardware (choice.hardware);
}

void MainPanel::lookAndFeelChanged()
{
    // The tooltip switch is the info button's (the settings file's "tip"): a look refresh
    // leaves it alone. The analyzers and the window's renderer follow the settings.
    updateAnalyzerSettings();
    if (auto* peer = getPeer())
        applyRenderer (*peer);
}

const juce::Image& MainPanel::backgroundFor (bool withoutDynamics, int w, int h)
{
    const bool large = needsLargeBackground (w, h);
    const size_t kind = withoutDynamics ? 1 : 0, size = large ? 1 : 0;
    if (!backgroundLoaded[kind][size])
    {
        backgrounds[kind][size] =
            qvgui::loadEmbeddedImage (backgroundFileName (withoutDynamics, large));
        backgroundLoaded[kind][size] = true;
    }
    // Without the design-size copy, the large picture resampled serves as well.
    if (!backgrounds[kind][size].isValid() && !large)
        return backgroundFor (withoutDynamics, kDesignWidth + 1, kDesignHeight + 1);
    return backgrounds[kind][size];
}

void MainPanel::paint (juce::Graphics& g)
{
    if (!logosLoaded)
    {
        makerLogoImage = qvgui::loadEmbeddedImage ("TessMar_White.png");
        productLogoImage = qvgui::loadEmbeddedImage ("Ostrivo.png");
        logosLoaded = true;
    }
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int w = std::max (1, juce::roundToInt (float (getWidth()) * scale));
    const int h = std::max (1, juce::roundToInt (float (getHeight()) * scale));
    const auto& background = backgroundFor (isBandWithoutDynamics (selectedBand.load()), w, h);
    if (!background.isValid() || background.hasAlphaChannel())
    {
        // The settings' background colour under the picture: the editor is opaque whatever loads.
        g.fillAll (uiBase.getColourByIdx (qvgui::backgroundColour).withAlpha (1.0f));
    }
    if (background.isValid())
    {
        if (backgroundCacheSource != &background || backgroundCache.getWidth() != w
            || backgroundCache.getHeight() != h)
        {
            // The design-size copy at the design size is itself the cache (no resampling).
            backgroundCache = qvgui::rescaledImage (background, w, h);
            backgroundCacheSource = &background;
        }
        // One pixel of the cache per physical pixel: a plain copy, not a resampling.
        g.drawImageTransformed (backgroundCache,
                                juce::AffineTransform::scale (float (getWidth()) / float (w),
                                                              float (getHeight()) / float (h)));
    }
    if (makerLogoImage.isValid())
        g.drawImageTransformed (makerLogoImage,
                                juce::AffineTransform (0.05f, 0.0f, 901.0f, 0.0f, 0.05f, -13.0f));
    if (productLogoImage.isValid())
        g.drawImageTransformed (productLogoImage,
                                juce::AffineTransform (0.3f, 0.0f, 885.0f, 0.0f, 0.3f, 33.0f));
}

void MainPanel::resized()
{
    uiBase.setFontSize (float (getWidth()) * 0.014287762f);
    curvePanel.setBounds (42, 64, 860, 440);
    scalePanel.setBounds (906, 68, 57, 431);
    bypassButton.setBounds (8, 10, 54, 23);
    sideChainButton.setBounds (905, 515, 59, 23);
    collisionButton.setBounds (820, 515, 59, 23);
    outGainSlider.setBounds (900, 559, 67, 94);
    mixSlider.setBounds (817, 559, 67, 94);
    infoButton.setBounds (8, 66, 22, 22);
    lookaheadSlider.setBounds (428, 670, 191, 25);
    rmsSlider.setBounds (623, 670, 191, 25);
    bandButtonPanel.setBounds (36, 514, 370, 25);
    controlPanel.setBounds (38, 526, 1100, 135);
    presetBox.setTransform (juce::AffineTransform::scale (0.5f));
    presetBox.setBounds (540, 33, 925, 57);

    // Settings overlay: the button under the info button; the overlay covers the panel.
    settingsButton.setBounds (8, 96, 22, 22);
    uiSettingPanel.setBounds (getLocalBounds());
}
} // namespace qvpanel
