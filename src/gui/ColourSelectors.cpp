/*
 * Implements colour swatches that open a colourspace picker in a call-out box over a given parent
 * component. A swatch can have an opacity slider beside it, and a colour-map chooser shows a
 * preview strip. A click on a swatch opens a fresh picker, listens to its changes, and copies the
 * picked colour while keeping the swatch's own alpha. That alpha is set by the opacity slider and
 * by setColourValue. CallOutBoxLAF draws the call-out as a shadowed rounded panel just around its
 * content.
 */
#include "gui/ColourSelectors.h"

namespace qvgui
{
namespace
{
juce::uint8 selectorOpacityToAlpha (float o)
{
    // Clamps opacity to 0..1 and scales it to 0..255: 0.2 gives 51, and anything at or below 0
    // gives 0.
    if (o <= 0.0f)
        return 0;
    if (o >= 1.0f)
        return 255;
    return static_cast<juce::uint8> (juce::roundToInt (o * 255.0f));
}
} // namespace

CallOutBoxLAF::CallOutBoxLAF (UIBase& b)
    : base (b)
{
}

void CallOutBoxLAF::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g,
                                              const juce::Path&, juce::Image&)
{
    // A panel just around the picker, raised over the page by a soft shadow and a hairline edge,
    // so that it does not read as part of the page it covers. The box keeps a margin for the
    // arrow, which is not drawn.
    const float fs = base.getFontSize();
    auto area = box.getLocalBounds().toFloat();
    if (auto* content = box.getChildComponent (0))
        area = content->getBounds().toFloat().expanded (0.25f * fs).getIntersection (area);
    juce::Path panel;
    panel.addRoundedRectangle (area, 0.5f * fs);
    juce::DropShadow (juce::Colours::black.withAlpha (0.6f), juce::roundToInt (0.4f * fs),
                      { 0, juce::roundToInt (0.15f * fs) })
        .drawForPath (g, panel);
    g.setColour (base.getColourByIdx (backgroundColour));
    g.fillPath (panel);
    g.setColour (base.getColourByIdx (textColour).withAlpha (0.25f));
    g.strokePath (panel, juce::PathStrokeType (1.0f));
}

SelectorBox::SelectorBox (UIBase& b)
    : picker (juce::ColourSelector::showColourspace, juce::roundToInt (0.5f * b.getFontSize()),
              juce::roundToInt (0.33f * b.getFontSize()))
    , base (b)
{
    addAndMakeVisible (picker);
}

SelectorBox::~SelectorBox() = default;

void SelectorBox::resized()
{
    const float s = 0.5f * base.getFontSize();
    picker.setBounds (juce::roundToInt (s / 2.0f), juce::roundToInt (s / 2.0f),
                      juce::roundToInt (static_cast<float> (getWidth()) - s),
                      juce::roundToInt (static_cast<float> (getHeight()) - s));
}

ColourSelector::ColourSelector (UIBase& b, juce::Component& p)
    : base (b)
    , callOutLaf (b)
    , parent (p)
{
}

ColourSelector::~ColourSelector()
{
    // A picker left open would otherwise keep calling into this swatch.
    closePicker();
}

void ColourSelector::closePicker()
{
    // Stops listening before the picker goes, so no late change reaches this swatch.
    if (auto* box = selectorBox.getComponent())
        box->getPicker().removeChangeListener (this);
    selectorBox = nullptr;
    if (auto* callOut = callOutBox.getComponent())
    {
        // The call-out may outlive this swatch, so it first drops the look-and-feel that this
        // swatch owns.
        callOut->setLookAndFeel (nullptr);
        callOut->dismiss();
    }
    callOutBox = nullptr;
}

void ColourSelector::mouseDown (const juce::MouseEvent&)
{
    // Any picker still open is closed first, so each swatch has at most one.
    closePicker();

    auto box = std::make_unique<SelectorBox> (base);
    auto& picker = box->getPicker();
    picker.setColour (juce::ColourSelector::backgroundColourId,
                      base.getColourByIdx (backgroundColour));
    // The picker shows a colourspace only, so it gets the colour at full alpha;
    // changeListenerCallback puts the swatch's own alpha back.
    if (selectedColour != picker.getCurrentColour())
        picker.setCurrentColour (selectedColour.withAlpha (1.0f), juce::dontSendNotification);
    picker.addChangeListener (this);
    box->setSize (juce::roundToInt (base.getFontSize() * widthScale),
                  juce::roundToInt (base.getFontSize() * heightScale));

    selectorBox = box.get();
    // The swatch's bounds are turned into the parent's coordinates, since the call-out is placed
    // inside that parent.
    const auto area = parent.getLocalArea (getParentComponent(), getBounds());
    auto& callOut = juce::CallOutBox::launchAsynchronously (std::move (box), area, &parent);
    callOut.setLookAndFeel (&callOutLaf);
    callOutBox = &callOut;
}

