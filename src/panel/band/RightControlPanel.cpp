/*
 * Binds the dynamics strip to one band at a time and dims or locks its controls from that band's
 * parameters. attachGroup drops the old listeners and attachments, recolours the widgets, attaches
 * buttons, knobs and mode boxes, and listens to the band's bypass and automatic-time parameters.
 * Those listeners only set atomic flags and post an update. handleAsyncUpdate then reads the
 * parameters directly, dims and disables everything while the band is bypassed, and locks the
 * attack or release knob while its automatic mode is on.
 */
#include "panel/band/RightControlPanel.h"

#include "gui/AttachHelpers.h"
#include "processor/PluginProcessor.h"

namespace qvpanel
{
namespace
{
using L = qvgui::multilingual::Labels;
} // namespace

RightControlPanel::RightControlPanel (PluginProcessor& processor, qvgui::UIBase& base)
    : processorRef (processor)
    , uiBase (base)
    , boomButton (base, qvgui::ImageToggleButton::boom, L::upwardsExpansion)
    , autoAttackButton (base, qvgui::ImageToggleButton::automatic, L::autoAttack)
    , autoReleaseButton (base, qvgui::ImageToggleButton::automatic, L::autoRelease)
    , drTypeBox (qvp::kDRTypeChoices, base, L::upwardsExpansion, {})
    , autoAttackBox (qvp::kDirectAutoChoices, base, L::autoAttack, {})
    , autoReleaseBox (qvp::kDirectAutoChoices, base, L::autoRelease, {})
    , ratioSlider (1, "Ratio", base, L::ratio)
    , thresholdSlider (2, "Thresh", base, L::threshold)
    , attackSlider (1, "Attack", base, L::attack)
    , releaseSlider (1, "Release", base, L::release)
{
    addAndMakeVisible (boomButton);
    addAndMakeVisible (autoAttackButton);
    addAndMakeVisible (autoReleaseButton);

    ratioSlider.setUnitIdx (4);
    ratioSlider.setPercentEntry (true);
    addAndMakeVisible (ratioSlider);
    addAndMakeVisible (thresholdSlider);
    addAndMakeVisible (attackSlider);
    addAndMakeVisible (releaseSlider);
    // The mode boxes are attached like the buttons but have no place in the strip: the buttons
    // show the same choices.
    addAndMakeVisible (drTypeBox);
    addAndMakeVisible (autoAttackBox);
    addAndMakeVisible (autoReleaseBox);

    thresholdSlider.setUnitIdx (2);
    for (auto* knob : { &attackSlider, &releaseSlider })
    {
        knob->setUnitIdx (4);
        knob->setRoundedPercentEntry (true);
    }
    for (auto* box : { &drTypeBox, &autoAttackBox, &autoReleaseBox })
        box->getBoxLookAndFeel().setItemSize (80.0f, 25);

    // While attached is still false and both mode flags start raised, this first update locks both
    // timing knobs.
    triggerAsyncUpdate();
}

RightControlPanel::~RightControlPanel()
{
    // The pending update is cancelled and the listeners are cleared before the attachments, so no
    // parameter callback can post work while the panel is torn down.
    cancelPendingUpdate();
    listeners.clear();
    sliderAttachments.clear();
    boxAttachments.clear();
    buttonAttachments.clear();
}

float RightControlPanel::rawValue (qvp::ParameterRef qvp::BandParameterRefs::*parameter,
                                   size_t band) const
{
    // For example, rawValue (&qvp::BandParameterRefs::bypass, 2) reads band 2's bypass through the
    // member pointer.
    return (processorRef.parameterRefs.bands[band].*parameter).get();
}

void RightControlPanel::attachGroup (size_t band)
{
    // Cleared before the band index moves, so later changes on the old band no longer raise flags.
    listeners.clear();

    bandIdx.exchange (band);

    for (auto* knob : { &attackSlider, &releaseSlider, &ratioSlider, &thresholdSlider })
        knob->setColourIdx (band);
    for (auto* box : { &drTypeBox, &autoAttackBox, &autoReleaseBox })
        box->setColourIdx (band);

    // Old attachments are deleted before new ones are made; otherwise they would keep driving the
    // same widgets with the old band's values.
    sliderAttachments.clear();
    boxAttachments.clear();
    buttonAttachments.clear();

    const auto& refs = processorRef.parameterRefs.bands[band];
    qvgui::attachButtons ({ &boomButton, &autoAttackButton, &autoReleaseButton },
                          { &refs.drType, &refs.autoAttack, &refs.autoRelease }, buttonAttachments);
    // The ratio knob is bound to the band's flux parameter.
    qvgui::attachSliders ({ &attackSlider.getSlider(), &releaseSlider.getSlider(),
                            &ratioSlider.getSlider(), &thresholdSlider.getSlider() },
                          { &refs.attack, &refs.release, &refs.flux, &refs.threshold },
                          sliderAttachments);
    qvgui::attachBoxes ({ &drTypeBox.getBox(), &autoAttackBox.getBox(), &autoReleaseBox.getBox() },
                        { &refs.drType, &refs.autoAttack, &refs.autoRelease }, boxAttachments);

    // One lambda shape serves all three parameters; isBypass tells parameterChanged which kind of
    // change it heard.
    for (auto* ref : { &refs.bypass, &refs.autoAttack, &refs.autoRelease })
    {
        const bool isBypass = ref == &refs.bypass;
        listeners.push_back (std::make_unique<qvp::ScopedParameterListener> (
            *ref, [this, isBypass] (float v) { parameterChanged (isBypass, v); }));
    }

    attached = true;
    // Forces a full refresh for the new band: the bypass state, and both locks through the flags
    // that parameterChanged raises.
    parameterChanged (true, refs.bypass.get());
}

void RightControlPanel::parameterChanged (bool isBypass, float newValue)
{
    if (isBypass)
        bypassed.exchange (newValue != 0.0f);
    attackModeChanged.exchange (true);
    releaseModeChanged.exchange (true);
    triggerAsyncUpdate();
}

void RightControlPanel::applyLock (qvgui::TwoValueRotarySlider& knob, bool locked)
{
    // 128 / 255 is about half opacity, the same dimming as a bypassed band.
    knob.getSlider().setAlpha (locked ? 128.0f / 255.0f : 1.0f);
    knob.getSlider().setEnabled (!locked);
}

void RightControlPanel::handleAsyncUpdate()
{
    // The attached band's values as they are now, not the widgets' (which a coalesced update may
    // reach before their attachments have refreshed them).
    const auto band = bandIdx.load();
    // Parameters hold 0 or 1, so 0.5 splits them; before any attachGroup the last stored flag is
    // used instead.
    const bool isBypassed =
        attached ? rawValue (&qvp::BandParameterRefs::bypass, band) >= 0.5f : bypassed.load();
    bypassed.exchange (isBypassed);
    const float alpha = isBypassed ? 0.5f : 1.0f;
    const bool enabled = !isBypassed;

    for (auto* c : std::initializer_list<juce::Component*>{
             &thresholdSlider, &ratioSlider, &attackSlider, &releaseSlider, &drTypeBox.getBox(),
             &autoAttackBox.getBox(), &autoReleaseBox.getBox(), &boomButton, &autoAttackButton,
             &autoReleaseButton })
    {
        c->setAlpha (alpha);
        c->setEnabled (enabled);
    }
    for (auto* knob : { &thresholdSlider, &ratioSlider, &attackSlider, &releaseSlider })
    {
        for (auto* label : { &knob->getNameLabel(), &knob->getValueLabel() })
        {
            label->setAlpha (alpha);
            label->setEnabled (enabled);
        }
    }
    for (auto* knob : { &thresholdSlider, &ratioSlider, &attackSlider, &releaseSlider })
        knob->setEnabled (enabled);

    bool expected = true;
    // A flag is cleared only when it was set. A flag a listener raises after this exchange stays
    // set and is handled by the next update.
    if (attackModeChanged.compare_exchange_strong (expected, false))
        applyLock (attackSlider,
                   !attached || rawValue (&qvp::BandParameterRefs::autoAttack, band) >= 0.5f);
    expected = true;
    if (releaseModeChanged.compare_exchange_strong (expected, false))
        applyLock (releaseSlider,
                   !attached || rawValue (&qvp::BandParameterRefs::autoRelease, band) >= 0.5f);

    // Each update returns the knobs to showing their names, whatever a drag left on display.
    showIdleLabels();
    repaint();
}

void RightControlPanel::showIdleLabels()
{
    for (auto* knob : { &ratioSlider, &thresholdSlider, &attackSlider, &releaseSlider })
    {
        knob->getNameLabel().setVisible (true);
        knob->getValueLabel().setVisible (false);
    }
}

void RightControlPanel::visibilityChanged()
{
    showIdleLabels();
}

void RightControlPanel::resized()
{
    // Fixed pixel layout; the mode boxes get no bounds, so they keep a size of zero.
    boomButton.setBounds (130, 0, 54, 23);
    autoAttackButton.setBounds (213, 0, 54, 23);
    autoReleaseButton.setBounds (296, 0, 54, 23);
    thresholdSlider.setBounds (25, 24, 76, 103);
    ratioSlider.setBounds (124, 33, 67, 94);
    attackSlider.setBounds (207, 33, 67, 94);
    releaseSlider.setBounds (290, 33, 67, 94);
}
} // namespace qvpanel
