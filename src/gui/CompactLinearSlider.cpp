/*
 * Implements a compact linear slider: a juce::Slider drawn as frames of a film-strip image,
 * together with a name label and a value label that share one area. The value label replaces the
 * name while the pointer is over the control or while the value is being edited. The inner slider
 * takes no clicks itself; the wrapper takes them, only while editable, and forwards them in slider
 * coordinates. sliderValueChanged keeps the value label's shortened text, with its unit suffix, up
 * to date. A double click either opens a text editor, whose entry is applied as an asynchronous
 * gesture, or resets the value, depending on a setting and the Ctrl key. Direction 0 lays the
 * slider out horizontally with the labels on the left; any other value lays it out vertically with
 * the labels below.
 */
#include "gui/CompactLinearSlider.h"

#include "gui/FilmStrip.h"

namespace qvgui
{
namespace
{
// The strip holds kLastFrame + 1 = 129 frames, numbered 0 to 128.
constexpr int kLastFrame = 128;
} // namespace

CompactLinearSliderLookAndFeel::CompactLinearSliderLookAndFeel (UIBase& base, int dir)
    : uiBase (base)
    , direction (dir)
{
    // Vertical and horizontal sliders use different strips; the frame count is one more than the
    // last frame index.
    strip = strips->get (dir != 0 ? "slider_ver.png" : "slider_hor.png", kLastFrame + 1);
}

CompactLinearSliderLookAndFeel::~CompactLinearSliderLookAndFeel()
{
    strip = nullptr; // the library lets the strip go with its last holder
}

int CompactLinearSliderLookAndFeel::getFrame (double proportion)
{
    // Clamps the proportion, then scales it: 0.5 gives frame 64 and 1.0 gives frame 128. Values
    // outside 0 to 1 land on the first or last frame.
    const double p = juce::jlimit (0.0, 1.0, proportion);
    return std::min (kLastFrame, static_cast<int> (p * kLastFrame));
}

void CompactLinearSliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width,
                                                       int height, float, float, float,
                                                       juce::Slider::SliderStyle,
                                                       juce::Slider& slider)
{
    // Without a strip the slider draws nothing.
    if (strip == nullptr)
        return;

    double p = slider.valueToProportionOfLength (slider.getValue());
    // A proportion that is not finite falls back to frame 0.
    if (!std::isfinite (p))
        p = 0.0;
    // the frame's own image holds exactly the strip's rows of that frame
    const auto image = strip->getFrame (getFrame (p));
    if (!image.isValid())
        return;

    // The saved state keeps the transform below to this one drawing call.
    juce::Graphics::ScopedSaveState saved (g);
    if (direction != 0)
    {
        g.addTransform (juce::AffineTransform (1.5f, 0.0f, -33.0f, 0.0f, 1.5f, -32.0f));
        g.drawImage (image, x, y, width, height, 0, 0, image.getWidth(), image.getHeight());
    }
    else
    {
        g.addTransform (juce::AffineTransform (1.25f, 0.0f, -16.0f, 0.0f, 1.25f, 3.75f));
        // The horizontal frame is drawn 4 pixels shorter than the area, never with a negative
        // height.
        g.drawImage (image, x, y, width, std::max (0, height - 4), 0, 0, image.getWidth(),
                     image.getHeight());
    }
}

juce::Slider::SliderLayout CompactLinearSliderLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;
    auto bounds = slider.getLocalBounds();
    if (direction != 0)
    {
        // Each margin is capped by what is left, so a tiny slider gets empty track bounds rather
        // than negative ones. Vertical, height 100: the track spans 59 pixels. Horizontal, width
        // 100: the track runs from x 16 to 85.
        bounds.removeFromLeft (std::min (30, bounds.getWidth()));
        bounds.removeFromTop (std::min (20, bounds.getHeight()));
        bounds.removeFromBottom (std::min (21, bounds.getHeight()));
    }
    else
    {
        bounds.removeFromLeft (std::min (16, bounds.getWidth()));
        bounds.removeFromRight (std::min (15, bounds.getWidth()));
    }
    layout.sliderBounds = bounds;
    return layout;
}

