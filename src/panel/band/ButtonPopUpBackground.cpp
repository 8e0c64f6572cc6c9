/*
 * Builds and drives the body of a band's pop-up: bypass and solo buttons, type, slope and stereo
 * boxes, a reset button, and frequency, gain and Q controls shown as value labels. Parameter
 * listeners may run on any thread. They only store fType, hasGain and bypassed in atomics and post
 * an async update, which enables, disables and dims the controls on the message thread. Presses on
 * the value labels pass through to the background, which finds the label under the mouse and
 * forwards the press, drag and release to that control's slider.
 */
#include "panel/band/ButtonPopUpBackground.h"

#include "gui/AttachHelpers.h"
#include "gui/EmbeddedImages.h"
#include "gui/ImageResampling.h"
#include "gui/multilingual/Labels.h"
#include "panel/band/FilterTypeItems.h"
#include "panel/band/FrequencyEntry.h"
#include "panel/band/ResetComponent.h"
#include "processor/PluginProcessor.h"

namespace qvpanel
{
namespace
{
using L = qvgui::multilingual::Labels;

// The array holds x, y, width and height, in that order.
juce::Rectangle<int> rectOf (const std::array<int, 4>& a)
{
    return { a[0], a[1], a[2], a[3] };
}

qvgui::ImageToggleButton::ImageSet imageOf (int first, size_t band)
{
    // The band is clamped to the last band, so an out-of-range band reuses the last band's image.
    return qvgui::ImageToggleButton::ImageSet (
        first + static_cast<int> (std::min (band, qvp::kBandNum - 1)));
}
} // namespace

ButtonPopUpBackground::ButtonPopUpBackground (PluginProcessor& processor, size_t band,
                                              qvgui::UIBase& base)
    : freqValue (*processor.parameterRefs.bands[band].freq.value)
    , processorRef (processor)
    , bandIdx (band)
    , uiBase (base)
    , bypassButton (base, imageOf (qvgui::ImageToggleButton::filterPower1, band), L::bandOn)
    , soloButton (base, imageOf (qvgui::ImageToggleButton::solo1, band), L::bandSolo)
    , fTypeBox (qvp::kFTypeChoices, base, L::filterType, {})
    , slopeBox (qvp::kSlopeChoices, base, L::slope, {})
    , lrTypeBox (qvp::kLRTypeChoices, base, L::stereoMode, {})
    , resetButton (base, qvgui::SvgToggleButton::close, L::bandReset)
    , freqSlider (0, "FREQ", base, L::freq)
    , gainSlider (0, "GAIN", base, L::gain)
    , qSlider (0, "Q", base, L::q)
    , pitchLabel (base, processor.parameterRefs.bands[band].freq.parameter)
{
    const auto& refs = processor.parameterRefs.bands[band];
    addAndMakeVisible (bypassButton);
    addAndMakeVisible (soloButton);
    buttonAttachments.add (new qvgui::ButtonCusAttachment<false> (refs.bypass, bypassButton));
    buttonAttachments.add (new qvgui::ButtonCusAttachment<false> (refs.solo, soloButton));
    // A click refreshes the enabled state at once instead of waiting for the bypass listener.
    bypassButton.onClick = [this] { triggerAsyncUpdate(); };

    for (auto* box : { &fTypeBox, &slopeBox, &lrTypeBox })
    {
        addAndMakeVisible (*box);
        box->setColourIdx (band);
        box->getBoxLookAndFeel().setItemSize (100.0f, 25);
    }
    qvgui::attachBoxes ({ &fTypeBox.getBox(), &slopeBox.getBox(), &lrTypeBox.getBox() },
                        { &refs.fType, &refs.slope, &refs.lrType }, boxAttachments);
    setFilterTypeItems (fTypeBox);
    // The type box gets wider items than the other boxes, which were given 100 just above.
    fTypeBox.getFilterLookAndFeel().setItemSize (175.0f, 25);
    makeEditable (fTypeBox);

    resetButton.onClick = [this] { resetBands (processorRef.parameterRefs, uiBase, bandIdx); };
    addAndMakeVisible (resetButton);

    qvgui::attachSliders (
        { &freqSlider.getSlider(), &gainSlider.getSlider(), &qSlider.getSlider() },
        { &refs.freq, &refs.gain, &refs.q }, sliderAttachments);

    // Typed text is read as the strip's frequency knob reads it: junk keeps the value.
    acceptFrequencyEntry (freqSlider);

    valueLabels = { &freqSlider.getValueLabel(), &gainSlider.getValueLabel(),
                    &qSlider.getValueLabel() };
    for (auto* label : valueLabels)
    {
        addAndMakeVisible (*label);
        // With the labels ignoring clicks, presses fall through to this component, where labelAt
        // and mouseDown route them to the matching slider.
        label->setInterceptsMouseClicks (false, false);
        label->setFont (juce::Font (16.0f));
    }
    addAndMakeVisible (pitchLabel);

    for (auto* knob : { &freqSlider, &gainSlider, &qSlider })
    {
        knob->setColourIdx (band);
        knob->setMouseDragSensitivity (3000);
    }
    pitchLabel.getLook().setColourIdx (band);

    fTypeListener = std::make_unique<qvp::ScopedParameterListener> (refs.fType, [this] (float v)
                                                                    { fTypeChanged (v); });
    // Each handler is run once with the current value, so the atomics are right before the direct
    // handleAsyncUpdate call below applies them.
    fTypeChanged (refs.fType.get());
    bypassListener = std::make_unique<qvp::ScopedParameterListener> (refs.bypass, [this] (float v)
                                                                     { bypassChanged (v); });
    bypassChanged (refs.bypass.get());
    handleAsyncUpdate();
}

ButtonPopUpBackground::~ButtonPopUpBackground()
{
    // Pending updates are cancelled and listeners dropped first, so no callback posts work against
    // a half-destroyed object. The attachments are then released explicitly, before the controls
    // they bind.
    cancelPendingUpdate();
    bypassListener.reset();
    fTypeListener.reset();
    sliderAttachments.clear();
    boxAttachments.clear();
    buttonAttachments.clear();
}

void ButtonPopUpBackground::fTypeChanged (float value)
{
    // Any thread: store and post; components change on the message thread only.
    const int t = static_cast<int> (value);
    fType.exchange (t);
    // A type outside kHasGain leaves hasGain at its previous value.
    if (t >= 0 && t < static_cast<int> (kHasGain.size()))
        hasGain.exchange (kHasGain[static_cast<size_t> (t)]);
    // On the message thread the lock is applied at once; otherwise the posted update applies it.
    if (juce::MessageManager::existsAndIsCurrentThread())
        applyTypeLock (t);
    triggerAsyncUpdate();
}

void ButtonPopUpBackground::bypassChanged (float value)
{
    bypassed.exchange (value > 0.5f);
    triggerAsyncUpdate();
}

void ButtonPopUpBackground::applyTypeLock (int type)
{
    // Only types 3 and 4 lock the type box. setTypeLocked runs only when the lock actually
    // changes.
    const bool locked = type == 3 || type == 4;
    if (locked == typeLocked)
        return;
    typeLocked = locked;
    setTypeLocked (fTypeBox, locked);
}

void ButtonPopUpBackground::handleAsyncUpdate()
{
    applyTypeLock (fType.load());
    const bool gain = hasGain.load();
    gainSlider.setEditable (gain);
    valueLabels[1]->repaint();

    const bool on = !bypassed.load();
    const float alpha = on ? 1.0f : 0.5f;
    for (juce::Component* c : std::initializer_list<juce::Component*>{
             &fTypeBox, &slopeBox, &lrTypeBox, valueLabels[0], valueLabels[1], valueLabels[2] })
    {
        c->setAlpha (alpha);
        c->setEnabled (on);
    }
    for (auto* knob : { &freqSlider, &gainSlider, &qSlider })
        knob->setEnabled (on);
    // This runs after the bypass pass, so a type without gain keeps the gain control and its label
    // disabled, and dims and disables the type box, even when the band is on.
    if (!gain)
    {
        gainSlider.setEnabled (false);
        valueLabels[1]->setEnabled (false);
        fTypeBox.setAlpha (0.5f);
        fTypeBox.setEnabled (false);
    }
    pitchLabel.setAlpha (alpha);
    pitchLabel.setEnabled (on);
    repaint();
}

void ButtonPopUpBackground::resized()
{
    auto place = [] (juce::Component& c, int x, int y, int w, int h, float dy)
    {
        // Each control is moved by a sub-pixel vertical translation, 0, -0.5 or +0.5, on top of
        // its integer bounds.
        c.setTransform (juce::AffineTransform::translation (0.0f, dy));
        c.setBounds (x, y, w, h);
    };
    place (*valueLabels[0], 100, 12, 70, 20, 0.0f);
    place (*valueLabels[2], 100, 42, 70, 20, -0.5f);
    place (*valueLabels[1], 100, 72, 70, 20, -0.5f);
    place (fTypeBox, 201, 12, 70, 20, 0.0f);
    place (slopeBox, 201, 42, 70, 20, -0.5f);
    place (lrTypeBox, 201, 72, 70, 20, -0.5f);
    place (bypassButton, 14, 14, 22, 22, 0.0f);
    place (soloButton, 14, 70, 22, 22, 0.0f);
    place (pitchLabel, 10, 41, 30, 22, 0.5f);
    resetButton.setBounds (rectOf (kResetArea));
}

void ButtonPopUpBackground::paint (juce::Graphics& g)
{
    const juce::Graphics::ScopedSaveState saved (g);
    // Everything drawn here, including the fallback fill, is drawn at 75% opacity.
    g.setOpacity (0.75f);
    const auto& backgroundImage = background.get();
    if (!backgroundImage.isValid())
    {
        g.setColour (uiBase.getColourByIdx (qvgui::backgroundColour));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 6.0f);
        return;
    }
    // The picture resampled once to the pop-up's pixel size: the pop-up repaints on every frame
    // in which its handle moves, and a stretched drawing would resample it each time.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // Example: a 296 × 106 pop-up at scale 2 gives a 592 × 212 cache. The transform below scales
    // it by 0.5 to fill the bounds exactly. Both sizes are at least 1.
    const int w = std::max (1, juce::roundToInt (float (getWidth()) * scale));
    const int h = std::max (1, juce::roundToInt (float (getHeight()) * scale));
    // The cache is rebuilt only when the physical size changes, for instance after a resize or a
    // move to a screen with another scale.
    if (backgroundCache.getWidth() != w || backgroundCache.getHeight() != h)
        backgroundCache = qvgui::rescaledImage (backgroundImage, w, h);
    g.drawImageTransformed (backgroundCache,
                            juce::AffineTransform::scale (float (getWidth()) / float (w),
                                                          float (getHeight()) / float (h)));
}

