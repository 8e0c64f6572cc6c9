/*
 * Lays out a band's dynamics controls: fourteen linear sliders described by two parallel tables,
 * rotary knobs for side frequency, side Q and threshold, a side solo button, a settings button and
 * two invisible sliders stacked over attack and release. attachGroup rebinds them to a band by
 * adding the band suffix to each parameter stem and attaching the sliders through the processor's
 * parameter tree. The two overlay sliders instead write to the main parameter of the band's attack
 * and release handlers in the processor's controller. The side knobs hide while the band's
 * single_dyn_link is on.
 */
#include "panel/band/OldRightControlPanel.h"

#include "gui/AttachHelpers.h"
#include "gui/EmbeddedImages.h"
#include "gui/SnappingSlider.h"
#include "processor/PluginProcessor.h"

namespace qvpanel
{
namespace
{
using L = qvgui::multilingual::Labels;

// Each value indexes both kLinearSpecs and kLinearStems, so both tables must keep this order and
// length.
enum Linear : size_t
{
    knee = 0,
    attack,
    attackTarget,
    release,
    releaseTarget,
    ratio,
    delta,
    flux,
    attackPeak,
    attackRms,
    releasePeak,
    releaseRms,
    attackMix,
    releaseMix
};

struct LinearSpec
{
    const char* name;
    int flag;
    L label;
};

// Each entry gives the slider's name text, flag and label, passed to the slider's constructor in
// enum order.
constexpr std::array<LinearSpec, OldRightControlPanel::kLinearNum> kLinearSpecs{ {
    { "Knee", 0, L::kneeWidth },
    { "Attack", 1, L::attack },
    { "Target", 1, L::attack },
    { "Release", 1, L::release },
    { "Target", 1, L::attack },
    { "Ratio", 0, L::ratio },
    { "Delta", 0, L::none },
    { "Ratio", 1, L::attack },
    { "Peak", 1, L::attack },
    { "Rms", 1, L::attack },
    { "Peak", 1, L::attack },
    { "Rms", 1, L::attack },
    { "Mix", 1, L::attack },
    { "Mix", 1, L::attack },
} };

constexpr int kOldRightDragDistance = 500;
} // namespace

// Parameter ids without the band suffix, which attachGroup adds through appendSuffix.
const std::array<const char*, OldRightControlPanel::kLinearNum> OldRightControlPanel::kLinearStems{
    "knee_width",
    "attack",
    "targetAttackParam",
    "release",
    "targetReleaseParam",
    "ratio",
    "thresholdDelta",
    "flux",
    "attackPeakSmoothParam",
    "attackRmsSmoothParam",
    "releasePeakSmoothParam",
    "releaseRmsSmoothParam",
    "attackMixParam",
    "releaseMixParam"
};

OldRightControlPanel::OldRightControlPanel (PluginProcessor& processor, qvgui::UIBase& base)
    : processorRef (processor)
    , uiBase (base)
    , parametersRef (processor.parameters)
    , parametersNARef (processor.parametersNA)
    , sideSoloButton (base, qvgui::ImageToggleButton::solo, L::sideSolo)
    , sideFreqSlider (1, "FREQ", base, L::sideFreq)
    , sideQSlider (1, "Q", base, L::sideQ)
    , thresholdSlider (2, "Thresh", base, L::threshold)
    , floatingAttackSlider ("Attack", base, 1, L::attack)
    , floatingReleaseSlider ("Release", base, 1, L::attack)
    , settingsButton (base, qvgui::SvgToggleButton::settings, L::globalDynamicSettings)
{
    for (size_t i = 0; i < kLinearNum; ++i)
        linearSliders[i] = std::make_unique<qvgui::CompactLinearSlider> (
            kLinearSpecs[i].name, base, kLinearSpecs[i].flag, kLinearSpecs[i].label);
    background = qvgui::loadEmbeddedImage ("contol panel background.png");
    markers = qvgui::loadEmbeddedImage ("vertical slider markers.png");

    addAndMakeVisible (sideSoloButton);
    // Children added later sit above earlier ones, so the floating sliders added next lie over
    // attack and release and take the drags there.
    for (auto i : { knee, attack, attackTarget, release, releaseTarget, ratio, flux, delta })
        addAndMakeVisible (linear (i));
    addAndMakeVisible (floatingAttackSlider);
    addAndMakeVisible (floatingReleaseSlider);
    for (auto i : { attackPeak, attackRms, releasePeak, releaseRms, attackMix, releaseMix })
        addAndMakeVisible (linear (i));
    addAndMakeVisible (sideFreqSlider);
    addAndMakeVisible (sideQSlider);
    addAndMakeVisible (thresholdSlider);
    addAndMakeVisible (settingsButton);
    settingsButton.toFront (false);

    // Invisible, over the attack and release sliders: drags there edit the automatic times.
    floatingAttackSlider.setAlpha (0.0f);
    floatingReleaseSlider.setAlpha (0.0f);

    // Converts the slider's value, in parameter units, to 0..1 and writes it; a null parameter is
    // skipped.
    const auto writeFloating = [] (juce::Slider& s, juce::AudioParameterFloat* p)
    {
        if (p != nullptr)
            p->setValueNotifyingHost (p->convertTo0to1 (static_cast<float> (s.getValue())));
    };
    auto& fa = floatingAttackSlider.getSlider();
    fa.onValueChange = [this, &fa, writeFloating] { writeFloating (fa, floatingAttackParameter); };
    // Drag end writes the final value once more.
    fa.onDragEnd = [this, &fa, writeFloating] { writeFloating (fa, floatingAttackParameter); };
    auto& fr = floatingReleaseSlider.getSlider();
    fr.onValueChange = [this, &fr, writeFloating] { writeFloating (fr, floatingReleaseParameter); };
    fr.onDragEnd = [this, &fr, writeFloating] { writeFloating (fr, floatingReleaseParameter); };

    updateRotaryStyle();
}

OldRightControlPanel::~OldRightControlPanel()
{
    // Attachments go before the sliders and buttons they refer to.
    floatingReleaseAttachment.reset();
    floatingAttackAttachment.reset();
    sliderAttachments.clear();
    bypassAttachment.reset();
    dynLinkAttachment.reset();
    buttonAttachments.clear();
}

void OldRightControlPanel::bindFloating (qvgui::CompactLinearSlider& slider,
                                         juce::AudioParameterFloat* parameter,
                                         std::unique_ptr<juce::ParameterAttachment>& attachment)
{
    // The old attachment goes even when the new parameter is null, which leaves the slider
    // unbound.
    attachment.reset();
    if (parameter == nullptr)
        return;
    const auto& r = parameter->getNormalisableRange();
    // Copies the parameter's float range, skew included, into the slider, so its value is in
    // parameter units as writeFloating expects.
    slider.getSlider().setNormalisableRange (
        juce::NormalisableRange<double> (r.start, r.end, r.interval, r.skew, r.symmetricSkew));
    attachment = std::make_unique<juce::ParameterAttachment> (
        *parameter, [] (float) {}, nullptr);
    attachment->sendInitialUpdate();
}

void OldRightControlPanel::attachGroup (size_t b)
{
    band.exchange (b);

    for (auto i : { attack, attackTarget })
        linear (i).setColourIdx (b);
    floatingAttackSlider.setColourIdx (b);
    for (auto i : { attackPeak, attackRms, release, releaseTarget, releasePeak, releaseRms, knee })
        linear (i).setColourIdx (b);
    for (auto* knob : { &sideFreqSlider, &sideQSlider, &thresholdSlider })
        knob->setColourIdx (b);
    for (auto i : { ratio, delta, flux })
        linear (i).setColourIdx (b);
    // Repaints the labels so they take the new colour at once.
    for (auto& s : linearSliders)
    {
        s->getNameLabel().repaint();
        s->getValueLabel().repaint();
    }

    const auto id = [b] (const char* stem) { return qvp::appendSuffix (stem, b); };

    // Old attachments are cleared before any new one binds the same sliders.
    buttonAttachments.clear();
    sliderAttachments.clear();

    std::vector<juce::Slider*> sliders;
    std::vector<std::string> ids;
    // Builds parallel lists: slider i with stem i plus the band suffix.
    for (size_t i = 0; i < kLinearNum; ++i)
    {
        sliders.push_back (&linear (i).getSlider());
        ids.push_back (id (kLinearStems[i]));
    }
    qvgui::attachSliders (sliders, ids, parametersRef, sliderAttachments);
    qvgui::attachSliders (
        { &sideFreqSlider.getSlider(), &sideQSlider.getSlider(), &thresholdSlider.getSlider() },
        { id ("side_freq"), id ("side_Q"), id ("threshold") }, parametersRef, sliderAttachments);

    // A band index past the controller's bands uses the last band's handlers.
    auto& record = processorRef.controller.bands[std::min (b, qvp::kBandNum - 1)];
    attackHandler = &record.attackHandler;
    releaseHandler = &record.releaseHandler;
    floatingAttackParameter = attackHandler->getMainPara();
    floatingReleaseParameter = releaseHandler->getMainPara();
    bindFloating (floatingAttackSlider, floatingAttackParameter, floatingAttackAttachment);
    bindFloating (floatingReleaseSlider, floatingReleaseParameter, floatingReleaseAttachment);

    sideFreqSlider.setUnitIdx (1);
    thresholdSlider.setUnitIdx (2);

    // A hidden panel resets the labels in visibilityChanged when it is shown.
    if (isVisible())
        showIdleSideLabels();

    dynLinkAttachment.reset();
    if (auto* p = parametersRef.getParameter (id ("single_dyn_link")))
    {
        // Shows the side knobs only while single_dyn_link is below 0.5; the attachment calls back
        // on the message thread, and sendInitialUpdate applies the current value at once.
        dynLinkAttachment = std::make_unique<juce::ParameterAttachment> (
            *p,
            [this] (float v)
            {
                sideFreqSlider.setVisible (v < 0.5f);
                sideQSlider.setVisible (v < 0.5f);
            },
            nullptr);
        dynLinkAttachment->sendInitialUpdate();
    }
    bypassAttachment.reset();
    if (auto* p = parametersRef.getParameter (id ("bypass")))
    {
        bypassAttachment = std::make_unique<juce::ParameterAttachment> (
            *p, [] (float) {}, nullptr);
        bypassAttachment->sendInitialUpdate();
    }
}

void OldRightControlPanel::updateRotaryStyle()
{
    for (auto* knob : { &sideFreqSlider, &sideQSlider, &thresholdSlider })
    {
        // Sensitivity is set after updateSliderStyle, so a style update never leaves the knobs
        // with another drag rate.
        knob->updateSliderStyle();
        // Divided by the drag sensitivity, which the widget keeps above a small floor.
        knob->setMouseDragSensitivity (kOldRightDragDistance);
    }
    for (auto* s : { &linear (knee).getSlider(), &linear (attack).getSlider(),
                     &floatingAttackSlider.getSlider(), &linear (release).getSlider() })
        s->setMouseDragSensitivity (kOldRightDragDistance);
}

void OldRightControlPanel::showIdleSideLabels()
{
    for (auto* knob : { &sideFreqSlider, &sideQSlider })
    {
        knob->getNameLabel().setVisible (true);
        knob->getValueLabel().setVisible (false);
    }
}

void OldRightControlPanel::visibilityChanged()
{
    if (isVisible())
        showIdleSideLabels();
}

void OldRightControlPanel::lookAndFeelChanged()
{
    updateRotaryStyle();
}

void OldRightControlPanel::paint (juce::Graphics& g)
{
    // Without a valid image nothing is drawn.
    if (background.isValid())
        g.drawImage (background, getLocalBounds().toFloat(),
                     juce::RectanglePlacement::stretchToFit);
}

void OldRightControlPanel::resized()
{
    thresholdSlider.setBounds (540, 37, 68, 95);
    // The slider starts 14 pixels above the panel's top.
    linear (attack).setBounds (2, -14, 44, 147);
    // Same bounds as the attack slider, so the invisible overlay covers it exactly; the same holds
    // for release below.
    floatingAttackSlider.setBounds (2, -14, 44, 147);
    linear (attackTarget).setBounds (47, -14, 44, 147);
    linear (attackPeak).setBounds (92, -14, 44, 147);
    linear (attackRms).setBounds (137, -14, 44, 147);
    linear (attackMix).setBounds (182, -14, 44, 147);
    linear (release).setBounds (227, -14, 44, 147);
    floatingReleaseSlider.setBounds (227, -14, 44, 147);
    linear (releaseTarget).setBounds (272, -14, 44, 147);
    linear (releasePeak).setBounds (317, -14, 44, 147);
    linear (releaseRms).setBounds (362, -14, 44, 147);
    linear (releaseMix).setBounds (407, -14, 44, 147);
    linear (flux).setBounds (497, -14, 44, 147);
    // Applied again on every resize, as in lookAndFeelChanged.
    updateRotaryStyle();
}
} // namespace qvpanel