CompactLinearSlider::CompactLinearSlider (const juce::String& labelText, UIBase& base, int dir,
                                          multilingual::Labels tip)
    : uiBase (base)
    , sliderLookAndFeel (base, dir)
    , direction (dir)
    , labelLookAndFeel (base)
    , slider (base, juce::String())
    , tooltipLabel (tip)
{
    slider.setSliderStyle (direction != 0 ? juce::Slider::LinearVertical
                                          : juce::Slider::LinearHorizontal);
    slider.setTextBoxIsEditable (false);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // A double click that reaches the slider itself resets the value to 0.
    slider.setDoubleClickReturnValue (true, 0.0);
    slider.setScrollWheelEnabled (true);
    // The slider ignores clicks; the wrapper's mouse handlers decide what reaches it.
    slider.setInterceptsMouseClicks (false, false);
    slider.setLookAndFeel (&sliderLookAndFeel);
    slider.addListener (this);
    addAndMakeVisible (slider);

    valueLabel.setText (getDisplayValue (slider, unitIdx), juce::dontSendNotification);
    valueLabel.setJustificationType (juce::Justification::centred);
    valueLabel.setLookAndFeel (&labelLookAndFeel);
    valueLabel.setInterceptsMouseClicks (false, false);
    // A transparent outline keeps the label from drawing a frame while it is being edited.
    valueLabel.setColour (juce::Label::outlineWhenEditingColourId, juce::Colours::transparentBlack);
    valueLabel.addListener (this);
    addAndMakeVisible (valueLabel);

    nameLabel.setText (labelText, juce::dontSendNotification);
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setLookAndFeel (&labelLookAndFeel);
    nameLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (nameLabel);

    setEditable (true);

    applyTooltip (*this, uiBase, tooltipLabel);

    // The name shows until the pointer first enters.
    nameLabel.setVisible (true);
    valueLabel.setVisible (false);
}

CompactLinearSlider::~CompactLinearSlider()
{
    // The mouse listener is added only while the editor is open, so it is removed here only if the
    // editor is still open.
    if (listeningToValueLabel)
        valueLabel.removeMouseListener (this);
    valueLabel.removeListener (this);
    slider.removeListener (this);
    slider.setLookAndFeel (nullptr);
    valueLabel.setLookAndFeel (nullptr);
    nameLabel.setLookAndFeel (nullptr);
}

void CompactLinearSlider::setEditable (bool x)
{
    labelLookAndFeel.setEditable (x);
    setInterceptsMouseClicks (x, false);
    repaint();
}

juce::String CompactLinearSlider::getDisplayValue (const juce::Slider& constSlider, int unit)
{
    // The framework's text conversion is not marked const, though it changes nothing.
    auto& s = const_cast<juce::Slider&> (constSlider);
    double v = s.getValue();
    // A value within 1e-4 of zero is shown as plain 0.
    if (std::abs (v) < 1e-4)
        v = 0.0;

    juce::String text = s.getTextFromValue (v).substring (0, 4);
    if (v < 10000.0 && text.containsChar ('.'))
        text = juce::String (v, 0, false).substring (0, 5);
    if (v >= 10000.0)
        text = juce::String (v / 1000.0, 0, false).substring (0, 4) + "K";
    // Drops trailing zeros and then a bare point: "2.50" becomes "2.5", and "3.00" becomes "3".
    while (text.containsChar ('.') && (text.endsWithChar ('0') || text.endsWithChar ('.')))
        text = text.dropLastCharacters (1);
    // Unit 3 shows no decimals: "2.5" becomes "2".
    if (unit == 3)
        text = text.upToFirstOccurrenceOf (".", false, false);
    // A unit index outside the suffix table adds no suffix.
    return text + (unit >= 0 && unit < kUnitSuffixes.size() ? kUnitSuffixes[unit] : juce::String());
}

void CompactLinearSlider::sliderValueChanged (juce::Slider* s)
{
    // Listens only to its own slider.
    if (s != &slider)
        return;
    valueLabel.setText (getDisplayValue (slider, unitIdx), juce::dontSendNotification);
    valueLabel.repaint();
}

void CompactLinearSlider::editorShown (juce::Label*, juce::TextEditor& editor)
{
    // Keeps the opening text so editorHidden can tell whether anything was changed.
    textAtEditorOpen = editor.getText();
    editor.setInterceptsMouseClicks (false, false);
    // No length limit; only digits, a sign, a point and k or K can be typed.
    editor.setInputRestrictions (0, "-0123456789.kK");
    if (!listeningToValueLabel)
    {
        // Listening to the label and its children while editing lets the wrapper's handlers keep
        // receiving pointer events over the editor.
        valueLabel.addMouseListener (this, true);
        listeningToValueLabel = true;
    }
    editor.setJustification (juce::Justification::centred);
    const auto colour = uiBase.getColourByIdx (textColour);
    editor.setColour (juce::TextEditor::outlineColourId, colour);
    editor.setColour (juce::TextEditor::highlightedTextColourId, colour);
    editor.applyFontToAllText (juce::Font (uiBase.getFontSize() * 1.25f, juce::Font::plain));
    editor.applyColourToAllText (colour, true);
}