void ColourSelector::paint (juce::Graphics& g)
{
    g.setColour (selectedColour);
    g.fillRect (7, 2, std::max (0, getWidth() - 14), std::max (0, getHeight() - 14));
}

void ColourSelector::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (auto* picker = dynamic_cast<juce::ColourSelector*> (source))
    {
        // Takes the picked red, green and blue but keeps the swatch's alpha.
        selectedColour = picker->getCurrentColour().withAlpha (selectedColour.getAlpha());
        repaint();
    }
}

ColourOpacitySelector::ColourOpacitySelector (UIBase& b, juce::Component& parent, bool opacity)
    : base (b)
    , colourSelector (b, parent)
    , opacitySlider ("Opacity", b, 0, multilingual::Labels::none)
    , withOpacity (opacity)
{
    if (withOpacity)
    {
        opacitySlider.getSlider().setRange (0.0, 1.0, 0.01);
        opacitySlider.getSlider().addListener (this);
        addAndMakeVisible (opacitySlider);
    }
    addAndMakeVisible (colourSelector);
}

ColourOpacitySelector::~ColourOpacitySelector()
{
    if (withOpacity)
        opacitySlider.getSlider().removeListener (this);
}

void ColourOpacitySelector::setColourValue (juce::Colour c)
{
    colourSelector.setSelectedColour (c);
    // Alpha 51 shows as 0.2. When the slider is listened to, the asynchronous notification later
    // sets the swatch's alpha from the slider's value.
    opacitySlider.getSlider().setValue (c.getAlpha() / 255.0, juce::sendNotificationAsync);
}

void ColourOpacitySelector::resized()
{
    // The swatch is a square of the shorter side at the left, and the slider takes the rest of the
    // width.
    const int s = std::min (getWidth(), getHeight());
    colourSelector.setBounds (0, 0, s, getHeight());
    opacitySlider.setBounds (s, 0, getWidth() - s, getHeight());
}

void ColourOpacitySelector::sliderValueChanged (juce::Slider*)
{
    const auto o = static_cast<float> (opacitySlider.getSlider().getValue());
    colourSelector.setSelectedColour (
        colourSelector.getSelectedColour().withAlpha (selectorOpacityToAlpha (o)));
}

ColourMapSelector::ColourMapSelector (UIBase& b)
    : base (b)
    , mapBox (qvstate::kColourMapChoices, b, multilingual::Labels::none, {})
{
    addAndMakeVisible (mapBox);
    mapBox.getBox().addListener (this);
}

ColourMapSelector::~ColourMapSelector()
{
    mapBox.getBox().removeListener (this);
}

void ColourMapSelector::resized()
{
    const float f = base.getFontSize();
    const float w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    const float b = 1.25f * f * 1.75f;
    mapBox.setBounds (juce::roundToInt (0.0f), juce::roundToInt ((h - b) / 2.0f),
                      juce::roundToInt (std::min (w, boxProportion * w)), juce::roundToInt (b));
}

void ColourMapSelector::paint (juce::Graphics& g)
{
    const float f = base.getFontSize();
    const float w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    const float b = 1.25f * f * 1.75f;
    // The preview bar starts one font size right of the box and runs to the right edge; it never
    // starts past that edge.
    const float x0 = std::min (w, boxProportion * w + f);
    const juce::Rectangle<float> bar (x0, (h - b) / 2.0f, w - x0, b);
    g.setColour (base.getColourByIdx (textColour).withAlpha (juce::uint8 (0xDF)));
    g.fillRect (bar);

    // With no selection (id 0) there is no map to preview.
    const int id = mapBox.getBox().getSelectedId();
    // Ids are 1-based into kColourMaps; an id outside them draws only the bar.
    if (id < 1 || static_cast<size_t> (id) > qvstate::kColourMaps.size())
        return;
    const auto& map = qvstate::kColourMaps[static_cast<size_t> (id - 1)];
    if (map.empty())
        return;

    const float v = b - 0.375f * f;
    // The strip is 0.375 font sizes smaller than the bar in each direction and centred on it. Each
    // map entry gets an equal cell: 200 wide over 8 entries gives 25 each.
    const float u = (w - x0) - 0.375f * f;
    if (v <= 0.0f || u <= 0.0f)
        return;
    const juce::Rectangle<float> strip = juce::Rectangle<float> (u, v).withCentre (bar.getCentre());
    const float cell = u / static_cast<float> (map.size());
    for (size_t i = 0; i < map.size(); ++i)
    {
        const float x = strip.getX() + cell * static_cast<float> (i);
        // The last cell is trimmed so that float rounding never draws past the strip's right end.
        const float width = std::min (cell, strip.getRight() - x);
        g.setColour (map[i]);
        g.fillRect (x, strip.getY(), width, v);
    }
}

void ColourMapSelector::comboBoxChanged (juce::ComboBox*)
{
    repaint();
}
} // namespace qvgui