int ButtonPopUpBackground::labelAt (juce::Point<int> p)
{
    // Returns the first area that holds p, or -1. Index i stands for frequency, gain and Q in that
    // order in mouseMove and mouseDown, so kValueAreas must list the areas in that order.
    for (size_t i = 0; i < kValueAreas.size(); ++i)
        if (rectOf (kValueAreas[i]).contains (p))
            return static_cast<int> (i);
    return -1;
}

juce::MouseEvent ButtonPopUpBackground::forSlider (const juce::MouseEvent& e) const
{
    // Only called while dragSlider is set.
    return e.getEventRelativeTo (dragSlider);
}

void ButtonPopUpBackground::mouseMove (const juce::MouseEvent& e)
{
    static constexpr std::array<L, 3> tips{ L::freq, L::gain, L::q };
    const int i = labelAt (e.getPosition());
    setTooltip (
        i < 0 ? juce::String()
              : juce::String::fromUTF8 (
                  qvgui::multilingual::getLabel (uiBase.getLanguage(), tips[size_t (i)]).c_str()));
}

void ButtonPopUpBackground::mouseDown (const juce::MouseEvent& e)
{
    // A double-click opens the editor of the label chosen by the preceding single press. A press
    // outside all areas clears that choice, so a double-click there opens nothing.
    if (e.getNumberOfClicks() == 2)
    {
        // The value is typed: the editor of the label the last single press took.
        if (dragLabel != nullptr)
            dragLabel->showEditor();
        return;
    }
    const int i = labelAt (e.getPosition());
    if (i < 0)
    {
        dragSlider = nullptr;
        dragLabel = nullptr;
        return;
    }
    std::array<juce::Slider*, 3> sliders{ &freqSlider.getSlider(), &gainSlider.getSlider(),
                                          &qSlider.getSlider() };
    // The choice is kept until the next press, so the drag and the release reach the same slider
    // even if the mouse leaves its area.
    dragSlider = sliders[static_cast<size_t> (i)];
    dragLabel = valueLabels[static_cast<size_t> (i)];
    // A disabled control (bypassed band, a type without gain) takes no drag.
    dragSlider->mouseDown (forSlider (e));
}

void ButtonPopUpBackground::mouseDrag (const juce::MouseEvent& e)
{
    // A press outside the value areas leaves dragSlider empty, so the drag and release are
    // ignored.
    if (dragSlider != nullptr)
        dragSlider->mouseDrag (forSlider (e));
}

void ButtonPopUpBackground::mouseUp (const juce::MouseEvent& e)
{
    if (dragSlider != nullptr)
        dragSlider->mouseUp (forSlider (e));
}
} // namespace qvpanel