void CompactLinearSlider::lookAndFeelChanged()
{
    applyTooltip (*this, uiBase, tooltipLabel);
}

void CompactLinearSlider::editorHidden (juce::Label*, juce::TextEditor& editor)
{
    if (listeningToValueLabel)
    {
        valueLabel.removeMouseListener (this);
        listeningToValueLabel = false;
    }
    // Escape puts the opening text back before the editor closes, so it applies nothing, and
    // neither does Return on the rounded text the editor opened with.
    const auto text = editor.getText();
    if (text != textAtEditorOpen)
    {
        // "2.5k" parses as 2.5 and is multiplied by 1000 to give 2500; the value is applied
        // asynchronously as a gesture.
        const double multiplier = text.containsAnyOf ("kK") ? 1000.0 : 1.0;
        slider.setValueAsGestureAsync (multiplier * text.getDoubleValue());
    }
    nameLabel.repaint();
    valueLabel.repaint();
}

void CompactLinearSlider::mouseMove (const juce::MouseEvent& e)
{
    slider.mouseMove (e);
}

void CompactLinearSlider::mouseEnter (const juce::MouseEvent& e)
{
    slider.mouseMove (e);
    valueLabel.setVisible (true);
    nameLabel.setVisible (false);
}

void CompactLinearSlider::mouseExit (const juce::MouseEvent& e)
{
    slider.mouseExit (e);
    // The value label stays visible while it is being edited, even if the pointer leaves.
    if (!valueLabel.isBeingEdited())
    {
        valueLabel.setVisible (false);
        nameLabel.setVisible (true);
    }
}

void CompactLinearSlider::mouseDown (const juce::MouseEvent& e)
{
    // Only a press on the slider itself reaches it: a press on the label would make the
    // slider jump to a pointer outside its track.
    const auto inSlider = slider.getBounds().contains (e.getEventRelativeTo (this).getPosition());
    // The press reaches the slider only for a single click without Ctrl or the right button.
    // pressForwarded then lets drags and the release through only for a press the slider actually
    // received.
    pressForwarded = inSlider && e.getNumberOfClicks() <= 1 && !e.mods.isCtrlDown()
                     && !e.mods.isRightButtonDown();
    if (pressForwarded)
        slider.mouseDown (e.getEventRelativeTo (&slider));
}

void CompactLinearSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (pressForwarded && !e.mods.isRightButtonDown() && slider.isEnabled())
        slider.mouseDrag (e.getEventRelativeTo (&slider));
}

void CompactLinearSlider::mouseUp (const juce::MouseEvent& e)
{
    if (pressForwarded)
        slider.mouseUp (e.getEventRelativeTo (&slider));
    // Cleared on every release, so the next drag needs a new forwarded press.
    pressForwarded = false;
}

void CompactLinearSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    // A disabled slider takes no value: its box would open but refuse every key.
    if (!isEnabled())
        return;
    // With the setting off, Ctrl+double-click opens the editor and a plain double click resets the
    // value; with it on, the two are swapped.
    if (e.mods.isCtrlDown() != uiBase.getSliderDoubleClickFunc())
        valueLabel.showEditor();
    else if (slider.isEnabled())
        slider.mouseDoubleClick (e.getEventRelativeTo (&slider));
}

void CompactLinearSlider::mouseWheelMove (const juce::MouseEvent& e,
                                          const juce::MouseWheelDetails& wheel)
{
    // Wheel movement always reaches the slider, wherever the pointer is over the control.
    slider.mouseWheelMove (e.getEventRelativeTo (&slider), wheel);
}

void CompactLinearSlider::resized()
{
    const int w = getWidth(), h = getHeight();
    if (direction != 0)
    {
        // Vertical: both labels share a bottom strip up to 20 pixels tall, e.g. height 120 gives
        // labels at 100 to 120 and the slider at 0 to 100.
        const int m = std::min (h, 20);
        valueLabel.setBounds (0, h - m, w, m);
        nameLabel.setBounds (0, h - m, w, m);
        slider.setBounds (0, 0, w, h - m);
    }
    else
    {
        // Horizontal: both labels share a left strip up to 60 pixels wide, and the slider takes
        // the rest of the width.
        const int m = std::min (w, 60);
        valueLabel.setBounds (0, 0, m, h);
        nameLabel.setBounds (0, 0, m, h);
        slider.setBounds (m, 0, w - m, h);
    }
}
} // namespace qvgui
