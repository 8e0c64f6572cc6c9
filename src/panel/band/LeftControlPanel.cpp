/*
 * Builds the filter controls of the strip once and, on each attachGroup call, points them at one
 * band: it recreates the bypass and solo buttons, replaces the parameter attachments and
 * listeners, and recolours the widgets. The listeners may run on any thread and only store atomics
 * and post an update. handleAsyncUpdate then reads the attached band's fType and bypass on the
 * message thread and sets the editability, alpha and enabled state of every control, and the pitch
 * label's frequency. The destructor cancels pending updates and drops listeners and attachments
 * before the member controls go.
 */
#include "panel/band/LeftControlPanel.h"

#include "gui/AttachHelpers.h"
#include "gui/multilingual/Labels.h"
#include "panel/band/FilterTypeItems.h"
#include "panel/band/FrequencyEntry.h"
#include "processor/PluginProcessor.h"

namespace qvpanel
{
namespace
{
using L = qvgui::multilingual::Labels;

// Given to all three knobs, so they drag at the same rate.
constexpr int kDragDistance = 500;

// Repaints after the colour index changes so the box shows the band's colour at once.
void setBoxColour (qvgui::CompactCombobox& box, size_t band)
{
    box.setColourIdx (band);
    box.repaint();
}
} // namespace

LeftControlPanel::LeftControlPanel (PluginProcessor& processor, qvgui::UIBase& base)
    : processorRef (processor)
    , uiBase (base)
    , fTypeBox (qvp::kFTypeChoices, base, L::filterType, {})
    , slopeBox (qvp::kSlopeChoices, base, L::slope, {})
    , lrTypeBox (qvp::kLRTypeChoices, base, L::stereoMode, {})
    , bandBox (qvstate::kBandIdxChoices, base, L::bandSwitch)
    , freqSlider (0, "Freq", base, L::freq)
    , gainSlider (0, "Gain", base, L::gain)
    , qSlider (0, "Q", base, L::q)
    , pitchLabel (base, nullptr)
    , resetComponent (processor.parameterRefs, base)
{
    for (auto* box : { &fTypeBox, &slopeBox, &lrTypeBox })
    {
        addAndMakeVisible (*box);
        box->getBoxLookAndFeel().setItemSize (100.0f, 25);
    }
    setFilterTypeItems (fTypeBox);
    // Set after the items are filled in; the type box's own list look is wider than the shared
    // size given above.
    fTypeBox.getFilterLookAndFeel().setItemSize (175.0f, 25);
    makeEditable (fTypeBox);

    addAndMakeVisible (freqSlider);
    acceptFrequencyEntry (freqSlider);

    addAndMakeVisible (gainSlider);
    addAndMakeVisible (qSlider);
    // Divided by the drag sensitivity, which the widget keeps above a small floor.
    for (auto* knob : { &freqSlider, &gainSlider, &qSlider })
        knob->setMouseDragSensitivity (kDragDistance);
    // Gain may be negative and so accepts a minus sign; Q has no minus.
    gainSlider.setAllowedChars ("-0123456789.");
    qSlider.setAllowedChars ("0123456789.");

    addAndMakeVisible (bandBox);
    addAndMakeVisible (resetComponent);
    addAndMakeVisible (pitchLabel);
}

LeftControlPanel::~LeftControlPanel()
{
    // Cancelled first so no update runs on a panel being torn down; the listeners go next so no
    // thread can post a new one.
    cancelPendingUpdate();
    fTypeListener.reset();
    bypassListener.reset();
    freqListener.reset();
    // The attachments go before the controls they serve.
    buttonAttachments.clear();
    boxAttachments.clear();
    sliderAttachments.clear();
}

float LeftControlPanel::rawValue (qvp::ParameterRef qvp::BandParameterRefs::*parameter,
                                  size_t band) const
{
    return (processorRef.parameterRefs.bands[band].*parameter).get();
}

void LeftControlPanel::attachGroup (size_t band)
{
    // The old band's listeners go before bandIdx changes, so their callbacks stop before the panel
    // moves to the new band.
    fTypeListener.reset();
    bypassListener.reset();

    // Read from other threads by fTypeChanged and handleAsyncUpdate, hence the atomic store.
    bandIdx.exchange (band);

    setBoxColour (fTypeBox, band);
    setBoxColour (slopeBox, band);
    setBoxColour (lrTypeBox, band);
    bandBox.setColourIdx (band);
    bandBox.repaint();

    // The old attachments still point at the old buttons: they go first.
    buttonAttachments.clear();
    boxAttachments.clear();
    sliderAttachments.clear();

    // A band index at or above kBandNum picks the last band's button images.
    const auto imageBand = static_cast<int> (std::min (band, qvp::kBandNum - 1));
    // Assigning the unique pointer destroys the previous button; its attachment was already
    // cleared above, so nothing refers to it.
    bypassButton = std::make_unique<qvgui::ImageToggleButton> (
        uiBase,
        qvgui::ImageToggleButton::ImageSet (qvgui::ImageToggleButton::filterPower1 + imageBand),
        L::bandOn);
    addAndMakeVisible (*bypassButton);
    // Raised above the other children without taking keyboard focus.
    bypassButton->toFront (false);
    soloButton = std::make_unique<qvgui::ImageToggleButton> (
        uiBase, qvgui::ImageToggleButton::ImageSet (qvgui::ImageToggleButton::solo1 + imageBand),
        L::bandSolo);
    addAndMakeVisible (*soloButton);
    soloButton->toFront (false);

    freqSlider.setColourIdx (band);
    gainSlider.setColourIdx (band);
    qSlider.setColourIdx (band);
    pitchLabel.getLook().setColourIdx (band);
    pitchLabel.getLabel().repaint();
    resetComponent.band.exchange (band);

    const auto& refs = processorRef.parameterRefs.bands[band];
    fTypeListener = std::make_unique<qvp::ScopedParameterListener> (
        refs.fType, [this, band] (float v) { fTypeChanged (band, v); });
    bypassListener = std::make_unique<qvp::ScopedParameterListener> (refs.bypass, [this] (float)
                                                                     { triggerAsyncUpdate(); });

    buttonAttachments.add (new qvgui::ButtonCusAttachment<false> (refs.bypass, *bypassButton));
    buttonAttachments.add (new qvgui::ButtonCusAttachment<false> (refs.solo, *soloButton));

    qvgui::attachBoxes ({ &fTypeBox.getBox(), &slopeBox.getBox(), &lrTypeBox.getBox() },
                        { &refs.fType, &refs.slope, &refs.lrType }, boxAttachments);
    // The band box follows the shared selectedBandIdx, not a parameter of this band.
    qvgui::attachBoxes ({ &bandBox.getBox() }, { &processorRef.parameterRefs.na.selectedBandIdx },
                        boxAttachments);
    qvgui::attachSliders (
        { &freqSlider.getSlider(), &gainSlider.getSlider(), &qSlider.getSlider() },
        { &refs.freq, &refs.gain, &refs.q }, sliderAttachments);

    // Called directly for the current value: stores hasGain and, since bandIdx already equals
    // band, posts the first update.
    fTypeChanged (band, refs.fType.get());

    freqSlider.setUnitIdx (1);
    gainSlider.setUnitIdx (2);

    // Dropped before the pitch label gets the new band's parameter, so the old listener never
    // updates it.
    freqListener.reset();
    pitchLabel.parameter = refs.freq.parameter;
    // Without a frequency parameter the pitch label keeps no listener and shows no updated
    // frequency.
    if (auto* p = pitchLabel.parameter)
    {
        pitchLabel.updateFreq (p->convertFrom0to1 (p->getValue()));
        freqListener = std::make_unique<qvp::ScopedParameterListener> (refs.freq, [this] (float)
                                                                       { triggerAsyncUpdate(); });
    }

    // Places the newly created buttons, which exist only from here on, and resets the knob labels.
    resized();
    showIdleLabels();
}

void LeftControlPanel::fTypeChanged (size_t band, float newValue)
{
    // Any thread: store and post; the components change in the update.
    const auto t = static_cast<int> (newValue);
    // A type outside kHasGain leaves the stored flag as it was.
    if (t >= 0 && t < static_cast<int> (kHasGain.size()))
        hasGain.exchange (kHasGain[static_cast<size_t> (t)]);
    // Only the attached band posts an update.
    if (band == bandIdx.load())
        triggerAsyncUpdate();
}

void LeftControlPanel::handleAsyncUpdate()
{
    // The attached band's values as they are now: coalesced updates (a state restore) must not
    // act on widgets that their attachments have not refreshed yet.
    const auto band = bandIdx.load();
    const auto type = static_cast<int> (rawValue (&qvp::BandParameterRefs::fType, band));
    // An fType of 3.0 reads kHasGain[3]; a type outside the table keeps the flag last stored.
    const bool gain = type < 0 || type >= static_cast<int> (kHasGain.size())
                          ? hasGain.load()
                          : kHasGain[static_cast<size_t> (type)];
    hasGain.exchange (gain);

    // The box's look and tooltip change only when the type's changeability does: frequency
    // updates arrive here at automation rate.
    const bool locked = type == 3 || type == 4;
    // Compared with the cached flag, so setTypeLocked runs only when lockedness flips.
    if (locked != typeLocked)
    {
        typeLocked = locked;
        setTypeLocked (fTypeBox, locked);
    }

    gainSlider.setEditable (gain);

    // Bypass counts as on from 0.5 up.
    const bool bypassed = rawValue (&qvp::BandParameterRefs::bypass, band) >= 0.5f;
    const float alpha = bypassed ? 0.5f : 1.0f;
    for (auto* box : { &fTypeBox, &slopeBox, &lrTypeBox })
    {
        box->setAlpha (alpha);
        box->setEnabled (!bypassed);
    }
    // Applied after the loop above, so a type without gain dims the type box to 128/255 and
    // disables it even when the band is not bypassed.
    if (!gain)
    {
        fTypeBox.setAlpha (128.0f / 255.0f);
        fTypeBox.setEnabled (false);
    }
    for (auto* knob : { &freqSlider, &gainSlider, &qSlider })
    {
        for (auto* label : { &knob->getNameLabel(), &knob->getValueLabel() })
        {
            label->setAlpha (alpha);
            label->setEnabled (!bypassed);
        }
    }
    for (auto* knob : { &freqSlider, &gainSlider, &qSlider })
        knob->setEnabled (!bypassed);
    pitchLabel.setAlpha (alpha);
    pitchLabel.setEnabled (!bypassed);

    // The label's frequency is the parameter's 0..1 value converted back to its range.
    if (auto* p = pitchLabel.parameter)
        pitchLabel.updateFreq (p->convertFrom0to1 (p->getValue()));
    repaint();
}

void LeftControlPanel::showIdleLabels()
{
    for (auto* knob : { &freqSlider, &gainSlider, &qSlider })
    {
        knob->getNameLabel().setVisible (true);
        knob->getValueLabel().setVisible (false);
    }
}

void LeftControlPanel::visibilityChanged()
{
    showIdleLabels();
}

void LeftControlPanel::resized()
{
    // The buttons are null until the first attachGroup.
    if (bypassButton != nullptr)
        bypassButton->setBounds (15, 31, 20, 20);
    if (soloButton != nullptr)
        soloButton->setBounds (14, 97, 22, 22);
    fTypeBox.setBounds (274, 28, 80, 20);
    // The transform moves the slope box down half a pixel.
    slopeBox.setTransform (juce::AffineTransform (1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.5f));
    slopeBox.setBounds (274, 64, 80, 20);
    lrTypeBox.setBounds (274, 100, 80, 20);
    freqSlider.setBounds (46, 25, 73, 95);
    qSlider.setBounds (117, 25, 73, 95);
    gainSlider.setBounds (188, 25, 73, 95);
    pitchLabel.setBounds (10, 63, 30, 22);
    // The reset button beside the filter type: a small close mark at the strip's right edge.
    resetComponent.setBounds (355, 31, 14, 14);
}
} // namespace qvpanel
