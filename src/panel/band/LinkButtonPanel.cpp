/*
 * Ties a band's singleDynLink parameter to an SVG toggle and keeps two atomic flags, whether the
 * band's dynamics are on and whether it is the selected band, updated by parameter listeners. It
 * also listens to mouse events on the band's side dragger, so a control and right-button
 * double-click toggles sideSolo. resized derives the button's size and height from the font size,
 * and followX keeps the button centred on a given x, clamped inside the panel.
 */
#include "panel/band/LinkButtonPanel.h"

#include "gui/multilingual/Labels.h"
#include "params/ParamDefs.h"

namespace qvpanel
{
LinkButtonPanel::LinkButtonPanel (const qvp::ParameterRefs& parameterRefs, qvgui::UIBase& base,
                                  qvgui::Dragger& side, size_t band)
    : refs (parameterRefs.bands[band])
    , uiBase (base)
    , sideDragger (side)
    , linkButton (base, qvgui::SvgToggleButton::mode, qvgui::multilingual::Labels::sideBandSynced)
    , bandIdx (band)
{
    buttonAttachments.add (new qvgui::ButtonCusAttachment<false> (refs.singleDynLink, linkButton));
    addAndMakeVisible (linkButton);
    // With nested events on, double-clicks on the dragger and its children reach mouseDoubleClick
    // here.
    sideDragger.addMouseListener (this, true);

    dynamicListener = std::make_unique<qvp::ScopedParameterListener> (
        refs.dynamicOn, [this] (float v) { dynamicOn.exchange (v > 0.5f); });
    // A listener reports only later changes, so the current values are read once here; the same
    // holds for the selection below.
    dynamicOn.exchange (refs.dynamicOn.get() > 0.5f);
    const auto selected = [this] (float v)
    { isSelectedBand.exchange (bandIdx == static_cast<size_t> (v)); };
    selectedBandListener =
        std::make_unique<qvp::ScopedParameterListener> (parameterRefs.na.selectedBandIdx, selected);
    selected (parameterRefs.na.selectedBandIdx.get());
    // The panel lets clicks through; only its children, the link button, take them.
    setInterceptsMouseClicks (false, true);
}

LinkButtonPanel::~LinkButtonPanel()
{
    dynamicListener.reset();
    selectedBandListener.reset();
    // The dragger is held by reference, so the panel removes itself from it before it goes.
    sideDragger.removeMouseListener (this);
    buttonAttachments.clear();
}

void LinkButtonPanel::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (!(e.mods.isCtrlDown() && e.mods.isRightButtonDown()))
        return;
    if (auto* p = refs.sideSolo.parameter)
    {
        // The gesture brackets the write, so the host sees one discrete change.
        p->beginChangeGesture();
        p->setValueNotifyingHost (p->getValue() < 0.5f ? 1.0f : 0.0f);
        p->endChangeGesture();
    }
}

void LinkButtonPanel::resized()
{
    const float fs = uiBase.getFontSize();
    buttonSize = 2.5f * fs;
    // With a font size of 14 the button is 35 pixels square and its bottom edge sits 56 pixels
    // above the panel's bottom.
    buttonY = static_cast<float> (getHeight()) - 4.0f * fs;
    // Reuses the last centre, so a resize keeps the button over the handle.
    followX (centreX);
}

void LinkButtonPanel::followX (float x)
{
    centreX = x;
    const float w = static_cast<float> (getWidth());
    // Width 200, size 35: x = 190 gives left 165, x = 5 gives 0; a panel narrower than the button
    // pins it at 0.
    const float left = juce::jlimit (0.0f, std::max (0.0f, w - buttonSize), x - buttonSize / 2.0f);
    const auto bounds =
        juce::Rectangle<float> (left, buttonY - buttonSize, buttonSize, buttonSize).toNearestInt();
    // Bounds change only when they differ, since followX can run on every handle move.
    if (linkButton.getBounds() != bounds)
        linkButton.setBounds (bounds);
}
} // namespace qvpanel
