/*
 * Builds and runs one band's three handles on the curve. Listeners registered through follow store
 * each followed value in an atomic and raise update flags; resized lays out the handle areas by
 * filter type; a click on the main or target handle writes selectedBandIdx and shows the pop-up.
 * Every parameter write goes through setWithinGesture.
 */
#include "panel/band/FilterButtonPanel.h"

#include "gui/multilingual/Labels.h"
#include "params/ParamDefs.h"

#include <cmath>

namespace qvpanel
{
// Value v maps to 10 × 2000^v, so 0 is 10 Hz, 0.5 about 447 Hz and 1 is 20 kHz; the inverse is
// ln(f/10)/ln(2000).
const juce::NormalisableRange<float> FilterButtonPanel::kFreqRange{
    10.0f, 20000.0f,
    [] (float, float, float v) { return 10.0f * std::exp (v * std::log (2000.0f)); },
    [] (float, float, float f) { return std::log (f / 10.0f) / std::log (2000.0f); },
    [] (float, float, float f) { return juce::jlimit (10.0f, 20000.0f, f); }
};

FilterButtonPanel::FilterButtonPanel (size_t bandIndex, PluginProcessor& p, qvgui::UIBase& base)
    : processorRef (p)
    , uiBase (base)
    , mainDragger (base)
    , targetDragger (base)
    , sideDragger (base)
    , buttonPopUp (p, bandIndex, base)
    , bandIdx (bandIndex)
{
    // A pointer to the parameter's value, which lets selectBand read the current selection
    // directly.
    selectedBandRaw = p.parameterRefs.na.selectedBandIdx.value;

    // Nested listening lets a double-click on the main handle's children reach mouseDoubleClick.
    mainDragger.addMouseListener (this, true);
    // A click on the main or target handle brings its whole dragger over the other one.
    mainDragger.setBroughtToFrontOnMouseClick (true);
    targetDragger.setBroughtToFrontOnMouseClick (true);
    mainDragger.getLAF().setShape (0);
    sideDragger.getLAF().setShape (1);
    targetDragger.getLAF().setShape (2);
    lookAndFeelChanged();

    const auto follow = [this] (const qvp::ParameterRef& ref, Followed which)
    {
        listeners.push_back (std::make_unique<qvp::ScopedParameterListener> (
            ref, [this, which] (float v) { parameterChanged (which, v); }));
        // The listener is registered first and the current value applied next, so the atomics and
        // flags start in line with the parameters.
        parameterChanged (which, ref.get());
    };
    const auto& refs = p.parameterRefs.bands[bandIdx];
    follow (refs.fType, kFType);
    follow (refs.lrType, kLRType);
    follow (refs.dynamicOn, kDynamicOn);
    follow (refs.active, kActive);
    follow (p.parameterRefs.na.selectedBandIdx, kSelected);

    // Added in this order, the main dragger starts in front of the target and side ones.
    for (auto* d : { &sideDragger, &targetDragger, &mainDragger })
    {
        d->setScale (1.5f);
        d->setVisible (true);
        addChildComponent (*d);
        d->setInterceptsMouseClicks (false, true);
    }

    addChildComponent (buttonPopUp);

    mainDragger.getButton().onClick = [this] { selectBand(); };
    targetDragger.getButton().onClick = [this] { selectBand(); };
    sideDragger.getButton().onClick = [this] { sideClicked(); };
    setInterceptsMouseClicks (false, true);
}

FilterButtonPanel::~FilterButtonPanel()
{
    listeners.clear();
    mainDragger.removeMouseListener (this);
    // Resetting the attachments here ends any gesture a drag left open while the draggers still
    // exist.
    sideAttachment.reset();
    targetAttachment.reset();
    mainAttachment.reset();
}

juce::RangedAudioParameter&
FilterButtonPanel::parameter (qvp::ParameterRef qvp::BandParameterRefs::*member) const
{
    auto* p = (processorRef.parameterRefs.bands[bandIdx].*member).parameter;
    jassert (p != nullptr);
    return *p;
}

void FilterButtonPanel::updateColours()
{
    const auto colour = qvgui::getColourMapColour (uiBase.getColourMap1Idx(), bandIdx);
    for (auto* d : { &mainDragger, &targetDragger, &sideDragger })
        d->getLAF().setHandleColour (colour);
}

void FilterButtonPanel::parameterChanged (Followed which, float value)
{
    switch (which)
    {
        case kSelected:
            // The value is truncated: 3.0 selects band 3.
            isSelectedBand.exchange (bandIdx == static_cast<size_t> (value));
            toUpdateDynamicAttach.exchange (true);
            toUpdateVisibility.exchange (true);
            break;
        case kFType:
            fType.exchange (static_cast<int> (value));
            toUpdateAttach.exchange (true);
            toUpdateDynamicAttach.exchange (true);
            toUpdateBounds.exchange (true);
            toUpdateVisibility.exchange (true);
            break;
        case kActive:
            isActive.exchange (value > 0.5f);
            toUpdateDynamicAttach.exchange (true);
            toUpdateVisibility.exchange (true);
            break;
        case kDynamicOn:
            dynamicOn.exchange (value > 0.5f);
            toUpdateDynamicAttach.exchange (true);
            toUpdateVisibility.exchange (true);
            break;
        case kLRType:
            lrType.exchange (static_cast<int> (value));
            toUpdateLRType.exchange (true);
            toUpdateVisibility.exchange (true);
            break;
    }
}

void FilterButtonPanel::resized()
{
    const auto bounds = getLocalBounds();
    for (auto* d : { &mainDragger, &targetDragger, &sideDragger })
        d->setBounds (bounds);

    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const float fs = uiBase.getFontSize();
    // The part of the curve area up to 20 kHz: 1 - ln(2000) / ln(2200).
    const float usable = w - std::min (w, 0.01238405704498291f * w);

    switch (fType.load())
    {
        // Types kHasGain marks without a gain: only the main handle gets an area, 1.5 font sizes
        // tall and centred; h = 200, fs = 12 gives 18 px at y = 91.
        case 3:
        case 4:
        case 5:
        case 6:
        {
            const float a = 1.5f * fs;
            mainDragger.setButtonArea ({ 0.0f, (h - a) * 0.5f, usable, a });
            break;
        }
        // Height h/2 − fs, centred: h = 200, fs = 12 gives 88 px at y = 56, shared by main and
        // target.
        case 1:
        case 2:
        case 7:
        {
            const float b = h * 0.5f - fs;
            const juce::Rectangle<float> area (0.0f, (h - b) * 0.5f, usable, b);
            mainDragger.setButtonArea (area);
            targetDragger.setButtonArea (area);
            break;
        }
        // Full height less one font size top and bottom: h = 200, fs = 12 gives y = 12, height
        // 176.
        case 0:
        case 8:
        {
            const juce::Rectangle<float> area (0.0f, fs, usable, h - 2.0f * fs);
            mainDragger.setButtonArea (area);
            targetDragger.setButtonArea (area);
            break;
        }
        default:
            break;
    }
    // The side handle moves on a 1-px line two font sizes above the bottom edge.
    sideDragger.setButtonArea ({ 0.0f, h - 2.0f * fs - 0.5f, usable, 1.0f });

    // Inset 10 px on each side, clamped so a small handle gives an empty rather than negative
    // area.
    const auto local = targetDragger.getButton().getLocalBounds();
    targetDragger.getLAF().setLabel (
        {}, juce::Justification::centred, juce::Colours::white,
        { 10, 10, std::max (0, local.getWidth() - 20), std::max (0, local.getHeight() - 20) });
}

void FilterButtonPanel::setWithinGesture (juce::RangedAudioParameter& p, float normalised)
{
    p.beginChangeGesture();
    p.setValueNotifyingHost (normalised);
    p.endChangeGesture();
}

void FilterButtonPanel::mouseDoubleClick (const juce::MouseEvent&)
{
    auto& bypass = parameter (&qvp::BandParameterRefs::bypass);
    // Flips in plain units: a raw 1 writes 0, a raw 0 writes 1.
    const float raw = bypass.convertFrom0to1 (bypass.getValue());
    setWithinGesture (bypass, bypass.convertTo0to1 (1.0f - raw));
}

void FilterButtonPanel::visibilityChanged()
{
    if (!isVisible())
        buttonPopUp.setTopLeftPosition (-1073741824, -1073741824);
}

void FilterButtonPanel::lookAndFeelChanged()
{
    // Colours come from the first colour map by band index; the constructor calls this too.
    updateColours();
    qvgui::applyTooltip (sideDragger, uiBase, qvgui::multilingual::Labels::sideBandFree);
}

void FilterButtonPanel::setSelected (bool f)
{
    auto& button = mainDragger.getButton();
    // Only a real change is sent, synchronously; the onClick it triggers reaches selectBand, whose
    // mouse check drops it.
    if (button.getToggleState() != f)
        button.setToggleState (f, juce::sendNotificationSync);
    // Cleared without notification, so their onClick handlers do not run.
    for (auto* d : { &targetDragger, &sideDragger })
        if (d->getButton().getToggleState())
            d->getButton().setToggleState (false, juce::dontSendNotification);
}

void FilterButtonPanel::selectBand()
{
    // Only a click on the handle selects, not a toggle set by code. isMouseOver can miss the
    // pressed button under a transform, so the press itself counts.
    if (!(mainDragger.getButton().isMouseOverOrDragging()
          || targetDragger.getButton().isMouseOverOrDragging()))
        return;
    if (bandIdx == static_cast<size_t> (selectedBandRaw->load()))
        return;
    if (auto* p = processorRef.parameterRefs.na.selectedBandIdx.parameter)
        setWithinGesture (*p, static_cast<float> (bandIdx)
                                  / static_cast<float> (qvstate::kBandIdxChoices.size() - 1));
    targetHovered.exchange (targetDragger.getButton().isMouseOverOrDragging());
    buttonPopUp.toFront (false);
    buttonPopUp.show();
}

void FilterButtonPanel::sideClicked()
{
    // Only switching the side handle on writes; switching it off leaves singleDynLink alone.
    if (sideDragger.getButton().getToggleState())
        setWithinGesture (parameter (&qvp::BandParameterRefs::singleDynLink), 0.0f);
}
} // namespace qvpanel
